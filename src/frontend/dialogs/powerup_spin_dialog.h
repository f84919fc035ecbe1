#pragma once
#include "engine/scene/routine.h"
#include "flow/session/current_run.h"
#include "ui/dialogs/generic_dialog.h"

#include <glm/glm.hpp>

#include <memory>
#include <vector>

namespace engine {
class AudioClip;
class UiImage;
class UiText;
}  // namespace engine

namespace game {

class GlowBlink;
class PlaySession;
class Powerup;

/// The prize of a watched advertisement in a run: a card flips through the powerups, quickly at
/// first and slower towards the end, opens on the one the player gets, flashes, and gives it to
/// the player. The custom data is the running `PlaySession*` (the game manager's run when there
/// is none); the dialog closes itself.
class PowerupSpinDialog : public GenericDialog {
public:
    static void Describe(engine::TypeInfo<PowerupSpinDialog>& type);

    engine::Ref<engine::Node> masterTransform;  ///< the card that flips
    engine::Ref<engine::UiImage> powerupIcon;
    engine::Ref<engine::UiText> powerupName;
    engine::Ref<GlowBlink> blinker;
    std::shared_ptr<engine::AudioClip> rollingSound, pickSound;
    int countDownMax = 10;
    /// Flips a second: `speedMax` for the first cards, down to `speedMin` for the last; the prize
    /// opens at `speedFinal`.
    float speedFinal = 2, speedMax = 10, speedMin = 3;

    void SetData(const std::string& title, const std::string& text, bool dismissable, DialogValue customData,
                 DialogValue forwardData, DialogCallback callback) override;

    const std::shared_ptr<Powerup>& Prize() const { return powerup; }
    /// The cards still to flip before the prize.
    int CountDown() const { return countDown; }

private:
    static engine::Routine Roll(engine::Ref<PowerupSpinDialog> self, RunHandle session,
                                std::shared_ptr<Powerup> prize);
    void ShowCard(Powerup& card);
    void SetWidth(float width);

    int countDown = 0;
    std::vector<std::shared_ptr<Powerup>> dummies;
    std::shared_ptr<Powerup> powerup;
    /// The run that watched the advertisement, taken beside the object the roulette runs on.
    RunHandle session;
};

}  // namespace game

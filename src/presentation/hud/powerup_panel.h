#pragma once
#include "engine/base/curve.h"
#include "flow/manager/game_component.h"

#include <glm/glm.hpp>

#include <memory>

namespace engine {
class AudioClip;
class AudioSource;
class Node;
class Template;
class UiImage;
class UiText;
}  // namespace engine

namespace game {

class DynamicUI;
class PlayerController;
class PlaySession;
class Powerup;

/// The button of the powerup the player carries: its icon, name, uses left and active time. A
/// press (or the space bar) fires it, it glows while the powerup works, and with no powerup in
/// hand it offers one for a rewarded advertisement while the run still has such picks.
class PowerupPanel : public GameComponent {
public:
    static void Describe(engine::TypeInfo<PowerupPanel>& type);
    bool SingleInstance() const override { return true; }

    engine::Ref<engine::UiImage> icon;
    engine::Ref<engine::UiText> nameLabel;
    engine::Ref<DynamicUI> namePanel, iconPanel, emptyPanel, adPanel;
    engine::Ref<engine::UiText> countLabel;
    engine::Ref<engine::Node> countPanel;
    engine::Ref<engine::UiImage> fillImage, glowImage, flareImage;
    engine::Ref<DynamicUI> adTooltip;
    engine::Ref<engine::Node> pickupFx, pointer;
    /// The roulette that gives the powerup once the advertisement was watched.
    std::shared_ptr<engine::Template> spinDialog;
    engine::Curve pickupAnimationAlpha = engine::Curve::EaseInOut(0, 1, 0.5f, 0);
    float activationAnimationLength = 0.5f;
    float pickupUIUpdateTimeout = 0.5f;
    engine::Ref<engine::AudioSource> activationSource;
    std::shared_ptr<engine::AudioClip> defaultPowerupAudio;

    /// The stage at which the advertisement tooltip was last dismissed or used; it outlives the
    /// scene, so the tooltip comes back only three stages later.
    static int lastTooltipDismiss;

    void OnButtonPress();
    void OnAdPick();
    void OnTooltipClick();
    void ShowPointer();
    void HidePointer();
    /// The look without a powerup: the advertisement offer while the run has picks left, else the
    /// empty plate.
    void SetEmpty();

    const std::shared_ptr<Powerup>& Shown() const { return currentPowerup; }
    bool TooltipChecked() const { return tooltipChecked; }

protected:
    void InternalAwake() override;
    void InternalUpdate() override;

private:
    PlayerController* Player() const;
    void ShowSpinDialog();

    float activeAlpha = 0;
    std::shared_ptr<Powerup> currentPowerup;
    glm::vec4 flareColor{1}, glowColor{1};
    bool hasPowerup = false, powerupUIUpdated = false, tooltipChecked = false;
    float timeSinceActivation = 0;
};

}  // namespace game

#pragma once
#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "services/once_callback.h"
#include "services/outside_services.h"

#include <string>
#include <vector>

namespace engine {
class Button;
class UiImage;
class UiText;
}  // namespace engine

namespace game {

class DynamicUI;

/// One card the house advertisement may show: a picture and the line beneath it.
struct HouseAdTip {
    static void Describe(engine::TypeInfo<HouseAdTip>& type);
    std::string icon;
    std::string text;
};

/// The game's own advertisement, shown where a phone would show a rewarded one: a full-screen
/// card with a tip or a world's picture, a countdown and a close button, over everything, the
/// loading curtain and the dialogs too. It answers `Completed` when the countdown runs out and
/// `UserInterrrupted` when the player closes it early.
class HouseAdCard : public engine::Component {
public:
    static void Describe(engine::TypeInfo<HouseAdCard>& type);

    engine::Ref<DynamicUI> UI;
    engine::Ref<engine::UiText> countdownText, tipText;
    engine::Ref<engine::UiImage> picture;
    engine::Ref<engine::Button> closeButton;
    std::vector<HouseAdTip> tips;
    float countdownSeconds = HouseRewardedAds::CountdownSeconds;

    /// Lets the desktop's rewarded advertisements show this card.
    static void Install();
    /// Shows a new card in the active scene; `done` hears the answer once.
    static engine::Ref<HouseAdCard> Present(const std::string& placement, OnceCallback<AdResult> done);

    void OnClose();
    float Remaining() const { return remaining; }

private:
    engine::Routine Countdown();
    void Answer(AdResult result);
    void ShowTip(std::size_t index);

    OnceCallback<AdResult> done;
    float remaining = 0;
    bool answered = false;
};

}  // namespace game

#pragma once
#include "engine/scene/component.h"

namespace engine {
class RectTransform;
class UiImage;
class UiText;
}  // namespace engine

namespace game {

/// Ten gems for an advertisement, three times a day; after the third it counts down to midnight.
/// The gems, the count and the save go together, and only an advertisement watched to its end
/// pays.
class DailyCinemaButton : public engine::Component {
public:
    static void Describe(engine::TypeInfo<DailyCinemaButton>& type);
    static constexpr float UPDATE_TIME = 1;
    static constexpr int Gems = 10;

    engine::Ref<engine::Node> activeBox, unactiveBox;
    engine::Ref<engine::UiImage> timerImage;
    engine::Ref<engine::RectTransform> prizeTransform;
    engine::Ref<engine::UiText> labelTimeLeft;

    void SetInfo();
    void EarnGemsViaAd();

protected:
    void OnUpdate() override;

private:
    float phase = UPDATE_TIME;
    bool waiting = false;
};

}  // namespace game

#pragma once
#include "engine/scene/component.h"

#include <string>

namespace engine {
class UiImage;
class UiText;
}  // namespace engine

namespace game {

/// The look of a button that pays after an advertisement: a television and its caption, or, for
/// a player whom rewarded advertisements are no longer shown to, the VIP badge and "FREE".
class RewardButton : public engine::Component {
public:
    static void Describe(engine::TypeInfo<RewardButton>& type);

    engine::Ref<engine::UiImage> rewardButtonImage;
    std::string tvSprite = "tv";
    std::string vipSprite = "icons/crown";
    std::string generalText;
    engine::Ref<engine::UiText> label;

    void SetupInfo();

protected:
    void OnEnable() override { SetupInfo(); }
};

}  // namespace game

#pragma once
#include "core/data/gift_item.h"
#include "ui/lists/scroll_list_container.h"
#include "ui/lists/scroll_list_item.h"

#include <memory>
#include <string>

namespace engine {
class AudioClip;
class Button;
class RectTransform;
class UiImage;
class UiText;
}  // namespace engine

namespace game {

class Achievement;
class FillBar;
class GiftAmountView;

/// One reward of an achievement: its gift with its amount.
class AchievementRewardItem : public ScrollListItem<GiftItem> {
public:
    static void Describe(engine::TypeInfo<AchievementRewardItem>& type);
    engine::Ref<GiftAmountView> giftAmountView;

protected:
    void pullData() override;
};

/// An achievement's rewards.
class AchievementRewardList : public ScrollListContainer<GiftItem> {
public:
    static void Describe(engine::TypeInfo<AchievementRewardList>& type) { DescribeList(type); }
};

/// Claims the achievement and saves the account in one step, and sends its gems and medals flying
/// from the claim button; false, with the error sound, when it cannot be claimed.
bool ClaimAchievementFrom(Achievement* achievement, const engine::Button& claimButton);

/// An achievement on a card of its own, as the first claim is taught: its picture, name and
/// progress, its rewards and its claim button, which claims once.
class AchievementItem : public engine::Component {
public:
    static void Describe(engine::TypeInfo<AchievementItem>& type);

    engine::Ref<engine::UiImage> icon;
    engine::Ref<engine::UiText> title, description, customProgressText, claimStatus;
    engine::Ref<FillBar> progressBar;
    engine::Ref<engine::Node> IsInProgress, IsReadyToClaim, IsClaimed;
    engine::Ref<engine::Button> claimButton;
    engine::Ref<AchievementRewardList> achievementRewardList;
    engine::Ref<engine::RectTransform> achievementRewardsTemp;
    engine::Ref<engine::Node> glowObject, ClaimButtonBG, AchievementContainer, DoneSeparator,
        AchievementOnDoneTrophy;
    std::shared_ptr<engine::AudioClip> claimSound;
    Achievement* achievement = nullptr;

    void SetInfo(Achievement* shown);
    void UpdateButton();
    void OnClaimClick();
};

}  // namespace game

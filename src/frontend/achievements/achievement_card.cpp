/*
 * Shows one achievement on a card and lets the player claim it. SetInfo fills in the picture,
 * texts, progress and rewards, then ends in UpdateButton, which derives the button and its
 * surrounding parts from the achievement's current state. OnClaimClick claims through
 * ClaimAchievementFrom, a free function that list rows can share, and runs UpdateButton again only
 * on success. No claim state is stored on the card; it is read afresh from the achievement each
 * time.
 */
#include "frontend/achievements/achievement_card.h"

#include "account/account.h"
#include "account/user_account.h"
#include "core/localization/loc_man.h"
#include "engine/audio/audio_clip.h"
#include "engine/base/log.h"
#include "engine/content/content.h"
#include "engine/content/type_info.h"
#include "engine/gui/graphic.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/selectable.h"
#include "engine/gui/text.h"
#include "engine/scene/node.h"
#include "meta/achievements.h"
#include "ui/layout/layout_helpers.h"
#include "ui/money/amount_views.h"
#include "ui/money/flying_coins.h"
#include "ui/widgets/fill_bar.h"
#include "ui/widgets/ui_sounds.h"

#include <fmt/format.h>

#include <algorithm>

namespace game {

void AchievementRewardItem::Describe(engine::TypeInfo<AchievementRewardItem>& type) {
    // Required because pullData uses the view without testing it.
    type.Field("giftAmountView", &AchievementRewardItem::giftAmountView).Required();
}

void AchievementRewardItem::pullData() {
    giftAmountView->SetGift(MyItem());
}

// The parts marked Required (title, description and claimButton) are used below without a null
// test, so dropping the mark from one of them needs a test at each use.
void AchievementItem::Describe(engine::TypeInfo<AchievementItem>& type) {
    using T = AchievementItem;
    type.Field("icon", &T::icon);
    type.Field("title", &T::title).Required();
    type.Field("description", &T::description).Required();
    type.Field("progressBar", &T::progressBar);
    type.Field("customProgressText", &T::customProgressText);
    type.Field("IsInProgress", &T::IsInProgress);
    type.Field("IsReadyToClaim", &T::IsReadyToClaim);
    type.Field("IsClaimed", &T::IsClaimed);
    type.Field("claimButton", &T::claimButton).Required();
    type.Field("achievementRewardList", &T::achievementRewardList);
    type.Field("achievementRewardsTemp", &T::achievementRewardsTemp);
    type.Field("claimStatus", &T::claimStatus);
    type.Field("glowObject", &T::glowObject);
    type.Field("ClaimButtonBG", &T::ClaimButtonBG);
    type.Field("claimSound", &T::claimSound);
    type.Field("AchievementContainer", &T::AchievementContainer);
    type.Field("DoneSeparator", &T::DoneSeparator);
    type.Field("AchievementOnDoneTrophy", &T::AchievementOnDoneTrophy);
    type.Handler("OnClaimClick", &T::OnClaimClick);
}

// Accepts null, and an achievement without an account, both of which end up as the separator in
// UpdateButton. The pointer is kept but not owned, and OnClaimClick uses it later, so it must stay
// valid as long as the card shows it.
void AchievementItem::SetInfo(Achievement* shown) {
    achievement = shown;
    if (achievement && icon && !achievement->IconTag.empty()) icon->icon = achievement->IconTag;
    // A non-null account also proves that the achievement is non-null, which the tests on account
    // below rely on.
    const UserAccount* account = achievement ? achievement->Account() : nullptr;
    if (account && achievement->IsAvailable()) {
        title->text = achievement->title;
        const ICondition* single =
            achievement->IsSingleCondition() ? achievement->FirstCompletionCondition() : nullptr;
        // Only a lone condition can supply its own wording. Several conditions, or one with an
        // empty description, fall back to the bar and the count.
        const std::string custom = single ? IConditionUtils::CustomDescriptionOf(*single) : "";
        if (!custom.empty()) {
            ShowPart(
                progressBar ? engine::Ref<engine::Node>(progressBar->GetNode()) : engine::Ref<engine::Node>(),
                false);
            description->text = "";
            if (customProgressText) {
                customProgressText->text = custom;
                customProgressText->SetEnabled(true);
            }
        } else {
            const auto& conditions = achievement->CompletionConditions();
            if (progressBar) {
                progressBar->GetNode()->SetActive(true);
                progressBar->min = 0;
                // At least 1, so that the bar's range is never empty when nothing is required.
                progressBar->max =
                    static_cast<float>(std::max(1, IConditionUtils::RequiredCount(conditions)));
                progressBar->value =
                    static_cast<float>(IConditionUtils::CompletedCount(conditions, *account));
                progressBar->ForceUpdate();
            }
            if (customProgressText) customProgressText->SetEnabled(false);
            // With 2 of 3 required steps done this reads "2 / 3", and it is written even when the
            // card has no bar.
            description->text = fmt::format("{} / {}", IConditionUtils::CompletedCount(conditions, *account),
                                            IConditionUtils::RequiredCount(conditions));
        }
    } else {
        title->text = "???";
        description->text = LocMan::Get("ACHIEVEMENT_PLAY_MORE_TO_REVEAL");
        if (progressBar) progressBar->GetNode()->SetActive(false);
        if (customProgressText) customProgressText->SetEnabled(false);
    }
    if (account && achievementRewardList) {
        const auto& gifts = achievement->GiftRewards;
        // One or two gifts stand in a single column hung from the top centre; three or more go
        // into two columns from the top left. So 2 gifts give 1 column, padding 2 and corner (0.5,
        // 1), while 3 give 2 columns, padding 20 and corner (0, 1).
        const bool centred = gifts.size() < 3;
        achievementRewardList->geometry.columns = centred ? 1 : 2;
        achievementRewardList->geometry.paddingLeft = centred ? 2 : 20;
        if (achievementRewardsTemp) {
            // Pivot and both anchors share this point, which fixes the rewards to that spot of
            // their parent.
            const glm::vec2 corner = centred ? glm::vec2(0.5f, 1) : glm::vec2(0, 1);
            achievementRewardsTemp->pivot = corner;
            achievementRewardsTemp->anchorMin = corner;
            achievementRewardsTemp->anchorMax = corner;
        }
        achievementRewardList->Set(gifts);
    }
    UpdateButton();
}

void AchievementItem::UpdateButton() {
    const bool real = achievement && achievement->Account();
    ShowPart(DoneSeparator, !real);
    ShowPart(AchievementContainer, real);
    if (!real) return;
    const engine::Ref<engine::Node> button(claimButton->GetNode());
    // A locked achievement leaves early: the button cannot be pressed, and neither completion nor
    // claim is looked at.
    if (!achievement->IsAvailable()) {
        ShowPart(AchievementOnDoneTrophy, false);
        claimButton->interactable = false;
        claimButton->Refresh();
        if (claimStatus) claimStatus->text = LocMan::Get("ACHIEVEMENT_STATE_LOCKED");
        ShowPart(glowObject, false);
        return;
    }
    const bool completed = achievement->IsCompleted();
    // Claimed counts only together with completed, so exactly one of the three branches below
    // applies.
    const bool claimed = completed && achievement->IsRewardClaimed();
    const char* key = "ACHIEVEMENT_STATE_INCOMPLETE";
    if (!completed) {
        ShowPart(button, true);
        claimButton->interactable = false;
        ShowPart(ClaimButtonBG, false);
        ShowPart(AchievementOnDoneTrophy, false);
    } else if (claimed) {
        ShowPart(button, false);
        ShowPart(AchievementOnDoneTrophy, true);
        key = "ACHIEVEMENT_STATE_DONE";
    } else {
        ShowPart(button, true);
        claimButton->interactable = true;
        ShowPart(ClaimButtonBG, true);
        ShowPart(AchievementOnDoneTrophy, false);
        key = "ACHIEVEMENT_STATE_CLAIM";
    }
    claimButton->Refresh();
    if (claimStatus) claimStatus->text = LocMan::Get(key);
    // Glow and the ready part share one condition, completed but not yet claimed, and so go out
    // together after a claim.
    ShowPart(glowObject, completed && !claimed);
    ShowPart(IsInProgress, !completed);
    ShowPart(IsReadyToClaim, completed && !claimed);
    ShowPart(IsClaimed, claimed);
}

// Nothing is saved and no coins fly unless Claim succeeds. The save comes before the animation, so
// the flying coins are only for show.
bool ClaimAchievementFrom(Achievement* achievement, const engine::Button& claimButton) {
    // The claim and its save are one step: a second tap finds it claimed.
    if (!achievement || !achievement->Claim()) {
        engine::LogWarning("Claim failed!");
        UISounds::PlayError();
        return false;
    }
    Account::SaveMyAccount();
    const auto rect = claimButton.GetNode()->GetComponent<engine::RectTransform>();
    // Without a rectangle the coins start from the origin.
    const glm::vec3 from = rect ? glm::vec3(rect->WorldCenter(), 0) : glm::vec3(0);
    // The loop stops at the first gems gift above zero, so gems are launched at most once per
    // claim; medals follow the same pattern below.
    for (const GiftItem& gift : achievement->GiftRewards)
        if (gift.GiftType == GiftItem::Type::Gems && gift.Quantity > 0) {
            CoinLauncher::LaunchGems(from, gift.Quantity);
            break;
        }
    for (const GiftItem& gift : achievement->GiftRewards)
        if (gift.GiftType == GiftItem::Type::Medals && gift.Quantity > 0) {
            CoinLauncher::LaunchMedals(from, gift.Quantity);
            break;
        }
    engine::LogInfo("Claimed!");
    return true;
}

void AchievementItem::OnClaimClick() {
    // The error sound has already played on failure, and the card stays as it was.
    if (!ClaimAchievementFrom(achievement, *claimButton)) return;
    UpdateButton();
    UISounds::Play(claimSound);
}

ENGINE_REGISTER(AchievementRewardItem, engine::Component);
ENGINE_REGISTER(AchievementRewardList, engine::Component);
ENGINE_REGISTER(AchievementItem, engine::Component);

}  // namespace game

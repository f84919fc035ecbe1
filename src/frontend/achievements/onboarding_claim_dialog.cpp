/*
 * Holds a copy of an achievements list row exactly over the original and reports what was claimed.
 * SetData takes the row from the custom data, fills the card and places it; OnLateUpdate then
 * places it again through FollowRow as the list moves. OnClaimReward puts the tag into
 * customResult and closes the dialog.
 */
#include "frontend/achievements/onboarding_claim_dialog.h"

#include "frontend/achievements/achievement_card.h"
#include "frontend/achievements/achievements_dialog.h"

#include "engine/content/type_info.h"
#include "engine/gui/rect_transform.h"
#include "engine/scene/node.h"
#include "meta/achievements.h"

namespace game {

void OnboardingClaimAchievementDialog::Describe(engine::TypeInfo<OnboardingClaimAchievementDialog>& type) {
    type.Field("achievementItem", &OnboardingClaimAchievementDialog::achievementItem).Required();
    type.Field("achievementRect", &OnboardingClaimAchievementDialog::achievementRect).Required();
    type.Handler("OnClaimReward", &OnboardingClaimAchievementDialog::OnClaimReward);
}

void OnboardingClaimAchievementDialog::SetData(const std::string& title, const std::string& text,
                                               bool dismissable, DialogValue custom, DialogValue forward,
                                               DialogCallback callback) {
    // The pointer looks into custom, so the row is copied out before custom is moved on to the
    // base class. Custom data of another type gives an empty row and a card without an
    // achievement.
    const auto* row = DialogValueAs<engine::Ref<AchievementListItem>>(custom);
    achievementListItem = row ? *row : engine::Ref<AchievementListItem>();
    if (achievementItem)
        achievementItem->SetInfo(achievementListItem ? achievementListItem->MyItem() : nullptr);
    FollowRow();
    GenericDialog::SetData(title, text, dismissable, std::move(custom), std::move(forward),
                           std::move(callback));
}

void OnboardingClaimAchievementDialog::OnLateUpdate() {
    FollowRow();
}

// Turns the row's world centre into the parent's local space. With both anchors on the parent's
// pivot and the card's own pivot in its middle, that local point can be used directly as the
// anchored position. If a rect or the conversion is missing, the card stays where it is.
void OnboardingClaimAchievementDialog::FollowRow() {
    if (!achievementRect || !achievementListItem) return;
    auto row = achievementListItem->Owner().GetComponent<engine::RectTransform>();
    auto parent = achievementRect->Owner().Parent();
    auto parentRect =
        parent ? parent->GetComponent<engine::RectTransform>() : engine::Ref<engine::RectTransform>();
    if (!row || !parentRect) return;
    const auto local = parentRect->WorldToLocal(row->WorldCenter());
    if (!local) return;
    achievementRect->anchorMin = achievementRect->anchorMax = parentRect->pivot;
    achievementRect->pivot = glm::vec2(0.5f);
    achievementRect->anchoredPosition = *local;
}

void OnboardingClaimAchievementDialog::OnClaimReward() {
    // The card's own claim button has paid by now; a claim that failed reports no tag.
    Achievement* achievement = achievementItem ? achievementItem->achievement : nullptr;
    if (achievement && achievement->IsRewardClaimed()) customResult = achievement->UniqueTag();
    Close(true);
}

ENGINE_REGISTER(OnboardingClaimAchievementDialog, GenericDialog);

}  // namespace game

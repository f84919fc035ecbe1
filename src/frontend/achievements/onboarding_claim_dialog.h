#pragma once
#include "ui/dialogs/generic_dialog.h"

namespace engine {
class RectTransform;
}  // namespace engine

namespace game {

class AchievementItem;
class AchievementListItem;

/// The first claim, taught: a copy of the achievements list's row as a card of its own, held over
/// that row while the list moves. Its claim button claims once and is the only way out; the
/// claimed achievement's tag comes back as the custom result.
class OnboardingClaimAchievementDialog : public GenericDialog {
public:
    static void Describe(engine::TypeInfo<OnboardingClaimAchievementDialog>& type);

    engine::Ref<AchievementItem> achievementItem;
    engine::Ref<engine::RectTransform> achievementRect;
    /// The row of the list to claim: the custom data.
    engine::Ref<AchievementListItem> achievementListItem;

    void SetData(const std::string& title, const std::string& text, bool dismissable, DialogValue customData,
                 DialogValue forwardData, DialogCallback callback) override;
    void OnClaimReward();

protected:
    void OnLateUpdate() override;

private:
    void FollowRow();
};

}  // namespace game

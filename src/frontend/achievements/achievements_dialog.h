#pragma once
#include "engine/base/date_time.h"
#include "engine/scene/routine.h"
#include "meta/achievements.h"
#include "ui/dialogs/generic_dialog.h"
#include "ui/lists/scroll_list_container.h"
#include "ui/lists/scroll_list_item.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Button;
class Template;
class UiImage;
class UiText;
}  // namespace engine

namespace game {

class AchievementsDialog;
class EnhancedButton;
class FillBar;

/// A row of the achievements dialog: the achievement's picture, name and progress, its reward
/// and its claim button; the empty entry is the line between the open and the claimed ones.
class AchievementListItem : public ScrollListItem<Achievement*> {
public:
    static void Describe(engine::TypeInfo<AchievementListItem>& type);

    engine::Ref<engine::UiImage> icon;
    engine::Ref<engine::UiText> title, description, customProgressText, claimStatus, rewardText;
    engine::Ref<FillBar> progressBar;
    engine::Ref<EnhancedButton> claimButton;
    /// The claim button's background, coloured `UnreadyColor` while the achievement is open.
    engine::Ref<engine::UiImage> ClaimButtonBG;
    glm::vec4 UnreadyColor{0.62f, 0.62f, 0.68f, 1};
    engine::Ref<engine::Node> AchievementContainer, DoneSeparator, AchievementOnDoneTrophy, glowObject;
    engine::Ref<AchievementsDialog> DialogueInstance;

    void UpdateButton();
    void OnClaimClick();
    /// Waits one frame, then redraws the claim button, once the list has rebuilt its rows.
    engine::Routine UpdateAfterAFrame();

protected:
    void pullData() override;

private:
    /// The background's own colour, given back when the row shows a claimable or claimed one.
    std::optional<glm::vec4> readyColor;
};

class AchievementList : public ScrollListContainer<Achievement*> {
public:
    static void Describe(engine::TypeInfo<AchievementList>& type) { DescribeList(type); }
};

/// The achievements of the account by category, claimable ones first, with the rank that the
/// medals give and how many more the next rank asks for. A claim pays and saves at once; the
/// dialog then lists that category again.
class AchievementsDialog : public GenericDialog {
public:
    static void Describe(engine::TypeInfo<AchievementsDialog>& type);
    static constexpr int CategoryCount = 4;

    /// One list a category, each with its tab's mark that something waits to be claimed.
    engine::Ref<AchievementList> slayingList, lootingList, worldList, engagementList;
    engine::Ref<engine::Node> slayingNotifier, lootingNotifier, worldsNotifier, activityNotifier;
    engine::Ref<engine::UiImage> rankIcon;
    engine::Ref<engine::UiText> rankName, rankStatus, medalCount;
    /// What each category's list shows, in its order.
    std::vector<Achievement*> activityAchievements, lootingAchievements, slayingAchievements,
        worldsAchievements;
    std::vector<std::string> claimedAchievements;
    std::string firstClaimedAchievement;
    engine::DateTime openedTime;
    /// The medals and the rank level last shown: a new rank reached while the dialog is open
    /// is told once.
    int lastMedalCount = -1;
    int lastRankLevel = 0;
    /// The variant that leads a new player to a first claim: the custom data's truth value.
    bool onboarding = false;
    /// Its two targets, each listed once more at the top of its category.
    Achievement* deathAchievement = nullptr;
    Achievement* worldOneCompletedAchievement = nullptr;
    /// The dialog that teaches the first claim over the row it points at.
    std::shared_ptr<engine::Template> onboardingClaimAchievementDialog;
    engine::Ref<AchievementListItem> onboardingAchievementItem;

    void SetData(const std::string& title, const std::string& text, bool dismissable, DialogValue customData,
                 DialogValue forwardData, DialogCallback callback) override;
    /// After a row's claim: lists the achievement's category again.
    void RefreshAchievementsData(const Achievement& claimed);
    void ShowCategory(Achievement::SortCategory category);
    void OnSlaying() { ShowCategory(Achievement::SortCategory::Slaying); }
    void OnLooting() { ShowCategory(Achievement::SortCategory::Looting); }
    void OnEngagement() { ShowCategory(Achievement::SortCategory::Engagement); }
    void OnWorld() { ShowCategory(Achievement::SortCategory::World); }
    void OnClose();
    /// Once the dialog is in full view: the onboarding variant lays its claim dialog over the
    /// row it points at.
    void OnFullyShown();
    /// The claim dialog closed: its custom result is the claimed tag, and the dialog closes.
    void OnOnboardingAchievementClaimed(DialogResult result, const DialogValue& customResult,
                                        const DialogValue& forwardData);

    /// Claimable first, then the open ones, then a divider (a null entry) and the claimed ones;
    /// the category's order stays within each group. The onboarding lists the open ones, then a
    /// divider and the claimable ones, each group once.
    static std::vector<Achievement*> SortAchievementList(const std::vector<Achievement*>& achievements,
                                                         bool onboardingVariant = false);

protected:
    void OnUpdate() override;

private:
    void SetAchievementsData();
    void SetCategory(Achievement::SortCategory category, Achievement* onTop = nullptr);
    void RefreshRank();
    engine::Ref<AchievementList>& ListOf(Achievement::SortCategory category);
    engine::Ref<engine::Node>& NotifierOf(Achievement::SortCategory category);
    std::vector<Achievement*>& AchievementsOf(Achievement::SortCategory category);
    engine::Ref<AchievementListItem> RowOf(Achievement::SortCategory category,
                                           const Achievement* achievement);
};

}  // namespace game

/*
 * Fills a dialog with four lists of achievements, one per category, and keeps them and the medal
 * rank up to date. SetData loads everything; SetCategory sorts one category and gives its rows a
 * reference back to the dialog. A claim in a row returns through that reference to
 * RefreshAchievementsData, which rebuilds the category. OnUpdate watches the medal count
 * separately, so a change from elsewhere shows too. In onboarding, chosen achievements are pinned
 * on top and one row is handed to a second dialog, whose callback closes this one. A null entry in
 * a list marks a separator row.
 */
#include "frontend/achievements/achievements_dialog.h"

#include "frontend/achievements/achievement_card.h"

#include "account/account.h"
#include "account/user_account.h"
#include "core/data/data_catalogues.h"
#include "core/data/data_manager.h"
#include "core/localization/loc_man.h"
#include "engine/base/log.h"
#include "engine/content/type_info.h"
#include "engine/gui/graphic.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/scroll_rect.h"
#include "engine/gui/selectable.h"
#include "engine/gui/text.h"
#include "engine/scene/node.h"
#include "services/analytics.h"
#include "ui/dialogs/dialog_manager.h"
#include "ui/money/flying_coins.h"
#include "ui/widgets/enhanced_button.h"
#include "ui/widgets/fill_bar.h"
#include "ui/widgets/ui_sounds.h"

#include <algorithm>
#include <any>

namespace game {

ENGINE_REGISTER(AchievementListItem, engine::Component);
ENGINE_REGISTER(AchievementList, engine::Component);
ENGINE_REGISTER(AchievementsDialog, GenericDialog);

namespace {

// Ignores an empty reference, so optional parts can be passed without a test. The template below
// does the same for components by way of their node.
void ShowPart(const engine::Ref<engine::Node>& node, bool shown) {
    if (node) node->SetActive(shown);
}

template <typename T>
void ShowPart(const engine::Ref<T>& component, bool shown) {
    if (component) component->GetNode()->SetActive(shown);
}

std::string Upper(std::string text) {
    // The lambda takes unsigned char because std::toupper is undefined for negative values other
    // than EOF, which a plain char can hold.
    std::ranges::transform(text, text.begin(),
                           [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// Joins the gifts into one line: 2 medals and 5 gems give "+2 medals  +5 gems", and a single medal
// gives "+1 medal". Amounts of zero or less are left out.
std::string RewardLine(const Achievement& achievement) {
    std::string line;
    for (const GiftItem& gift : achievement.GiftRewards) {
        if (gift.Quantity <= 0) continue;
        const char* what = gift.GiftType == GiftItem::Type::Medals ? (gift.Quantity == 1 ? "medal" : "medals")
                           : gift.GiftType == GiftItem::Type::Gems ? "gems"
                                                                   : "";
        line += (line.empty() ? "+" : "  +") + std::to_string(gift.Quantity) + " " + what;
    }
    return line;
}

/// Scrolls a list a little past its top, where the onboarding's row stands.
void ScrollPast(const engine::Ref<AchievementList>& list) {
    if (!list || !list->myScroller) return;
    list->myScroller->SetNormalizedPosition({list->myScroller->NormalizedPosition().x, 1.2f});
}

// The loops that fill and switch the lists run over this table. A new category needs an entry
// here, a matching CategoryCount and a case in ListOf, NotifierOf and AchievementsOf, whose
// default answers with the slaying members.
constexpr Achievement::SortCategory Categories[AchievementsDialog::CategoryCount] = {
    Achievement::SortCategory::Slaying, Achievement::SortCategory::Looting,
    Achievement::SortCategory::Engagement, Achievement::SortCategory::World};

}  // namespace

// Parts marked Required are used without a null test in pullData and UpdateButton; the optional
// ones are tested there or go through ShowPart. DialogueInstance is not among the fields, as
// SetCategory sets it in code.
void AchievementListItem::Describe(engine::TypeInfo<AchievementListItem>& type) {
    using T = AchievementListItem;
    type.Field("icon", &T::icon).Required();
    type.Field("title", &T::title).Required();
    type.Field("description", &T::description).Required();
    type.Field("customProgressText", &T::customProgressText).Required();
    type.Field("claimStatus", &T::claimStatus).Required();
    type.Field("rewardText", &T::rewardText);
    type.Field("progressBar", &T::progressBar).Required();
    type.Field("claimButton", &T::claimButton).Required();
    type.Field("ClaimButtonBG", &T::ClaimButtonBG);
    type.Field("UnreadyColor", &T::UnreadyColor);
    type.Field("AchievementContainer", &T::AchievementContainer).Required();
    type.Field("DoneSeparator", &T::DoneSeparator).Required();
    type.Field("AchievementOnDoneTrophy", &T::AchievementOnDoneTrophy);
    type.Field("glowObject", &T::glowObject);
    type.Handler("OnClaimClick", &T::OnClaimClick);
}

void AchievementListItem::pullData() {
    Achievement* achievement = MyItem();
    // Hidden first and shown again only in the branch that counts progress, so a row that held a
    // counted achievement before does not keep its bar.
    ShowPart(progressBar, false);
    // The separator's null entry ends here; UpdateButton then swaps the container for the
    // separator.
    if (!achievement || !achievement->Account()) {
        UpdateButton();
        return;
    }
    const UserAccount& account = *achievement->Account();
    if (!achievement->IconTag.empty()) icon->icon = achievement->IconTag;
    if (achievement->IsAvailable()) {
        title->text = achievement->title;
        const ICondition* single =
            achievement->IsSingleCondition() ? achievement->FirstCompletionCondition() : nullptr;
        const std::string custom = single ? IConditionUtils::CustomDescriptionOf(*single) : "";
        const auto& conditions = achievement->CompletionConditions();
        if (!custom.empty()) {
            customProgressText->text = custom;
            // Custom text shows only while the achievement is incomplete. UpdateButton shows
            // claimStatus once it is completed, so the two are not on screen together.
            ShowPart(customProgressText, !achievement->IsCompleted());
            description->text = "";
        } else {
            ShowPart(progressBar, true);
            progressBar->min = 0;
            // The lower limit of 1 keeps the range from being empty. With 3 required and 2 done,
            // the bar stands at 2 of 3 and the description reads "2 / 3".
            progressBar->max = static_cast<float>(std::max(1, IConditionUtils::RequiredCount(conditions)));
            progressBar->value = static_cast<float>(IConditionUtils::CompletedCount(conditions, account));
            progressBar->ForceUpdate();
            ShowPart(customProgressText, false);
            description->text = fmt::format("{} / {}", IConditionUtils::CompletedCount(conditions, account),
                                            IConditionUtils::RequiredCount(conditions));
        }
    } else {
        title->text = "???";
        description->text = LocMan::Get("ACHIEVEMENT_PLAY_MORE_TO_REVEAL");
        ShowPart(customProgressText, false);
    }
    if (rewardText) rewardText->text = RewardLine(*achievement);
    UpdateButton();
}

// Works out the whole look of the button from the achievement, in a fixed order: release it, set
// whether it can be pressed and stays down, then refresh. It also runs for separator rows, which
// leave before the button is touched.
void AchievementListItem::UpdateButton() {
    Achievement* achievement = MyItem();
    const bool real = achievement && achievement->Account();
    ShowPart(DoneSeparator, !real);
    ShowPart(AchievementContainer, real);
    if (!real) return;
    // Clears a press left from an earlier state, since only an open, incomplete achievement is
    // pressed down again below.
    claimButton->Unstick();
    // The original colour is remembered once, before this method first overwrites it. Without the
    // readyColor test, a second pass could store UnreadyColor as the ready colour.
    if (ClaimButtonBG && !readyColor) readyColor = ClaimButtonBG->color;
    const bool available = achievement->IsAvailable();
    // Each flag builds on the one before, so a locked achievement is never completed, claimed or
    // ready here, whatever its conditions say.
    const bool completed = available && achievement->IsCompleted();
    const bool claimed = completed && achievement->IsRewardClaimed();
    const bool ready = completed && !claimed;
    claimButton->interactable = ready;
    // An open achievement's button rests pressed and greyed; a claimable one stays down once
    // pressed, until the row is drawn again.
    claimButton->SetSticky(available && !claimed, false);
    if (available && !completed) claimButton->Stick();
    // Grey applies only to an available, incomplete achievement; the other states get the
    // remembered colour back.
    if (ClaimButtonBG && readyColor)
        ClaimButtonBG->color = available && !completed ? UnreadyColor : *readyColor;
    claimButton->Refresh();
    ShowPart(claimButton, !claimed);
    ShowPart(AchievementOnDoneTrophy, claimed);
    ShowPart(glowObject, ready);
    // The status is hidden only for an available, incomplete achievement, where the progress
    // display takes its place. Its text is still set below.
    ShowPart(claimStatus, !available || completed);
    const char* key = !available ? "ACHIEVEMENT_STATE_LOCKED"
                      : claimed  ? "ACHIEVEMENT_STATE_DONE"
                      : ready    ? "ACHIEVEMENT_STATE_CLAIM"
                                 : "ACHIEVEMENT_STATE_INCOMPLETE";
    claimStatus->text = LocMan::Get(key);
    claimButton->UpdateVisuals();
}

void AchievementListItem::OnClaimClick() {
    // Taken once, before the claim, because the refresh below sorts and fills the list again and
    // still needs the achievement that was claimed.
    Achievement* achievement = MyItem();
    if (!ClaimAchievementFrom(achievement, *claimButton)) return;
    UISounds::PlaySpentMoney();
    // With a dialog, the whole category is sorted again, which moves the claimed entry behind the
    // separator; without one, only this row is redrawn.
    if (DialogueInstance)
        DialogueInstance->RefreshAchievementsData(*achievement);
    else
        UpdateButton();
    StartRoutine(UpdateAfterAFrame());
}

// Updates the visuals once more on the next frame, after the refresh that the claim set off. The
// button is tested again because it may be gone by then.
engine::Routine AchievementListItem::UpdateAfterAFrame() {
    co_await engine::NextFrame();
    if (claimButton) claimButton->UpdateVisuals();
}

void AchievementsDialog::Describe(engine::TypeInfo<AchievementsDialog>& type) {
    using T = AchievementsDialog;
    type.Field("slayingList", &T::slayingList).Required();
    type.Field("lootingList", &T::lootingList).Required();
    type.Field("worldList", &T::worldList).Required();
    type.Field("engagementList", &T::engagementList).Required();
    type.Field("slayingNotifier", &T::slayingNotifier);
    type.Field("lootingNotifier", &T::lootingNotifier);
    type.Field("worldsNotifier", &T::worldsNotifier);
    type.Field("activityNotifier", &T::activityNotifier);
    type.Field("rankIcon", &T::rankIcon);
    type.Field("rankName", &T::rankName).Required();
    type.Field("rankStatus", &T::rankStatus).Required();
    type.Field("medalCount", &T::medalCount).Required();
    type.Field("onboardingClaimAchievementDialog", &T::onboardingClaimAchievementDialog);
    type.Handler("OnFullyShown", &T::OnFullyShown);
    type.Handler("OnSlaying", &T::OnSlaying);
    type.Handler("OnLooting", &T::OnLooting);
    type.Handler("OnEngagement", &T::OnEngagement);
    type.Handler("OnWorld", &T::OnWorld);
    type.Handler("OnClose", &T::OnClose);
}

// Groups the achievements, keeping their given order within each group. Normally the result is
// ready, open, a null separator, then claimed, so ready A, open B and claimed C give A, B, null,
// C. The separator is added only if claimed entries follow. Null entries in the input are dropped,
// so a null in the result always means a separator.
std::vector<Achievement*> AchievementsDialog::SortAchievementList(
    const std::vector<Achievement*>& achievements, bool onboardingVariant) {
    std::vector<Achievement*> ready, open, claimed;
    for (Achievement* achievement : achievements) {
        if (!achievement) continue;
        const bool completed = achievement->IsAvailable() && achievement->IsCompleted();
        if (completed && achievement->IsRewardClaimed())
            claimed.push_back(achievement);
        else if (completed)
            ready.push_back(achievement);
        else
            open.push_back(achievement);
    }
    // In onboarding, claimed achievements are left out altogether.
    if (onboardingVariant) {
        // The open group once (not twice), then the ones waiting to be claimed.
        if (!ready.empty()) open.push_back(nullptr);
        open.insert(open.end(), ready.begin(), ready.end());
        return open;
    }
    ready.insert(ready.end(), open.begin(), open.end());
    if (!claimed.empty()) {
        ready.push_back(nullptr);
        ready.insert(ready.end(), claimed.begin(), claimed.end());
    }
    return ready;
}

void AchievementsDialog::SetData(const std::string& title, const std::string& text, bool dismissable,
                                 DialogValue custom, DialogValue forward, DialogCallback callback) {
    GenericDialog::SetData(title, text, dismissable, std::move(custom), std::move(forward),
                           std::move(callback));
    openedTime = engine::DateTime::UtcNow();
    claimedAchievements.clear();
    firstClaimedAchievement.clear();
    // Onboarding is asked for by a true bool in the custom data; a missing value counts as false.
    const bool* flag = DialogValueAs<bool>(customData);
    onboarding = flag && *flag;
    // Comes after the onboarding flag is set, because the flag decides both the sort order and
    // which achievements are looked up for pinning.
    SetAchievementsData();
    // The onboarding points at the first death once it is there, or else at the first world.
    onboardingAchievementItem = {};
    if (onboarding) {
        // The slaying list is already in view at this point, so only the world branch has to
        // switch lists and scroll.
        if (deathAchievement && deathAchievement->IsCompleted()) {
            onboardingAchievementItem = RowOf(Achievement::SortCategory::Slaying, deathAchievement);
        } else {
            onboardingAchievementItem = RowOf(Achievement::SortCategory::World, worldOneCompletedAchievement);
            ShowCategory(Achievement::SortCategory::World);
            ScrollPast(worldList);
        }
    }
    // Sets the starting point for OnUpdate, so that medals and rank held before opening do not
    // count as news.
    lastMedalCount = Account::MyAccount().Medals;
    lastRankLevel = DataManager::Instance().RankForMedals(lastMedalCount).Level;
    RefreshRank();
}

void AchievementsDialog::SetAchievementsData() {
    Achievements& achievements = Account::MyAccount().Achievements();
    // Cleared on each load, so outside onboarding both stay null and SetCategory pins nothing.
    deathAchievement = worldOneCompletedAchievement = nullptr;
    if (onboarding) {
        for (Achievement* each : achievements.GetAchievements(Achievement::SortCategory::Slaying))
            if (!deathAchievement && each->UniqueTag() == "death-1") deathAchievement = each;
        for (Achievement* each : achievements.GetAchievements(Achievement::SortCategory::World))
            if (!worldOneCompletedAchievement && each->UniqueTag() == "world1-normal-completed")
                worldOneCompletedAchievement = each;
    }
    for (Achievement::SortCategory category : Categories)
        SetCategory(category, category == Achievement::SortCategory::Slaying ? deathAchievement
                              : category == Achievement::SortCategory::World ? worldOneCompletedAchievement
                                                                             : nullptr);
    // Must follow the loop above: SetCategory may light the notifier of any category, and
    // ShowCategory puts out the one now in view.
    ShowCategory(Achievement::SortCategory::Slaying);
}

void AchievementsDialog::OnUpdate() {
    // A negative lastMedalCount means there is no count to compare with yet.
    if (!Account::IsAccountInitialized() || lastMedalCount < 0) return;
    const int medals = Account::MyAccount().Medals;
    if (medals == lastMedalCount) return;
    // Stored before anything is shown, so one change is handled once. Every change redraws the
    // rank, but the message appears only when the level differs, for example from 2 to 3 and not
    // for more medals within level 2.
    lastMedalCount = medals;
    RefreshRank();
    const MedalRank& rank = DataManager::Instance().RankForMedals(medals);
    if (rank.Level == lastRankLevel) return;
    lastRankLevel = rank.Level;
    DialogManager::ShowImageMessage("", LocMan::Format("DLG_MEDAL_RANK_MESSAGE", LocMan::Get(rank.LocKey)),
                                    SpritePair{rank.Icon, "", 0.8f, false}, false);
}

// Returns the member itself rather than a copy, as do the two lookups below, so AchievementsOf
// lets SetCategory replace the stored entries in place.
engine::Ref<AchievementList>& AchievementsDialog::ListOf(Achievement::SortCategory category) {
    switch (category) {
        case Achievement::SortCategory::Looting:
            return lootingList;
        case Achievement::SortCategory::Engagement:
            return engagementList;
        case Achievement::SortCategory::World:
            return worldList;
        default:
            return slayingList;
    }
}

engine::Ref<engine::Node>& AchievementsDialog::NotifierOf(Achievement::SortCategory category) {
    switch (category) {
        case Achievement::SortCategory::Looting:
            return lootingNotifier;
        case Achievement::SortCategory::Engagement:
            return activityNotifier;
        case Achievement::SortCategory::World:
            return worldsNotifier;
        default:
            return slayingNotifier;
    }
}

std::vector<Achievement*>& AchievementsDialog::AchievementsOf(Achievement::SortCategory category) {
    switch (category) {
        case Achievement::SortCategory::Looting:
            return lootingAchievements;
        case Achievement::SortCategory::Engagement:
            return activityAchievements;
        case Achievement::SortCategory::World:
            return worldsAchievements;
        default:
            return slayingAchievements;
    }
}

void AchievementsDialog::SetCategory(Achievement::SortCategory category, Achievement* onTop) {
    auto& list = ListOf(category);
    if (!list) return;
    auto& shown = AchievementsOf(category);
    shown = SortAchievementList(Account::MyAccount().Achievements().GetAchievements(category), onboarding);
    // The pinned achievement also keeps its sorted place, so it can appear twice. A refresh after
    // a claim passes no onTop, and the pinned copy goes.
    if (onTop) shown.insert(shown.begin(), onTop);
    // The null test skips separators. One unclaimed, completed achievement is enough to light the
    // notifier.
    const bool claimable = std::ranges::any_of(shown, [](Achievement* achievement) {
        return achievement && achievement->IsAvailable() && achievement->IsCompleted() &&
               !achievement->IsRewardClaimed();
    });
    ShowPart(NotifierOf(category), claimable);
    list->Set(shown);
    // Rows get their way back to the dialog only after the list is filled, and are then refreshed
    // one by one. Rows of another type are passed over.
    for (const auto& row : list->ItemControllers())
        if (auto item = row.template As<AchievementListItem>()) {
            item->DialogueInstance = engine::Ref<AchievementsDialog>(this);
            item->RefreshData();
        }
}

void AchievementsDialog::ShowCategory(Achievement::SortCategory category) {
    for (Achievement::SortCategory each : Categories)
        if (auto& list = ListOf(each)) list->GetNode()->SetActive(each == category);
    // The tab in view has told its news.
    ShowPart(NotifierOf(category), false);
}

void AchievementsDialog::RefreshAchievementsData(const Achievement& claimed) {
    UserAccount& account = Account::MyAccount();
    // Runs after the claim, so a single entry in the account is taken to mean that this claim was
    // its first.
    if (account.ClaimedAchievements.size() == 1) firstClaimedAchievement = claimed.UniqueTag();
    claimedAchievements.push_back(claimed.UniqueTag());
    SetCategory(claimed.sort);
    RefreshRank();
}

void AchievementsDialog::RefreshRank() {
    const int medals = Account::MyAccount().Medals;
    auto& data = DataManager::Instance();
    const MedalRank& rank = data.RankForMedals(medals);
    rankName->text = Upper(LocMan::Get(rank.LocKey));
    if (rankIcon) rankIcon->icon = rank.Icon;
    medalCount->text = std::to_string(medals);
    const auto& ranks = data.Ranks();
    // The last rank is taken as the highest, so the ranks must be in rising order of level.
    // Testing for an empty list first keeps back() from being called on it.
    const bool top = ranks.empty() || rank.Level >= ranks.back().Level;
    // Below the top, the text gets the medals still missing: a next limit of 50 with 42 medals
    // gives 8.
    rankStatus->text =
        Upper(top ? LocMan::Get("ACHIEVEMENT_TOP_RANK")
                  : LocMan::Format("ACHIEVEMENT_RANK_UP_TEXT", data.NextLimitForMedals(medals) - medals));
}

// Compares tags rather than pointers and returns the first match, which is the pinned copy if
// there is one. Separator rows hold null, hence the test on MyItem. The result is empty when no
// row matches.
engine::Ref<AchievementListItem> AchievementsDialog::RowOf(Achievement::SortCategory category,
                                                           const Achievement* achievement) {
    auto& list = ListOf(category);
    if (!list || !achievement) return {};
    for (const auto& row : list->ItemControllers())
        if (auto item = row.template As<AchievementListItem>())
            if (item->MyItem() && item->MyItem()->UniqueTag() == achievement->UniqueTag()) return item;
    return {};
}

void AchievementsDialog::OnFullyShown() {
    if (!onboarding || !onboardingClaimAchievementDialog) return;
    // The callback runs later, so it holds a reference and tests it before use, in case this
    // dialog is gone by then.
    const engine::Ref<AchievementsDialog> self(this);
    DialogManager::ShowDialog(
        *onboardingClaimAchievementDialog, "", "", false, std::any(onboardingAchievementItem), {},
        [self](DialogResult result, const DialogValue& custom, const DialogValue& forward) {
            if (self) self->OnOnboardingAchievementClaimed(result, custom, forward);
        });
    ScrollPast(slayingList);
    engine::LogInfo("Slaying scroll value: {}",
                    slayingList->myScroller ? slayingList->myScroller->NormalizedPosition().y : 0.0f);
}

void AchievementsDialog::OnOnboardingAchievementClaimed(DialogResult, const DialogValue& customResult,
                                                        const DialogValue&) {
    const auto* tag = DialogValueAs<std::string>(customResult);
    // Nothing claimed, nothing to report; the dialog still closes, as the lesson is over.
    if (tag && !tag->empty()) {
        // Unlike RefreshAchievementsData, this also accepts an account with no claimed entries as
        // a first claim.
        if (Account::MyAccount().ClaimedAchievements.size() <= 1) firstClaimedAchievement = *tag;
        claimedAchievements.push_back(*tag);
    }
    Close(true);
}

// Closes, saves the account and then reports the tags gathered since SetData, with the time the
// dialog was opened.
void AchievementsDialog::OnClose() {
    Result = DialogResult::Yes;
    Close(false);
    Account::SaveMyAccount();
    AnalyticsManager::EV_AchievementDialog(Account::MyAccount(), claimedAchievements, openedTime.ToString(),
                                           firstClaimedAchievement);
}

}  // namespace game

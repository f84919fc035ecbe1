/*
 * Keeps the medal strip in step with the account and turns finished goals into banners. OnUpdate
 * drives it: a medal count that differs from lastMedalCount restarts the Refresh routine, which
 * counts the label and bar up through SetValuesForMedals. The same update looks at one achievement
 * for the claim glow, then calls ServeAchievements and ServeQuests. Those two fill queues and
 * empty them one banner at a time, and the quests read the achievement queue and its timeout to
 * know when to wait. Nothing runs until an account is initialized.
 */
#include "frontend/achievements/achievements_panel.h"

#include "account/account.h"
#include "account/user_account.h"
#include "core/data/data_catalogues.h"
#include "core/data/data_manager.h"
#include "core/localization/loc_man.h"
#include "engine/content/content.h"
#include "engine/content/type_info.h"
#include "engine/gui/graphic.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/text.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "flow/manager/game_speed.h"
#include "meta/achievements.h"
#include "meta/battle_pass.h"
#include "presentation/hud/achievement_popup.h"
#include "ui/dialogs/dialog_manager.h"
#include "ui/widgets/glow.h"
#include "ui/widgets/ui_sounds.h"

#include <algorithm>
#include <cmath>

namespace game {

ENGINE_REGISTER(AchievementsPanel, engine::Component);

namespace {

// The lambda takes unsigned char because std::toupper is undefined for the negative values a plain
// char can give.
std::string Upper(std::string text) {
    std::ranges::transform(text, text.begin(),
                           [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// A missing popup, or one without a UI, counts as not showing, so it does not hold a queue back.
template <typename Popup>
bool Showing(const engine::Ref<Popup>& popup) {
    IUIElement* ui = popup ? popup->UI() : nullptr;
    return ui && ui->IsVisible();
}

}  // namespace

void AchievementsPanel::Describe(engine::TypeInfo<AchievementsPanel>& type) {
    using T = AchievementsPanel;
    // The required fields are used without a test. The others may be left out, and each use checks
    // them first.
    type.Field("rankIcon", &T::rankIcon).Required();
    type.Field("rankLabel", &T::rankLabel).Required();
    type.Field("medalsLabel", &T::medalsLabel).Required();
    type.Field("progressFill", &T::progressFill);
    type.Field("onlyShowCurrentMedalState", &T::onlyShowCurrentMedalState);
    type.Field("glows", &T::glows);
    type.Field("wiggle", &T::wiggle);
    type.Field("delayAdditions", &T::delayAdditions);
    type.Field("DialogPrefab", &T::DialogPrefab).Required();
    type.Field("achievementPopup", &T::achievementPopup);
    type.Field("questPopup", &T::questPopup);
    type.Handler("OnClick", &T::OnClick);
}

// Without an account lastMedalCount stays at -1, which tells OnUpdate to fill in the first values
// later.
void AchievementsPanel::OnCreate() {
    SetNotification(false);
    if (!Account::IsAccountInitialized()) return;
    lastMedalCount = Account::MyAccount().Medals;
    StopAllRoutines();
    SetValuesForMedals(lastMedalCount);
}

// Draws one medal count without touching lastMedalCount, so Refresh can call it with values in
// between. With a rank at 100 medals, the next at 150 and 120 held, the label reads "120/150" and
// the bar stands at 20/50 = 0.4. At the last rank only the number is shown and the bar is full.
void AchievementsPanel::SetValuesForMedals(int medals) {
    const DataManager& data = DataManager::Instance();
    if (data.Ranks().empty()) return;
    const MedalRank& rank = data.RankForMedals(medals);
    rankLabel->text = Upper(LocMan::Get(rank.LocKey));
    rankIcon->icon = rank.Icon;
    const auto& ranks = data.Ranks();
    float progress = 1;
    if (rank.Level < ranks.back().Level) {
        // The level serves as an index into the ranks, so the list has to stay ordered by level,
        // starting from 0.
        const auto next = static_cast<std::size_t>(std::clamp(rank.Level + 1, 0, data.MaxRank()));
        const int needed = ranks[next].MedalsRequired;
        medalsLabel->text =
            onlyShowCurrentMedalState ? std::to_string(medals) : fmt::format("{}/{}", medals, needed);
        // Two ranks with the same threshold would divide by zero; the bar then stays full.
        if (needed > rank.MedalsRequired)
            progress = static_cast<float>(medals - rank.MedalsRequired) /
                       static_cast<float>(needed - rank.MedalsRequired);
    } else {
        medalsLabel->text = std::to_string(medals);
    }
    // The bar's length is its right anchor, a share of the parent's width, hence the clamp to
    // 0..1.
    if (progressFill)
        if (auto rect = progressFill->GetNode()->GetComponent<engine::RectTransform>())
            rect->anchorMax = {std::clamp(progress, 0.0f, 1.0f), 1};
}

void AchievementsPanel::OnUpdate() {
    if (!Account::IsAccountInitialized()) return;
    UserAccount& account = Account::MyAccount();
    // An account that came after the strip is shown as it is, without counting up from nothing.
    if (lastMedalCount < 0) {
        lastMedalCount = account.Medals;
        SetValuesForMedals(lastMedalCount);
    }
    if (account.Medals != lastMedalCount) {
        StopAllRoutines();
        StartRoutine(Refresh());
    }
    Achievements& achievements = account.Achievements();
    if (achievements.Count() > 0) {
        // The list may have become shorter since the last update, so the index is brought back
        // into range first.
        robin = std::clamp(robin, 0, static_cast<int>(achievements.Count()) - 1);
        const Achievement* achievement = achievements.At(static_cast<std::size_t>(robin));
        if (achievement && achievement->IsAvailable() && achievement->IsCompleted() &&
            !achievement->IsRewardClaimed())
            ++unclaimed;
        robin = (robin + 1) % static_cast<int>(achievements.Count());
        // The glow changes only when a whole pass is done: with 40 achievements that is once in 40
        // updates. A disabled panel does not start to glow, but a glow already on lasts until a
        // pass counts nothing to claim.
        if (robin == 0) {
            if (notificationOn && unclaimed == 0)
                SetNotification(false);
            else if (!notificationOn && unclaimed > 0 && !disabledState)
                SetNotification(true);
            unclaimed = 0;
        }
    }
    ServeAchievements();
    ServeQuests();
}

void AchievementsPanel::ServeAchievements() {
    UserAccount& account = Account::MyAccount();
    if (Achievement* done =
            account.Achievements().CheckOne(static_cast<int>(Achievement::Category::Metagame))) {
        // The wait is raised to at least one second, not added to, so several unlocks close
        // together share one wait.
        unlockQueue.push_back(done->UniqueTag());
        achievementPopupTimeout = std::max(achievementPopupTimeout, 1.0f);
    }
    // Returning here also stops the countdown while the queue is empty or a banner is up.
    if (unlockQueue.empty() || Showing(achievementPopup)) return;
    if (achievementPopupTimeout <= 0) {
        const std::string tag = unlockQueue.front();
        unlockQueue.pop_front();
        // The tag is already off the queue, so one that the account no longer knows is dropped.
        if (const Achievement* next = account.Achievements().Get(tag); next && achievementPopup)
            achievementPopup->Show(*next);
    } else {
        achievementPopupTimeout -= engine::Time::UnscaledDelta();
    }
}

// Works as ServeAchievements does, with its own queue and timeout, but its countdown also stands
// still while achievements have the banner.
void AchievementsPanel::ServeQuests() {
    UserAccount& account = Account::MyAccount();
    if (DailyQuest* done = account.CheckOneDailyQuest(DailyQuest::Metagame)) {
        questUnlockQueue.push_back(done->Title);
        questUnlockTimeout = std::max(questUnlockTimeout, 1.0f);
    }
    // The achievements go first: the quests wait while any is queued or on show.
    if (!unlockQueue.empty() || Showing(achievementPopup) || achievementPopupTimeout > 0) return;
    if (questUnlockQueue.empty() || Showing(questPopup)) return;
    if (questUnlockTimeout <= 0) {
        const std::string title = questUnlockQueue.front();
        questUnlockQueue.pop_front();
        if (std::vector<DailyQuest>* quests = account.DailyQuests(); quests && questPopup)
            for (const DailyQuest& quest : *quests)
                if (quest.Title == title) {
                    questPopup->Show(quest);
                    break;
                }
    } else {
        questUnlockTimeout -= engine::Time::UnscaledDelta();
    }
}

void AchievementsPanel::SetNotification(bool on) {
    notificationOn = on;
    for (const auto& glow : glows)
        if (glow) glow->SetActive(on);
    if (wiggle) wiggle->SetEnabled(on);
}

engine::Routine AchievementsPanel::Refresh() {
    if (!Account::IsAccountInitialized()) co_return;
    const int to = Account::MyAccount().Medals;
    const int from = lastMedalCount < 0 ? to : lastMedalCount;
    // Stored before the first wait; otherwise OnUpdate would still see a difference and restart
    // the routine at each update.
    lastMedalCount = to;
    if (delayAdditions > 0) co_await engine::RealSeconds(delayAdditions);
    int shown = from;
    float phase = 0;
    while (phase < 1) {
        co_await engine::NextFrame();
        // The phase grows by 2 a second, so the count takes half a second.
        phase += 2 * engine::Time::Delta();
        const float t = std::clamp(phase, 0.0f, 1.0f);
        // Smoothstep eases both ends: from 100 to 140 at t = 0.25, s is 0.15625 and the value
        // 106.25 shows as 106.
        const float s = 3 * t * t - 2 * t * t * t;
        // Halves go to the even number, as the default rounding does.
        const int value =
            static_cast<int>(std::nearbyint((1 - s) * static_cast<float>(from) + s * static_cast<float>(to)));
        if (value != shown) {
            shown = value;
            SetValuesForMedals(value);
        }
    }
    // When from equals to, the loop has drawn nothing, so this call is what shows the value.
    SetValuesForMedals(to);
}

// Stopping the routines can leave a half-counted number on the label. On return Refresh starts
// with from equal to to and draws the final count.
void AchievementsPanel::ApplyDisplayState(UIDisplayState state) {
    disabledState = state == UIDisplayState::Disabled;
    StopAllRoutines();
    if (!disabledState && GetNode()->ActiveInHierarchy()) StartRoutine(Refresh());
}

void AchievementsPanel::OnClick() {
    if (DialogPrefab) DialogManager::ShowDialog(*DialogPrefab, "", "", true, {}, {}, {});
    UISounds::PlayClick();
}

}  // namespace game

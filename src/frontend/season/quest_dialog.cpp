/*
 * Fills the daily quest dialog: it gathers the account's quests, gives them to a list and shows
 * the season day. Each row then draws its quest in pullData, choosing between a custom progress
 * text, a counted bar or no progress at all.
 */
#include "frontend/season/quest_dialog.h"

#include "account/account.h"
#include "account/user_account.h"
#include "core/localization/loc_man.h"
#include "engine/content/type_info.h"
#include "engine/gui/graphic.h"
#include "engine/gui/text.h"
#include "engine/scene/node.h"
#include "ui/widgets/fill_bar.h"
#include "ui/widgets/ui_sounds.h"

namespace game {

ENGINE_REGISTER(QuestListItem, engine::Component);
ENGINE_REGISTER(QuestList, engine::Component);
ENGINE_REGISTER(QuestDialog, GenericDialog);

void QuestListItem::Describe(engine::TypeInfo<QuestListItem>& type) {
    using T = QuestListItem;
    type.Field("checkIcon", &T::checkIcon).Required();
    type.Field("description", &T::description).Required();
    type.Field("customProgressText", &T::customProgressText).Required();
    type.Field("customProgressBackground", &T::customProgressBackground);
    type.Field("pointsLabel", &T::pointsLabel).Required();
    type.Field("progressBar", &T::progressBar).Required();
    type.Field("QuestContainer", &T::QuestContainer).Required();
    type.Field("DoneSeparator", &T::DoneSeparator);
}

// A row without a quest turns into the separator: its container goes off and DoneSeparator, if
// bound, comes on. Rows can be filled repeatedly, so both the custom and the counted branch set
// the bar and the progress text on or off explicitly.
void QuestListItem::pullData() {
    DailyQuest* quest = MyItem();
    QuestContainer->SetActive(quest != nullptr);
    if (DoneSeparator) DoneSeparator->SetActive(quest == nullptr);
    // Progress is counted against the quest's account, so without one the labels keep what they
    // showed before.
    if (!quest || !quest->Account) return;
    description->text = quest->Title;
    const bool done = quest->IsCompleted();
    pointsLabel->text = "+" + std::to_string(quest->Points) + " SP";
    pointsLabel->color = done ? pointsOwned : pointsUnowned;
    checkIcon->color = done ? checkCompleted : checkIncomplete;
    const ConditionList conditions = quest->Conditions();
    const int required = IConditionUtils::RequiredCount(conditions);
    // Only a quest with exactly one condition can supply its own progress text; the size test also
    // keeps `front()` off an empty list.
    const std::string custom =
        conditions.size() == 1 ? IConditionUtils::CustomDescriptionOf(*conditions.front()) : std::string();
    if (!custom.empty()) {
        progressBar->GetNode()->SetActive(false);
        customProgressText->GetNode()->SetActive(true);
        customProgressText->text = custom;
        if (customProgressBackground) customProgressBackground->SetEnabled(true);
        return;
    }
    // A quest done in one go has nothing to count, so it shows neither a bar nor its plate.
    if (customProgressBackground) customProgressBackground->SetEnabled(required >= 2);
    customProgressText->GetNode()->SetActive(required >= 2);
    progressBar->GetNode()->SetActive(required >= 2);
    if (required < 2) return;
    // A finished quest shows its bar full, whatever the counter did afterwards.
    const int completed = done ? required : IConditionUtils::CompletedCount(conditions, *quest->Account);
    // With 3 of 5 conditions met the bar runs from 0 to 5, stands at 3 and the label reads "3 /
    // 5"; once the quest is done both show 5.
    progressBar->min = 0;
    progressBar->max = static_cast<float>(required);
    progressBar->value = static_cast<float>(completed);
    progressBar->ForceUpdate();
    customProgressText->text = std::to_string(completed) + " / " + std::to_string(required);
}

void QuestDialog::Describe(engine::TypeInfo<QuestDialog>& type) {
    type.Field("mainList", &QuestDialog::mainList).Required();
    type.Field("dayLabel", &QuestDialog::dayLabel).Required();
    type.Handler("OnClose", &QuestDialog::OnClose);
}

void QuestDialog::SetData(const std::string& title, const std::string& text, bool dismissable,
                          DialogValue custom, DialogValue forward, DialogCallback callback) {
    GenericDialog::SetData(title, text, dismissable, std::move(custom), std::move(forward),
                           std::move(callback));
    UserAccount& account = Account::MyAccount();
    std::vector<DailyQuest*> shown;
    if (auto* quests = account.DailyQuests())
        for (auto& quest : *quests)
            shown.push_back(&quest);
    // The list receives pointers to the account's own quests, not copies, so those quests must
    // stay in place while rows use them. An account without quests gives an empty list.
    mainList->Set(shown);
    // The day is shown one higher than SeasonDay returns, so day 0 reads as 1 under the title.
    dayLabel->text = LocMan::Get("TIME_DAY_TITLE") + "\n" + std::to_string(account.SeasonDay() + 1);
}

// The result is set before Close so that it is already in place when closing begins.
void QuestDialog::OnClose() {
    Result = DialogResult::Yes;
    Close(false);
    UISounds::PlayClick();
}

}  // namespace game

#include "frontend/end_game/end_game_panel.h"

#include "account/account.h"
#include "account/user_account.h"
#include "account/wallet.h"
#include "core/currency.h"
#include "core/data/worlds.h"
#include "core/localization/loc_man.h"
#include "core/util.h"
#include "engine/audio/audio_clip.h"
#include "engine/base/log.h"
#include "engine/content/type_info.h"
#include "engine/gui/canvas.h"
#include "engine/gui/selectable.h"
#include "engine/gui/text.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "flow/session/difficulty_scaling.h"
#include "flow/session/play_session.h"
#include "flow/session/session_tracker.h"
#include "frontend/end_game/fortune_wheel.h"
#include "frontend/main_panel.h"
#include "services/once_callback.h"
#include "services/outside_services.h"
#include "ui/dialogs/dialog_manager.h"
#include "ui/panels/tab_switcher.h"
#include "ui/widgets/ui_sounds.h"

namespace game {

ENGINE_REGISTER(EndGamePanel, APanel);

namespace {

void SetActive(const engine::Ref<engine::Node>& node, bool active) {
    if (node) node->SetActive(active);
}

void SetText(const engine::Ref<engine::UiText>& label, std::string text) {
    if (label) label->text = std::move(text);
}

void SetInteractable(const engine::Ref<engine::Button>& button, bool interactable) {
    if (!button) return;
    button->interactable = interactable;
    button->Refresh();
}

}  // namespace

void EndGamePanel::Describe(engine::TypeInfo<EndGamePanel>& type) {
    type.Field("WheelStart", &EndGamePanel::WheelStart);
    type.Field("WheelReward", &EndGamePanel::WheelReward);
    type.Field("DukatText", &EndGamePanel::DukatText).Required();
    type.Field("GemText", &EndGamePanel::GemText).Required();
    type.Field("GemBlock", &EndGamePanel::GemBlock);
    type.Field("PlayerLevel", &EndGamePanel::PlayerLevel);
    type.Field("LevelNameWinScreen", &EndGamePanel::LevelNameWinScreen);
    type.Field("LevelNameLoseScreen", &EndGamePanel::LevelNameLoseScreen);
    type.Field("WinTime", &EndGamePanel::WinTime);
    type.Field("GameLoseUI", &EndGamePanel::GameLoseUI).Required();
    type.Field("GameWinUI", &EndGamePanel::GameWinUI).Required();
    type.Field("WinBonusBlock", &EndGamePanel::WinBonusBlock);
    type.Field("DieBonusBlock", &EndGamePanel::DieBonusBlock);
    type.Field("WinBonusDisplay", &EndGamePanel::WinBonusDisplay);
    type.Field("DieBonusDisplay", &EndGamePanel::DieBonusDisplay);
    type.Field("WinContinueText", &EndGamePanel::WinContinueText);
    type.Field("LoseContinueText", &EndGamePanel::LoseContinueText);
    type.Field("StatsContainer", &EndGamePanel::StatsContainer);
    type.Field("SpinWheelUI", &EndGamePanel::SpinWheelUI).Required();
    type.Field("MultiplierButton", &EndGamePanel::MultiplierButton).Required();
    type.Field("NoThanksButton", &EndGamePanel::NoThanksButton).Required();
    type.Field("Wheel", &EndGamePanel::Wheel).Required();
    type.Handler("OnContinueWon", &EndGamePanel::OnContinueWon);
    type.Handler("OnContinueLost", &EndGamePanel::OnContinueLost);
    type.Handler("OnClickSpinForMore", &EndGamePanel::OnClickSpinForMore);
    type.Handler("OnClickNoThanksFromSpinMenu", &EndGamePanel::OnClickNoThanksFromSpinMenu);
}

std::string EndGamePanel::GetNumberSuffix(int number) {
    if (number < 0) return "th";
    const int lastTwo = number % 100;
    if (lastTwo >= 11 && lastTwo <= 13) return "th";
    switch (number % 10) {
        case 1:
            return "st";
        case 2:
            return "nd";
        case 3:
            return "rd";
        default:
            return "th";
    }
}

void EndGamePanel::Setup(UserAccount& accountIn, std::shared_ptr<SessionTracker> sessionIn) {
    account = &accountIn;
    session = std::move(sessionIn);
    gems = 0;
    if (session && session->World) {
        const int percentage = session->Difficuty
                                   ? session->Difficuty->Gem
                                   : DifficultyScaling::LevelClamped(session->difficultyID).Gem;
        gems = WorldIndex::GetBaseRewardFor(*session->World, percentage).Amount();
    }
}

void EndGamePanel::BeforeActivation(const engine::Ref<APanel>&, PanelSwitchMode) {
    isShown = true;
    engine::Time::SetScale(1);
}

void EndGamePanel::AfterActivation(const engine::Ref<APanel>&, PanelSwitchMode) {
    engine::Time::SetScale(1);
    continuePaid = bonusPaid = false;
    FillStats();
    BuildScreen();
}

void EndGamePanel::BeforeDeactivation(const engine::Ref<APanel>&, PanelSwitchMode) {
    isShown = false;
    StopAllRoutines();
}

void EndGamePanel::FillStats() {
    if (!StatsContainer || !session || !session->Session) return;
    const PlaySession& run = *session->Session;
    const int values[] = {run.WorldGems, run.WorldDukats, run.WorldKills, run.Resurrections};
    for (std::size_t i = 0; i < StatsContainer->ChildCount() && i < 4; ++i) {
        auto row = StatsContainer->Child(i);
        if (row->ChildCount() == 0) continue;
        if (auto label = row->Child(row->ChildCount() - 1)->GetComponent<engine::UiText>())
            label->text = std::to_string(values[i]);
    }
}

void EndGamePanel::BuildScreen() {
    const WorldDescriptor* world = session ? session->World : nullptr;
    const PlaySession* run = session ? session->Session : nullptr;
    const int liveReward = world ? world->AdditionalLiveReward.Amount() : 0;
    const int dieReward = world ? world->AdditionalDieReward.Amount() : 0;
    SetText(WinContinueText, LocMan::Get(liveReward > 0 ? "ACHIEVEMENT_STATE_CLAIM" : "CONTINUE_UCASE"));
    SetText(LoseContinueText, LocMan::Get(dieReward > 0 ? "ACHIEVEMENT_STATE_CLAIM" : "CONTINUE_UCASE"));
    won = !(session && session->State() == SessionTracker::SessionState::EndedByDeath);
    SpinWheelUI->interactable = false;
    SetInteractable(NoThanksButton, true);
    SetInteractable(MultiplierButton, true);
    SetActive(GameLoseUI, !won);
    SetActive(GameWinUI, won);
    SpinWheelUI->GetNode()->SetActive(false);
    SpinWheelUI->alpha = 0;
    SetText(DukatText, std::to_string(run ? run->WorldDukats : 0));
    SetText(GemText, std::to_string(gems));
    SetActive(GemBlock, won);
    const std::string worldName = world ? world->Name : "";
    if (!won) {
        SetText(LevelNameLoseScreen, worldName);
        SetText(PlayerLevel, std::to_string((run ? run->Stage : 0) + 1));
        SetActive(DieBonusBlock, dieReward > 0);
        if (dieReward > 0) SetText(DieBonusDisplay, std::to_string(dieReward));
    } else {
        SetText(WinTime, Util::FormatTimeFromSeconds(run ? run->RealTotalWorldTime : 0, true, true));
        SetText(LevelNameWinScreen, worldName);
        SetActive(WinBonusBlock, liveReward > 0);
        if (liveReward > 0) SetText(WinBonusDisplay, std::to_string(liveReward));
    }
}

void EndGamePanel::OnClickToContinue(bool hasWon) {
    // One reward a showing: the button stays in reach while the panel slides away.
    if (continuePaid) return;
    continuePaid = true;
    UISounds::PlayClick();
    const WorldDescriptor* world = session ? session->World : nullptr;
    if (world && account) {
        const MoneyAmount& reward = hasWon ? world->AdditionalLiveReward : world->AdditionalDieReward;
        if (reward.Amount() >= 1) account->Wallet->AddAmount(reward, "world_completed_reward");
    }
    if (!hasWon) {
        GoToMainMenu();
        return;
    }
    SetActive(GameWinUI, false);
    SetActive(GameLoseUI, false);
    SpinWheelUI->GetNode()->SetActive(true);
    SpinWheelUI->interactable = true;
    SpinWheelUI->alpha = 1;
    Wheel->IsEndGame = true;
    Wheel->Panel = engine::Ref<EndGamePanel>(this);
    Wheel->Init();
    SetInteractable(MultiplierButton, true);
    SetInteractable(NoThanksButton, false);
    NoThanksButton->GetNode()->SetActive(false);
    noThanksReveal = StartRoutine(RevealNoThanks());
}

engine::Routine EndGamePanel::RevealNoThanks() {
    co_await engine::RealSeconds(2);
    SetInteractable(NoThanksButton, true);
    NoThanksButton->GetNode()->SetActive(true);
}

void EndGamePanel::SetButtons(bool interactable) {
    SetInteractable(MultiplierButton, interactable);
    SetInteractable(NoThanksButton, interactable);
}

void EndGamePanel::OnClickSpinForMore() {
    if (bonusPaid || Wheel->IsSpinning()) return;
    SetButtons(false);
    noThanksReveal.Stop();
    engine::Ref<EndGamePanel> self(this);
    OutsideServices::Current().rewarded->Show(
        "convertcoins", OnceCallback<AdResult>(
                            [self](AdResult result) {
                                if (!self) return;
                                if (result == AdResult::Completed) {
                                    UISounds::Play(self->WheelStart);
                                    self->Wheel->TurnWheel();
                                    return;
                                }
                                DialogManager::ShowMessage(LocMan::Get("ERROR"),
                                                           LocMan::Get("ERR_ADS_UNAVAILABLE"));
                                self->SetButtons(true);
                                self->NoThanksButton->GetNode()->SetActive(true);
                            },
                            AdResult::Failed));
}

void EndGamePanel::OnClickNoThanksFromSpinMenu() {
    if (bonusPaid) return;
    SetButtons(false);
    UISounds::PlayClick();
    DoConversion(false, 1);
}

void EndGamePanel::DoConversion(bool ad, int multiplier) {
    if (bonusPaid) return;
    bonusPaid = true;
    engine::LogInfo("multiplier : {}", multiplier);
    UISounds::Play(WheelReward);
    const int paid = ad ? gems * multiplier : gems;
    if (account) account->Wallet->AddAmount(MoneyAmount(paid, Currency::Gem()), "world_end_wheel");
    if (session && session->Session) session->Session->DukatsConverted();
    SetButtons(false);
    SetText(GemText, std::to_string(gems * multiplier));
    StartRoutine(LeaveAfter(ad ? 2.0f : 0.0f));
}

engine::Routine EndGamePanel::LeaveAfter(float seconds) {
    if (seconds > 0) co_await engine::RealSeconds(seconds);
    GoToMainMenu();
}

void EndGamePanel::GoToMainMenu() {
    SetButtons(false);
    TabSwitcher::Switch<MainPanel>(-1);
}

}  // namespace game

#pragma once
#include "engine/base/date_time.h"
#include "engine/scene/routine.h"
#include "ui/panels/panel_switcher.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class AudioClip;
class Button;
class CanvasGroup;
class UiText;
}  // namespace engine

namespace game {

class FortuneWheelManager;
class SessionTracker;
class UserAccount;

/// The results of a finished run in the home base: a win or a lose screen with the world, the
/// run's dukats and the end bonus in gems, the world's extra reward for surviving or for dying,
/// the run's statistics, and for a won run the end wheel, which an advertisement spins to
/// multiply the bonus. Every way out leads back to the main panel. Each showing pays its
/// reward and its bonus once.
class EndGamePanel : public APanel {
public:
    static void Describe(engine::TypeInfo<EndGamePanel>& type);

    std::shared_ptr<engine::AudioClip> WheelStart, WheelReward;
    engine::Ref<engine::UiText> DukatText, GemText, PlayerLevel, LevelNameWinScreen, LevelNameLoseScreen,
        WinTime;
    engine::Ref<engine::Node> GameLoseUI, GameWinUI;
    engine::Ref<engine::Node> WinBonusBlock, DieBonusBlock;
    /// The end bonus beside the dukats: a won run's only, since a lost one pays none.
    engine::Ref<engine::Node> GemBlock;
    engine::Ref<engine::UiText> WinBonusDisplay, DieBonusDisplay, WinContinueText, LoseContinueText;
    engine::Ref<engine::Node> StatsContainer;
    engine::Ref<engine::CanvasGroup> SpinWheelUI;
    engine::Ref<engine::Button> MultiplierButton, NoThanksButton;
    engine::Ref<FortuneWheelManager> Wheel;

    UIDisplayState HeaderState() const override { return UIDisplayState::Disabled; }
    UIDisplayState FooterState() const override { return UIDisplayState::Hidden; }

    /// Takes the finished run; the end bonus is the world's base reward on its difficulty.
    void Setup(UserAccount& account, std::shared_ptr<SessionTracker> session);
    int Gems() const { return gems; }
    bool IsShown() const { return isShown; }
    bool HasWon() const { return won; }

    void OnClickToContinue(bool hasWon);
    void OnContinueWon() { OnClickToContinue(true); }
    void OnContinueLost() { OnClickToContinue(false); }
    void OnClickSpinForMore();
    void OnClickNoThanksFromSpinMenu();
    /// Pays the end bonus, multiplied when the wheel was spun for it.
    void DoConversion(bool ad, int multiplier);
    void GoToMainMenu();

    static std::string GetNumberSuffix(int number);

    void BeforeActivation(const engine::Ref<APanel>& oldPanel, PanelSwitchMode mode) override;
    void AfterActivation(const engine::Ref<APanel>& oldPanel, PanelSwitchMode mode) override;
    void BeforeDeactivation(const engine::Ref<APanel>& nextPanel, PanelSwitchMode mode) override;
    void AfterDeactivation(const engine::Ref<APanel>&, PanelSwitchMode) override {}

private:
    void FillStats();
    void BuildScreen();
    void SetButtons(bool interactable);
    engine::Routine RevealNoThanks();
    engine::Routine LeaveAfter(float seconds);

    UserAccount* account = nullptr;
    std::shared_ptr<SessionTracker> session;
    int gems = 0;
    bool isShown = false;
    bool won = false;
    bool continuePaid = false;
    bool bonusPaid = false;
    engine::RoutineHandle noThanksReveal;
};

}  // namespace game

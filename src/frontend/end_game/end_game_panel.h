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
/// the run's statistics on an overlay, the player's standing among all players as a banner (the
/// plain one until a percentile is known, and for good when none is), and for a won run the end
/// wheel, which an advertisement spins to multiply the bonus. Every way out leads back to the
/// main panel. Each showing pays its reward and its bonus once.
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
    /// The overlay with the statistics rows, opened by the statistics icon.
    engine::Ref<engine::CanvasGroup> StatsUI;
    /// Banners 0 to 3 for the standing's tiers; the last one shows while no percentile is known.
    engine::Ref<engine::Node> BannerContainer;
    /// Laurels for tiers 0 to 2 (child index = tier), over the shades behind them.
    engine::Ref<engine::Node> LaurelsContainer, Shades;
    engine::Ref<engine::UiText> GameWinPercentile, GameLosePercentile;
    /// The labels that frame the percentile number on each screen.
    std::vector<engine::Ref<engine::Node>> WinPercentileText, LosePercentileText;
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
    void OnClickStatsIcon();
    void CloseStatsUI();
    /// Whether the run's statistics stand open over the results, done fading in.
    bool StatsOpen() const;
    void OnClickSpinForMore();
    void OnClickNoThanksFromSpinMenu();
    /// Pays the end bonus, multiplied when the wheel was spun for it.
    void DoConversion(bool ad, int multiplier);
    void GoToMainMenu();

    static std::string GetNumberSuffix(int number);
    /// The standing that the game services answered: a fraction of 1, or 0 or less when none is
    /// known. A percentile shows as a whole number from 1 to 99; on a won run it picks the banner.
    void OnPercentile(double percentile);
    /// The banner's tier for a shown percentile: 0 for the best tenth, then 1, 2, and 3 for the rest.
    static int TierFor(int percent);
    /// A percentile as the screens show it: the nearest whole percent, halves to even, 1 to 99.
    static int ShownPercent(double percentile);

    /// When the panel was reached, and when (if ever: the minimum date) the statistics were
    /// opened, the wheel shown and spun; reported as the player leaves.
    engine::DateTime arrivalTime, statsPressedTime, leaderBoardPressedTime, wheelShownTime, spinnedWheel;

    void BeforeActivation(const engine::Ref<APanel>& oldPanel, PanelSwitchMode mode) override;
    void AfterActivation(const engine::Ref<APanel>& oldPanel, PanelSwitchMode mode) override;
    void BeforeDeactivation(const engine::Ref<APanel>& nextPanel, PanelSwitchMode mode) override;
    void AfterDeactivation(const engine::Ref<APanel>&, PanelSwitchMode) override {}

private:
    void FillStats();
    void BuildScreen();
    void SetButtons(bool interactable);
    void RequestPercentile();
    void ReportSpin(bool ad, int multiplier);

    UserAccount* account = nullptr;
    std::shared_ptr<SessionTracker> session;
    int gems = 0;
    bool isShown = false;
    bool won = false;
    bool continuePaid = false;
    bool bonusPaid = false;
};

}  // namespace game

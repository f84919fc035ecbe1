/*
 * Shows how a run ended and pays its world reward and gem bonus. Setup must run before the panel
 * is activated, since it stores the run and works out the bonus that AfterActivation then puts on
 * screen. A lost run goes from the continue button straight to the main panel, while a won one
 * passes through the wheel, where the player takes the plain bonus or watches an advertisement to
 * multiply it. The wheel hands its result back through DoConversion. Two flags, cleared at each
 * activation, keep a second click from paying again, and the fades and waits run in real time.
 */
#include "frontend/end_game/end_game_panel.h"

#include "account/account.h"
#include "account/user_account.h"
#include "account/wallet.h"
#include "core/currency.h"
#include "core/data/worlds.h"
#include "core/localization/loc_man.h"
#include "core/util.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/base/log.h"
#include "engine/content/type_info.h"
#include "engine/gui/canvas.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/selectable.h"
#include "engine/gui/text.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "engine/scene/tween.h"
#include "flow/session/difficulty_scaling.h"
#include "flow/session/play_session.h"
#include "flow/session/session_tracker.h"
#include "frontend/end_game/fortune_wheel.h"
#include "frontend/main_panel.h"
#include "services/ad_manager.h"
#include "services/analytics.h"
#include "services/once_callback.h"
#include "services/outside_services.h"
#include "ui/dialogs/dialog_manager.h"
#include "ui/money/flying_coins.h"
#include "ui/panels/tab_switcher.h"
#include "ui/widgets/ui_sounds.h"

namespace game {

ENGINE_REGISTER(EndGamePanel, APanel);

namespace {

// These three helpers let the code pass scene references that may be unset; a null one is skipped.
void SetActive(const engine::Ref<engine::Node>& node, bool active) {
    if (node) node->SetActive(active);
}

void SetText(const engine::Ref<engine::UiText>& label, std::string text) {
    if (label) label->text = std::move(text);
}

// Sets the flag and then calls Refresh on the button, so code here changes buttons through this
// helper and not through the field alone.
void SetInteractable(const engine::Ref<engine::Button>& button, bool interactable) {
    if (!button) return;
    button->interactable = interactable;
    button->Refresh();
}

// Tween id of the delayed "no thanks" button, which lets OnClickSpinForMore cancel the reveal
// while it is still waiting.
constexpr const char* kNoThanksReveal = "NoThanksReveal";
constexpr const char* kScoreAsync = "ScoreAsync";
constexpr const char* kGraveHand = "GraveHand";
// The characters that the scrambled time and gem labels run through before they settle on their
// final text.
constexpr const char* kNumerals = "1234567890:";

/// Fades a group in real time; `done` runs at the end unless the group is gone by then.
void Fade(const engine::Ref<engine::CanvasGroup>& group, float to, float seconds,
          std::function<void()> done = {}) {
    if (!group) return;
    auto tween = engine::Tweens::To<float>([group] { return group ? group->alpha : 0.0f; },
                                           [group](const float& alpha) {
                                               if (group) group->alpha = alpha;
                                           },
                                           to, seconds, group);
    // Unscaled, so the fade takes the same real seconds whatever the game's time scale is.
    tween->SetUnscaled()->SetEase(engine::Ease::Linear);
    if (done) tween->OnComplete(std::move(done));
}

/// Shows the labels around a percentile: at once invisible, then fading in over half a second.
void Reveal(const std::vector<engine::Ref<engine::Node>>& labels) {
    for (const auto& label : labels) {
        if (!label) continue;
        label->SetActive(true);
        auto group = label->GetComponent<engine::CanvasGroup>();
        // A label without a canvas group can't fade, so it stays as it was just activated, visible
        // at once.
        if (!group) continue;
        group->alpha = 0;
        Fade(group, 1, 0.5f);
    }
}

/// Where on the screen a flight of coins starts: the middle of the element.
glm::vec3 CentreOf(const engine::Ref<engine::Node>& node) {
    // A null node, or one without a rect transform, gives the origin, so callers may pass a
    // missing label.
    auto rect = node ? node->GetComponent<engine::RectTransform>() : engine::Ref<engine::RectTransform>();
    return rect ? glm::vec3(rect->WorldCenter(), 0) : glm::vec3(0);
}

// The minimum date stands for "did not happen" in the panel's time fields, and the reports carry
// it as an empty string.
std::string IsoOrNone(const engine::DateTime& when) {
    return when == engine::DateTime::MinValue() ? std::string() : when.ToString();
}

}  // namespace

// The fields marked Required are mostly those the code uses without a null check, such as the
// wheel, its canvas group and its two buttons. The others are checked at each use or go through
// the null-tolerant helpers, and a new field needs one or the other.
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
    type.Field("StatsUI", &EndGamePanel::StatsUI);
    type.Field("BannerContainer", &EndGamePanel::BannerContainer);
    type.Field("LaurelsContainer", &EndGamePanel::LaurelsContainer);
    type.Field("Shades", &EndGamePanel::Shades);
    type.Field("GameWinPercentile", &EndGamePanel::GameWinPercentile);
    type.Field("GameLosePercentile", &EndGamePanel::GameLosePercentile);
    type.Field("WinPercentileText", &EndGamePanel::WinPercentileText);
    type.Field("LosePercentileText", &EndGamePanel::LosePercentileText);
    type.Field("SpinWheelUI", &EndGamePanel::SpinWheelUI).Required();
    type.Field("MultiplierButton", &EndGamePanel::MultiplierButton).Required();
    type.Field("NoThanksButton", &EndGamePanel::NoThanksButton).Required();
    type.Field("Wheel", &EndGamePanel::Wheel).Required();
    type.Handler("OnContinueWon", &EndGamePanel::OnContinueWon);
    type.Handler("OnContinueLost", &EndGamePanel::OnContinueLost);
    type.Handler("OnClickStatsIcon", &EndGamePanel::OnClickStatsIcon);
    type.Handler("CloseStatsUI", &EndGamePanel::CloseStatsUI);
    type.Handler("OnClickSpinForMore", &EndGamePanel::OnClickSpinForMore);
    type.Handler("OnClickNoThanksFromSpinMenu", &EndGamePanel::OnClickNoThanksFromSpinMenu);
}

std::string EndGamePanel::GetNumberSuffix(int number) {
    if (number < 0) return "th";
    const int lastTwo = number % 100;
    // The teens are caught before the last digit is looked at: 112 leaves 12 and gives "th", while
    // 22 passes on to its last digit and gives "nd".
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

int EndGamePanel::ShownPercent(double percentile) {
    // The clamp keeps the extremes off the screen: 0.004 rounds to 0 and shows as 1, and 0.999
    // rounds to 100 and shows as 99. Halves go to the even neighbour under the default rounding
    // mode, so 0.125 shows as 12 and 0.375 as 38.
    return std::clamp(static_cast<int>(std::nearbyint(percentile * 100)), 1, 99);
}

int EndGamePanel::TierFor(int percent) {
    // A lower percentile is the better one, and the upper bounds are inclusive: 10 is still tier
    // 0, 11 is tier 1, 30 is tier 2 and 31 is tier 3. The result doubles as a child index for the
    // banners and the laurels.
    if (percent <= 10) return 0;
    if (percent <= 20) return 1;
    if (percent <= 30) return 2;
    return 3;
}

void EndGamePanel::Setup(UserAccount& accountIn, std::shared_ptr<SessionTracker> sessionIn) {
    // Kept as a plain pointer, so the account has to outlive the panel's use of it.
    account = &accountIn;
    session = std::move(sessionIn);
    // Cleared first, so that a session without a world leaves a bonus of 0 and not that of an
    // earlier run.
    gems = 0;
    if (session && session->World) {
        // The run's own difficulty object decides the gem percentage when there is one; otherwise
        // it is looked up by the difficulty id.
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
    // Allows one payment of each kind for this showing. OnClickToContinue and DoConversion set the
    // flags and return early once they are set, so without this reset a panel shown a second time
    // would pay nothing.
    continuePaid = bonusPaid = false;
    FillStats();
    BuildScreen();
    arrivalTime = engine::DateTime::UtcNow();
    // Back to the "did not happen" date, so that the reports don't carry times from an earlier
    // showing.
    leaderBoardPressedTime = statsPressedTime = spinnedWheel = wheelShownTime = engine::DateTime::MinValue();
}

void EndGamePanel::BeforeDeactivation(const engine::Ref<APanel>&, PanelSwitchMode) {
    engine::Tweens::Kill(kScoreAsync);
    engine::Tweens::Kill(kGraveHand);
    isShown = false;
    StopAllRoutines();
}

void EndGamePanel::FillStats() {
    if (!StatsContainer || !session || !session->Session()) return;
    const PlaySession& run = *session->Session();
    // The order has to match the rows of the container in the scene: gems, dukats, kills,
    // resurrections. Rows past the fourth are left untouched.
    const int values[] = {run.WorldGems, run.WorldDukats, run.WorldKills, run.Resurrections};
    for (std::size_t i = 0; i < StatsContainer->ChildCount() && i < 4; ++i) {
        auto row = StatsContainer->Child(i);
        if (row->ChildCount() == 0) continue;
        // The value label is the last child of its row; whatever stands before it is left alone.
        if (auto label = row->Child(row->ChildCount() - 1)->GetComponent<engine::UiText>())
            label->text = std::to_string(values[i]);
    }
}

void EndGamePanel::BuildScreen() {
    const WorldDescriptor* world = session ? session->World : nullptr;
    const PlaySession* run = session ? session->Session() : nullptr;
    const int liveReward = world ? world->AdditionalLiveReward.Amount() : 0;
    const int dieReward = world ? world->AdditionalDieReward.Amount() : 0;
    SetText(WinContinueText, LocMan::Get(liveReward > 0 ? "ACHIEVEMENT_STATE_CLAIM" : "CONTINUE_UCASE"));
    SetText(LoseContinueText, LocMan::Get(dieReward > 0 ? "ACHIEVEMENT_STATE_CLAIM" : "CONTINUE_UCASE"));
    // Anything but a death counts as a win, including a missing session. This has to be settled
    // before the screens are switched and before RequestPercentile, which both read it.
    won = !(session && session->State() == SessionTracker::SessionState::EndedByDeath);
    SpinWheelUI->interactable = false;
    if (StatsUI) {
        StatsUI->interactable = false;
        StatsUI->GetNode()->SetActive(false);
    }
    // An earlier showing ends with both wheel buttons disabled by GoToMainMenu, so they are
    // enabled again here.
    SetInteractable(NoThanksButton, true);
    SetInteractable(MultiplierButton, true);
    SetActive(GameLoseUI, !won);
    SetActive(GameWinUI, won);
    SpinWheelUI->GetNode()->SetActive(false);
    SpinWheelUI->alpha = 0;
    SetText(DukatText, std::to_string(run ? run->WorldDukats : 0));
    SetText(GemText, std::to_string(gems));
    SetActive(GemBlock, won);
    // Percentile labels, laurels and shades start hidden, and OnPercentile reveals the ones that
    // fit once an answer is in.
    for (const auto& label : WinPercentileText)
        SetActive(label, false);
    for (const auto& label : LosePercentileText)
        SetActive(label, false);
    if (BannerContainer) {
        const std::size_t banners = BannerContainer->ChildCount();
        // Only the last banner stays on: with four children that is index 3, the plain one shown
        // until a standing is known.
        for (std::size_t i = 0; i < banners; ++i)
            BannerContainer->Child(i)->SetActive(i + 1 == banners);
    }
    if (LaurelsContainer)
        for (std::size_t i = 0; i < LaurelsContainer->ChildCount(); ++i)
            LaurelsContainer->Child(i)->SetActive(false);
    SetActive(Shades, false);
    // Asked for after the reset above, so that an answer changes the plain state and is not wiped
    // by it.
    RequestPercentile();
    const std::string worldName = world ? world->Name : "";
    if (!won) {
        SetText(LevelNameLoseScreen, worldName);
        // The stage counts from zero and the player sees it from one: Stage 4 shows as 5.
        SetText(PlayerLevel, std::to_string((run ? run->Stage : 0) + 1));
        SetActive(DieBonusBlock, dieReward > 0);
        if (dieReward > 0) SetText(DieBonusDisplay, std::to_string(dieReward));
    } else {
        const std::string time = Util::FormatTimeFromSeconds(run ? run->RealTotalWorldTime : 0, true, true);
        if (WinTime) {
            // The callbacks hold the label and not the panel, and check it at each step because it
            // may be gone before the half second is over.
            engine::Ref<engine::UiText> label = WinTime;
            engine::Tweens::Text([label] { return label ? label->text : std::string(); },
                                 [label](const std::string& text) {
                                     if (label) label->text = text;
                                 },
                                 time, 0.5f, {.richText = true, .scramble = kNumerals}, label)
                ->SetUnscaled();
        }

        SetText(LevelNameWinScreen, worldName);
        SetActive(WinBonusBlock, liveReward > 0);
        if (liveReward > 0) SetText(WinBonusDisplay, std::to_string(liveReward));
    }
}

void EndGamePanel::RequestPercentile() {
    if (!session || !session->Session()) return;
    const PlaySession& run = *session->Session();
    // A won run is ranked by its time and a lost one by the stage it reached; the won flag passed
    // along tells the service which of the two the value is.
    const double value = won ? run.RealTotalWorldTime : static_cast<double>(run.Stage);
    // The answer may come after the panel is gone, so the callback checks this reference first.
    // The -1.0 given with it lies in the range that OnPercentile treats as no standing known.
    engine::Ref<EndGamePanel> self(this);
    OutsideServices::Current().gameServices->GetPercentageFor(run.WorldTag, session->difficultyID, won, value,
                                                              OnceCallback<double>(
                                                                  [self](double percentile) {
                                                                      if (self)
                                                                          self->OnPercentile(percentile);
                                                                  },
                                                                  -1.0));
}

void EndGamePanel::OnPercentile(double percentile) {
    // Applies to both screens: without banners a lost run's percentile isn't shown either.
    if (!BannerContainer || BannerContainer->ChildCount() == 0) return;
    const engine::Ref<engine::Node> fallback = BannerContainer->Child(BannerContainer->ChildCount() - 1);
    // No known standing, or a panel no longer on screen: the plain banner stays and no percentile
    // label is revealed.
    if (percentile <= 0 || !GetNode()->ActiveInHierarchy()) {
        fallback->SetActive(true);
        return;
    }
    const int percent = ShownPercent(percentile);
    // The lose screen shows just the number with its labels; its banner stays the one BuildScreen
    // chose.
    if (!won) {
        Reveal(LosePercentileText);
        SetText(GameLosePercentile, std::to_string(percent));
        return;
    }
    engine::LogInfo("Perc : {}", percent);
    Reveal(WinPercentileText);
    // For example, 0.15 shows as 15 and falls in tier 1, which turns on banner 1, the shades and
    // laurel 1. A standing of 40 is tier 3 and gets the plain banner without shades or laurels.
    const int tier = TierFor(percent);
    for (std::size_t i = 0; i < BannerContainer->ChildCount(); ++i)
        BannerContainer->Child(i)->SetActive(static_cast<int>(i) == tier);
    SetActive(Shades, tier != 3);
    // Laurels appear only over visible shades, which also rules out tier 3, since the shades were
    // just switched off for it.
    if (Shades && Shades->ActiveInHierarchy() && LaurelsContainer &&
        tier < static_cast<int>(LaurelsContainer->ChildCount()))
        LaurelsContainer->Child(static_cast<std::size_t>(tier))->SetActive(true);
    SetText(GameWinPercentile, std::to_string(percent));
    engine::LogInfo("winPercentile : {}", percent);
}

void EndGamePanel::OnClickStatsIcon() {
    if (!StatsUI) return;
    UISounds::PlayClick();
    // Each opening overwrites the time, so the report carries the last one.
    statsPressedTime = engine::DateTime::UtcNow();
    StatsUI->GetNode()->SetActive(true);
    // Clicks on the overlay are held back until it has faded in, and StatsOpen reads the same
    // flag.
    StatsUI->interactable = false;
    StatsUI->alpha = 0;
    engine::Ref<engine::CanvasGroup> group = StatsUI;
    Fade(group, 1, 0.2f, [group] {
        if (group) group->interactable = true;
    });
}

bool EndGamePanel::StatsOpen() const {
    // The flag is set when the fade in ends and cleared when the fade out begins, so this answers
    // false during both fades.
    return StatsUI && StatsUI->GetNode()->ActiveInHierarchy() && StatsUI->interactable && StatsUI->alpha > 0;
}

void EndGamePanel::CloseStatsUI() {
    if (!StatsUI) return;
    UISounds::PlayClick();
    StatsUI->interactable = false;
    engine::Ref<engine::CanvasGroup> group = StatsUI;
    Fade(group, 0, 0.2f, [group] {
        // The node is switched off after the fade; doing it earlier would make the overlay vanish
        // at once.
        if (group) group->GetNode()->SetActive(false);
    });
}

void EndGamePanel::OnClickToContinue(bool hasWon) {
    // One reward a showing: the button stays in reach while the panel slides away.
    if (continuePaid) return;
    // Set before anything is paid or reported, so a second click finds it and returns.
    continuePaid = true;
    UISounds::PlayClick();
    if (account)
        AnalyticsManager::EV_EndScreen(*account, IsoOrNone(arrivalTime), IsoOrNone(statsPressedTime),
                                       IsoOrNone(leaderBoardPressedTime));
    const WorldDescriptor* world = session ? session->World : nullptr;
    if (world && account) {
        const MoneyAmount& reward = hasWon ? world->AdditionalLiveReward : world->AdditionalDieReward;
        // A world without an extra reward for this outcome has an amount of 0, which launches no
        // coins and leaves the wallet alone.
        if (reward.Amount() >= 1) {
            const engine::Ref<engine::UiText>& from = hasWon ? WinBonusDisplay : DieBonusDisplay;
            CoinLauncher::Launch(CentreOf(from ? from->GetNode() : engine::Ref<engine::Node>()), reward);
            account->Wallet->AddAmount(reward, "world_completed_reward");
        }
    }
    // A lost run ends here. The gem bonus is paid by DoConversion, which is reached through the
    // wheel, so a loss gets at most the world's extra reward.
    if (!hasWon) {
        GoToMainMenu();
        return;
    }
    wheelShownTime = engine::DateTime::UtcNow();
    SetActive(GameWinUI, false);
    SetActive(GameLoseUI, false);
    CloseStatsUI();
    SpinWheelUI->GetNode()->SetActive(true);
    SpinWheelUI->interactable = false;
    // The mode and the panel are set before Init, because building the wheel reads the mode to
    // choose between multiplier texts and icons. The panel reference is how the finished spin gets
    // back to DoConversion.
    Wheel->IsEndGame = true;
    Wheel->Panel = engine::Ref<EndGamePanel>(this);
    Wheel->Init();
    SetInteractable(MultiplierButton, false);
    SpinWheelUI->alpha = 0;
    engine::Ref<EndGamePanel> self(this);
    Fade(SpinWheelUI, 1, 0.2f, [self] {
        if (!self) return;
        self->SpinWheelUI->interactable = true;
        // The fade may end after the bonus was paid or while the wheel turns, and enabling the
        // button then would offer another spin.
        if (!self->bonusPaid && !self->Wheel->IsSpinning()) SetInteractable(self->MultiplierButton, true);
    });
    // The way out without an advertisement is hidden at first and comes back after two real
    // seconds.
    SetInteractable(NoThanksButton, false);
    NoThanksButton->GetNode()->SetActive(false);
    engine::Tweens::NewSequence(self)
        ->AppendInterval(2)
        ->AppendCallback([self] {
            if (!self) return;
            SetInteractable(self->NoThanksButton, true);
            self->NoThanksButton->GetNode()->SetActive(true);
        })
        ->SetUnscaled()
        ->SetId(kNoThanksReveal);
}

void EndGamePanel::SetButtons(bool interactable) {
    SetInteractable(MultiplierButton, interactable);
    SetInteractable(NoThanksButton, interactable);
}

void EndGamePanel::OnClickSpinForMore() {
    // Neither a paid bonus nor a turning wheel allows another advertisement.
    if (bonusPaid || Wheel->IsSpinning()) return;
    spinnedWheel = engine::DateTime::UtcNow();
    SetButtons(false);
    // Otherwise the pending reveal could bring the "no thanks" button back during the
    // advertisement or the spin, and a click on it would pay the plain bonus before the wheel
    // stops.
    engine::Tweens::Kill(kNoThanksReveal);
    // The game is muted for the advertisement, and the volume from before is carried into the
    // callback.
    const float heldVolume = engine::AudioListener::Volume();
    engine::AudioListener::SetVolume(0);
    engine::Ref<EndGamePanel> self(this);
    AdManager::Instance().ShowRewardedAd(
        [self, heldVolume](AdShowResult result) {
            // Restored before the panel is checked: the listener's volume is global, so it must
            // come back even when the panel is gone.
            engine::AudioListener::SetVolume(heldVolume);
            if (!self) return;
            if (result == AdShowResult::Completed) {
                UISounds::Play(self->WheelStart);
                // Nothing is paid yet. The wheel calls DoConversion with its multiplier when it
                // comes to rest.
                self->Wheel->TurnWheel();
                return;
            }
            // No completed view means no spin, so both choices are offered again. The "no thanks"
            // button has to be activated by hand because its delayed reveal was cancelled above.
            DialogManager::ShowMessage(LocMan::Get("ERROR"), LocMan::Get("ERR_ADS_UNAVAILABLE"));
            self->SetButtons(true);
            self->NoThanksButton->GetNode()->SetActive(true);
        },
        "convertcoins");
}

void EndGamePanel::OnClickNoThanksFromSpinMenu() {
    if (bonusPaid) return;
    SetButtons(false);
    UISounds::PlayClick();
    DoConversion(false, 1);
    // The plain bonus counts as a spin of one by the conversion, and as none here.
    ReportSpin(false, 0);
}

void EndGamePanel::ReportSpin(bool ad, int multiplier) {
    AnalyticsManager::EV_SpinWheel(IsoOrNone(spinnedWheel), ad, multiplier, IsoOrNone(wheelShownTime));
}

void EndGamePanel::DoConversion(bool ad, int multiplier) {
    if (bonusPaid) return;
    bonusPaid = true;
    engine::LogInfo("multiplier : {}", multiplier);
    UISounds::Play(WheelReward);
    // With a bonus of 20 gems, a spin that lands on x3 pays 60, and the plain way pays 20.
    const int paid = ad ? gems * multiplier : gems;
    if (account) account->Wallet->AddAmount(MoneyAmount(paid, Currency::Gem()), "world_end_wheel");
    PlaySession* run = session ? session->Session() : nullptr;
    if (run) run->DukatsConverted();
    // Runs in intro mode are left out of the exchange report.
    if (run && !run->IntroMode())
        AnalyticsManager::EV_WorldEndExchange(nullptr, *run, run->WorldDukats, paid);
    const int shown = gems * multiplier;
    engine::Ref<EndGamePanel> self(this);
    if (ad) {
        SetButtons(false);
        // The number first runs up to the multiplied bonus for half a second, and then the coins
        // fly from it. The two seconds before leaving leave room for both; the plain way has no
        // count-up and leaves without a wait.
        engine::Ref<engine::UiText> label = GemText;
        engine::Tweens::Text([label] { return label ? label->text : std::string(); },
                             [label](const std::string& text) {
                                 if (label) label->text = text;
                             },
                             std::to_string(shown), 0.5f, {.richText = true, .scramble = kNumerals}, label)
            ->SetUnscaled()
            ->OnComplete([label, shown] {
                if (label) CoinLauncher::LaunchGems(CentreOf(label->GetNode()), shown);
            });
    } else {
        // The plain way passes a multiplier of 1, so the coins shown match the gems paid.
        CoinLauncher::LaunchGems(CentreOf(MultiplierButton->GetNode()), shown);
    }
    engine::Tweens::NewSequence(self)
        ->AppendInterval(ad ? 2.0f : 0.0f)
        ->AppendCallback([self] {
            if (self) self->GoToMainMenu();
        })
        ->SetUnscaled();
    ReportSpin(ad, multiplier);
}

void EndGamePanel::GoToMainMenu() {
    // The buttons are disabled first, as they stay on screen while the wheel fades for a second
    // and the main panel takes over.
    SetButtons(false);
    Fade(SpinWheelUI, 0, 1);
    TabSwitcher::Switch<MainPanel>(-1);
}

}  // namespace game

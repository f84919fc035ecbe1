// The results of a run: what a won and a lost run show and pay, once a showing, the statistics
// overlay, the standing banner, the end wheel, and the end-of-world exchange of dukats for gems.
#include "frontend/end_game/end_game_panel.h"
#include "account/account.h"
#include "account/user_account.h"
#include "account/wallet.h"
#include "core/currency.h"
#include "core/data/data_manager.h"
#include "core/data/worlds.h"
#include "engine/content/content.h"
#include "engine/gui/canvas.h"
#include "engine/gui/selectable.h"
#include "engine/gui/text.h"
#include "engine/scene/node.h"
#include "flow/manager/game_manager.h"
#include "flow/session/difficulty_scaling.h"
#include "flow/session/play_session.h"
#include "flow/session/session_tracker.h"
#include "frontend/dialogs/world_end_exchange_dialog.h"
#include "frontend/end_game/fortune_wheel.h"
#include "frontend/front_end_fixture.h"
#include "frontend/main_panel.h"
#include "services/outside_services.h"
#include "ui/panels/tab_switcher.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// Works on the panel inside a whole home base, since the tab switcher there shows it and Continue
// leads on to another of its panels. Finish builds a run and its tracker, gives the tracker to the
// panel and brings it up; the tests then press its handlers and compare the wallet before and
// after.
class EndGamePanelTest : public test::FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        // The services are shared state: resetting them here and in TearDown keeps the
        // advertisements that one test installs out of the next.
        OutsideServices::Reset();
        Instantiate("ui/frontend/home_base");
        Frames(3);
        panel = TabSwitcher::Instance()->Switcher()->GetPanel<EndGamePanel>();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests may use panel
        // without checking it.
        ASSERT_TRUE(panel);
        world = DataManager::Instance().AllWorlds().At("realistic-warped").get();
    }
    void TearDown() override {
        OutsideServices::Reset();
        FrontEndTest::TearDown();
    }
    /// A finished run of the first world, won or lost, shown on the panel.
    void Finish(bool won) {
        run = std::make_shared<PlaySession>(world->Tag, DifficultyScaling::Normal(), 100, false, 7,
                                            Account::MyAccount(), nullptr, false, "frag-grenade");
        run->WorldDukats = 140;
        run->WorldKills = 33;
        tracker = SessionTracker::Start(*run);
        tracker->IsDone = true;
        // The tracker tells a won run from a lost one: a loss is a reported death, a win is the
        // last stage completed. Stages count from 0, so a world of 10 stages is won with 9.
        if (!won)
            tracker->NotifyPlayerDied();
        else
            tracker->LastCompletedStage = world->StageCount() - 1;
        panel->Setup(Account::MyAccount(), tracker);
        TabSwitcher::Switch<EndGamePanel>(0);
        Seconds(0.5);
    }
    // Within the fixture this function hides the type of the same name, so Wallet(...) here is a
    // balance and not a new wallet.
    int Wallet(const Currency& currency) { return (*Account::MyAccount().Wallet)[currency]; }
    /// The banners that show, by index.
    std::vector<std::size_t> ShownBanners() const {
        std::vector<std::size_t> shown;
        for (std::size_t i = 0; i < panel->BannerContainer->ChildCount(); ++i)
            if (panel->BannerContainer->Child(i)->ActiveSelf()) shown.push_back(i);
        return shown;
    }
    engine::Ref<EndGamePanel> panel;
    const WorldDescriptor* world = nullptr;
    std::shared_ptr<PlaySession> run;
    std::shared_ptr<SessionTracker> tracker;
};

TEST_F(EndGamePanelTest, ALostRunPaysItsDeathRewardOnceHoweverOftenContinueIsPressed) {
    Finish(false);
    ASSERT_FALSE(panel->HasWon());
    EXPECT_TRUE(panel->GameLoseUI->ActiveSelf());
    EXPECT_FALSE(panel->GameWinUI->ActiveSelf());
    EXPECT_EQ(panel->DukatText->text, "140");
    EXPECT_FALSE(panel->GemBlock->ActiveSelf()) << "a lost run shows no end bonus, since it pays none";
    const MoneyAmount reward = world->AdditionalDieReward;
    const int before = Wallet(reward.GetCurrency());
    panel->OnClickToContinue(false);
    panel->OnClickToContinue(false);
    Frames(2);
    // The two presses before this one fall into the same frame; this one comes two frames later,
    // so the guard against a second payment has to last beyond a frame.
    panel->OnClickToContinue(false);
    EXPECT_EQ(Wallet(reward.GetCurrency()), before + reward.Amount());
    Seconds(1);
    EXPECT_TRUE(TabSwitcher::Instance()->Switcher()->ActivePanel().As<MainPanel>());
}

TEST_F(EndGamePanelTest, AWonRunLeadsToTheWheelAndNoThanksPaysThePlainBonusOnce) {
    Finish(true);
    ASSERT_TRUE(panel->HasWon());
    ASSERT_GT(panel->Gems(), 0);
    EXPECT_EQ(panel->GemText->text, std::to_string(panel->Gems()));
    EXPECT_TRUE(panel->GemBlock->ActiveSelf());
    panel->OnClickToContinue(true);
    EXPECT_TRUE(panel->SpinWheelUI->GetNode()->ActiveSelf());
    EXPECT_FALSE(panel->NoThanksButton->GetNode()->ActiveSelf()) << "no thanks shows after 2 s";
    Seconds(2.1);
    ASSERT_TRUE(panel->NoThanksButton->GetNode()->ActiveSelf());
    const int gems = Wallet(Currency::Gem());
    panel->OnClickNoThanksFromSpinMenu();
    panel->OnClickNoThanksFromSpinMenu();
    EXPECT_EQ(Wallet(Currency::Gem()), gems + panel->Gems());
    EXPECT_TRUE(run->HasConvertedDukatsToGems);
}

TEST_F(EndGamePanelTest, TheWheelPaysTheBonusTimesThePieceItLandsOn) {
    Finish(true);
    panel->OnClickToContinue(true);
    auto wheel = panel->Wheel;
    ASSERT_EQ(wheel->Pieces().size(), 8u);
    // At rest the pointer stands on the seventh piece (the wheel is shuffled at each showing).
    ASSERT_TRUE(wheel->CurrentReward);
    EXPECT_EQ(wheel->CurrentReward->text, "x" + std::to_string(wheel->PiecesOfWheel[6].rewardAmount))
        << "the ticker shows the piece under the pointer before the spin";
    const int gems = Wallet(Currency::Gem());
    wheel->TurnWheel();
    Seconds(FortuneWheelManager::SpinSeconds + 0.2);
    EXPECT_FALSE(wheel->IsSpinning());
    // The landing piece is known only after the spin, so the expected pay is worked out from
    // RewardIndex: a bonus of 5 gems on a piece of 3 pays 15.
    const int multiplier = wheel->PiecesOfWheel[static_cast<std::size_t>(wheel->RewardIndex())].rewardAmount;
    EXPECT_EQ(Wallet(Currency::Gem()), gems + panel->Gems() * multiplier);
    EXPECT_EQ(wheel->CurrentRewardAmount(), multiplier) << "the ticker shows the piece under the pointer";
}

TEST_F(EndGamePanelTest, TheResultsOfARunStayReadableAfterTheRunHasBeenReplaced) {
    Finish(false);
    // Back in the home base the run is no longer the current session: its tracker keeps it.
    std::weak_ptr<PlaySession> ended = run;
    // With the fixture's reference dropped and another session made current, the weak pointer
    // shows whether something still holds the run; it does not keep it alive itself.
    run.reset();
    GameManager::SetSession(GameManager::MakeHomeBaseSession(), false);
    ASSERT_FALSE(ended.expired());
    // Leaves the panel and returns without another Setup, so its texts have to come from the run
    // the tracker still holds.
    TabSwitcher::Switch<MainPanel>(0);
    Frames(2);
    TabSwitcher::Switch<EndGamePanel>(0);
    Frames(2);
    EXPECT_EQ(panel->DukatText->text, "140");
    EXPECT_EQ(panel->StatsContainer->Child(2)
                  ->Child(panel->StatsContainer->Child(2)->ChildCount() - 1)
                  ->GetComponent<engine::UiText>()
                  ->text,
              "33");
}

TEST_F(EndGamePanelTest, WithoutGameServicesThePlainBannerShowsAndNoPercentile) {
    Finish(true);
    const std::size_t last = panel->BannerContainer->ChildCount() - 1;
    // The tiers use banners 0 to 3 and the plain one is the last, so there must be at least five,
    // which makes the last index 4 or more.
    ASSERT_GE(last, 4u);
    EXPECT_EQ(ShownBanners(), std::vector<std::size_t>{last});
    EXPECT_FALSE(panel->WinPercentileText.front()->ActiveSelf());
    EXPECT_FALSE(panel->Shades->ActiveSelf());
}

TEST_F(EndGamePanelTest, AKnownPercentilePicksTheBannerAndLaurelsOfItsTier) {
    struct Case {
        double percentile;
        const char* shown;
        int tier;
    };
    // The number is the percentile times 100, kept within 1 and 99, with halves going to the even
    // neighbour: 0.4 becomes 1, 99.5 becomes 99, 12.5 becomes 12 and 37.5 becomes 38. The tiers
    // step up with the percentile: 0.10 is still tier 0, 0.125 is tier 1, 0.25 is already tier 2
    // and 0.375 is tier 3.
    const Case cases[] = {{0.004, "1", 0},  {0.995, "99", 3}, {0.125, "12", 1},
                          {0.375, "38", 3}, {0.10, "10", 0},  {0.25, "25", 2}};
    Finish(true);
    for (const Case& c : cases) {
        // Plays the answer of the game services by hand. The cases share one panel, so each call
        // must also put away the banner of the case before it.
        panel->OnPercentile(c.percentile);
        EXPECT_EQ(panel->GameWinPercentile->text, c.shown) << c.percentile;
        EXPECT_EQ(ShownBanners(), std::vector<std::size_t>{static_cast<std::size_t>(c.tier)}) << c.percentile;
        EXPECT_EQ(panel->Shades->ActiveSelf(), c.tier != 3) << c.percentile;
        if (c.tier != 3)
            EXPECT_TRUE(panel->LaurelsContainer->Child(static_cast<std::size_t>(c.tier))->ActiveSelf());
        EXPECT_TRUE(panel->WinPercentileText.front()->ActiveSelf());
    }
    // A lost run shows its number and keeps the plain banner.
    TabSwitcher::Switch<MainPanel>(0);
    Frames(2);
    // A second run on the same panel, whose last case left the banner of tier 2 showing; the plain
    // banner must take its place.
    Finish(false);
    panel->OnPercentile(0.125);
    EXPECT_EQ(panel->GameLosePercentile->text, "12");
    EXPECT_TRUE(panel->LosePercentileText.front()->ActiveSelf());
    EXPECT_EQ(ShownBanners(), std::vector<std::size_t>{panel->BannerContainer->ChildCount() - 1});
}

TEST_F(EndGamePanelTest, TheStatisticsOverlayOpensFromItsButtonAndClosesAgain) {
    Finish(false);
    ASSERT_FALSE(panel->StatsUI->GetNode()->ActiveSelf());
    Tap(panel->GetNode()->Find("statsButton"));
    EXPECT_TRUE(panel->StatsUI->GetNode()->ActiveSelf());
    EXPECT_FALSE(panel->StatsUI->interactable) << "it takes no taps while it fades in";
    Seconds(0.3);
    EXPECT_FLOAT_EQ(panel->StatsUI->alpha, 1);
    EXPECT_TRUE(panel->StatsUI->interactable);
    const auto kills = panel->StatsContainer->Child(2);
    EXPECT_EQ(kills->Child(kills->ChildCount() - 1)->GetComponent<engine::UiText>()->text, "33");
    Tap(panel->StatsUI->GetNode()->FindDeep("close"));
    Seconds(0.3);
    EXPECT_FALSE(panel->StatsUI->GetNode()->ActiveSelf());
}

TEST_F(EndGamePanelTest, AFailedAdvertisementShowsNoThanksAtOnceAndPaysNothing) {
    auto ads = std::make_shared<ScriptedRewardedAds>();
    ads->results = {AdResult::Failed};
    OutsideServices::Current().rewarded = ads;
    Finish(true);
    panel->OnClickToContinue(true);
    Seconds(0.5);
    const int gems = Wallet(Currency::Gem());
    panel->OnClickSpinForMore();
    EXPECT_TRUE(panel->NoThanksButton->GetNode()->ActiveSelf()) << "before its 2 s were up";
    EXPECT_TRUE(panel->MultiplierButton->interactable);
    ASSERT_TRUE(TopDialog());
    EXPECT_EQ(Wallet(Currency::Gem()), gems);
    EXPECT_FALSE(panel->Wheel->IsSpinning());
}

TEST(FortuneWheel, EveryRestingAngleHasItsPieceAndOrdinalsTheirSuffix) {
    // Eight pieces stand 45 degrees apart with piece 6 at 0, and each step of -45 moves on by one
    // and wraps after 7: -90 is two steps, 6 + 2 = 8, so piece 0. An angle between two resting
    // places, such as -30, has no piece and gives -1.
    const std::pair<int, int> angles[] = {{0, 6},    {-45, 7},  {-90, 0},  {-135, 1}, {-180, 2},
                                          {-225, 3}, {-270, 4}, {-315, 5}, {-30, -1}};
    for (const auto& [angle, piece] : angles)
        EXPECT_EQ(FortuneWheelManager::EndPieceForAngle(angle), piece) << angle;
    // Six pieces stand 60 degrees apart with piece 4 at 0: -120 is two steps, 4 + 2 = 6, so piece
    // 0. An angle of -45 is a resting place of the eight-piece wheel but not of this one.
    const std::pair<int, int> inRun[] = {{0, 4},    {-60, 5},  {-120, 0}, {-180, 1},
                                         {-240, 2}, {-300, 3}, {-45, -1}};
    for (const auto& [angle, piece] : inRun)
        EXPECT_EQ(FortuneWheelManager::InRunPieceForAngle(angle), piece) << angle;
    // At rest the ticker must name the same piece as EndPieceForAngle; -30 is passed over because
    // it has no piece to compare.
    for (const auto& [angle, piece] : angles)
        if (piece >= 0)
            EXPECT_EQ(FortuneWheelManager::TickerPieceForAngle(static_cast<float>(angle)), piece) << angle;
    // The last two digits decide before the last one: 11, 12, 13, 112 and 113 take th although
    // they end in 1, 2 or 3, while 21 takes st.
    const std::pair<int, const char*> suffixes[] = {{1, "st"},   {2, "nd"},  {3, "rd"},  {4, "th"},
                                                    {11, "th"},  {12, "th"}, {13, "th"}, {21, "st"},
                                                    {112, "th"}, {113, "th"}};
    for (const auto& [number, suffix] : suffixes)
        EXPECT_EQ(EndGamePanel::GetNumberSuffix(number), suffix) << number;
}

// Opens the exchange on a run of its own with 150 dukats; a fixed rate of 100 dukats a gem, in
// place of the difficulty's, makes the plain offer 1 gem.
class WorldEndExchangeTest : public test::FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        OutsideServices::Reset();
        run = std::make_shared<PlaySession>("realistic-warped", DifficultyScaling::Normal(), 100, false, 7,
                                            Account::MyAccount(), nullptr, false, "frag-grenade");
        run->WorldDukats = 150;
        run->Difficulty.DukatsToGemsExchangeRate = 100;
    }
    void TearDown() override {
        OutsideServices::Reset();
        FrontEndTest::TearDown();
    }
    // The run travels in a std::any as a shared pointer to PlaySession, and the dialog can take it
    // out only under exactly that type. No frame runs here, so the callers wait until the dialog
    // is in.
    engine::Ref<WorldEndExchangeDialog> Open() {
        return DialogManager::ShowDialog(*engine::Content::LoadTemplate("ui/frontend/world_end_exchange"), "",
                                         "", true, std::any(run), {}, {})
            .As<WorldEndExchangeDialog>();
    }
    int Gems() { return (*Account::MyAccount().Wallet)[Currency::Gem()]; }
    std::shared_ptr<PlaySession> run;
};

TEST_F(WorldEndExchangeTest, TheDukatsAreWorthWholeGemsAndAtLeastOne) {
    // Division drops the remainder, so 150 at 100 is 1, while 450 at 75 is exactly 6. A rate of 0
    // cannot be divided by and gives the minimum of one gem, as 0 dukats do.
    EXPECT_EQ(WorldEndExchangeDialog::GemsFor(150, 100), 1);
    EXPECT_EQ(WorldEndExchangeDialog::GemsFor(150, 0), 1);
    EXPECT_EQ(WorldEndExchangeDialog::GemsFor(0, 75), 1);
    EXPECT_EQ(WorldEndExchangeDialog::GemsFor(450, 75), 6);
}

TEST_F(WorldEndExchangeTest, TakingTheGemsPaysOnceMarksTheRunAndClosesAfterTwoSeconds) {
    auto dialog = Open();
    ASSERT_TRUE(dialog);
    Frames(30);
    EXPECT_EQ(dialog->dukatCount->text, "150");
    EXPECT_EQ(dialog->gemCount->text, "1");
    EXPECT_TRUE(dialog->adLabel->ActiveSelf());
    EXPECT_FALSE(dialog->freeLabel->ActiveSelf());
    const int before = Gems();
    Tap(dialog->exchangeButton->GetNode());
    EXPECT_EQ(Gems(), before + 1);
    dialog->OnExchange();
    EXPECT_EQ(Gems(), before + 1) << "once a showing";
    EXPECT_TRUE(run->HasConvertedDukatsToGems);
    EXPECT_EQ(run->WorldDukats, 150) << "the dukats stay";
    Seconds(1.5);
    EXPECT_TRUE(dialog->IsShowingOrShown());
    Seconds(1);
    EXPECT_FALSE(dialog && dialog->IsShowingOrShown());
}

TEST_F(WorldEndExchangeTest, AWatchedAdvertisementPaysThreeFoldAndAFailedOneLeavesThePlainOffer) {
    auto ads = std::make_shared<ScriptedRewardedAds>();
    // The results are used up in order: the first advertisement fails, the second runs to its end.
    ads->results = {AdResult::Failed, AdResult::Completed};
    OutsideServices::Current().rewarded = ads;
    auto dialog = Open();
    Frames(30);
    const int before = Gems();
    dialog->OnExchangeAD();
    EXPECT_EQ(Gems(), before);
    EXPECT_FALSE(dialog->exchangeX3Button->interactable);
    EXPECT_TRUE(dialog->exchangeButton->interactable);
    EXPECT_FALSE(run->HasConvertedDukatsToGems);
    EXPECT_FLOAT_EQ(engine::Time::Scale(), 1) << "the game's time runs again after the advertisement";
    // The failure put a dialog over the offer, so the top one is closed here and the offer stays
    // open for another try.
    TopDialog()->Close(true);
    Frames(30);
    dialog->OnExchangeAD();
    EXPECT_EQ(Gems(), before + 3);
    EXPECT_EQ(ads->shown, (std::vector<std::string>{"convertcoins", "convertcoins"}));
}

}  // namespace
}  // namespace game

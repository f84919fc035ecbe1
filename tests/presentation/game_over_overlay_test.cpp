// The end of a run from the overlay's template: the revive offer and its countdown, the
// advertisement that revives, and what the statistics page pays once a world is cleared.
#include "presentation/game_over_overlay.h"

#include "account/progress/counters.h"
#include "account/storage/user_data.h"
#include "account/wallet.h"
#include "core/currency.h"
#include "core/data/worlds.h"
#include "engine/gui/graphic.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/text.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "presentation/hud_fixture.h"
#include "services/outside_services.h"
#include "ui/dynamic_ui.h"
#include "ui/tooltips/tooltips.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// A run's end is played out against the overlay's own clock: each test prepares the run, the
// player's health and the counters, calls Show, then moves time on with Seconds and looks at the
// nodes, the wallet and the saved flags. A first death brings the revive offer at 5 s, and an
// unanswered offer gives way to the statistics a little over 6 s later. A second death or a clear
// brings the statistics at 5 s with no offer between. The expectations stand just before and just
// after these moments, so a change to a delay in the overlay shows up here.
class GameOverOverlayTest : public test::HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        ads = std::make_shared<ScriptedRewardedAds>();
        // The test keeps its own pointer to the service that the overlay uses, so it can set the
        // results beforehand and read afterwards which advertisements were asked for.
        OutsideServices::Current().rewarded = ads;
        node = Copy("ui/hud/game_over");
        Step();
        overlay = node->GetComponent<GameOverOverlay>();
    }
    void TearDown() override {
        // The services are reached through a static accessor and would outlive the test, so they
        // are reset before the scene goes.
        OutsideServices::Reset();
        HudTest::TearDown();
    }
    // Time is turned into whole frames at 60 a second. The half is added because the cast cuts off
    // the fraction: 0.2 s gives 12 frames even if the product falls a hair under 12.
    void Seconds(double seconds) { Step(static_cast<int>(seconds * 60 + 0.5)); }
    bool Offered() const { return node->Find("revive")->GetComponent<DynamicUI>()->IsShowingOrShown(); }
    bool StatsShown() const { return node->Find("stats")->GetComponent<DynamicUI>()->IsShowingOrShown(); }
    std::string Text(const std::string& path) const {
        return node->Find("stats/panel/body/" + path)->GetComponent<engine::UiText>()->text;
    }
    int Gems() { return (*account().Wallet)[Currency::Gem()]; }
    /// The clear that the game manager counts before the overlay shows.
    void CountClear() {
        account().DailyCounters().IncrementIntCounter("world.normal." + session->WorldTag + ".completed", 1);
    }
    // Stages count from zero, so a world of ten stages ends at stage 9.
    void LastStage() { session->Stage = session->StageCount() - 1; }

    std::shared_ptr<ScriptedRewardedAds> ads;
    engine::Ref<engine::Node> node;
    engine::Ref<GameOverOverlay> overlay;
};

TEST_F(GameOverOverlayTest, AFirstDeathOffersARevivalThatAnAdvertisementGrants) {
    Run();
    player->Health = 0;
    overlay->Show();
    // The default given is the opposite of what is expected, here and after the revival, so a flag
    // that was never written fails the test.
    EXPECT_TRUE(UserData::GetBool("account.currentlyDead", false));
    // 294 frames end just short of the 5 s mark and the next 12 go just past it, which pins the
    // delay without relying on the exact frame.
    Seconds(4.9);
    EXPECT_FALSE(Offered());
    Seconds(0.2);
    ASSERT_TRUE(Offered());
    Seconds(1);
    const float left = overlay->Countdown();
    // At 6.1 s the offer has been up for 1.1 s of its 5, which leaves 3.9.
    EXPECT_NEAR(left, 3.9f, 0.05f) << "the offer showed at 5 s";

    // Each call of OnResurrectAD uses up one result in this order, so the three calls below meet a
    // failure, an interruption and a completed advertisement. The last one alone revives.
    ads->results = {AdResult::Failed, AdResult::UserInterrrupted, AdResult::Completed};
    overlay->OnResurrectAD();
    EXPECT_FALSE(player->Alive()) << "an advertisement that failed to show revives nobody";
    overlay->OnResurrectAD();
    EXPECT_EQ(engine::Time::Scale(), 1) << "the time scale comes back after the advertisement";
    Seconds(0.5);
    EXPECT_NEAR(overlay->Countdown(), left - 0.5f, 0.05f) << "the countdown goes on from where it stood";
    EXPECT_FALSE(player->Alive());

    overlay->OnResurrectAD();
    EXPECT_EQ(player->Health, player->MaxHealth());
    EXPECT_EQ(session->Resurrections, 1);
    EXPECT_FALSE(UserData::GetBool("account.currentlyDead", true));
    const StatCounter* revives = account().Counters().GetCounter(session->CounterActions + "general.revive");
    ASSERT_TRUE(revives);
    EXPECT_EQ(revives->IntValue(), 1);
    Seconds(0.5);
    EXPECT_FALSE(overlay->UI()->IsVisible());
    // All three requests are recorded, the failed and the interrupted one too.
    EXPECT_EQ(ads->shown, (std::vector<std::string>{"Revive", "Revive", "Revive"}));
}

TEST_F(GameOverOverlayTest, AnUnansweredOfferRunsOutIntoTheStatistics) {
    Run();
    player->Health = 0;
    overlay->Show();
    // 5 s until the offer, 5 s of countdown and 1.2 s of the passage to the statistics: 11.2 s in
    // all, still too early. The 0.2 s that follow bring the page up.
    Seconds(5 + 5 + 1.2);
    EXPECT_FALSE(StatsShown());
    EXPECT_NEAR(node->Find("blood")->GetComponent<engine::UiImage>()->color.w, 1, 0.01f);
    Seconds(0.2);
    EXPECT_TRUE(StatsShown());
    EXPECT_EQ(Text("motivation"), "You're almost there!");
}

TEST_F(GameOverOverlayTest, ASecondDeathGoesStraightToTheStatistics) {
    Run();
    // A resurrection already counted in the session makes the coming death a second one, which
    // gets no offer.
    session->IncrementResurrections(true);
    player->Health = 0;
    overlay->Show();
    Seconds(4.9);
    EXPECT_FALSE(StatsShown());
    Seconds(0.2);
    EXPECT_TRUE(StatsShown());
    EXPECT_FALSE(Offered());
    EXPECT_EQ(Text("perksLabel"), "Perks taken :  <color=#55FF86>0</color>") << "a run without perks";
    // The black screen in front of them lifts after a beat, not after a wait that looks hung.
    auto black = node->Find("black")->GetComponent<DynamicUI>();
    EXPECT_TRUE(black->IsShowingOrShown());
    // The black screen is still up at 5.1 s and must be gone by 7.6 s.
    Seconds(2.5);
    EXPECT_TRUE(black->IsHidden());
}

TEST_F(GameOverOverlayTest, AHintLeftOpenOverTheHudClosesWhenTheRunEnds) {
    // The first item's hint stays until a tap; the statistics must not show under it.
    Copy("ui/tooltips");
    auto cell = Copy("ui/hud/backpack_cell")->GetComponent<engine::RectTransform>();
    Step();
    // The hint has to be open before the run ends, so it is shown against a backpack cell and
    // checked before Show is called.
    auto hint = TooltipManager::ShowTitleTooltip(*cell, "Your first item!", "Tap it");
    Seconds(0.5);
    ASSERT_TRUE(hint->UI->IsShown());
    Run();
    player->Health = 0;
    overlay->Show();
    Seconds(0.5);
    EXPECT_TRUE(hint->UI->IsHidden());
}

TEST_F(GameOverOverlayTest, TheDaysFirstClearPaysTheBaseRewardOnceAndTheSecondNothing) {
    Run();
    LastStage();
    // These 7 gems appear in the number shown, 50 + 7 = 57, but the wallet must grow by the 50 of
    // the base reward alone.
    session->WorldGems = 7;
    // The world's achievement is entered as claimed beforehand, so that the change in the wallet
    // can be put down to the base reward.
    account().ClaimedAchievements.push_back(session->WorldTag + "-normal-completed");
    CountClear();
    const int before = Gems();
    overlay->Show();
    Seconds(5.1);
    ASSERT_TRUE(StatsShown());
    EXPECT_EQ(Gems(), before + 50);
    EXPECT_EQ(overlay->GemsShown(), 57);
    EXPECT_EQ(Text("motivation"), "You're the <color=#55FF86>best</color>!");
    EXPECT_TRUE(node->Find("stats/panel/header/titles/cleared")->ActiveSelf());
    // Skipping and ending the run again both go through a page that has already paid, and neither
    // may pay a second time.
    overlay->Skip();
    overlay->DoGameover();
    Seconds(1);
    EXPECT_EQ(Gems(), before + 50) << "the statistics pay once";

    // The day's counter now stands at 2, past the limit of one paid clear, so the same page adds
    // nothing.
    CountClear();
    overlay->Show();
    Seconds(5.1);
    EXPECT_EQ(Gems(), before + 50) << "the daily limit of one is spent";
}

TEST_F(GameOverOverlayTest, TheBaseRewardIsRaisedByTheDifficultyAsThePickerShowsIt) {
    // The base of 50 is multiplied by 1.2 for nightmare, giving 60, and by 1.5 for hell, giving
    // 75.
    const struct {
        const DifficultyScaling& difficulty;
        int gems;
    } cases[] = {{DifficultyScaling::Normal(), 50},
                 {DifficultyScaling::Nightmare(), 60},
                 {DifficultyScaling::Hell(), 75}};
    for (const auto& [difficulty, gems] : cases) {
        session = std::make_shared<PlaySession>("realistic-warped", difficulty, 0, 100, false, 7, account(),
                                                nullptr, false, "frag-grenade");
        GameManager::SetSession(session, false);
        LastStage();
        // The lower-case word goes into both the achievement's name and the counter's key. They
        // must agree with the session's difficulty, or the clear is counted for another one.
        const std::string lower = difficulty.ID == 0 ? "normal" : difficulty.ID == 1 ? "nightmare" : "hell";
        account().ClaimedAchievements.push_back(session->WorldTag + "-" + lower + "-completed");
        // The clear that the game manager counts; each difficulty is played on a day of its own.
        const std::string cleared = "world." + lower + "." + session->WorldTag + ".completed";
        account().DailyCounters().IncrementIntCounter(cleared, 1);
        const int before = Gems();
        overlay->Show();
        Seconds(5.1);
        ASSERT_TRUE(StatsShown()) << difficulty.Name;
        EXPECT_EQ(Gems() - before, gems) << difficulty.Name;
        EXPECT_EQ(WorldIndex::GetBaseRewardFor(*session->World, difficulty.Gem).Amount(), gems)
            << "the world picker shows what is paid";
        // The count goes back to 0, so the next difficulty begins with no clear left over from
        // this one.
        account().DailyCounters().IncrementIntCounter(cleared, -1);
    }
}

TEST_F(GameOverOverlayTest, ADeathOnTheLastStageIsAnOrdinaryDeath) {
    Run();
    LastStage();
    // With the revival used up, the statistics come at 5 s and the test needs no countdown.
    session->IncrementResurrections(true);
    account().ClaimedAchievements.push_back(session->WorldTag + "-normal-completed");
    const int before = Gems();
    player->Health = 0;
    overlay->Show();
    Seconds(5.1);
    ASSERT_TRUE(StatsShown());
    EXPECT_EQ(Gems(), before);
    EXPECT_EQ(Text("motivation"), "You're almost there!");
    EXPECT_TRUE(node->Find("stats/panel/header/titles/died")->ActiveSelf());
    // The session counts stages from zero but the text counts from one, hence the added 1.
    EXPECT_NE(Text("completion").find("stage <color=#55FF86>" + std::to_string(session->Stage + 1)),
              std::string::npos);
    const StatCounter* completed =
        account().DailyCounters().GetCounter("world.normal." + session->WorldTag + ".completed");
    // The counter may not exist when nothing has raised it, so a null pointer is accepted as zero.
    EXPECT_TRUE(!completed || completed->IntValue() == 0) << "a death counts no completion";
}

TEST_F(GameOverOverlayTest, DamageTakenCountsTheWholeRunOverStagesAndLives) {
    Run();
    session->RegisterStageDamageDealt("zombie_walker", 60);
    // The first life ends in the first stage; a revive, and the next stage counts afresh for itself.
    session->IncrementResurrections(true);
    session->StartStage(*manager, nullptr);
    session->RegisterStageDamageDealt("zombie_runner", 45);
    session->RegisterStageDamageDealt("zombie_walker", 30);
    player->Health = 0;
    overlay->Show();
    Seconds(5.1);
    ASSERT_TRUE(StatsShown());
    // 60 from the first life plus 45 and 30 from the stage after it make 135. A sum over the
    // current stage alone would read 75.
    EXPECT_EQ(Text("damageTaken"), "Damage taken  <color=#ef4b4b>135</color>");
}

}  // namespace
}  // namespace game

/*
 * Checks how an advertisement's result becomes the caller's answer and how the game is held
 * meanwhile. The fixture puts a scripted service in place of the real one and counters in place of
 * the hold on the game, then asks for advertisements through AdManager and collects the answers.
 * The last test restores the real hold and keeps the service's callback back, so that frames can
 * run while an advertisement is open. The services and the manager are global, so they are reset
 * before and after each test.
 */
#include "services/ad_manager.h"
#include "account/monetisation/ad_rules.h"
#include "engine/scene/time.h"
#include "flow/flow_fixture.h"
#include "services/outside_services.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace game {
namespace {

class AdManagerTest : public test::FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        // The resets come before the scripted service and the counters are put in place, so that
        // these are installed on fresh objects.
        OutsideServices::Reset();
        AdManager::Reset();
        ads = std::make_shared<ScriptedRewardedAds>();
        OutsideServices::Current().rewarded = ads;
        // Kept for TearDown and for the test that needs the game's real hold.
        saved = AdManager::Instance().gameHold;
        // Both hooks point into this fixture, so TearDown must take them out before the fixture is
        // destroyed.
        AdManager::Instance().gameHold = {[this] { ++holds; }, [this] { ++releases; }};
    }
    void TearDown() override {
        AdManager::Instance().gameHold = saved;
        OutsideServices::Reset();
        AdManager::Reset();
        FlowTest::TearDown();
    }
    // Returns the answers as a list so that a missing or repeated one shows. The callback writes
    // to a local, so this suits services that answer before the call returns; one that answers
    // later needs a list that outlives the call.
    std::vector<AdShowResult> Show(const std::string& placement) {
        std::vector<AdShowResult> answers;
        AdManager::Instance().ShowRewardedAd([&](AdShowResult result) { answers.push_back(result); },
                                             placement);
        return answers;
    }

    // Tests fill its `results` with the answers to give and read in `shown` which placements were
    // asked for.
    std::shared_ptr<ScriptedRewardedAds> ads;
    AdManager::GameHold saved;
    int holds = 0, releases = 0;
};

TEST_F(AdManagerTest, EachAnswerOfTheAdvertisementsReachesTheCallerOnceWithTheGameHeldMeanwhile) {
    // Failed and NotShown are different results from the service, but the caller hears
    // FailedToShow for both.
    const struct {
        AdResult shown;
        AdShowResult heard;
    } cases[] = {{AdResult::Completed, AdShowResult::Completed},
                 {AdResult::UserInterrrupted, AdShowResult::UserInterrrupted},
                 {AdResult::Failed, AdShowResult::FailedToShow},
                 {AdResult::NotShown, AdShowResult::FailedToShow}};
    int count = 0;
    for (const auto& each : cases) {
        ads->results = {each.shown};
        EXPECT_EQ(Show("Revive"), std::vector<AdShowResult>{each.heard}) << static_cast<int>(each.shown);
        ++count;
        EXPECT_EQ(holds, count);
        EXPECT_EQ(releases, count) << "the game is let go before the caller hears the answer";
        EXPECT_FALSE(AdManager::Instance().IsShowingRewarded());
    }
    EXPECT_EQ(ads->shown.size(), 4u);
}

TEST_F(AdManagerTest, AFailureTriesTheFallbackOnceAndOtherAnswersDoNot) {
    auto fallback = std::make_shared<ScriptedRewardedAds>();
    OutsideServices::Current().rewardedFallback = fallback;
    // The first failure is rescued by the fallback's Completed. The interruption goes straight to
    // the caller. The second failure finds the fallback's script used up, which counts as a
    // failure too.
    ads->results = {AdResult::Failed, AdResult::UserInterrrupted, AdResult::Failed};
    fallback->results = {AdResult::Completed};
    EXPECT_EQ(Show("energyrefill"), std::vector<AdShowResult>{AdShowResult::Completed});
    EXPECT_EQ(Show("energyrefill"), std::vector<AdShowResult>{AdShowResult::UserInterrrupted});
    EXPECT_EQ(Show("energyrefill"), std::vector<AdShowResult>{AdShowResult::FailedToShow})
        << "the fallback's own failure ends it";
    EXPECT_EQ(fallback->shown, (std::vector<std::string>{"energyrefill", "energyrefill"}));
    // Five advertisements were asked for, three from the main service and two from the fallback,
    // yet each request holds the game once: the fallback runs under the same hold.
    EXPECT_EQ(holds, 3);
    EXPECT_EQ(releases, 3);
}

TEST_F(AdManagerTest, APlayerWithoutRewardedAdvertisementsGetsTheRewardAtOnce) {
    AdRules::SetRewardedOff(Account::MyAccount(), "dukat_pack1");
    // Scripted to differ from the expected answer, so a shown advertisement could not pass for the
    // granted reward.
    ads->results = {AdResult::UserInterrrupted};
    EXPECT_EQ(Show("Revive"), std::vector<AdShowResult>{AdShowResult::Completed});
    EXPECT_TRUE(ads->shown.empty());
    EXPECT_EQ(holds, 0) << "nothing shows, so nothing holds the game";
}

TEST_F(AdManagerTest, AnAdvertisementDuringGameplayHoldsTheGameSpeedAtZero) {
    // The counters would not stop the game, so the real hold goes back in before the run starts.
    AdManager::Instance().gameHold = saved;
    ASSERT_TRUE(EnterGameplay(WarpedRun(0)));
    Step(5);
    ASSERT_EQ(engine::Time::Scale(), 1);
    std::vector<AdShowResult> answers;
    float speedDuring = -1;
    // Shared between the presenter and the test: the presenter stores the callback here, and the
    // test calls it when the advertisement is to end.
    auto pending = std::make_shared<OnceCallback<AdResult>>();
    auto holder = std::make_shared<HouseRewardedAds>();
    holder->presenter = [pending](const std::string&, OnceCallback<AdResult> done) {
        *pending = std::move(done);
    };
    OutsideServices::Current().rewarded = holder;
    AdManager::Instance().ShowRewardedAd([&](AdShowResult result) { answers.push_back(result); }, "Revive");
    Step();
    // Read before the callback is called, while the advertisement is still open; the starting -1
    // is neither of the expected speeds.
    speedDuring = engine::Time::Scale();
    (*pending)(AdResult::Completed);
    Step();
    EXPECT_EQ(speedDuring, 0);
    EXPECT_EQ(answers, std::vector<AdShowResult>{AdShowResult::Completed});
    EXPECT_EQ(engine::Time::Scale(), 1);
}

}  // namespace
}  // namespace game

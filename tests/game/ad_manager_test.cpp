/*
 * Drives AdManager with scripted sources of rewarded advertisements and checks what the caller
 * hears and how the game is held meanwhile. The services and the manager are shared by the whole
 * process, so SetUp and TearDown both reset them around each test. In most tests the manager's
 * game hold is replaced by two counters, and Show makes one request and hands back the answers it
 * gathered. The last test puts the real hold back and keeps the advertisements open, to look at
 * the clock and the camera while they run.
 */
#include "services/ad_manager.h"
#include "account/monetisation/ad_rules.h"
#include "engine/graphics/camera.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "flow/camera/camera_follower.h"
#include "flow/flow_fixture.h"
#include "flow/manager/game_manager.h"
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
        OutsideServices::Reset();
        AdManager::Reset();
        ads = std::make_shared<ScriptedRewardedAds>();
        OutsideServices::Current().rewarded = ads;
        // The hold the manager came with is kept for two uses: TearDown puts it back, and the
        // gameplay test runs with it.
        saved = AdManager::Instance().gameHold;
        // Both lambdas capture the fixture, so they must not stay in the manager after the test;
        // TearDown replaces them before the fixture goes.
        AdManager::Instance().gameHold = {[this] { ++holds; }, [this] { ++releases; }};
    }
    void TearDown() override {
        AdManager::Instance().gameHold = saved;
        OutsideServices::Reset();
        AdManager::Reset();
        FlowTest::TearDown();
    }
    // The callback writes into a local vector by reference, so this helper fits only sources that
    // answer before ShowRewardedAd returns. A vector is used because it shows a missing answer as
    // well as a double one.
    std::vector<AdShowResult> Show(const std::string& placement) {
        std::vector<AdShowResult> answers;
        AdManager::Instance().ShowRewardedAd([&](AdShowResult result) { answers.push_back(result); },
                                             placement);
        return answers;
    }

    std::shared_ptr<ScriptedRewardedAds> ads;
    AdManager::GameHold saved;
    int holds = 0, releases = 0;
};

TEST_F(AdManagerTest, EachAnswerOfTheAdvertisementsReachesTheCallerOnceWithTheGameHeldMeanwhile) {
    // Four results of a source become three answers: Failed and NotShown both reach the caller as
    // FailedToShow.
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
        // Both counters grow by one per case, so after the third case each stands at 3; a failed
        // advertisement has to let the game go just like a completed one.
        EXPECT_EQ(holds, count);
        EXPECT_EQ(releases, count) << "the game is let go before the caller hears the answer";
        EXPECT_FALSE(AdManager::Instance().IsShowingRewarded());
    }
    EXPECT_EQ(ads->shown.size(), 4u);
}

TEST_F(AdManagerTest, AFailureTriesTheFallbackOnceAndOtherAnswersDoNot) {
    auto fallback = std::make_shared<ScriptedRewardedAds>();
    OutsideServices::Current().rewardedFallback = fallback;
    // The first request fails and the fallback completes it. The second is interrupted, which is
    // final, so the fallback is not asked. The third fails again, and by then the fallback's
    // single scripted result is used up.
    ads->results = {AdResult::Failed, AdResult::UserInterrrupted, AdResult::Failed};
    fallback->results = {AdResult::Completed};
    EXPECT_EQ(Show("energyrefill"), std::vector<AdShowResult>{AdShowResult::Completed});
    EXPECT_EQ(Show("energyrefill"), std::vector<AdShowResult>{AdShowResult::UserInterrrupted});
    EXPECT_EQ(Show("energyrefill"), std::vector<AdShowResult>{AdShowResult::FailedToShow})
        << "the fallback's own failure ends it";
    // Two entries for three requests: the fallback was asked on the first and the third only.
    EXPECT_EQ(fallback->shown, (std::vector<std::string>{"energyrefill", "energyrefill"}));
    // There are three holds and not five, since a try of the fallback belongs to the hold of its
    // request.
    EXPECT_EQ(holds, 3);
    EXPECT_EQ(releases, 3);
}

TEST_F(AdManagerTest, APlayerWithoutRewardedAdvertisementsGetsTheRewardAtOnce) {
    AdRules::SetRewardedOff(Account::MyAccount(), "dukat_pack1");
    // The script would answer with an interruption, so a Completed can only come from the manager
    // skipping the source.
    ads->results = {AdResult::UserInterrrupted};
    EXPECT_EQ(Show("Revive"), std::vector<AdShowResult>{AdShowResult::Completed});
    EXPECT_TRUE(ads->shown.empty());
    EXPECT_EQ(holds, 0) << "nothing shows, so nothing holds the game";
}

TEST_F(AdManagerTest, AnAdvertisementDuringGameplayHoldsTheGameAndSwitchesItsCameraOff) {
    AdManager::Instance().gameHold = saved;
    auto manager = EnterGameplay(WarpedRun(0));
    ASSERT_TRUE(manager);
    Step(5);
    ASSERT_EQ(engine::Time::Scale(), 1);
    auto follower = manager->CameraController();
    auto main = engine::Camera::Main();
    ASSERT_TRUE(follower && main);
    // The node is fetched while the camera is on, because the checks below must read it while it
    // is switched off.
    engine::Node& camera = main->Owner();
    // A mode other than NONE is set first, so that the switch to NONE during the advertisement can
    // be seen.
    follower->SetAnimationMode(CameraAnimationMode::NORMAL);

    std::vector<AdShowResult> answers;
    std::vector<std::shared_ptr<OnceCallback<AdResult>>> pending;
    auto holder = std::make_shared<HouseRewardedAds>();
    // The presenter stores the callback and does not call it, so an advertisement stays open until
    // the test answers it.
    holder->presenter = [&pending](const std::string&, OnceCallback<AdResult> done) {
        pending.push_back(std::make_shared<OnceCallback<AdResult>>(std::move(done)));
    };
    OutsideServices::Current().rewarded = holder;
    auto show = [&] {
        AdManager::Instance().ShowRewardedAd([&](AdShowResult result) { answers.push_back(result); },
                                             "Revive");
    };
    show();
    Step();
    EXPECT_EQ(engine::Time::Scale(), 0);
    EXPECT_FALSE(camera.ActiveSelf());
    EXPECT_EQ(follower->AnimationMode(), CameraAnimationMode::NONE) << "the camera's flight ends";
    show();  // a second one over the first, as a dialog behind the card may ask
    (*pending[0])(AdResult::Completed);
    Step();
    // Two advertisements were open and one has been answered, so one hold is left and neither the
    // camera nor the clock may come back yet.
    EXPECT_FALSE(camera.ActiveSelf()) << "the camera waits for the last advertisement";
    EXPECT_EQ(engine::Time::Scale(), 0);
    (*pending[1])(AdResult::UserInterrrupted);
    Step();
    EXPECT_TRUE(camera.ActiveSelf());
    EXPECT_EQ(engine::Camera::Main(), main);
    // Each request hears the result of its own advertisement, in the order in which they were
    // answered.
    EXPECT_EQ(answers, (std::vector<AdShowResult>{AdShowResult::Completed, AdShowResult::UserInterrrupted}));
    EXPECT_EQ(engine::Time::Scale(), 1);
}

}  // namespace
}  // namespace game

// The front end books the player's application session once purchases are ready, the desktop's
// store too.
#include "flow/startup/frontend_scene.h"
#include "account/progress/user_history.h"
#include "account/user_account.h"
#include "engine/scene/node.h"
#include "flow/flow_fixture.h"
#include "flow/startup/clapperboard.h"
#include "services/iap_manager.h"
#include "services/outside_services.h"

#include <gtest/gtest.h>

namespace game {
namespace {

class FrontendSceneTest : public test::FlowTest {
protected:
    void TearDown() override {
        // The services are shared by the whole process, so a scripted or missing store left in
        // place would leak into the next test.
        OutsideServices::Reset();
        FlowTest::TearDown();
    }
    // Builds the least the front end needs: a clapperboard whose loader child starts hidden, then
    // the scene component itself. It is entered afresh for each case, so the flag checked later
    // belongs to a new instance.
    engine::Ref<FrontendScene> Enter() {
        EnterScene(FrontendScene::SceneName, [](engine::Scene& scene) {
            auto curtain = scene.CreateNode("Clapperboard");
            curtain->AddChild("LoaderUI")->SetActive(false);
            curtain->AddComponent<Clapperboard>()->LoaderUI = curtain->Child(0);
            scene.CreateNode("Canvas")->AddComponent<FrontendScene>();
        });
        return FrontendScene::Instance();
    }
    int Sessions() { return Account::MyAccount().UserHistory->SessionsCount(); }
};

TEST_F(FrontendSceneTest, BooksTheSessionOnceTheStoreIsReady) {
    const struct {
        const char* store;
        bool ready;
        int booked;
    } cases[] = {{"the desktop's", true, 1}, {"a store still starting", false, 0}, {"none", false, 0}};
    auto& history = *Account::MyAccount().UserHistory;
    for (const auto& [store, ready, booked] : cases) {
        // Each case starts long after the last session ended, so a booking counts anew.
        Advance(engine::TimeSpan(0, 1, 0));
        history.SessionEnd();
        Advance(engine::TimeSpan(0, 10, 0));
        OutsideServices::Reset();
        // Made in each case but installed in just one, so the pointer comparison further down
        // tells whether this case has a store that can still become ready.
        auto starting = std::make_shared<ScriptedStore>();
        starting->initialized = false;
        if (std::string(store) == "a store still starting") OutsideServices::Current().store = starting;
        if (std::string(store) == "none") OutsideServices::Current().store = nullptr;
        EXPECT_EQ(IAPManager::HasInitializedInstance(), ready) << store;

        // The history carries over from case to case, so bookings are measured as a difference and
        // not as a total.
        const int before = Sessions();
        auto frontend = Enter();
        ASSERT_TRUE(frontend) << store;
        Step(3);
        EXPECT_EQ(Sessions() - before, booked) << store;
        // The flag stays set for as long as the booking is still owed.
        EXPECT_EQ(frontend->checkSessionStart, !ready) << store;
        if (OutsideServices::Current().store != starting) continue;
        starting->initialized = true;
        Step(3);
        // Still counted from before the scene was entered, so a second booking would show up as 2.
        EXPECT_EQ(Sessions() - before, 1) << "booked once the store is ready";
        EXPECT_FALSE(frontend->checkSessionStart);
    }
}

}  // namespace
}  // namespace game

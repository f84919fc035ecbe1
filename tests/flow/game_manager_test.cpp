/*
 * Checks how a scene's manager decides when components are set up, and what else it looks after:
 * the frame loop, the game speed, the play session and a scratch pad. Set-up is held back until
 * the kinds a component requires are awake or, for a kind that is not vital, until the vital ones
 * are. The test kinds write their names to one shared list as they are set up, so a test can
 * compare the exact order. The fixture empties that list before each test, and a manager has to be
 * in the scene before the components that are meant to wait for it.
 */
#include "flow/manager/game_manager.h"
#include "engine/content/type_info.h"
#include "engine/scene/time.h"
#include "flow/flow_fixture.h"
#include "flow/manager/game_component.h"
#include "flow/manager/game_speed.h"
#include "flow/session/play_session.h"
#include "flow/startup/lifecycle.h"

#include <gtest/gtest.h>

namespace game {

/// Test kinds: they record when they are set up.
std::vector<std::string>& AwakeOrder() {
    // A static inside the function is built on first use, so it does not depend on the order in
    // which globals are set up.
    static std::vector<std::string> order;
    return order;
}

// The name is turned into text for the list, so what is recorded is the kind the macro was used
// for. The registration at the end has no semicolon, because the line using the macro supplies it.
#define FLOW_TEST_KIND(Name, single)           \
    class Name : public GameComponent {        \
    public:                                    \
        bool SingleInstance() const override { \
            return single;                     \
        }                                      \
        int updates = 0;                       \
                                               \
    protected:                                 \
        void InternalAwake() override {        \
            AwakeOrder().push_back(#Name);     \
        }                                      \
        void InternalUpdate() override {       \
            ++updates;                         \
        }                                      \
    };                                         \
    ENGINE_REGISTER(Name, GameComponent)

FLOW_TEST_KIND(FlowTestCrowd, true);
FLOW_TEST_KIND(FlowTestRoom, true);
FLOW_TEST_KIND(FlowTestPlayer, true);
FLOW_TEST_KIND(FlowTestCamera, true);
FLOW_TEST_KIND(FlowTestOther, false);
// Together with the next line this makes a chain: the camera waits for the player, which waits for
// the room and the crowd.
GAME_REQUIRES(FlowTestPlayer, "FlowTestRoom", "FlowTestCrowd");
GAME_REQUIRES(FlowTestCamera, "FlowTestPlayer");

// It inherits the set-up of its base, so it would be recorded as FlowTestCrowd and not under its
// own name.
class FlowTestCrowdChild : public FlowTestCrowd {};
ENGINE_REGISTER(FlowTestCrowdChild, FlowTestCrowd);

class FlowTestThrows : public GameComponent {
public:
    bool SingleInstance() const override { return false; }
    int awakes = 0;

protected:
    void InternalAwake() override {
        // Counted before the throw, so an attempt that fails is still seen.
        ++awakes;
        throw engine::Error("boom");
    }
};
ENGINE_REGISTER(FlowTestThrows, GameComponent);

namespace {

class GameManagerTest : public test::FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        // The list outlives a test, so names from the one before would spoil the comparisons.
        AwakeOrder().clear();
    }
    /// A gameplay scene with a manager whose vital kinds are the four test kinds.
    engine::Ref<GameManager> EnterWithManager() {
        EnterScene("GameplayScene");
        auto node = app->ActiveScene().CreateNode("GameManager");
        auto manager = node->AddComponent<GameManager>();
        manager->UseVitalKinds({"FlowTestCrowd", "FlowTestRoom", "FlowTestPlayer", "FlowTestCamera"});
        return manager;
    }
    template <typename T>
    engine::Ref<T> Add(const std::string& name) {
        return app->ActiveScene().CreateNode(name)->AddComponent<T>();
    }
};

TEST_F(GameManagerTest, AVitalComponentWaitsForWhatItRequiresAndTheSweepAwakesTheChain) {
    auto manager = EnterWithManager();
    Add<FlowTestCrowd>("crowd");
    auto other = Add<FlowTestOther>("other");
    auto player = Add<FlowTestPlayer>("player");
    auto camera = Add<FlowTestCamera>("camera");
    // The crowd requires nothing and is awake at once. The player lacks the room, the camera lacks
    // the player, and the other one, though not vital, waits for the vital kinds.
    EXPECT_EQ(AwakeOrder(), (std::vector<std::string>{"FlowTestCrowd"}));
    EXPECT_FALSE(player->IsInternalAwakeDone());
    EXPECT_FALSE(other->IsInternalAwakeDone());
    EXPECT_FALSE(manager->AreVitalsInitialized());
    Add<FlowTestRoom>("room");
    // Adding the room sets off the whole sweep within that one call. The other one comes last
    // although it was added before the player and the camera, since the vital kinds go first.
    EXPECT_EQ(AwakeOrder(), (std::vector<std::string>{"FlowTestCrowd", "FlowTestRoom", "FlowTestPlayer",
                                                      "FlowTestCamera", "FlowTestOther"}));
    EXPECT_TRUE(manager->AreVitalsInitialized());
    EXPECT_TRUE(camera->IsInternalAwakeDone());
    // Registered afterwards: awake at once.
    auto late = Add<FlowTestOther>("late");
    EXPECT_TRUE(late->IsInternalAwakeDone());
}

TEST_F(GameManagerTest, ASubclassOfAVitalKindCountsAsThatKindAndIsFoundByItsBase) {
    auto manager = EnterWithManager();
    Add<FlowTestCrowdChild>("crowd");
    // The crowd is not listed as missing, because its subclass fills the place.
    EXPECT_EQ(manager->MissingVitalKinds(),
              (std::vector<std::string>{"FlowTestRoom", "FlowTestPlayer", "FlowTestCamera"}));
    EXPECT_TRUE(manager->GetGameComponent<FlowTestCrowd>());
    EXPECT_TRUE(manager->GetGameComponent<FlowTestCrowdChild>());
    EXPECT_FALSE(manager->GetGameComponent<FlowTestRoom>());
}

TEST_F(GameManagerTest, AComponentWithoutAManagerIsSetUpAtOnceAndStaysDisabled) {
    EnterScene("GameplayScene");
    auto other = Add<FlowTestOther>("other");
    EXPECT_TRUE(other->IsInternalAwakeDone());
    EXPECT_FALSE(other->Enabled());
    EXPECT_FALSE(other->GMgr);
}

TEST_F(GameManagerTest, AThrowingSetUpIsLoggedCountsAsDoneAndIsEnabledAgain) {
    auto manager = EnterWithManager();
    // With no vital kinds there is nothing to wait for, so the set-up runs, and throws, inside the
    // Add below.
    manager->UseVitalKinds({});
    test::ExpectLoggedError expected("GameComponent.InternalAwake() crashed for FlowTestThrows: boom");
    auto throws = Add<FlowTestThrows>("throws");
    EXPECT_EQ(expected.Count(), 1);
    EXPECT_TRUE(throws->IsInternalAwakeDone());
    EXPECT_TRUE(throws->Enabled());
    throws->TriggerAwake();
    throws->ForceUpdate();
    // Neither call tries the set-up again: a failed one counts as done, so the count stays at 1.
    EXPECT_EQ(throws->awakes, 1);
}

TEST_F(GameManagerTest, AComponentDestroyedBeforeItsSetUpIsNeverSetUp) {
    EnterWithManager();
    auto other = Add<FlowTestOther>("other");
    // The pin keeps the object itself alive once its node is destroyed, so that the calls below
    // have something to act on.
    engine::Pin<FlowTestOther> pinned(other);
    engine::Destroy(other->GetNode());
    Step();
    pinned->TriggerAwake();
    pinned->ForceUpdate();
    EXPECT_TRUE(AwakeOrder().empty());
}

TEST_F(GameManagerTest, TheFrameLoopGivesUpAfterThirtyFramesWithoutTheVitalKinds) {
    auto manager = EnterWithManager();
    // An empty scene to go to, so that giving up can finish its switch.
    app->AddScene("HomebaseScene", [](engine::Scene&) {});
    test::ExpectLoggedError expected("[GMGR] CRITICAL! Vital components weren't initialized");
    // One frame short of the limit: nothing is logged after 29 frames, and the 30th logs the error
    // and starts the switch.
    Step(29);
    EXPECT_EQ(expected.Count(), 0);
    Step(1);
    EXPECT_EQ(expected.Count(), 1);
    EXPECT_TRUE(manager->IsSwitchingScenes);
    Step(4);
    EXPECT_EQ(app->ActiveScene().Name(), "HomebaseScene");
    ASSERT_NE(GameManager::Session(), nullptr);
    EXPECT_EQ(GameManager::Session()->WorldTag, "home_base");
}

// A controller set by hand. Its target counts only while it says that it is controlling.
struct FixedController : IGameSpeedControl {
    bool controlling = true;
    float target = 1;
    bool IsControllingGameSpeed() const override { return controlling; }
    float TargetedGameSpeed() const override { return target; }
};

TEST_F(GameManagerTest, TheLowestTargetOfTheControllingControllersIsTheGameSpeed) {
    auto manager = EnterWithManager();
    auto half = std::make_shared<FixedController>();
    half->target = 0.5f;
    auto stop = std::make_shared<FixedController>();
    stop->target = 0;
    manager->StartGameSpeedControl(half);
    manager->StartGameSpeedControl(stop);
    // The lower of 0.5 and 0 wins. Once the second controller lets go, its 0 no longer counts and
    // the speed goes back to 0.5.
    EXPECT_EQ(engine::Time::Scale(), 0);
    stop->controlling = false;
    manager->UpdateSpeedControls(false);
    EXPECT_EQ(engine::Time::Scale(), 0.5f);
    // This drops the test's only pointer. The speed can return to 1 only if the manager does not
    // keep the controller alive itself.
    half.reset();
    manager->UpdateSpeedControls(true);
    EXPECT_EQ(engine::Time::Scale(), 1);
    EXPECT_FALSE(manager->AnySpeedControls());
    auto fast = std::make_shared<FixedController>();
    fast->target = 1.5f;
    manager->StartGameSpeedControl(fast);
    // A single controller may go above normal speed: 1 is the value used when nobody controls, not
    // an upper limit.
    EXPECT_EQ(engine::Time::Scale(), 1.5f);
}

TEST_F(GameManagerTest, WithoutASessionOneIsMadeFromStoredSettingsAndOutOfRangeValuesAreMended) {
    // Both values have to be stored before the manager exists, since the session is made from
    // them. The difficulty of 7 ends up as 2, and the unknown world is replaced by a known one.
    UserData::SetInt("account.difficulty", 7);
    UserData::SetString("account.worldTag", "no-such-world");
    auto manager = EnterWithManager();
    ASSERT_NE(GameManager::Session(), nullptr);
    EXPECT_EQ(GameManager::Session()->WorldTag, "realistic-warped");
    EXPECT_EQ(GameManager::Session()->Difficulty.ID, 2);
    // The player character is copied in to match the account's active character.
    auto player = manager->WellKnown("PlayerController");
    ASSERT_TRUE(player);
}

TEST_F(GameManagerTest, GoingToTheBackgroundInARunEndsTheSessionAndALongAbsenceStartsANewOne) {
    auto& history = *Account::MyAccount().UserHistory;
    for (const char* scene : {"GameplayScene", "HomebaseScene"}) {
        const bool run = std::string(scene) == "GameplayScene";
        EnterScene(scene);
        app->ActiveScene().CreateNode("GameManager")->AddComponent<GameManager>()->UseVitalKinds({});
        Step();
        Advance(engine::TimeSpan(0, 10, 0));
        // Opens a session after a ten-minute gap, so both scenes start from a running one and the
        // counts below are taken from there.
        history.CheckForSessionStart();
        const int sessions = history.SessionsCount();
        const engine::DateTime lastEnd = history.LastSessionEndTime;

        // Moves the clock off the last recorded end, so that a session ended now can be told from
        // one left alone.
        Advance(engine::TimeSpan(0, 1, 0));
        app->onPause(true);
        // The home base's own interface books it there: the manager leaves it alone.
        EXPECT_EQ(history.LastSessionEndTime, run ? engine::DateTime::Now() : lastEnd) << scene;
        Advance(engine::TimeSpan(0, 10, 0));
        app->onPause(false);
        // The ten minutes away are long enough for a new session, but just the run, which ended
        // its own on the way out, gains one.
        EXPECT_EQ(history.SessionsCount(), sessions + (run ? 1 : 0)) << scene;
    }
}

TEST_F(GameManagerTest, TheScratchPadKeepsValuesByLabel) {
    auto manager = EnterWithManager();
    EXPECT_EQ(manager->ReadFromScratch<int>("count", 3), 3);
    manager->WriteToScratch<int>("count", 5);
    EXPECT_EQ(manager->ReadFromScratch<int>("count", 3), 5);
    // The label holds an int, so asking for a string under it gives the default and leaves the
    // number as it was.
    EXPECT_EQ(manager->ReadFromScratch<std::string>("count", "none"), "none");
    EXPECT_TRUE(manager->HasInScratch("count"));
}

}  // namespace
}  // namespace game

// A component that fails in its set-up, its updates or its destruction must not take the stage
// with it: the manager logs each failure and the rest of the game goes on.
#include "flow/manager/problematic_component.h"
#include "account/account.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "flow/flow_fixture.h"
#include "flow/manager/game_manager.h"
#include "flow/session/difficulty_scaling.h"
#include "flow/session/play_session.h"
#include "flow/startup/game_constants.h"
#include "support/log_guard.h"

#include <gtest/gtest.h>

#include <memory>

namespace game {
namespace {

class ProblematicComponentTest : public test::FlowTest {};

TEST_F(ProblematicComponentTest, EachFailingStepIsLoggedAndTheStageGoesOn) {
    auto run = WarpedRun(1);
    auto manager = EnterGameplay(run);
    ASSERT_TRUE(manager);
    auto node = app->ActiveScene().CreateNode("Problem");
    // The node is switched off before the component is added, so the flags can be set before its
    // set-up runs. SetActive(true) then triggers the failure inside the guard that expects it.
    node->SetActive(false);
    auto problem = node->AddComponent<ProblematicComponent>();
    problem->ThrowOnAwake = problem->ThrowOnUpdate = problem->ThrowOnDestroy = true;
    {
        test::ExpectLoggedError awake("[ProbComp] AWAKE ERROR!");
        node->SetActive(true);
        EXPECT_EQ(awake.Count(), 1);
    }
    // A failed set-up still counts as done, and the component is still registered with the
    // manager. That is why its updates run, and fail, in the next block.
    EXPECT_TRUE(problem->IsInternalAwakeDone());
    EXPECT_EQ(manager->GetGameComponent<ProblematicComponent>(), problem);
    {
        test::ExpectLoggedError update("[ProbComp] UPDATE ERROR!");
        const float before = manager->StageTime();
        Step(3);
        // One error for each of the three frames: a failing component is not dropped after its
        // first failure.
        EXPECT_EQ(update.Count(), 3);
        EXPECT_GT(manager->StageTime(), before) << "the frame loop runs past the failing update";
    }
    // Updates stop failing here, so the only error left to expect is the one from the destruction.
    problem->ThrowOnUpdate = false;
    {
        test::ExpectLoggedError destroy("[ProbComp] DESTROY ERROR!");
        engine::Destroy(node);
        Step();
        EXPECT_EQ(destroy.Count(), 1);
    }
    EXPECT_FALSE(manager->GetGameComponent<ProblematicComponent>()) << "it leaves the manager all the same";
    const float before = manager->StageTime();
    Step(2);
    EXPECT_GT(manager->StageTime(), before);
}

}  // namespace
}  // namespace game

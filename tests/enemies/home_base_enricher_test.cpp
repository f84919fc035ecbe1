// The home base's enricher, which no event of this game plans: it plans nothing, adds nothing and
// leaves the run alone, whichever stage it is handed.
#include "enemies/events/stage_enrichers.h"

#include "account/account.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "flow/flow_fixture.h"
#include "flow/manager/game_manager.h"
#include "flow/session/difficulty_scaling.h"
#include "flow/session/play_session.h"
#include "levelgen/room_generator.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using HomeBaseEnricher = test::FlowTest;

TEST_F(HomeBaseEnricher, PlansAnEmptyObjectAndLeavesTheStageAndItsStartAsTheyWere) {
    PlaySession run("graveyard", *DifficultyScaling::Levels()[0], 100, false, 3, Account::MyAccount(),
                    nullptr, false, "");
    auto manager = app->ActiveScene().CreateNode("GameManager")->AddComponent<GameManager>();
    auto generator = app->ActiveScene().CreateNode("Stage")->AddComponent<RoomGenerator>();
    HomeBaseEventEnricher enricher;
    const auto before = run.SerializeToJSON();
    for (const int stage : {0, 2, 6}) {
        SCOPED_TRACE(stage);
        const nlohmann::ordered_json plan = enricher.PlanData(run, stage);
        EXPECT_TRUE(plan.is_object());
        EXPECT_TRUE(plan.empty());
        enricher.StageGenerationHook(*generator, run, plan);
        EXPECT_TRUE(generator->Tasks().empty()) << "it gives the generator no work";
        enricher.StageStartHook(*manager, run, plan);
    }
    EXPECT_EQ(run.SerializeToJSON(), before) << "nor does it touch the run";
}

}  // namespace
}  // namespace game

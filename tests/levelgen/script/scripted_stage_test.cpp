#include "levelgen/script/scripted_generator.h"
#include "levelgen/stage_fixture.h"
#include "support/log_guard.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// The home base's script names tiles that only the home base's kit has: on the graveyard kit the
// stage is refused with one message that names the script's file and line.
TEST(ScriptedStage, RefusesAScriptWhoseTileTheKitLacks) {
    auto world = test::GraveyardWorld();
    world->StageDirections = {"stages/home_base.json"};
    test::ExpectLoggedError error(
        "stages/home_base.json: Error in command [5] \"put base_field\": Kit doesn't have a tile named "
        "'base_field'");
    test::GeneratedStage stage(42, 0, 0, world);
    EXPECT_FALSE(stage.built);
    EXPECT_EQ(error.Count(), 1);
    EXPECT_EQ(stage.gen->Script(), nullptr);
    EXPECT_TRUE(stage.gen->Tasks().empty()) << "no task of the stage ran";
}

}  // namespace
}  // namespace game

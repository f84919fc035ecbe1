// What kit and tile authors may write beyond what stage generation reads.
#include "levelgen/kit_descriptor.h"
#include "engine/content/content.h"
#include "engine/graphics/light.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "levelgen/room_generator.h"
#include "levelgen/tile_descriptor.h"
#include "support/log_guard.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace game {
namespace {

// Both templates are parsed from text in memory, and the components are read straight from the
// template's root without placing a copy in the scene.
TEST(KitContent, KeepsTheCameraKeyframesAndTheTowerContinuationsThatAuthorsWrite) {
    engine::Application app;
    auto kit =
        engine::Content::ReadTemplate(nlohmann::ordered_json::parse(R"({"name": "kit", "KitDescriptor": {
        "introKeyframes": [{"position": [1, 12, -30], "rotation": [40, 0, 0]}, {"position": [0, 9, 4]}]}})"),
                                      "tests/kit");
    auto descriptor = kit->root->GetComponent<KitDescriptor>();
    ASSERT_TRUE(descriptor);
    ASSERT_EQ(descriptor->introKeyframes.size(), 2u);
    EXPECT_EQ(descriptor->introKeyframes[0]->position, glm::vec3(1, 12, -30));
    EXPECT_EQ(descriptor->introKeyframes[0]->rotation, glm::vec3(40, 0, 0));
    // The second keyframe leaves out its rotation and must read as zero, not take over the 40
    // degrees of the first.
    EXPECT_EQ(descriptor->introKeyframes[1]->rotation, glm::vec3(0));

    auto tile =
        engine::Content::ReadTemplate(nlohmann::ordered_json::parse(R"({"name": "tile", "GenTileDescriptor": {
        "innerTowerOnContinuation_NE": true, "outerTowerOnContinuation_SW": true}})"),
                                      "tests/tile");
    auto gen = tile->root->GetComponent<GenTileDescriptor>();
    ASSERT_TRUE(gen);
    EXPECT_TRUE(gen->innerTowerOnContinuation_NE);
    EXPECT_TRUE(gen->outerTowerOnContinuation_SW);
    // Two of the eight flags are written, one inner and one outer at opposite corners. The other
    // six must stay false, which would catch a name that sets the wrong corner or the wrong tower.
    EXPECT_FALSE(gen->innerTowerOnContinuation_NW || gen->innerTowerOnContinuation_SW ||
                 gen->innerTowerOnContinuation_SE || gen->outerTowerOnContinuation_NW ||
                 gen->outerTowerOnContinuation_NE || gen->outerTowerOnContinuation_SE);
}

// The kit writes near, far and density in both cases, and the fog mode alone decides which of them
// reach the environment. The values that the mode does not use must be left as they were.
TEST(KitContent, LinearFogTakesTheKitsDistancesAndTheOtherModesItsDensity) {
    struct Case {
        const char* mode;
        engine::FogMode expected;
    };
    for (const Case c : {Case{"Linear", engine::FogMode::Linear},
                         Case{"ExponentialSquared", engine::FogMode::ExponentialSquared}}) {
        SCOPED_TRACE(c.mode);
        engine::Application app;
        auto kit = engine::Content::ReadTemplate(nlohmann::ordered_json{{"name", "kit"},
                                                                        {"KitDescriptor",
                                                                         {{"fogEnabled", true},
                                                                          {"fogMode", c.mode},
                                                                          {"fogColor", "#2b3545"},
                                                                          {"fogNear", 12},
                                                                          {"fogFar", 30},
                                                                          {"fogDensity", 0.035}}}},
                                                 "tests/kit");
        // A reference, so the checks below see what SetupEnvironment writes into the scene.
        engine::Environment& environment = engine::SceneEnvironment();
        // These starting values all differ from the kit's 12, 30 and 0.035, so a field left alone
        // can be told from one that was written.
        environment.fogStart = 5;
        environment.fogEnd = 9;
        environment.fogDensity = 0.5f;
        auto gen = app.ActiveScene().CreateNode("Room Generator")->AddComponent<RoomGenerator>();
        // Hands the generator the kit without generating a whole stage; SetupEnvironment then has
        // a kit to take the fog from.
        gen->BeginBareStage({}, kit->root->GetComponent<KitDescriptor>());
        gen->SetupEnvironment();
        EXPECT_TRUE(environment.fog);
        EXPECT_EQ(environment.fogMode, c.expected);
        const bool linear = c.expected == engine::FogMode::Linear;
        // Linear ends with 12, 30 and the old density of 0.5; ExponentialSquared keeps the old 5
        // and 9 and takes 0.035.
        EXPECT_FLOAT_EQ(environment.fogStart, linear ? 12.0f : 5.0f);
        EXPECT_FLOAT_EQ(environment.fogEnd, linear ? 30.0f : 9.0f);
        EXPECT_FLOAT_EQ(environment.fogDensity, linear ? 0.5f : 0.035f);
    }
}

}  // namespace
}  // namespace game

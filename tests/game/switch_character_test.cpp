// Changing the player's character mid-stage: the new body takes the old one's place, facing and
// tile, and the camera follows it.
#include "account/account.h"
#include "engine/scene/node.h"
#include "flow/camera/camera_follower.h"
#include "flow/flow_fixture.h"
#include "flow/manager/game_manager.h"
#include "flow/session/difficulty_scaling.h"
#include "flow/session/play_session.h"
#include "flow/startup/game_constants.h"
#include "levelgen/room_generator.h"
#include "player/player_controller.h"

#include <gtest/gtest.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <memory>

namespace game {
namespace {

class SwitchCharacterTest : public test::FlowTest {};

TEST_F(SwitchCharacterTest, TheNewCharacterStandsWhereTheOldOneStoodOnItsTileAndTheCameraFollowsIt) {
    auto run = WarpedRun(1);
    auto manager = EnterGameplay(run);
    ASSERT_TRUE(manager);
    Step(10);
    auto old = manager->PlayerCharacter();
    ASSERT_TRUE(old);
    auto generator = manager->Generator();
    ASSERT_TRUE(generator);
    // Two tiles along the stage's path from where it started.
    ASSERT_GT(generator->TilePath.size(), 3u);
    const glm::vec3 place = generator->TilePath[2]->Center;
    // 1.2 radians is about 69 degrees around the upright axis, a turn that a new body with a
    // default facing would not have.
    const glm::quat facing = glm::angleAxis(1.2f, glm::vec3(0, 1, 0));
    old->Owner().SetWorldPosition(place);
    old->Owner().SetWorldRotation(facing);
    // Moving the node does not go through the tiling, so the tile is updated by hand before its
    // coordinates are read for comparison.
    old->UpdateTiling(false);
    const int tileX = old->TileX(), tileY = old->TileY();

    manager->SwitchPlayerCharacter("survivor", false);
    auto made = manager->PlayerCharacter();
    ASSERT_TRUE(made);
    EXPECT_NE(made, old);
    EXPECT_EQ(made->uniqueTag, "survivor");
    EXPECT_LT(glm::distance(made->Owner().WorldPosition(), place), 1e-4f);
    // A quaternion and its negative are the same rotation, so the dot product is taken without its
    // sign; close to 1 means the same facing.
    EXPECT_GT(std::abs(glm::dot(made->Owner().WorldRotation(), facing)), 0.9999f);
    EXPECT_EQ(made->TileX(), tileX);
    EXPECT_EQ(made->TileY(), tileY);
    ASSERT_TRUE(manager->CameraController());
    EXPECT_EQ(manager->CameraController()->target, made->GetNode());
    // Two more frames show that the switch lasts and the old character does not return.
    Step(2);
    EXPECT_EQ(manager->PlayerCharacter(), made);
}

}  // namespace
}  // namespace game

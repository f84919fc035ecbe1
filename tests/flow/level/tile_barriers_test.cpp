// The tile's traps and guards on a generated graveyard stage: rails that shut the player in until
// the tile is clear, and a safe tile's doors that stay shut toward zombies.
#include "flow/level/tile_barriers.h"
#include "enemies/crowd_fixture.h"
#include "engine/physics/collider.h"
#include "flow/level/interactables/level_triggers.h"
#include "levelgen/sg_util.h"

#include <gtest/gtest.h>

#include <array>

namespace game {
namespace {

class TileTrapsTest : public test::CrowdTest {
protected:
    /// The side of `tile` that faces `other`, a neighbour.
    static int SideToward(const LevelTile& tile, const LevelTile& other) {
        for (int d = 0; d < 4; ++d)
            if (tile.TileX() + SGUtil::DirectionX[d] == other.TileX() &&
                tile.TileY() + SGUtil::DirectionY[d] == other.TileY())
                return d;
        return -1;
    }
    /// A rail on every side of the tile, as a kit's barrier set gives them.
    std::array<engine::Ref<TileBarrier>, 4> RailsOn(LevelTile& tile) {
        auto generic = tile.GenTileObject();
        std::array<engine::Ref<TileBarrier>, 4> rails;
        engine::Ref<engine::Node>* sides[] = {&generic->barrierNorth, &generic->barrierSouth,
                                              &generic->barrierWest, &generic->barrierEast};
        for (int d = 0; d < 4; ++d) {
            auto node = app->ActiveScene().CreateNode("rail");
            node->AddChild("bar");
            app->HoldCreation();
            rails[d] = node->AddComponent<TileBarrier>();
            rails[d]->RailObject = node->Child(0);
            app->ReleaseCreation();
            rails[d]->TriggerAwake();
            *sides[d] = node;
        }
        return rails;
    }
    template <typename T>
    engine::Ref<T> On(const LevelTile& tile) {
        auto node = app->ActiveScene().CreateNode("on tile");
        node->SetWorldPosition(tile.Center);
        auto component = node->AddComponent<T>();
        component->TriggerAwake();
        component->UpdateTiling(true);
        return component;
    }
    /// A safe tile's guards with a gate on each of its four sides.
    engine::Ref<SafeTileGuards> GuardsWithGates(const LevelTile& tile) {
        app->HoldCreation();
        auto node = app->ActiveScene().CreateNode("guards");
        node->SetWorldPosition(tile.Center);
        auto guards = node->AddComponent<SafeTileGuards>();
        for (int d = 0; d < 4; ++d)
            guards->doors.push_back(node->AddChild("door")->AddComponent<TileDoorController>());
        app->ReleaseCreation();
        guards->UpdateTiling(true);
        return guards;
    }
    engine::Collider& PlayerCollider() {
        return *manager->PlayerCharacter<Actor>()->Owner().GetComponentInChildren<engine::Collider>(true);
    }
    void Tick(GameComponent& component, int frames) {
        for (int i = 0; i < frames; ++i) {
            component.ForceUpdate();
            Step();
        }
    }
};

TEST_F(TileTrapsTest, TheTrapShutsThePlayerInUntilTheTileIsClearAndNoSoonerThanThreeSeconds) {
    LevelTile& tile = *Path()[2];
    const auto rails = RailsOn(tile);
    auto trap = On<BarrierTrapEvent>(tile);
    auto zombie = Zombie(tile.Center + glm::vec3(2, 0, 2));
    Step();
    trap->OnTriggerEnter(PlayerCollider());
    ASSERT_TRUE(trap->BarriersRaised());
    // The sides toward the path's neighbours have no wall, so their rails rise.
    EXPECT_TRUE(rails[static_cast<size_t>(SideToward(tile, *Path()[1]))]->IsRaised());
    EXPECT_TRUE(rails[static_cast<size_t>(SideToward(tile, *Path()[3]))]->IsRaised());
    Tick(*trap, 240);
    EXPECT_TRUE(trap->BarriersRaised());
    zombie->NeutralKill();
    Step(2);
    Tick(*trap, 2);
    EXPECT_FALSE(trap->BarriersRaised());
    for (const auto& rail : rails)
        EXPECT_FALSE(rail->IsRaised());
    // Stepping out and in again arms it anew.
    trap->OnTriggerExit(PlayerCollider());
    trap->OnTriggerEnter(PlayerCollider());
    EXPECT_TRUE(trap->BarriersRaised());
}

TEST_F(TileTrapsTest, AWalledSideRaisesNoRailAndGuardsNoDoor) {
    // A path tile with a wall on one side: the wall may be the tile's own or its neighbour's.
    LevelTile* walled = nullptr;
    int side = -1;
    for (LevelTile* tile : Path())
        for (int d = 0; d < 4 && !walled; ++d)
            if (tile->HasWallToward(d)) {
                walled = tile;
                side = d;
            }
    ASSERT_NE(walled, nullptr) << "a stage has walls";
    const auto rails = RailsOn(*walled);
    auto trap = On<BarrierTrapEvent>(*walled);
    Zombie(walled->Center + glm::vec3(2, 0, 2));
    Step();
    trap->OnTriggerEnter(PlayerCollider());
    ASSERT_TRUE(trap->BarriersRaised());
    EXPECT_FALSE(rails[static_cast<size_t>(side)]->IsRaised()) << "a rail never rises in a wall";
    app->HoldCreation();
    auto node = app->ActiveScene().CreateNode("guards");
    node->SetWorldPosition(walled->Center);
    auto guards = node->AddComponent<SafeTileGuards>();
    app->ReleaseCreation();
    guards->UpdateTiling(true);
    guards->TriggerAwake();
    EXPECT_FALSE(guards->IsConnected(side)) << "no way leads through a wall";
}

TEST_F(TileTrapsTest, AHubsTrapFollowsThePlayerButMovesNoRail) {
    LevelTile& tile = *Path()[2];
    const auto rails = RailsOn(tile);
    tile.IsHub = true;
    auto trap = On<BarrierTrapEvent>(tile);
    trap->OnTriggerEnter(PlayerCollider());
    EXPECT_TRUE(trap->PlayerIn());
    for (const auto& rail : rails)
        EXPECT_FALSE(rail->IsRaised());
}

TEST_F(TileTrapsTest, ASafeTilesDoorsStayShutTowardZombiesAndTowardTheWayBack) {
    LevelTile& safe = *Path()[2];
    const int back = SideToward(safe, *Path()[3]);  // progression numbers grow toward the exit
    const int on = SideToward(safe, *Path()[1]);
    ASSERT_GE(back, 0);
    ASSERT_GE(on, 0);
    auto guards = GuardsWithGates(safe);
    auto zombie = Zombie(Path()[1]->Center);
    Step();
    guards->TriggerAwake();
    ASSERT_TRUE(guards->IsConnected(back));
    ASSERT_TRUE(guards->IsConnected(on));
    Tick(*guards, 2);
    EXPECT_TRUE(guards->IsLocked(on));
    // The way back has no zombie, but stays shut while the way on is open to go.
    EXPECT_TRUE(guards->IsLocked(back));
    zombie->NeutralKill();
    Step(2);
    Tick(*guards, 2);
    EXPECT_FALSE(guards->IsLocked(on));
    EXPECT_TRUE(guards->doors[static_cast<size_t>(on)]->IsOpen());
    EXPECT_TRUE(guards->IsLocked(back));
    // Without that rule the way back opens too.
    guards->preventBacktracking = false;
    Tick(*guards, 1);
    EXPECT_FALSE(guards->IsLocked(back));
}

TEST_F(TileTrapsTest, AZombieThatSlipsOntoASafeTileIsPushedOutThroughTheNearestWay) {
    // On the tile a zombie can neither be shot nor look for anyone: left there, the stage could
    // never be cleared. It is pushed out by the nearest side the walk joins, even one whose gate
    // is shut toward zombies, and stands clear of that gate.
    LevelTile& safe = *Path()[2];
    safe.TileObject->safeTile = true;
    const int on = SideToward(safe, *Path()[1]);
    ASSERT_GE(on, 0);
    auto guards = GuardsWithGates(safe);
    auto waiting = Zombie(Path()[1]->Center);
    const glm::vec3 toward(static_cast<float>(SGUtil::DirectionX[static_cast<size_t>(on)]), 0,
                           static_cast<float>(SGUtil::DirectionY[static_cast<size_t>(on)]));
    auto inside = Zombie(safe.Center + toward * (safe.Size * 0.3f));
    Step();
    guards->TriggerAwake();
    ASSERT_EQ(inside->CurrentTile(), &safe);
    Tick(*guards, 2);
    ASSERT_TRUE(guards->IsLocked(on)) << "the way on holds a zombie";
    for (int frame = 0; frame < 120 && inside->CurrentTile() == &safe; ++frame)
        Tick(*guards, 1);
    EXPECT_EQ(inside->CurrentTile(), Path()[1]);
    EXPECT_TRUE(inside->Alive());
    const float out = glm::dot(inside->GroundPosition() - safe.Center, toward);
    EXPECT_GT(out, safe.Size * 0.5f + 0.4f) << "clear of the gate";
    EXPECT_LT(out, safe.Size * 0.5f + 1.5f) << "on the near side of the next tile";
    Tick(*guards, 30);
    EXPECT_EQ(safe.BadCount(), 0) << "pushed out, it stays out";
    EXPECT_TRUE(waiting->Alive());
}

}  // namespace
}  // namespace game

/*
 * Places a counting world component on a seeded, generated level and checks which tile it belongs
 * to as it is added, moved and destroyed. The fixture builds the level, MainTile picks an empty
 * cell and a component put on a node there takes its tile without further calls. After a move the
 * tests call UpdateTiling themselves, then compare the recorded changes with the tile's Components
 * list.
 */
#include "flow/manager/world_component.h"
#include "engine/content/type_info.h"
#include "flow/flow_fixture.h"
#include "levelgen/level_tile.h"
#include "levelgen/room_generator.h"
#include "levelgen/stage_fixture.h"
#include "levelgen/tile_descriptor.h"

#include <gtest/gtest.h>

namespace game {

/// A world component that counts its tile changes.
class FlowTestCrate : public WorldComponent {
public:
    bool SingleInstance() const override { return false; }
    void OnTileChange(LevelTile* previous, LevelTile* current) override {
        ++changes;
        lastPrevious = previous;
        lastCurrent = current;
    }
    int changes = 0;
    LevelTile* lastPrevious = nullptr;
    LevelTile* lastCurrent = nullptr;
};
ENGINE_REGISTER(FlowTestCrate, WorldComponent);

namespace {

class WorldComponentTest : public test::FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        EnterScene("GameplayScene");
        auto manager = app->ActiveScene().CreateNode("GameManager")->AddComponent<GameManager>();
        manager->UseVitalKinds({});
        generator = app->ActiveScene().CreateNode("Room Generator")->AddComponent<RoomGenerator>();
        StageInputs inputs;
        inputs.SessionSeed = 7;
        inputs.RootWorld = test::GraveyardWorld();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use the
        // generator without checking it again.
        ASSERT_TRUE(generator->Generate(inputs));
    }
    /// A tile of the main path that holds nothing yet (no zombie stands on it).
    glm::ivec2 MainTile() const {
        // The first match in column order wins. The cell must be empty because the tests expect
        // exactly one component on it once theirs is added.
        for (int x = 0; x < RoomGenerator::MapSize; ++x)
            for (int y = 0; y < RoomGenerator::MapSize; ++y)
                if (generator->GetTile(x, y).Type != TileType::Void && generator->GetTile(x, y).TileObject &&
                    generator->GetTile(x, y).Components.empty())
                    return {x, y};
        // No cell matched; callers assert that x is at least 0 before using the result as an
        // index.
        return {-1, -1};
    }
    engine::Ref<FlowTestCrate> CrateAt(glm::vec3 position, bool dontChangeParent = false) {
        auto node = app->ActiveScene().CreateNode("crate");
        // The position comes first because the component takes its tile as it is added: the tests
        // read TileX without calling UpdateTiling.
        node->SetWorldPosition(position);
        (void)dontChangeParent;
        return node->AddComponent<FlowTestCrate>();
    }
    engine::Ref<RoomGenerator> generator;
};

TEST_F(WorldComponentTest, AComponentIsFiledOnItsTileAndTransferredAcrossABorderOnce) {
    glm::ivec2 cell = MainTile();
    ASSERT_GE(cell.x, 0);
    glm::vec3 centre = generator->TileToLocal(cell.x, cell.y);
    auto crate = CrateAt(centre);
    EXPECT_EQ(crate->TileX(), cell.x);
    EXPECT_EQ(crate->TileY(), cell.y);
    LevelTile* first = crate->CurrentTile();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Components.size(), 1u);
    EXPECT_TRUE(crate->WasInside());
    EXPECT_EQ(crate->changes, 1);
    // Moving within the tile keeps it there.
    crate->Owner().SetWorldPosition(centre + glm::vec3(generator->TileSize() * 0.2f, 0, 0));
    // A fifth of a tile from the centre stays short of the border at half a tile, so the count
    // remains 1.
    crate->UpdateTiling(false);
    EXPECT_EQ(crate->changes, 1);
    // Across the border: one change with both tiles.
    crate->Owner().SetWorldPosition(centre + glm::vec3(generator->TileSize(), 0, 0));
    // One whole tile along x lands on the centre of the neighbour, cell.x + 1. MainTile checks
    // only the starting cell, so the later count of 1 also depends on the seeded layout leaving
    // that neighbour empty.
    crate->UpdateTiling(false);
    EXPECT_EQ(crate->changes, 2);
    EXPECT_EQ(crate->lastPrevious, first);
    EXPECT_EQ(crate->lastCurrent, crate->CurrentTile());
    EXPECT_EQ(crate->TileX(), cell.x + 1);
    EXPECT_TRUE(first->Components.empty());
    EXPECT_EQ(crate->CurrentTile()->Components.size(), 1u);
    // Destroyed: it leaves its tile.
    LevelTile* last = crate->CurrentTile();
    engine::Destroy(crate->GetNode());
    // The tile is looked at only after a step, through a pointer fetched while the crate still
    // existed.
    Step();
    EXPECT_TRUE(last->Components.empty());
}

TEST_F(WorldComponentTest, AComponentThatKeepsItsParentFollowsItsTileWithoutBeingFiled) {
    glm::ivec2 cell = MainTile();
    ASSERT_GE(cell.x, 0);
    auto node = app->ActiveScene().CreateNode("marker");
    node->SetWorldPosition(generator->TileToLocal(cell.x, cell.y));
    // CrateAt would add the component to an active node, too late for the flag. With the node
    // inactive, dontChangeParent is already set when the component first wakes.
    node->SetActive(false);
    auto crate = node->AddComponent<FlowTestCrate>();
    crate->dontChangeParent = true;
    node->SetActive(true);
    EXPECT_EQ(crate->TileX(), cell.x);
    ASSERT_NE(crate->CurrentTile(), nullptr);
    EXPECT_TRUE(crate->CurrentTile()->Components.empty());
    // The component knows its tile, yet gets no OnTileChange call, since that goes with being
    // filed.
    EXPECT_EQ(crate->changes, 0);
    EXPECT_FALSE(crate->Owner().Parent());
}

}  // namespace
}  // namespace game

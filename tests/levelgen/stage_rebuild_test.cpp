// A stage built again where one stands: the components filed on the old map's tiles must neither
// touch those tiles, which went with the old map, nor the new map's tiles through them.
#include "engine/content/type_info.h"
#include "flow/flow_fixture.h"
#include "flow/manager/game_manager.h"
#include "flow/manager/world_component.h"
#include "levelgen/level_tile.h"
#include "levelgen/room_generator.h"
#include "levelgen/stage_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace game {

/// A world component that only stands on its tile.
class RebuildTestCrate : public WorldComponent {
public:
    bool SingleInstance() const override { return false; }
};
ENGINE_REGISTER(RebuildTestCrate, WorldComponent);

namespace {

class StageRebuildTest : public test::FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        EnterScene("GameplayScene");
        auto manager = app->ActiveScene().CreateNode("GameManager")->AddComponent<GameManager>();
        manager->UseVitalKinds({});
        generator = app->ActiveScene().CreateNode("Room Generator")->AddComponent<RoomGenerator>();
        ASSERT_TRUE(generator->Generate(Inputs()));
    }
    static StageInputs Inputs() {
        StageInputs inputs;
        inputs.SessionSeed = 7;
        inputs.RootWorld = test::GraveyardWorld();
        return inputs;
    }
    /// A crate on the first tile of the main path.
    engine::Ref<RebuildTestCrate> CrateOnStart() {
        auto node = app->ActiveScene().CreateNode("crate");
        node->SetWorldPosition(generator->StartTile->Center);
        return node->AddComponent<RebuildTestCrate>();
    }
    static size_t Filed(const LevelTile& tile, const engine::Ref<RebuildTestCrate>& crate) {
        return static_cast<size_t>(std::ranges::count(tile.Components, engine::Ref<WorldComponent>(crate)));
    }
    engine::Ref<RoomGenerator> generator;
};

TEST_F(StageRebuildTest, AStageBuiltAgainRunsOnlyItsOwnTasks) {
    const size_t tasks = generator->Tasks().size();
    ASSERT_TRUE(generator->Generate(Inputs()));
    EXPECT_EQ(generator->Tasks().size(), tasks);
    EXPECT_TRUE(generator->IsRoomGenerated());
}

TEST_F(StageRebuildTest, AComponentOfTheOldMapStandsOnNoTileUntilItIsFiledOnTheNewOne) {
    auto crate = CrateOnStart();
    ASSERT_NE(crate->CurrentTile(), nullptr);
    ASSERT_TRUE(generator->Generate(Inputs()));
    EXPECT_EQ(crate->CurrentTile(), nullptr);
    EXPECT_EQ(crate->CurrentPathStep(), -1);
    EXPECT_FALSE(crate->IsTileActive());

    // It has not moved, yet it files itself on the new map's tile, once.
    crate->UpdateTiling(false);
    LevelTile* tile = crate->CurrentTile();
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile, &generator->GetTile(crate->TileX(), crate->TileY()));
    EXPECT_EQ(Filed(*tile, crate), 1u);
}

TEST_F(StageRebuildTest, AComponentOfTheOldMapLeavesNoTileOfTheNewOneWhenItGoes) {
    auto crate = CrateOnStart();
    auto other = CrateOnStart();
    ASSERT_TRUE(generator->Generate(Inputs()));
    other->UpdateTiling(false);
    LevelTile* tile = other->CurrentTile();
    ASSERT_NE(tile, nullptr);
    // The stale one unregisters and is destroyed without reaching into either map.
    crate->Unregister();
    engine::Destroy(crate->GetNode());
    Step();
    EXPECT_EQ(Filed(*tile, other), 1u);
    EXPECT_EQ(Filed(*tile, crate), 0u);
}

TEST_F(StageRebuildTest, TheVisibilityPassAfterTheRebuildVisitsOnlyTheNewMapsTiles) {
    // The pass keeps the tiles of its window for the next one.
    generator->UpdateVisibility(true);
    ASSERT_TRUE(generator->Generate(Inputs()));
    generator->UpdateVisibility(false);
    const RoomGenerator::TileWindow window = generator->UpdateWindow();
    for (int x = window.Min.x; x <= window.Max.x; ++x)
        for (int y = window.Min.y; y <= window.Max.y; ++y)
            EXPECT_TRUE(generator->Map(x, y).Active) << x << ", " << y;
}

}  // namespace
}  // namespace game

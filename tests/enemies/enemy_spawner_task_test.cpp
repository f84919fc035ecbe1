/*
 * Builds stages from fixed seeds and compares the ordinary zombies they end up with. A seed must
 * repeat its own list and another seed must give a different one. The second test runs the spawner
 * task by hand over queues that hold nothing but safe tiles.
 */
#include "enemies/enemy_spawner_task.h"
#include "enemies/boss_controller.h"
#include "enemies/zombie_controller.h"
#include "engine/scene/node.h"
#include "levelgen/level_tile.h"
#include "levelgen/stage_fixture.h"
#include "levelgen/tile_descriptor.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace game {
namespace {

// A copy that outlives the stage, so lists from different stages can be compared. Equality is
// exact on the position, and the list's order counts too.
struct Placed {
    std::string kind;
    glm::vec3 position;
    bool operator==(const Placed&) const = default;
};

/// The ordinary zombies of the stage: the bosses are the boss spawner's.
std::vector<Placed> ZombiesOf(const RoomGenerator& gen) {
    std::vector<Placed> placed;
    for (const auto& zombie : gen.GeneratedZombies)
        if (zombie && !zombie.As<BossController>())
            placed.push_back({zombie->uniqueTag, zombie->Owner().WorldPosition()});
    return placed;
}

TEST(EnemySpawnerTask, OneSeedPlacesTheSameZombiesOfTheGraphsKindsAndAnotherSeedOthers) {
    std::vector<Placed> first, again, other;
    {
        test::GeneratedStage stage(11, 2);
        ASSERT_TRUE(stage.built);
        first = ZombiesOf(*stage.gen);
        std::map<std::string, int> kinds;
        for (const auto& zombie : first)
            ++kinds[zombie.kind];
        EXPECT_GT(kinds["zombie_walker"], 0);
        EXPECT_GT(first.size(), 8u);
        // Asked with count, as indexing the map would itself insert the kind with a zero.
        EXPECT_EQ(kinds.count("zombie_boss"), 0u);
        // No safe tile gets any.
        for (LevelTile* tile : stage.gen->AllTiles)
            if (tile->TileObject && tile->TileObject->safeTile) EXPECT_EQ(tile->EnemyCount, 0);
    }
    {
        test::GeneratedStage stage(11, 2);
        again = ZombiesOf(*stage.gen);
    }
    {
        test::GeneratedStage stage(12, 2);
        other = ZombiesOf(*stage.gen);
    }
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
}

TEST(EnemySpawnerTask, AQueueOfSafeTilesPlacesNobody) {
    test::GeneratedStage stage(11, 2);
    ASSERT_TRUE(stage.built);
    RoomGenerator& gen = *stage.gen;
    // Generation has already placed its zombies, so the test looks for no growth rather than for
    // an empty list.
    const auto before = gen.GeneratedZombies.size();
    std::vector<LevelTile*> safe;
    for (LevelTile* tile : gen.TilePath)
        if (tile->TileObject) {
            tile->TileObject->safeTile = true;
            safe.push_back(tile);
        }
    // Both queues get the same tiles; the task must still drain the fill queue though it places
    // nobody.
    gen.EnemyFillQueue = safe;
    gen.VisibleEnemyFillQueue = safe;
    EnemySpawnerTask task;
    task.Perform(gen);
    EXPECT_TRUE(gen.EnemyFillQueue.empty());
    EXPECT_EQ(gen.GeneratedZombies.size(), before);
}

}  // namespace
}  // namespace game

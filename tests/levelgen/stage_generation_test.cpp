// Whole stages of every kit built from seeds: each one playable, walled in, and the same every time.
#include "core/core_hooks.h"
#include "core/data/data_manager.h"
#include "core/data/worlds.h"
#include "engine/base/log.h"
#include "engine/content/content.h"
#include "engine/content/content_root.h"
#include "engine/graphics/light.h"
#include "levelgen/kit_descriptor.h"
#include "levelgen/stage_fixture.h"
#include "levelgen/tile_descriptor.h"
#include "support/log_guard.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace game {
namespace {

/// The exit's distance from the start on foot, searched over the cells a player can stand on and
/// the sides that no wall closes; -1 when it cannot be reached.
int WalkFromStartToExit(const RoomGenerator& gen) {
    // A stage lacking either end gives -1, the same answer as an exit that no walk reaches.
    if (!gen.StartTile || !gen.EndTile) return -1;
    // The value -1 marks a cell not reached yet, so an exit the search never touches returns it
    // unchanged. The size must match the layout of index below, which keeps the cells of one x
    // next to each other.
    std::vector<int> distance(static_cast<size_t>(gen.MapWidth * gen.MapHeight), -1);
    auto index = [&](int x, int y) { return static_cast<size_t>(x * gen.MapHeight + y); };
    std::deque<ByteCoord> open{gen.StartTile->Coord};
    distance[index(gen.StartTile->TileX(), gen.StartTile->TileY())] = 0;
    // Cells are taken from the front and added at the back, so they come out in order of distance.
    // The first distance written to a cell is therefore its shortest, and no cell is queued twice.
    while (!open.empty()) {
        const ByteCoord at = open.front();
        open.pop_front();
        for (int d = 0; d < 4; ++d) {
            const int nx = at.X + SGUtil::DirectionX[d], ny = at.Y + SGUtil::DirectionY[d];
            // OnMap has to be asked first, because it keeps the Map lookup from running with a
            // neighbour beyond the border.
            if (!gen.OnMap(nx, ny) || gen.Map(nx, ny).Type == TileType::Void) continue;
            // Walls lie on a grid twice as fine as the tiles: tile (x, y) sits at (2x, 2y) and its
            // sides lie one cell away. From (50, 49) a step of (0, 1) reads wall (100, 99), and
            // (50, 50) stepping back by (0, -1) reads that same cell.
            const WallType wall =
                gen.Wall(2 * at.X + SGUtil::DirectionX[d], 2 * at.Y + SGUtil::DirectionY[d]).Type;
            if (wall != WallType::None && wall != WallType::Doorway) continue;
            if (distance[index(nx, ny)] >= 0) continue;
            distance[index(nx, ny)] = distance[index(at.X, at.Y)] + 1;
            open.emplace_back(nx, ny);
        }
    }
    // A start that is also the exit would give 0, which is why callers ask for at least 1.
    return distance[index(gen.EndTile->TileX(), gen.EndTile->TileY())];
}

/// Sides between the level and the void that show no wall.
std::vector<std::string> OpenEdgesToTheVoid(const RoomGenerator& gen) {
    std::vector<std::string> open;
    // The outermost ring is left out so that the neighbour of a visited tile is still on the map;
    // the lookups below have no bounds check of their own.
    for (int x = 1; x < gen.MapWidth - 1; ++x)
        for (int y = 1; y < gen.MapHeight - 1; ++y) {
            if (gen.Map(x, y).Type == TileType::Void) continue;
            for (int d = 0; d < 4; ++d) {
                const LevelTile& neighbour = gen.Map(x + SGUtil::DirectionX[d], y + SGUtil::DirectionY[d]);
                if (neighbour.Type != TileType::Void) continue;
                const WallDef& cell = gen.Wall(2 * x + SGUtil::DirectionX[d], 2 * y + SGUtil::DirectionY[d]);
                // A negative master coordinate is read as 0 to keep the lookup on the map. The
                // tile found that way counts for nothing unless the cell is also an outer wall.
                const LevelTile& master =
                    gen.Map(cell.MasterX < 0 ? 0 : cell.MasterX, cell.MasterY < 0 ? 0 : cell.MasterY);
                // The order matters: the tile object and its wall are each checked before they are
                // used. An outer wall in the map data is not enough, since its object must also
                // exist and be active.
                const bool shown = cell.Type == WallType::OuterWall && master.TileObject &&
                                   master.TileObject->GetOuterWall(cell.MasterDir) &&
                                   master.TileObject->GetOuterWall(cell.MasterDir)->ActiveSelf();
                // Each entry holds the tile and the direction, so comparing the list with an empty
                // one prints the open sides when the test fails.
                if (!shown)
                    open.push_back(ByteCoord(x, y).ToString() + " " + std::string(SGUtil::DirectionNames[d]));
            }
        }
    return open;
}

// What counts is whether the variable is set, not its value: setting it to 0 also asks for 500
// seeds.
int SeedCount() {
    // The full sweep on request; a sample in every run.
    return std::getenv("DEADACRE_ALL_SEEDS") ? 500 : 20;
}

TEST(StageGeneration, EverySeedGivesOneWalledStageWhoseExitCanBeReached) {
    const char* kits[] = {"templates/kits/graveyard", "templates/kits/farmland", "templates/kits/outskirts",
                          "templates/kits/desert",    "templates/kits/camp",     "templates/kits/golf",
                          "templates/kits/rooftops"};
    for (int seed = 1; seed <= SeedCount(); ++seed) {
        const int32_t sessionSeed = seed * 7919;
        // Seeds walk through the seven kits in turn: seed 1 takes farmland, seed 7 the graveyard.
        // Even the sample of 20 builds each kit at least twice.
        const char* kit = kits[seed % std::size(kits)];
        size_t hash = 0;
        {
            // The stage number runs from 0 to 3 beside the seven kits, so 28 seeds in a row pair
            // every kit with every stage. Length 0 sets no overrides. The enclosing block ends
            // this stage before the second one is built, and hash is declared outside it to
            // survive.
            test::GeneratedStage stage(sessionSeed, seed % 4, 0, test::GraveyardWorld(kit));
            // This must end the test, because the checks below follow pointers that a failed build
            // need not have set.
            ASSERT_TRUE(stage.built) << "seed " << sessionSeed << " in " << kit;
            const RoomGenerator& gen = *stage.gen;
            ASSERT_TRUE(gen.IsRoomGenerated());
            ASSERT_GE(gen.PathLength(), 2) << "seed " << sessionSeed << " in " << kit;
            EXPECT_GE(WalkFromStartToExit(gen), 1) << "seed " << sessionSeed << " in " << kit;
            // Every kit's tiles take zombies: a stage without any never opens its exit.
            EXPECT_FALSE(gen.GeneratedZombies.empty()) << "seed " << sessionSeed << " in " << kit;
            EXPECT_EQ(OpenEdgesToTheVoid(gen), std::vector<std::string>())
                << "seed " << sessionSeed << " in " << kit;
            EXPECT_EQ(gen.EndTile->DistanceFromStart, gen.StartTile->DistanceFromEnd);
            EXPECT_EQ(gen.GetTilesForProgressionStep(gen.MaxProgressionStep())->front(), gen.EndTile);
            hash = test::StageHash(gen);
        }
        // One seed gives one stage: built again, every tile and object stands where it stood.
        EXPECT_EQ(
            test::StageHash(*test::GeneratedStage(sessionSeed, seed % 4, 0, test::GraveyardWorld(kit)).gen),
            hash)
            << "seed " << sessionSeed << " in " << kit << " built twice";
    }
}

TEST(StageGeneration, EveryWorldNamesAKitThatBuildsAWalledStageWhoseExitCanBeReached) {
    // The content check names a world whose kit is missing; the stage shows whether the kit is whole.
    std::unique_ptr<DataManager> data;
    {
        // This application serves the content check and the loading, and is gone before the first
        // stage creates its own. The loaded data is held outside the block because the loop below
        // still needs it.
        engine::Application app;
        InstallCoreHooks();
        for (const auto& [name, check] : engine::ContentCheck::All()) {
            if (name != "kits") continue;
            engine::ContentReport report;
            check(report);
            // A failure added this way does not stop the test, so all issues of the check are
            // reported together.
            for (const auto& issue : report.issues)
                ADD_FAILURE() << issue.Text();
        }
        data = DataManager::LoadFromContent();
    }
    for (const auto& world : data->Worlds().worlds) {
        // The home base is laid by hand, and no run starts there.
        if (world->HomeBase) continue;
        SCOPED_TRACE(world->Tag + " (" + world->Kit + ")");
        test::GeneratedStage stage(4111, 1, 0, world);
        ASSERT_TRUE(stage.built);
        const RoomGenerator& gen = *stage.gen;
        EXPECT_GE(WalkFromStartToExit(gen), 1);
        EXPECT_FALSE(gen.GeneratedZombies.empty()) << "built as " << gen.World()->Tag;
        EXPECT_EQ(OpenEdgesToTheVoid(gen), std::vector<std::string>());
    }
}

TEST(StageGeneration, TheGraveyardByNightLaysTheGraveyardsStageUnderADarkerSky) {
    struct Look {
        size_t stage;
        glm::vec4 sky, fog;
    };
    const auto built = [](const char* kit) {
        test::GeneratedStage stage(4242, 2, 0, test::GraveyardWorld(kit));
        EXPECT_TRUE(stage.built) << kit;
        // The environment is read while the stage still stands, and Look carries the values out
        // after the stage is gone.
        const engine::Environment& environment = engine::SceneEnvironment();
        return Look{test::StageHash(*stage.gen), environment.skyLight, environment.fogColor};
    };
    const Look dusk = built("templates/kits/graveyard");
    const Look night = built("templates/kits/spooky_graveyard");
    // The night kit takes the graveyard's tiles whole: one seed lays the same stage in both.
    EXPECT_EQ(night.stage, dusk.stage);
    // The weights are the usual luma weights for red, green and blue and sum to 1, so white gives
    // 1. The fourth component is ignored.
    const auto brightness = [](glm::vec4 c) { return 0.299f * c.x + 0.587f * c.y + 0.114f * c.z; };
    // The sky has to be clearly darker, the fog just darker: with a dusk sky of 0.5 the night sky
    // must stay below 0.4.
    EXPECT_LT(brightness(night.sky), 0.8f * brightness(dusk.sky));
    EXPECT_LT(brightness(night.fog), brightness(dusk.fog));
    EXPECT_GT(night.sky.z, night.sky.x) << "a cold blue night";
}

TEST(StageGeneration, OneSeedGivesOneStage) {
    // The temporary stage lives until the end of the statement, so the hash is finished before its
    // scene goes, and the next stage starts with none standing.
    const size_t first = test::StageHash(*test::GeneratedStage(4242, 2).gen);
    const size_t again = test::StageHash(*test::GeneratedStage(4242, 2).gen);
    const size_t other = test::StageHash(*test::GeneratedStage(4243, 2).gen);
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
}

TEST(StageGeneration, ALongStageRunsFromTheEntryNorthToTheExitAtTheCentre) {
    test::GeneratedStage stage(82, 0, 12);
    const RoomGenerator& gen = *stage.gen;
    // The checks below index the path up to step 10, so a shorter path must stop the test here.
    ASSERT_EQ(gen.PathLength(), 12);
    EXPECT_EQ(gen.EndTile, gen.TilePath.back());
    EXPECT_EQ(gen.EndTile->Coord, ByteCoord(50, 50));
    EXPECT_EQ(gen.StartTile, gen.TilePath.front());
    // The number in brackets is the path step, 0 for the first tile and 11 for the last of twelve.
    // Here the text may stand anywhere in the tag, as the start's coordinates are not fixed; the
    // exit's tag must begin with its text.
    EXPECT_NE(gen.StartTile->TileObject->UniqueTag().find("_[0]_graveyard_gate"), std::string::npos);
    EXPECT_EQ(gen.EndTile->TileObject->UniqueTag().rfind("Tile_50_50_Main_[11]_graveyard_exit", 0), 0u);
    // The step before the exit comes from the south, and nothing of the path lies beside the exit.
    EXPECT_EQ(gen.TilePath[10]->Coord, ByteCoord(50, 49));
    for (const ByteCoord beside : {ByteCoord(49, 50), ByteCoord(51, 50), ByteCoord(50, 51)})
        EXPECT_NE(gen.Map(beside.X, beside.Y).Type, TileType::Main);
    // Y grows to the north, so no path tile may lie beyond the exit's row.
    for (const LevelTile* tile : gen.TilePath)
        EXPECT_LE(tile->TileY(), 50);
}

TEST(StageGeneration, AShortPathGetsNoHubOrSideRoomItHasNoPlaceFor) {
    // Hubs need four path tiles, side rooms three; the counts are still read and the result logged.
    for (const int32_t length : {2, 3, 4}) {
        SCOPED_TRACE(length);
        auto inputs = test::GeneratedStage::Inputs(505, 0, length);
        inputs.StageGraphOverrides["box_hubs"] = 3;
        inputs.StageGraphOverrides["side_rooms"] = 3;
        std::vector<std::string> lines;
        // Listening begins before the stage is constructed, because the constructor generates it
        // and the lines are logged during that call.
        auto listening = engine::Log::Listen([&](engine::LogLevel, std::string_view message) {
            if (message.find("generated: ") != std::string_view::npos) lines.emplace_back(message);
        });
        test::GeneratedStage stage(inputs);
        ASSERT_TRUE(stage.built);
        int hubs = 0, sides = 0;
        for (const LevelTile* tile : stage.gen->AllTiles) {
            // A hub is counted once, at the tile that is its own root; tiles that point to another
            // root add nothing.
            hubs += tile->HubRoot == tile ? 1 : 0;
            sides += tile->Type == TileType::Side ? 1 : 0;
        }
        // Both lines are expected at each length, even where nothing could be placed.
        EXPECT_EQ(lines.size(), 2u);
        // Length 2 allows neither kind, and length 3 allows side rooms but no hub. At length 4 the
        // counts are left open, since having enough tiles does not promise a hub.
        if (length < 4) EXPECT_EQ(hubs, 0);
        if (length < 3) EXPECT_EQ(sides, 0);
        if (length == 3) EXPECT_GT(sides, 0);
    }
}

TEST(StageGeneration, APathThatRunsIntoTheMapsEdgeStopsOneTileShortOfIt) {
    // Straight south from the centre, twice as long as the map allows, with hubs wherever they fit.
    auto inputs = test::GeneratedStage::Inputs(606, 0, 2 * RoomGenerator::MapSize);
    inputs.StageGraphOverrides["allow_backwards"] = 0;
    inputs.StageGraphOverrides["box_hubs"] = 40;
    test::GeneratedStage stage(inputs);
    ASSERT_TRUE(stage.built);
    const RoomGenerator& gen = *stage.gen;
    // The exit holds the centre, so the start is the end of the path that meets the edge. Row 1 is
    // the last row before the border row 0.
    EXPECT_EQ(gen.StartTile->TileY(), 1) << "the path reached the edge";
    for (const LevelTile* tile : gen.AllTiles) {
        // Testing the smaller coordinate covers both axes at once. The empty border ring this
        // proves is what lets OpenEdgesToTheVoid skip it.
        EXPECT_GE(std::min(tile->TileX(), tile->TileY()), 1) << tile->Coord.ToString();
        EXPECT_LE(std::max(tile->TileX(), tile->TileY()), RoomGenerator::MapSize - 2)
            << tile->Coord.ToString();
    }
    EXPECT_GE(WalkFromStartToExit(gen), 1);
}

TEST(StageGeneration, TheStagesColourGradeIsTheWorldsForItsStageElseTheKits) {
    auto world = test::GraveyardWorld();
    // The test keeps its own pointer to the world and changes it after the build, so the checks
    // below rely on StagePostProcess looking the override up at the time of the call.
    test::GeneratedStage stage(test::GeneratedStage::Inputs(31, 2, 5, world));
    ASSERT_TRUE(stage.built);
    RoomGenerator& gen = *stage.gen;
    EXPECT_EQ(gen.StagePostProcess(), gen.Kit()->postProcessData);
    const auto dusk = std::make_shared<PostProcessProfile>();
    dusk->profile.vignette = 0.3f;
    gen.Kit()->postProcessData = dusk;
    // The stage was built as number 2, so this entry for stage 1 must be passed over.
    world->PostProcessForStage = {{1, "data/looks/none"}};
    EXPECT_EQ(gen.StagePostProcess(), dusk) << "an override for another stage";
    // An override of this stage that names nothing keeps the kit's grade, with the fault logged.
    world->PostProcessForStage.push_back({2, "data/looks/none"});
    // The guard has to exist before the call that logs. The earlier calls lie outside it, so the
    // count of 1 belongs to the single call below.
    test::ExpectLoggedError missing("names no colour grade at 'data/looks/none' for stage 2");
    EXPECT_EQ(gen.StagePostProcess(), dusk);
    EXPECT_EQ(missing.Count(), 1);
    gen.Kit()->postProcessData = nullptr;
}

TEST(StageGeneration, AKitWithoutAStartTileFailsWithOneMessageNamingItsFile) {
    engine::Application app;
    InstallCoreHooks();
    // A kit of the graveyard's tiles without its gate.
    const auto kit = engine::Content::ReadTemplate(engine::Content::ParseJson(R"({"KitDescriptor": {
        "uiName": "Gateless", "tiles": ["templates/tiles/graveyard/graveyard_exit",
                                        "templates/tiles/graveyard/graveyard_rows"]}})",
                                                                              "templates/kits/gateless.json"),
                                                   "templates/kits/gateless");
    // The faults are asked of the kit's template directly, with no stage built. The file name
    // passed in is the one the message must begin with.
    const auto faults = kit->root->GetComponent<KitDescriptor>()->Faults("templates/kits/gateless.json");
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0].Text(),
              "templates/kits/gateless.json: /KitDescriptor/tiles: the kit has no start tile: no "
              "tile has startingTile Yes or Optional");
}

}  // namespace
}  // namespace game

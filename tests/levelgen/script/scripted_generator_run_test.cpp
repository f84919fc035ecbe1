/*
 * Runs parsed scripts over a bare stage and checks the tiles, walls, queues and errors they leave
 * behind. Each test parses its lines against the fixture's current RoomGenerator and then executes
 * the passes in order: map, resources, tiles, spawning. The same commands are executed in each
 * pass and act only in those that concern them, so several tests check what a later pass may
 * repeat. The stage outlives a script, so tiles put by one stay for the next until Begin makes a
 * new stage, while the cursor starts again at (50, 50).
 */
#include "core/core_hooks.h"
#include "core/fast_random.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "levelgen/room_generator.h"
#include "levelgen/script/script_commands.h"
#include "levelgen/script/script_executors.h"
#include "levelgen/script/scripted_generator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace game {
namespace {

// The order is the order of execution; Failure compares the values to know where to stop.
enum Pass { MapPass, ResourcesPass, TilesPass, SpawningPass };

/// A stage without a world or kit, and a script run over it pass by pass.
class Script : public testing::Test {
protected:
    void SetUp() override {
        InstallCoreHooks();
        Begin({});
    }

    // Replaces the stage with a fresh one. A script parsed earlier still points to the old stage,
    // so Parse has to follow.
    void Begin(StageInputs inputs) {
        // Zero stands for "not set". A fixed seed keeps the draws repeatable, and the test of
        // chosen options relies on this very number.
        if (inputs.SessionSeed == 0) inputs.SessionSeed = 1234;
        node = app.ActiveScene().CreateNode("stage");
        rgen = node->AddComponent<RoomGenerator>();
        rgen->BeginBareStage(inputs);
    }

    ScriptedGenerator& Parse(std::vector<std::string> lines) {
        // The script gets a plain pointer to the stage and doesn't keep it alive.
        generator = std::make_unique<ScriptedGenerator>(std::move(lines), &*rgen, "worlds/test.json");
        return *generator;
    }

    void Run(Pass pass) {
        // Exactly one flag is true. Execute takes them as map, tiles, spawning, resources, which
        // isn't the order of the enum.
        generator->Execute(pass == MapPass, pass == TilesPass, pass == SpawningPass, pass == ResourcesPass);
    }

    /// The message of the runtime error of the pass, or "" when it runs through.
    std::string Failure(std::vector<std::string> lines, Pass pass = MapPass) {
        // Parsing stays outside the try block, so a bad script isn't mistaken for a failure at run
        // time. The generator is kept afterwards, for tests that inspect its commands.
        Parse(std::move(lines));
        try {
            for (Pass each : {MapPass, ResourcesPass, TilesPass, SpawningPass}) {
                // Stops after the requested pass, so asking for the spawning pass runs all four.
                if (each > pass) break;
                Run(each);
            }
        } catch (const ScriptedGeneratorRuntimeError& error) {
            return error.Message();
        }
        return "";
    }

    LevelTile& Tile(int x, int y) { return rgen->Map(x, y); }

    // Declared first and so destroyed last, after the script and the refs that belong to its
    // scene.
    engine::Application app;
    engine::Ref<engine::Node> node;
    engine::Ref<RoomGenerator> rgen;
    std::unique_ptr<ScriptedGenerator> generator;
};

TEST_F(Script, MovesTheCursorInsideTheInnerBox) {
    // From 50, up 44 reaches 94 and down 89 reaches 5: both edges are inside the box, and the
    // cases below go one step past them.
    EXPECT_EQ(Failure({"up 44", "put $ANY", "down 89", "put $ANY"}), "");
    EXPECT_EQ(Tile(50, 94).Type, TileType::Main);
    EXPECT_EQ(Tile(50, 5).Type, TileType::Main);
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        {"up 45", "Relative coorinates drove the position out of bounds: 50, 95"},
        {"down 46", "Relative coorinates drove the position out of bounds: 50, 4"},
        {"left -45", "Relative coorinates drove the position out of bounds: 95, 50"},
        {"right -46", "Relative coorinates drove the position out of bounds: 4, 50"},
        {"pop", "Stack underflow"},
        {"hub start", "Can't start a hub from an empty tile: [50, 50]"},
        {"side start", "Can't start a side room from an empty tile: [50, 50]"},
        {"resume", "Can't resume from an empty tile: [50, 50]"},
        {"rotate left", "Tile must first be manually placed in order to be manually rotated"},
    };
    // These cases need (50, 50) to be empty, which is why the script that puts a tile there comes
    // after them.
    for (const auto& c : cases)
        EXPECT_EQ(Failure({c.line}), c.message) << c.line;
    EXPECT_EQ(Failure({"put $ANY", "rotate left"}),
              "Tile must first be manually placed in order to be manually rotated")
        << "a tile left to the fillers has no reservation to turn";
}

TEST_F(Script, SavesAndRestoresPlaces) {
    // Push saves (20, 30), and pop brings the cursor back there from (22, 33). Origin returns it
    // to (50, 50), so "left" puts the next tile at (49, 50).
    EXPECT_EQ(Failure({"set 20 30", "push", "up 3", "right 2", "pop", "put $ANY", "down", "origin", "left",
                       "put $ANY", "move 70 71", "put $ANY"}),
              "");
    EXPECT_EQ(Tile(20, 30).Type, TileType::Main);
    EXPECT_EQ(Tile(49, 50).Type, TileType::Main);
    EXPECT_EQ(Tile(70, 71).Type, TileType::Main);
    EXPECT_EQ(Tile(70, 71).Coord, ByteCoord(70, 71));
}

TEST_F(Script, NumbersPutTilesAlongThePathAndQueuesThemForEnemies) {
    EXPECT_EQ(Failure({"put $ANY", "up", "put $ANY", "up", "zombies off", "put $ANY", "right", "zombies on",
                       "put $ANY"}),
              "");
    EXPECT_EQ(Tile(50, 50).PathStepID, 0);
    EXPECT_FALSE(Tile(50, 50).ReservedTile);
    EXPECT_EQ(Tile(50, 51).PathStepID, 1);
    // The tile put with zombies off still takes a step number; it is only missing from the queue
    // below.
    EXPECT_EQ(Tile(50, 52).PathStepID, 2);
    EXPECT_EQ(Tile(51, 52).PathStepID, 3);
    EXPECT_EQ(rgen->EnemyFillQueue, (std::vector<LevelTile*>{&Tile(50, 50), &Tile(50, 51), &Tile(51, 52)}));
    EXPECT_EQ(rgen->VisibleEnemyFillQueue.size(), 3u) << "the inflow of a hand-placed tile is north";
}

TEST_F(Script, HubAndSideTilesShareTheStepOfTheirOrigin) {
    // Steps along the way: 0 at (50, 50), 1 at (50, 51), where the hub starts. The side tile to
    // the right shares 1, and putting the hub's own tile again takes 2. Then (50, 52) gets 3, its
    // side tile to the left shares 3, and since "side stop" doesn't move the cursor, the last tile
    // is (49, 53).
    EXPECT_EQ(Failure({"put $ANY", "up", "put $ANY", "hub start", "right", "put $ANY", "left", "put $ANY",
                       "hub stop", "up", "put $ANY", "side start", "left", "put $ANY", "side stop", "up",
                       "put $ANY"}),
              "");
    LevelTile& hub = Tile(50, 51);
    EXPECT_EQ(Tile(51, 51).Type, TileType::Side);
    EXPECT_EQ(Tile(51, 51).PathStepID, 1);
    EXPECT_EQ(hub.Type, TileType::Main);
    EXPECT_EQ(hub.PathStepID, 2) << "put again on the hub's own tile, it takes the next step";
    EXPECT_EQ(hub.HubTiles, std::vector<LevelTile*>{&hub});
    EXPECT_EQ(hub.HubRoot, &hub);
    EXPECT_EQ(Tile(50, 52).PathStepID, 3);
    EXPECT_EQ(Tile(49, 52).Type, TileType::Side);
    EXPECT_EQ(Tile(49, 52).PathStepID, 3);
    EXPECT_EQ(Tile(49, 53).PathStepID, 4) << "steps go on from the last placed tile, a side tile";
}

TEST_F(Script, SwitchesWallsOnceAScript) {
    EXPECT_EQ(Failure({"autoWalls off", "autoWalls on"}),
              "Command 'autoWalls' can be executed only once per script");
    // The same command runs in four passes without tripping the limit, and a new script on the
    // same stage may use it again.
    EXPECT_EQ(Failure({"autoWalls off"}, SpawningPass), "");
    EXPECT_FALSE(rgen->AutoInnerWalls);
}

TEST_F(Script, PutsAWallOnBothSidesOfAnEdge) {
    EXPECT_EQ(Failure({"put $ANY", "wall left", "wall up"}), "");
    EXPECT_TRUE(Tile(50, 50).Walls[SGUtil::WEST]);
    // The neighbour gets its side of the wall although no tile was put there.
    EXPECT_TRUE(Tile(49, 50).Walls[SGUtil::EAST]);
    EXPECT_TRUE(Tile(50, 51).Walls[SGUtil::SOUTH]);
    // Both sides share one wall, whose master is the tile from which it was put. Walls to the west
    // are vertical, those to the north aren't.
    const WallDef& wall = rgen->WallBeside(50, 50, SGUtil::WEST);
    EXPECT_EQ(wall.MasterDir, SGUtil::WEST);
    EXPECT_EQ(std::pair(wall.MasterX, wall.MasterY), std::pair(50, 50));
    EXPECT_TRUE(wall.Vertical);
    EXPECT_FALSE(rgen->WallBeside(50, 50, SGUtil::NORTH).Vertical);
    // Only the prefix is compared, as the rest of the text comes from the error inside.
    EXPECT_EQ(Failure({"put $ANY", "wall left"}, TilesPass).rfind("Error during execution: ", 0), 0u)
        << "the tile was never built, so it has no wall priority";
}

TEST_F(Script, NeedsASpawnBeforeRewardsAndNames) {
    EXPECT_EQ(Failure({"drop dukats 2-5"}, SpawningPass), "There were no previous spawns to fill in");
    EXPECT_EQ(Failure({"promote Old_Tom"}, SpawningPass), "There were no previous spawns to promote");
    EXPECT_EQ(Failure({"drop dukats 2-5", "promote Old_Tom"}, TilesPass), "")
        << "both act in the spawning pass only";
}

TEST_F(Script, SpawnsOnlyActorsTheIndexKnows) {
    for (const char* line : {"spawn nobody_here 3", "spawn $MINIBOSS name:nobody_here"}) {
        // The name is looked up while parsing, so the error comes before any pass runs.
        try {
            Parse({line});
            // Records the failure without leaving the test, so the second line is still tried.
            ADD_FAILURE() << line;
        } catch (const ScriptedGeneratorParsingError& error) {
            EXPECT_EQ(error.Message(), "Actor 'nobody_here' does not exist") << line;
        }
    }
}

TEST_F(Script, ChoosesTheSameOptionsInEveryPass) {
    Parse({"nop"});
    Run(MapPass);
    EXPECT_TRUE(generator->ChosenOptions().empty());
    Parse({"<1> set 10 10", "<2> set 20 20", "<1> put $ANY", "<2> put $ANY", "<3> put $ANY"});
    // The second 1 closes the group of two and opens one of three.
    EXPECT_EQ(generator->SelectionGroups(), (std::vector<int32_t>{2, 3}));
    FastRandom draws(1234);
    // Repeats the script's own choice: one draw per group, in order, modulo the group's size, plus
    // 1. A draw of 7 would give option 2 of two, and again option 2 of three. Braces guarantee
    // evaluation from left to right, so the draws aren't swapped.
    std::vector<int32_t> expected{draws.Range(0, 1000) % 2 + 1, draws.Range(0, 1000) % 3 + 1};
    for (Pass pass : {MapPass, ResourcesPass, SpawningPass}) {
        Run(pass);
        EXPECT_EQ(generator->ChosenOptions(), expected);
    }
    // The first group decides between (10, 10) and (20, 20); 30 - at is the place not chosen. Each
    // option of the second group puts a tile, so one is there whatever is drawn.
    int at = expected[0] == 1 ? 10 : 20;
    EXPECT_EQ(Tile(at, at).Type, TileType::Main);
    EXPECT_EQ(Tile(30 - at, 30 - at).Type, TileType::Void);
}

TEST_F(Script, RunsLinesOnlyOnTheirPlayAndDifficulty) {
    const std::vector<std::string> lines{"<F> set 10 10", "<R> set 20 20", "<D2> right", "put $ANY"};
    // F applies to a first play and R to a rerun. At difficulty 2 the extra step right turns 10
    // into 11 and 20 into 21.
    const struct {
        bool rerun;
        int difficulty;
        ByteCoord placed;
    } cases[] = {{false, 0, {10, 10}}, {true, 0, {20, 20}}, {false, 2, {11, 10}}, {true, 2, {21, 20}}};
    for (const auto& c : cases) {
        StageInputs inputs;
        inputs.IsRerun = c.rerun;
        inputs.DifficultyID = c.difficulty;
        // A new stage for each case, or a tile of the case before could satisfy the check.
        Begin(inputs);
        EXPECT_EQ(Failure(lines), "");
        EXPECT_EQ(rgen->Map(c.placed.X, c.placed.Y).Type, TileType::Main) << c.rerun << c.difficulty;
    }
}

TEST_F(Script, LaysAPathFromTheCursor) {
    // On an empty tile, a path of one puts its tile under the cursor itself.
    Parse({"path 1 width:0 allowBackwards:0"});
    Run(MapPass);
    EXPECT_EQ(Tile(50, 50).Type, TileType::Main);
    EXPECT_EQ(Tile(50, 50).PathStepID, 0);

    Begin({});
    Parse({"put $ANY", "path 4 width:0 allowBackwards:0", "hub start"});
    Run(MapPass);
    const auto& path = dynamic_cast<const SGC_Path&>(*generator->Commands()[1]);
    // The placed start counts as one of the four, so only three tiles are new.
    EXPECT_EQ(path.generatedTiles, (std::vector<LevelTile*>{&Tile(50, 51), &Tile(50, 52), &Tile(50, 53)}))
        << "width 0 without backwards goes straight up, past the placed start";
    EXPECT_EQ(Tile(50, 53).PathStepID, 3);
    EXPECT_EQ(Tile(50, 53).HubRoot, nullptr);
    // The tiles of the last path would stand in the way of the same path on the old stage.
    Begin({});
    EXPECT_EQ(Failure({"put $ANY", "path 4 width:0 allowBackwards:0 stopOnLast:0", "hub start"}),
              "Can't start a hub from an empty tile: [50, 54]")
        << "without stopOnLast the cursor ends a step beyond the last tile";
}

TEST_F(Script, StopsABoxedInPathAndFailsOneThatLeavesTheMap) {
    // The path ends early without an error. It counts as boxed in, and generates nothing, not even
    // a tile for the start.
    EXPECT_EQ(Failure({"put $ANY", "up", "put $ANY", "down", "path 5 width:0 allowBackwards:0"}), "");
    const auto& path = dynamic_cast<const SGC_Path&>(*generator->Commands()[4]);
    EXPECT_TRUE(path.generatedTiles.empty()) << "the tile above is taken, and the other ways are barred";
    // The cursor starts on the top edge of the box, so ten steps up lead off the map, which is an
    // error and not an early end.
    EXPECT_EQ(Failure({"set 50 94", "path 10 width:0 allowBackwards:0"}).rfind("Error during execution: ", 0),
              0u);
}

TEST_F(Script, KeepsTheCursorAtThePathsStartInTheLaterPasses) {
    // In the map pass the path takes the cursor from 88 to 92, and down 84 lands on 8. In the
    // later passes the path doesn't move it, so 88 - 84 gives 4, below the lowest allowed 5.
    const std::vector<std::string> lines{"set 50 88", "path 5 width:0 allowBackwards:0", "down 84"};
    EXPECT_EQ(Failure(lines, ResourcesPass), "Relative coorinates drove the position out of bounds: 50, 4");
    Begin({});
    Parse(lines);
    EXPECT_NO_THROW(Run(MapPass)) << "the map pass walked up to 92 first";
}

TEST_F(Script, ExecutorsRunTheirPassesInTheirBands) {
    MapScriptExecutor map;
    ResourceScriptExecutor resources;
    TileScriptExecutor tiles;
    SpawningScriptExecutor spawning;
    // The priorities fall in the order of the passes, from map to spawning, so a change to one
    // must keep it between its neighbours.
    EXPECT_EQ(RoomGenerator::GetAdjustedPriority(map), 20150);
    EXPECT_EQ(RoomGenerator::GetAdjustedPriority(resources), 19990);
    EXPECT_EQ(RoomGenerator::GetAdjustedPriority(tiles), 16150);
    EXPECT_EQ(RoomGenerator::GetAdjustedPriority(spawning), 12150);
    EXPECT_EQ(map.Name(), "Map script executor");
}

}  // namespace
}  // namespace game

// Places where a stage could go wrong at its edges: walks along the map's border, tiles that no
// way reaches, tiles turned toward their entry, outside tiles where none fits, and the walls that a
// tile opens toward its way in.
#include "core/core_hooks.h"
#include "engine/base/errors.h"
#include "engine/content/content.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "levelgen/base_tile.h"
#include "levelgen/fillers.h"
#include "levelgen/kit_descriptor.h"
#include "levelgen/path_generators.h"
#include "levelgen/room_generator.h"
#include "levelgen/tile_descriptor.h"
#include "levelgen/tile_postprocessors.h"
#include "support/log_guard.h"

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <set>
#include <string>

namespace game {
namespace {

/// An empty map with a kit of no tiles; each test lays the tiles it needs.
class BareStage : public testing::Test {
protected:
    void SetUp() override {
        InstallCoreHooks();
        kit = app.ActiveScene().CreateNode("kit")->AddComponent<KitDescriptor>();
        gen = app.ActiveScene().CreateNode("Room Generator")->AddComponent<RoomGenerator>();
        StageInputs inputs;
        inputs.SessionSeed = 77;
        gen->BeginBareStage(inputs, kit);
    }

    /// Makes (x, y) a level tile at path step `step`.
    LevelTile& Lay(int x, int y, int step, TileType type = TileType::Main) {
        LevelTile& tile = gen->Map(x, y);
        tile.Type = type;
        tile.PathStepID = step;
        return tile;
    }

    /// A tile template of a descriptor with the given fields and one child, "content", to turn. Its
    /// root is named after the file, as a kit's tiles are told apart by their names.
    static std::shared_ptr<engine::Template> Tile(const std::string& name, const std::string& fields) {
        const std::string text = R"({"name": ")" + name.substr(name.rfind('/') + 1) +
                                 R"(", "GenTileDescriptor": {"staticContent": "content")" +
                                 (fields.empty() ? "" : ", " + fields) + R"(}, "children": {"content": {}}})";
        return engine::Content::ReadTemplate(engine::Content::ParseJson(text, name + ".json"), name);
    }

    /// Builds `tile` at (x, y), entered by the path going `inflow`.
    engine::Ref<GenTileDescriptor> Build(const std::shared_ptr<engine::Template>& tile, int x, int y,
                                         int inflow, int rotation = 0) {
        LevelTile& cell = Lay(x, y, 1);
        cell.InflowDirection = inflow;
        cell.OutflowDirection = inflow;
        cell.ReservedTile = ObjectOrientation(tile, rotation, KitDescriptor::DescriptorOf(tile));
        EXPECT_TRUE(PathFiller::FillTile(*gen, *gen->Randomizer, x, y, true));
        return cell.GenTileObject();
    }

    engine::Application app;
    engine::Ref<KitDescriptor> kit;
    engine::Ref<RoomGenerator> gen;
};

TEST_F(BareStage, WalksInTheMapsCornerStayOnTheMapAndATileNoWayReachesBelongsToNoStep) {
    // A block of four in the south-west corner of the map, and a tile apart from it.
    LevelTile& start = Lay(0, 0, 0);
    Lay(1, 0, 1);
    Lay(0, 1, 1);
    LevelTile& end = Lay(1, 1, 2);
    LevelTile& apart = Lay(5, 5, 3, TileType::Side);
    gen->StartTile = &start;
    gen->EndTile = &end;
    // Before the walks are measured (a custom room never measures them) no way is known.
    EXPECT_FALSE(gen->IsReachable(0, 0, 1, 1));
    EXPECT_EQ(gen->WalkDistance(0, 0, 1, 0), -1);
    EXPECT_EQ(gen->GetTilesForProgressionStep(0), nullptr);

    gen->ProcessTileConnectivity();
    EXPECT_TRUE(gen->PassableDiagonal(0, 0, SGUtil::EAST, SGUtil::NORTH));
    // Corners whose cells lie off the map are no way through.
    EXPECT_FALSE(gen->PassableDiagonal(0, 0, SGUtil::WEST, SGUtil::SOUTH));
    EXPECT_FALSE(gen->PassableDiagonal(0, 1, SGUtil::WEST, SGUtil::NORTH));
    EXPECT_FALSE(gen->PassableDiagonal(1, 0, SGUtil::EAST, SGUtil::SOUTH));
    EXPECT_FALSE(gen->PassableTowards(0, 0, SGUtil::WEST));
    EXPECT_EQ(gen->WalkDistance(0, 0, 1, 1), 1);
    EXPECT_EQ(start.DistanceFromEnd, 1);
    // The void beside the block knows its way in; only cells on the map were marked.
    EXPECT_EQ(gen->Map(2, 0).DistanceToInside, 1);
    EXPECT_EQ(gen->Map(0, 2).TowardsInside, &gen->Map(0, 1));

    EXPECT_EQ(apart.DistanceFromEnd, -1);
    EXPECT_EQ(apart.TowardEnd, nullptr);
    ASSERT_EQ(gen->MaxProgressionStep(), 1);
    for (int step = 0; step <= gen->MaxProgressionStep(); ++step) {
        const auto& tiles = *gen->GetTilesForProgressionStep(step);
        EXPECT_EQ(std::count(tiles.begin(), tiles.end(), &apart), 0) << "step " << step;
    }
    EXPECT_EQ(gen->GetTilesForProgressionStep(2), nullptr);
}

TEST_F(BareStage, WalksNeedBothAStartAndAnExit) {
    Lay(50, 50, 0);
    LevelTile& end = Lay(50, 51, 1);
    gen->EndTile = &end;
    ConnectivityPostprocessor connectivity;
    try {
        connectivity.Perform(*gen);
        ADD_FAILURE() << "a stage without a start was measured";
    } catch (const engine::Error& error) {
        EXPECT_STREQ(error.what(), "The stage has no start tile");
    }
    gen->StartTile = &end;
    gen->EndTile = nullptr;
    EXPECT_THROW(connectivity.Perform(*gen), engine::Error);
}

TEST_F(BareStage, ATileTurnedTowardItsEntryFacesTheWayThePathTravelsWhateverItsRotation) {
    const auto turning = Tile("templates/tiles/test_turning", R"("rotateTowardsEntry": true)");
    // Entered from the south the path travels north; entered from the west (flowing east) the
    // tile turns by a quarter to the right.
    for (int inflow : {SGUtil::NORTH, SGUtil::SOUTH, SGUtil::WEST, SGUtil::EAST}) {
        const auto placed = Build(turning, 20 + 10 * inflow, 20, inflow, (inflow + 1) % 4);
        ASSERT_TRUE(placed && placed->staticContent);
        const glm::vec3 facing = placed->staticContent->LocalRotation() * glm::vec3(0, 0, 1);
        const glm::vec3 travel = SGUtil::UnitDirections[static_cast<size_t>(inflow)];
        EXPECT_NEAR(glm::distance(facing, travel), 0, 1e-4f) << SGUtil::DirectionNames[inflow];
    }
    const glm::quat east = gen->Map(50, 20).GenTileObject()->staticContent->LocalRotation();
    EXPECT_NEAR(glm::degrees(glm::angle(east)), 90, 1e-3f);
    EXPECT_GT(glm::axis(east).y, 0.99f);
}

TEST_F(BareStage, TheInflowSideThatATileOpensIsTheOneItsWayInPointsTo) {
    const auto open = Tile("templates/tiles/test_open_entry", R"("inflowWallDisable": true)");
    for (int inflow : {SGUtil::NORTH, SGUtil::SOUTH, SGUtil::WEST, SGUtil::EAST})
        Build(open, 20 + 10 * inflow, 20, inflow);
    // The path also leaves by its way in; only the inflow's flag opens a side here.
    TileWallsPostprocessor().Perform(*gen);
    for (int inflow : {SGUtil::NORTH, SGUtil::SOUTH, SGUtil::WEST, SGUtil::EAST})
        for (int side = 0; side < 4; ++side) {
            const WallType expected = side == inflow ? WallType::None : WallType::OuterWall;
            EXPECT_EQ(gen->WallBeside(20 + 10 * inflow, 20, side).Type, expected)
                << "entered going " << SGUtil::DirectionNames[inflow] << ", side "
                << SGUtil::DirectionNames[side];
        }
}

TEST_F(BareStage, WhereNoOutsideTileFitsTheBlackTileStands) {
    const auto far =
        Tile("templates/tiles/test_far_outside", R"("outsideMinDistance": 3, "outsideMaxDistance": 4)");
    kit->outsideTiles = {far};
    kit->voidBorderWidth = 4;
    gen->blackTile = Tile("templates/tiles/test_black", "");
    // A tile that a script put without a descriptor stands beside the place: it wishes nothing.
    Lay(50, 50, 0);
    FastRandom rnd(5);
    EXPECT_EQ(VoidFiller::PickOutsideTileFor(*gen, *kit, rnd, 50, 51, 1), gen->blackTile);
    EXPECT_EQ(VoidFiller::PickOutsideTileFor(*gen, *kit, rnd, 50, 53, 3), far);
    EXPECT_EQ(VoidFiller::PickOutsideTileFor(*gen, *kit, rnd, 50, 56, 6), gen->blackTile);
}

TEST_F(BareStage, VendingMachinesStandOnlyTwoStepsOrMoreFromEitherEndOfThePath) {
    kit->vendingMachineTiles = {Tile("templates/tiles/test_vending", "")};
    for (int step = 0; step < 6; ++step)
        gen->TilePath.push_back(&Lay(50, 40 + step, step));
    gen->EnumerateTIDs();
    gen->PutStageGraphOverride("vending_machine_count", 10);
    // The walks are not measured yet when the machines are picked: the path's steps decide.
    VendingMachineTilePickerPostProcessor().Perform(*gen);
    EXPECT_EQ(gen->VendingMachineTiles, (std::set<int32_t>{gen->Map(50, 42).TID, gen->Map(50, 43).TID}));
}

// A path of six tiles whose middle four hold two booths, a vending machine and one open tile. A
// request for a tile there lands on the open tile, whatever the shuffle; only where booths and
// machines hold every tile it may stand on does it take one of their places.
TEST_F(BareStage, ARequestForATileNeverLandsOnABoothWhileAnotherTileCanTakeIt) {
    const auto plain = Tile("templates/tiles/test_plain", "");
    const auto exit = Tile("templates/tiles/test_exit", R"("endingTile": true)");
    // The request asks for unsafe ground, as requests do unless they say otherwise: the booth is
    // safe ground, so that landing on it grants nothing; landing on the machine grants the machine.
    const auto booth = Tile("templates/tiles/test_booth", R"("safeTile": true)");
    const auto machine = Tile("templates/tiles/test_machine", "");
    struct Stage {
        std::vector<LevelTile*> path;
        std::vector<LevelTile*> granted;
        int calls = 0;
    };
    auto build = [&](int seed, int pathMin, int pathMax) {
        auto ownKit = app.ActiveScene().CreateNode("kit")->AddComponent<KitDescriptor>();
        ownKit->tiles = {plain, exit};
        ownKit->shopTiles = {booth};
        ownKit->vendingMachineTiles = {machine};
        StageInputs inputs;
        inputs.SessionSeed = seed;
        gen->TileRequests.clear();
        gen->BeginBareStage(inputs, ownKit);
        Stage stage;
        for (int step = 0; step < 6; ++step) {
            stage.path.push_back(&Lay(50, 40 + step, step));
            gen->TilePath.push_back(stage.path.back());
        }
        gen->EnumerateTIDs();
        gen->ShopTiles = {stage.path[1]->TID, stage.path[2]->TID};
        gen->VendingMachineTiles = {stage.path[4]->TID};
        TileFilter filter;
        filter.MainPath = Ternary::Yes;
        filter.LimitPathMin = true;
        filter.PathMin = pathMin;
        filter.LimitPathMax = true;
        filter.PathMax = pathMax;
        gen->RequestTile(std::make_shared<TileFilter>(filter), 1,
                         [&stage](RoomGenerator&, const std::vector<LevelTile*>& tiles) {
                             stage.granted = tiles;
                             ++stage.calls;
                         });
        PathFiller().Perform(*gen);
        return stage;
    };
    auto builtFrom = [](const LevelTile* tile) {
        const std::string name = tile->GenTileObject()->GetNode()->name;
        const size_t from = name.rfind(']') + 2;
        return name.substr(from, name.find("_IN_", from) - from);
    };

    // Seeds far apart: the level's random draws much the same first shuffle from nearby seeds.
    auto spread = [](int k) { return static_cast<int>(static_cast<uint32_t>(k) * 2654435761u); };
    for (int k = 1; k <= 12; ++k) {
        SCOPED_TRACE(k);
        const Stage stage = build(spread(k), 1, -2);
        ASSERT_EQ(stage.calls, 1);
        EXPECT_EQ(stage.granted, std::vector<LevelTile*>{stage.path[3]});
        EXPECT_EQ(builtFrom(stage.path[1]), "test_booth");
        EXPECT_EQ(builtFrom(stage.path[2]), "test_booth");
        EXPECT_EQ(builtFrom(stage.path[4]), "test_machine");
    }
    // Steps 1 and 2 hold only booths: one gives its place up, the other stays.
    for (int k = 1; k <= 6; ++k) {
        SCOPED_TRACE(k);
        const Stage stage = build(spread(k), 1, 2);
        ASSERT_EQ(stage.granted.size(), 1u);
        LevelTile* taken = stage.granted[0];
        LevelTile* kept = taken == stage.path[1] ? stage.path[2] : stage.path[1];
        ASSERT_TRUE(taken == stage.path[1] || taken == stage.path[2]);
        EXPECT_EQ(builtFrom(taken), "test_plain");
        EXPECT_EQ(builtFrom(kept), "test_booth");
        EXPECT_EQ(gen->ShopTiles, (std::set<int32_t>{kept->TID}));
        EXPECT_EQ(builtFrom(stage.path[4]), "test_machine");
    }
}

TEST_F(BareStage, AnOpenHomeBaseTileIsWalledOffFromLockedNeighboursAndFromTilesWithoutADescriptor) {
    auto base = [&](int x, int y, HomeBaseTile::TileState state) {
        auto descriptor = app.ActiveScene().CreateNode("base tile")->AddComponent<BaseTileDescriptor>();
        descriptor->TileState = state;
        Lay(x, y, 0).TileObject = descriptor;
    };
    base(50, 50, HomeBaseTile::TileState::LEVEL_1);
    base(51, 50, HomeBaseTile::TileState::LEVEL_2);
    base(50, 51, HomeBaseTile::TileState::LOCKED);
    // What a script's "put $ANY" leaves: a level tile without a descriptor.
    Lay(49, 50, 0);
    BaseTileWallsPostprocessor().Perform(*gen);
    TileDoorwaysPostprocessor().Perform(*gen);
    TileTowersPostprocessor().Perform(*gen);
    TileComponentSwitcher().Perform(*gen);
    EXPECT_EQ(gen->WallBeside(50, 50, SGUtil::EAST).Type, WallType::None);
    EXPECT_EQ(gen->WallBeside(50, 50, SGUtil::NORTH).Type, WallType::OuterWall);
    EXPECT_EQ(gen->WallBeside(50, 50, SGUtil::WEST).Type, WallType::OuterWall);
    EXPECT_EQ(gen->WallBeside(50, 50, SGUtil::SOUTH).Type, WallType::OuterWall);
    EXPECT_EQ(gen->WallBeside(51, 50, SGUtil::NORTH).Type, WallType::OuterWall) << "void";
}

TEST_F(BareStage, AHomeBaseTileWithoutARecordIsBuiltWithItsStateUnbound) {
    const auto tile = engine::Content::ReadTemplate(
        engine::Content::ParseJson(R"({"BaseTileDescriptor": {"startingTile": "Yes"}})", "test_base.json"),
        "templates/tiles/test_base");
    LevelTile& cell = Lay(20, 20, 0);
    cell.ReservedTile = ObjectOrientation(tile, 0, KitDescriptor::DescriptorOf(tile));
    ASSERT_EQ(gen->HomeBaseRecord(20, 20), nullptr) << "the base's grid does not reach here";
    EXPECT_TRUE(BaseFiller::FillTile(*gen, *gen->Randomizer, 20, 20, false));
    const auto built = cell.TileObject.As<BaseTileDescriptor>();
    ASSERT_TRUE(built);
    EXPECT_EQ(built->HomeTile(), nullptr);
    EXPECT_EQ(gen->StartTile, &cell);
    const auto logged = test::LoggedLines();
    EXPECT_NE(std::find_if(logged.begin(), logged.end(),
                           [](const std::string& line) {
                               return line.find("No home base record for the tile at [20, 20]") !=
                                      std::string::npos;
                           }),
              logged.end());
}

}  // namespace
}  // namespace game

/*
 * Lays out the cells of a stage on the generator's map and decorates that layout before any tile
 * is built. One of two generators writes the main path into TilePath; post-processors then attach
 * hub blocks and side rooms to its inner cells, number the cells and mark which become shops or
 * vending machines. They work together only through the RoomGenerator: its map, TilePath,
 * randomizer and queues. A path must exist before hubs or rooms are added, and TIDs must be
 * assigned before the pickers store them. Cells are linked by pointers into the map, so its
 * storage must not move.
 */
#include "levelgen/path_generators.h"

#include "core/random/util_random.h"
#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "levelgen/fillers.h"
#include "levelgen/kit_descriptor.h"
#include "levelgen/room_generator.h"
#include "levelgen/tile_descriptor.h"

#include <algorithm>

namespace game {
namespace {

using SGUtil::DirectionFrom;

int Dir(const LevelTile& from, const LevelTile& to) {
    return DirectionFrom(from.TileX(), from.TileY(), to.TileX(), to.TileY());
}

/// A cell the path builders may take: void, and off the map's outer ring so that every
/// neighbour of a level tile lies on the map.
bool Free(RoomGenerator& gen, int x, int y) {
    // On a map 20 cells wide x may run from 1 to 18. The bounds come first so that gen.Map is not
    // asked for a cell off the map.
    return x >= 1 && y >= 1 && x <= gen.MapWidth - 2 && y <= gen.MapHeight - 2 &&
           gen.Map(x, y).Type == TileType::Void;
}

// Reads InflowDirection, so the cell's directions must be set before this is called.
void QueueForEnemies(RoomGenerator& gen, LevelTile& tile) {
    gen.EnemyFillQueue.push_back(&tile);
    if (tile.InflowDirection == SGUtil::NORTH) gen.VisibleEnemyFillQueue.push_back(&tile);
}

// Does not test whether the tile fits its cell. When the pick gives nothing the reservation stays
// empty, and the cell is later filled by the ordinary choice.
std::optional<ObjectOrientation> Reserve(FastRandom& rnd,
                                         const std::vector<std::shared_ptr<engine::Template>>& from,
                                         int rotation) {
    auto picked = rnd.Pick(from);
    if (!picked) return std::nullopt;
    return ObjectOrientation(picked, rotation, KitDescriptor::DescriptorOf(picked));
}

}  // namespace

// Walks at random from the map's centre without crossing itself, then reverses the result: the
// cell where the walk stopped becomes step 0 and the centre becomes the end of the stage. A stage
// length of 0 or less leaves the path empty.
void DefaultPathGenerator::Perform(RoomGenerator& gen) {
    const int32_t length = gen.GetStageGraphValue("stage_length");
    const int32_t backwards = gen.GetStageGraphValue("allow_backwards");
    const int32_t width = gen.GetStageGraphValue("stage_width");
    FastRandom& rnd = *gen.Randomizer;
    int last = 0;
    if (length > 0) {
        const int cx = gen.MapWidth / 2, cy = gen.MapHeight / 2;
        // Keeps the cells left, right and above the centre clear, along with the two upper
        // diagonals. The walk's first move can therefore only go to the row below, and no later
        // part of the path touches the final cell from another side.
        auto nextToStart = [&](int x, int y) {
            return (y == cy && (x == cx - 1 || x == cx + 1)) || (y == cy + 1 && x >= cx - 1 && x <= cx + 1);
        };
        int x = cx, y = cy, i = 0;
        for (;;) {
            LevelTile& tile = gen.Map(x, y);
            tile.Type = TileType::Main;
            tile.PathStepID = i;
            gen.TilePath.push_back(&tile);
            // `i` is the index of the cell just placed, so stopping at length - 1 gives exactly
            // `length` cells.
            if (i == length - 1) break;
            // Picks one of the 24 possible orders of the four directions; the first one that
            // passes the tests below is taken.
            const auto& order = SGUtil::Shuffles4[static_cast<size_t>(rnd.Next(0, 24))];
            bool moved = false;
            for (int d : order) {
                const int nx = x + SGUtil::DirectionX[d], ny = y + SGUtil::DirectionY[d];
                if (backwards <= 0 && ny > y) continue;
                // Limits the columns while backward moves are off: a width of 4 allows cx - 2 to
                // cx + 2, a width of 5 allows cx - 2 to cx + 3.
                if (backwards <= 0 && (nx < cx - width / 2 || nx > cx + width - width / 2)) continue;
                if (nextToStart(nx, ny)) continue;
                // The move into the walk's last cell must go down a row. As the path is reversed
                // afterwards, the stage's first step then leads up a row.
                if (width >= 0 && i == length - 2 && ny >= y) continue;
                if (!Free(gen, nx, ny)) continue;
                x = nx;
                y = ny;
                moved = true;
                break;
            }
            // The walk does not backtrack: when all four directions are refused it ends here, and
            // the path is shorter than the stage asked for.
            if (!moved) break;
            ++i;
        }
        last = i;
    }
    // Turns the numbering round to match the reversal below: in a walk of five cells the centre
    // goes from 0 to 4 and the last cell from 4 to 0.
    for (int x = 0; x < gen.MapWidth; ++x)
        for (int y = 0; y < gen.MapHeight; ++y)
            if (LevelTile& tile = gen.Map(x, y); tile.Type != TileType::Void)
                tile.PathStepID = last - tile.PathStepID;
    std::reverse(gen.TilePath.begin(), gen.TilePath.end());
    auto& path = gen.TilePath;
    for (size_t k = 0; k < path.size(); ++k) {
        LevelTile& tile = *path[k];
        tile.First = k == 0;
        tile.Last = k + 1 == path.size();
        tile.Previous = k > 0 ? path[k - 1] : nullptr;
        tile.Next = k + 1 < path.size() ? path[k + 1] : nullptr;
        tile.PathStepID = static_cast<int32_t>(k);
    }
    // Needs a second pass, because Dir uses the Previous and Next links that the loop above has
    // only now completed.
    for (size_t k = 0; k < path.size(); ++k) {
        LevelTile& tile = *path[k];
        if (tile.First && tile.Last) {
            tile.InflowDirection = tile.OutflowDirection = 0;
        } else if (tile.First) {
            tile.OutflowDirection = Dir(tile, *tile.Next);
            // The first tile has nothing before it, so it counts as entered in the direction in
            // which it is left.
            tile.InflowDirection = tile.OutflowDirection;
        } else {
            tile.InflowDirection = Dir(*tile.Previous, tile);
            // The last tile gets direction 0, which is a valid index and not the negative value
            // that FillTile takes for "none".
            tile.OutflowDirection = tile.Next ? Dir(tile, *tile.Next) : 0;
        }
    }
}

// Stamps a fixed layout instead of walking: an entry, a two by two hub and an exit. On a 20 by 20
// map the entry is at (9, 7), the hub covers (9, 8) to (10, 9) and the exit is at (10, 10). The
// coordinates are not checked, so the map must reach at least three rows below its centre, with
// the outer ring to spare.
void EndBossHubGenerator::Perform(RoomGenerator& gen) {
    const int cx = gen.MapWidth / 2, cy = gen.MapHeight / 2;
    LevelTile& entry = gen.Map(cx - 1, cy - 3);
    LevelTile& root = gen.Map(cx - 1, cy - 2);
    LevelTile& lowerEast = gen.Map(cx, cy - 2);
    LevelTile& upperWest = gen.Map(cx - 1, cy - 1);
    LevelTile& upperEast = gen.Map(cx, cy - 1);
    LevelTile& exit = gen.Map(cx, cy);
    // The step numbers are chosen so that touching cells differ by at most 1, which the tile check
    // reads as connected: the root has 1, lowerEast and upperWest both have 2, and upperEast has
    // 3.
    auto set = [](LevelTile& tile, TileType type, int step, int in, int out) {
        tile.Type = type;
        tile.PathStepID = step;
        tile.InflowDirection = in;
        tile.OutflowDirection = out;
    };
    set(entry, TileType::Main, 0, 0, 0);
    entry.First = true;
    set(root, TileType::Main, 1, SGUtil::NORTH, SGUtil::EAST);
    set(lowerEast, TileType::Main, 2, SGUtil::EAST, 0);
    set(upperWest, TileType::Side, 2, 0, SGUtil::EAST);
    set(upperEast, TileType::Main, 3, 0, 0);
    set(exit, TileType::Main, 4, 0, 0);
    exit.Last = true;
    for (LevelTile* hub : {&root, &lowerEast, &upperWest, &upperEast}) {
        hub->IsHub = true;
        hub->HubRoot = &root;
    }
    // The side cell hangs on the main cell that shares its step, although it is entered from the
    // root.
    lowerEast.ChildTiles.push_back(&upperWest);
    root.HubTiles = {&root, &lowerEast, &upperWest, &upperEast};
    entry.Next = &root;
    root.Previous = &entry;
    root.Next = &lowerEast;
    upperWest.Previous = &root;
    upperWest.Next = &upperEast;
    lowerEast.Previous = &root;
    lowerEast.Next = &upperEast;
    upperEast.Previous = &lowerEast;
    upperEast.Next = &exit;
    exit.Previous = &upperEast;
    // upperWest is left out because it is a side cell; the index of a tile in TilePath equals its
    // step.
    gen.TilePath = {&entry, &root, &lowerEast, &upperEast, &exit};

    FastRandom& rnd = *gen.Randomizer;
    const KitDescriptor& kit = *gen.Kit();
    // A tile named by the kit is the sole candidate. Otherwise every generic tile that may serve
    // as a start, or as an ending, is put in the draw.
    std::vector<std::shared_ptr<engine::Template>> entries, exits;
    if (kit.endBossEntryTile)
        entries.push_back(kit.endBossEntryTile);
    else
        for (const auto& tile : kit.AllGenericTiles())
            if (tile->startingTile != Ternary::No) entries.push_back(tile->SourceTemplate());
    if (kit.endBossExitTile)
        exits.push_back(kit.endBossExitTile);
    else
        for (const auto& tile : kit.AllGenericTiles())
            if (tile->endingTile) exits.push_back(tile->SourceTemplate());
    entry.ReservedTile = Reserve(rnd, entries, 0);
    exit.ReservedTile = Reserve(rnd, exits, 1);
    // Without a boss hub in the kit the four cells keep no reservation and are filled like
    // ordinary hub cells.
    if (const auto& hub = kit.endBossHub) {
        root.ReservedTile = Reserve(rnd, hub->LowerLeft, 0);
        lowerEast.ReservedTile = Reserve(rnd, hub->LowerRight, 0);
        upperWest.ReservedTile = Reserve(rnd, hub->UpperLeft, 0);
        upperEast.ReservedTile = Reserve(rnd, hub->UpperRight, 0);
    }
}

namespace {

/// Gives a fresh hub block the kit's own hub tiles, turned as a whole.
void ReserveCustomHub(RoomGenerator& gen, const std::vector<LevelTile*>& cells) {
    const KitDescriptor& kit = *gen.Kit();
    if (kit.hubs.empty()) return;
    FastRandom& rnd = *gen.Randomizer;
    // With a chance of 0.3, a draw of 0.25 goes on and a draw of 0.4 leaves the hub to the
    // ordinary tile choice. A kit without hubs has returned already and uses up no draw.
    const double r = rnd.NextDouble();
    if (!(kit.customHubChance >= static_cast<float>(r))) return;
    // Chosen with the engine's random, as the kit's hub designs always were: a kit that offers
    // several designs does not repeat its hubs between runs of one seed.
    const auto* picked = Util::PickByFrequency(kit.hubs, nullptr);
    if (!picked || !*picked) return;
    const KitHubDescriptor& hub = **picked;
    const int rotation = hub.AllowRotation ? rnd.Next(4) : 0;
    // The cells arrive in path order, which depends on the way the path runs, so the block's lower
    // left corner is found as the smallest x and y.
    int x0 = cells[0]->TileX(), y0 = cells[0]->TileY();
    for (const LevelTile* cell : cells) {
        x0 = std::min(x0, cell->TileX());
        y0 = std::min(y0, cell->TileY());
    }
    using List = const std::vector<std::shared_ptr<engine::Template>>*;
    // The row is the rotation and the column the cell to fill, in the order lower left, lower
    // right, upper left, upper right. Row 1 is a half turn: the lower left cell takes the
    // UpperRight list. Rows 2 and 3 are the two quarter turns. Every part is reserved with the
    // same rotation, so the block turns as one.
    const std::array<std::array<List, 4>, 4> quarters{{
        {&hub.LowerLeft, &hub.LowerRight, &hub.UpperLeft, &hub.UpperRight},
        {&hub.UpperRight, &hub.UpperLeft, &hub.LowerRight, &hub.LowerLeft},
        {&hub.UpperLeft, &hub.LowerLeft, &hub.UpperRight, &hub.LowerRight},
        {&hub.LowerRight, &hub.UpperRight, &hub.LowerLeft, &hub.UpperLeft},
    }};
    // These offsets must stay in the column order of `quarters`.
    const std::array<glm::ivec2, 4> at{glm::ivec2(0, 0), glm::ivec2(1, 0), glm::ivec2(0, 1),
                                       glm::ivec2(1, 1)};
    for (int k = 0; k < 4; ++k)
        gen.Map(x0 + at[k].x, y0 + at[k].y).ReservedTile = Reserve(rnd, *quarters[rotation][k], rotation);
}

}  // namespace

// Widens two consecutive path tiles into a two by two block by adding a side cell next to each.
// The search starts at a random tile and wraps round; a hub that finds no room is skipped, so
// fewer may be made than asked for.
void BlockHubsPostprocessor::Perform(RoomGenerator& gen) {
    // The larger of the two numbers applies; they are not added up.
    const int32_t hubs = std::max(gen.HubRequests, gen.GetStageGraphValue("box_hubs"));
    const int32_t length = gen.PathLength();
    // The number of tiles that can be the first of a pair. In a path of 10 it is 7, giving indices
    // 1 to 7 with partners 2 to 8, so the ends 0 and 9 stay out. At a length of 3 it would be 0,
    // which the modulo below could not take.
    const int32_t m = length - 3;
    FastRandom& rnd = *gen.Randomizer;
    int made = 0;
    // A path of fewer than four tiles has no pair of tiles for a hub away from its two ends.
    for (int32_t h = 0; h < hubs && length >= 4; ++h) {
        const int32_t s = rnd.Next(0, m);
        for (int32_t t = 0; t < length; ++t) {
            LevelTile& tile = *gen.TilePath[static_cast<size_t>((s + t) % m + 1)];
            LevelTile& next = *tile.Next;
            const int dir = Dir(tile, next);
            // Gives the two cells beside the pair in direction `d`, or nothing unless both are
            // free, since half a block is of no use.
            auto side = [&](int d) -> std::optional<std::pair<LevelTile*, LevelTile*>> {
                const int dx = SGUtil::DirectionX[d], dy = SGUtil::DirectionY[d];
                if (!Free(gen, tile.TileX() + dx, tile.TileY() + dy) ||
                    !Free(gen, next.TileX() + dx, next.TileY() + dy))
                    return std::nullopt;
                return std::pair{&gen.Map(tile.TileX() + dx, tile.TileY() + dy),
                                 &gen.Map(next.TileX() + dx, next.TileY() + dy)};
            };
            auto a = side(SGUtil::CW90[dir]);
            auto b = side(SGUtil::CCW90[dir]);
            std::optional<std::pair<LevelTile*, LevelTile*>> chosen;
            // A random draw is spent only when both sides have room.
            if (a && b)
                chosen = rnd.NextBool() ? a : b;
            else
                chosen = a ? a : b;
            if (!chosen) continue;
            LevelTile& s1 = *chosen->first;
            LevelTile& s2 = *chosen->second;
            tile.IsHub = next.IsHub = true;
            tile.HubRoot = &tile;
            s1.IsHub = true;
            s1.HubRoot = &tile;
            s1.First = s1.Last = false;
            // The new cells copy the steps of the path tiles beside them: next to steps 4 and 5
            // they also get 4 and 5. All neighbours in the block then count as connected, and
            // doorways, not walls, are asked for between them.
            s1.PathStepID = tile.PathStepID;
            s1.Previous = &tile;
            s1.Next = &s2;
            s1.InflowDirection = Dir(tile, s1);
            s1.OutflowDirection = Dir(s1, s2);
            s1.Type = TileType::Side;
            // Being a parent also bars the path tile from straight pathway tiles, which refuse a
            // cell with children.
            tile.ChildTiles.push_back(&s1);
            QueueForEnemies(gen, s1);
            s2.IsHub = true;
            s2.HubRoot = &tile;
            s2.First = s2.Last = false;
            s2.PathStepID = next.PathStepID;
            s2.Previous = &s1;
            s2.Next = &next;
            s2.InflowDirection = Dir(s1, s2);
            s2.OutflowDirection = Dir(s2, next);
            s2.Type = TileType::Side;
            next.ChildTiles.push_back(&s2);
            QueueForEnemies(gen, s2);
            tile.HubTiles = {&tile, &next, &s1, &s2};
            // All four cells get the same member list and root, so the whole hub can be reached
            // from any of them.
            for (LevelTile* member : {&next, &s1, &s2}) {
                member->HubTiles = tile.HubTiles;
                member->HubRoot = &tile;
            }
            ++made;
            ReserveCustomHub(gen, tile.HubTiles);
            break;
        }
    }
    engine::LogInfo("Box hubs generated: {}", made);
}

// Hangs single void cells on the inner tiles of the main path. It tries tiles from a random start
// and, at each, all four directions from a random one; a room that finds no place is dropped.
void SideRoomsPostprocessor::Perform(RoomGenerator& gen) {
    const int32_t rooms = std::max(gen.SideRoomRequests, gen.GetStageGraphValue("side_rooms"));
    const int32_t length = gen.PathLength();
    const KitDescriptor& kit = *gen.Kit();
    // Indexed by direction, so the order has to match DirectionX and DirectionY.
    const std::array<bool, 4> allowed{kit.sideRoomNorth, kit.sideRoomSouth, kit.sideRoomWest,
                                      kit.sideRoomEast};
    FastRandom& rnd = *gen.Randomizer;
    int made = 0;
    // A path of fewer than three tiles has no tile between its two ends.
    for (int32_t room = 0; room < rooms && length >= 3; ++room) {
        // Adding 1 after the modulo keeps the index between 1 and length - 2: a path of five tiles
        // offers tiles 1, 2 and 3, and never its ends.
        const int32_t s = rnd.Next(0, length - 2);
        bool placed = false;
        for (int32_t t = 0; t < length && !placed; ++t) {
            LevelTile& tile = *gen.TilePath[static_cast<size_t>((s + t) % (length - 2) + 1)];
            const int32_t r = rnd.Next(4);
            for (int k = 0; k < 4; ++k) {
                // Goes once round the directions: a start of 3 tries 3, 0, 1, 2.
                const int d = (r + k) % 4;
                const int tx = tile.TileX() + SGUtil::DirectionX[d],
                          ty = tile.TileY() + SGUtil::DirectionY[d];
                if (!allowed[d] || tx < 1 || ty < 1 || tx >= gen.MapWidth - 2 || ty >= gen.MapHeight - 2 ||
                    gen.Map(tx, ty).Type != TileType::Void)
                    continue;
                LevelTile& side = gen.Map(tx, ty);
                side.First = side.Last = false;
                // Sharing the parent's step opens a doorway between the two, while a path cell
                // that happens to touch the room at a distant step gets a wall.
                side.PathStepID = tile.PathStepID;
                // A side room is a dead end: the way in and the way out both lead to the parent.
                side.Previous = side.Next = &tile;
                side.InflowDirection = Dir(tile, side);
                side.OutflowDirection = Dir(side, tile);
                side.Type = TileType::Side;
                tile.ChildTiles.push_back(&side);
                QueueForEnemies(gen, side);
                placed = true;
                ++made;
                break;
            }
        }
    }
    engine::LogInfo("Side rooms generated: {}", made);
}

// Has to come after the hubs and side rooms, which add cells, and before the shop and vending
// pickers, which remember cells by TID.
void TileEnumerationPostprocessor::Perform(RoomGenerator& gen) {
    gen.EnumerateTIDs();
}

namespace {

/// Marks up to `count` tiles among the fitting candidates; a tile that several descriptors fit
/// is drawn that much more often.
void PickSpecialTiles(RoomGenerator& gen, const char* countKey, const char* logText,
                      std::set<int32_t>& chosen,
                      const std::vector<std::shared_ptr<engine::Template>>& templates,
                      bool (*candidate)(const RoomGenerator&, const LevelTile&)) {
    int32_t count = gen.GetStageGraphValue(countKey, true, 0.65f);
    // Cleared before the early return, so a count of 0 leaves no marks from before.
    chosen.clear();
    if (count <= 0) return;
    const auto descriptors = KitDescriptor::GenericOf(templates);
    std::vector<int32_t> candidates;
    for (LevelTile* tile : gen.AllTiles) {
        // Uses the same fit check as FillTile's later choice, so marks go to cells where one of
        // these templates could stand. No templates means no candidates and no marks.
        if (!candidate(gen, *tile)) continue;
        for (const auto& descriptor : descriptors)
            if (PathFiller::CanTileFitInto(gen, *descriptor, tile->TileX(), tile->TileY(), false))
                candidates.push_back(tile->TID);
    }
    Util::Shuffle(candidates, *gen.Randomizer);
    // Keeps the range taken from the shuffled list within its size. As the set drops repeats, a
    // list of 7, 7, 9 with a count of 2 marks only cell 7.
    count = std::min(count, static_cast<int32_t>(candidates.size()));
    engine::LogInfo("{}{}", logText, count);
    chosen.insert(candidates.begin(), candidates.begin() + count);
}

}  // namespace

// First and Last are false on hub and side cells, so those can become shops as well as the inner
// path tiles.
void ShopTilePickerPostprocessor::Perform(RoomGenerator& gen) {
    PickSpecialTiles(gen, "shop_count", "Real shop count: ", gen.ShopTiles, gen.Kit()->shopTiles,
                     [](const RoomGenerator&, const LevelTile& tile) { return !tile.First && !tile.Last; });
}

void VendingMachineTilePickerPostProcessor::Perform(RoomGenerator& gen) {
    // Two steps from either end of the main path; the walk distances are not known yet here.
    PickSpecialTiles(gen, "vending_machine_count", "Real vending machine count: ", gen.VendingMachineTiles,
                     gen.Kit()->vendingMachineTiles, [](const RoomGenerator& rgen, const LevelTile& tile) {
                         // With a highest step of 6 this accepts steps 2, 3 and 4. Side cells are
                         // judged by the step they share with their path tile.
                         return tile.PathStepID > 1 && rgen.MaxPathStep() - tile.PathStepID > 1;
                     });
}

void ConnectivityPostprocessor::Perform(RoomGenerator& gen) {
    gen.ProcessTileConnectivity();
}

// Throws without touching the generator, so whoever runs the tasks must be ready for an exception
// from Perform.
void ProblematicRoomgenTask::Perform(RoomGenerator&) {
    throw engine::Error("[RGEN] Problematic task throws an exception!");
}

}  // namespace game

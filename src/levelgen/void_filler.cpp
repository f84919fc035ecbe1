/*
 * Fills map cells with tile instances: void cells around the level get outside tiles, and reserved
 * cells get the tile reserved for them. For a void cell the path runs from the border pass through
 * picking a template to placing it, scattering trees and foliage, and perhaps queueing the cell
 * for enemies. Picks share one cache, which is valid for a single kit at a time. Random choices
 * draw from the generator's own randomizer, so the order of cells and draws affects the result.
 * Both fillers hold tile waking back while a fresh tile and its map cell are being linked.
 */
#include "core/random/util_random.h"
#include "engine/base/log.h"
#include "engine/content/content.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "levelgen/base_tile.h"
#include "levelgen/fillers.h"
#include "levelgen/kit_descriptor.h"
#include "levelgen/room_generator.h"
#include "levelgen/tile_descriptor.h"
#include "levelgen/tile_waking.h"

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include <map>
#include <optional>

namespace game {
namespace {

/// The regular outside tiles allowed at each distance from the level, for one kit at a time.
struct OutsideTileCache {
    // Compared by address to tell whether the lists below belong to the kit in use.
    const KitDescriptor* CachedKit = nullptr;
    std::map<int, std::vector<engine::Ref<ATileDescriptor>>> byDistance;
    /// The places that fit one position, reused by every pick.
    std::vector<engine::Ref<ATileDescriptor>> pickCache;
};

/// Kept with the application, as the kit's templates are.
OutsideTileCache& Cache() {
    return engine::AppStatic<OutsideTileCache>();
}

/// Scatters `cells` by `cells` props over the tile, each cell left empty at `killChance`.
void Scatter(RoomGenerator& gen, engine::Node& under, const char* name,
             const std::vector<std::shared_ptr<engine::Template>>& props, float killChance, int cells) {
    // The draws per cell come in a fixed order: skip, prop, x, z, turn. Reordering them changes
    // the layout a given seed produces. `props` must not be empty, which the callers check.
    FastRandom& rnd = *gen.Randomizer;
    const float s = gen.TileSize();
    auto group = under.AddChild(name);
    group->SetLocalPose(glm::vec3(0), glm::quat(1, 0, 0, 0));
    const float step = 1.0f / static_cast<float>(cells);
    for (int i = 0; i < cells; ++i)
        for (int j = 0; j < cells; ++j) {
            if (killChance > rnd.NextDouble()) continue;
            const auto& prop = props[static_cast<size_t>(rnd.Next(0, static_cast<int32_t>(props.size())))];
            const float fi = static_cast<float>(i), fj = static_cast<float>(j);
            // Keeps to the middle 60 percent of the cell, so props in neighbouring cells stay
            // apart. With a tile size of 4 and 2 cells, the first spans -1.6 to -0.4 and the
            // second 0.4 to 1.6.
            const float px = rnd.Range(s * ((fi + 0.2f) * step - 0.5f), s * ((fi + 0.8f) * step - 0.5f));
            const float pz = rnd.Range(s * ((fj + 0.2f) * step - 0.5f), s * ((fj + 0.8f) * step - 0.5f));
            const float turn = rnd.Range(0.0f, 360.0f);
            auto placed = engine::Instantiate(*prop, group);
            placed->SetLocalPose({px, 0, pz}, glm::angleAxis(glm::radians(turn), glm::vec3(0, 1, 0)));
        }
}

}  // namespace

// Leaves out the outermost ring of the map, so all four neighbours of a cell handled here lie on
// the map. A width of 10 fills x from 1 to 8.
void VoidFiller::Perform(RoomGenerator& gen) {
    if (!gen.Kit() || gen.Kit()->voidBorderWidth <= 0) return;
    for (int x = 0; x < gen.MapWidth; ++x)
        for (int y = 0; y < gen.MapHeight; ++y) {
            const LevelTile& tile = gen.Map(x, y);
            if (tile.Type == TileType::Void && !tile.TileFilled && x > 0 && x < gen.MapWidth - 1 && y > 0 &&
                y < gen.MapHeight - 1)
                PutVoidTile(gen, x, y);
        }
}

// Returns whether a tile was placed. A template passed in replaces the pick but not the distance
// test, so a cell too far from the level is refused either way. Needs a kit, which is dereferenced
// unchecked.
bool VoidFiller::PutVoidTile(RoomGenerator& gen, int x, int y, std::shared_ptr<engine::Template> tile) {
    const KitDescriptor& kit = *gen.Kit();
    const int32_t distance = gen.HasNonVoidNeighbours(x, y, kit.voidBorderWidth);
    if (distance > kit.voidBorderWidth) return false;
    if (!tile) tile = PickOutsideTileFor(gen, kit, *gen.Randomizer, x, y, distance);
    if (!tile) return false;
    LevelTile& mapTile = gen.Map(x, y);
    const float size = kit.tileSize;
    const TileWakingHold waking;  // until the cell below knows the tile, at the end
    auto node = engine::Instantiate(*tile, gen.RoomRoot);
    // Centres the map on the room root using whole-number halves: with a width of 21 and a size of
    // 4, x = 10 lands at 0 and x = 0 at -40.
    node->SetLocalPosition({size * static_cast<float>(x - gen.MapWidth / 2), 0,
                            size * static_cast<float>(y - gen.MapHeight / 2)});
    auto descriptor = node->GetComponent<ATileDescriptor>();
    auto generic = descriptor.As<GenTileDescriptor>();
    if (generic) gen.FinishTilePropsGeneration(*generic);
    node->name = fmt::format("Void_{}_{}_{}_[{}]_{}", x, y, TileTypeName(mapTile.Type), mapTile.PathStepID,
                             tile->root->name);
    mapTile.TileFilled = true;
    // Without a descriptor the tile still counts as filled and placed, but it gets no decoration,
    // no enemies and no link to the cell.
    if (!descriptor) return true;

    // Looks at the cell to the south. Trees are left out next to the last path step, while foliage
    // is still allowed.
    const bool besideExit = gen.GetTile(x, y - 1).PathStepID == gen.MaxPathStep();
    if (descriptor->outsideTrees && !kit.trees.empty() && !besideExit) {
        engine::Ref<engine::Node> under =
            generic && generic->staticContent ? generic->staticContent : descriptor->staticRoot;
        if (!under) under = node;
        // At most 2 by 2 trees, against 8 by 8 pieces of foliage further down. Both hang under the
        // static content if there is some, else the static root, else the tile itself.
        Scatter(gen, *under, "GeneratedTrees", kit.trees, kit.treeKillChance, 2);
    }
    if (descriptor->outsideFoliage && !kit.foliage.empty()) {
        engine::Ref<engine::Node> under =
            generic && generic->staticContent ? generic->staticContent : descriptor->staticRoot;
        if (!under) under = node;
        Scatter(gen, *under, "GeneratedFoliage", kit.foliage, kit.foliageKillChance, 8);
    }
    // Only tiles limited to the cells right beside the level can hold enemies, and only if no side
    // neighbour is a safe tile.
    if (kit.outsideTileSpawning && descriptor->outsideMaxDistance <= 1 &&
        CheckNeighbourTileSafeness(gen, x, y))
        gen.EnemyFillQueue.push_back(&mapTile);
    // The two links are set while waking is still held. The queue stores the cell's address, so it
    // sees the descriptor although it was queued first.
    mapTile.TileObject = descriptor;
    descriptor->RuntimeTile = &mapTile;
    return true;
}

std::shared_ptr<engine::Template> VoidFiller::PickOutsideTileFor(RoomGenerator& gen, const KitDescriptor& kit,
                                                                 FastRandom& rnd, int x, int y,
                                                                 int distance) {
    // Tries three sources in turn: what the neighbours wish for, the kit's regular tiles for this
    // distance, and the black tile.
    if (kit.outsideTiles.empty()) return gen.blackTile;
    OutsideTileCache& cache = Cache();
    // A new kit drops all lists at once; they hold the old kit's descriptors.
    if (cache.CachedKit != &kit) cache = OutsideTileCache{&kit, {}, {}};
    // Wishes of the neighbours: north, south, west, east, each over the one before. A neighbour
    // that is not built yet offers nothing.
    const std::vector<std::shared_ptr<engine::Template>>* wished = nullptr;
    for (int d = 0; d < 4; ++d) {
        const LevelTile& neighbour = gen.GetTile(x + SGUtil::DirectionX[d], y + SGUtil::DirectionY[d]);
        if (neighbour.Type == TileType::Void || !neighbour.TileObject) continue;
        // The neighbour is asked about its side facing this cell, hence the reversed direction:
        // the one to the north is asked for its south. If north and west both offer something,
        // west wins because it comes later.
        const auto& offer = neighbour.TileObject->OutsideTilesToward(SGUtil::ReverseDirection(d));
        if (!offer.empty()) wished = &offer;
    }
    // A wish skips the distance limits and the clearance test that regular tiles must pass.
    if (wished) {
        std::vector<engine::Ref<ATileDescriptor>> offered;
        for (const auto& tile : *wished)
            offered.push_back(KitDescriptor::DescriptorOf(tile));
        const auto* picked = Util::PickByFrequency(offered, &rnd);
        return picked && *picked ? (*picked)->SourceTemplate() : gen.blackTile;
    }
    // The filter by distance runs once per distance and kit. A tile with limits 1 and 2 enters the
    // lists for 1 and 2 but not for 3.
    auto [candidates, added] = cache.byDistance.try_emplace(distance);
    if (added)
        for (const auto& tile : kit.RegularOutsideTiles())
            if (tile->outsideMinDistance <= distance && distance <= tile->outsideMaxDistance)
                candidates->second.push_back(tile);
    auto& pick = cache.pickCache;
    // The vector is shared between picks, so the last position's tiles must go first.
    pick.clear();
    for (const auto& tile : candidates->second) {
        // Only the first 64 fitting tiles in the kit's order take part in the draw. Clearance
        // depends on the position, so it is tested anew for each cell.
        if (pick.size() == 64) break;
        if (tile->CheckClearance(gen, x, y)) pick.push_back(tile);
    }
    // Nothing fits here: the black tile, as for a kit without outside tiles.
    if (pick.empty()) return gen.blackTile;
    const auto* picked = Util::PickByFrequency(pick, &rnd);
    return picked && *picked ? (*picked)->SourceTemplate() : gen.blackTile;
}

bool VoidFiller::CheckNeighbourTileSafeness(RoomGenerator& gen, int x, int y) {
    for (int d = 0; d < 4; ++d) {
        const LevelTile& neighbour = gen.GetTile(x + SGUtil::DirectionX[d], y + SGUtil::DirectionY[d]);
        // A neighbour without a descriptor does not count as safe, so it does not keep enemies
        // away.
        if (neighbour.TileObject && neighbour.TileObject->safeTile) return false;
    }
    return true;
}

// Builds the tile reserved for a cell, and returns false without changes if the cell is already
// filled or has nothing reserved. With `pathBasedStartEnd` the start and the enemy cells follow
// from the path step; otherwise the tile's descriptor names the start.
bool BaseFiller::FillTile(RoomGenerator& gen, FastRandom&, int x, int y, bool pathBasedStartEnd,
                          TileFilter* filter) {
    LevelTile& tile = gen.Map(x, y);
    if (tile.TileFilled || !tile.ReservedTile || !tile.ReservedTile->Object) return false;
    const float size = gen.TileSize();
    // Optional so that the hold can end in the middle of the function.
    std::optional<TileWakingHold> waking(std::in_place);
    auto node = engine::Instantiate(*tile.ReservedTile->Object, gen.RoomRoot);
    node->SetLocalPosition({size * static_cast<float>(x - gen.MapWidth / 2), 0,
                            size * static_cast<float>(y - gen.MapHeight / 2)});
    auto descriptor = node->GetComponent<BaseTileDescriptor>();
    node->name = fmt::format("Tile_{}_{}_{}_[{}]_{}", x, y, TileTypeName(tile.Type), tile.PathStepID,
                             tile.ReservedTile->Object->root->name);
    tile.TileObject = descriptor;
    tile.TileFilled = true;
    tile.Center = node->WorldPosition();
    tile.InPoint = TowardSide(tile.Center, tile.InflowDirection, size);
    tile.OutPoint = TowardSide(tile.Center, tile.OutflowDirection, size);
    // The cell's object, centre and in and out points are set by now, so a tile waking here finds
    // them. Its state is bound only afterwards.
    waking.reset();
    if (tile.InflowDirection >= 0 && tile.InflowDirection < 4)
        node->name +=
            fmt::format("_IN_{}", SGUtil::DirectionNames[static_cast<size_t>(tile.InflowDirection)]);
    if (descriptor) {
        descriptor->RuntimeTile = &tile;
        std::shared_ptr<HomeBaseTile> record = gen.HomeBaseRecord(x, y);
        if (!record) {
            // Built all the same; only its state stays unbound.
            engine::LogWarning("[RGEN] No home base record for the tile at [{}, {}]", x, y);
        } else if (descriptor->groupTag.empty()) {
            descriptor->SetState(record, false);
        } else {
            BaseTileGroup& group = gen.GetTileGroup(descriptor->groupTag);
            // Raises a tile that lags behind its group and never lowers one: in a group at 3, a
            // record at 1 becomes 3 and one at 4 stays. This comes before `SetState`, so the
            // descriptor is bound to the raised record.
            if (record->State < group.GroupState) record->SetTileState(group.GroupState);
            descriptor->SetState(record, false);
            group.AddTile(*descriptor);
        }
    }
    if (pathBasedStartEnd) {
        if (tile.Type == TileType::Main && tile.PathStepID == 0) gen.StartTile = &tile;
        // With `SafeTiles` at 2, steps 0 and 1 stay free of enemies. A tile without a descriptor
        // cannot be marked safe, so it is queued.
        if (tile.PathStepID >= gen.SafeTiles && !(descriptor && descriptor->safeTile)) {
            gen.EnemyFillQueue.push_back(&tile);
            if (tile.InflowDirection == SGUtil::NORTH) gen.VisibleEnemyFillQueue.push_back(&tile);
        }
    } else if (descriptor && descriptor->startingTile == Ternary::Yes) {
        // If several tiles are marked as starting, the last one filled is kept.
        gen.StartTile = &tile;
    }
    if (filter) filter->GeneratedTile = &tile;
    return true;
}

}  // namespace game

/*
 * Decides what stands on the sides and corners of the map's tiles, then shows it. The passes share
 * the generator's wall grid: the early ones claim cells by writing a kind, a master tile, a
 * direction and a priority, and the switcher later asks the master's descriptor for the matching
 * node and activates it. Order matters, since towers are derived from the wall and doorway cells,
 * the switcher reads the towers too, and the collision matrices are computed from the tiles as
 * they then stand. Fitting rail trap barriers is separate work on a single tile and does not touch
 * the grid.
 */
#include "levelgen/tile_postprocessors.h"

#include "engine/physics/physics.h"

#include "core/util.h"
#include "engine/base/log.h"
#include "engine/content/content.h"
#include "engine/scene/node.h"
#include "levelgen/base_tile.h"
#include "levelgen/kit_descriptor.h"
#include "levelgen/room_generator.h"
#include "levelgen/tile_descriptor.h"

namespace game {
namespace {

/// Claims the wall cell on side d of tile (x, y) and marks the side on both tiles.
void WriteSide(RoomGenerator& gen, int x, int y, int d, WallType type, int priority) {
    WallDef& cell = gen.WallBeside(x, y, d);
    cell.Type = type;
    // A step along x crosses a wall that runs vertically on the map, so any x offset marks the
    // cell vertical.
    cell.Vertical = SGUtil::DirectionX[d] != 0;
    cell.MasterX = x;
    cell.MasterY = y;
    cell.MasterDir = d;
    cell.Priority = priority;
    LevelTile& tile = gen.Map(x, y);
    LevelTile& neighbour = gen.Map(x + SGUtil::DirectionX[d], y + SGUtil::DirectionY[d]);
    auto& mine = type == WallType::Doorway ? tile.Doorways : tile.Walls;
    auto& theirs = type == WallType::Doorway ? neighbour.Doorways : neighbour.Walls;
    // Both tiles record the side, each from its own point of view, hence the reversed direction
    // for the neighbour.
    mine[static_cast<size_t>(d)] = true;
    theirs[static_cast<size_t>(SGUtil::ReverseDirection(d))] = true;
}

/// Whether the cell is already held by that kind at least as strongly.
bool Held(const WallDef& cell, WallType type, int priority) {
    // A tie keeps the earlier claim: a wall held at 2 resists another 2 and yields to 3. A cell of
    // a different kind is not held, whatever its priority.
    return cell.Type == type && cell.Priority >= priority;
}

// Stops one tile short of the map's edge so that the neighbour lookup stays on the map: with
// MapWidth 5, x runs from 1 to 3 and neighbours from 0 to 4. A side between two inner tiles is
// visited twice, once from each, which lets both compete for the cell.
template <typename Visit>
void ForEachInnerSide(RoomGenerator& gen, Visit visit) {
    for (int x = 1; x <= gen.MapWidth - 2; ++x)
        for (int y = 1; y <= gen.MapHeight - 2; ++y)
            for (int d = 0; d < 4; ++d)
                visit(gen.Map(x, y), gen.Map(x + SGUtil::DirectionX[d], y + SGUtil::DirectionY[d]), x, y, d);
}

}  // namespace

void TileDoorwaysPostprocessor::Perform(RoomGenerator& gen) {
    ForEachInnerSide(gen, [&](LevelTile& tile, LevelTile& neighbour, int x, int y, int d) {
        // A tile put by a script without a descriptor offers nothing.
        if (tile.Type == TileType::Void || !tile.TileObject || neighbour.Type == TileType::Void) return;
        // Steps 3 and 4 are joined, and so are two tiles of the same step, but 3 and 5 are not.
        // The descriptor must also own a doorway for this side, or the switcher would have nothing
        // to show.
        if (std::abs(tile.PathStepID - neighbour.PathStepID) > 1 || !tile.TileObject->GetDoorway(d)) return;
        const int priority = tile.TileObject->doorwayPriority;
        if (Held(gen.WallBeside(x, y, d), WallType::Doorway, priority)) return;
        WriteSide(gen, x, y, d, WallType::Doorway, priority);
    });
}

// A side between two used tiles gets an inner wall, a side between a used tile and the void an
// outer one, and two void tiles get nothing. The check asks only for a descriptor, so a void tile
// that carries one can claim an outer wall as well.
void TileWallsPostprocessor::Perform(RoomGenerator& gen) {
    ForEachInnerSide(gen, [&](LevelTile& tile, LevelTile& neighbour, int x, int y, int d) {
        if (!tile.TileObject) return;
        const ATileDescriptor& descriptor = *tile.TileObject;
        // The side named by the direction of travel: a tile entered from the south opens north.
        if ((d == tile.InflowDirection && descriptor.inflowWallDisable) ||
            (d == tile.OutflowDirection && descriptor.outflowWallDisable)) {
            WallDef& cell = gen.WallBeside(x, y, d);
            // Drops a wall claimed earlier from the other tile, but leaves a doorway standing.
            if (cell.Type != WallType::Doorway) cell.Type = WallType::None;
            return;
        }
        const bool inside = tile.Type != TileType::Void, beside = neighbour.Type != TileType::Void;
        if (inside && beside) {
            // The complement of the doorway pass's path test: a difference of 2 or more walls the
            // side, a smaller one leaves it open to a doorway. With AutoInnerWalls off no inner
            // wall is made here.
            if (std::abs(tile.PathStepID - neighbour.PathStepID) < 2 || !gen.AutoInnerWalls) return;
            if (Held(gen.WallBeside(x, y, d), WallType::InnerWall, descriptor.innerWallPriority)) return;
            WriteSide(gen, x, y, d, WallType::InnerWall, descriptor.innerWallPriority);
        } else if (inside != beside) {
            if (Held(gen.WallBeside(x, y, d), WallType::OuterWall, descriptor.outerWallPriority)) return;
            WriteSide(gen, x, y, d, WallType::OuterWall, descriptor.outerWallPriority);
        }
    });
}

// Claims come only from the open tile, so its descriptor supplies the wall and the locked
// neighbour never becomes master through this pass. Two open neighbours get no wall between them.
void BaseTileWallsPostprocessor::Perform(RoomGenerator& gen) {
    ForEachInnerSide(gen, [&](LevelTile& tile, LevelTile& neighbour, int x, int y, int d) {
        if (tile.Type == TileType::Void) return;
        auto descriptor = tile.TileObject.As<BaseTileDescriptor>();
        if (!descriptor || !descriptor->IsOpen()) return;
        bool closed = neighbour.Type == TileType::Void;
        if (!closed) {
            // A neighbour without a descriptor counts as locked.
            auto other = neighbour.TileObject.As<BaseTileDescriptor>();
            closed = !other || !other->IsOpen();
        }
        if (!closed) return;
        if (Held(gen.WallBeside(x, y, d), WallType::OuterWall, descriptor->outerWallPriority)) return;
        WriteSide(gen, x, y, d, WallType::OuterWall, descriptor->outerWallPriority);
    });
}

void TileTowersPostprocessor::Perform(RoomGenerator& gen) {
    // Cells with two odd coordinates are the posts where four tiles meet, and the four cells
    // around a post are its arms. With MapWidth 5, i takes 1, 3, 5 and 7, so arms reach columns 0
    // to 8 of the 10 in the grid.
    for (int i = 1; i < 2 * gen.MapWidth - 2; i += 2)
        for (int j = 1; j < 2 * gen.MapHeight - 2; j += 2) {
            std::array<WallType, 4> arm{};
            bool walled = false, outer = false;
            for (int d = 0; d < 4; ++d) {
                arm[static_cast<size_t>(d)] =
                    gen.Wall(i + SGUtil::DirectionX[d], j + SGUtil::DirectionY[d]).Type;
                // Doorways do not count here, so a post that touches nothing but doorways gets no
                // tower.
                walled = walled || arm[d] == WallType::InnerWall || arm[d] == WallType::OuterWall;
                outer = outer || arm[d] == WallType::OuterWall;
            }
            if (!walled) continue;
            const bool ns = arm[SGUtil::NORTH] != WallType::None || arm[SGUtil::SOUTH] != WallType::None;
            const bool ew = arm[SGUtil::WEST] != WallType::None || arm[SGUtil::EAST] != WallType::None;
            // A straight run of one kind needs no tower. An outer wall west with a doorway east
            // does get one, as does a wall that ends at the post, because the two arms differ.
            if (ew && !ns && arm[SGUtil::WEST] == arm[SGUtil::EAST]) continue;
            if (ns && !ew && arm[SGUtil::NORTH] == arm[SGUtil::SOUTH]) continue;
            // A single outer arm makes the whole tower an outer one, which also decides the
            // priority compared below.
            const WallType type = outer ? WallType::OuterTower : WallType::InnerTower;
            int bestCorner = -1, bestPriority = -1;
            int bestX = 0, bestY = 0;
            for (int k = 0; k < 4; ++k) {
                // Integer division maps the post back to a tile: from i = 3, an offset of -1 gives
                // column 1 and +1 gives column 2.
                const int tx = (i + SGUtil::CornerX[k]) / 2, ty = (j + SGUtil::CornerY[k]) / 2;
                const LevelTile& tile = gen.Map(tx, ty);
                if (tile.Type == TileType::Void || !tile.TileObject) continue;
                const int priority =
                    outer ? tile.TileObject->outerWallPriority : tile.TileObject->innerWallPriority;
                // Starting from -1 lets priority 0 win, while a negative priority keeps a tile
                // from supplying the tower. On a tie the first corner tried wins.
                if (priority >= 0 && priority > bestPriority) {
                    bestPriority = priority;
                    bestCorner = k;
                    bestX = tx;
                    bestY = ty;
                }
            }
            if (bestCorner < 0) continue;
            // Writing here cannot disturb the posts still to come, since an arm has one even
            // coordinate and a post has none.
            WallDef& cell = gen.Wall(i, j);
            cell.Type = type;
            cell.Vertical = false;
            cell.MasterX = bestX;
            cell.MasterY = bestY;
            cell.Priority = bestPriority;
            // Shifts the corner index by two, so 0 and 2 trade places, as do 1 and 3: corner 3
            // gives (3 + 2) % 4 = 1. The switcher passes this index to the descriptor's tower
            // getters.
            cell.MasterDir = (bestCorner + 2) % 4;
        }
}

// Only the master's node is activated, so two tiles that both own a piece for a shared side do not
// show it twice. Nothing is switched off here; pieces that were not chosen keep the state they
// had.
void TileComponentSwitcher::Perform(RoomGenerator& gen) {
    for (int row = 0; row < 2 * gen.MapHeight; ++row)
        for (int column = 0; column < 2 * gen.MapWidth; ++column) {
            const WallDef& cell = gen.Wall(column, row);
            if (cell.Type == WallType::None) continue;
            const auto& descriptor = gen.Map(cell.MasterX, cell.MasterY).TileObject;
            if (!descriptor) continue;
            engine::Ref<engine::Node> object;
            switch (cell.Type) {
                case WallType::InnerWall:
                    object = descriptor->GetInnerWall(cell.MasterDir);
                    break;
                case WallType::InnerTower:
                    object = descriptor->GetInnerTower(cell.MasterDir);
                    break;
                case WallType::OuterWall:
                    object = descriptor->GetOuterWall(cell.MasterDir);
                    break;
                case WallType::OuterTower:
                    object = descriptor->GetOuterTower(cell.MasterDir);
                    break;
                case WallType::Doorway:
                    object = descriptor->GetDoorway(cell.MasterDir);
                    break;
                case WallType::None:
                    break;
            }
            if (object) object->SetActive(true);
        }
}

void CollisionMatricesCalculation::Perform(RoomGenerator& gen) {
    // Pushes transform changes into the physics engine first, so that queries made by the tiles
    // see the nodes where they now are.
    engine::Physics::SyncTransforms();
    for (int x = 0; x < gen.MapWidth; ++x)
        for (int y = 0; y < gen.MapHeight; ++y) {
            LevelTile& tile = gen.Map(x, y);
            if (tile.Type != TileType::Void && tile.TileObject)
                tile.TileObject->CalculateCollisionMatrix(gen.Randomizer.get());
        }
}

void RailTrapConstructor::InjectRailTrapInto(LevelTile& tile, const KitDescriptor& kit) {
    if (!kit.tileBarriers) {
        Util::Panic("The kit " + kit.uiName + " has no tile barrier template set");
        return;
    }
    auto generic = tile.GenTileObject();
    if (!generic || !generic->dynamicRoot) return;
    auto barriers = engine::Instantiate(*kit.tileBarriers, generic->dynamicRoot);
    // Clears any offset stored in the template, so the barriers sit exactly on the root; the
    // quaternion is the identity, w first.
    barriers->SetLocalPose(glm::vec3(0), glm::quat(1, 0, 0, 0));
    // Searches depth first, the barrier root included, and returns the first node whose name
    // contains the part, matching case. The front of the vector is the next node to look at.
    auto findPartial = [&](const char* part) -> engine::Ref<engine::Node> {
        std::vector<engine::Ref<engine::Node>> stack{barriers};
        while (!stack.empty()) {
            auto node = stack.front();
            stack.erase(stack.begin());
            if (node->name.find(part) != std::string::npos) return node;
            // Children go in last to first, each at the front, so the first child is examined
            // first and hierarchy order is kept.
            for (size_t c = node->ChildCount(); c-- > 0;)
                stack.insert(stack.begin(), node->Child(c));
        }
        return {};
    };
    generic->barrierNorth = findPartial("North");
    generic->barrierSouth = findPartial("South");
    generic->barrierEast = findPartial("East");
    generic->barrierWest = findPartial("West");
    const std::pair<const char*, engine::Ref<engine::Node>> sides[] = {{"NORTH", generic->barrierNorth},
                                                                       {"SOUTH", generic->barrierSouth},
                                                                       {"EAST", generic->barrierEast},
                                                                       {"WEST", generic->barrierWest}};
    // A missing side is only reported; its barrier reference stays empty and the other sides are
    // still usable.
    for (const auto& [side, found] : sides)
        if (!found)
            engine::LogWarning("[RGEN] The {} barrier is missing from the barrier template of kit {}", side,
                               kit.uiName);
}

}  // namespace game

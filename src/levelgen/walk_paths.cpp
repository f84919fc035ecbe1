/*
 * Works out every walk between the stage's tiles ahead of time and answers path questions from the
 * resulting table. `MeasureWalks` numbers the tiles, floods the map once from each of them and
 * stores the full path to every tile reached. On request it then links void cells back to the
 * inside and sorts tiles into progression steps by their distance to the end. The numbers index
 * the path tables, so numbering has to come before flooding, and flooding before the rest. The
 * queries at the end only read the table.
 */
#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "levelgen/stage_map.h"

#include <algorithm>
#include <array>
#include <limits>

namespace game {
namespace {

constexpr int32_t kNoDistance = std::numeric_limits<int32_t>::max();

/// The eight steps of the flood in their order: the four sides, then the corners.
struct Step {
    int dx, dy;
    int horizontal, vertical;  ///< the corner's two sides, -1 for a side step
    int direction;             ///< the side step's direction, -1 for a corner
};
// The order settles ties: among equally near cells the path keeps the first one found, so sides
// are preferred to corners.
constexpr std::array<Step, 8> kSteps{{
    {0, 1, -1, -1, SGUtil::NORTH},
    {0, -1, -1, -1, SGUtil::SOUTH},
    {-1, 0, -1, -1, SGUtil::WEST},
    {1, 0, -1, -1, SGUtil::EAST},
    {-1, 1, SGUtil::WEST, SGUtil::NORTH, -1},
    {1, 1, SGUtil::EAST, SGUtil::NORTH, -1},
    {-1, -1, SGUtil::WEST, SGUtil::SOUTH, -1},
    {1, -1, SGUtil::EAST, SGUtil::SOUTH, -1},
}};

}  // namespace

// Gives each non-void tile its index in `AllTiles`, row by row from the highest y down, and void
// cells -1. Along the way it measures the box around those tiles.
void StageMap::EnumerateTIDs() {
    AllTiles.clear();
    // Starts inside out, so the first tile sets both corners. With no tiles at all it stays that
    // way.
    InsideBoxMin = ByteCoord(127, 127);
    InsideBoxMax = ByteCoord(-128, -128);
    for (int y = MapHeight - 1; y >= 0; --y)
        for (int x = 0; x < MapWidth; ++x) {
            LevelTile& tile = Map(x, y);
            if (tile.Type == TileType::Void) {
                tile.TID = -1;
                continue;
            }
            tile.TID = static_cast<int32_t>(AllTiles.size());
            AllTiles.push_back(&tile);
            InsideBoxMin = ByteCoord(std::min<int>(InsideBoxMin.X, x), std::min<int>(InsideBoxMin.Y, y));
            InsideBoxMax = ByteCoord(std::max<int>(InsideBoxMax.X, x), std::max<int>(InsideBoxMax.Y, y));
        }
}

void StageMap::MeasureWalks(bool towardExit) {
    EnumerateTIDs();
    for (LevelTile* tile : AllTiles) {
        // One slot per tile, empty until the flood reaches it; a slot that stays empty means there
        // is no way there.
        tile->TilePaths.assign(AllTiles.size(), std::nullopt);
        FloodPathsFor(*tile);
    }
    // Without `towardExit` neither start nor end tile is needed; `ComputeProgression` throws when
    // one is missing.
    if (!towardExit) return;
    ComputeOutsidePaths();
    ComputeProgression();
}

bool StageMap::PassableTowards(int x, int y, int dir) const {
    if (dir < 0 || dir > 3) throw engine::Error("Invalid direction, expected [0-3]");
    const int nx = x + SGUtil::DirectionX[dir], ny = y + SGUtil::DirectionY[dir];
    if (!OnMap(x, y) || !OnMap(nx, ny) || Map(nx, ny).Type == TileType::Void) return false;
    // Walls lie between tiles on a grid of doubled coordinates. From (3, 2) north the wall is at
    // (6, 5), and from (3, 3) south it is the same one, so both sides agree.
    const WallType wall = Wall(2 * x + SGUtil::DirectionX[dir], 2 * y + SGUtil::DirectionY[dir]).Type;
    return wall == WallType::None || wall == WallType::Doorway;
}

// `dirX` must be west or east and `dirY` north or south. Both ways around the corner have to be
// open, four crossings in all, so a walk never cuts past a wall or a void cell.
bool StageMap::PassableDiagonal(int x, int y, int dirX, int dirY) const {
    const int hx = x + SGUtil::DirectionX[dirX], vy = y + SGUtil::DirectionY[dirY];
    // A corner off the map is no way through.
    if (!OnMap(hx, vy) || Map(hx, vy).Type == TileType::Void) return false;
    return PassableTowards(x, y, dirX) && PassableTowards(x, y, dirY) && PassableTowards(hx, y, dirY) &&
           PassableTowards(x, vy, dirX);
}

// A breadth-first flood in which corner steps cost 1 like side steps. Paths leave out the source
// and include the goal, so their size is the number of steps.
void StageMap::FloodPathsFor(LevelTile& source) {
    flood.assign(static_cast<size_t>(MapWidth) * MapHeight, kNoDistance);
    auto at = [this](int x, int y) -> int32_t& { return flood[static_cast<size_t>(x) * MapHeight + y]; };
    const int sx = source.TileX(), sy = source.TileY();
    for (const auto& [dx, dy] : {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
        // Cells off the map are not marked.
        if (!OnMap(sx + dx, sy + dy)) continue;
        LevelTile& neighbour = Map(sx + dx, sy + dy);
        // A void cell beside several tiles belongs to the first one flooded; later ones leave it
        // alone.
        if (neighbour.Type == TileType::Void && !neighbour.TowardsInside) {
            neighbour.TowardsInside = &source;
            neighbour.DistanceToInside = 1;
        }
    }
    floodQueue.clear();
    floodQueue.push_back(source.Coord);
    at(sx, sy) = 0;
    auto canStep = [this](int x, int y, const Step& step) {
        return step.direction >= 0 ? PassableTowards(x, y, step.direction)
                                   : PassableDiagonal(x, y, step.horizontal, step.vertical);
    };
    while (!floodQueue.empty()) {
        const ByteCoord c = floodQueue.front();
        floodQueue.pop_front();
        LevelTile& t = Map(c.X, c.Y);
        if (t.TID < 0 || t.TID >= static_cast<int32_t>(source.TilePaths.size()))
            throw engine::Error("There's a bug in flood filling!");
        // Stays empty for the source itself, which tells "already there" from "no way".
        auto& path = source.TilePaths[static_cast<size_t>(t.TID)].emplace();
        const int32_t h = at(c.X, c.Y);
        // Extends the path of the nearest neighbour by this cell. That neighbour is one step
        // closer and left the queue earlier, so its path is complete. From (5, 5) to (7, 5) on
        // open ground this gives (6, 5), (7, 5).
        if (h >= 1) {
            const LevelTile* closest = nullptr;
            int32_t best = kNoDistance;
            for (const Step& step : kSteps) {
                if (!canStep(c.X, c.Y, step)) continue;
                const int32_t value = at(c.X + step.dx, c.Y + step.dy);
                if (value < best) {
                    best = value;
                    closest = &Map(c.X + step.dx, c.Y + step.dy);
                }
            }
            if (!closest) throw engine::Error("There's a bug in the flood fill!");
            path = *source.TilePaths[static_cast<size_t>(closest->TID)];
            path.push_back(c);
        }
        for (const Step& step : kSteps) {
            if (!canStep(c.X, c.Y, step)) continue;
            int32_t& value = at(c.X + step.dx, c.Y + step.dy);
            // With all steps costing 1 this holds only for cells not reached yet, so each cell is
            // queued once.
            if (value > h + 1) {
                value = h + 1;
                floodQueue.push_back(ByteCoord(c.X + step.dx, c.Y + step.dy));
            }
        }
    }
}

void StageMap::ComputeOutsidePaths() {
    // The upper bounds take the larger value: on this map the band always reaches the far side.
    const int x0 = std::max<int>(InsideBoxMin.X, 4) - 2, x1 = std::max<int>(InsideBoxMax.X, MapWidth - 3);
    const int y0 = std::max<int>(InsideBoxMin.Y, 4) - 2, y1 = std::max<int>(InsideBoxMax.Y, MapHeight - 3);
    // Marks are written in place, so they travel any distance towards higher x and y within one
    // pass, but only one cell per pass the other way. From a marked cell at x = 10, x = 9 is
    // reached in the first pass, 8 in the second and 7 in the third.
    for (int pass = 0; pass < 3; ++pass)
        for (int x = x0; x <= x1; ++x)
            for (int y = y0; y <= y1; ++y) {
                LevelTile& tile = Map(x, y);
                if (tile.Type != TileType::Void || tile.TowardsInside) continue;
                LevelTile* best = nullptr;
                for (const auto& [dx, dy] :
                     {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
                    if (!OnMap(x + dx, y + dy)) continue;
                    LevelTile& neighbour = Map(x + dx, y + dy);
                    if (neighbour.Type == TileType::Void && neighbour.TowardsInside &&
                        (!best || neighbour.DistanceToInside < best->DistanceToInside))
                        best = &neighbour;
                }
                // Points to the neighbouring cell, not to the tile inside, so the links are
                // followed cell by cell. Null leaves the cell open for the next pass.
                tile.TowardsInside = best;
                tile.DistanceToInside = best ? best->DistanceToInside : kNoDistance;
            }
}

void StageMap::ComputeProgression() {
    if (!StartTile || !EndTile) {
        throw engine::Error(StartTile ? "The stage has no end tile" : "The stage has no start tile");
    }
    int32_t farthest = 0;
    for (LevelTile* tile : AllTiles) {
        const auto* toStart =
            PathBetween(tile->TileX(), tile->TileY(), StartTile->TileX(), StartTile->TileY());
        const auto* toEnd = PathBetween(tile->TileX(), tile->TileY(), EndTile->TileX(), EndTile->TileY());
        // 0 on the start tile itself, whose path is empty and whose `TowardStart` is therefore
        // null; -1 if there is no way.
        tile->DistanceFromStart = toStart ? static_cast<int32_t>(toStart->size()) : -1;
        tile->DistanceFromEnd = toEnd ? static_cast<int32_t>(toEnd->size()) : -1;
        tile->TowardStart = toStart && !toStart->empty() ? &GetTile(toStart->front()) : nullptr;
        tile->TowardEnd = toEnd && !toEnd->empty() ? &GetTile(toEnd->front()) : nullptr;
        farthest = std::max(farthest, tile->DistanceFromEnd);
    }
    // A table that already exists is emptied but keeps its size. That is why a step beyond its end
    // is skipped below.
    if (progressionStepTiles)
        for (auto& list : *progressionStepTiles)
            list.clear();
    else
        progressionStepTiles.emplace(static_cast<size_t>(farthest) + 1);
    for (LevelTile* tile : AllTiles) {
        // A tile that cannot reach the end belongs to no step.
        if (tile->DistanceFromEnd < 0) continue;
        // Counts up towards the end: with a farthest distance of 12, the tile 12 steps away is
        // step 0 and the end tile is step 12.
        tile->ProgressionID = farthest - tile->DistanceFromEnd;
        if (tile->ProgressionID >= static_cast<int32_t>(progressionStepTiles->size())) continue;
        auto& list = (*progressionStepTiles)[static_cast<size_t>(tile->ProgressionID)];
        // Main tiles go to the front, so a step that has one starts with it.
        if (tile->Type == TileType::Main && !list.empty())
            list.insert(list.begin(), tile);
        else
            list.push_back(tile);
    }
}

// Returns a pointer into the `from` tile's table, which the next `MeasureWalks` rebuilds, so it
// must not be kept. Null means no known way, an empty path the same tile.
const std::vector<ByteCoord>* StageMap::PathBetween(int fromX, int fromY, int toX, int toY) const {
    if (!OnMap(fromX, fromY) || !OnMap(toX, toY)) return nullptr;
    const LevelTile& from = Map(fromX, fromY);
    const LevelTile& to = Map(toX, toY);
    if (from.Type == TileType::Void || to.Type == TileType::Void || to.TID < 0) return nullptr;
    // A custom room or the home base may have no table: no way is known then.
    const auto index = static_cast<size_t>(to.TID);
    if (index >= from.TilePaths.size() || !from.TilePaths[index]) return nullptr;
    return &*from.TilePaths[index];
}

int32_t StageMap::WalkDistance(int fromX, int fromY, int toX, int toY) const {
    const auto* path = PathBetween(fromX, fromY, toX, toY);
    return path ? static_cast<int32_t>(path->size()) : -1;
}

// Corner neighbours count too when the diagonal is open; two tiles side by side with a wall
// between them do not.
bool StageMap::IsWalkAdjecent(int fromX, int fromY, int toX, int toY) const {
    const auto* path = PathBetween(fromX, fromY, toX, toY);
    return path && path->size() == 1;
}

LevelTile* StageMap::NextStepTowards(const LevelTile* current, const LevelTile* target) const {
    if (!current || !target) return nullptr;
    const auto* path = PathBetween(current->TileX(), current->TileY(), target->TileX(), target->TileY());
    if (!path || path->empty()) return nullptr;
    // Cells are stored column by column, hence x times the height plus y.
    return map[static_cast<size_t>(path->front().X) * MapHeight + static_cast<size_t>(path->front().Y)].get();
}

ByteCoord StageMap::NextStepTowards(ByteCoord current, ByteCoord target) const {
    const auto* path = PathBetween(current.X, current.Y, target.X, target.Y);
    if (path && !path->empty()) return path->front();
    // Without a path this steps straight at the target, walls or not: from (2, 5) towards (6, 1)
    // it gives (3, 4). If both are equal, it returns `current`.
    auto sign = [](int v) { return (v > 0) - (v < 0); };
    return ByteCoord(current.X + sign(target.X - current.X), current.Y + sign(target.Y - current.Y));
}

int32_t StageMap::MaxProgressionStep() const {
    return progressionStepTiles ? static_cast<int32_t>(progressionStepTiles->size()) - 1 : 0;
}

const std::vector<LevelTile*>* StageMap::GetTilesForProgressionStep(int step) const {
    // The home base has no table: no tiles for any step.
    if (!progressionStepTiles || step < 0 || step > MaxProgressionStep()) return nullptr;
    return &(*progressionStepTiles)[static_cast<size_t>(step)];
}

}  // namespace game

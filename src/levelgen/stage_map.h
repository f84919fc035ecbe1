#pragma once
#include "levelgen/level_tile.h"
#include "levelgen/sg_util.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace game {

class RoomGenerator;

/// The ground plan of a stage: the 100 by 100 map of tiles, the grid of walls twice as fine that
/// lies between and beside them, and the walks between tiles, measured once both stand. It answers
/// which tile lies under a world position, whether a side can be passed, and the next step and
/// the distance from one tile to another. Each rebuild makes new tiles and counts up
/// `MapGeneration`, so that whoever keeps a tile can tell that it went with the old map.
class StageMap {
public:
    static constexpr int MapSize = 100;

    StageMap();
    ~StageMap();
    StageMap(const StageMap&) = delete;
    StageMap& operator=(const StageMap&) = delete;

    /// Throws away every tile and wall and lays an empty map of `size` metre tiles, centred on the
    /// world's origin. The tiles tell `owner` when their crowds change.
    void Rebuild(RoomGenerator& owner, float size);
    /// Counted up by every rebuild: tiles kept from another generation are gone.
    std::uint32_t MapGeneration() const { return generation; }

    /// The cell (x, y); both must lie on the map.
    LevelTile& Map(int x, int y) { return *map[static_cast<size_t>(x) * MapHeight + y]; }
    const LevelTile& Map(int x, int y) const { return *map[static_cast<size_t>(x) * MapHeight + y]; }
    bool OnMap(int x, int y) const { return x >= 0 && y >= 0 && x < MapWidth && y < MapHeight; }
    /// The wall cell (column, row) of the grid twice as fine as the map.
    WallDef& Wall(int column, int row) { return walls[static_cast<size_t>(column) * MapHeight * 2 + row]; }
    const WallDef& Wall(int column, int row) const {
        return walls[static_cast<size_t>(column) * MapHeight * 2 + row];
    }
    /// The wall cell on side `direction` of tile (x, y).
    WallDef& WallBeside(int x, int y, int direction) {
        return Wall(2 * x + SGUtil::DirectionX[direction], 2 * y + SGUtil::DirectionY[direction]);
    }

    /// Clamped into the map, so that it always answers a tile.
    LevelTile& GetTile(int x, int y);
    LevelTile& GetTile(ByteCoord coord) { return GetTile(coord.X, coord.Y); }
    LevelTile& GetTile(glm::ivec2 coord) { return GetTile(coord.x, coord.y); }
    LevelTile& GetTile(const glm::vec3& worldPos);
    /// The cell under a world position, not clamped.
    glm::ivec2 WorldToTile(const glm::vec3& worldPos) const;
    ByteCoord WorldToTileBC(const glm::vec3& worldPos) const { return ByteCoord(WorldToTile(worldPos)); }
    /// The cell whose centre lies nearest to a position below the map's root, not clamped: where a
    /// custom room's tile stands.
    glm::ivec2 NearestTile(const glm::vec3& localPos) const;
    /// The centre of tile (x, y).
    glm::vec3 TileToLocal(int x, int y) const;
    /// Halfway between the centres of the first and the last cell; the origin before the first
    /// rebuild.
    glm::vec3 Middle() const;
    /// The Chebyshev distance to the nearest non-void tile within range, or the largest int.
    int32_t HasNonVoidNeighbours(int x, int y, int range) const;
    float TileSize() const { return tileSize; }

    // Walks between tiles, computed once the tiles and walls stand.

    /// Numbers the level's tiles (row by row from the top, so the TIDs run north to south) and
    /// measures the walks from each to every other; with `towardExit`, also the ways in from the
    /// void and the progression toward the end tile.
    void MeasureWalks(bool towardExit);
    void EnumerateTIDs();
    void FloodPathsFor(LevelTile& source);
    void ComputeOutsidePaths();
    void ComputeProgression();
    bool PassableTowards(int x, int y, int dir) const;
    bool PassableDiagonal(int x, int y, int dirX, int dirY) const;
    /// The cells walked after leaving `from`, ending with `to`; none when there is no way.
    const std::vector<ByteCoord>* PathBetween(int fromX, int fromY, int toX, int toY) const;
    bool IsReachable(int fromX, int fromY, int toX, int toY) const {
        return PathBetween(fromX, fromY, toX, toY) != nullptr;
    }
    int32_t WalkDistance(ByteCoord from, ByteCoord to) const {
        return WalkDistance(from.X, from.Y, to.X, to.Y);
    }
    int32_t WalkDistance(int fromX, int fromY, int toX, int toY) const;
    bool IsWalkAdjecent(int fromX, int fromY, int toX, int toY) const;
    LevelTile* NextStepTowards(const LevelTile* current, const LevelTile* target) const;
    ByteCoord NextStepTowards(ByteCoord current, ByteCoord target) const;
    int32_t PathLength() const { return static_cast<int32_t>(TilePath.size()); }
    int32_t MaxPathStep() const { return PathLength() - 1; }
    /// Whether the progression toward the exit was measured; the home base and custom rooms have
    /// none.
    bool HasProgression() const { return progressionStepTiles.has_value(); }
    int32_t MaxProgressionStep() const;
    const std::vector<LevelTile*>* GetTilesForProgressionStep(int step) const;

    int MapWidth = MapSize;
    int MapHeight = MapSize;
    std::vector<LevelTile*> AllTiles;
    std::vector<LevelTile*> TilePath;
    LevelTile* StartTile = nullptr;
    LevelTile* EndTile = nullptr;
    ByteCoord InsideBoxMin{127, 127};
    ByteCoord InsideBoxMax{-128, -128};

private:
    float tileSize = 10;
    glm::vec3 offset{0};
    std::uint32_t generation = 0;
    std::vector<std::unique_ptr<LevelTile>> map;
    std::vector<WallDef> walls;
    std::vector<int32_t> flood;
    std::deque<ByteCoord> floodQueue;
    std::optional<std::vector<std::vector<LevelTile*>>> progressionStepTiles;
};

}  // namespace game

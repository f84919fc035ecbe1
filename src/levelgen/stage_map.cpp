/*
 * Lays the empty tile map and wall grid of a stage and converts between world positions and cells.
 * Rebuild sets the tile size and offset that the conversions rely on, so it comes first. Cells are
 * stored column by column, the order in which Map computes its index.
 */
#include "levelgen/stage_map.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace game {

StageMap::StageMap() = default;
StageMap::~StageMap() = default;

void StageMap::Rebuild(RoomGenerator& owner, float size) {
    ++generation;
    tileSize = size;
    MapWidth = MapSize;
    MapHeight = MapSize;
    // Puts the centre of tile (50, 50) on the origin: with 10 metre tiles the offset is -500 and
    // the last centre lies at 490.
    offset = glm::vec3(tileSize * -(MapSize / 2), 0, tileSize * -(MapSize / 2));
    // Nothing of the map may point into the tiles that go with it.
    AllTiles.clear();
    TilePath.clear();
    StartTile = nullptr;
    EndTile = nullptr;
    // The box starts inside out, with its minimum above its maximum, so the first tile added by a
    // min and max sets both corners.
    InsideBoxMin = ByteCoord(127, 127);
    InsideBoxMax = ByteCoord(-128, -128);
    progressionStepTiles.reset();
    map.clear();
    map.reserve(static_cast<size_t>(MapWidth) * MapHeight);
    // The x loop must stay outside: Map finds a tile at x * MapHeight + y.
    for (int x = 0; x < MapWidth; ++x)
        for (int y = 0; y < MapHeight; ++y) {
            auto tile = std::make_unique<LevelTile>(&owner);
            tile->Size = tileSize;
            tile->Center = TileToLocal(x, y);
            tile->SetTileX(x);
            tile->SetTileY(y);
            map.push_back(std::move(tile));
        }
    // Twice the width times twice the height makes four wall cells for each tile.
    walls.assign(static_cast<size_t>(MapWidth) * MapHeight * 4, WallDef{});
}

LevelTile& StageMap::GetTile(int x, int y) {
    return Map(std::clamp(x, 0, MapWidth - 1), std::clamp(y, 0, MapHeight - 1));
}

LevelTile& StageMap::GetTile(const glm::vec3& worldPos) {
    return GetTile(WorldToTile(worldPos));
}

glm::ivec2 StageMap::WorldToTile(const glm::vec3& worldPos) const {
    // Offsets point at tile centres, so half a tile is added before cutting. With 10 metre tiles,
    // x = 4 gives (4 + 500 + 5) / 10 = 50.9, tile 50.
    return {static_cast<int>((worldPos.x - offset.x + tileSize / 2) / tileSize),
            static_cast<int>((worldPos.z - offset.z + tileSize / 2) / tileSize)};
}

glm::ivec2 StageMap::NearestTile(const glm::vec3& localPos) const {
    return {static_cast<int>(std::nearbyint((localPos.x - offset.x) / tileSize)),
            static_cast<int>(std::nearbyint((localPos.z - offset.z) / tileSize))};
}

glm::vec3 StageMap::TileToLocal(int x, int y) const {
    return offset + glm::vec3(static_cast<float>(x) * tileSize, 0, static_cast<float>(y) * tileSize);
}

glm::vec3 StageMap::Middle() const {
    return map.empty() ? glm::vec3(0) : (Map(0, 0).Center + Map(MapWidth - 1, MapHeight - 1).Center) * 0.5f;
}

// The tile itself counts, so a non-void one answers 0. The square is cut off at the map's edge.
int32_t StageMap::HasNonVoidNeighbours(int x, int y, int range) const {
    int32_t best = std::numeric_limits<int32_t>::max();
    const int x0 = std::max(x - range, 0), x1 = std::min(x + range, MapWidth - 1);
    const int y0 = std::max(y - range, 0), y1 = std::min(y + range, MapHeight - 1);
    for (int i = x0; i <= x1; ++i)
        for (int j = y0; j <= y1; ++j)
            if (Map(i, j).Type != TileType::Void)
                best = std::min(best, std::max(std::abs(i - x), std::abs(j - y)));
    return best;
}

}  // namespace game

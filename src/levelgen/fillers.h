#pragma once
#include "levelgen/generation_task.h"
#include "levelgen/level_tile.h"

#include <array>
#include <memory>
#include <optional>

namespace engine {
class Template;
}

namespace game {

class FastRandom;
class KitDescriptor;

/// Builds a tile of the kit on every cell of the level, after serving the tiles that others
/// asked for.
class PathFiller : public ITileFiller {
public:
    int32_t Priority() const override { return 0; }
    std::string Name() const override { return "Main tile filler"; }
    void Perform(RoomGenerator& gen) override;

    /// Builds the tile at (x, y); false when it was built already or, with a filter, when no tile
    /// fits. `pathBasedStartEnd` takes the start and the end from the path's steps rather than from
    /// the chosen tile.
    static bool FillTile(RoomGenerator& gen, FastRandom& rnd, int x, int y, bool pathBasedStartEnd,
                         TileFilter* filter = nullptr);
    static bool CanTileFitInto(RoomGenerator& gen, const ATileDescriptor& tile, int x, int y,
                               bool ignoreStartEnd = false);
    /// How many rotations the tile may stand in at (x, y); they are written to `orientations`.
    static int CheckTileAgainstPosition(RoomGenerator& gen, const ATileDescriptor& tile, int x, int y,
                                        std::array<int, 4>* orientations = nullptr,
                                        bool ignoreStartEnd = false, bool ignoreRegularSelection = false);
    static std::optional<ObjectOrientation> PickTileFor(RoomGenerator& gen, FastRandom& rnd, int x, int y,
                                                        bool ignoreStartEnd = false,
                                                        const TileFilter* filter = nullptr);
    static std::optional<ObjectOrientation> PickTileFrom(
        RoomGenerator& gen, FastRandom& rnd, int x, int y,
        const std::vector<std::shared_ptr<engine::Template>>& tiles);
};

/// Surrounds the level with outside tiles, with trees and foliage on them.
class VoidFiller : public ITileFiller {
public:
    int32_t Priority() const override { return -100; }
    std::string Name() const override { return "Void filler"; }
    void Perform(RoomGenerator& gen) override;

    /// Puts an outside tile at (x, y) when it lies within the kit's border of the level: the
    /// given template, or one chosen for the place.
    static bool PutVoidTile(RoomGenerator& gen, int x, int y,
                            std::shared_ptr<engine::Template> tile = nullptr);
    static std::shared_ptr<engine::Template> PickOutsideTileFor(RoomGenerator& gen, const KitDescriptor& kit,
                                                                FastRandom& rnd, int x, int y, int distance);
    /// False when a neighbour is a safe tile.
    static bool CheckNeighbourTileSafeness(RoomGenerator& gen, int x, int y);
};

/// The home base builds only the tiles its script reserved, through FillTile.
class BaseFiller : public ITileFiller {
public:
    int32_t Priority() const override { return 0; }
    std::string Name() const override { return "Main base filler"; }
    void Perform(RoomGenerator&) override {}

    static bool FillTile(RoomGenerator& gen, FastRandom& rnd, int x, int y, bool pathBasedStartEnd,
                         TileFilter* filter = nullptr);
};

}  // namespace game

namespace game {
/// The middle of the tile's side in a direction; the centre itself for no direction.
glm::vec3 TowardSide(const glm::vec3& center, int direction, float tileSize);
std::string_view TileTypeName(TileType type);
}  // namespace game

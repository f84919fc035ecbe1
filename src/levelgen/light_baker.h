#pragma once
#include "engine/graphics/image.h"

#include <glm/vec4.hpp>

#include <cstdint>
#include <memory>

namespace game {

class StageMap;

/// Bakes the small light picture of one tile's ground: an ambient base, soft cloud shadows from
/// the stored noise table, and pools of light from the point lights of the tile and its eight
/// neighbours. Row 0 and column 0 lie at the tile's +z and +x edges.
class LightBaker {
public:
    /// The picture of the tile at (tileX, tileY) of the map, `resolution` pixels a side.
    /// `ambient` is the scene's ambient colour; the generator passes its kit's light, ambient and
    /// cloud multipliers as the three scales.
    static engine::Image BakeFor(const StageMap& map, const glm::vec4& ambient, int32_t tileX, int32_t tileY,
                                 int32_t resolution, float globalScale = 0.25f, float ambientScale = 0,
                                 float cloudIntensity = 0.1f);

    /// The pictures of every tile that has a ground, laid side by side into one picture of the
    /// stage's ground, the way the renderer adds it to whatever lies flat there: its first row at
    /// -z, its first column at -x. Tiles without a ground stay black.
    struct Ground {
        std::shared_ptr<engine::Image> picture;
        /// x and z of the picture's corner, then its width and depth; its pixels' centres lie where
        /// the tiles' pictures were sampled.
        glm::vec4 area{0};
        float height = 0;
        int32_t resolution = 0;  ///< pixels a tile side
        int32_t tiles = 0;       ///< tiles baked
    };
    /// Bakes the ground of the whole map at `resolution` pixels a tile side, or at half of that
    /// (and so on) where the picture would be wider than `largest` pixels; the picture is empty
    /// when no tile has a ground. The point lights it bakes are marked `baked`.
    static Ground BakeGround(const StageMap& map, const glm::vec4& ambient, int32_t resolution,
                             float globalScale, float ambientScale, float cloudIntensity,
                             int32_t largest = 2048);
};

}  // namespace game

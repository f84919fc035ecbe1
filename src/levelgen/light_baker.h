#pragma once
#include "engine/graphics/image.h"

#include <glm/vec4.hpp>

#include <cstdint>

namespace game {

class RoomGenerator;

/// Bakes the small light picture of one tile's ground: an ambient base, soft cloud shadows from
/// the stored noise table, and pools of light from the point lights of the tile and its eight
/// neighbours. Row 0 and column 0 lie at the tile's +z and +x edges.
class LightBaker {
public:
    /// The picture of the tile at (tileX, tileY) of the generator's map, `resolution` pixels a side.
    /// `ambient` is the scene's ambient colour; the generator passes its kit's light, ambient and
    /// cloud multipliers as the three scales.
    static engine::Image BakeFor(const RoomGenerator& map, const glm::vec4& ambient, int32_t tileX,
                                 int32_t tileY, int32_t resolution, float globalScale = 0.25f,
                                 float ambientScale = 0, float cloudIntensity = 0.1f);
};

}  // namespace game

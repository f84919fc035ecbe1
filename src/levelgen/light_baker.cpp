#include "levelgen/light_baker.h"

#include "engine/graphics/light.h"
#include "engine/scene/node.h"
#include "levelgen/level_tile.h"
#include "levelgen/room_generator.h"
#include "levelgen/static_perlin.h"
#include "levelgen/tile_descriptor.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace game {
namespace {

/// The lights under a tile's descriptor, added to `lights`; a void tile or one without a
/// descriptor has none.
void CollectLights(const LevelTile& tile, std::vector<engine::Ref<engine::Light>>& lights) {
    if (tile.Type == TileType::Void || !tile.TileObject) return;
    for (auto& light : tile.TileObject->Owner().GetComponentsInChildren<engine::Light>(true))
        lights.push_back(light);
}

}  // namespace

engine::Image LightBaker::BakeFor(const RoomGenerator& map, const glm::vec4& ambient, int32_t tileX,
                                  int32_t tileY, int32_t resolution, float globalScale, float ambientScale,
                                  float cloudIntensity) {
    resolution = std::max(resolution, 1);
    const LevelTile& tile = map.Map(tileX, tileY);
    const glm::vec3 center = tile.Center;
    const float size = tile.Size;
    const float edge = size / static_cast<float>(resolution);

    // Halfway towards the grey of the same brightness, then scaled.
    float brightness = 0.299f * ambient.x + 0.587f * ambient.y + 0.114f * ambient.z;
    glm::vec4 base = (ambient + (glm::vec4(brightness) - ambient) * 0.5f) * ambientScale;
    std::vector<glm::vec4> colors(static_cast<size_t>(resolution) * static_cast<size_t>(resolution), base);

    std::vector<engine::Ref<engine::Light>> lights;
    CollectLights(tile, lights);
    static constexpr int32_t neighbours[8][2] = {{1, 0},   {-1, 0}, {0, 1},  {0, -1},
                                                 {-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
    for (const auto& [dx, dy] : neighbours)
        if (map.OnMap(tileX + dx, tileY + dy)) CollectLights(map.Map(tileX + dx, tileY + dy), lights);

    auto point = [&](int32_t row, int32_t column) {
        return glm::vec3(center.x + size / 2 - edge * static_cast<float>(column), center.y,
                         center.z + size / 2 - edge * static_cast<float>(row));
    };
    for (int32_t i = 0; i < resolution; ++i)
        for (int32_t j = 0; j < resolution; ++j) {
            glm::vec3 at = point(i, j);
            float noise = StaticPerlin::Get(at.x, at.z);
            float cloud = std::clamp((noise - 0.4f) / 0.3f, 0.0f, 1.0f) * cloudIntensity;
            colors[static_cast<size_t>(i * resolution + j)] += glm::vec4(cloud);
        }
    for (const auto& light : lights) {
        if (!light || !light->IsActiveAndEnabled()) continue;
        glm::vec3 position = light->Owner().WorldPosition();
        glm::vec4 color = light->color;
        float intensity = light->intensity, range = light->range;
        for (int32_t i = 0; i < resolution; ++i)
            for (int32_t j = 0; j < resolution; ++j) {
                float v = 1 - glm::distance(point(i, j), position) / (2 * range);
                if (v <= 0) continue;
                colors[static_cast<size_t>(i * resolution + j)] +=
                    color * (intensity * std::pow(v, 4.0f) * globalScale);
            }
    }

    engine::Image image;
    image.width = image.height = resolution;
    image.pixels.reserve(colors.size() * 4);
    auto channel = [](float value) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
    };
    for (const auto& color : colors) {
        image.pixels.push_back(channel(color.x));
        image.pixels.push_back(channel(color.y));
        image.pixels.push_back(channel(color.z));
        image.pixels.push_back(255);
    }
    return image;
}

}  // namespace game

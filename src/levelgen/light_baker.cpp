/*
 * Bakes the light falling on the level's floor into pictures. One tile's picture starts from a
 * softened ambient colour, gains cloud noise, then the lamps of the tile and its eight neighbours,
 * and is cut to bytes at the end. The ground bake finds the rectangle of placed tiles, bakes each
 * one that way and turns it into place in a single picture. Then it marks the point lights as
 * baked and reports where in the world the picture lies.
 */
#include "levelgen/light_baker.h"

#include "engine/graphics/light.h"
#include "engine/scene/node.h"
#include "levelgen/level_tile.h"
#include "levelgen/stage_map.h"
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
    // A void tile can still have a descriptor. `BakeGround` then bakes a picture for it, lit by
    // its neighbours' lamps but not by its own, and those lamps are not marked as baked either.
    if (tile.Type == TileType::Void || !tile.TileObject) return;
    for (auto& light : tile.TileObject->Owner().GetComponentsInChildren<engine::Light>(true))
        lights.push_back(light);
}

}  // namespace

// The tile must be on the map, as it is looked up unchecked. Row 0 of the result lies at the
// tile's +z edge and column 0 at its +x edge.
engine::Image LightBaker::BakeFor(const StageMap& map, const glm::vec4& ambient, int32_t tileX, int32_t tileY,
                                  int32_t resolution, float globalScale, float ambientScale,
                                  float cloudIntensity) {
    // Guards the division below against zero.
    resolution = std::max(resolution, 1);
    const LevelTile& tile = map.Map(tileX, tileY);
    const glm::vec3 center = tile.Center;
    const float size = tile.Size;
    const float edge = size / static_cast<float>(resolution);

    // Halfway towards the grey of the same brightness, then scaled.
    float brightness = 0.299f * ambient.x + 0.587f * ambient.y + 0.114f * ambient.z;
    // With ambient (1, 0, 0) the brightness is 0.299, so the base is (0.65, 0.15, 0.15) before
    // scaling.
    glm::vec4 base = (ambient + (glm::vec4(brightness) - ambient) * 0.5f) * ambientScale;
    std::vector<glm::vec4> colors(static_cast<size_t>(resolution) * static_cast<size_t>(resolution), base);

    std::vector<engine::Ref<engine::Light>> lights;
    CollectLights(tile, lights);
    // Neighbours are included so that lamplight carries over tile borders. Lamps two or more tiles
    // away are left out, however far they reach.
    static constexpr int32_t neighbours[8][2] = {{1, 0},   {-1, 0}, {0, 1},  {0, -1},
                                                 {-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
    for (const auto& [dx, dy] : neighbours)
        if (map.OnMap(tileX + dx, tileY + dy)) CollectLights(map.Map(tileX + dx, tileY + dy), lights);

    // With size 10, resolution 4 and the centre at 0, the columns stand at x = 5, 2.5, 0 and -2.5.
    // The edge at -5 is left to the next tile's column 0, so no point is sampled twice.
    auto point = [&](int32_t row, int32_t column) {
        return glm::vec3(center.x + size / 2 - edge * static_cast<float>(column), center.y,
                         center.z + size / 2 - edge * static_cast<float>(row));
    };
    for (int32_t i = 0; i < resolution; ++i)
        for (int32_t j = 0; j < resolution; ++j) {
            glm::vec3 at = point(i, j);
            // Sampling by world position lets the clouds run on unbroken from tile to tile.
            float noise = StaticPerlin::Get(at.x, at.z);
            // Noise up to 0.4 adds nothing and from 0.7 adds the full intensity; 0.55 adds half of
            // it.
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
                // Light reaches twice the lamp's range, with height counted in the distance. At
                // exactly the range, v is 0.5 and the fourth power leaves 0.0625 of the strength.
                float v = 1 - glm::distance(point(i, j), position) / (2 * range);
                // Without this skip, points out of reach would light up again, since an even power
                // turns a negative v positive.
                if (v <= 0) continue;
                colors[static_cast<size_t>(i * resolution + j)] +=
                    color * (intensity * std::pow(v, 4.0f) * globalScale);
            }
    }

    engine::Image image;
    image.width = image.height = resolution;
    image.pixels.reserve(colors.size() * 4);
    auto channel = [](float value) {
        // Sums may pass 1 where lamps overlap, so they are clamped only here, after everything has
        // been added.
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

LightBaker::Ground LightBaker::BakeGround(const StageMap& map, const glm::vec4& ambient, int32_t resolution,
                                          float globalScale, float ambientScale, float cloudIntensity,
                                          int32_t largest) {
    Ground ground;
    // Both corners start beyond the opposite end, so the first placed tile sets them. If none is
    // found, `high` stays at -1 and the empty ground is returned.
    glm::ivec2 low(map.MapWidth, map.MapHeight), high(-1);
    for (int x = 0; x < map.MapWidth; ++x)
        for (int y = 0; y < map.MapHeight; ++y)
            if (map.Map(x, y).TileObject) {
                low = glm::min(low, glm::ivec2(x, y));
                high = glm::max(high, glm::ivec2(x, y));
            }
    if (high.x < 0) return ground;
    const glm::ivec2 tiles = high - low + 1;
    resolution = std::max(resolution, 1);
    // Halves until the longer side fits: 40 tiles at 64 pixels make 2560, so a limit of 2048 gives
    // 32 and 1280. It stops at one pixel per tile, even if that is still over the limit.
    while (resolution > 1 && std::max(tiles.x, tiles.y) * resolution > largest)
        resolution /= 2;
    const float size = map.TileSize();
    const float edge = size / static_cast<float>(resolution);

    auto picture = std::make_shared<engine::Image>();
    picture->width = tiles.x * resolution;
    picture->height = tiles.y * resolution;
    // Cells without a tile keep this fill and end up opaque black.
    picture->pixels.assign(static_cast<size_t>(picture->width) * static_cast<size_t>(picture->height) * 4, 0);
    for (size_t alpha = 3; alpha < picture->pixels.size(); alpha += 4)
        picture->pixels[alpha] = 255;
    for (int x = low.x; x <= high.x; ++x)
        for (int y = low.y; y <= high.y; ++y) {
            if (!map.Map(x, y).TileObject) continue;
            const engine::Image tile =
                BakeFor(map, ambient, x, y, resolution, globalScale, ambientScale, cloudIntensity);
            // The tile's row 0 and column 0 lie at its +z and +x edges: both run backwards here.
            const int left = (x - low.x) * resolution, top = (y - low.y) * resolution;
            for (int i = 0; i < resolution; ++i) {
                // The picture's rows grow towards +z and its columns towards +x. At resolution 4,
                // the tile's pixel (0, 0) lands in row 3, column 3 of its block.
                const int row = top + resolution - 1 - i;
                for (int j = 0; j < resolution; ++j) {
                    const int column = left + resolution - 1 - j;
                    const auto from = static_cast<size_t>((i * resolution + j) * 4);
                    const auto to = (static_cast<size_t>(row) * static_cast<size_t>(picture->width) +
                                     static_cast<size_t>(column)) *
                                    4;
                    std::copy_n(tile.pixels.begin() + static_cast<std::ptrdiff_t>(from), 4,
                                picture->pixels.begin() + static_cast<std::ptrdiff_t>(to));
                }
            }
            ++ground.tiles;
        }
    // What the picture holds must not light the ground a second time.
    for (int x = low.x; x <= high.x; ++x)
        for (int y = low.y; y <= high.y; ++y) {
            std::vector<engine::Ref<engine::Light>> lights;
            CollectLights(map.Map(x, y), lights);
            for (auto& light : lights)
                if (light && light->IsActiveAndEnabled() && light->kind == engine::LightKind::Point)
                    light->baked = true;
        }
    // The cell at this corner may itself hold no tile, so its `Center` has to be valid all the
    // same. With size 10 and resolution 4, the area starts 1.25 inside the corner on both axes.
    const glm::vec3 corner = map.Map(low.x, low.y).Center - glm::vec3(size / 2, 0, size / 2);
    // A tile's pixel stands for the point at its far corner from the tile's +x +z edges, half a
    // pixel from the centre of the pixel that holds it here.
    ground.area =
        glm::vec4(corner.x + edge / 2, corner.z + edge / 2, static_cast<float>(picture->width) * edge,
                  static_cast<float>(picture->height) * edge);
    // One height serves the whole picture, taken from the corner cell.
    ground.height = corner.y;
    // This is the resolution really used, which may be lower than the one asked for.
    ground.resolution = resolution;
    ground.picture = std::move(picture);
    return ground;
}

}  // namespace game

/*
 * Checks the baked ground light from its noise up to the picture of a whole stage. The noise table
 * is tested first, because the expected cloud brightness of every later pixel is computed from it.
 * The fixture then generates a stage, turns its own lights off and bakes single tiles, so that
 * clouds, ambient and one added light can each be worked out by hand. The last test compares the
 * stage's joined picture with those single tiles, at the spot where a lookup by world position
 * lands.
 */
#include "levelgen/light_baker.h"
#include "engine/graphics/light.h"
#include "levelgen/level_tile.h"
#include "levelgen/static_perlin.h"
#include "levelgen/tile_descriptor.h"
#include "stage_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using game::LightBaker;
using game::StaticPerlin;

TEST(StaticPerlin, HoldsTheDesignersValuesAndWrapsBothWays) {
    const struct {
        int32_t row;
        float first, tenth;
    } given[] = {{0, 0.741f, 0.404f},
                 {1, 0.722f, 0.459f},
                 {2, 0.518f, 0.475f},
                 {64, 0.482f, 0.635f},
                 {127, 0.722f, 0.322f}};
    for (const auto& [row, first, tenth] : given) {
        EXPECT_FLOAT_EQ(StaticPerlin::Get(0, row), first) << row;
        EXPECT_FLOAT_EQ(StaticPerlin::Get(9, row), tenth) << row;
    }
    // The table repeats every 128 cells in both directions, for negative positions too: -130 + 256
    // = 126.
    EXPECT_EQ(StaticPerlin::Get(128, 0), StaticPerlin::Get(0, 0));
    EXPECT_EQ(StaticPerlin::Get(-1, 0), StaticPerlin::Get(127, 0));
    EXPECT_EQ(StaticPerlin::Get(5, -130), StaticPerlin::Get(5, 126));
    // A position between two cells blends them, so halfway gives their mean.
    EXPECT_FLOAT_EQ(StaticPerlin::Get(0.5f, 0.0f), (StaticPerlin::Get(0, 0) + StaticPerlin::Get(1, 0)) / 2);

    // A smooth picture with the designers' statistics.
    double sum = 0, squares = 0, steps = 0;
    float lowest = 1, highest = 0;
    for (int32_t y = 0; y < 128; ++y)
        for (int32_t x = 0; x < 128; ++x) {
            float v = StaticPerlin::Get(x, y);
            sum += v;
            squares += v * v;
            // At x = 127 the neighbour is column 0 again, so the seam counts towards the
            // smoothness as well.
            steps += std::abs(v - StaticPerlin::Get(x + 1, y));
            lowest = std::min(lowest, v);
            highest = std::max(highest, v);
        }
    double mean = sum / (128 * 128);
    EXPECT_NEAR(mean, 0.521, 0.01);
    // The standard deviation, as the mean of the squares less the square of the mean.
    EXPECT_NEAR(std::sqrt(squares / (128 * 128) - mean * mean), 0.164, 0.01);
    EXPECT_LT(steps / (128 * 128), 0.08);
    EXPECT_GE(lowest, 0.0f);
    EXPECT_LE(highest, 0.996f);
}

/// A generated stage whose own lights are all off, and one of its ground tiles.
class Baking : public testing::Test {
protected:
    // Lights that come with the tiles would add to the pixels and upset the sums worked out in the
    // tests. The search takes in inactive nodes too, and tiles without an object are passed over.
    void SetUp() override {
        ASSERT_TRUE(stage.built);
        for (auto* each : stage.gen->AllTiles)
            if (each->TileObject)
                for (auto& light : each->TileObject->Owner().GetComponentsInChildren<engine::Light>(true))
                    light->SetEnabled(false);
        tile = stage.gen->StartTile;
        ASSERT_TRUE(tile);
    }
    // By default there is no ambient, which leaves clouds and lights. The fixed 0.25 scales every
    // light and the 0.1 is the full strength of a cloud.
    engine::Image Bake(const glm::vec4& ambient = glm::vec4(0), float ambientScale = 0) {
        return LightBaker::BakeFor(*stage.gen, ambient, tile->Coord.X, tile->Coord.Y, Resolution, 0.25f,
                                   ambientScale, 0.1f);
    }
    /// The world point of pixel (row, column).
    glm::vec3 Point(int32_t row, int32_t column) const {
        // Pixel (0, 0) lies at the tile's corner with the largest x and z, and both fall as column
        // and row rise. Pixel 8 of 16 is therefore exactly at the centre, and the last one is a
        // step short of the far edge.
        float edge = tile->Size / Resolution;
        return {tile->Center.x + tile->Size / 2 - edge * static_cast<float>(column), tile->Center.y,
                tile->Center.z + tile->Size / 2 - edge * static_cast<float>(row)};
    }
    // Takes the row first, while Image::At takes the column first.
    static int32_t Red(const engine::Image& image, int32_t row, int32_t column) {
        return image.At(column, row).x;
    }

    static constexpr int32_t Resolution = 16;
    test::GeneratedStage stage{7};
    game::LevelTile* tile = nullptr;
};

TEST_F(Baking, WithoutAmbientOrLightsThePictureIsTheCloudsAlone) {
    auto image = Bake();
    ASSERT_EQ(image.width, Resolution);
    for (int32_t i = 0; i < Resolution; i += 5)
        for (int32_t j = 0; j < Resolution; j += 3) {
            auto at = Point(i, j);
            float noise = StaticPerlin::Get(at.x, at.z);
            // At or below 0.4 no cloud, at or above 0.7 the whole intensity.
            float cloud = std::clamp((noise - 0.4f) / 0.3f, 0.0f, 1.0f) * 0.1f;
            // For example, noise of 0.55 gives half a cloud: 0.5 * 0.1 * 255 = 12.75, stored as
            // 13.
            EXPECT_EQ(Red(image, i, j), std::lround(cloud * 255)) << i << " " << j;
            EXPECT_EQ(image.At(j, i).x, image.At(j, i).z);
        }
    // The ambient base: halfway to its grey, then scaled.
    auto lit = Bake(glm::vec4(1, 0, 0, 1), 0.5f);
    // The grey weight of pure red. Halfway from 1 to 0.299 is 0.6495, and the scale of 0.5 makes
    // it about 0.325, or 83 of 255 before the clouds are added.
    float brightness = 0.299f;
    EXPECT_EQ(Red(lit, 0, 0),
              std::lround(((1 + (brightness - 1) * 0.5f) * 0.5f + Red(image, 0, 0) / 255.0f) * 255));
}

TEST_F(Baking, ALightAddsItsWholeColourWhereItStandsAndNothingFromTwiceItsRange) {
    // Baked before the lantern exists, as the base that the light must add to.
    auto clouds = Bake();
    auto node = stage.app.ActiveScene().CreateNode("Lantern");
    node->SetParent(tile->TileObject->GetNode());
    node->SetWorldPosition(Point(8, 8));
    auto light = node->AddComponent<engine::Light>();
    light->color = glm::vec4(0.4f, 0.4f, 0.4f, 1);
    // 0.4 * 2 * 0.25 = 0.2, which is 51 of the 255 levels on top of the clouds.
    light->intensity = 2;
    light->range = 1;
    auto lit = Bake();
    // At the light: its colour times its intensity and the global scale, 0.2.
    EXPECT_EQ(Red(lit, 8, 8), std::lround((Red(clouds, 8, 8) / 255.0f + 0.2f) * 255));
    // Two ranges away and more: nothing.
    float edge = tile->Size / Resolution;
    // The small margin leaves out points that rounding puts right at the border of twice the
    // range.
    for (int32_t i = 0; i < Resolution; ++i)
        for (int32_t j = 0; j < Resolution; ++j)
            if (glm::distance(Point(i, j), Point(8, 8)) >= 2 * light->range + edge * 0.01f)
                EXPECT_EQ(Red(lit, i, j), Red(clouds, i, j)) << i << " " << j;
    light->SetEnabled(false);
    EXPECT_EQ(Bake().pixels, clouds.pixels) << "a light that is off counts for nothing";
}

TEST_F(Baking, TheStagesGroundHoldsEachTilesPictureWhereTheRendererLooksItUp) {
    auto node = stage.app.ActiveScene().CreateNode("Lantern");
    node->SetParent(tile->TileObject->GetNode());
    // One unit inside the edge towards larger x, with a range of 3, so the light spills over into
    // the tile beside.
    node->SetWorldPosition(tile->Center + glm::vec3(tile->Size / 2 - 1, 0, 0));
    auto light = node->AddComponent<engine::Light>();
    light->range = 3;
    auto off = stage.app.ActiveScene().CreateNode("Spare lantern");
    off->SetParent(tile->TileObject->GetNode());
    auto spare = off->AddComponent<engine::Light>();
    spare->SetEnabled(false);
    auto ground = LightBaker::BakeGround(*stage.gen, glm::vec4(0), Resolution, 0.25f, 0, 0.1f);
    ASSERT_TRUE(ground.picture);
    // The light in the picture no longer lights the ground itself; the one that was off still will.
    EXPECT_TRUE(light->baked);
    EXPECT_FALSE(spare->baked);
    const engine::Image& picture = *ground.picture;
    EXPECT_EQ(ground.resolution, Resolution);
    // The start tile, the one its lantern's light spills into, and one far off.
    const game::LevelTile* far = stage.gen->AllTiles.back();
    const game::LevelTile* beside = &stage.gen->Map(tile->Coord.X + 1, tile->Coord.Y);
    const game::LevelTile* start = tile;
    for (const game::LevelTile* each : {start, beside, far}) {
        // A tile without an object is skipped, which may happen to the neighbour or the last tile
        // in the list.
        if (!each->TileObject) continue;
        // The lantern is already marked as baked here, and BakeFor must still count it, or its
        // picture would lack the light that the ground's picture holds.
        auto own = LightBaker::BakeFor(*stage.gen, glm::vec4(0), each->Coord.X, each->Coord.Y, Resolution,
                                       0.25f, 0, 0.1f);
        const float edge = each->Size / Resolution;
        for (int32_t i = 0; i < Resolution; i += 3)
            for (int32_t j = 0; j < Resolution; j += 2) {
                glm::vec3 at(each->Center.x + each->Size / 2 - edge * static_cast<float>(j), 0,
                             each->Center.z + each->Size / 2 - edge * static_cast<float>(i));
                // The texel whose centre is the point, as a linear lookup reads it.
                float column = (at.x - ground.area.x) / ground.area.z * static_cast<float>(picture.width);
                // The area keeps its corner in x and y and its extent in z and w, so its y is a
                // world z.
                float row = (at.z - ground.area.y) / ground.area.w * static_cast<float>(picture.height);
                // A fraction of one half means the middle of a texel, where a linear lookup
                // returns that texel alone. Anything else would blend in its neighbours, and the
                // exact comparison below would no longer speak for what the renderer shows.
                ASSERT_NEAR(column - std::floor(column), 0.5f, 0.01f);
                ASSERT_NEAR(row - std::floor(row), 0.5f, 0.01f);
                EXPECT_EQ(picture.At(static_cast<int>(column), static_cast<int>(row)), own.At(j, i))
                    << each->Coord.X << "," << each->Coord.Y << " pixel " << i << " " << j;
            }
    }
    EXPECT_GT(ground.tiles, static_cast<int32_t>(stage.gen->AllTiles.size()) - 1)
        << "the tiles beyond the walls have ground too";

    // Too wide a picture bakes at half the resolution, and half again.
    auto coarse =
        LightBaker::BakeGround(*stage.gen, glm::vec4(0), Resolution, 0.25f, 0, 0.1f, picture.width / 3);
    // With a third of the width allowed, half is still too wide and a quarter fits, so the
    // resolution goes from 16 to 8 to 4.
    EXPECT_EQ(coarse.resolution, Resolution / 4);
    EXPECT_EQ(coarse.picture->width, picture.width / 4);
}

}  // namespace

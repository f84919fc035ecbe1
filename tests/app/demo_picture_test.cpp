// The program's graveyard tile, drawn offscreen as a player would see it and compared loosely
// with the stored picture.
#include "app/demo_scene.h"
#include "app/picture_rig.h"
#include "engine/graphics/image.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

/// Stored pictures sit beside the tests' sources.
std::filesystem::path DataFolder() {
    return std::filesystem::path(DEADACRE_TESTS_SOURCE) / "app" / "data";
}

TEST(DemoPicture, DrawsTheGraveyardLikeTheStoredPicture) {
    test::PictureRig rig;
    ASSERT_TRUE(rig.picture) << rig.error;
    app::BuildDemoScene(rig.Scene());
    // Long enough for the zombie to walk and the first burst of sparks to fly.
    rig.Frames(40, true);
    const engine::Image drawn = rig.picture->ReadFrame();
    ASSERT_EQ(drawn.width, 540);
    ASSERT_EQ(drawn.height, 960);
    const auto out = std::filesystem::path(testing::TempDir()) / "demo_graveyard.png";
    ASSERT_TRUE(drawn.SavePng(out.string()));
    const auto stored = DataFolder() / "demo_graveyard.png";
    if (std::getenv("DEADACRE_STORE_PICTURES")) {
        ASSERT_TRUE(drawn.SavePng(stored.string()));
        GTEST_SKIP() << "stored " << stored;
    }
    const engine::Image expected = engine::Image::LoadPng(stored.string());
    // Drivers differ in the last bits of their rounding and in the edges of shadows: a few
    // pixels may stray, but not a thing that moved or changed its colour.
    EXPECT_LT(engine::ImageDifference(drawn, expected, 24), 0.02f) << "drawn: " << out;
}

}  // namespace

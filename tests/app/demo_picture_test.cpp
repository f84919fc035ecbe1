// The program's graveyard tile, drawn offscreen as a player would see it and compared loosely
// with the stored picture.
#include "app/demo_scene.h"
#include "engine/graphics/image.h"
#include "engine/scene/application.h"
#include "platform/picture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

constexpr double kFrame = 1.0 / 60;

/// Stored pictures sit beside the tests' sources.
std::filesystem::path DataFolder() {
    return std::filesystem::path(DEADACRE_TESTS_SOURCE) / "app" / "data";
}

TEST(DemoPicture, DrawsTheGraveyardLikeTheStoredPicture) {
    std::string error;
    auto picture = platform::Picture::Open(540, 960, true, error);
    ASSERT_TRUE(picture) << error;
    engine::Application app;
    app.SetHasPicture(true);
    double clock = 0;
    app.SetClock([&clock] { return clock; });
    app::BuildDemoScene(app.ActiveScene());
    // Long enough for the zombie to walk and the first burst of sparks to fly.
    for (int i = 0; i < 40; ++i) {
        picture->PumpEvents(app);
        clock += kFrame;
        app.Step(kFrame);
        picture->Draw(app);
    }
    const engine::Image drawn = picture->ReadFrame();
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

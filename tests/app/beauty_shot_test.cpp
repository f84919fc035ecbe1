// A developer's still of the graveyard, taken with Ctrl+Alt+S through the beauty camera: a crow
// on a headstone, one in flight and a bolt of lightning in the view. The still is kept in the
// test's folder to be looked at.
#include "app/picture_rig.h"
#include "engine/base/log.h"
#include "engine/content/content.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/image.h"
#include "engine/scene/input.h"
#include "flow/level/ambient_animals.h"
#include "presentation/camera/beauty_shot_camera.h"
#include "presentation/markers/electrical_arc.h"
#include "support/log_guard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> Stills(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder))
        found.push_back(entry.path());
    return found;
}

void Press(test::PictureRig& rig, std::initializer_list<const char*> keys) {
    for (const char* key : keys)
        engine::Input::FeedKey(key, true);
    rig.Frames(1, true);
    for (const char* key : keys)
        engine::Input::FeedKey(key, false);
    rig.Frames(1, true);
}

TEST(BeautyShot, CtrlAltSSavesTheViewAsAPngNamedByTheMoment) {
    test::PictureRig rig;
    ASSERT_TRUE(rig.picture) << rig.error;
    auto& scene = rig.Scene();
    app::BuildDemoScene(scene);
    // Two crows by the graves (one takes off at once) and a bolt across the path.
    auto crows = engine::Content::LoadTemplate("templates/props/crow");
    auto perched = engine::Instantiate(*crows);
    perched->SetWorldPosition({-1.9f, 0.9f, 2.5f});
    auto flying = engine::Instantiate(*crows);
    flying->SetWorldPosition({1.2f, 0, 1.5f});
    auto effects = engine::Instantiate(*engine::Content::LoadTemplate("templates/presentation/effects"));
    auto arcs = effects->Find("Arcs")->GetComponent<game::ElectricalArcPool>();
    rig.Frames(2, true);
    flying->GetComponent<game::Crow>()->TakeOff();
    rig.Frames(20, true);
    arcs->Zap(glm::vec3(-1, 1.2f, 0), glm::vec3(2.5f, 1, 3), 2, true, true);
    rig.Frames(3, true);

    auto beautyNode = scene.FindDeep("Main Camera")->AddChild("Beauty Shot");
    beautyNode->AddComponent<engine::Camera>();
    auto beauty = beautyNode->AddComponent<game::BeautyShotCamera>();
    // A folder of this run's own: two checkouts testing at once share the temporary directory.
    const fs::path folder = fs::path(testing::TempDir()) / ("beauty_stills_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    beauty->folder = folder;
    rig.Frames(1, true);
    EXPECT_FALSE(beauty->myCamera->Enabled()) << "it draws only for a shot";

    Press(rig, {"s"});
    Press(rig, {"left ctrl", "s"});
    EXPECT_TRUE(Stills(folder).empty()) << "S needs both Ctrl and Alt";

    const engine::Image view = rig.picture->ReadFrame();
    std::vector<std::string> lines;
    const engine::LogLevel threshold = engine::Log::Threshold();
    engine::Log::SetThreshold(engine::LogLevel::Info);
    auto listening =
        engine::Log::Listen([&lines](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
    const std::uint64_t before = game::BeautyShotCamera::FileTimeNow();
    Press(rig, {"left ctrl", "left alt", "s"});
    engine::Log::SetThreshold(threshold);
    const auto stills = Stills(folder);
    ASSERT_EQ(stills.size(), 1u);
    const std::string name = stills[0].stem().string();
    ASSERT_TRUE(std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; })) << name;
    EXPECT_EQ(stills[0].extension(), ".png");
    const std::uint64_t stamp = std::stoull(name);
    EXPECT_GE(stamp, before);
    EXPECT_LT(stamp - before, 600'000'000ull) << "a minute's hundreds of nanoseconds at most";
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Saved PNG as '" + stills[0].string() + "'"),
              lines.end());

    const engine::Image still = engine::Image::LoadPng(stills[0].string());
    EXPECT_EQ(still.width, view.width);
    EXPECT_EQ(still.height, view.height);
    EXPECT_EQ(beauty->outputTexture.pixels, still.pixels);
    // The still is the player's view (only the bolt's flicker and the crows' wings moved).
    EXPECT_LT(engine::ImageDifference(still, view, 40), 0.03f);
    EXPECT_FALSE(beauty->myCamera->Enabled());
    test::PictureRig::Save(still, "beauty_still");
    fs::remove_all(folder);
}

}  // namespace

// What a frame of the picture costs on this machine's OpenGL ES driver (llvmpipe on CI):
// Render/60k draws a frame's whole budget of triangles with the sun's shadows at 540 x 960;
// Render/Stage5000 a stage's 5,000 things, most of them outside the view.
#include "app/demo_scene.h"
#include "engine/content/content_root.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "platform/picture.h"

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

constexpr double kFrame = 1.0 / 60;

/// An application with a picture, ready to run frames.
struct Stage {
    engine::Application app;
    std::unique_ptr<platform::Picture> picture;

    explicit Stage(benchmark::State& state) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        engine::SetContentRoot(DEADACRE_SOURCE_CONTENT);
        std::string error;
        picture = platform::Picture::Open(540, 960, false, error);
        if (!picture) state.SkipWithError(error.c_str());
        app.SetHasPicture(true);
    }
    engine::Ref<engine::Model> Place(const char* model, glm::vec3 at, float yaw) {
        auto node = app.ActiveScene().CreateNode(model);
        node->SetLocalPose(at, glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)));
        auto placed = node->AddComponent<engine::Model>();
        placed->model = model;
        placed->Build();
        return placed;
    }
    void Frame() {
        picture->PumpEvents(app);
        app.Step(kFrame);
        picture->Draw(app);
        glFinish();
    }
    void Run(benchmark::State& state) {
        if (!picture) return;
        for (int i = 0; i < 3; ++i)
            Frame();  // uploads and shader builds happen once
        for (auto _ : state)
            Frame();
        const engine::RenderStats stats = picture->Stats();
        state.counters["triangles"] = stats.triangles;
        state.counters["drawCalls"] = stats.drawCalls;
        state.counters["culled"] = stats.culled;
    }
};

void Render60k(benchmark::State& state) {
    Stage stage(state);
    if (!stage.picture) return;
    app::BuildDemoScene(stage.app.ActiveScene());
    // A crowd on the tile fills the frame's budget: the player's worst moment.
    for (int i = 0; i < 196; ++i) {
        const float x = -4.0f + static_cast<float>(i % 10) * 0.9f;
        const float z = -3.0f + static_cast<float>(i / 10) * 0.6f;
        stage.Place("models/zombie_walker", {x, 0, z}, static_cast<float>(i * 37 % 360));
    }
    stage.Run(state);
}

void RenderStage5000(benchmark::State& state) {
    Stage stage(state);
    if (!stage.picture) return;
    app::BuildDemoScene(stage.app.ActiveScene());
    // A stage of many tiles northward: headstones, fences, trees and lanterns, of which the
    // camera sees the few around the player.
    static constexpr const char* kThings[] = {"models/headstone_round", "models/headstone_cross",
                                              "models/headstone_slab",  "models/iron_fence",
                                              "models/bare_tree",       "models/lantern"};
    for (int i = 0; i < 5000; ++i) {
        const float x = -40.0f + static_cast<float>(i % 40) * 2.0f;
        const float z = -30.0f + static_cast<float>(i / 40) * 2.5f;
        stage.Place(kThings[i % 6], {x, 0, z}, static_cast<float>(i * 53 % 360));
    }
    stage.Run(state);
}

/// The cost of a frame before anything is in it: clears, the copy to the window, the driver.
void RenderEmpty(benchmark::State& state) {
    Stage stage(state);
    if (!stage.picture) return;
    auto camera = stage.app.ActiveScene().CreateNode("camera");
    camera->SetLocalPose({0, 14, -10},
                         glm::quatLookAtLH(glm::normalize(glm::vec3(0, -14, 10)), glm::vec3(0, 1, 0)));
    camera->AddComponent<engine::Camera>();
    stage.Run(state);
}

}  // namespace

BENCHMARK(RenderEmpty)->Name("Render/Empty")->Unit(benchmark::kMillisecond);
BENCHMARK(Render60k)->Name("Render/60k")->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(RenderStage5000)->Name("Render/Stage5000")->Unit(benchmark::kMillisecond)->MinTime(2);

// The interface's cost: laying out and hit-testing a screen of 200 widgets, and drawing it.
#include "engine/content/content_root.h"
#include "engine/gui/layout.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/text.h"
#include "engine/gui/theme.h"
#include "engine/gui/ui_system.h"
#include "engine/gui/widgets.h"
#include "engine/scene/application.h"
#include "engine/scene/input.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "platform/gui/interface.h"
#include "platform/window.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

constexpr int kWidgets = 200;

/// A screen of 200 widgets of every standard kind in a grid that covers it.
void BuildCrowdedScreen(engine::Scene& scene) {
    auto canvas = engine::MakeScreenCanvas(scene, "crowd");
    auto grid = canvas->Find("safe");
    auto layout = grid->AddComponent<engine::GridLayout>();
    // Eight columns put the 200 widgets in 25 rows. The grid is 8 * 86 + 7 * 4 + 8 = 724 units
    // wide and 25 * 49 + 24 * 2 + 8 = 1281 high, so a change to kWidgets needs new cell sizes to
    // cover the same area.
    layout->columns = 8;
    layout->cellSize = {86, 49};
    layout->spacing = {4, 2};
    layout->padding = {4, 4, 4, 4};
    const char* rarities[] = {"common", "uncommon", "rare", "epic", "legendary"};
    for (int i = 0; i < kWidgets; ++i) {
        const std::string name = "w" + std::to_string(i);
        // The remainder gives 40 widgets of each kind. Names follow the index, so w4, w9 and so on
        // are labels; DrawUi200Changing relies on w4 being one.
        switch (i % 5) {
            case 0:
                engine::MakeButton(grid, name, engine::ButtonKind::Go, "Go");
                break;
            case 1:
                engine::MakeIconPlate(grid, name, "medical-pack", rarities[i % 5]);
                break;
            case 2:
                engine::MakeBar(grid, name, engine::Theme::Current().buy.face, 0.5f);
                break;
            case 3:
                engine::MakeListRow(grid, name, "Row", "detail");
                break;
            default:
                engine::MakeLabel(grid, name, "Label " + std::to_string(i), 22);
                break;
        }
    }
}

struct Bench {
    std::unique_ptr<platform::Window> window;
    std::unique_ptr<engine::Application> app;
    std::unique_ptr<platform::Interface> ui;

    // Without a picture there is neither window nor interface, and the scene can be laid out but
    // not drawn: ui stays null, so such a benchmark must not use it.
    explicit Bench(bool picture) {
        if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
        engine::SetContentRoot(DEADACRE_SOURCE_CONTENT);
        if (picture) {
            std::string why;
            window = platform::Window::Open(
                {.title = "bench", .width = 540, .height = 960, .resizable = false}, why);
            if (!window) throw std::runtime_error(why);
        }
        app = std::make_unique<engine::Application>();
        if (picture) ui = std::make_unique<platform::Interface>(engine::ContentRoot());
        engine::Input::SetScreenSize(540, 960);
        BuildCrowdedScreen(app->ActiveScene());
        // One frame runs here so that the first update of the new nodes falls outside the timed
        // loop.
        app->Step(1.0 / 60);
    }
    ~Bench() {
        ui.reset();
        app.reset();
        window.reset();
    }
};

void Layout200(benchmark::State& state) {
    Bench bench(false);
    auto& system = engine::UiSystem::Get();
    int hits = 0;
    for (auto _ : state) {
        system.LayOut();
        // Twenty points run down the diagonal of the 540 by 960 screen, in steps of 540 / 20 = 27
        // and 960 / 20 = 48, from (0, 0) to (513, 912).
        for (int i = 0; i < 20; ++i)
            if (system.Raycast({static_cast<float>(i * 27), static_cast<float>(i * 48)})) ++hits;
    }
    // Using the count keeps the compiler from dropping the raycasts as work without a result.
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(Layout200)->Name("Layout/200")->Unit(benchmark::kMillisecond);

void BuildUi200(benchmark::State& state) {
    Bench bench(true);
    bench.ui->DrawOffscreen(540, 960);
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::UiSystem::Get().BuildDrawList().vertices.size());
    // Reads the list left by the last timed build; three indices make one triangle.
    const auto& list = engine::UiSystem::Get().DrawList();
    state.counters["triangles"] = static_cast<double>(list.indices.size() / 3);
    state.counters["calls"] = static_cast<double>(list.commands.size());
}
BENCHMARK(BuildUi200)->Name("BuildUI/200")->Unit(benchmark::kMillisecond);

void DrawUi200(benchmark::State& state) {
    Bench bench(true);
    bench.ui->DrawOffscreen(540, 960);  // the glyphs and icons are rasterised once
    for (auto _ : state)
        bench.ui->DrawOffscreen(540, 960);
}
BENCHMARK(DrawUi200)->Name("DrawUI/200")->Unit(benchmark::kMillisecond);

/// The same screen when something on it changes every frame, so that all of it is drawn anew.
void DrawUi200Changing(benchmark::State& state) {
    Bench bench(true);
    bench.ui->DrawOffscreen(540, 960);
    auto label = bench.app->ActiveScene().FindDeep("w4")->GetComponent<engine::UiText>();
    int frame = 0;
    for (auto _ : state) {
        // The number runs from 0 to 99 and starts over, so the text differs from the previous
        // frame's while the set of glyphs stays small.
        label->text = "Label " + std::to_string(frame++ % 100);
        bench.ui->DrawOffscreen(540, 960);
    }
}
BENCHMARK(DrawUi200Changing)->Name("DrawUI/200/changing")->Unit(benchmark::kMillisecond);

}  // namespace

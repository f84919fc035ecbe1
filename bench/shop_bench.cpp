// The shop's cost: the offers with every gem pack, dukat pack and pass of the content, scrolled
// a little every frame, so that no frame can be drawn from the picture of the last one. Google
// Benchmark reports the main thread's time (CPU) beside the wall time.
#include "account/account.h"
#include "core/localization/loc_man.h"
#include "engine/base/log.h"
#include "engine/content/content.h"
#include "engine/content/content_root.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/scroll_rect.h"
#include "engine/gui/widgets.h"
#include "engine/scene/application.h"
#include "engine/scene/input.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "platform/gui/interface.h"
#include "platform/store/sqlite_settings_store.h"
#include "platform/window.h"
#include "ui/shop/shop_panel.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

constexpr double kFrame = 1.0 / 60;

struct ShopBench {
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("deadacre-shop-bench-" + std::to_string(::getpid()));
    std::unique_ptr<platform::Window> window;
    std::unique_ptr<engine::Application> app;
    std::unique_ptr<platform::Interface> ui;
    engine::Ref<game::ShopPanel> shop;

    ShopBench() {
        if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
        engine::Log::SetThreshold(engine::LogLevel::Warning);
        engine::SetContentRoot(DEADACRE_SOURCE_CONTENT);
        std::string why;
        window =
            platform::Window::Open({.title = "bench", .width = 540, .height = 960, .resizable = false}, why);
        if (!window) throw std::runtime_error(why);
        app = std::make_unique<engine::Application>();
        ui = std::make_unique<platform::Interface>(engine::ContentRoot());
        engine::Input::SetScreenSize(540, 960);
        std::filesystem::remove_all(folder);
        game::Account::Release();
        game::Account::LoadAtStart(platform::OpenSettingsStore(folder));
        game::LocMan::CreateFromContent();
        auto canvas = engine::MakeScreenCanvas(app->ActiveScene(), "shop");
        auto node =
            engine::Instantiate(*engine::Content::LoadTemplate("ui/frontend/shop"), canvas->Find("safe"));
        shop = node->GetComponent<game::ShopPanel>();
        shop->Instantiate();
        shop->BeforeActivation({}, game::PanelSwitchMode::FirstTimeOnBoot);
        shop->AfterActivation({}, game::PanelSwitchMode::FirstTimeOnBoot);
        for (int i = 0; i < 60; ++i)
            app->Step(kFrame);
    }
    ~ShopBench() {
        shop = {};
        ui.reset();
        app.reset();
        window.reset();
        game::Account::Release();
        std::filesystem::remove_all(folder);
    }
};

void DrawShop(benchmark::State& state) {
    ShopBench bench;
    bench.ui->DrawOffscreen(540, 960);
    int frame = 0;
    for (auto _ : state) {
        const float along = 0.5f + 0.5f * std::sin(static_cast<float>(frame++) * 0.05f);
        bench.shop->scroller->SetNormalizedPosition({0, along});
        bench.app->Step(kFrame);
        bench.ui->DrawOffscreen(540, 960);
    }
}
BENCHMARK(DrawShop)->Name("DrawUI/Shop")->Unit(benchmark::kMillisecond);

}  // namespace

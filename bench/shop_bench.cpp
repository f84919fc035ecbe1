// The shop's cost: the offers with every gem pack, dukat pack and pass of the content, scrolled
// a little every frame, so that no frame can be drawn from the picture of the last one. Google
// Benchmark reports the main thread's time (CPU) beside the wall time.
#include "screen_bench.h"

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

using bench::kFrame;

struct ShopBench : bench::Screen {
    engine::Ref<game::ShopPanel> shop;

    ShopBench() : Screen("shop") {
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
    ~ShopBench() { shop = {}; }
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

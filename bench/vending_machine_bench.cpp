// The vending machine's cost: its overlay with a food, a potion and a turret, one on special
// offer, and an entry tapped in turn every half second, so that a chosen item is always flying
// into the tray or bouncing there and no frame can be drawn from the picture of the last one.
// Google Benchmark reports the main thread's time (CPU) beside the wall time.
#include "screen_bench.h"

#include "account/account.h"
#include "core/core_hooks.h"
#include "core/data/data_manager.h"
#include "core/data/items.h"
#include "engine/content/content.h"
#include "engine/gui/widgets.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "flow/session/current_run.h"
#include "flow/session/difficulty_scaling.h"
#include "flow/session/play_session.h"
#include "flow/startup/game_constants.h"
#include "frontend/shops/vending_machine_panel.h"
#include "ui/items/item_shop_views.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>

namespace {

using bench::kFrame;

/// A machine stocked with the first shop item of each kind, the potion on offer.
class BenchVendingMachine : public game::VendingMachineShop {
public:
    void Stock(game::PlaySession& run) {
        const game::ItemIndex& index = game::DataManager::Instance().Items();
        Store(run, game::VendingMachineData({index.FoodItems(true).front(), index.PotionItems(true).front(),
                                             index.TurretsAndDrones(true).front()},
                                            1, false));
    }
};

struct VendingMachineBench : bench::Screen {
    std::shared_ptr<game::PlaySession> run;
    engine::Ref<game::VendingMachinePanel> panel;

    VendingMachineBench() : Screen("vending") {
        // The machine's goods name the game's physics layers.
        game::InstallCoreHooks();
        run = std::make_shared<game::PlaySession>("realistic-warped", *game::DifficultyScaling::Levels()[0],
                                                  100, false, 4242, game::Account::MyAccount(), nullptr,
                                                  false, game::GameConstants::StartingPowerup);
        game::CurrentRun::Replace(run, false);
        auto canvas = engine::MakeScreenCanvas(app->ActiveScene(), "vending");
        auto node = engine::Instantiate(*engine::Content::LoadTemplate("ui/shops/vending_machine"), canvas);
        panel = node->GetComponent<game::VendingMachinePanel>();
        auto machine = app->ActiveScene().CreateNode("machine")->AddComponent<BenchVendingMachine>();
        machine->Stock(*run);
        panel->Show(*run, *machine);
        for (int i = 0; i < 60; ++i)
            app->Step(kFrame);
    }
    ~VendingMachineBench() {
        panel = {};
        game::CurrentRun::Clear();
        run.reset();
        ui.reset();
        app.reset();
    }
};

void DrawVendingMachine(benchmark::State& state) {
    VendingMachineBench bench;
    const std::array entries{bench.panel->foodItemView, bench.panel->potionItemView,
                             bench.panel->turretItemView};
    bench.ui->DrawOffscreen(540, 960);
    int frame = 0;
    for (auto _ : state) {
        if (frame++ % 30 == 0) bench.panel->OnItemClick(*entries[(frame / 30) % entries.size()]);
        bench.app->Step(kFrame);
        bench.ui->DrawOffscreen(540, 960);
    }
}
BENCHMARK(DrawVendingMachine)->Name("DrawUI/VendingMachine")->Unit(benchmark::kMillisecond);

}  // namespace

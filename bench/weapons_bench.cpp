// The weapon dealer's list with every weapon of the content owned and reached, scrolled a little
// every frame, so that no frame can be drawn from the picture of the last one. Google Benchmark
// reports the main thread's time (CPU) beside the wall time.
#include "screen_bench.h"

#include "account/account.h"
#include "account/inventories/equipment_inventory.h"
#include "account/progress/world_progress.h"
#include "account/user_account.h"
#include "core/data/data_manager.h"
#include "core/data/equipment.h"
#include "core/data/worlds.h"
#include "core/localization/loc_man.h"
#include "engine/base/log.h"
#include "engine/content/content.h"
#include "engine/content/content_root.h"
#include "engine/gui/scroll_rect.h"
#include "engine/gui/widgets.h"
#include "engine/scene/application.h"
#include "engine/scene/input.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "flow/session/difficulty_scaling.h"
#include "flow/session/play_session.h"
#include "flow/startup/game_constants.h"
#include "frontend/weapons/weapon_upgrade_overlay.h"
#include "platform/gui/interface.h"
#include "platform/store/sqlite_settings_store.h"
#include "platform/window.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

using bench::kFrame;

struct WeaponsBench : bench::Screen {
    std::shared_ptr<game::PlaySession> run;
    engine::Ref<game::WeaponUpgradeOverlay> overlay;
    engine::Ref<engine::ScrollRect> scroller;

    WeaponsBench() : Screen("weapons") {
        auto& account = game::Account::MyAccount();
        for (const auto& world : game::DataManager::Instance().ProgressionWorlds())
            account.WorldProgress[0]->UpdateWorldProgress(world->Tag, account.StageCount(*world), false,
                                                          false);
        for (const auto& item :
             game::DataManager::Instance().Equipment().GetItemsFor(game::EquipmentSlotType::MainWeapon))
            account.EquipmentInventory->AddEquipment(*item, false, 0);
        run = std::make_shared<game::PlaySession>("realistic-warped", *game::DifficultyScaling::Levels()[0],
                                                  100, false, 4242, account, nullptr, false,
                                                  game::GameConstants::StartingPowerup);
        auto canvas = engine::MakeScreenCanvas(app->ActiveScene(), "weapons");
        auto node = engine::Instantiate(*engine::Content::LoadTemplate("ui/weapons/weapon_upgrade"), canvas);
        overlay = node->GetComponent<game::WeaponUpgradeOverlay>();
        auto stall = app->ActiveScene().CreateNode("stall")->AddComponent<game::WeaponShop>();
        overlay->Show(*run, *stall);
        scroller = node->Find("safe/list/body/scroll")->GetComponent<engine::ScrollRect>();
        for (int i = 0; i < 60; ++i)
            app->Step(kFrame);
    }
    ~WeaponsBench() {
        overlay = {};
        scroller = {};
        ui.reset();
        app.reset();
        run.reset();
    }
};

void DrawWeapons(benchmark::State& state) {
    WeaponsBench bench;
    bench.ui->DrawOffscreen(540, 960);
    int frame = 0;
    for (auto _ : state) {
        const float along = 0.5f + 0.5f * std::sin(static_cast<float>(frame++) * 0.05f);
        bench.scroller->SetNormalizedPosition({0, along});
        bench.app->Step(kFrame);
        bench.ui->DrawOffscreen(540, 960);
    }
    state.counters["weapons"] = static_cast<double>(bench.overlay->WeaponsList().size());
}
BENCHMARK(DrawWeapons)->Name("DrawUI/Weapons")->Unit(benchmark::kMillisecond);

}  // namespace

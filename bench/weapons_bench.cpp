// The weapon screen of the home base with every weapon of the content owned and reached, its grid
// scrolled a little every frame, so that no frame can be drawn from the picture of the last one. Google
// Benchmark reports the main thread's time (CPU) beside the wall time.
#include "screen_bench.h"

#include "account/account.h"
#include "account/inventories/equipment_inventory.h"
#include "account/progress/world_progress.h"
#include "account/user_account.h"
#include "core/core_hooks.h"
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
#include "frontend/weapons/weapon_panel.h"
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

// Adds a stocked account and an open weapon panel to the shared screen. Both handles point into
// the scene that app owns, which decides the order of the destructor.
struct WeaponsBench : bench::Screen {
    engine::Ref<game::WeaponPanel> panel;
    engine::Ref<engine::ScrollRect> scroller;

    WeaponsBench() : Screen("weapons") {
        // The weapons' templates name the game's physics layers.
        game::InstallCoreHooks();
        // Progress and weapons go into the account before the panel is created, so the panel finds
        // them there from its first activation. Index 0 is the first of the progress records, of
        // which a new account has one per difficulty level.
        auto& account = game::Account::MyAccount();
        for (const auto& world : game::DataManager::Instance().ProgressionWorlds())
            account.WorldProgress[0]->UpdateWorldProgress(world->Tag, account.StageCount(*world), false,
                                                          false);
        for (const auto& item :
             game::DataManager::Instance().Equipment().GetItemsFor(game::EquipmentSlotType::MainWeapon))
            account.EquipmentInventory->AddEquipment(*item, false, 0);
        auto canvas = engine::MakeScreenCanvas(app->ActiveScene(), "weapons");
        auto node = engine::Instantiate(*engine::Content::LoadTemplate("ui/weapons/weapon_panel"), canvas);
        panel = node->GetComponent<game::WeaponPanel>();
        panel->Instantiate();
        panel->BeforeActivation({}, game::PanelSwitchMode::ReturnAfterBoot);
        panel->AfterActivation({}, game::PanelSwitchMode::ReturnAfterBoot);
        scroller = node->Find("grid")->GetComponent<engine::ScrollRect>();
        // Sixty steps of a sixtieth let one second of game time pass before anything is measured.
        for (int i = 0; i < 60; ++i)
            app->Step(kFrame);
    }
    ~WeaponsBench() {
        // The handles go first, then the interface, then the scene's owner. The base destructor
        // resets ui and app again, which does nothing on empty pointers, and then closes the
        // window and removes the account.
        panel = {};
        scroller = {};
        ui.reset();
        app.reset();
    }
};

void DrawWeapons(benchmark::State& state) {
    WeaponsBench bench;
    bench.ui->DrawOffscreen(540, 960);
    int frame = 0;
    for (auto _ : state) {
        // The sine keeps the position between 0 and 1. It starts at 0.5, is about 0.74 at frame 10
        // and near 1 at frame 31; a full sweep there and back takes about 126 frames.
        const float along = 0.5f + 0.5f * std::sin(static_cast<float>(frame++) * 0.05f);
        bench.scroller->SetNormalizedPosition({0, along});
        bench.app->Step(kFrame);
        bench.ui->DrawOffscreen(540, 960);
    }
    state.counters["weapons"] = static_cast<double>(game::WeaponPanel::GridEntries().size() - 1);
}
BENCHMARK(DrawWeapons)->Name("DrawUI/Weapons")->Unit(benchmark::kMillisecond);

}  // namespace

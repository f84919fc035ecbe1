// The run's interface drawn offscreen over the ground's colour, for looking at: the HUD, the perk
// picker while it spins and once it stopped, the revive offer and the statistics.
// DEADACRE_HUD_PICTURES names the folder the pictures go to.
#include "account/inventories/equipment_inventory.h"
#include "account/inventories/item_inventory.h"
#include "account/wallet.h"
#include "core/currency.h"
#include "core/data/data_manager.h"
#include "core/data/equipment.h"
#include "core/data/items.h"
#include "engine/content/content_root.h"
#include "engine/graphics/image.h"
#include "engine/scene/node.h"
#include "frontend/game_menu.h"
#include "platform/gui/interface.h"
#include "platform/window.h"
#include "presentation/game_over_overlay.h"
#include "presentation/hud_fixture.h"
#include "presentation/perk_picker.h"
#include "presentation/weapon_picker.h"
#include "ui/items/item_panel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace test {
ENGINE_REGISTER(HudTestVital, game::GameComponent);
}  // namespace test

namespace {

// The folder above the one that holds the executable, as /build for /build/tests/app_test; the
// icons are looked for there.
std::filesystem::path BuildFolder() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
}

class HudPicture : public test::HudTest {};

// Draws the screens of one run in the order a player could meet them, each put away before the
// next is opened. Nothing is compared with stored pictures; only the saving is checked.
TEST_F(HudPicture, DrawsTheRunsScreens) {
    const char* folder = std::getenv("DEADACRE_HUD_PICTURES");
    if (!folder) GTEST_SKIP() << "set DEADACRE_HUD_PICTURES to a folder to draw the run's screens";
    std::string why;
    auto window =
        platform::Window::Open({.title = "hud", .width = 540, .height = 960, .resizable = false}, why);
    ASSERT_TRUE(window) << why;
    platform::Interface ui(engine::ContentRoot(), BuildFolder() / "icons");
    const glm::vec4 meadow{0.31f, 0.42f, 0.27f, 1};
    // Draws the present state without stepping, so two calls in a row show the same moment at two
    // sizes. A failed ASSERT in here leaves only the lambda, and the test goes on to the next
    // picture.
    auto shoot = [&](const char* name, glm::ivec2 size = {540, 960}) {
        const engine::Image image = ui.DrawToImage(size.x, size.y, meadow);
        ASSERT_TRUE(image.SavePng((std::filesystem::path(folder) / name).string()));
    };

    game::PlaySession& run = Run("realistic-warped", 2);
    run.Level = 4;
    // Halfway between the two levels, so that the bar is partly filled: bounds of 100 and 200
    // would give 150.
    run.XP = (run.PreviousLevelXP() + run.NextLevelXP()) / 2;
    run.WorldKills = 142;
    run.SpecialWorldKills = 6;
    run.WorldDukats = 312;
    run.WorldGems = 4;
    run.RealTotalWorldTime = 431;
    run.ActivePerks = {"regen_1", "regen_2"};
    account().Wallet->UpdateAmount(game::Currency::Dukat(), 1250, false);
    account().Wallet->UpdateAmount(game::Currency::Gem(), 38, false);
    // Three cells: a full stack of medkits, two molotovs and a free cell. (Four medkits would
    // fill two cells, 3 and 1, and leave no room for the molotovs.)
    for (const auto& [id, count] : {std::pair{"medkit", 3}, {"molotov", 2}}) {
        const auto& item = *game::DataManager::Instance().Items().GetItem(id, false);
        account().ItemInventory->AddItem(item, count);
        ASSERT_TRUE(account().ItemInventory->EquipItem(item, true, count)) << id;
    }
    // The shotgun in hand and a machine gun on the strip.
    auto& equipment = game::DataManager::Instance().Equipment();
    account().EquipmentInventory->AddEquipment(*equipment.Get("shotgun"), false, 2);
    account().EquipmentInventory->EquipItem(*equipment.Get("shotgun"), false);
    // Makes a weapon as a run carries it: `loaded` is what is in the magazine and `reserve` goes
    // into TotalAmmoCount.
    auto carried = [](const char* tag, int magazine, int loaded, int reserve) {
        game::SessionWeapon weapon;
        weapon.WeaponTag = tag;
        weapon.MagazineSize = magazine;
        weapon.MagAmmoCount = loaded;
        weapon.TotalAmmoCount = reserve;
        return weapon;
    };
    run.UpdatePickedWeapon(carried("shotgun", 6, 4, 36));
    run.UpdatePickedWeapon(carried("machineGun", 60, 60, 240));
    // The HUD is copied only after the run, the wallet, the belt and the weapons are filled, so it
    // starts with them in place.
    Copy("templates/presentation/hud");
    auto pickers = Copy("templates/presentation/pickers");
    Step();
    // Six tenths of full health, with healing still queued, so that the picture shows a wounded
    // player: a maximum of 100 gives 60.
    player->Health = player->MaxHealth() * 6 / 10;
    player->HealingQueue = 12;
    Step(60);
    shoot("hud.png");
    shoot("hud_large.png", {1080, 1920});
    auto belt = manager->GetGameComponent<game::ItemPanel>();
    // The same click opens and closes the belt; the second one below clears it away before the
    // picker comes up.
    belt->OnClick();
    Step(30);
    shoot("belt.png");
    shoot("belt_large.png", {1080, 1920});
    belt->OnClick();
    Step(30);

    auto picker = pickers->Find("PerkPicker")->GetComponent<game::PerkPicker>();
    // The pick is awarded first, so that the picker has one to offer when Show is asked to
    // succeed.
    run.AwardPerkPick(1);
    ASSERT_TRUE(picker->Show(run, false));
    Step(70);
    shoot("perks_spinning.png");
    // Counted from Show this makes 70 + 240 = 310 steps, by which time the spin should have ended.
    Step(240);
    shoot("perks.png");
    // Taking an offer is what dismisses the picker; the steps after it let it leave before the
    // weapons come up.
    picker->OnOfferClick(0);
    Step(30);

    auto weapons = pickers->Find("WeaponPicker")->GetComponent<game::WeaponPicker>();
    // The picker gets plain pointers, so the equipment data must keep owning both weapons while it
    // is open.
    weapons->ShowUI(equipment.Get("shotgun").get(), equipment.Get("machineGun").get(), std::nullopt);
    Step(40);
    shoot("weapons.png");
    weapons->OnViewClick(0);
    Step(30);

    auto menu = Copy("ui/frontend/game_menu")->GetComponent<game::GameMenu>();
    // One step lets the new menu start before it is told to show itself.
    Step();
    menu->Show();
    Step(40);
    shoot("pause.png");
    menu->Hide();
    Step(40);

    auto overlay = pickers->Find("GameOverOverlay")->GetComponent<game::GameOverOverlay>();
    // The health is set directly and the overlay shown by hand, so no fight is needed to reach the
    // revive offer.
    player->Health = 0;
    overlay->Show();
    Step(60 * 7);
    shoot("revive.png");
    // Ends the offer without a revive, which leads on to the statistics; the 300 steps leave time
    // for them to build up.
    overlay->DoGameover();
    Step(60 * 5);
    shoot("statistics.png");
}

}  // namespace

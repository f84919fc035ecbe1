// The gun in the hand during a run: whichever way a weapon comes into the account's main slot (the
// crate's offer, a tap on the weapon strip), the hand holds it with the rounds the run keeps for
// it, never a full gun that the run has no record of.
#include "account/account.h"
#include "account/inventories/equipment_inventory.h"
#include "core/data/data_manager.h"
#include "core/data/equipment.h"
#include "flow/flow_fixture.h"
#include "flow/manager/game_manager.h"
#include "flow/session/play_session.h"
#include "player/player_controller.h"
#include "player/weapons/weapon_controller.h"
#include "player/weapons/weapon_stats.h"
#include "presentation/weapon_picker.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace game {
namespace {

class WeaponInHandTest : public test::FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        run = WarpedRun(1);
        manager = EnterGameplay(run);
        ASSERT_TRUE(manager);
        Step(10);
        player = manager->PlayerCharacter<PlayerController>();
        ASSERT_TRUE(player);
        switcher = manager->GetGameComponent<WeaponSwitcher>();
        ASSERT_TRUE(switcher);
    }

    static EquipmentItem& Item(const std::string& tag) {
        return *DataManager::Instance().Equipment().Get(tag);
    }
    EquipmentInventory& Inventory() { return *Account::MyAccount().EquipmentInventory; }

    /// The rounds of the gun in the hand: its tag, its magazine and its reserve.
    std::pair<std::string, std::pair<int, int>> Hand() const {
        auto held = player->Weapon();
        if (!held) return {"", {0, 0}};
        return {held->UniqueTag(), {held->CurrentMagazineAmmoCount(), held->CurrentTotalAmmoCount()}};
    }
    /// Switches by the strip as a tap does, and lets the strip's tween end.
    void Switch(const std::string& tag) {
        switcher->SwitchWeapons(switcher->ViewFor(tag), true);
        Step(30);
    }

    std::shared_ptr<PlaySession> run;
    engine::Ref<GameManager> manager;
    engine::Ref<PlayerController> player;
    engine::Ref<WeaponSwitcher> switcher;
};

TEST_F(WeaponInHandTest, AWeaponTakenFromACrateOrTheStripHoldsTheRoundsTheRunKeepsForIt) {
    const std::string own = player->DefaultWeapon;
    const std::string smg = own == "smg" ? "shotgun" : "smg";
    ASSERT_EQ(Hand().first, own);
    // The crate hands over a gun with two rounds in the magazine and one in reserve, as the weapon
    // offer does: the run records it, then the account equips it on the player.
    auto stats = WeaponStatsFor(smg, 0);
    ASSERT_TRUE(stats);
    ASSERT_GT(stats->magazineSize, 2);
    run->UpdatePickedWeapon(SessionWeapon::Of(smg, *stats, 2, 1));
    ASSERT_TRUE(Inventory().EquipItem(Item(smg), true, true, player.Get(), true));
    EXPECT_EQ(Hand(), std::make_pair(smg, std::make_pair(2, 1))) << "not a full gun";
    Step(30);
    EXPECT_EQ(run->GetSessionWeapon(smg)->MagAmmoCount + run->GetSessionWeapon(smg)->TotalAmmoCount, 3);

    // Put away for the character's own gun and taken out again by the strip, it keeps its rounds.
    Switch(own);
    EXPECT_EQ(Hand().first, own);
    Switch(smg);
    EXPECT_EQ(Hand(), std::make_pair(smg, std::make_pair(2, 1)));
    const SessionWeapon* kept = run->GetSessionWeapon(smg);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->MagAmmoCount, 2);
    EXPECT_EQ(kept->TotalAmmoCount, 1);
}

}  // namespace
}  // namespace game

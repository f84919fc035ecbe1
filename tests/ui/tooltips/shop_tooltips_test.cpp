// The shop's tooltips: a weapon's buy and equip buttons follow what the player owns, and a belt
// slot is offered for gems, the next one in line only.
#include "ui/tooltips/shop_tooltips.h"
#include "account/inventories/equipment_inventory.h"
#include "account/inventories/item_inventory.h"
#include "account/user_account.h"
#include "account/wallet.h"
#include "core/data/data_manager.h"
#include "core/data/equipment.h"
#include "core/localization/loc_man.h"
#include "engine/gui/selectable.h"
#include "engine/gui/text.h"
#include "frontend/dialogs/stock_dialogs.h"
#include "player/weapons/weapon_controller.h"
#include "ui/dialogs/dialog_manager.h"
#include "ui/dynamic_ui.h"
#include "ui/ui_account_fixture.h"

#include <gtest/gtest.h>

namespace {

using game::TooltipManager;

// Shows the shop's tooltips against a plain box and checks which of their buttons can be pressed
// as the account's weapons, slots and gems change. A tooltip works out its buttons when it is
// shown, so the tests change the account, hide the tooltip and show it again. Texts, the dialog
// manager and the tooltips are created in SetUp before the first one is asked for, and the steps
// between calls let one finish showing or hiding before the next action.
class ShopTooltipsTest : public test::UiAccountTest {
protected:
    void SetUp() override {
        UiAccountTest::SetUp();
        game::LocMan::CreateFromContent();
        Make("ui/dialogs/dialog_manager");
        Make("ui/tooltips");
        target = ui->Box(ui->safe, "card", {0, 0}, {120, 120})->GetComponent<engine::RectTransform>();
        ui->Step();
    }
    game::UserAccount& account() { return game::Account::MyAccount(); }

    engine::Ref<engine::RectTransform> target;
};

TEST_F(ShopTooltipsTest, AWeaponIsBoughtUntilOwnedAndEquippedOnce) {
    auto gun = game::WeaponTemplateFor("machineGun");
    ASSERT_TRUE(gun);
    auto dialog = TooltipManager::ShowWeaponDialog(*target, gun).As<game::WeaponDialog>();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->mainText->text, "Machine gun");
    EXPECT_EQ(dialog->weaponView->icon, "icons/machine-gun");
    EXPECT_TRUE(dialog->buyButton->interactable);
    EXPECT_FALSE(dialog->equipButton->interactable);

    auto& inventory = *account().EquipmentInventory;
    // The false adds the gun without equipping it, which leaves the state the test needs: owned,
    // so not for sale, but still free to equip.
    inventory.AddEquipment(*game::DataManager::Instance().Equipment().GetWeaponForTag("machineGun"), false);
    dialog->Hide();
    ui->Step(30);
    // The result is not needed, because the manager shows the same dialog again and the reference
    // from the first call sees the new button states.
    TooltipManager::ShowWeaponDialog(*target, gun);
    EXPECT_FALSE(dialog->buyButton->interactable);
    ASSERT_TRUE(dialog->equipButton->interactable);
    ui->Step(30);
    ui->Tap(dialog->equipButton->GetNode());
    EXPECT_TRUE(inventory.IsEquipped("machineGun"));
    // Read directly after the tap, while the tooltip is still on its way out; thirty steps later
    // it would no longer be hiding.
    EXPECT_TRUE(dialog->UI->IsHiding());
    ui->Step(30);
    // In the hand now: nothing more to equip.
    TooltipManager::ShowWeaponDialog(*target, gun);
    EXPECT_FALSE(dialog->equipButton->interactable);
}

TEST_F(ShopTooltipsTest, OnlyTheNextBeltSlotIsForSaleAndTooFewGemsAskForTheShop) {
    auto& items = *account().ItemInventory;
    ASSERT_EQ(items.UnlockedSlots, 3);
    auto& wallet = *account().Wallet;
    // AddAmount adds, so the difference is passed: whatever the account started with, it now holds
    // exactly 150 gems.
    wallet.AddAmount(game::Currency::Gem(), 150 - wallet[game::Currency::Gem()]);

    // A slot past the next one asks for the earlier ones first.
    auto later = TooltipManager::ShowBuySlotTooltip(*target, 5).As<game::BuySlotTooltip>();
    EXPECT_EQ(later->mainText->text, game::LocMan::Get("SLOT_TOOLTIP_UNLOCK_PREV_TEXT"));
    EXPECT_EQ(later->labelPrice->text, "200");
    EXPECT_FALSE(later->buyButton->interactable);
    later->Hide();
    ui->Step(30);

    auto next = TooltipManager::ShowBuySlotTooltip(*target, 4).As<game::BuySlotTooltip>();
    EXPECT_EQ(next->mainText->text, game::LocMan::Get("SLOT_TOOLTIP_UNLOCK_TEXT"));
    EXPECT_EQ(next->labelPrice->text, "100");
    ASSERT_TRUE(next->buyButton->interactable);
    ui->Step(30);
    ui->Tap(next->buyButton->GetNode());
    EXPECT_EQ(items.UnlockedSlots, 4);
    // 150 gems less the 100 of this slot leave 50, too few for the 200 of the next.
    EXPECT_EQ(wallet[game::Currency::Gem()], 50);
    ui->Step(30);

    // The sixth slot costs 200: with 50 gems the offer sends the player to the shop.
    auto last = TooltipManager::ShowBuySlotTooltip(*target, 5).As<game::BuySlotTooltip>();
    EXPECT_FALSE(last->buyButton->interactable);
    // Called directly, since the button cannot be pressed now. With 50 gems against 200 it must
    // unlock nothing and open the dialog about missing gems.
    last->OnBuy();
    EXPECT_EQ(items.UnlockedSlots, 4);
    ui->Step(30);
    const auto& stack = game::DialogManager::Instance().Stack();
    ASSERT_EQ(stack.size(), 1u);
    EXPECT_TRUE(stack.back().As<game::NotEnoughGemsDialog>());
}

}  // namespace

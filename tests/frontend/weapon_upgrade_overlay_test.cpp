// The weapon dealer's list as the content makes it, for an account that has reached the second
// world: the owned weapons as tiles, a weapon's next level bought with cards and dukats, a short
// wallet said by its dialog, and a weapon at its top level without a button.
#include "frontend/weapons/weapon_upgrade_overlay.h"

#include "account/account.h"
#include "account/inventories/equipment_inventory.h"
#include "account/progress/world_progress.h"
#include "account/user_account.h"
#include "account/wallet.h"
#include "core/currency.h"
#include "core/data/data_manager.h"
#include "core/data/equipment.h"
#include "core/data/worlds.h"
#include "engine/gui/selectable.h"
#include "engine/gui/text.h"
#include "engine/scene/node.h"
#include "frontend/front_end_fixture.h"
#include "ui/dynamic_ui.h"
#include "ui/money/amount_views.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// The gtest runner builds a new fixture for each test, so every test starts from its own overlay,
// shop and run, already shown by SetUp, with the pistol owned at its lowest level.
class WeaponUpgradeOverlayTest : public test::FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        auto& account = Account::MyAccount();
        const auto& first = *DataManager::Instance().ProgressionWorlds()[0];
        // Passing the first world's whole stage count marks that world as finished, which is how
        // the account gets to the second world. It is done before the overlay is shown, so the
        // offer is made from this progress.
        account.WorldProgress[0]->UpdateWorldProgress(first.Tag, account.StageCount(first), false, false);
        for (const auto& item :
             DataManager::Instance().Equipment().GetItemsFor(EquipmentSlotType::MainWeapon))
            if (item->uniqueTag == "pistol") pistol = item;
        // The pointer stays null when no main weapon carries the tag. A fatal failure in SetUp
        // also keeps the test body from running, and the body dereferences the pistol without a
        // check.
        ASSERT_TRUE(pistol);
        // Levels count from zero in the inventory but from one on the card: the 0 given here reads
        // "Level 1" there.
        account.EquipmentInventory->AddEquipment(*pistol, false, 0);
        root = Instantiate("ui/frontend/home_shops");
        screen = root->Find("WeaponUpgradeOverlay")->GetComponent<WeaponUpgradeOverlay>();
        shop = app->ActiveScene().CreateNode("stall")->AddComponent<WeaponShop>();
        run = WarpedRun(0);
        Frames();
        screen->Show(*run, *shop);
        Seconds(0.5);
    }
    engine::Ref<engine::Node> Node(const std::string& path) const { return screen->Owner().Find(path); }
    std::string Text(const std::string& path) const {
        return Node(path)->GetComponent<engine::UiText>()->text;
    }
    // Opens the pistol's detail card as a player would, by tapping its tile. The weapon's place in
    // WeaponsList is used as the child index, so the tiles must stand in list order with nothing
    // before them: a pistol third in the list is Child(2). The search compares pointers, so it
    // needs the data manager's own item.
    void OpenPistol() {
        const auto& list = screen->WeaponsList();
        const auto at = std::find(list.begin(), list.end(), pistol);
        ASSERT_NE(at, list.end());
        auto content = Node("safe/list/body/scroll/viewport/content");
        Tap(content->Child(static_cast<std::size_t>(at - list.begin())));
        Seconds(0.5);
    }
    EquipmentInventory& Inventory() const { return *Account::MyAccount().EquipmentInventory; }
    Wallet& Purse() const { return *Account::MyAccount().Wallet; }

    std::shared_ptr<EquipmentItem> pistol;
    engine::Ref<engine::Node> root;
    engine::Ref<WeaponUpgradeOverlay> screen;
    engine::Ref<WeaponShop> shop;
    std::shared_ptr<PlaySession> run;
};

TEST_F(WeaponUpgradeOverlayTest, ListsTheOwnedWeaponsAndBuysTheNextLevelWithCardsAndDukats) {
    EXPECT_EQ(screen->WeaponsList().size(), WeaponShop::OfferFor(Account::MyAccount()).size());
    OpenPistol();
    // A fatal assertion inside OpenPistol leaves only that helper, so this check also stops the
    // test when the tile was not found.
    ASSERT_EQ(screen->CurrentEquipment(), Inventory()["pistol"]);
    EXPECT_EQ(Text("detail/card/body/level"), "Level 1");
    auto upgrade = Node("detail/card/body/upgrade");
    ASSERT_TRUE(upgrade->ActiveSelf());
    // No cards yet: the button does nothing.
    EXPECT_FALSE(upgrade->GetComponent<engine::Button>()->interactable);

    // The argument is the level to be reached, counted from zero: 1 for a pistol at level 0, and 2
    // for the price shown after the purchase.
    const int cards = pistol->GetCardsRequiredFor(1);
    const int price = pistol->GetMoneyRequiredFor(1).Amount();
    ASSERT_GT(price, 0);
    Inventory().AddEquipmentCards(*pistol, cards, false);
    // The cards went straight into the inventory, so the test asks for a redraw before it reads
    // the label and the button.
    screen->SetStatUI(screen->CurrentEquipment());
    EXPECT_EQ(Text("detail/card/body/cards"), fmt::format("Cards {} / {}", cards, cards));
    ASSERT_TRUE(upgrade->GetComponent<engine::Button>()->interactable);

    // A short wallet: the dealer says so and nothing changes.
    Tap(upgrade);
    Seconds(0.5);
    EXPECT_TRUE(TopDialog());
    EXPECT_EQ(Inventory().GetEquipmentLevel("pistol"), 0);
    // The cards must still be there: a purchase that took them before looking at the wallet would
    // fail here.
    EXPECT_EQ(Inventory().GetEquipmentCards("pistol"), cards);
    TopDialog()->Close(true);
    Seconds(0.5);

    // The extra 5 tells paying the price from emptying the purse. At a price of 100, 105 goes in,
    // 100 is spent and 5 stays.
    Purse().AddAmount(Currency::Dukat(), price + 5, "test");
    Tap(upgrade);
    Seconds(0.2);
    EXPECT_EQ(Inventory().GetEquipmentLevel("pistol"), 1);
    EXPECT_EQ(Inventory().GetEquipmentCards("pistol"), 0);
    EXPECT_EQ(Purse()[Currency::Dukat()], 5);
    EXPECT_EQ(Text("detail/card/body/level"), "Level 2");
    EXPECT_EQ(Node("detail/card/body/price")->GetComponent<MoneyAmountView>()->Amount()->Amount(),
              pistol->GetMoneyRequiredFor(2).Amount());
}

TEST_F(WeaponUpgradeOverlayTest, AWeaponAtItsTopLevelHasNoButtonAndNoMasteryNote) {
    Inventory().AddEquipment(*pistol, false, pistol->maxLevel);
    // SetUp added the pistol at level 0 and the overlay was shown with that, so the tiles are made
    // again before one is tapped.
    screen->GenerateUI();
    OpenPistol();
    EXPECT_FALSE(Node("detail/card/body/upgrade")->ActiveSelf());
    EXPECT_FALSE(Node("detail/card/body/short")->ActiveSelf());
    EXPECT_FALSE(Node("detail/card/body/cards")->ActiveSelf());
}

}  // namespace
}  // namespace game

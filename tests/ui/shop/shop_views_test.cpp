// The shop's item, slot and weapon entries and the vending machine's entry, read from their
// templates: their prices, badges and states, and which taps open a purchase.
#include "ui/items/item_shop_views.h"
#include "ui/shop/weapon_shop_view.h"

#include "account/inventories/equipment_inventory.h"
#include "account/inventories/item_inventory.h"
#include "core/data/data_manager.h"
#include "core/data/equipment.h"
#include "core/localization/loc_man.h"
#include "engine/gui/graphic.h"
#include "engine/gui/text.h"
#include "engine/scene/node.h"
#include "flow/session/play_session.h"
#include "player/weapons/weapon_controller.h"
#include "ui/dialogs/dialog_manager.h"
#include "ui/lists/simple_grid.h"
#include "ui/money/amount_views.h"
#include "ui/ui_account_fixture.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// Checks the prices and states that shop entries work out, first the rounding alone and then whole
// entries made from their templates. An entry is filled through SetInfo or Init and its labels,
// badges and boxes are read straight back. The vending entry takes its price from the run, the
// belt slot from the account's unlocked slots, and the weapon entry its state from what the
// account owns and holds. The account and the weapon data are shared objects, so changing them
// also changes what the next refresh shows.
TEST(InGameItemShopView, ASoftPriceScalesAndRoundsHalvesToEven) {
    // Exact halves go to the even neighbour: 5 x 0.5 = 2.5 gives 2, while 7 x 0.5 = 3.5 gives 4
    // and 3 x 0.5 = 1.5 gives 2. Other values go to the nearest: 9 x 0.75 = 6.75 gives 7.
    const struct {
        int amount;
        float multiplier;
        int paid;
    } cases[] = {{5, 0.5f, 2}, {7, 0.5f, 4}, {10, 1.0f, 10}, {9, 0.75f, 7}, {3, 0.5f, 2}};
    for (const auto& entry : cases)
        EXPECT_EQ(InGameItemShopView::ScaledSoftPrice(MoneyAmount(entry.amount, Currency::Dukat()),
                                                      entry.multiplier)
                      .Amount(),
                  entry.paid)
            << entry.amount << " x " << entry.multiplier;
}

class ShopViewsTest : public test::UiAccountTest {
protected:
    void SetUp() override {
        UiAccountTest::SetUp();
        // The texts are loaded before any entry is made, since the entries' labels are compared
        // with what LocMan returns.
        LocMan::CreateFromContent();
        // The dialog manager must exist before a test clicks an entry or asks whether a dialog is
        // visible; the step after it lets it start.
        Make("ui/dialogs/dialog_manager");
        ui->Step();
        medkit = DataManager::Instance().Items().GetItem("medkit", false);
        ASSERT_TRUE(medkit);
        run = std::make_shared<PlaySession>("graveyard", DifficultyScaling::Normal(), 100, false, 7,
                                            Account::MyAccount(), nullptr, false, "frag-grenade");
        // Difficulty, world and stage are fixed because the vending price is worked out from the
        // run. Another stage here would change the 20 and 10 that the vending test expects.
        run->Difficulty.ID = 0;
        run->WorldID = 0;
        run->Stage = 4;
    }
    ItemInventory& items() { return *Account::MyAccount().ItemInventory; }

    ItemIndex::Item medkit;
    std::shared_ptr<PlaySession> run;
};

TEST_F(ShopViewsTest, AVendingEntryWearsTheBadgesOfItsDiscountAndPaysTheRunsPrice) {
    auto view = Make("ui/shop/ingame_item_entry")->GetComponent<InGameItemShopView>();
    ASSERT_TRUE(view);
    // medkit: 8 gems x (1.5 + 0.5 x (stage 4 / 2)) = 20, halved when discounted.
    const struct {
        // An advertisement matters only together with a discount. Then its badge replaces both the
        // discount and the gem badge, though the price still reads 10. Without a discount the
        // adCost rows come out alike: the gem badge and 20.
        bool discounted, adCost;
        bool discountBadge, gemBadge, adBadge;
        int price;
    } cases[] = {{true, true, false, false, true, 10},
                 {true, false, true, true, false, 10},
                 {false, false, false, true, false, 20},
                 {false, true, false, true, false, 20}};
    // The same view takes all the cases in turn, so each SetInfo must also switch off the badges
    // that the previous case left on.
    for (const auto& entry : cases) {
        view->SetInfo(medkit, ItemView::ItemViewType::InGameShopItem, *run, entry.discounted, entry.adCost,
                      {});
        const auto what = ::testing::Message() << "discounted " << entry.discounted << " ad " << entry.adCost;
        EXPECT_EQ(view->discountObj->ActiveSelf(), entry.discountBadge) << what;
        EXPECT_EQ(view->gemPrice->ActiveSelf(), entry.gemBadge) << what;
        EXPECT_EQ(view->adPrice->ActiveSelf(), entry.adBadge) << what;
        ASSERT_TRUE(view->Price()) << what;
        // The price the entry keeps and the one it displays are read separately, so that the two
        // cannot drift apart.
        EXPECT_EQ(view->Price()->Amount(), entry.price) << what;
        ASSERT_TRUE(view->priceDisplay->Amount()) << what;
        EXPECT_EQ(view->priceDisplay->Amount()->Amount(), entry.price) << what;
        EXPECT_EQ(view->description->text, medkit->UIDescription()) << what;
    }

    // Picked: transparent and without its discount badge; shown again, the badge comes back only
    // where no advertisement pays.
    view->SetInfo(medkit, ItemView::ItemViewType::InGameShopItem, *run, true, false, {});
    view->Hide();
    // A zero vector clears all four channels, alpha included, which is what makes the picture
    // transparent.
    EXPECT_EQ(view->background->color, glm::vec4(0));
    EXPECT_EQ(view->image->color, glm::vec4(0));
    EXPECT_FALSE(view->discountObj->ActiveSelf());
    view->Show();
    EXPECT_EQ(view->image->color, glm::vec4(1));
    EXPECT_TRUE(view->discountObj->ActiveSelf());
    view->SetInfo(medkit, ItemView::ItemViewType::InGameShopItem, *run, true, true, {});
    view->Hide();
    view->Show();
    EXPECT_FALSE(view->discountObj->ActiveSelf());

    // Without an item it sells the next belt slot at the account's price.
    view->SetInfo(nullptr, ItemView::ItemViewType::InGameShopItem, *run, false, false, {});
    // For a slot the entry has no price of its own, yet priceDisplay still shows one: that amount
    // comes from the inventory's NextSlotPrice.
    EXPECT_FALSE(view->Price());
    EXPECT_EQ(view->labelName->text, LocMan::Get("ITEM_BUY_SLOT"));
    EXPECT_EQ(view->rarity->text, "");
    ASSERT_TRUE(view->priceDisplay->Amount());
    EXPECT_EQ(view->priceDisplay->Amount()->Amount(), items().NextSlotPrice().Amount());
}

TEST_F(ShopViewsTest, TheNextBeltSlotIsPricedByTheAccountsUnlockedSlots) {
    const auto& index = DataManager::Instance().Items();
    // The prices below depend on starting with three slots: with 3 unlocked the next costs
    // fifthSlotPrice, with 4 sixthSlotPrice, and with 5 the amount is 0.
    ASSERT_EQ(items().UnlockedSlots, 3);
    EXPECT_EQ(items().NextSlotPrice().Amount(), index.fifthSlotPrice);
    EXPECT_EQ(items().NextSlotPrice().CurrencyKey(), "gem");
    items().IncreaseSlots();
    EXPECT_EQ(items().NextSlotPrice().Amount(), index.sixthSlotPrice);
    items().IncreaseSlots();
    // Here 0 means that no slot is left to sell, not that the next one is free.
    EXPECT_EQ(items().NextSlotPrice().Amount(), 0);
    // Another inventory is priced by the account's belt, not by its own.
    ItemInventory other;
    // Judged by its own two slots this inventory would still have some to sell; it answers 0
    // because the account's belt is already full.
    other.UnlockedSlots = 2;
    EXPECT_EQ(other.NextSlotPrice().Amount(), 0);
}

TEST_F(ShopViewsTest, TheShopsSlotEntryFollowsNewSlotsAndKeepsItsLastPriceOnceTheBeltIsFull) {
    auto view = Make("ui/shop/item_entry")->GetComponent<ItemShopView>();
    ASSERT_TRUE(view);
    view->SetInfo(medkit, ItemView::ItemViewType::ShopItem, {});
    // An entry of the ShopItem kind shows the item's price as it stands, without the scaling by
    // stage that the vending entry applies.
    EXPECT_EQ(view->priceDisplay->Amount()->Amount(), medkit->price.Amount());
    EXPECT_EQ(view->rarity->text, "RARE");
    EXPECT_EQ(view->rarity->color, ItemRarityUtils::GetColor(medkit->rarity));

    auto slot = Make("ui/shop/item_entry")->GetComponent<ItemShopView>();
    slot->SetInfo(nullptr, ItemView::ItemViewType::ShopItem, {});
    ui->Step();
    // Checked after a step, which gives the entry time to start listening; the price changes below
    // depend on that.
    EXPECT_TRUE(slot->eventInit);
    EXPECT_EQ(slot->labelName->text, LocMan::Get("ITEM_BUY_SLOT"));
    const int fifth = DataManager::Instance().Items().fifthSlotPrice;
    EXPECT_EQ(slot->priceDisplay->Amount()->Amount(), fifth);
    // SetInfo is not called again, so the new price can reach the label only through the
    // inventory's announcement of the slot.
    items().IncreaseSlots();
    EXPECT_EQ(slot->priceDisplay->Amount()->Amount(), DataManager::Instance().Items().sixthSlotPrice);
    items().IncreaseSlots();
    // Five slots: nothing more to sell, and the entry keeps what it showed.
    EXPECT_EQ(slot->priceDisplay->Amount()->Amount(), DataManager::Instance().Items().sixthSlotPrice);
    EXPECT_EQ(slot->labelName->text, LocMan::Get("ITEM_BUY_SLOT"));

    // Destroyed, it hears no more slots.
    engine::Destroy(slot->GetNode());
    ui->Step();
    // Back to three, so that there is a slot to add again. No expectation follows: the test passes
    // if the announcement does not reach the destroyed entry and bring the run down.
    items().UnlockedSlots = 3;
    items().IncreaseSlots();
}

TEST_F(ShopViewsTest, AWeaponEntryShowsItsStateAndOnlyAWeaponForSaleOpensItsPurchase) {
    auto& inventory = *Account::MyAccount().EquipmentInventory;
    const std::string held = inventory.GetEquippedItem(EquipmentSlotType::MainWeapon)->definition->uniqueTag;
    // Picks a weapon that is surely not in the hand: the pistol if the machine gun is held,
    // otherwise the machine gun.
    const std::string other = held == "machineGun" ? "pistol" : "machineGun";
    auto weapon = [](const std::string& tag) {
        return DataManager::Instance().Equipment().GetWeaponForTag(tag);
    };
    auto view = Make("ui/shop/weapon_entry")->GetComponent<WeaponShopView>();
    ASSERT_TRUE(view);
    // A plain message stands in for the purchase dialog, because the test only asks whether a
    // click opens anything.
    view->buyWeaponDialog = engine::Content::LoadTemplate("ui/dialogs/message");

    view->Init(weapon(held));
    EXPECT_EQ(view->State(), WeaponState::IN_USE);
    EXPECT_TRUE(view->objSold->ActiveSelf());
    EXPECT_FALSE(view->labelPrice->Owner().ActiveSelf());
    view->OnClick();
    // Must hold before the next part: AnyVisible looks at all dialogs, so one opened here would
    // spoil the later checks too.
    EXPECT_FALSE(DialogManager::AnyVisible());

    view->Init(weapon(other));
    EXPECT_EQ(view->State(), WeaponState::NOT_BOUGHT);
    EXPECT_FALSE(view->objSold->ActiveSelf());
    EXPECT_TRUE(view->availableBox->ActiveSelf());
    EXPECT_FALSE(view->unavailableBox->ActiveSelf());
    EXPECT_TRUE(view->labelPrice->Owner().ActiveSelf());
    EXPECT_EQ(view->labelPrice->text, std::to_string(view->Weapon()->price));
    EXPECT_EQ(view->weaponImage->color, glm::vec4(1));
    // A weapon without a picture of its own shows its equipment's, at a size that is seen.
    EXPECT_EQ(view->weaponImage->icon,
              view->Weapon()->icon.empty() ? weapon(other)->icon : view->Weapon()->icon);
    EXPECT_GT(view->weaponImage->Owner().LocalScale().x, 0.1f);

    // A weapon that a later world unlocks is shown dark, with that world, and ignores taps.
    auto controller = view->Weapon();
    const int unlock = controller->unlockAtWorld;
    // Changes the weapon's own data, not a copy in the view, so the old value goes back right
    // after SetInfo and before any check. The view keeps the locked look it worked out until it is
    // refreshed.
    controller->unlockAtWorld = 5;
    view->SetInfo();
    controller->unlockAtWorld = unlock;
    EXPECT_EQ(view->State(), WeaponState::LOCKED_SILHOUETTE);
    EXPECT_FALSE(view->availableBox->ActiveSelf());
    EXPECT_TRUE(view->unavailableBox->ActiveSelf());
    EXPECT_EQ(view->weaponImage->color, view->lockedColor);
    EXPECT_NE(view->labelUnlockedWhen->text, "");
    view->OnClick();
    EXPECT_FALSE(DialogManager::AnyVisible());

    // Refreshed with the restored world, the same entry is for sale again, and the click that did
    // nothing a moment ago now opens the dialog.
    view->SetInfo();
    view->OnClick();
    EXPECT_TRUE(DialogManager::AnyVisible());
}

}  // namespace
}  // namespace game

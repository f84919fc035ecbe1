// The run's vending machine from its template: the special offer's badges and price, a purchase
// paid and put into the belt once, and the purchases that take nothing: a short wallet, a full
// belt, a stock at its limit and an advertisement that is not watched to its end.
#include "frontend/shops/vending_machine_panel.h"

#include "account/inventories/item_inventory.h"
#include "account/inventories/item_purchases.h"
#include "account/progress/counters.h"
#include "account/wallet.h"
#include "core/currency.h"
#include "core/data/data_manager.h"
#include "core/data/items.h"
#include "engine/content/content.h"
#include "engine/gui/graphic.h"
#include "engine/gui/layout.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/widgets.h"
#include "engine/scene/node.h"
#include "flow/session/game_shop_tracker.h"
#include "levelgen/shops/world_shop_steps.h"
#include "presentation/hud_fixture.h"
#include "services/ad_manager.h"
#include "services/outside_services.h"
#include "ui/dialogs/dialog_manager.h"
#include "ui/dynamic_ui.h"
#include "ui/items/item_shop_views.h"
#include "ui/money/amount_views.h"
#include "ui/money/currency_view.h"

#include <gtest/gtest.h>

namespace game {

/// A machine whose offer the test sets.
class TestVendingMachine : public VendingMachineShop {
public:
    // Takes the first item of each kind, so the stock is the same at each call. The index counts
    // in the order of the list: 0 is the food, 1 the potion, 2 the turret. The flag turns that
    // entry's offer from a lower price into an advertisement.
    void Offer(PlaySession& run, int32_t offerIndex, bool adOffer) {
        const ItemIndex& index = DataManager::Instance().Items();
        Store(run, VendingMachineData({index.FoodItems(true).front(), index.PotionItems(true).front(),
                                       index.TurretsAndDrones(true).front()},
                                      offerIndex, adOffer));
    }
};
ENGINE_REGISTER(TestVendingMachine, WorldService);

namespace {

class VendingMachineTest : public test::HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        OutsideServices::Reset();
        AdManager::Reset();
        ads = std::make_shared<ScriptedRewardedAds>();
        // Must follow the Reset above, which would otherwise drop the scripted advertisements
        // again. The fixture keeps its own pointer to them, so a test can set the results and read
        // what was shown.
        OutsideServices::Current().rewarded = ads;
        engine::Instantiate(*engine::Content::LoadTemplate("ui/dialogs/dialog_manager"));
        Run();
        Step();
        shop = app->ActiveScene().CreateNode("machine")->AddComponent<TestVendingMachine>();
        Step();
        // A tracker is made only when the machine has none. The tests read it to see what was
        // bought and whether an advertisement paid.
        if (!shop->ShopTracker) shop->ShopTracker = std::make_shared<GameShopTracker>("vending_machine");
        auto node = Copy("ui/shops/vending_machine");
        Step();
        panel = node->GetComponent<VendingMachinePanel>();
        // The belt starts empty, so one equipped potion after a purchase can only come from that
        // purchase.
        inventory().UnequipAllItems();
    }
    void TearDown() override {
        OutsideServices::Reset();
        AdManager::Reset();
        HudTest::TearDown();
    }
    ItemInventory& inventory() { return *account().ItemInventory; }
    Wallet& wallet() { return *account().Wallet; }
    int32_t Gems() { return wallet()[Currency::Gem()]; }
    // Takes out the whole balance before adding, so the wallet ends at exactly the given number:
    // from 500, SetGems(1) removes 500 and adds 1.
    void SetGems(int32_t gems) {
        wallet().RemoveAmount(MoneyAmount(Gems(), Currency::Gem()));
        wallet().AddAmount(Currency::Gem(), gems);
    }
    void Open(int32_t offerIndex, bool adOffer) {
        // The offer is stored before the panel is shown, since the panel is handed the shop and
        // builds its entries from it.
        shop->Offer(*session, offerIndex, adOffer);
        ASSERT_TRUE(panel->Show(*session, *shop));
        Step(2);
    }
    /// Taps the entry and lets it fly into the tray.
    void Choose(const engine::Ref<InGameItemShopView>& entry) {
        // OnBuy takes no item and buys the entry chosen here, so a test calls Choose before it.
        panel->OnItemClick(*entry);
        Step(90);
    }
    // Reads the account's purchase counter and not the stock, so an item handed over without being
    // counted, or counted without being handed over, shows up.
    int Bought(const GameItem& item) { return account().Counters().EvaluateSum(ItemPurchaseCounter(item)); }

    std::shared_ptr<ScriptedRewardedAds> ads;
    engine::Ref<TestVendingMachine> shop;
    engine::Ref<VendingMachinePanel> panel;
};

TEST_F(VendingMachineTest, ThePotionOnOfferIsHalfPriceInGemsOrAnAdvertisement) {
    Open(1, false);
    const auto& potion = *panel->potionItemView;
    EXPECT_EQ(panel->discountedItem, potion.Item);
    EXPECT_TRUE(potion.discountObj->ActiveSelf());
    EXPECT_FALSE(potion.adPrice->ActiveSelf());
    // The last argument asks for the reduced price: false gives the full one here, true the one
    // the potion must show. The checks below want the shown price equal to the reduced one and
    // under the full one.
    const MoneyAmount full =
        potion.Item->ShopPrice(session->Difficulty.ID, session->WorldID, session->Stage, false);
    EXPECT_EQ(
        potion.Price()->Amount(),
        potion.Item->ShopPrice(session->Difficulty.ID, session->WorldID, session->Stage, true).Amount());
    EXPECT_LT(potion.Price()->Amount(), full.Amount());
    EXPECT_FALSE(panel->foodItemView->discountObj->ActiveSelf());

    // The panel is left before the same machine is opened again with its offer changed.
    panel->OnLeave();
    Open(1, true);
    EXPECT_TRUE(panel->potionItemView->adPrice->ActiveSelf());
    EXPECT_FALSE(panel->potionItemView->discountObj->ActiveSelf());
    SetGems(500);
    const GameItem& item = *panel->potionItemView->Item;
    const int before = inventory().ItemAmount(item);
    Choose(panel->potionItemView);
    // One result for each OnBuy: the first advertisement is broken off, the second runs to its
    // end.
    ads->results = {AdResult::UserInterrrupted, AdResult::Completed};
    panel->OnBuy();
    EXPECT_EQ(inventory().ItemAmount(item), before) << "an advertisement closed early gives nothing";
    EXPECT_EQ(Bought(item), 0);
    // No new Choose comes before this, so the potion must still be chosen after the broken-off
    // advertisement.
    panel->OnBuy();
    // Both tries ask for an advertisement under the same name, the failed one included.
    EXPECT_EQ(ads->shown, (std::vector<std::string>{"Vending_machine", "Vending_machine"}));
    EXPECT_EQ(inventory().ItemAmount(item), before + 1);
    EXPECT_EQ(Gems(), 500) << "the advertisement pays it";
    EXPECT_TRUE(shop->ShopTracker->PurchasedViaAd);
}

TEST_F(VendingMachineTest, AGemShowsOnlyInThePriceOfAnEntry) {
    for (const bool adOffer : {false, true}) {
        Open(1, adOffer);
        for (const auto& entry : {panel->foodItemView, panel->potionItemView, panel->turretItemView}) {
            ASSERT_TRUE(entry && entry->priceDisplay);
            // The node under which a gem is allowed; a gem image anywhere else in the entry counts
            // as misplaced.
            const auto price = entry->priceDisplay->GetNode();
            int inPrice = 0, elsewhere = 0;
            for (const auto& image : entry->GetNode()->GetComponentsInChildren<engine::UiImage>()) {
                if (image->icon != "gems") continue;
                bool within = false;
                for (auto node = image->GetNode(); node && !within; node = node->Parent())
                    within = node == price;
                // The conditional yields the variable itself, so the increment raises whichever of
                // the two counters it picked.
                ++(within ? inPrice : elsewhere);
            }
            // The potion on offer for an advertisement shows the advertisement's badge instead.
            const bool byAd = adOffer && entry == panel->potionItemView;
            // Exactly one gem is wanted, so a missing icon fails as well as a doubled one.
            EXPECT_EQ(inPrice, byAd ? 0 : 1) << entry->GetNode()->name << (adOffer ? " (ad offer)" : "");
            EXPECT_EQ(elsewhere, 0) << entry->GetNode()->name << (adOffer ? " (ad offer)" : "");
        }
        panel->OnLeave();
    }
}

TEST_F(VendingMachineTest, APotionIsPaidOnceCountedAndPutIntoTheBeltAndTheOthersStayBuyable) {
    Open(0, false);
    SetGems(500);
    const GameItem& item = *panel->potionItemView->Item;
    // The item and its price are read while the entry is still on show, because the purchase takes
    // the entry away.
    const int32_t price = panel->potionItemView->Price()->Amount();
    Choose(panel->potionItemView);
    EXPECT_TRUE(panel->buyDialog->IsShowingOrShown());
    panel->OnBuy();
    panel->OnBuy();  // a second tap while the item flies into the backpack
    // Two calls to OnBuy were made, so a second payment would leave 500 less twice the price.
    EXPECT_EQ(Gems(), 500 - price);
    EXPECT_EQ(inventory().EquipedItemAmount(item), 1);
    EXPECT_EQ(Bought(item), 1);
    EXPECT_EQ(account().Counters().EvaluateSum("meta.buy.equipment.potion." + item.id), 1);
    EXPECT_FALSE(panel->potionItemView->GetNode()->ActiveSelf()) << "a bought entry is gone";
    EXPECT_EQ(shop->ShopTracker->PurchasedItems, std::vector<std::string>{item.id});
    // Gives the item time to finish its flight; only then must the tray be empty.
    Step(60);
    EXPECT_FALSE(panel->selectedItemView->GetNode()->ActiveSelf());

    const int32_t food = panel->foodItemView->Price()->Amount();
    // Bought in the same visit, so the panel must have let go of the potion's purchase before it
    // can take this one. The balance then lacks both prices.
    Choose(panel->foodItemView);
    panel->OnBuy();
    EXPECT_EQ(Gems(), 500 - price - food);
    panel->OnLeave();
    EXPECT_TRUE(panel->IsPicked());
    EXPECT_FALSE(shop->IsLocked()) << "the machine can be used again";
}

// The machine covers the HUD and its wallet, so it shows the wallet itself, clear of the machine,
// and the gems count down as they are paid.
TEST_F(VendingMachineTest, TheWalletShowsAboveTheMachineAndCountsThePayment) {
    // Set before the machine opens, so the views start from 500 and not from a balance that
    // changes while they are on show.
    SetGems(500);
    Open(0, false);
    engine::Ref<CurrencyView> gems, dukats;
    // The conditional picks which variable is assigned. Whatever is not "gem" lands in the second
    // one, so its key is checked separately below.
    for (const auto& view : panel->GetNode()->GetComponentsInChildren<CurrencyView>())
        (view->CurrencyKey == "gem" ? gems : dukats) = view;
    ASSERT_TRUE(gems && dukats);
    EXPECT_EQ(dukats->CurrencyKey, "dukat");
    const auto machine =
        panel->selectedItemTransform->GetNode()->Parent()->GetComponent<engine::RectTransform>();
    // On a screen, as the game shows it, so the panel is laid out.
    panel->GetNode()->SetParent(engine::MakeScreenCanvas(app->ActiveScene(), "screen"), false);
    // The panel has just moved under another parent, so its corners are of use only after the
    // layout is rebuilt.
    engine::RebuildLayout();
    for (const auto& view : {gems, dukats}) {
        const auto pill = view->GetNode()->GetComponent<engine::RectTransform>()->WorldCorners();
        // Corner 0 lies on a rectangle's lower edge and corner 1 on its upper edge, so the whole
        // wallet view has to stand above the machine's top.
        EXPECT_GT(pill[0].y, machine->WorldCorners()[1].y) << view->CurrencyKey << " overlaps the machine";
    }
    // The shown amount runs towards the real one, so time passes before it is read, here and again
    // after the payment.
    Step(60);
    EXPECT_EQ(gems->DisplayedAmount(), 500);
    const int32_t price = panel->potionItemView->Price()->Amount();
    Choose(panel->potionItemView);
    panel->OnBuy();
    Step(90);
    EXPECT_EQ(gems->DisplayedAmount(), 500 - price);
}

TEST_F(VendingMachineTest, AShortWalletAFullBeltOrAFullStockTakesNothing) {
    Open(0, false);
    const GameItem& turret = *panel->turretItemView->Item;
    // One gem is fewer than the turret costs, so the purchase must stop at the wallet and leave
    // that gem in it.
    SetGems(1);
    Choose(panel->turretItemView);
    panel->OnBuy();
    EXPECT_EQ(Gems(), 1);
    EXPECT_EQ(inventory().ItemAmount(turret), 0);
    EXPECT_TRUE(panel->notEnoughGemsDialog->IsShowingOrShown());
    EXPECT_FALSE(panel->selectedItemView->GetNode()->ActiveSelf()) << "the choice is cancelled";

    // The stock already holds the most units the account may own.
    SetGems(5000);
    const GameItem& food = *panel->foodItemView->Item;
    // Adds only what is missing to the limit, whatever the account already holds. The assertion
    // after it makes sure that not even one more fits.
    inventory().AddItem(food, ItemInventory::MAX_ITEM_AMOUNT - inventory().ItemAmount(food));
    ASSERT_FALSE(inventory().CanFitItem(food, 1));
    Choose(panel->foodItemView);
    panel->OnBuy();
    EXPECT_EQ(Gems(), 5000);
    EXPECT_EQ(inventory().ItemAmount(food), ItemInventory::MAX_ITEM_AMOUNT);
    EXPECT_EQ(Bought(food), 0);

    // Five belt slots, each holding something else.
    while (inventory().CanAddMoreSlots())
        inventory().IncreaseSlots();
    // Empties the food again, since the loop below adds one of each item it comes to and a stock
    // at its limit would take no more.
    inventory().RemoveItem(food, ItemInventory::MAX_ITEM_AMOUNT);
    for (const auto& other : DataManager::Instance().Items().items) {
        if (!inventory().AreThereFreeSlots()) break;
        // Empty places in the item list are passed over, and so is the turret: it must not be in
        // the belt already, and its amount has to stay 0 for the last checks.
        if (!other || other->id == turret.id) continue;
        inventory().AddItem(*other, 1);
        inventory().EquipItem(*other, false, 1);
    }
    ASSERT_FALSE(inventory().AreThereFreeSlots());
    Choose(panel->turretItemView);
    panel->OnBuy();
    // The gems are enough this time, so only the full belt can have stopped the purchase.
    EXPECT_EQ(Gems(), 5000);
    EXPECT_EQ(inventory().ItemAmount(turret), 0);
    EXPECT_TRUE(DialogManager::AnyVisible()) << "the no-slots dialog";
}

}  // namespace
}  // namespace game

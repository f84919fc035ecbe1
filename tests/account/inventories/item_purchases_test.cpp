/*
 * Runs belt purchases against the player's own account and checks what each outcome does to the
 * wallet, the stock, the belt size or the purchase counter. The fixture empties the gems first, so
 * a test grants exactly what its case needs. A refused purchase must leave the money untouched.
 * Times for the slot offer are passed in as arguments, so no test has to wait.
 */
#include "account/inventories/item_purchases.h"
#include "account/account.h"
#include "account/account_fixture.h"
#include "account/inventories/item_inventory.h"
#include "account/progress/user_history.h"
#include "account/user_account.h"
#include "account/wallet.h"
#include "core/currency.h"
#include "core/data/items.h"

namespace {

/// The belt screen's: a slot offered at most once in five minutes.
const engine::TimeSpan kTimeout = engine::TimeSpan::FromMinutes(5);

using game::ItemPurchase;

/// The account's own belt and wallet, with the shipped medkit (8 gems).
class ItemPurchases : public test::AccountTest {
protected:
    void SetUp() override {
        AccountTest::SetUp();
        medkit = game::DataManager::Instance().Items().GetItem("medkit", false);
        ASSERT_TRUE(medkit);
        ASSERT_EQ(medkit->price.Amount(), 8);
        auto& wallet = *Me().Wallet;
        wallet.RemoveAmount(game::Currency::Gem(), wallet[game::Currency::Gem()]);
    }
    // The helpers ask for the account on each call, so no reference is carried across Relaunch.
    static game::UserAccount& Me() { return game::Account::MyAccount(); }
    static game::ItemInventory& Belt() { return *Me().ItemInventory; }
    static int Gems() { return (*Me().Wallet)[game::Currency::Gem()]; }
    static void GiveGems(int amount) { Me().Wallet->AddAmount(game::Currency::Gem(), amount); }
    static int Bought(const std::string& tag) {
        auto counter = Me().Counters().GetCounter(tag);
        // A missing counter reads as 0, which lets a test check that nothing was bought yet.
        return counter ? counter->IntValue() : 0;
    }
    std::shared_ptr<game::GameItem> medkit;
};

TEST_F(ItemPurchases, TheWalletPaysForOneUnitAndTheCountTakesItsTypeAndId) {
    EXPECT_EQ(game::ItemPurchaseCounter(*medkit), "meta.buy.equipment.potion.medkit");
    GiveGems(7);
    EXPECT_EQ(game::BuyBeltItem(Me(), *medkit), ItemPurchase::Short);
    EXPECT_EQ(Gems(), 7);
    EXPECT_EQ(Belt().ItemAmount(*medkit), 0);
    EXPECT_EQ(Bought("meta.buy.equipment.potion.medkit"), 0);

    // 7 and 1 make exactly the price of 8, which is enough.
    GiveGems(1);
    EXPECT_EQ(game::BuyBeltItem(Me(), *medkit), ItemPurchase::Bought);
    EXPECT_EQ(Gems(), 0);
    EXPECT_EQ(Belt().ItemAmount(*medkit), 1);
    EXPECT_EQ(Bought("meta.buy.equipment.potion.medkit"), 1);
    game::Account::SaveMyAccount();
    Relaunch();
    EXPECT_EQ(Gems(), 0);
    EXPECT_EQ(Belt().ItemAmount(*medkit), 1);
    EXPECT_EQ(Bought("meta.buy.equipment.potion.medkit"), 1);
}

TEST_F(ItemPurchases, AFullStockRefusesTheUnitBeforeAnythingIsPaid) {
    ASSERT_TRUE(Belt().AddItem(*medkit, game::ItemInventory::MAX_ITEM_AMOUNT));
    GiveGems(100);
    // The stock is exactly at its limit and 100 gems cover the price, so only the stock can be the
    // reason for refusing.
    EXPECT_EQ(game::BuyBeltItem(Me(), *medkit), ItemPurchase::Full);
    EXPECT_EQ(Gems(), 100);
    EXPECT_EQ(Belt().ItemAmount(*medkit), game::ItemInventory::MAX_ITEM_AMOUNT);
    EXPECT_EQ(Bought("meta.buy.equipment.potion.medkit"), 0);
}

TEST_F(ItemPurchases, SlotsAreSoldUpToTheLargestBelt) {
    const game::MoneyAmount price(10, game::Currency::Gem());
    GiveGems(9);
    EXPECT_FALSE(game::BuyBeltSlot(Me(), price));
    EXPECT_EQ(Belt().UnlockedSlots, 3);
    // 9 and 11 make 20, which pays for two slots at 10 each and takes the belt from 3 to 5.
    GiveGems(11);
    EXPECT_TRUE(game::BuyBeltSlot(Me(), price));
    EXPECT_TRUE(game::BuyBeltSlot(Me(), price));
    EXPECT_EQ(Belt().UnlockedSlots, 5);
    EXPECT_EQ(Gems(), 0);
    GiveGems(10);
    EXPECT_FALSE(game::BuyBeltSlot(Me(), price));
    EXPECT_EQ(Gems(), 10);
    EXPECT_EQ(Belt().UnlockedSlots, 5);
}

TEST_F(ItemPurchases, ASlotIsOfferedAtMostOnceInFiveMinutesAndNotForAFullBelt) {
    const engine::DateTime start = engine::DateTime::Now();
    EXPECT_TRUE(game::OfferSlotAfterPurchase(Me(), start, kTimeout));
    EXPECT_FALSE(game::OfferSlotAfterPurchase(Me(), start.AddMinutes(4), kTimeout));
    // Exactly five minutes is still too soon; the wait has to be exceeded.
    EXPECT_FALSE(game::OfferSlotAfterPurchase(Me(), start.AddMinutes(5), kTimeout));
    // Refused requests don't restart the wait: this is 5.5 minutes after the offer but only half a
    // minute after the last refusal.
    EXPECT_TRUE(game::OfferSlotAfterPurchase(Me(), start.AddMinutes(5.5), kTimeout));
    Belt().UnlockedSlots = game::ItemInventory::MAX_BELT_SLOTS;
    // An hour is well past the wait, so the full belt alone decides.
    EXPECT_FALSE(game::OfferSlotAfterPurchase(Me(), start.AddMinutes(60), kTimeout));
}

}  // namespace

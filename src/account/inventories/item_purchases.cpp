/*
 * Sells belt items and belt slots from the account's wallet and decides when to offer a slot after
 * a purchase. Both purchases run all their checks before they change anything, so a refusal leaves
 * wallet and belt as they were.
 */
#include "account/inventories/item_purchases.h"

#include "account/inventories/item_inventory.h"
#include "account/progress/counters.h"
#include "account/progress/user_history.h"
#include "account/user_account.h"
#include "account/wallet.h"
#include "core/data/items.h"

#include <boost/describe/enum_to_string.hpp>

#include <algorithm>
#include <cctype>

namespace game {

std::string ItemPurchaseCounter(const GameItem& item) {
    // A type value without a described name gives an empty string, which leaves two dots in a row
    // in the counter's tag.
    std::string type = boost::describe::enum_to_string(item.type, "");
    std::transform(type.begin(), type.end(), type.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return "meta.buy.equipment." + type + "." + item.id;
}

ItemPurchase BuyBeltItem(UserAccount& account, const GameItem& item) {
    if (!account.Wallet || !account.ItemInventory) return ItemPurchase::Short;
    // A full stock is reported ahead of a short wallet. Passing here also means the stock has room
    // for the unit when `AddItem` runs after the payment.
    if (!account.ItemInventory->CanFitItem(item, 1)) return ItemPurchase::Full;
    if (!account.Wallet->HasAmount(item.price)) return ItemPurchase::Short;
    account.Wallet->RemoveAmount(item.price, "buy_belt_item");
    account.ItemInventory->AddItem(item, 1, false);
    account.Counters().IncrementIntCounter(ItemPurchaseCounter(item), 1);
    return ItemPurchase::Bought;
}

bool BuyBeltSlot(UserAccount& account, const MoneyAmount& price) {
    if (!account.Wallet || !account.ItemInventory || !account.ItemInventory->CanAddMoreSlots() ||
        !account.Wallet->HasAmount(price))
        return false;
    // Handlers of `OnSlotIncrease` run before the price is taken, so they still see the old
    // balance.
    account.ItemInventory->IncreaseSlots();
    account.Wallet->RemoveAmount(price, "buy_belt_slot");
    return true;
}

bool OfferSlotAfterPurchase(UserAccount& account, engine::DateTime now, engine::TimeSpan timeout) {
    if (!account.ItemInventory || !account.UserHistory || !account.ItemInventory->CanAddMoreSlots())
        return false;
    engine::DateTime& last = account.UserHistory->LastShownBuySlotPopup;
    // Exactly `timeout` since the last offer is still too soon. Returning true restarts the wait,
    // as `last` refers to the stored history.
    if (now - last <= timeout) return false;
    last = now;
    return true;
}

}  // namespace game

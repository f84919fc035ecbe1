#pragma once
#include "core/currency.h"
#include "engine/base/date_time.h"

#include <string>

namespace game {

class GameItem;
class UserAccount;

/// How a purchase of a belt item ended: bought, refused for a short wallet, or refused because
/// the stock already holds the most units of the item that it takes.
enum class ItemPurchase { Bought, Short, Full };

/// The counter that a purchase of the item adds to: "meta.buy.equipment.", the item's type in
/// lower case, a dot and its id.
std::string ItemPurchaseCounter(const GameItem& item);

/// Buys one unit of a belt item at its price: the wallet pays, the stock takes the unit and the
/// purchase is counted, all or nothing. A full stock is refused before anything is paid. The
/// caller saves the account.
ItemPurchase BuyBeltItem(UserAccount& account, const GameItem& item);

/// Buys the next belt slot at this price (the caller doubles it where a run's machine asks
/// twice): false, changing nothing, while the wallet lacks it or no more slots can be added.
bool BuyBeltSlot(UserAccount& account, const MoneyAmount& price);

/// Whether a belt slot is offered after a purchase that did not fit into the belt: more slots can
/// be added and the last offer is more than `timeout` old (local time). An offer made books its
/// time.
bool OfferSlotAfterPurchase(UserAccount& account, engine::DateTime now, engine::TimeSpan timeout);

}  // namespace game

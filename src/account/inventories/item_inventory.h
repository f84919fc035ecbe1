#pragma once
#include "account/account_game_data.h"
#include "account/storage/storage_provider.h"
#include "engine/base/event.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace game {

class Counters;

/// The player's belt items: the owned stock of each item and the units carried in the belt's
/// slots, up to `UnlockedSlots`.
class ItemInventory {
public:
    static constexpr int MAX_ITEM_AMOUNT = 1000;
    static constexpr int MAX_BELT_SLOTS = 5;

    int GetItemCount(const AccountItem& item) const { return Count(items, item); }
    int EquipedItemAmount(const AccountItem& item) const { return Count(equipedItems, item); }
    int UnequipedItemAmount(const AccountItem& item) const;
    bool Owns(const AccountItem& item) const {
        return std::any_of(items.begin(), items.end(),
                           [&](const auto& entry) { return entry.first == item.id; });
    }
    int SlotsInUse(const AccountItem& item) const { return Slots(item, EquipedItemAmount(item)); }
    int UsedSlots() const { return usedSlots; }
    bool AreThereFreeSlots() const { return usedSlots < UnlockedSlots; }
    bool CanAddMoreSlots() const { return UnlockedSlots < MAX_BELT_SLOTS; }
    int GetMaxPickupCount(const AccountItem& item) const;
    bool CanFitItem(const AccountItem& item, int amount) const;
    bool CanEquipItem(const AccountItem& item, int amount = 1) const;
    bool CanEquipNotYetOwnedItem(const AccountItem& item, int amount = 1) const;
    bool AddItem(const AccountItem& item, int amount = 1, bool fillIfError = false);
    void RemoveItem(const AccountItem& item, int amount = 1);
    bool EquipItem(const AccountItem& item, bool userInitiated, int amount = 1);
    bool UnequipItem(const AccountItem& item, int amount = 1);
    bool UnequipAllItems();
    void DiscardBeltItem(const AccountItem& item);
    void IncreaseSlots();
    /// An item was used: it leaves the belt and the stock.
    void OnUse(const AccountItem& item, bool userInitiated);
    /// Follows the use of every item of the data manager, for as long as this inventory is the
    /// account's: `StopItemUse` or its end stops it, so that a replaced inventory counts nothing.
    void FollowItemUse();
    void StopItemUse() { itemUse.Clear(); }
    bool FollowsItemUse() const { return itemUse.Size() > 0; }
    /// The units of `amount` need this many slots.
    static int Slots(const AccountItem& item, int amount);

    Json ToJson() const;
    /// Unknown ids and counts above the limit are logged and skipped.
    static std::shared_ptr<ItemInventory> FromJson(const Json& json);

    int UnlockedSlots = 3;
    std::string LastAddedItem;
    /// Where user-initiated changes are counted; set by the account.
    game::Counters* counters = nullptr;

private:
    using CountList = std::vector<std::pair<std::string, int>>;
    static int Count(const CountList& list, const AccountItem& item);
    static int* Find(CountList& list, const std::string& id);
    static void Erase(CountList& list, const std::string& id);
    void Count(const std::string& tag, int amount) const;

    CountList equipedItems;
    CountList items;
    int usedSlots = 0;
    engine::Subscriptions itemUse;
};

}  // namespace game

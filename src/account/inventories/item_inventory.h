#pragma once
#include "account/storage/storage_provider.h"
#include "core/data/items.h"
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

    int GetItemCount(const GameItem& item) const { return Count(items, item); }
    int EquipedItemAmount(const GameItem& item) const { return Count(equipedItems, item); }
    int UnequipedItemAmount(const GameItem& item) const;
    int ItemAmount(const GameItem& item) const { return UnequipedItemAmount(item) + EquipedItemAmount(item); }
    /// The belt's items in the order they went in, and the owned ones with units outside the belt;
    /// ids the game's data no longer knows are left out.
    std::vector<ItemIndex::Item> EquipedItems() const;
    std::vector<ItemIndex::Item> UnequipedItems() const;
    bool Owns(const GameItem& item) const {
        return std::any_of(items.begin(), items.end(),
                           [&](const auto& entry) { return entry.first == item.id; });
    }
    bool HasItem(const GameItem& item) const { return Owns(item); }
    /// Whether the belt carries any unit.
    bool AnythingInBelt() const {
        return std::any_of(equipedItems.begin(), equipedItems.end(),
                           [](const auto& entry) { return entry.second > 0; });
    }
    int SlotsInUse(const GameItem& item) const { return Slots(item, EquipedItemAmount(item)); }
    int GetSlotCount(const GameItem& item, int amount) const { return Slots(item, amount); }
    int UsedSlots() const { return usedSlots; }
    bool AreThereFreeSlots() const { return usedSlots < UnlockedSlots; }
    bool CanAddMoreSlots() const { return UnlockedSlots < MAX_BELT_SLOTS; }
    /// The gem price of the account's next belt slot, by the slots the account's belt has
    /// unlocked (this inventory's when there is no account yet): with 2, 3 or 4 the item index's
    /// fourth, fifth or sixth slot price; with any other count nothing.
    MoneyAmount NextSlotPrice() const;
    int GetMaxPickupCount(const GameItem& item) const;
    bool CanFitItem(const GameItem& item, int amount) const;
    bool CanEquipItem(const GameItem& item, int amount = 1) const;
    bool CanEquipNotYetOwnedItem(const GameItem& item, int amount = 1) const;
    bool AddItem(const GameItem& item, int amount = 1, bool fillIfError = false);
    void RemoveItem(const GameItem& item, int amount = 1);
    bool EquipItem(const GameItem& item, bool userInitiated, int amount = 1);
    bool UnequipItem(const GameItem& item, int amount = 1);
    bool UnequipAllItems();
    void DiscardBeltItem(const GameItem& item);
    void IncreaseSlots();
    /// An item was used: it leaves the belt and the stock.
    void OnUse(const GameItem& item, bool userInitiated);
    /// Follows the use of every item of the data manager, for as long as this inventory is the
    /// account's: `StopItemUse` or its end stops it, so that a replaced inventory counts nothing.
    void FollowItemUse();
    void StopItemUse() { itemUse.Clear(); }
    bool FollowsItemUse() const { return itemUse.Size() > 0; }
    /// The units of `amount` need this many slots.
    static int Slots(const GameItem& item, int amount);
    /// The item of a stored id in the game's data, or none (also for the random pseudo-ids).
    static ItemIndex::Item Known(std::string_view id);

    Json ToJson() const;
    /// Unknown ids and counts above the limit are logged and skipped.
    static std::shared_ptr<ItemInventory> FromJson(const Json& json);

    int UnlockedSlots = 3;
    std::string LastAddedItem;
    /// Raised after units of an item went into the belt, or out of it (also when it is emptied;
    /// not by a discard), after units were added to the stock or taken from it, and after one
    /// more belt slot was unlocked.
    engine::Event<const GameItem&> OnEquip, OnUneqip, OnAdded, OnRemove;
    engine::Event<> OnSlotIncrease;
    /// Where user-initiated changes are counted; set by the account.
    game::Counters* counters = nullptr;

private:
    using CountList = std::vector<std::pair<std::string, int>>;
    static int Count(const CountList& list, const GameItem& item);
    static int* Find(CountList& list, const std::string& id);
    static void Erase(CountList& list, const std::string& id);
    void Count(const std::string& tag, int amount) const;

    CountList equipedItems;
    CountList items;
    int usedSlots = 0;
    engine::Subscriptions itemUse;
};

}  // namespace game

/*
 * Keeps two lists of counts by item id, the stock and the belt, where belt units stay counted in
 * the stock: equipping 2 of 5 leaves 5 owned and 2 on the belt. The belt's slot use is cached in
 * `usedSlots`, which each belt change adjusts, so a new path that edits `equipedItems` must adjust
 * it too. Using or discarding an item takes units from the belt first, then from the stock.
 * Loading replays the stored counts through the ordinary add and equip calls, which rebuilds the
 * slot use under the usual limits.
 */
#include "account/inventories/item_inventory.h"
#include "core/data/data_manager.h"
#include "core/data/items.h"

#include "account/account.h"
#include "account/progress/counters.h"
#include "account/user_account.h"
#include "core/json_read.h"
#include "engine/base/errors.h"
#include "engine/base/log.h"

#include <algorithm>

namespace game {

int ItemInventory::Count(const CountList& list, const GameItem& item) {
    for (const auto& [id, count] : list)
        if (id == item.id) return count;
    return 0;
}

// The pointer goes straight into the vector, so adding or erasing an entry can invalidate it;
// callers copy the count before they call `Erase`.
int* ItemInventory::Find(CountList& list, const std::string& id) {
    for (auto& [key, count] : list)
        if (key == id) return &count;
    return nullptr;
}

void ItemInventory::Erase(CountList& list, const std::string& id) {
    std::erase_if(list, [&](const auto& entry) { return entry.first == id; });
}

// Counts nothing until the account is initialized, even when `counters` is already set.
void ItemInventory::Count(const std::string& tag, int amount) const {
    if (counters && Account::IsAccountInitialized()) counters->IncrementIntCounter(tag, amount);
}

// Rounds up to whole slots: with 3 units per slot, 7 units give 7 / 3 = 2 plus 1 for the
// remainder, so 3 slots. A per-slot limit of 0 or less means that one slot takes any positive
// amount.
int ItemInventory::Slots(const GameItem& item, int amount) {
    if (amount <= 0) return 0;
    if (item.maxEquipedAmount <= 0) return 1;
    return amount / item.maxEquipedAmount + (amount % item.maxEquipedAmount > 0 ? 1 : 0);
}

int ItemInventory::UnequipedItemAmount(const GameItem& item) const {
    // An item missing from the stock gives 0 instead of a negative count from its belt units.
    if (!Owns(item)) return 0;
    return GetItemCount(item) - EquipedItemAmount(item);
}

int ItemInventory::GetMaxPickupCount(const GameItem& item) const {
    int m = item.maxEquipedAmount;
    int belt = EquipedItemAmount(item);
    // Without a per-slot limit, a slot already held or a free one is enough, and just the stock
    // limit bounds the pickup.
    if (m <= 0)
        return (belt > 0 || AreThereFreeSlots()) ? std::max(0, MAX_ITEM_AMOUNT - GetItemCount(item)) : 0;
    // With 3 units per slot, 4 on the belt and 2 of 3 slots used, the free slot gives 3 and the
    // half-filled one 3 - 1 = 2, so 5. The product is 64-bit so that it can't overflow before the
    // cap.
    std::int64_t room = static_cast<std::int64_t>(m) * std::max(0, UnlockedSlots - usedSlots);
    // What still fits into the item's last, partly filled slot.
    if (belt > 0 && belt % m != 0) room += m - belt % m;
    return static_cast<int>(std::min<std::int64_t>(room, MAX_ITEM_AMOUNT));
}

bool ItemInventory::CanFitItem(const GameItem& item, int amount) const {
    return static_cast<std::int64_t>(GetItemCount(item)) + amount <= MAX_ITEM_AMOUNT;
}

bool ItemInventory::CanEquipNotYetOwnedItem(const GameItem& item, int amount) const {
    int belt = EquipedItemAmount(item);
    // The sum is made in 64 bits and capped, so a huge amount can't wrap round to a small one and
    // seem to fit.
    auto wanted =
        static_cast<int>(std::min<std::int64_t>(static_cast<std::int64_t>(belt) + amount, INT32_MAX));
    // Just the extra slots count: at 3 per slot, going from 2 units to 3 costs nothing, while
    // going from 3 to 4 takes one more slot.
    return usedSlots + Slots(item, wanted) - Slots(item, belt) <= UnlockedSlots;
}

bool ItemInventory::CanEquipItem(const GameItem& item, int amount) const {
    if (!Owns(item) || UnequipedItemAmount(item) < amount) return false;
    return CanEquipNotYetOwnedItem(item, amount);
}

// A false result doesn't mean that the stock is unchanged: with `fillIfError`, 990 plus 20 becomes
// 1000 and still returns false. In that case `LastAddedItem` stays as it was and `OnAdded` isn't
// raised.
bool ItemInventory::AddItem(const GameItem& item, int amount, bool fillIfError) {
    if (int* count = Find(items, item.id)) {
        if (static_cast<std::int64_t>(*count) + amount > MAX_ITEM_AMOUNT) {
            if (fillIfError) *count = MAX_ITEM_AMOUNT;
            return false;
        }
        *count += amount;
    } else {
        if (amount > MAX_ITEM_AMOUNT) {
            if (fillIfError) items.emplace_back(item.id, MAX_ITEM_AMOUNT);
            return false;
        }
        items.emplace_back(item.id, amount);
    }
    LastAddedItem = item.id;
    OnAdded.Raise(item);
    return true;
}

// Taking as many as are held, or more, drops the entry instead of leaving a zero, because `Owns`
// tests for the entry and not its count. The belt isn't touched, and `OnRemove` is raised even
// when nothing was held.
void ItemInventory::RemoveItem(const GameItem& item, int amount) {
    if (int* count = Find(items, item.id)) {
        if (amount < *count)
            *count -= amount;
        else
            Erase(items, item.id);
    }
    OnRemove.Raise(item);
}

bool ItemInventory::EquipItem(const GameItem& item, bool userInitiated, int amount) {
    if (!CanEquipItem(item, amount)) return false;
    int belt = EquipedItemAmount(item);
    if (int* count = Find(equipedItems, item.id))
        *count += amount;
    else
        equipedItems.emplace_back(item.id, amount);
    // `belt` was read before the count changed, so the difference is exactly the slots this call
    // adds.
    usedSlots += Slots(item, belt + amount) - Slots(item, belt);
    if (userInitiated) Count("meta.items.equip." + item.id, amount);
    OnEquip.Raise(item);
    return true;
}

bool ItemInventory::UnequipItem(const GameItem& item, int amount) {
    int* count = Find(equipedItems, item.id);
    // An item that isn't on the belt counts as success, without an event; asking for more units
    // than the belt holds fails and changes nothing.
    if (!count) return true;
    int belt = *count;
    if (belt < amount) return false;
    if (belt == amount) {
        Erase(equipedItems, item.id);
        usedSlots -= Slots(item, amount);
    } else {
        *count = belt - amount;
        // The difference is zero or negative: at 3 per slot, going from 4 units to 3 gives 1 - 2 =
        // -1, while going from 3 to 2 frees nothing.
        usedSlots += Slots(item, belt - amount) - Slots(item, belt);
    }
    OnUneqip.Raise(item);
    return true;
}

ItemIndex::Item ItemInventory::Known(std::string_view id) {
    const auto& items = DataManager::Instance().Items();
    return items.ItemExists(id) ? items.GetItem(id, false) : nullptr;
}

bool ItemInventory::UnequipAllItems() {
    while (!equipedItems.empty()) {
        // Copies the entry, since the erase below would leave a reference dangling. Taking the
        // front afresh each round also lets `OnUneqip` handlers change the belt.
        auto [id, count] = equipedItems.front();
        equipedItems.erase(equipedItems.begin());
        auto item = Known(id);
        // An id the game's data doesn't know has no per-slot limit to work from, so it is taken as
        // one slot.
        usedSlots = std::max(0, usedSlots - (item ? Slots(*item, count) : 1));
        if (item) OnUneqip.Raise(*item);
    }
    return true;
}

std::vector<ItemIndex::Item> ItemInventory::EquipedItems() const {
    std::vector<ItemIndex::Item> known;
    for (const auto& [id, count] : equipedItems)
        if (auto item = Known(id)) known.push_back(std::move(item));
    return known;
}

std::vector<ItemIndex::Item> ItemInventory::UnequipedItems() const {
    std::vector<ItemIndex::Item> known;
    for (const auto& [id, count] : items) {
        auto item = Known(id);
        if (item && UnequipedItemAmount(*item) > 0) known.push_back(std::move(item));
    }
    return known;
}

// Empties one slot, the partly filled one first: at 3 per slot, 7 units lose 1 and 6 units lose 3.
// That is why `usedSlots` drops by exactly 1.
void ItemInventory::DiscardBeltItem(const GameItem& item) {
    int* count = Find(equipedItems, item.id);
    if (!count) return;
    int belt = *count;
    int m = item.maxEquipedAmount;
    // An item whose units all share one slot goes whole.
    int thrown = m <= 0 ? belt : (belt % m == 0 ? m : belt % m);
    if (belt - thrown <= 0)
        Erase(equipedItems, item.id);
    else
        *count = belt - thrown;
    usedSlots -= 1;
    RemoveItem(item, thrown);
    if (counters) counters->IncrementIntCounter("meta.items.discard." + item.id, thrown);
}

MoneyAmount ItemInventory::NextSlotPrice() const {
    // The price follows the account's own belt even when called on another inventory. A price of 0
    // doesn't show that a slot can be bought; `CanAddMoreSlots` tells that.
    const int unlocked =
        Account::IsAccountInitialized() ? Account::MyAccount().ItemInventory->UnlockedSlots : UnlockedSlots;
    const auto& index = DataManager::Instance().Items();
    int price = 0;
    switch (unlocked) {
        case 2:
            price = index.fourthSlotPrice;
            break;
        case 3:
            price = index.fifthSlotPrice;
            break;
        case 4:
            price = index.sixthSlotPrice;
            break;
        default:
            break;
    }
    return Currency::Gem().ToMoney(price);
}

void ItemInventory::IncreaseSlots() {
    if (UnlockedSlots > MAX_BELT_SLOTS - 1) return;
    ++UnlockedSlots;
    OnSlotIncrease.Raise();
}

void ItemInventory::OnUse(const GameItem& item, bool userInitiated) {
    // Use of an item that isn't on the belt leaves the stock alone too.
    if (!Find(equipedItems, item.id)) return;
    UnequipItem(item, 1);
    RemoveItem(item, 1);
    if (userInitiated) Count("meta.items.use." + item.id, 1);
}

void ItemInventory::FollowItemUse() {
    // Dropping the earlier subscriptions first keeps a second call from taking two units per use.
    // The handlers hold `this`, so they must not outlive the inventory.
    StopItemUse();
    for (const auto& item : DataManager::Instance().Items().AllItems(false)) {
        if (!item) continue;
        itemUse += item->OnUse.Subscribe(
            [this](const GameItem& used, bool userInitiated, const auto&) { OnUse(used, userInitiated); });
    }
}

// `usedSlots` isn't stored, as `FromJson` gets it back by equipping the belt again.
Json ItemInventory::ToJson() const {
    Json owned = Json::object(), belt = Json::object();
    for (const auto& [id, count] : items)
        owned[id] = count;
    for (const auto& [id, count] : equipedItems)
        belt[id] = count;
    return Json{
        {"items", std::move(owned)}, {"equipedItems", std::move(belt)}, {"unlockedSlots", UnlockedSlots}};
}

std::shared_ptr<ItemInventory> ItemInventory::FromJson(const Json& json) {
    auto inventory = std::make_shared<ItemInventory>();
    if (json.is_null() || (json.is_object() && json.empty())) return inventory;
    if (!json.is_object()) throw engine::FormatError("A stored item inventory must be a JSON object");
    auto map = [&](const char* key) {
        std::vector<std::pair<std::string, int>> entries;
        auto found = json.find(key);
        if (found == json.end() || found->is_null()) return entries;
        if (!found->is_object())
            throw engine::FormatError(std::string("Stored \"") + key + "\" is not a JSON object");
        for (const auto& [id, count] : found->items())
            entries.emplace_back(id, ReadInt32(count));
        return entries;
    };
    auto owned = map("items");
    auto belt = map("equipedItems");
    // Must be set before the belt is filled, since equipping checks against it. Stored values are
    // held to 3 to 5: 2 becomes 3 and 9 becomes 5.
    inventory->UnlockedSlots = std::clamp(ReadMember(json, "unlockedSlots", ReadInt32, 3), 3, MAX_BELT_SLOTS);
    // The stock comes before the belt because `EquipItem` refuses units that aren't owned. A count
    // above 1000 is dropped whole, and belt units of that item then fail to equip.
    for (const auto& [id, count] : owned) {
        auto item = Known(id);
        if (!item) {
            engine::LogError("Deserialization error: Item '{}' does not exist in current dataset!", id);
            continue;
        }
        inventory->AddItem(*item, count, false);
    }
    for (const auto& [id, count] : belt) {
        auto item = Known(id);
        if (!item) {
            engine::LogError("Deserialization error: Item '{}' does not exist in current dataset!", id);
            continue;
        }
        if (!inventory->EquipItem(*item, false, count))
            engine::LogError("Deserialization error: Item '{}' can't be equiped, some items were lost!", id);
    }
    // `AddItem` set this for each loaded entry, though nothing was newly gained.
    inventory->LastAddedItem.clear();
    return inventory;
}

}  // namespace game

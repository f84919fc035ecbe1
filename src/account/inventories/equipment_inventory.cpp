/*
 * Keeps the equipment a player owns, the cards and mastery collected for it, and the item equipped
 * in each slot. Owned entries are shared objects: a slot points at the same entry as the owned
 * list, so a level raised in one place shows in both. Cards lead to an unlock through
 * AddEquipment, EquipItem then fills the slot, and IncreaseLevel spends money and cards on the
 * next level. Cards and mastery are held by tag and may exist before the item is owned. Loading
 * replays a stored record through the same methods, in an order that keeps it from spending the
 * stored cards.
 */
#include "account/inventories/equipment_inventory.h"

#include "account/account.h"
#include "account/user_account.h"
#include "core/data/data_manager.h"
#include "core/data/equipment.h"
#include "core/json_read.h"
#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "services/analytics.h"

#include <algorithm>
#include <optional>
#include <string>

namespace game {
namespace {

/// The slot a stored name stands for: the slot's name with its first letter in either case.
std::optional<EquipmentSlotType> SlotOfStoredName(std::string name) {
    // An empty name stands for no slot and is answered before its first letter is looked at.
    if (name.empty()) return std::nullopt;
    // Only the first letter is raised, and only from a to z: a leading m becomes M. The rest of
    // the name must match exactly.
    if (name[0] >= 'a' && name[0] <= 'z') name[0] = static_cast<char>(name[0] - 'a' + 'A');
    for (EquipmentSlotType slot : EquipmentSlotTypeUtil::Slots())
        if (EquipmentInventory::SlotNames[static_cast<int>(slot)] == name) return slot;
    return std::nullopt;
}

}  // namespace

// The pointer allows a change in place and holds only until the next insertion into the list. Null
// tells a missing tag from one stored with 0.
int* EquipmentInventory::Entry(std::vector<std::pair<std::string, int>>& list, const std::string& tag) {
    for (auto& [key, value] : list)
        if (key == tag) return &value;
    return nullptr;
}

// Reads a missing tag as 0. Callers for whom a missing entry and a stored 0 differ search the list
// themselves.
int EquipmentInventory::Held(const std::vector<std::pair<std::string, int>>& list, const std::string& tag) {
    for (const auto& [key, value] : list)
        if (key == tag) return value;
    return 0;
}

// Does nothing without an attached account or before the account is initialized. The counter's
// name is the prefix, the slot's name, a dot and the tag, so an unlocked pistol is counted under a
// name that begins with "meta.equipment.unlock." and ends with ".pistol".
void EquipmentInventory::Count(const std::string& prefix, const EquipmentItem& definition, int amount) const {
    if (!account || !Account::IsAccountInitialized()) return;
    account->Counters().IncrementIntCounter(
        prefix + SlotNames[static_cast<int>(definition.targetSlot)] + "." + definition.uniqueTag, amount);
}

// Returns the very entry the inventory holds, not a copy: a level written through the result
// changes the inventory and the slot that equips it. Null means not owned.
std::shared_ptr<OwnedEquipment> EquipmentInventory::operator[](const std::string& tag) const {
    for (const auto& entry : ownedEquipment)
        if (entry->definition->uniqueTag == tag) return entry;
    return nullptr;
}

// The answer -1 means not owned, which keeps it apart from 0, the level of an item owned but not
// yet upgraded.
int EquipmentInventory::GetEquipmentLevel(const std::string& tag) const {
    auto entry = (*this)[tag];
    return entry ? entry->level : -1;
}

bool EquipmentInventory::IsMaxLevel(const std::string& tag) const {
    auto entry = (*this)[tag];
    return entry && entry->level >= entry->definition->maxLevel;
}

bool EquipmentInventory::HasUpgradedAnyEquipment() const {
    return std::any_of(ownedEquipment.begin(), ownedEquipment.end(),
                       [](const auto& owned) { return owned && owned->level > 0; });
}

int EquipmentInventory::GetEquipmentCards(const std::string& tag) const {
    return Held(equipmentCards, tag);
}

// Mastery can be collected for an item that is not owned yet. It stays in its list, but this
// answers 0 until the item is owned.
int EquipmentInventory::GetTotalEquipmentMastery(const std::string& tag) const {
    return IsOwned(tag) ? Held(ownedEquipmentMastery, tag) : 0;
}

// Has three outcomes: -1 for an item not owned, 0 for an owned one with no mastery entry, and
// otherwise the level its definition derives from the collected total.
int EquipmentInventory::GetEquipmentMasteryLevel(const std::string& tag) const {
    auto entry = (*this)[tag];
    if (!entry) return -1;
    if (std::none_of(ownedEquipmentMastery.begin(), ownedEquipmentMastery.end(),
                     [&](const auto& held) { return held.first == tag; }))
        return 0;
    return entry->definition->GetMasteryLevel(GetTotalEquipmentMastery(tag));
}

// The requirement is a mastery level, not a number of points: an item at level 2 passes when its
// mastery level is at least what the definition asks for level 3.
bool EquipmentInventory::HasEquipmentMasteryForNextUpgrade(const std::string& tag) const {
    auto entry = (*this)[tag];
    if (!entry || entry->level >= entry->definition->maxLevel) return false;
    return GetEquipmentMasteryLevel(tag) >= entry->definition->GetMasteryRequiredFor(entry->level + 1);
}

bool EquipmentInventory::IsEquipped(const std::string& tag) const {
    if (tag.empty()) return false;
    for (const auto& slot : equippedItems)
        if (slot && slot->definition->uniqueTag == tag) return true;
    return false;
}

// The item must be owned, below its last level, and meet the card, mastery and money needs of the
// level after its current one. Cards count only where the definition asks for them, and the money
// test is left out when there is no account to pay from.
bool EquipmentInventory::CanUpgradeEquipment(const EquipmentItem& definition, bool checkForMoney) const {
    auto entry = (*this)[definition.uniqueTag];
    if (!entry || IsMaxLevel(definition.uniqueTag)) return false;
    int next = entry->level + 1;
    if (definition.cardsRequired &&
        GetEquipmentCards(definition.uniqueTag) < definition.GetCardsRequiredFor(next))
        return false;
    if (!HasEquipmentMasteryForNextUpgrade(definition.uniqueTag)) return false;
    if (checkForMoney && account &&
        !account->Wallet->HasAmount(Currency::Dukat(), definition.GetMoneyRequiredFor(next).Amount()))
        return false;
    return true;
}

// For an item already owned this can only raise the level: an entry at level 3 ignores a request
// for 2 or 3 and returns false, while 5 is written in place. That path spends no cards, raises no
// event and counts nothing.
bool EquipmentInventory::AddEquipment(const EquipmentItem& definition, bool userInitiated, int level) {
    if (auto owned = (*this)[definition.uniqueTag]) {
        if (owned->level >= level) return false;
        // Raised in place, so that a slot equipping it gets the new level too.
        owned->level = level;
        return true;
    }
    // Shared throws for an item missing from the index, and it does so before the list is touched,
    // so a failed call leaves the inventory as it was.
    auto entry = std::make_shared<OwnedEquipment>(OwnedEquipment{Shared(definition), level});
    ownedEquipment.push_back(entry);
    // Takes the cards if they suffice but does not make them a condition. With 5 cards and a need
    // of 3, 2 remain; with only 2 cards none are taken and the item is added all the same. Callers
    // that demand the cards check beforehand, as Unlock does.
    RemoveEquipmentCards(definition, definition.GetCardsRequiredFor(level));
    // Nothing is reported for an item without a card entry. That holds for every item FromJson
    // adds, because it loads the cards later.
    if (Entry(equipmentCards, definition.uniqueTag))
        AnalyticsManager::EV_EquipmentUpgrade(*entry, GetEquipmentCards(definition.uniqueTag));
    OnEquipmentAdded(entry);
    if (userInitiated) Count("meta.equipment.unlock.", definition, 1);
    return true;
}

std::vector<std::shared_ptr<OwnedEquipment>> EquipmentInventory::GetOwnedItemsOfType(
    EquipmentSlotType slot) const {
    std::vector<std::shared_ptr<OwnedEquipment>> found;
    for (const auto& entry : ownedEquipment)
        if (entry->definition->targetSlot == slot) found.push_back(entry);
    return found;
}

std::vector<std::shared_ptr<EquipmentItem>> EquipmentInventory::GetNotOwnedWithCardsItemsOfType(
    EquipmentSlotType slot) const {
    std::vector<std::shared_ptr<EquipmentItem>> found;
    auto& index = DataManager::Instance().Equipment();
    for (const auto& [tag, count] : equipmentCards) {
        // An entry emptied by spending stays in the list at 0, so the count has to be tested as
        // well as the presence of the tag.
        if (count <= 0 || IsOwned(tag)) continue;
        if (auto definition = index.Get(tag); definition && definition->targetSlot == slot)
            found.push_back(definition);
    }
    return found;
}

std::shared_ptr<EquipmentItem> EquipmentInventory::SelectedWeapon() const {
    const auto& entry = GetEquippedItem(EquipmentSlotType::MainWeapon);
    return entry ? entry->definition : nullptr;
}

// Needs an actual card entry: an owned item whose tag is missing from the card list answers false
// even if its next level asks for 0 cards.
bool EquipmentInventory::HasEquipmentCardCountForNextUpgrade(const std::string& tag) const {
    const auto entry = (*this)[tag];
    const int* cards = nullptr;
    for (const auto& [held, count] : equipmentCards)
        if (held == tag) cards = &count;
    return entry && cards && *cards >= entry->definition->GetCardsRequiredFor(entry->level + 1);
}

// Covers only the money side of the next upgrade; cards, mastery and the last level are not looked
// at. Without an account or wallet the answer is false.
bool EquipmentInventory::HasEquipmentGemCount(const std::string& tag) const {
    const auto entry = (*this)[tag];
    return entry && account && account->Wallet &&
           account->Wallet->HasAmount(entry->definition->GetMoneyRequiredFor(entry->level + 1));
}

// Adds to the count in 64 bits and then holds the result between 0 and the largest int, so
// 2147483640 plus 100 ends at 2147483647 and a negative amount cannot push it below 0. Ownership
// is not asked for, since cards are what unlocks an item.
void EquipmentInventory::AddEquipmentCards(const EquipmentItem& definition, int amount, bool userInitiated) {
    int* cards = Entry(equipmentCards, definition.uniqueTag);
    if (!cards) {
        equipmentCards.emplace_back(definition.uniqueTag, 0);
        cards = &equipmentCards.back().second;
    }
    *cards =
        static_cast<int>(std::clamp<std::int64_t>(static_cast<std::int64_t>(*cards) + amount, 0, INT32_MAX));
    if (userInitiated) Count("meta.equipment.cards.", definition, amount);
}

// Works like AddEquipmentCards on the mastery list, with the same limits. The total only grows
// here and is not spent by upgrades, which merely compare the mastery level derived from it.
void EquipmentInventory::AddEquipmentMastery(const EquipmentItem& definition, int amount,
                                             bool userInitiated) {
    int* mastery = Entry(ownedEquipmentMastery, definition.uniqueTag);
    if (!mastery) {
        ownedEquipmentMastery.emplace_back(definition.uniqueTag, 0);
        mastery = &ownedEquipmentMastery.back().second;
    }
    *mastery = static_cast<int>(
        std::clamp<std::int64_t>(static_cast<std::int64_t>(*mastery) + amount, 0, INT32_MAX));
    if (userInitiated) Count("meta.equipment.mastery.", definition, amount);
}

// All or nothing: when the cards fall short or there is no entry, it returns false and the count
// is unchanged. With 5 cards, removing 3 leaves 2, while removing 6 leaves 5.
bool EquipmentInventory::RemoveEquipmentCards(const EquipmentItem& definition, int amount) {
    int* cards = Entry(equipmentCards, definition.uniqueTag);
    if (!cards || *cards < amount) return false;
    *cards -= amount;
    return true;
}

// Callers pass a plain reference, but entries hold shared pointers. This finds the index's own
// object by tag, so an entry refers to the game data whichever object was passed in.
std::shared_ptr<EquipmentItem> EquipmentInventory::Shared(const EquipmentItem& definition) {
    auto shared = DataManager::Instance().Equipment().Get(definition.uniqueTag);
    if (!shared)
        throw engine::KeyError("The equipment '" + definition.uniqueTag + "' is not in the equipment index");
    return shared;
}

std::vector<std::shared_ptr<EquipmentItem>> EquipmentInventory::CheckForNewEquipment(bool afterPurchase) {
    return Unlock(std::nullopt, afterPurchase);
}

// Serves both public checks: without a slot it considers all items, otherwise those of that slot.
// An item qualifies when it is in the index, not owned, and its cards reach the need of level 0. A
// tag without a card entry is never considered, even at a need of 0.
std::vector<std::shared_ptr<EquipmentItem>> EquipmentInventory::Unlock(std::optional<EquipmentSlotType> slot,
                                                                       bool afterPurchase) {
    std::vector<std::shared_ptr<EquipmentItem>> unlocked;
    auto& index = DataManager::Instance().Equipment();
    for (const auto& [tag, cards] : equipmentCards) {
        auto definition = index.Get(tag);
        if (definition && (!slot || definition->targetSlot == *slot) && !IsOwned(tag) &&
            cards >= definition->GetCardsRequiredFor(0))
            unlocked.push_back(definition);
    }
    // Adding waits until the walk over the cards is finished. AddEquipment raises an event, and a
    // handler that adds cards could move the list being walked.
    for (const auto& definition : unlocked)
        AddEquipment(*definition, afterPurchase, 0);
    return unlocked;
}

bool EquipmentInventory::HasUpgradedAnyWeapon() const {
    return std::any_of(ownedEquipment.begin(), ownedEquipment.end(), [](const auto& owned) {
        return owned && owned->definition->targetSlot == EquipmentSlotType::MainWeapon && owned->level > 0;
    });
}

// A tag without an entry answers false even for an amount of 0, unlike GetEquipmentCards, which
// reads it as 0.
bool EquipmentInventory::HasEquipmentCardCount(const std::string& tag, int amount) const {
    for (const auto& [key, value] : equipmentCards)
        if (key == tag) return value >= amount;
    return false;
}

// The next level here is the next mastery level, not the item's own. If that level's cap is 300
// for the rarity and 120 points are collected, 180 are needed. An item not owned or already at its
// last level answers 0.
int EquipmentInventory::EquipmentMasteryNeededForNextLevel(const std::string& tag) const {
    auto entry = (*this)[tag];
    if (!entry || entry->level >= entry->definition->maxLevel) return 0;
    return GeneralRarityUtil::GetMasteryCapForLevel(entry->definition->rarity,
                                                    GetEquipmentMasteryLevel(tag) + 1) -
           GetTotalEquipmentMastery(tag);
}

std::string EquipmentInventory::GetEquippedItemTag(EquipmentSlotType slot) const {
    auto entry = GetEquippedItem(slot);
    return entry ? entry->definition->uniqueTag : std::string();
}

int EquipmentInventory::GetEquippedItemLevel(EquipmentSlotType slot) const {
    auto entry = GetEquippedItem(slot);
    return entry ? entry->level : -1;
}

int EquipmentInventory::GetOwnedItemCountOfType(EquipmentSlotType slot) const {
    return static_cast<int>(
        std::count_if(ownedEquipment.begin(), ownedEquipment.end(),
                      [&](const auto& entry) { return entry->definition->targetSlot == slot; }));
}

// Both tag and slot must match, so an owned item asked for under a different slot gives null.
std::shared_ptr<OwnedEquipment> EquipmentInventory::GetOwnedItem(EquipmentSlotType slot,
                                                                 const std::string& tag) const {
    for (const auto& entry : ownedEquipment)
        if (entry->definition->uniqueTag == tag && entry->definition->targetSlot == slot) return entry;
    return nullptr;
}

// Wraps definitions as entries of level -1, the same mark GetEquipmentLevel uses for items not
// owned. The entries are made for the caller and do not join the owned list.
std::vector<std::shared_ptr<OwnedEquipment>> EquipmentInventory::GetNotOwnedWithCardsItemsOfTypeAsLevels(
    EquipmentSlotType slot) const {
    std::vector<std::shared_ptr<OwnedEquipment>> found;
    for (auto& definition : GetNotOwnedWithCardsItemsOfType(slot))
        found.push_back(std::make_shared<OwnedEquipment>(OwnedEquipment{definition, -1}));
    return found;
}

// Writes one line of tags and counts in list order, such as "a: 3; b: 5". Tags no longer in the
// index are left out, because their slot cannot be told.
std::string EquipmentInventory::EquipmentCardsListReportForm(EquipmentSlotType slot) const {
    std::string text;
    auto& index = DataManager::Instance().Equipment();
    for (const auto& [tag, count] : equipmentCards) {
        auto definition = index.Get(tag);
        if (!definition || definition->targetSlot != slot) continue;
        if (!text.empty()) text += "; ";
        text += tag + ": " + std::to_string(count);
    }
    return text;
}

std::string EquipmentInventory::EquipmentLevelsListReportForm(EquipmentSlotType slot) const {
    std::string text;
    for (const auto& entry : ownedEquipment) {
        if (entry->definition->targetSlot != slot) continue;
        if (!text.empty()) text += "; ";
        text += entry->definition->uniqueTag + ": " + std::to_string(entry->level);
    }
    return text;
}

std::vector<std::shared_ptr<EquipmentItem>> EquipmentInventory::CheckForNewEquipmentOfType(
    EquipmentSlotType slot, bool afterPurchase) {
    return Unlock(slot, afterPurchase);
}

// Changes only the level. Cards, money and mastery stay as they are, and no event is raised.
void EquipmentInventory::DEV_ResetLevel(const EquipmentItem& definition) {
    if (auto entry = (*this)[definition.uniqueTag]) entry->level = 0;
}

namespace {

/// The game's item of that tag, or none.
std::shared_ptr<EquipmentItem> ItemOnCharacter(const std::string& tag) {
    return DataManager::Instance().Equipment().Get(tag);
}

}  // namespace

// Finds or creates the entry, takes off what is in the slot, puts the new item on and only then
// fills the slot, reports and notifies. A false result can come after the old item is already off:
// when the new item's Equip refuses, the slot stays empty.
bool EquipmentInventory::EquipItem(const EquipmentItem& definition, bool userInitiated, bool ignoreOwnership,
                                   engine::Object* player, bool firstTime) {
    auto entry = (*this)[definition.uniqueTag];
    if (!entry) {
        if (!ignoreOwnership) return false;
        // With ownership ignored, the item becomes owned at level 0 directly, without spending
        // cards, raising OnEquipmentAdded or counting an unlock.
        entry = std::make_shared<OwnedEquipment>(OwnedEquipment{Shared(definition), 0});
        ownedEquipment.push_back(entry);
    }
    auto slot = static_cast<std::size_t>(definition.targetSlot);
    // A copy of the shared pointer, not a reference: UnequipItem clears the slot below, while the
    // old entry is still needed for the report and the event.
    auto old = equippedItems[slot];
    // Equipping the item already worn leaves the slot alone and still notifies listeners, but it
    // is neither reported nor counted as a change.
    if (old && old->definition->uniqueTag == definition.uniqueTag) {
        OnSelectionChange(old, entry);
        return true;
    }
    // UnequipItem raises its own event, so listeners hear of a swap twice: first the old item with
    // nothing after it, then the old item with the new one.
    if (old && !UnequipItem(*old->definition, player)) return false;
    if (auto item = ItemOnCharacter(definition.uniqueTag);
        item && !item->Equip(player, entry->level, firstTime))
        return false;
    equippedItems[slot] = entry;
    AnalyticsManager::EV_EquipmentChange(old.get(), *entry);
    OnSelectionChange(old, entry);
    if (userInitiated) Count("meta.equipment.equip.", definition, 1);
    return true;
}

// A tag missing from the index answers false, and so does an item that is not owned, since
// ownership is not ignored here.
bool EquipmentInventory::EquipItem(const std::string& tag, bool userInitiated, engine::Object* player) {
    auto definition = DataManager::Instance().Equipment().Get(tag);
    return definition && EquipItem(*definition, userInitiated, false, player);
}

bool EquipmentInventory::UnequipItem(const EquipmentItem& definition, engine::Object* player) {
    auto slot = static_cast<std::size_t>(definition.targetSlot);
    auto removed = equippedItems[slot];
    if (!removed) return false;
    // Whatever item of the slot was named, the one in it comes off; it cannot refuse.
    if (auto item = ItemOnCharacter(removed->definition->uniqueTag)) item->Unequip(player);
    // The slot is emptied before the event, so a handler that asks the inventory already finds
    // nothing equipped there.
    equippedItems[slot] = nullptr;
    OnSelectionChange(removed, nullptr);
    return true;
}

// Returns silently when the upgrade is not allowed. After the check nothing refuses any more:
// price and cards are those of the next level, so an item at level 2 pays what level 3 asks, and
// both are taken before the level is written.
void EquipmentInventory::IncreaseLevel(const EquipmentItem& definition) {
    if (!CanUpgradeEquipment(definition, true)) return;
    auto entry = (*this)[definition.uniqueTag];
    int next = entry->level + 1;
    if (account)
        account->Wallet->RemoveAmount(Currency::Dukat(), definition.GetMoneyRequiredFor(next).Amount(),
                                      "equipment_upgrade");
    RemoveEquipmentCards(definition, definition.GetCardsRequiredFor(next));
    // The entry is shared with the slot, so an equipped item has its new level at once. The report
    // that follows carries that level and the cards left after spending.
    entry->level = next;
    AnalyticsManager::EV_EquipmentUpgrade(*entry, GetEquipmentCards(definition.uniqueTag));
    if (account) {
        account->Counters().IncrementIntCounter(std::string("meta.equipment.upgrade.") +
                                                SlotNames[static_cast<int>(definition.targetSlot)] + "." +
                                                definition.uniqueTag);
    }
    // Neither failure takes the upgrade back.
    try {
        entry->definition->ApplyLevel(next);
    } catch (const std::exception& error) {
        engine::LogError("Weapon level increase, set WC level error: {}", error.what());
    }
    // Caught apart from the step above, so that listeners still hear of the upgrade when applying
    // the level has failed.
    try {
        OnEquipmentUpgraded(entry);
    } catch (const std::exception& error) {
        engine::LogError("Weapon level increase, invoke event error: {}", error.what());
    }
}

Json EquipmentInventory::ToJson() const {
    Json owned = Json::object(), cards = Json::object(), mastery = Json::object(), slots = Json::object();
    for (const auto& entry : ownedEquipment)
        owned[entry->definition->uniqueTag] = entry->level;
    for (const auto& [tag, count] : equipmentCards)
        cards[tag] = count;
    for (const auto& [tag, count] : ownedEquipmentMastery)
        mastery[tag] = count;
    // Every slot is written, an empty one as null, which FromJson skips. Only the tag is stored;
    // the level comes from the owned section.
    for (int i = 0; i < SlotCount; ++i) {
        const auto& entry = equippedItems[static_cast<std::size_t>(i)];
        slots[SlotKeys[i]] = entry ? Json(entry->definition->uniqueTag) : Json();
    }
    return Json{{"owned", std::move(owned)},
                {"cards", std::move(cards)},
                {"mastery", std::move(mastery)},
                {"slots", std::move(slots)}};
}

// Rebuilds the inventory in the order owned, cards, mastery, slots. An empty record gives a
// default-built inventory. Unknown items are logged and skipped, while wrongly typed values in the
// card and mastery sections throw.
std::shared_ptr<EquipmentInventory> EquipmentInventory::FromJson(const Json& json) {
    auto inventory = std::make_shared<EquipmentInventory>();
    if (json.is_null() || (json.is_object() && json.empty())) return inventory;
    if (!json.is_object()) throw engine::FormatError("A stored equipment inventory must be a JSON object");
    auto& index = DataManager::Instance().Equipment();
    std::vector<std::pair<std::string, int>> owned;
    // Two layouts are accepted: a list of tags, each owned at level 0 with repeats dropped, and an
    // object from tag to level. A missing section or one of another type starts with the pistol,
    // as does an empty list; an empty object stays empty.
    auto found = json.find("owned");
    if (found != json.end() && found->is_array()) {
        for (const auto& tag : *found) {
            auto text = ReadString(tag);
            if (std::none_of(owned.begin(), owned.end(),
                             [&](const auto& entry) { return entry.first == text; }))
                owned.emplace_back(text, 0);
        }
        if (owned.empty()) owned.emplace_back("pistol", 0);
    } else if (found != json.end() && found->is_object()) {
        for (const auto& [tag, level] : found->items())
            owned.emplace_back(tag, ReadInt32(level));
    } else {
        owned.emplace_back("pistol", 0);
    }
    // A missing or null section counts as empty, while a value that is not an object throws. The
    // entries are copied out, so the loops below do not depend on the JSON.
    auto map = [&](const char* key) {
        std::vector<std::pair<std::string, int>> entries;
        auto at = json.find(key);
        if (at == json.end() || at->is_null()) return entries;
        if (!at->is_object())
            throw engine::FormatError(std::string("Stored \"") + key + "\" is not a JSON object");
        for (const auto& [tag, count] : at->items())
            entries.emplace_back(tag, ReadInt32(count));
        return entries;
    };
    auto missing = [](const std::string& tag) {
        engine::LogError("Deserialization error: equipment item '{}' does exist in current dataset!", tag);
    };
    // Owned items have to come before the cards. AddEquipment spends the cards of the stored
    // level, and with the card list still empty there is nothing to take. Loaded the other way
    // round, 10 stored cards and a need of 4 would leave 6 after loading.
    for (const auto& [tag, level] : owned) {
        if (auto definition = index.Get(tag))
            inventory->AddEquipment(*definition, false, level);
        else
            missing(tag);
    }
    for (const auto& [tag, count] : map("cards")) {
        if (auto definition = index.Get(tag))
            inventory->AddEquipmentCards(*definition, count, false);
        else
            missing(tag);
    }
    for (const auto& [tag, count] : map("mastery")) {
        if (auto definition = index.Get(tag))
            inventory->AddEquipmentMastery(*definition, count, false);
        else
            missing(tag);
    }
    // Each stored slot names its item; the item goes into its own slot, whatever slot it was
    // stored under.
    auto slots = json.find("slots");
    if (slots != json.end() && slots->is_object())
        for (const auto& [name, stored] : slots->items()) {
            if (!SlotOfStoredName(name)) {
                engine::LogError("Deserialization error: equipment slot '{}' does exist in current dataset!",
                                 name);
                continue;
            }
            // An empty slot is stored as null and needs no work, as the slots of the new inventory
            // start out without an item from the record.
            if (stored.is_null()) continue;
            const auto tag = ReadString(stored);
            const bool listed = std::any_of(owned.begin(), owned.end(),
                                            [&](const auto& entry) { return entry.first == tag; });
            auto definition = index.Get(tag);
            // Slots are restored last because the item must already be owned by then. One that is
            // not is logged and its slot skipped, without failing the rest of the load.
            if (!listed || !definition || !inventory->IsOwned(tag)) {
                engine::LogError("Deserialization error: equipped item '{}' is not owned!", tag);
                continue;
            }
            inventory->EquipItem(*definition, true, false, nullptr, false);
        }
    return inventory;
}

}  // namespace game

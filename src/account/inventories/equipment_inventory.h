#pragma once
#include "account/storage/storage_provider.h"
#include "core/data/equipment.h"
#include "engine/base/event.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Object;
}

namespace game {

class UserAccount;
class WeaponController;

/// One owned equipment item at its level. The slot that equips it holds this same entry, so a
/// raise of the level shows through the slot at once.
struct OwnedEquipment {
    std::shared_ptr<EquipmentItem> definition;
    int level = 0;
};

/// The equipment the player owns, the cards and mastery held per item, and what each of the six
/// slots equips.
class EquipmentInventory {
public:
    static constexpr int SlotCount = 6;
    static constexpr const char* SlotNames[] = {"MainWeapon", "Head", "Chest", "Feet", "Pet", "Aura"};
    static constexpr const char* SlotKeys[] = {"mainWeapon", "head", "chest", "feet", "pet", "aura"};
    /// How many weapons a run carries at once.
    static constexpr int MaxInGameWeapons = 2;

    std::shared_ptr<OwnedEquipment> operator[](const std::string& tag) const;
    bool IsOwned(const std::string& tag) const { return static_cast<bool>((*this)[tag]); }
    bool HasEquipment(const EquipmentItem* definition) const {
        return definition && IsOwned(definition->uniqueTag);
    }
    int OwnedEquipmentCount() const { return static_cast<int>(ownedEquipment.size()); }
    const std::vector<std::pair<std::string, int>>& EquipmentCards() const { return equipmentCards; }
    const std::vector<std::pair<std::string, int>>& EquipmentMasteries() const {
        return ownedEquipmentMastery;
    }
    int GetEquipmentLevel(const std::string& tag) const;
    bool IsMaxLevel(const std::string& tag) const;
    /// Whether any owned item has been raised above its first level.
    bool HasUpgradedAnyEquipment() const;
    /// Whether any owned weapon has been raised above its first level.
    bool HasUpgradedAnyWeapon() const;
    /// Whether there are cards of the item and at least `amount` of them.
    bool HasEquipmentCardCount(const std::string& tag, int amount) const;
    int GetEquipmentCards(const std::string& tag) const;
    int GetTotalEquipmentMastery(const std::string& tag) const;
    /// -1 when not owned, 0 without mastery points, else the level the points reach.
    int GetEquipmentMasteryLevel(const std::string& tag) const;
    /// Whether the mastery reaches what the next level asks for; false when not owned or at the top.
    bool HasEquipmentMasteryForNextUpgrade(const std::string& tag) const;
    /// The points still missing to the next mastery level (0 or less once reached); 0 when not
    /// owned or at the top.
    int EquipmentMasteryNeededForNextLevel(const std::string& tag) const;
    std::shared_ptr<OwnedEquipment> GetEquippedItem(EquipmentSlotType slot) const {
        return equippedItems[static_cast<std::size_t>(slot)];
    }
    /// The tag of what the slot equips, or empty.
    std::string GetEquippedItemTag(EquipmentSlotType slot) const;
    /// The level of what the slot equips, or -1.
    int GetEquippedItemLevel(EquipmentSlotType slot) const;
    bool IsEquipped(const std::string& tag) const;
    /// The owned entries of a slot's items, in the order they were first added.
    std::vector<std::shared_ptr<OwnedEquipment>> GetOwnedItemsOfType(EquipmentSlotType slot) const;
    int GetOwnedItemCountOfType(EquipmentSlotType slot) const;
    /// The owned entry of that tag when its item belongs in the slot, or none.
    std::shared_ptr<OwnedEquipment> GetOwnedItem(EquipmentSlotType slot, const std::string& tag) const;
    /// The items of a slot that are not owned but have cards, in the order of the cards.
    std::vector<std::shared_ptr<EquipmentItem>> GetNotOwnedWithCardsItemsOfType(EquipmentSlotType slot) const;
    /// The same items, each as an entry of level -1.
    std::vector<std::shared_ptr<OwnedEquipment>> GetNotOwnedWithCardsItemsOfTypeAsLevels(
        EquipmentSlotType slot) const;
    /// "tag: cards" of the slot's items with cards, joined by "; ", in the order of the cards.
    std::string EquipmentCardsListReportForm(EquipmentSlotType slot) const;
    /// "tag: level" of the slot's owned items, joined by "; ", in the order they were added.
    std::string EquipmentLevelsListReportForm(EquipmentSlotType slot) const;
    /// The item in the main-weapon slot, or none.
    std::shared_ptr<EquipmentItem> SelectedWeapon() const;
    /// The owned item that this weapon of a run is, or none (also for no weapon).
    std::shared_ptr<EquipmentItem> GetEquipmentForWeapon(const WeaponController* weapon) const;
    /// Whether the cards reach what the next level takes; false when not owned or without cards.
    bool HasEquipmentCardCountForNextUpgrade(const std::string& tag) const;
    /// Whether the wallet holds the next level's price; false when not owned.
    bool HasEquipmentGemCount(const std::string& tag) const;
    bool CanUpgradeEquipment(const EquipmentItem& definition, bool checkForMoney = true) const;

    /// Adds an item, or raises the level of the owned entry in place.
    bool AddEquipment(const EquipmentItem& definition, bool userInitiated, int level = 0);
    void AddEquipmentCards(const EquipmentItem& definition, int amount, bool userInitiated);
    void AddEquipmentMastery(const EquipmentItem& definition, int amount, bool userInitiated);
    bool RemoveEquipmentCards(const EquipmentItem& definition, int amount);
    /// Unlocks every item whose cards now suffice, in the order of the cards.
    std::vector<std::shared_ptr<EquipmentItem>> CheckForNewEquipment(bool afterPurchase);
    /// The same, for the items of one slot only.
    std::vector<std::shared_ptr<EquipmentItem>> CheckForNewEquipmentOfType(EquipmentSlotType slot,
                                                                           bool afterPurchase);
    /// Puts the item in its slot and on `player`'s character (none before a run); false when it is
    /// not owned or its item refuses.
    bool EquipItem(const EquipmentItem& definition, bool userInitiated, bool ignoreOwnership = false,
                   engine::Object* player = nullptr, bool firstTime = false);
    bool EquipItem(const std::string& tag, bool userInitiated = false, engine::Object* player = nullptr);
    /// Empties the definition's slot and takes what was in it off `player`'s character.
    bool UnequipItem(const EquipmentItem& definition, engine::Object* player = nullptr);
    void IncreaseLevel(const EquipmentItem& definition);
    /// Sets an owned item back to level 0; a developer's tool.
    void DEV_ResetLevel(const EquipmentItem& definition);

    Json ToJson() const;
    static std::shared_ptr<EquipmentInventory> FromJson(const Json& json);

    /// The owning account: its counters and wallet. Set by the account.
    UserAccount* account = nullptr;
    engine::Event<std::shared_ptr<OwnedEquipment>, std::shared_ptr<OwnedEquipment>> OnSelectionChange;
    engine::Event<std::shared_ptr<OwnedEquipment>> OnEquipmentUpgraded;
    engine::Event<std::shared_ptr<OwnedEquipment>> OnEquipmentAdded;

private:
    /// The game's own entry of an item, which the inventory holds; an item outside the equipment
    /// index throws `engine::KeyError`.
    static std::shared_ptr<EquipmentItem> Shared(const EquipmentItem& definition);
    static int* Entry(std::vector<std::pair<std::string, int>>& list, const std::string& tag);
    static int Held(const std::vector<std::pair<std::string, int>>& list, const std::string& tag);
    /// Adds to the counter of `prefix` ("meta.equipment.equip.") followed by the item's slot and tag.
    void Count(const std::string& prefix, const EquipmentItem& definition, int amount) const;
    /// Unlocks the items (of the slot, when given) whose cards reach their first level.
    std::vector<std::shared_ptr<EquipmentItem>> Unlock(std::optional<EquipmentSlotType> slot,
                                                       bool afterPurchase);

    std::vector<std::pair<std::string, int>> equipmentCards;
    std::array<std::shared_ptr<OwnedEquipment>, SlotCount> equippedItems;
    std::vector<std::shared_ptr<OwnedEquipment>> ownedEquipment;
    std::vector<std::pair<std::string, int>> ownedEquipmentMastery;
};

}  // namespace game

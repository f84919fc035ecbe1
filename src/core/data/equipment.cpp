/*
 * Defines how equipment is described to the content reader, what its levels cost, which pet each
 * player has, and how items are grouped for lookup. ReadEquipment, registered with the data
 * manager, turns the lists of data/equipment into shared items in the index and fills the weapon
 * index from the same file. InitializeData later sorts the items into groups by slot, by rarity
 * and by both, which the GetItemsFor overloads read after CheckInit. Costs are not stored on the
 * items: they are looked up by level in the data tables, under a column chosen by rarity.
 */
#include "core/data/equipment.h"
#include "core/data/data_reading.h"
#include "core/data/shop_indices.h"
#include "engine/content/asset.h"

#include "core/csv_table.h"
#include "core/data/content_codecs.h"
#include "core/data/data_manager.h"
#include "core/data/equipment_traits.h"
#include "core/util.h"
#include "engine/scene/application.h"

namespace game {

const std::array<EquipmentSlotType, 6>& EquipmentSlotTypeUtil::Slots() {
    static const std::array<EquipmentSlotType, 6> slots{
        EquipmentSlotType::MainWeapon, EquipmentSlotType::Head, EquipmentSlotType::Chest,
        EquipmentSlotType::Feet,       EquipmentSlotType::Pet,  EquipmentSlotType::Aura};
    return slots;
}

// A template, so that each concrete kind registers the shared fields on its own type record. A
// field added to EquipmentItem has to be listed here to be read from content for weapons, passives
// and pets alike.
template <typename T>
void EquipmentItem::DescribeFields(engine::TypeInfo<T>& type) {
    GAME_FIELD(targetSlot);
    GAME_FIELD(rarity);
    GAME_FIELD(relativeFrequency);
    GAME_FIELD(uniqueTag).Required();
    GAME_FIELD(customLocPrefix);
    GAME_FIELD(icon);
    GAME_FIELD(alternateIcon);
    GAME_FIELD(shopIconScale);
    GAME_FIELD(maxLevel);
    GAME_FIELD(showInShop);
    GAME_FIELD(specialUse);
    GAME_FIELD(characterSpecialTag);
    GAME_FIELD(price);
    GAME_FIELD(generateCards);
    GAME_FIELD(cardsRequired);
    GAME_FIELD(unlockThreshold);
    GAME_FIELD(minimumLevelStep);
    GAME_FIELD(cardsPerLevel);
    GAME_FIELD(minWorldUnlocked);
    GAME_FIELD(attachmentPoint);
    GAME_FIELD(visualTemplate).NamesFile("templates/", "templates/{}.json");
    GAME_FIELD(name);
    GAME_FIELD(description);
}

void PassiveEquipment::Describe(engine::TypeInfo<PassiveEquipment>& type) {
    using T = PassiveEquipment;
    DescribeFields(type);
    GAME_FIELD(fixedEffects);
    GAME_FIELD(scalableEffects);
    GAME_FIELD(scalePerLevel);
}

void PetEquipment::Describe(engine::TypeInfo<PetEquipment>& type) {
    using T = PetEquipment;
    DescribeFields(type);
    GAME_FIELD(petTemplate);
}

void WeaponEquipment::Describe(engine::TypeInfo<WeaponEquipment>& type) {
    using T = WeaponEquipment;
    DescribeFields(type);
    GAME_FIELD(weaponTemplate);
    GAME_FIELD(abilityWeapon);
}

// With a maxLevel of 20, level -3 gives 0, 7 stays 7 and 25 gives 20. The table lookups below do
// not call this, so they take the level exactly as passed.
int32_t EquipmentItem::ClampLevel(int32_t level) const {
    if (level < 0) return 0;
    return level > maxLevel ? maxLevel : level;
}

// Unique items share the Legendary column. For the other rarities the column heading in the card,
// mastery and price tables has to match the rarity's name.
std::string EquipmentItem::Column() const {
    return rarity == GeneralRarity::Unique ? "Legendary" : GeneralRarityUtil::Name(rarity);
}

int32_t EquipmentItem::GetCardsRequiredFor(int32_t level) const {
    // Both early answers come before the table is touched: an item that needs no cards costs 0
    // whatever its rarity, and one without a rarity costs a single card at every level.
    if (!cardsRequired) return 0;
    if (rarity == GeneralRarity::None) return 1;
    return DataManager::GetTable("equipment-cards").GetInt(Column(), level);
}

int32_t EquipmentItem::GetMasteryRequiredFor(int32_t level) const {
    return DataManager::GetTable("equipment-mastery").GetInt(Column(), level);
}

// The price of a level comes from the table alone, in Dukat; the item's own `price` field plays no
// part.
MoneyAmount EquipmentItem::GetMoneyRequiredFor(int32_t level) const {
    return MoneyAmount::For(DataManager::GetTable("equipment-price").GetInt(Column(), level),
                            CurrencyID::Dukat);
}

int32_t EquipmentItem::GetMasteryLevel(int32_t xp) const {
    // Finds the first cap that holds the points and steps back one level, which needs caps that
    // rise with the level. With caps 0, 10, 30, 60 and 100, 30 points stop at k = 2 and give level
    // 1, while 31 stop at k = 3 and give level 2.
    for (int32_t k = 0; k <= 4; ++k)
        if (GeneralRarityUtil::GetMasteryCapForLevel(rarity, k) >= xp) return k == 0 ? 0 : k - 1;
    return 4;
}

// Hands the caller's own list to the item's override without clearing it, so one list can be
// passed through several items.
std::vector<std::shared_ptr<EquipmentTrait>>& EquipmentItem::GatherTraits(
    int32_t level, std::vector<std::shared_ptr<EquipmentTrait>>& traits) {
    GatherCustomTraits(traits, level);
    return traits;
}

std::vector<std::shared_ptr<EquipmentTrait>> EquipmentItem::GatherTraits(int32_t level) {
    std::vector<std::shared_ptr<EquipmentTrait>> traits;
    GatherCustomTraits(traits, level);
    return traits;
}

engine::Ref<engine::Object> PetSlots::Replace(engine::Ref<engine::Object> player,
                                              engine::Ref<engine::Object> pet) {
    // Entries whose player reference has become empty are dropped first, so the list does not keep
    // growing as players go.
    std::erase_if(pets, [](const auto& entry) { return !entry.first; });
    // Overwriting the pet in place keeps one entry per player. The old pet is returned, or null
    // when the player had none and a new entry is added.
    for (auto& [owner, current] : pets)
        if (owner == player) return std::exchange(current, pet);
    pets.emplace_back(player, pet);
    return nullptr;
}

engine::Ref<engine::Object> PetSlots::Remove(engine::Ref<engine::Object> player) {
    for (auto it = pets.begin(); it != pets.end(); ++it)
        if (it->first == player) {
            // The pet is copied out first because erasing the entry invalidates the iterator.
            auto pet = it->second;
            pets.erase(it);
            return pet;
        }
    return nullptr;
}

engine::Ref<engine::Object> PetSlots::PetOf(engine::Ref<engine::Object> player) const {
    for (const auto& [owner, pet] : pets)
        if (owner == player) return pet;
    return nullptr;
}

// The record belongs to the running application, with a static one standing in when there is none.
PetSlots& PetEquipment::Slots() {
    if (engine::Application::Exists()) return engine::AppStatic<PetSlots>();
    static PetSlots outside;
    return outside;
}

bool PetEquipment::Unequip(engine::Object* player) {
    if (!player) return true;
    // The pet leaves the record before it is destroyed, so PetOf no longer returns it. Having no
    // player or no pet still counts as success.
    if (auto pet = Slots().Remove(player)) engine::Destroy(pet);
    return true;
}

// WeaponEquipment::Equip, Unequip and GatherCustomTraits read the weapon templates: they are in
// player/weapons/weapon_equipment.cpp; PetEquipment::Equip places the companion, in
// player/props/actor_prop.cpp, and PetEquipment::GatherCustomTraits reads the drone's stats, in
// player/props/gun_drone_prop.cpp; PassiveEquipment's start effects on the character, in
// effects/equipment_effects.cpp.

void EquipmentItemIndex::InitializeData() {
    // Every group is created up front, so a slot or rarity without items yields an empty list
    // rather than an error. The groups share the item objects with ItemList; changing an item's
    // slot or rarity afterwards does not move it to another group.
    itemsPerSlot.assign(6, {});
    itemsPerRarity.assign(6, {});
    itemsPerSlotPerRarity.assign(6, std::vector<Items>(6));
    for (const auto& item : ItemList) {
        // Special items are skipped before the checks, so they may lack a tag or an icon.
        if (item->IsSpecial()) continue;
        if (item->uniqueTag.empty()) Util::Panic("There's an equipment item without a unique tag!");
        auto slot = static_cast<size_t>(item->targetSlot);
        auto rarity = static_cast<size_t>(item->rarity);
        // The casts to size_t turn a negative value into a huge one, so this single comparison
        // rejects values on both sides of the range.
        if (slot >= 6 || rarity >= 6)
            throw engine::IndexError("Equipment '" + item->uniqueTag + "' has no valid slot or rarity");
        itemsPerSlot[slot].Add(item);
        itemsPerSlotPerRarity[slot][rarity].Add(item);
        itemsPerRarity[rarity].Add(item);
        if (item->icon.empty()) Util::Panic("Equipment item '" + item->uniqueTag + "' doesn't have an icon!");
    }
}

const EquipmentItemIndex::Items& EquipmentItemIndex::GetItemsFor(EquipmentSlotType slot) {
    CheckInit();
    // A slot outside the six throws std::out_of_range.
    return itemsPerSlot.at(static_cast<size_t>(slot));
}

const EquipmentItemIndex::Items& EquipmentItemIndex::GetItemsFor(GeneralRarity rarity) {
    CheckInit();
    return itemsPerRarity.at(static_cast<size_t>(rarity));
}

const EquipmentItemIndex::Items& EquipmentItemIndex::GetItemsFor(EquipmentSlotType slot,
                                                                 GeneralRarity rarity) {
    CheckInit();
    return itemsPerSlotPerRarity.at(static_cast<size_t>(slot)).at(static_cast<size_t>(rarity));
}

// Scans ItemList rather than the groups, so it needs no CheckInit and also finds special weapons.
// The cast check guarantees that a result really is a WeaponEquipment. The first match wins, and
// null means no weapon has the tag.
std::shared_ptr<EquipmentItem> EquipmentItemIndex::GetWeaponForTag(std::string_view weaponTag) const {
    for (const auto& item : ItemList)
        if (item->targetSlot == EquipmentSlotType::MainWeapon && dynamic_cast<WeaponEquipment*>(item.get()) &&
            item->uniqueTag == weaponTag)
            return item;
    return nullptr;
}

// The index reads its own file of content/data at the start.

/// data/equipment: weapons, passive items and pets, and the weapon templates by tag.
class EquipmentCatalogue : public engine::Asset {
public:
    static void Describe(engine::TypeInfo<EquipmentCatalogue>& type);
    std::vector<WeaponEquipment> weapons;
    std::vector<PassiveEquipment> passives;
    std::vector<PetEquipment> pets;
    std::vector<WeaponEntry> weaponTemplates;
};

namespace {

void ReadEquipment(DataManager& data, std::vector<engine::ContentIssue>* issues) {
    using namespace DataReading;
    // The catalogue is never null: when faults are being collected, an unreadable file gives one
    // with empty lists, and the steps below simply add nothing.
    auto equipment = ReadCatalogue<EquipmentCatalogue>("data/equipment", issues);
    RequireFields(equipment->weapons, "data/equipment", "weapons", issues);
    RequireFields(equipment->passives, "data/equipment", "passives", issues);
    RequireFields(equipment->pets, "data/equipment", "pets", issues);
    RequireFields(equipment->weaponTemplates, "data/equipment", "weaponTemplates", issues);
    auto& items = data.Equipment().ItemList;
    // Each record is copied as its concrete type, so the virtual calls made through the shared
    // EquipmentItem pointers reach the right overrides.
    for (const auto& weapon : equipment->weapons)
        items.push_back(std::make_shared<WeaponEquipment>(weapon));
    for (const auto& passive : equipment->passives)
        items.push_back(std::make_shared<PassiveEquipment>(passive));
    for (const auto& pet : equipment->pets)
        items.push_back(std::make_shared<PetEquipment>(pet));
    // The templates replace the weapon index's list, whereas the items above are appended to
    // theirs.
    data.Weapons().ItemList = Shared(equipment->weaponTemplates);
}

// Runs after the readers with an order below 5. The constant exists only so that its initializer
// registers the reader.
[[maybe_unused]] const bool kRead = DataManager::AddIndex(5, &ReadEquipment);

}  // namespace

// ReadCatalogue looks up this type's record and requires the file's "type" to equal its name.
ENGINE_REGISTER(EquipmentCatalogue, engine::Asset);

// These keys have to match the ones ReadEquipment passes to RequireFields, or a missing field
// would be reported under the wrong path.
void EquipmentCatalogue::Describe(engine::TypeInfo<EquipmentCatalogue>& type) {
    type.Field("weapons", &EquipmentCatalogue::weapons);
    type.Field("passives", &EquipmentCatalogue::passives);
    type.Field("pets", &EquipmentCatalogue::pets);
    type.Field("weaponTemplates", &EquipmentCatalogue::weaponTemplates);
}

EquipmentItemIndex& DataManager::Equipment() {
    return GetIndex<EquipmentItemIndex>();
}

}  // namespace game

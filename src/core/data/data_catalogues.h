#pragma once
#include "core/data/characters.h"
#include "core/data/equipment.h"
#include "core/data/general_rarity.h"
#include "core/data/items.h"
#include "core/data/perks.h"
#include "core/data/shop_indices.h"
#include "core/data/worlds.h"
#include "engine/content/asset.h"
#include "engine/content/type_info.h"

#include <string>
#include <vector>

namespace game {

struct MedalRank;

// The files of content/data, one asset each: what the data manager's indices are filled from.

/// A data table by name and file.
struct TableEntry {
    static void Describe(engine::TypeInfo<TableEntry>& type);
    std::string name;
    std::string file;
    bool hasHeader = true;
    std::string separator = ",";
};

/// The sprite collections by purpose.
struct SpriteSets {
    static void Describe(engine::TypeInfo<SpriteSets>& type);
    std::vector<SpriteCollection::TaggedSprite> icons, achievements, currencies, uiElements, cards;
};

/// A medal rank of the player: its level, text key, the medals it needs and its icon.
struct MedalRank {
    static void Describe(engine::TypeInfo<MedalRank>& type);
    int32_t Level = 0;
    std::string LocKey;
    int32_t MedalsRequired = 0;
    std::string Icon;
};

/// data/manager: the data version, the tables, medal ranks, rarity masteries and sprites.
class GameDataSettings : public engine::Asset {
public:
    static void Describe(engine::TypeInfo<GameDataSettings>& type);
    int32_t dataVersion = 0;
    std::vector<TableEntry> tables;
    std::vector<MedalRank> ranks;
    std::vector<GeneralRarityMastery> rarityMasteries;
    std::vector<std::string> damageTypeIcons;
    SpriteSets sprites;
};

/// data/worlds: every world in the designers' order.
class WorldCatalogue : public engine::Asset {
public:
    static void Describe(engine::TypeInfo<WorldCatalogue>& type);
    std::vector<WorldDescriptor> worlds;
};

/// data/items: the belt items, the turrets and drones, the empty belt cell and the slot prices.
class ItemCatalogue : public engine::Asset {
public:
    static void Describe(engine::TypeInfo<ItemCatalogue>& type);
    std::vector<GameItem> items;
    std::vector<TurretItem> turrets;
    GameItem empty;
    int32_t fourthSlotPrice = 0;
    int32_t fifthSlotPrice = 0;
    int32_t sixthSlotPrice = 0;
    std::string equipItemSound;
    std::string unequipItemSound;
};

/// data/perks: the perks a run offers and the account's talents.
class PerkCatalogue : public engine::Asset {
public:
    static void Describe(engine::TypeInfo<PerkCatalogue>& type);
    std::vector<PerkDescriptor> perks;
    std::vector<PerkDescriptor> upgrades;
};

/// data/characters: the characters and their skins.
class CharacterCatalogue : public engine::Asset {
public:
    static void Describe(engine::TypeInfo<CharacterCatalogue>& type);
    std::vector<CharacterItem> characters;
    std::vector<CharacterSkin> skins;
};

/// data/equipment: weapons, passive items and pets, and the weapon templates by tag.
class EquipmentCatalogue : public engine::Asset {
public:
    static void Describe(engine::TypeInfo<EquipmentCatalogue>& type);
    std::vector<WeaponEquipment> weapons;
    std::vector<PassiveEquipment> passives;
    std::vector<PetEquipment> pets;
    std::vector<WeaponEntry> weaponTemplates;
};

/// data/shop: shop chests, gem and dukat packs, the daily rewards and the update gifts.
class ShopCatalogue : public engine::Asset {
public:
    static void Describe(engine::TypeInfo<ShopCatalogue>& type);
    std::vector<ChestIndex::ChestShopDescriptor> chests;
    std::vector<GemPackIndex::GemPackDescriptor> gemPacks;
    std::vector<DukatPackIndex::DukatPackDescriptor> dukatPacks;
    std::vector<DailyRewardsIndex::RewardIndex> dailyRewards;
    std::vector<DailyUpdateReward> updateRewards;
};

}  // namespace game

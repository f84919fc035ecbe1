#include "core/data/data_catalogues.h"

#include "core/data/content_codecs.h"

namespace game {

ENGINE_REGISTER(GameDataSettings, engine::Asset);
ENGINE_REGISTER(WorldCatalogue, engine::Asset);
ENGINE_REGISTER(ItemCatalogue, engine::Asset);
ENGINE_REGISTER(PerkCatalogue, engine::Asset);
ENGINE_REGISTER(CharacterCatalogue, engine::Asset);
ENGINE_REGISTER(EquipmentCatalogue, engine::Asset);
ENGINE_REGISTER(ShopCatalogue, engine::Asset);

void TableEntry::Describe(engine::TypeInfo<TableEntry>& type) {
    type.Field("name", &TableEntry::name).Required();
    type.Field("file", &TableEntry::file).Required();
    type.Field("hasHeader", &TableEntry::hasHeader);
    type.Field("separator", &TableEntry::separator);
}

void SpriteSets::Describe(engine::TypeInfo<SpriteSets>& type) {
    type.Field("icons", &SpriteSets::icons);
    type.Field("achievements", &SpriteSets::achievements);
    type.Field("currencies", &SpriteSets::currencies);
    type.Field("uiElements", &SpriteSets::uiElements);
    type.Field("cards", &SpriteSets::cards);
}

void MedalRank::Describe(engine::TypeInfo<MedalRank>& type) {
    type.Field("Level", &MedalRank::Level);
    type.Field("LocKey", &MedalRank::LocKey).TextKey();
    type.Field("MedalsRequired", &MedalRank::MedalsRequired);
    type.Field("Icon", &MedalRank::Icon);
}

void GameDataSettings::Describe(engine::TypeInfo<GameDataSettings>& type) {
    type.Field("dataVersion", &GameDataSettings::dataVersion);
    type.Field("tables", &GameDataSettings::tables);
    type.Field("ranks", &GameDataSettings::ranks);
    type.Field("rarityMasteries", &GameDataSettings::rarityMasteries);
    type.Field("damageTypeIcons", &GameDataSettings::damageTypeIcons);
    type.Field("sprites", &GameDataSettings::sprites);
}

void WorldCatalogue::Describe(engine::TypeInfo<WorldCatalogue>& type) {
    type.Field("worlds", &WorldCatalogue::worlds);
}

void ItemCatalogue::Describe(engine::TypeInfo<ItemCatalogue>& type) {
    type.Field("items", &ItemCatalogue::items);
    type.Field("turrets", &ItemCatalogue::turrets);
    type.Field("empty", &ItemCatalogue::empty);
    type.Field("fourthSlotPrice", &ItemCatalogue::fourthSlotPrice);
    type.Field("fifthSlotPrice", &ItemCatalogue::fifthSlotPrice);
    type.Field("sixthSlotPrice", &ItemCatalogue::sixthSlotPrice);
    type.Field("equipItemSound", &ItemCatalogue::equipItemSound);
    type.Field("unequipItemSound", &ItemCatalogue::unequipItemSound);
}

void PerkCatalogue::Describe(engine::TypeInfo<PerkCatalogue>& type) {
    type.Field("perks", &PerkCatalogue::perks);
    type.Field("upgrades", &PerkCatalogue::upgrades);
}

void CharacterCatalogue::Describe(engine::TypeInfo<CharacterCatalogue>& type) {
    type.Field("characters", &CharacterCatalogue::characters);
    type.Field("skins", &CharacterCatalogue::skins);
}

void EquipmentCatalogue::Describe(engine::TypeInfo<EquipmentCatalogue>& type) {
    type.Field("weapons", &EquipmentCatalogue::weapons);
    type.Field("passives", &EquipmentCatalogue::passives);
    type.Field("pets", &EquipmentCatalogue::pets);
    type.Field("weaponTemplates", &EquipmentCatalogue::weaponTemplates);
}

void ShopCatalogue::Describe(engine::TypeInfo<ShopCatalogue>& type) {
    type.Field("chests", &ShopCatalogue::chests);
    type.Field("gemPacks", &ShopCatalogue::gemPacks);
    type.Field("dukatPacks", &ShopCatalogue::dukatPacks);
    type.Field("dailyRewards", &ShopCatalogue::dailyRewards);
    type.Field("updateRewards", &ShopCatalogue::updateRewards);
}

}  // namespace game

/*
 * Registers the settings class as an asset and tells the content reader which keys fill it and the
 * records nested in it. Each Describe pairs a key with a member pointer, and GameDataSettings
 * pulls in the other records through its own fields. Only a table's name and file are marked
 * required.
 */
#include "core/data/data_catalogues.h"

#include "core/data/content_codecs.h"

namespace game {

ENGINE_REGISTER(GameDataSettings, engine::Asset);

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
    // TextKey marks the string as a key into the language files, not as text to show; CheckData
    // looks each rank's key up in the English table.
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

}  // namespace game

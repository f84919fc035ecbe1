#pragma once
#include "core/data/general_rarity.h"
#include "core/data/sprite_collection.h"
#include "engine/content/asset.h"
#include "engine/content/type_info.h"

#include <string>
#include <vector>

namespace game {

struct MedalRank;

// The data manager's own file, data/manager: its tables, medal ranks, rarity masteries and
// sprites. Each data index reads its own file where it lives.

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

}  // namespace game

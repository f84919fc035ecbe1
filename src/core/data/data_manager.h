#pragma once
#include "core/csv_table.h"
#include "core/data/characters.h"
#include "core/data/data_catalogues.h"
#include "core/data/equipment.h"
#include "core/data/general_rarity.h"
#include "core/data/items.h"
#include "core/data/perks.h"
#include "core/data/shop_indices.h"
#include "core/data/special_events.h"
#include "core/data/worlds.h"
#include "core/hash_list.h"
#include "engine/content/field_codec.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game {

class GiftClaimerButton;

/// The number of difficulty levels (`DifficultyScaling::Levels`).
inline constexpr int32_t DifficultyLevelCount = 3;
/// The difficulty levels' names, easiest first, as logs and stored counters spell them.
inline constexpr std::array<const char*, DifficultyLevelCount> DifficultyNames{"NORMAL", "NIGHTMARE", "HELL"};

/// The one holder of the designers' data for the whole application: the data indices, the data
/// tables by name, the sprite collections, the medal ranks, the rarity masteries and the data
/// version, all read from content/data and content/tables on first use.
class DataManager {
public:
    /// The data manager of the application, loaded on first use; a fault in the content throws
    /// `engine::ContentError` naming the file and the path inside it.
    static DataManager& Instance();
    /// Puts a data manager in place of the one in use (tests build their own).
    static void Install(std::unique_ptr<DataManager> manager);
    static void Reset();
    /// Reads every data file; faults go to `issues`, or throw when it is null.
    static std::unique_ptr<DataManager> LoadFromContent(std::vector<engine::ContentIssue>* issues = nullptr);
    /// Parses every table and holds it to the designers' rules (`CSVTable::Faults`), as the start
    /// and `--check-content` both do. Faults go to `issues`, or the first throws
    /// `engine::ContentError` when it is null.
    void ReadTables(std::vector<engine::ContentIssue>* issues = nullptr) const;

    int32_t Version() const { return dataVersion; }
    WorldIndex& Worlds() { return worldIndex; }
    PerkIndex& Perks() { return perkIndex; }
    ItemIndex& Items() { return itemIndex; }
    CharacterIndex& Characters() { return characterIndex; }
    CharacterSkinIndex& CharacterSkins() { return characterSkinIndex; }
    GemPackIndex& GemPacks() { return gemPackIndex; }
    DukatPackIndex& DukatPacks() { return dukatPackIndex; }
    DailyRewardsIndex& DailyRewards() { return dailyRewardsIndex; }
    WeaponIndex& Weapons() { return weaponIndex; }
    EquipmentItemIndex& Equipment() { return equipmentIndex; }
    ChestIndex& Chests() { return chestIndex; }
    DailyUpdateRewardsIndex& DailyUpdateRewards() { return dailyUpdateRewardsIndex; }
    SpecialEventIndex& EventIndex() { return specialEventIndex; }
    /// How the gift inbox and the reward views show a gift.
    GiftClaimerButton& GiftResolver();
    // The actor, action and effect indices stand above the data and are reached through their own
    // `Instance()` (actors/core/actor_index.h, actors/actions/actor_action.h, effects/actor_effect.h).
    // TODO(PowerupIndex), TODO(BossEffectIndex), TODO(AmmoIndex), TODO(GameProductsIndex),
    // TODO(AdWatchLimitIndex), TODO(TimedProductIndex): the indices of the other subsystems join here
    // once they exist.
    SpriteCollection& Icons() { return generalIcons; }
    SpriteCollection& AchievementIcons() { return achievementIcons; }
    SpriteCollection& CurrencyIcons() { return currencyIcons; }
    SpriteCollection& UIElements() { return uiElements; }
    SpriteCollection& Cards() { return cards; }
    const std::vector<MedalRank>& Ranks() const { return ranks; }
    const std::vector<GeneralRarityMastery>& RarityMasteries() const { return rarityMasteries; }

    const HashList<WorldIndex::World>& AllWorlds() { return worldIndex.AllWorlds(); }
    const HashList<WorldIndex::World>& ProgressionWorlds() { return worldIndex.ProgressionWorlds(); }
    const HashList<WorldIndex::World>& RequiredProgressionWorlds() {
        return worldIndex.RequiredProgressionWorlds();
    }
    int32_t GetFlatProgressionID(const WorldDescriptor& world, int32_t difficultyID) {
        return worldIndex.GetFlatProgressionIndexFor(world, difficultyID);
    }
    /// The required world and difficulty of a flat id: the first difficulty and no world below 0,
    /// the last difficulty and no world beyond the last.
    WorldIndex::World GetWorldFromFlatProgressionID(int32_t flatID, int32_t& difficulty,
                                                    int32_t difficultyCount = DifficultyLevelCount);

    /// The parsed table of that name; an unknown name throws `engine::KeyError`.
    static const CSVTable& GetTable(std::string_view tableName);
    const HashList<DataTableDescriptor>& Tables() const { return tables; }
    int32_t GetTalentUpgradePriceFor(int32_t level);

    const MedalRank& RankForMedals(int32_t medals) const;
    int32_t PreviousLimitForMedals(int32_t medals) const { return RankForMedals(medals).MedalsRequired; }
    int32_t NextLimitForMedals(int32_t medals) const;
    int32_t MaxRank() const { return static_cast<int32_t>(ranks.size()) - 1; }
    /// The icon of a damage type, the nearest end for a value outside the list.
    std::string GetDamageTypeIcon(int32_t damageType) const;

    /// State that definitions build once from this data.
    struct Caches {
        std::array<std::optional<std::array<int32_t, 6>>, 6> masteryCaps;
    };
    Caches& Cache() { return caches; }

    int32_t dataVersion = 0;
    WorldIndex worldIndex;
    PerkIndex perkIndex;
    ItemIndex itemIndex;
    CharacterIndex characterIndex;
    CharacterSkinIndex characterSkinIndex;
    GemPackIndex gemPackIndex;
    DukatPackIndex dukatPackIndex;
    DailyRewardsIndex dailyRewardsIndex;
    WeaponIndex weaponIndex;
    EquipmentItemIndex equipmentIndex;
    ChestIndex chestIndex;
    DailyUpdateRewardsIndex dailyUpdateRewardsIndex;
    SpecialEventIndex specialEventIndex;
    std::vector<std::string> damageTypeIcons;
    SpriteCollection generalIcons, achievementIcons, currencyIcons, uiElements, cards;
    std::vector<MedalRank> ranks;
    std::vector<GeneralRarityMastery> rarityMasteries;
    /// Later descriptors of one name replace earlier ones in place.
    HashList<DataTableDescriptor> tables;

private:
    Caches caches;
};

}  // namespace game

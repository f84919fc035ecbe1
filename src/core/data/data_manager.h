#pragma once
#include "core/csv_table.h"
#include "core/data/data_catalogues.h"
#include "core/data/sprite_collection.h"
#include "core/hash_list.h"
#include "engine/content/field_codec.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace game {

class GiftClaimerButton;
class WorldIndex;
class WorldDescriptor;
class PerkIndex;
class ItemIndex;
class CharacterIndex;
class CharacterSkinIndex;
class GemPackIndex;
class DukatPackIndex;
class DailyRewardsIndex;
class WeaponIndex;
class EquipmentItemIndex;
class ChestIndex;
class DailyUpdateRewardsIndex;
class SpecialEventIndex;
class GameProductsIndex;

/// The number of difficulty levels (`DifficultyScaling::Levels`).
inline constexpr int32_t DifficultyLevelCount = 3;
/// The difficulty levels' names, easiest first, as logs and stored counters spell them.
inline constexpr std::array<const char*, DifficultyLevelCount> DifficultyNames{"NORMAL", "NIGHTMARE", "HELL"};

/// The one holder of the designers' data for the whole application: the data indices, the data
/// tables by name, the sprite collections, the medal ranks, the rarity masteries and the data
/// version, all read from content/data and content/tables on first use.
///
/// The manager reads its own file (data/manager) and tables; each data index lives with its class
/// and adds its reader with `AddIndex`, and its accessor below is defined there too, so that this
/// header names the indices without including them.
class DataManager {
public:
    /// Reads one index of the game's data from the content into the manager. Faults go to
    /// `issues`, or throw when it is null.
    using IndexReader = void (*)(DataManager& data, std::vector<engine::ContentIssue>* issues);
    /// Adds the reader of an index, from a namespace-scope constant beside the index:
    /// `[[maybe_unused]] const bool kRead = DataManager::AddIndex(1, &ReadWorlds);`. The start
    /// reads the manager's own file first, then the indices by `order`, lowest first.
    static bool AddIndex(int order, IndexReader read);
    /// The index of that type, made empty on first use.
    template <typename Index>
    Index& GetIndex() {
        auto& slot = indices[std::type_index(typeid(Index))];
        if (!slot) slot = std::make_shared<Index>();
        return *static_cast<Index*>(slot.get());
    }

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
    // Each index's accessor is defined beside the index (core/data/worlds.cpp, ...); include the
    // index's header to use it.
    WorldIndex& Worlds();
    PerkIndex& Perks();
    ItemIndex& Items();
    CharacterIndex& Characters();
    CharacterSkinIndex& CharacterSkins();
    GemPackIndex& GemPacks();
    DukatPackIndex& DukatPacks();
    DailyRewardsIndex& DailyRewards();
    WeaponIndex& Weapons();
    EquipmentItemIndex& Equipment();
    ChestIndex& Chests();
    DailyUpdateRewardsIndex& DailyUpdateRewards();
    SpecialEventIndex& EventIndex();
    GameProductsIndex& Products();
    /// How the gift inbox and the reward views show a gift.
    GiftClaimerButton& GiftResolver();
    // The indices of the game's upper folders (actors, actions, effects, ...) stand above the data
    // and are reached through their own `Instance()`, read on first use from their own file.
    SpriteCollection& Icons() { return generalIcons; }
    SpriteCollection& AchievementIcons() { return achievementIcons; }
    SpriteCollection& CurrencyIcons() { return currencyIcons; }
    SpriteCollection& UIElements() { return uiElements; }
    SpriteCollection& Cards() { return cards; }
    const std::vector<MedalRank>& Ranks() const { return ranks; }
    const std::vector<GeneralRarityMastery>& RarityMasteries() const { return rarityMasteries; }

    using World = std::shared_ptr<WorldDescriptor>;
    const HashList<World>& AllWorlds();
    const HashList<World>& ProgressionWorlds();
    const HashList<World>& RequiredProgressionWorlds();
    int32_t GetFlatProgressionID(const WorldDescriptor& world, int32_t difficultyID);
    /// The required world and difficulty of a flat id: the first difficulty and no world below 0,
    /// the last difficulty and no world beyond the last.
    World GetWorldFromFlatProgressionID(int32_t flatID, int32_t& difficulty,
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
    std::vector<std::string> damageTypeIcons;
    SpriteCollection generalIcons, achievementIcons, currencyIcons, uiElements, cards;
    std::vector<MedalRank> ranks;
    std::vector<GeneralRarityMastery> rarityMasteries;
    /// Later descriptors of one name replace earlier ones in place.
    HashList<DataTableDescriptor> tables;

private:
    Caches caches;
    /// The indices by type, each made by its first use or its reader.
    std::unordered_map<std::type_index, std::shared_ptr<void>> indices;
};

}  // namespace game

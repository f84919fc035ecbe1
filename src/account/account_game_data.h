#pragma once
#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

/// One world as the account sees it: its place in the sequence and its stage counts.
struct AccountWorld {
    std::string tag;
    std::string name;
    /// Stage count per onboarding variant; a variant beyond the list uses the last entry.
    std::vector<int> stageCounts{5};
    bool hasEndBoss = true;
    bool progression = true;
    bool required = true;
    bool warp = false;

    /// A warp world always counts 2 stages.
    int StageCount(int onboardingVariant) const;
};

/// An upgrade perk that a talent wraps.
struct AccountTalentPerk {
    std::string tag;
    int maxLevel = 5;
    int baseValue = 0;
    int perLevelIncrease = 1;
};

/// A belt item as the inventory sees it.
struct AccountItem {
    std::string id;
    /// Units that share one belt slot; 0 lets any number share one slot.
    int maxEquipedAmount = 1;
};

enum class EquipmentSlotType { MainWeapon = 0, Head = 1, Chest = 2, Feet = 3, Pet = 4, Aura = 5 };

/// An equipment item as the inventory sees it: its slot and what each level asks for.
struct AccountEquipment {
    std::string tag;
    EquipmentSlotType targetSlot = EquipmentSlotType::MainWeapon;
    int maxLevel = 10;
    /// Cards and dukats that each level asks for, from level 0; missing levels ask for none.
    std::vector<int> cardsRequired;
    std::vector<int> moneyRequired;
    static int At(const std::vector<int>& table, int level) {
        return level >= 0 && static_cast<std::size_t>(level) < table.size()
                   ? table[static_cast<std::size_t>(level)]
                   : 0;
    }
    int GetCardsRequiredFor(int level) const { return At(cardsRequired, level); }
    int GetMoneyRequiredFor(int level) const { return At(moneyRequired, level); }
};

/// A playable character as the inventory sees it.
struct AccountCharacter {
    std::string tag;
    /// Shards that each level asks for, from level 0 (the unlock); missing levels ask for none.
    std::vector<int> shardsRequired;
    int maxLevel = 0;
    int ShardsRequiredFor(int level) const {
        return level >= 0 && static_cast<std::size_t>(level) < shardsRequired.size()
                   ? shardsRequired[static_cast<std::size_t>(level)]
                   : 0;
    }
};

/// What the account needs of the designers' data: worlds, difficulty levels, equipment and talent
/// perks. It stands between the account and the data manager, so that the account's rules can be
/// tested on small made-up data.
struct AccountGameData {
    int dataVersion = 1;
    std::vector<std::string> difficulties{"NORMAL", "NIGHTMARE", "HELL"};
    /// Every world, the progression worlds in their order among them.
    std::vector<AccountWorld> worlds;
    std::vector<std::string> equipment;
    /// The definitions of the equipment that has them; an equipment tag without one is a
    /// main weapon with no requirements.
    std::vector<AccountEquipment> equipmentDefinitions;
    std::vector<AccountCharacter> characters;
    std::string defaultCharacter = "player_martin";
    std::vector<AccountTalentPerk> upgradePerks;
    std::vector<AccountItem> items;
    /// Gem prices of the fourth, fifth and sixth belt slot.
    int fourthSlotPrice = 0, fifthSlotPrice = 0, sixthSlotPrice = 0;
    /// The table "base-progression": row x, column y; -1 no tile, 0 an open start tile, above 0
    /// the tile's progression index.
    std::vector<std::vector<int>> baseProgression;
    /// The column "tile price" of "home-tile-price", by progression index.
    std::vector<int> homeTilePrice;
    /// The rows of "base-hc-rewards": x, y and the gems of that tile.
    std::vector<std::array<int, 3>> baseHcRewards;

    const AccountWorld* FindWorld(std::string_view tag) const;
    bool HasEquipment(std::string_view tag) const;
    const AccountItem* FindItem(std::string_view id) const;
    /// The definition of an equipment tag, or none for a tag the equipment index does not know.
    std::optional<AccountEquipment> FindEquipment(std::string_view tag) const;
    const AccountCharacter* FindCharacter(std::string_view tag) const;
    std::vector<const AccountWorld*> ProgressionWorlds() const;
    std::vector<const AccountWorld*> RequiredProgressionWorlds() const;
    /// The world's number in the flat sequence of all required worlds on all difficulties; -1 for
    /// a world outside the sequence.
    int FlatProgressionID(std::string_view worldTag, int difficulty) const;
    /// The tag of the world that a flat number stands for, or "" for none.
    std::string WorldFromFlatProgressionID(int flatId) const;

    /// The data in use; the built-in data until the game sets its own.
    static const AccountGameData& Current();
    static void SetCurrent(AccountGameData data);
    /// A small built-in set for tests and for running without content.
    static AccountGameData BuiltIn();
    /// The game's data as the data manager loaded it from the content.
    static AccountGameData FromDataManager();
};

}  // namespace game

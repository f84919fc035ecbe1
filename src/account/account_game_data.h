#pragma once
#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include "core/data/equipment_slot.h"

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
    /// Sold in the shop, which makes it a candidate of the random ids.
    bool shop = true;
    bool turret = false;
};

/// An equipment item as the inventory sees it: its slot and what each level asks for.
struct AccountEquipment {
    std::string tag;
    EquipmentSlotType targetSlot = EquipmentSlotType::MainWeapon;
    int maxLevel = 10;
    /// Cards and dukats that each level asks for, from level 0; missing levels ask for none.
    std::vector<int> cardsRequired;
    std::vector<int> moneyRequired;
    /// The general rarity: 0 common to 3 legendary.
    int rarity = 0;
    /// The mastery level that each level asks for, from level 0; missing levels ask for none.
    std::vector<int> masteryRequired;
    /// The mastery points that cap mastery levels 0 to 5; without caps every item has mastery 4.
    std::vector<int> masteryCaps;
    int GetMasteryRequiredFor(int level) const { return At(masteryRequired, level); }
    int GetMasteryLevel(int points) const {
        if (masteryCaps.empty()) return 4;
        for (int k = 0; k <= 4; ++k)
            if (At(masteryCaps, k) >= points) return k == 0 ? 0 : k - 1;
        return 4;
    }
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

/// A look of a character, by its tag and the character it is for.
struct AccountSkin {
    std::string tag;
    std::string targetCharacter;
};

/// A product that runs for a while once bought: offered for `offerHours`, active for
/// `durationHours`, with a dukat bonus while active and gems and dukats at once.
struct AccountTimedProduct {
    std::string id;
    double durationHours = 0;
    double offerHours = 0;
    /// The fraction added to every dukat earned while it is active.
    double dukatsPercentageBonus = 0;
    int gems = 0;
    int dukats = 0;
};

/// One reward of a battle-pass node: "gem", "dukat", "energy", "card" or an item id, and its amount.
struct AccountSeasonReward {
    std::string reward;
    int amount = 0;
};

/// One row of a chest-drop table pair: the cards of each rarity, consumables and dukats.
struct AccountChestDrops {
    /// Minimum and maximum number of cards for Common, Rare, Epic and Legendary.
    std::array<std::array<int, 2>, 4> cards{};
    std::array<int, 2> consumables{};
    float consumablesChance = 0;
    std::array<int, 2> softCurrency{};
    float softCurrencyChance = 0;
};

/// What the account needs of the designers' data: worlds, difficulty levels, equipment and talent
/// perks. It stands between the account and the data manager, so that the account's rules can be
/// tested on small made-up data.
struct AccountGameData {
    int dataVersion = 1;
    /// Made from the data manager's content, whose items raise their use events.
    bool fromContent = false;
    std::vector<std::string> difficulties{"NORMAL", "NIGHTMARE", "HELL"};
    /// Every world, the progression worlds in their order among them.
    std::vector<AccountWorld> worlds;
    std::vector<std::string> equipment;
    /// The definitions of the equipment that has them; an equipment tag without one is a
    /// main weapon with no requirements.
    std::vector<AccountEquipment> equipmentDefinitions;
    std::vector<AccountCharacter> characters;
    std::string defaultCharacter = "player_martin";
    std::vector<AccountSkin> skins;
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

    /// The free and the premium rewards of the season nodes, a row a node.
    std::vector<AccountSeasonReward> seasonFreeRewards, seasonPaidRewards;
    /// The chest drops by flat progression number: "gold" for common and rare chests, "obsidian"
    /// for epic and legendary ones. A number beyond a table reads its last row.
    std::vector<AccountChestDrops> goldChestDrops, obsidianChestDrops;
    std::vector<AccountTimedProduct> timedProducts;
    /// The daily watch limit of each limited advertisement placement.
    std::vector<std::pair<std::string, int>> adWatchLimits;

    const AccountWorld* FindWorld(std::string_view tag) const;
    bool HasEquipment(std::string_view tag) const;
    const AccountItem* FindItem(std::string_view id) const;
    /// The item of an id, or for the random ids "random", "random-consumeable" and "random-turret"
    /// a random one among the shop items of that kind; none when there is no such item.
    const AccountItem* PickItem(std::string_view id) const;
    /// The definition of an equipment tag, or none for a tag the equipment index does not know.
    std::optional<AccountEquipment> FindEquipment(std::string_view tag) const;
    const AccountCharacter* FindCharacter(std::string_view tag) const;
    const AccountSkin* FindSkin(std::string_view tag) const;
    const AccountTimedProduct* FindTimedProduct(std::string_view id) const;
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

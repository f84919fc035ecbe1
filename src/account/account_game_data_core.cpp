// The account's view of the designers' data, taken from the data manager.
#include "account/account_game_data.h"
#include "core/csv_table.h"
#include "core/data/characters.h"
#include "core/data/data_manager.h"
#include "core/data/equipment.h"
#include "core/data/general_rarity.h"
#include "core/data/items.h"
#include "core/data/perks.h"
#include "core/data/worlds.h"

namespace game {
namespace {

// Worlds are matched by tag, and null entries in the list are passed over.
bool Contains(const HashList<WorldIndex::World>& list, const std::string& tag) {
    return std::any_of(list.begin(), list.end(),
                       [&](const auto& world) { return world && world->Tag == tag; });
}

AccountWorld WorldOf(const WorldDescriptor& descriptor, bool progression, bool required) {
    AccountWorld world;
    world.tag = descriptor.Tag;
    world.name = descriptor.Name;
    // A new `AccountWorld` starts with one count of 5; left in place, it would answer for variant
    // 0 and shift each real count by one.
    world.stageCounts.clear();
    // The position in the list is the onboarding variant. A descriptor without counts leaves the
    // list empty, and `StageCount` then answers 0 unless the world is a warp.
    for (std::size_t variant = 0; variant < descriptor.BaseStageCount.size(); ++variant)
        world.stageCounts.push_back(descriptor.StageCountFor(static_cast<int32_t>(variant)));
    world.hasEndBoss = descriptor.HasEndBoss;
    world.warp = descriptor.Warp;
    world.progression = progression;
    world.required = required;
    return world;
}

// Table order is kept, because the row number is the season node.
std::vector<AccountSeasonReward> SeasonRewards(const CSVTable& table) {
    std::vector<AccountSeasonReward> rewards;
    for (int32_t row = 0; row < table.RowCount(); ++row)
        rewards.push_back({table.GetString("Reward", row), table.GetInt("Amount", row)});
    return rewards;
}

/// The rows of a chest table and its table of other drops; a missing column reads as 0.
std::vector<AccountChestDrops> ChestDrops(const CSVTable& cards, const CSVTable& other) {
    // The order must match the `cards` array, Common to Legendary. The names also form the column
    // names: index 1 reads "n_rare_min" and "n_rare_max".
    static constexpr const char* rarities[] = {"common", "rare", "epic", "legendary"};
    auto number = [](const CSVTable& table, const std::string& column, int32_t row) {
        return table.HasColumn(column) ? table.GetInt(column, row) : 0;
    };
    auto chance = [](const CSVTable& table, const std::string& column, int32_t row) {
        return table.HasColumn(column) ? table.GetFloat(column, row) : 0.0f;
    };
    std::vector<AccountChestDrops> drops;
    // Row n of both tables becomes one entry, so both must be ordered by the same flat progression
    // number.
    for (int32_t row = 0; row < std::max(cards.RowCount(), other.RowCount()); ++row) {
        AccountChestDrops entry;
        for (std::size_t r = 0; r < 4; ++r) {
            std::string prefix = std::string("n_") + rarities[r];
            entry.cards[r] = {number(cards, prefix + "_min", row), number(cards, prefix + "_max", row)};
        }
        entry.consumables = {number(other, "consumables_drop_min", row),
                             number(other, "consumables_drop_max", row)};
        // The percent sign is part of the column's name; a misspelt name would read as a chance of
        // 0 and raise no error here.
        entry.consumablesChance = chance(other, "consumables_%_drop", row);
        entry.softCurrency = {number(other, "soft_currency_drop_min", row),
                              number(other, "soft_currency_drop_max", row)};
        entry.softCurrencyChance = chance(other, "soft_currency_%_drop", row);
        drops.push_back(entry);
    }
    return drops;
}

}  // namespace

// Copies what the account needs out of the data manager, which must have its content loaded by
// then. The result is only returned; it becomes the data in use once it is passed to `SetCurrent`.
AccountGameData AccountGameData::FromDataManager() {
    auto& manager = DataManager::Instance();
    AccountGameData data;
    data.dataVersion = manager.Version();
    data.fromContent = true;

    const auto& progression = manager.ProgressionWorlds();
    const auto& required = manager.RequiredProgressionWorlds();
    // The progression worlds first, in their order, so that the account's walks follow it.
    for (const auto& world : progression)
        if (world) data.worlds.push_back(WorldOf(*world, true, Contains(required, world->Tag)));
    // The tag check keeps a progression world from being added twice. The worlds added here are
    // never required, even if the required list names one, so the flat sequence holds only
    // progression worlds.
    for (const auto& world : manager.AllWorlds())
        if (world && !Contains(progression, world->Tag)) data.worlds.push_back(WorldOf(*world, false, false));

    for (const auto& item : manager.Equipment().ItemList) {
        if (!item) continue;
        // The tag list and the definitions are filled together, so with this data `FindEquipment`
        // finds a real definition for each listed tag.
        data.equipment.push_back(item->uniqueTag);
        AccountEquipment definition;
        definition.tag = item->uniqueTag;
        definition.targetSlot = item->targetSlot;
        definition.rarity = static_cast<int>(item->rarity);
        definition.maxLevel = item->maxLevel;
        // The upper bound is included so that the index equals the level: a maximum level of 10
        // gives 11 entries, 0 to 10.
        for (int32_t level = 0; level <= item->maxLevel; ++level) {
            // Without a card table the list stays empty, and `GetCardsRequiredFor` then answers 0
            // for each level.
            if (item->cardsRequired) definition.cardsRequired.push_back(item->GetCardsRequiredFor(level));
            definition.moneyRequired.push_back(item->GetMoneyRequiredFor(level).Amount());
            definition.masteryRequired.push_back(item->GetMasteryRequiredFor(level));
        }
        // An empty cap list would give each item mastery 4, so the caps are always filled.
        // `GetMasteryLevel` looks for the first cap that holds the points and answers one less:
        // with caps 0, 10 and 30, 15 points stop at index 2 and give level 1.
        for (int32_t k = 0; k <= 5; ++k)
            definition.masteryCaps.push_back(GeneralRarityUtil::GetMasteryCapForLevel(item->rarity, k));
        data.equipmentDefinitions.push_back(std::move(definition));
    }
    data.characters.clear();
    for (const auto& character : manager.Characters().ItemList) {
        if (!character) continue;
        AccountCharacter entry{character->uniqueTag, {}, character->maxLevel};
        // A character without a shard table keeps an empty list, so each of its levels asks for no
        // shards.
        if (character->shardsRequired)
            for (int32_t level = 0; level <= character->maxLevel; ++level)
                entry.shardsRequired.push_back(character->GetShardsRequiredFor(level));
        data.characters.push_back(std::move(entry));
    }
    for (const auto& skin : manager.CharacterSkins().ItemList)
        if (skin) data.skins.push_back({skin->SkinTag, skin->TargetCharacter});
    // This list only decides the `shop` flag. An item outside it is still added and found by its
    // id, but the random ids of `PickItem` pass over it.
    auto shopItems = manager.Items().AllItems(true);
    for (const auto& item : manager.Items().AllItems(false))
        if (item)
            data.items.push_back({item->id, item->maxEquipedAmount,
                                  std::find(shopItems.begin(), shopItems.end(), item) != shopItems.end(),
                                  item->type == ItemType::TURRET});
    // The values fill `AccountTalentPerk` by position, so their order must follow its fields;
    // three of them are integers, and a swap would still compile.
    for (const auto& perk : manager.Perks().upgrades)
        if (perk)
            data.upgradePerks.push_back(
                {perk->uniqueTag, perk->maxLevel, perk->baseValue, perk->perLevelIncrease});

    // The cells are read by position, row first, so that `baseProgression[x][y]` matches the
    // table. The reads by column name elsewhere in this function take the column first.
    const auto& grid = DataManager::GetTable("base-progression");
    auto columns = static_cast<int32_t>(grid.ColumnNames().size());
    for (int32_t x = 0; x < grid.RowCount(); ++x) {
        std::vector<int> row;
        for (int32_t y = 0; y < columns; ++y)
            row.push_back(grid.GetInt(x, y));
        data.baseProgression.push_back(std::move(row));
    }
    // The row number is the progression index, so no row may be skipped.
    const auto& prices = DataManager::GetTable("home-tile-price");
    for (int32_t row = 0; row < prices.RowCount(); ++row)
        data.homeTilePrice.push_back(prices.GetInt("tile price", row));
    const auto& rewards = DataManager::GetTable("base-hc-rewards");
    // Rows from the 200th index on are ignored.
    for (int32_t row = 0; row < rewards.RowCount() && row < 200; ++row)
        data.baseHcRewards.push_back(
            {rewards.GetInt("x", row), rewards.GetInt("y", row), rewards.GetInt("hc_reward", row)});
    data.seasonFreeRewards = SeasonRewards(DataManager::GetTable("v1_battlepass-rewards-free"));
    data.seasonPaidRewards = SeasonRewards(DataManager::GetTable("v1_battlepass-rewards-paid"));
    // The card table goes first and the other drops second. Columns that a table lacks read as 0,
    // so a mix-up could pass unnoticed as empty drops.
    data.goldChestDrops = ChestDrops(DataManager::GetTable("chest-drops-gold"),
                                     DataManager::GetTable("chest-drops-gold-other2"));
    data.obsidianChestDrops = ChestDrops(DataManager::GetTable("chest-drops-obsidian"),
                                         DataManager::GetTable("chest-drops-obsidian-other2"));
    // Filled by position as well: duration comes before offer time, and gems before dukats. The
    // bonus is a fraction, so 0.25 adds a quarter.
    const auto& timed = DataManager::GetTable("timed-products");
    for (int32_t row = 0; row < timed.RowCount(); ++row)
        data.timedProducts.push_back({timed.GetString("id", row), timed.GetDouble("duration_hours", row),
                                      timed.GetDouble("offer_hours", row),
                                      timed.GetDouble("dukats_bonus", row), timed.GetInt("gems", row),
                                      timed.GetInt("dukats", row)});
    const auto& limits = DataManager::GetTable("ad-watch-limits");
    for (int32_t row = 0; row < limits.RowCount(); ++row)
        data.adWatchLimits.emplace_back(limits.GetString("id", row), limits.GetInt("daily_limit", row));
    return data;
}

}  // namespace game

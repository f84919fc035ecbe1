// The account's view of the designers' data, taken from the data manager.
#include "account/account_game_data.h"
#include "core/csv_table.h"
#include "core/data/characters.h"
#include "core/data/data_manager.h"
#include "core/data/equipment.h"
#include "core/data/items.h"
#include "core/data/perks.h"
#include "core/data/worlds.h"

namespace game {
namespace {

bool Contains(const HashList<WorldIndex::World>& list, const std::string& tag) {
    return std::any_of(list.begin(), list.end(),
                       [&](const auto& world) { return world && world->Tag == tag; });
}

AccountWorld WorldOf(const WorldDescriptor& descriptor, bool progression, bool required) {
    AccountWorld world;
    world.tag = descriptor.Tag;
    world.name = descriptor.Name;
    world.stageCounts.clear();
    for (std::size_t variant = 0; variant < descriptor.BaseStageCount.size(); ++variant)
        world.stageCounts.push_back(descriptor.StageCountFor(static_cast<int32_t>(variant)));
    world.hasEndBoss = descriptor.HasEndBoss;
    world.warp = descriptor.Warp;
    world.progression = progression;
    world.required = required;
    return world;
}

}  // namespace

AccountGameData AccountGameData::FromDataManager() {
    auto& manager = DataManager::Instance();
    AccountGameData data;
    data.dataVersion = manager.Version();

    const auto& progression = manager.ProgressionWorlds();
    const auto& required = manager.RequiredProgressionWorlds();
    // The progression worlds first, in their order, so that the account's walks follow it.
    for (const auto& world : progression)
        if (world) data.worlds.push_back(WorldOf(*world, true, Contains(required, world->Tag)));
    for (const auto& world : manager.AllWorlds())
        if (world && !Contains(progression, world->Tag)) data.worlds.push_back(WorldOf(*world, false, false));

    for (const auto& item : manager.Equipment().ItemList) {
        if (!item) continue;
        data.equipment.push_back(item->uniqueTag);
        AccountEquipment definition;
        definition.tag = item->uniqueTag;
        definition.targetSlot = item->targetSlot;
        definition.maxLevel = item->maxLevel;
        for (int32_t level = 0; level <= item->maxLevel; ++level) {
            if (item->cardsRequired) definition.cardsRequired.push_back(item->GetCardsRequiredFor(level));
            definition.moneyRequired.push_back(item->GetMoneyRequiredFor(level).Amount());
        }
        data.equipmentDefinitions.push_back(std::move(definition));
    }
    data.characters.clear();
    for (const auto& character : manager.Characters().ItemList) {
        if (!character) continue;
        AccountCharacter entry{character->uniqueTag, {}, character->maxLevel};
        if (character->shardsRequired)
            for (int32_t level = 0; level <= character->maxLevel; ++level)
                entry.shardsRequired.push_back(character->GetShardsRequiredFor(level));
        data.characters.push_back(std::move(entry));
    }
    for (const auto& item : manager.Items().AllItems(false))
        if (item) data.items.push_back({item->id, item->maxEquipedAmount});
    for (const auto& perk : manager.Perks().upgrades)
        if (perk)
            data.upgradePerks.push_back(
                {perk->uniqueTag, perk->maxLevel, perk->baseValue, perk->perLevelIncrease});

    const auto& grid = DataManager::GetTable("base-progression");
    auto columns = static_cast<int32_t>(grid.ColumnNames().size());
    for (int32_t x = 0; x < grid.RowCount(); ++x) {
        std::vector<int> row;
        for (int32_t y = 0; y < columns; ++y)
            row.push_back(grid.GetInt(x, y));
        data.baseProgression.push_back(std::move(row));
    }
    const auto& prices = DataManager::GetTable("home-tile-price");
    for (int32_t row = 0; row < prices.RowCount(); ++row)
        data.homeTilePrice.push_back(prices.GetInt("tile price", row));
    const auto& rewards = DataManager::GetTable("base-hc-rewards");
    for (int32_t row = 0; row < rewards.RowCount() && row < 200; ++row)
        data.baseHcRewards.push_back(
            {rewards.GetInt("x", row), rewards.GetInt("y", row), rewards.GetInt("hc_reward", row)});
    return data;
}

}  // namespace game

/*
 * Turns a chest and a progression snapshot into a list of gifts. `MetaChest::Prepare` calls the
 * generator for a chest whose contents were put off. The generator reads one row of the drop
 * tables into a `ChestDrops`, then makes the draws from a single seeded random stream. Because the
 * draws share that stream, adding, removing or reordering one changes what later draws in the same
 * opening give.
 */
#include "meta/meta_loot.h"

#include "account/gifts/meta_chest.h"
#include "account/progress/counters.h"
#include "account/user_account.h"
#include "core/csv_table.h"
#include "core/currency.h"
#include "core/data/data_manager.h"
#include "core/data/equipment.h"
#include "core/data/items.h"
#include "core/fast_random.h"

#include <algorithm>

namespace game {
namespace {

constexpr const char* OpenCounter = "meta.chests.open";

/// A whole number from `range[0]` to `range[1]`, both included; the minimum for an empty range.
int Roll(FastRandom& random, const std::array<int, 2>& range) {
    // A range whose ends are equal returns here without a draw, so it does not move the random
    // stream on.
    if (range[1] <= range[0]) return std::max(0, range[0]);
    // The generator leaves its upper bound out, hence the 1 added: {2, 5} asks for 2 up to but not
    // including 6.
    return std::max(0, random.Next(range[0], range[1] + 1));
}

// Keeps one gift per card tag: three draws of the same tag give one gift of quantity 3, not three
// gifts.
void AddCards(std::vector<GiftItem>& gifts, const std::string& tag, int count) {
    for (auto& gift : gifts)
        if (gift.GiftType == GiftItem::Type::EquipmentCard && gift.TagData == tag) {
            gift.Quantity += count;
            return;
        }
    gifts.emplace_back(GiftItem::Type::EquipmentCard, tag, count);
}

/// What a chest holds at one progression: the cards of each rarity (minimum and maximum for
/// Common, Rare, Epic and Legendary), consumables and dukats.
struct ChestDrops {
    std::array<std::array<int, 2>, 4> cards{};
    std::array<int, 2> consumables{};
    float consumablesChance = 0;
    std::array<int, 2> softCurrency{};
    float softCurrencyChance = 0;
};

/// The row of a chest's table pair ("gold" for common and rare chests, "obsidian" for epic and
/// legendary ones) at a flat progression number; a number beyond the tables reads their last row,
/// and a missing column or row reads as 0.
ChestDrops DropsFor(bool gold, int flatProgression) {
    const auto& cards = DataManager::GetTable(gold ? "chest-drops-gold" : "chest-drops-obsidian");
    const auto& other =
        DataManager::GetTable(gold ? "chest-drops-gold-other2" : "chest-drops-obsidian-other2");
    ChestDrops drops;
    // The longer table sets the row limit. With 10 and 8 rows, progression 12 reads row 9, which
    // the shorter table lacks, so its values are 0.
    int32_t rows = std::max(cards.RowCount(), other.RowCount());
    if (rows == 0) return drops;
    int32_t row = std::clamp(flatProgression, 0, rows - 1);
    auto number = [row](const CSVTable& table, const std::string& column) {
        return table.HasColumn(column) && row < table.RowCount() ? table.GetInt(column, row) : 0;
    };
    auto chance = [row](const CSVTable& table, const std::string& column) {
        return table.HasColumn(column) && row < table.RowCount() ? table.GetFloat(column, row) : 0.0f;
    };
    static constexpr const char* rarities[] = {"common", "rare", "epic", "legendary"};
    for (std::size_t r = 0; r < 4; ++r) {
        std::string prefix = std::string("n_") + rarities[r];
        // The order of `rarities` must match the numeric values of the equipment's rarity, since
        // the generator uses the same index for both.
        drops.cards[r] = {number(cards, prefix + "_min"), number(cards, prefix + "_max")};
    }
    drops.consumables = {number(other, "consumables_drop_min"), number(other, "consumables_drop_max")};
    drops.consumablesChance = chance(other, "consumables_%_drop");
    drops.softCurrency = {number(other, "soft_currency_drop_min"), number(other, "soft_currency_drop_max")};
    drops.softCurrencyChance = chance(other, "soft_currency_%_drop");
    return drops;
}

}  // namespace

std::vector<GiftItem> MetaLootGenerator::GenerateContentsFor(const MetaChest& chest, UserAccount& account,
                                                             const ProgressionSnapshot& progression) {
    auto& data = DataManager::Instance();
    bool gold = chest.Type == MetaChest::ChestType::Common || chest.Type == MetaChest::ChestType::Rare;
    ChestDrops drops = DropsFor(gold, progression.FlatProgressionID());
    const auto& equipment = data.Equipment().ItemList;
    auto items = data.Items().AllItems(false);

    // The count is read before it is raised, so the opening that is seeded with 2 leaves the
    // counter ready to seed the next with 3.
    int opened = account.Counters().EvaluateSum(OpenCounter);
    account.Counters().IncrementIntCounter(OpenCounter);
    // With 2 openings before and progression 10 the seed is 15838 + 310 plus the chest type's
    // number, so two chest types differ even at the same count.
    FastRandom random(opened * 7919 + progression.FlatProgressionID() * 31 + static_cast<int>(chest.Type));

    std::vector<GiftItem> gifts;
    for (int rarity = 0; rarity < 4; ++rarity) {
        std::vector<const std::string*> pool;
        for (const auto& definition : equipment)
            if (definition && static_cast<int>(definition->rarity) == rarity)
                pool.push_back(&definition->uniqueTag);
        // When no equipment has this rarity, its cards come from all the equipment, so the count
        // in the table is still given out.
        if (pool.empty())
            for (const auto& definition : equipment)
                if (definition) pool.push_back(&definition->uniqueTag);
        int count = Roll(random, drops.cards[static_cast<std::size_t>(rarity)]);
        for (int i = 0; i < count && !pool.empty(); ++i) {
            int pick = random.Next(static_cast<int>(pool.size()));
            AddCards(gifts, *pool[static_cast<std::size_t>(pick)], 1);
        }
    }
    // Rolled even when the chance is 0 or there are no items, so that the currency roll below does
    // not depend on that test. The chance is compared as it stands, without dividing by 100.
    double consumablesRoll = random.NextDouble();
    if (consumablesRoll < drops.consumablesChance && !items.empty()) {
        int pick = random.Next(static_cast<int>(items.size()));
        int count = Roll(random, drops.consumables);
        if (count > 0)
            gifts.emplace_back(GiftItem::Type::Item, items[static_cast<std::size_t>(pick)]->id, count);
    }
    double softRoll = random.NextDouble();
    if (softRoll < drops.softCurrencyChance)
        if (int amount = Roll(random, drops.softCurrency); amount > 0)
            gifts.emplace_back(GiftItem::Type::Currency, Currency::Dukat().Key, amount,
                               engine::DateTime::UtcNow().AddDays(365), "meta_chest");
    // An unlucky draw still gives something.
    if (gifts.empty())
        gifts.emplace_back(GiftItem::Type::Currency, Currency::Dukat().Key,
                           std::max(1, drops.softCurrency[0]), engine::DateTime::UtcNow().AddDays(365),
                           "meta_chest");
    return gifts;
}

// Fills the chest once: later calls find the flag cleared and keep the same items. A snapshot
// stored with the chest wins over the account's present progress.
void MetaChest::Prepare(UserAccount& account) {
    if (!Defered) return;
    Defered = false;
    Items = MetaLootGenerator::GenerateContentsFor(
        *this, account, Progression ? *Progression : ProgressionSnapshot::CreateFor(account));
}

}  // namespace game

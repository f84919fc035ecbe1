#include "meta/meta_loot.h"

#include "account/account_game_data.h"
#include "account/gifts/meta_chest.h"
#include "account/progress/counters.h"
#include "account/user_account.h"
#include "core/currency.h"
#include "core/fast_random.h"

#include <algorithm>

namespace game {
namespace {

constexpr const char* OpenCounter = "meta.chests.open";

/// A whole number from `range[0]` to `range[1]`, both included; the minimum for an empty range.
int Roll(FastRandom& random, const std::array<int, 2>& range) {
    if (range[1] <= range[0]) return std::max(0, range[0]);
    return std::max(0, random.Next(range[0], range[1] + 1));
}

void AddCards(std::vector<GiftItem>& gifts, const std::string& tag, int count) {
    for (auto& gift : gifts)
        if (gift.GiftType == GiftItem::Type::EquipmentCard && gift.TagData == tag) {
            gift.Quantity += count;
            return;
        }
    gifts.emplace_back(GiftItem::Type::EquipmentCard, tag, count);
}

}  // namespace

std::vector<GiftItem> MetaLootGenerator::GenerateContentsFor(const MetaChest& chest, UserAccount& account,
                                                             const ProgressionSnapshot& progression) {
    const auto& data = AccountGameData::Current();
    bool gold = chest.Type == MetaChest::ChestType::Common || chest.Type == MetaChest::ChestType::Rare;
    const auto& table = gold ? data.goldChestDrops : data.obsidianChestDrops;
    AccountChestDrops drops;
    if (!table.empty())
        drops = table[static_cast<std::size_t>(
            std::clamp(progression.FlatProgressionID(), 0, static_cast<int>(table.size()) - 1))];

    int opened = account.Counters().EvaluateSum(OpenCounter);
    account.Counters().IncrementIntCounter(OpenCounter);
    FastRandom random(opened * 7919 + progression.FlatProgressionID() * 31 + static_cast<int>(chest.Type));

    std::vector<GiftItem> gifts;
    for (int rarity = 0; rarity < 4; ++rarity) {
        std::vector<const std::string*> pool;
        for (const auto& tag : data.equipment)
            if (auto definition = data.FindEquipment(tag); definition && definition->rarity == rarity)
                pool.push_back(&tag);
        if (pool.empty())
            for (const auto& tag : data.equipment)
                pool.push_back(&tag);
        int count = Roll(random, drops.cards[static_cast<std::size_t>(rarity)]);
        for (int i = 0; i < count && !pool.empty(); ++i) {
            int pick = random.Next(static_cast<int>(pool.size()));
            AddCards(gifts, *pool[static_cast<std::size_t>(pick)], 1);
        }
    }
    double consumablesRoll = random.NextDouble();
    if (consumablesRoll < drops.consumablesChance && !data.items.empty()) {
        int pick = random.Next(static_cast<int>(data.items.size()));
        int count = Roll(random, drops.consumables);
        if (count > 0)
            gifts.emplace_back(GiftItem::Type::Item, data.items[static_cast<std::size_t>(pick)].id, count);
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

void MetaChest::Prepare(UserAccount& account) {
    if (!Defered) return;
    Defered = false;
    Items = MetaLootGenerator::GenerateContentsFor(
        *this, account, Progression ? *Progression : ProgressionSnapshot::CreateFor(account));
}

}  // namespace game

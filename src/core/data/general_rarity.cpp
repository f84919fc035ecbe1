/*
 * Maps a rarity to its colour, card sprites, names and mastery caps. Table lookups go through one
 * range check that turns the enum value into an index, so the tables here must keep the enum's
 * order. Caps are computed from the data manager's mastery records on first use and then kept in
 * its cache.
 */
#include "core/data/general_rarity.h"

#include "core/data/data_manager.h"
#include "core/localization/loc_man.h"
#include "core/util.h"
#include "engine/base/errors.h"
#include "engine/base/numeric.h"

#include <boost/describe/enum_to_string.hpp>

#include <cmath>

namespace game {
namespace {

// These serve both as card sprite tags and as the names of mastery records, so a changed spelling
// must be matched in both.
constexpr const char* lowerNames[] = {"common", "rare", "epic", "legendary", "unique", "none"};

// An enum variable can hold a number that no enumerator has, so this throws before such a value
// can index past a table.
size_t Slot(GeneralRarity rarity) {
    auto value = static_cast<int32_t>(rarity);
    if (value < 0 || value >= GeneralRarityUtil::Count)
        throw engine::IndexError("No rarity of value " + std::to_string(value));
    return static_cast<size_t>(value);
}

}  // namespace

void GeneralRarityMastery::Describe(engine::TypeInfo<GeneralRarityMastery>& type) {
    type.Field("name", &GeneralRarityMastery::name);
    type.Field("baseCap", &GeneralRarityMastery::baseCap);
    type.Field("capIncrease", &GeneralRarityMastery::capIncrease);
}

const std::array<GeneralRarity, 6>& GeneralRarityUtil::Rarities() {
    static const std::array<GeneralRarity, 6> all{GeneralRarity::Common, GeneralRarity::Rare,
                                                  GeneralRarity::Epic,   GeneralRarity::Legendary,
                                                  GeneralRarity::Unique, GeneralRarity::None};
    return all;
}

glm::vec4 GeneralRarityUtil::GetColor(GeneralRarity rarity) {
    static constexpr uint32_t codes[] = {0xE5C477, 0x115FCF, 0xA385E0, 0xF1C336, 0xF1C336, 0xFFFFFF};
    return Util::ColorFromRGB(codes[Slot(rarity)]);
}

std::optional<std::string> GeneralRarityUtil::GetCardBackground(GeneralRarity rarity) {
    std::string tag = lowerNames[Slot(rarity)];
    if (DataManager::Instance().Cards().Has(tag)) return tag;
    return std::nullopt;
}

std::optional<std::string> GeneralRarityUtil::GetCardBackgroundNoSquare(GeneralRarity rarity) {
    // The suffix is part of the sprite's key and must match it letter for letter.
    std::string tag = std::string(lowerNames[Slot(rarity)]) + "-nosqare";
    if (DataManager::Instance().Cards().Has(tag)) return tag;
    return std::nullopt;
}

// Level 0 is 0 and level 1 is `baseCap` unrounded; each pass fills the next level. With 100 and
// 1.5, level 2 is 1.5 * 100 + 100 = 250, and the default rounding takes the half 2.5 to the even
// 2, giving 200. The levels after it are 400, 700 and 1200, the last from 1150.
std::array<int32_t, 6> GeneralRarityUtil::MasteryCaps(int32_t baseCap, float capIncrease) {
    std::array<int32_t, 6> caps{0, baseCap, 0, 0, 0, 0};
    for (size_t k = 1; k <= 4; ++k) {
        float s = capIncrease * static_cast<float>(caps[k]) + static_cast<float>(baseCap);
        double hundreds = std::nearbyint(static_cast<double>(s) / 100.0);
        // A sum that overflows to positive infinity gives a cap of 0, so the level after it is
        // computed from `baseCap` alone.
        caps[k + 1] = std::isinf(hundreds) && hundreds > 0 ? 0 : engine::ToInt32(100.0 * hundreds);
    }
    return caps;
}

int32_t GeneralRarityUtil::GetMasteryCapForLevel(GeneralRarity rarity, int32_t level) {
    if (level < 0 || level > MasteryLevelCap)
        throw engine::IndexError("No mastery level " + std::to_string(level));
    auto& cache = DataManager::Instance().Cache().masteryCaps;
    size_t slot = Slot(rarity);
    // Once a rarity's caps are filled, later calls skip the records, so a change to the records is
    // not seen here while the cache holds them.
    if (!cache[slot]) {
        const GeneralRarityMastery* record = nullptr;
        for (const auto& mastery : DataManager::Instance().RarityMasteries())
            if (mastery.name == lowerNames[slot]) {
                record = &mastery;
                break;
            }
        // Nothing is cached on this path, so the next call searches again. None gets no exception
        // and needs a record named "none".
        if (!record)
            throw engine::KeyError(std::string("No mastery record named '") + lowerNames[slot] + "'");
        cache[slot] = MasteryCaps(record->baseCap, record->capIncrease);
    }
    return (*cache[slot])[static_cast<size_t>(level)];
}

std::string GeneralRarityUtil::Localize(GeneralRarity rarity) {
    static constexpr const char* keys[] = {"GEN_RARITY_COMMON", "GEN_RARITY_RARE", "GEN_RARITY_EPIC",
                                           "GEN_RARITY_LEGENDARY", "GEN_RARITY_UNIQUE"};
    size_t slot = Slot(rarity);
    // None has no key: the table holds five entries, so this test must come before the indexing.
    if (rarity == GeneralRarity::None) return {};
    return LocMan::Get(keys[slot]);
}

std::string GeneralRarityUtil::Name(GeneralRarity rarity) {
    const char* name = boost::describe::enum_to_string(rarity, nullptr);
    if (!name) throw engine::IndexError("No rarity of value " + std::to_string(static_cast<int32_t>(rarity)));
    return name;
}

}  // namespace game

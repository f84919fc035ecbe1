/*
 * Loads the perks and the account's upgrades from data/perks and finds them by tag, and works out
 * a perk's draw weight, heal, level and eligibility. ReadPerks, registered by kRead during static
 * initialisation, fills the two lists of the PerkIndex. The first GetPerk or GetUpgrade call
 * builds both tag maps from them, so the lists must be complete by then.
 */
#include "core/data/perks.h"
#include "core/data/data_manager.h"
#include "core/data/data_reading.h"
#include "engine/content/asset.h"

#include "core/data/content_codecs.h"
#include "core/util.h"
#include "engine/base/errors.h"

namespace game {

// GAME_FIELD refers to the described class as T, which the alias supplies here as the template
// parameter does in GameItem::DescribeFields.
void PerkDescriptor::Describe(engine::TypeInfo<PerkDescriptor>& type) {
    using T = PerkDescriptor;
    GAME_FIELD(uniqueTag).Required();
    GAME_FIELD(commonName);
    GAME_FIELD(perkLevel);
    GAME_FIELD(perkLevelCount);
    GAME_FIELD(target);
    GAME_FIELD(consumable);
    GAME_FIELD(name);
    GAME_FIELD(icon);
    GAME_FIELD(color);
    GAME_FIELD(description);
    GAME_FIELD(requirements);
    GAME_FIELD(conflicts);
    GAME_FIELD(minStage);
    GAME_FIELD(minLevel);
    GAME_FIELD(minProgression);
    GAME_FIELD(allowInIntro);
    GAME_FIELD(allowInWarp);
    GAME_FIELD(applicationPhase);
    GAME_FIELD(maxLevel);
    GAME_FIELD(baseValue);
    GAME_FIELD(perLevelIncrease);
    GAME_FIELD(percentile);
    GAME_FIELD(rarity);
    GAME_FIELD(frequencyMultiplier);
    GAME_FIELD(isCool);
    GAME_FIELD(actorEffect);
    GAME_FIELD(healingPoints);
    GAME_FIELD(healingByPercent);
    GAME_FIELD(cool);
    GAME_FIELD(filterByAbility);
    GAME_FIELD(abilityTag);
    GAME_FIELD(filterByAdditionalPool);
}

// A Rare perk with a multiplier of 0.5 weighs 3 * 0.5 = 1.5; a multiplier of 0 gives no weight. A
// rarity outside the enum throws from GetFrequency.
float PerkDescriptor::Frequency() const {
    return PerkRarityUtils::GetFrequency(rarity) * frequencyMultiplier;
}

// Without `healingByPercent` the points are a flat amount: 20 points give 20 for a maximum health
// of 50 or 200. With it they are a percentage of `maxHealth`.
int32_t PerkDescriptor::HealFor(int32_t maxHealth) const {
    return healingByPercent ? Util::CeilPercent(maxHealth, healingPoints) : healingPoints;
}

/// A levelled perk's tag: its common name, an underscore and the level. The greedy name ends at
/// the last underscore, and only digits may follow it. Matched by hand below, as the eligible
/// perks are worked out from every pair of perks.
[[maybe_unused]] constexpr std::string_view levelledTagPattern = "^(.*)_([0-9]+)$";

// "regen_fast_2" gives 2 and "regen_fast", while "regen_" and "regen_x" give 0 and the whole tag.
// "regen_0" also gives 0 but with the prefix "regen", so only the prefix tells it from a tag
// without a level.
int32_t PerkDescriptor::GetPerkLevel(std::string_view perkTag, std::string* prefix) {
    size_t underscore = perkTag.rfind('_');
    // The order of the tests matters: npos + 1 would wrap to 0, and all_of is true for an empty
    // range, so a trailing underscore has to be ruled out before the digits are checked.
    bool levelled =
        underscore != std::string_view::npos && underscore + 1 < perkTag.size() &&
        std::ranges::all_of(perkTag.substr(underscore + 1), [](char c) { return c >= '0' && c <= '9'; });
    if (!levelled) {
        if (prefix) *prefix = std::string(perkTag);
        return 0;
    }
    if (prefix) *prefix = std::string(perkTag.substr(0, underscore));
    int32_t level = 0;
    // Builds the number digit by digit: "12" goes from 0 to 1 and then to 1 * 10 + 2 = 12.
    for (char c : perkTag.substr(underscore + 1))
        level = level * 10 + (c - '0');
    return level;
}

// Both filters must pass when both are set. A player without an ability fails the ability filter,
// and a perk with neither filter suits everyone.
bool PerkDescriptor::IsApplicableTo(const std::optional<std::string>& ability,
                                    const std::vector<std::string>& additionalPool) const {
    if (filterByAbility && (!ability || *ability != abilityTag)) return false;
    if (filterByAdditionalPool) return std::ranges::find(additionalPool, uniqueTag) != additionalPool.end();
    return true;
}

const std::vector<std::string>& PerkDescriptor::ColumnTitles() {
    static const std::vector<std::string> titles{"Perk name", "Level",        "Max level",      "Effect",
                                                 "Heal",      "Weapon class", "Specific weapon"};
    return titles;
}

// Follows the column order of ColumnTitles. A heal of 25 reads "25%" or "25" depending on
// `healingByPercent`, and an unused filter leaves its cell empty.
std::vector<std::string> PerkDescriptor::DataValues() const {
    return {name,
            std::to_string(perkLevel),
            std::to_string(perkLevelCount),
            actorEffect,
            std::to_string(healingPoints) + (healingByPercent ? "%" : ""),
            filterByAbility ? abilityTag : std::string(),
            filterByAdditionalPool ? "progression perk" : ""};
}

void PerkIndex::BuildMaps() {
    // Filling the optional also marks `upgradesMap` as built, since both getters test only `map`.
    map.emplace();
    for (const auto& perk : perks) {
        if (!map->emplace(perk->uniqueTag, perk).second)
            Util::Panic("There are two or more perks with UNIQUE tag set to '" + perk->uniqueTag +
                        "', this must be fixed!");
    }
    // Upgrades have their own map, so one may share a tag with a perk. For a repeated upgrade tag,
    // emplace keeps the first without a report.
    for (const auto& upgrade : upgrades)
        upgradesMap.emplace(upgrade->uniqueTag, upgrade);
}

// Perks added to the list after the maps are built are not found. An unknown tag gives nullptr.
PerkIndex::Perk PerkIndex::GetPerk(std::string_view tag) {
    if (!map) BuildMaps();
    auto found = map->find(std::string(tag));
    return found == map->end() ? nullptr : found->second;
}

PerkIndex::Perk PerkIndex::GetUpgrade(std::string_view tag) {
    if (!map) BuildMaps();
    auto found = upgradesMap.find(std::string(tag));
    return found == upgradesMap.end() ? nullptr : found->second;
}

float PerkRarityUtils::GetFrequency(PerkRarity rarity) {
    // Relative weights in the order of PerkRarity: at equal multipliers a Common perk weighs 5
    // against 1.5 for a Legendary one.
    static constexpr float frequencies[] = {5, 3, 1.5f};
    auto slot = static_cast<int32_t>(rarity);
    if (slot < 0 || slot > 2) throw engine::IndexError("No perk rarity of value " + std::to_string(slot));
    return frequencies[slot];
}

glm::vec4 PerkRarityUtils::GetColor(PerkRarity rarity) {
    static const glm::vec4 colors[] = {{1, 1, 1, 1}, {0.5f, 1, 0.5f, 1}, {1, 0.5f, 1, 1}};
    auto slot = static_cast<int32_t>(rarity);
    if (slot < 0 || slot > 2) throw engine::IndexError("No perk rarity of value " + std::to_string(slot));
    return colors[slot];
}

// The index reads its own file of content/data at the start.

/// data/perks: the perks a run offers and the account's talents.
class PerkCatalogue : public engine::Asset {
public:
    static void Describe(engine::TypeInfo<PerkCatalogue>& type);
    std::vector<PerkDescriptor> perks;
    std::vector<PerkDescriptor> upgrades;
};

namespace {

void ReadPerks(DataManager& data, std::vector<engine::ContentIssue>* issues) {
    using namespace DataReading;
    auto perks = ReadCatalogue<PerkCatalogue>("data/perks", issues);
    RequireFields(perks->perks, "data/perks", "perks", issues);
    RequireFields(perks->upgrades, "data/perks", "upgrades", issues);
    // Only the lists are set here; the tag maps wait for the first lookup.
    data.Perks().perks = Shared(perks->perks);
    data.Perks().upgrades = Shared(perks->upgrades);
}

[[maybe_unused]] const bool kRead = DataManager::AddIndex(3, &ReadPerks);

}  // namespace

ENGINE_REGISTER(PerkCatalogue, engine::Asset);

void PerkCatalogue::Describe(engine::TypeInfo<PerkCatalogue>& type) {
    type.Field("perks", &PerkCatalogue::perks);
    type.Field("upgrades", &PerkCatalogue::upgrades);
}

PerkIndex& DataManager::Perks() {
    return GetIndex<PerkIndex>();
}

}  // namespace game

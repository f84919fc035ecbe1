/*
 * Builds the account's permanent upgrades from the perk index, raises and rerolls them, and turns
 * them into stored JSON and back. Loading runs from Read into the constructor that takes levels:
 * it makes the talents at level 0, sets the stored levels and then spends the excess through
 * Upgrade. Random choices go through a Picker, whose result is reduced modulo the number of
 * candidates. A reroll needs an earlier random raise on the same collection, because the stored
 * form holds tags and levels but not which talent was raised last.
 */
#include "account/inventories/talents.h"

#include "core/data/data_manager.h"
#include "core/data/perks.h"
#include "core/json_read.h"
#include "core/localization/loc_man.h"
#include "core/random/util_random.h"
#include "engine/base/errors.h"
#include "engine/base/random.h"

namespace game {

std::string Talent::Title() const {
    return Perk->Loc().Name();
}

std::string Talent::Description() const {
    const std::string& key = Perk->Loc().LocDescriptionTag();
    // A language without the key shows the perk's own text, which has no value to fill in.
    if (!LocMan::Contains(key)) return Perk->Loc().Description();
    return LocMan::Format(key, GetLevelValue(level));
}

int32_t Talent::GetLevelValue(int32_t atLevel) const {
    // With a base of 5, an increase of 2 and a maximum of 10, level 3 gives 5 + 2 * 3 = 11, and
    // level 12 is held at 10 and gives 25.
    return Perk->baseValue + Perk->perLevelIncrease * std::clamp(atLevel, 0, MaxLevel());
}

const std::vector<PerkIndex::Perk>& TalentsCollection::UpgradePerks() {
    return DataManager::Instance().Perks().upgrades;
}

TalentsCollection::TalentsCollection() : TalentsCollection(UpgradePerks()) {}

TalentsCollection::TalentsCollection(const std::vector<PerkIndex::Perk>& perks) {
    for (const auto& perk : perks) {
        // The first perk with a tag wins, so the list and the map hold the same talents, one for
        // each tag.
        if (!perk || talentsMap.contains(perk->uniqueTag)) continue;
        auto talent = std::make_shared<Talent>(perk);
        // The map only borrows the pointer. The list owns the talent, and moving the shared
        // pointer into it leaves the talent's address unchanged.
        talentsMap.emplace(perk->uniqueTag, talent.get());
        talentsList.push_back(std::move(talent));
    }
}

TalentsCollection::TalentsCollection(const std::vector<PerkIndex::Perk>& perks,
                                     const std::vector<std::pair<std::string, int>>& levels,
                                     const Picker& pick)
    : TalentsCollection(perks) {
    std::int64_t excess = 0;
    for (const auto& [tag, level] : levels) {
        if (auto* talent = (*this)[tag]) {
            if (level > talent->MaxLevel()) {
                // A stored level 13 with a maximum of 10 leaves the talent at 10 and puts 3 into
                // the excess. The sum is 64 bits wide so that several huge stored levels cannot
                // overflow it.
                excess += static_cast<std::int64_t>(level) - talent->MaxLevel();
                talent->level = talent->MaxLevel();
            } else {
                talent->level = level;
            }
        } else if (tag == "upgrade_movementSpeed") {
            excess += level;
        }
    }
    // The re-spend below is bounded by the levels there is room for, whatever the stored number.
    excessTalentLevels = static_cast<int>(std::clamp<std::int64_t>(excess, INT32_MIN, INT32_MAX));
    for (std::int64_t i = 0; i < excess; ++i) {
        // The candidates are gathered anew in each round, because the last Upgrade may have filled
        // a talent. Once all are full, the rest of the excess is dropped.
        auto candidates = TalentsForLeveling();
        if (candidates.empty()) break;
        candidates[pick(candidates.size()) % candidates.size()]->Upgrade();
    }
}

Talent* TalentsCollection::operator[](const std::string& tag) const {
    auto found = talentsMap.find(tag);
    return found == talentsMap.end() ? nullptr : found->second;
}

std::vector<Talent*> TalentsCollection::TalentsForLeveling() const {
    std::vector<Talent*> found;
    for (const auto& talent : talentsList)
        if (talent->CanLevel()) found.push_back(talent.get());
    return found;
}

int TalentsCollection::TotalLevel() const {
    std::int64_t sum = 0;
    for (const auto& talent : talentsList)
        sum += talent->level;
    return static_cast<int>(std::clamp<std::int64_t>(sum, INT32_MIN, INT32_MAX));
}

Talent& TalentsCollection::UpgradeRandomTalent(const Picker& pick,
                                               const std::function<void(const std::string&)>& countUpgrade) {
    Talent* talent = nullptr;
    // Only an account with no levels at all gets this fixed first raise. If the perk index lacks
    // the tag, the lookup gives null and the random pick below takes over.
    if (TotalLevel() == 0) talent = (*this)["upgrade_startingPerks"];
    if (!talent) {
        auto candidates = TalentsForLeveling();
        if (candidates.empty()) throw engine::Error("List must be non empty");
        talent = candidates[pick(candidates.size()) % candidates.size()];
    }
    talent->Upgrade();
    // Set before the event is raised, so a handler that asks for the last upgraded talent already
    // gets this one.
    lastUpgradedTalent = talent;
    OnTalentUpgrade(*talent);
    if (countUpgrade) countUpgrade("meta.talentUpgrades." + talent->Tag());
    return *talent;
}

Talent& TalentsCollection::RerollTalent(const Picker& pick) {
    if (!lastUpgradedTalent) throw engine::NullReferenceError("No talent was upgraded to reroll");
    std::vector<Talent*> candidates;
    for (auto* talent : TalentsForLeveling())
        if (talent != lastUpgradedTalent) candidates.push_back(talent);
    // This has to come before the downgrade: with nowhere to move the level, the player would
    // otherwise lose it.
    if (candidates.empty()) return *lastUpgradedTalent;
    lastUpgradedTalent->Downgrade();
    OnTalentDowngrade(*lastUpgradedTalent);
    auto* chosen = candidates[pick(candidates.size()) % candidates.size()];
    chosen->Upgrade();
    OnTalentUpgrade(*chosen);
    return *chosen;
}

Json TalentsJsonConverter::Write(const TalentsCollection& talents) {
    Json json = Json::object();
    for (const ITalent& talent : talents)
        json[talent.Tag()] = talent.Level();
    return json;
}

std::shared_ptr<TalentsCollection> TalentsJsonConverter::Read(const Json& json,
                                                              const std::vector<PerkIndex::Perk>& perks,
                                                              const TalentsCollection::Picker& pick) {
    if (!json.is_object()) throw engine::FormatError("Talents must be a JSON object");
    std::vector<std::pair<std::string, int>> levels;
    for (const auto& [tag, level] : json.items())
        levels.emplace_back(tag, ReadInt32(level));
    return std::make_shared<TalentsCollection>(perks, levels, pick);
}

std::size_t TalentsCollection::RandomPick(std::size_t count) {
    if (count == 0) throw engine::Error("List must be non empty");
    // From the game's seeded source, so that a game started with a seed raises the same talents.
    return static_cast<std::size_t>(Util::EngineRandom().Range(0, static_cast<int32_t>(count)));
}

}  // namespace game

#pragma once
#include "account/storage/storage_provider.h"
#include "core/data/perks.h"
#include "engine/base/event.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace game {

/// One permanent upgrade of the account: an upgrade perk with a level from 0 to its maximum.
class Talent {
public:
    explicit Talent(std::shared_ptr<PerkDescriptor> perk) : Perk(std::move(perk)), Tag(Perk->uniqueTag) {}

    int MaxLevel() const { return Perk->maxLevel; }
    bool CanLevel() const { return Level < MaxLevel(); }
    /// Whether the values are percentages, which screens show with "%".
    bool PercentileValues() const { return Perk && Perk->percentile; }
    int GetLevelValue(int level) const {
        return Perk->baseValue + Perk->perLevelIncrease * std::clamp(level, 0, MaxLevel());
    }
    void Upgrade() { Level = std::min(Level + 1, MaxLevel()); }
    void Downgrade() { Level = std::max(Level - 1, 0); }
    void DEV_Reset() { Level = 0; }
    /// Puts the talent's perk on the run's player at the talent's level.
    bool ApplyTo(GameManager* gameManager, PlaySession* session, bool firstTime) const {
        return Perk && Perk->Apply(gameManager, session, firstTime, Level);
    }

    std::shared_ptr<PerkDescriptor> Perk;
    std::string Tag;
    int Level = 0;
};

/// The account's talents, one per upgrade perk, in the perk index's order. The talent shop raises
/// a random one and may reroll the raise onto another.
class TalentsCollection {
public:
    /// Picks an index below the count; the shop's picks need not reproduce.
    using Picker = std::function<std::size_t(std::size_t count)>;

    /// One talent for each upgrade perk of the game's data, or of the perks given.
    TalentsCollection();
    explicit TalentsCollection(const std::vector<PerkIndex::Perk>& perks);
    /// From stored levels; levels above a maximum, and those of the retired movement-speed talent,
    /// are spent again on random talents.
    TalentsCollection(const std::vector<PerkIndex::Perk>& perks,
                      const std::vector<std::pair<std::string, int>>& levels, const Picker& pick);

    const std::vector<std::shared_ptr<Talent>>& Talents() const { return talentsList; }
    std::size_t Count() const { return talentsList.size(); }
    Talent* operator[](const std::string& tag) const;
    Talent* operator[](std::size_t index) const {
        return index < talentsList.size() ? talentsList[index].get() : nullptr;
    }
    std::vector<Talent*> TalentsForLeveling() const;
    int AvailableTalentsForUpgrade() const { return static_cast<int>(TalentsForLeveling().size()); }
    bool CanUpgradeTalent() const { return AvailableTalentsForUpgrade() > 0; }
    int ExcessTalentLevels() const { return excessTalentLevels; }
    int TotalLevel() const;
    Talent* LastUpgradedTalent() const { return lastUpgradedTalent; }

    /// Raises "upgrade_startingPerks" first, then random talents. Throws when none can level.
    Talent& UpgradeRandomTalent(const Picker& pick,
                                const std::function<void(const std::string&)>& countUpgrade);
    /// Moves the last raise onto another talent that can level. When there is none, nothing changes
    /// and the last upgraded talent is returned. Throws when nothing was raised before.
    Talent& RerollTalent(const Picker& pick);

    Json ToJson() const;
    static std::shared_ptr<TalentsCollection> FromJson(const Json& json,
                                                       const std::vector<PerkIndex::Perk>& perks,
                                                       const Picker& pick);
    /// The upgrade perks of the game's data.
    static const std::vector<PerkIndex::Perk>& UpgradePerks();
    /// A uniform pick from the system's clock-seeded generator.
    static std::size_t RandomPick(std::size_t count);

    engine::Event<Talent&> OnTalentUpgrade;
    engine::Event<Talent&> OnTalentDowngrade;

private:
    Talent* lastUpgradedTalent = nullptr;
    std::vector<std::shared_ptr<Talent>> talentsList;
    std::map<std::string, Talent*, std::less<>> talentsMap;
    int excessTalentLevels = 0;
};

}  // namespace game

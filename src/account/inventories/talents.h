#pragma once
#include "account/storage/storage_provider.h"
#include "core/data/perks.h"
#include "engine/base/event.h"

#include <glm/vec4.hpp>

#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <vector>

namespace game {

/// What the screens and the player's character read of a talent: its look, its level and the
/// values its levels give, and how it goes on a run's player.
class ITalent {
public:
    virtual ~ITalent() = default;
    virtual const std::string& Tag() const = 0;
    virtual const std::string& Icon() const = 0;
    virtual glm::vec4 Color() const = 0;
    virtual int32_t Level() const = 0;
    virtual std::string Title() const = 0;
    /// The localized description with the value of the talent's level filled in.
    virtual std::string Description() const = 0;
    /// Whether the values are percentages, which screens show with "%".
    virtual bool PercentileValues() const = 0;
    virtual int32_t GetLevelValue(int32_t level) const = 0;
    /// Puts the talent on the run's player at its level.
    virtual bool ApplyTo(GameManager* gameManager, PlaySession* session, bool firstTime) const = 0;
};

/// One permanent upgrade of the account: an upgrade perk with a level from 0 to its maximum.
class Talent : public ITalent {
public:
    explicit Talent(std::shared_ptr<PerkDescriptor> perk) : Perk(std::move(perk)), tag(Perk->uniqueTag) {}

    std::size_t GetHashCode() const { return std::hash<std::string>{}(tag); }
    const std::string& Tag() const override { return tag; }
    const std::string& Icon() const override { return Perk->icon; }
    glm::vec4 Color() const override { return Perk->color; }
    int32_t Level() const override { return level; }
    std::string Title() const override;
    std::string Description() const override;
    bool PercentileValues() const override { return Perk && Perk->percentile; }
    int32_t GetLevelValue(int32_t atLevel) const override;
    bool ApplyTo(GameManager* gameManager, PlaySession* session, bool firstTime) const override {
        return Perk && Perk->Apply(gameManager, session, firstTime, level);
    }

    int32_t MaxLevel() const { return Perk->maxLevel; }
    bool CanLevel() const { return level < MaxLevel(); }
    void Upgrade() { level = std::min(level + 1, MaxLevel()); }
    void Downgrade() { level = std::max(level - 1, 0); }
    void DEV_Reset() { level = 0; }

    std::shared_ptr<PerkDescriptor> Perk;

private:
    friend class TalentsCollection;
    std::string tag;
    int32_t level = 0;
};

/// The account's talents, one per upgrade perk, in the perk index's order. The talent shop raises
/// a random one and may reroll the raise onto another.
class TalentsCollection {
public:
    /// Picks an index below the count; the shop's picks need not reproduce.
    using Picker = std::function<std::size_t(std::size_t count)>;

    /// Walks the talents in list order, each seen as an `ITalent`.
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = ITalent;
        using difference_type = std::ptrdiff_t;
        using pointer = const ITalent*;
        using reference = const ITalent&;
        Iterator() = default;
        explicit Iterator(std::vector<std::shared_ptr<Talent>>::const_iterator at) : at(at) {}
        reference operator*() const { return **at; }
        pointer operator->() const { return at->get(); }
        Iterator& operator++() {
            ++at;
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++at;
            return before;
        }
        bool operator==(const Iterator&) const = default;

    private:
        std::vector<std::shared_ptr<Talent>>::const_iterator at;
    };

    /// One talent for each upgrade perk of the game's data, or of the perks given.
    TalentsCollection();
    explicit TalentsCollection(const std::vector<PerkIndex::Perk>& perks);
    /// From stored levels; levels above a maximum, and those of the retired movement-speed talent,
    /// are spent again on random talents.
    TalentsCollection(const std::vector<PerkIndex::Perk>& perks,
                      const std::vector<std::pair<std::string, int>>& levels, const Picker& pick);

    const std::vector<std::shared_ptr<Talent>>& Talents() const { return talentsList; }
    Iterator begin() const { return Iterator(talentsList.begin()); }
    Iterator end() const { return Iterator(talentsList.end()); }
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

    /// The upgrade perks of the game's data.
    static const std::vector<PerkIndex::Perk>& UpgradePerks();
    /// A uniform pick from the game's seeded random source (the application's).
    static std::size_t RandomPick(std::size_t count);

    engine::Event<ITalent&> OnTalentUpgrade;
    engine::Event<ITalent&> OnTalentDowngrade;

private:
    Talent* lastUpgradedTalent = nullptr;
    std::vector<std::shared_ptr<Talent>> talentsList;
    std::map<std::string, Talent*, std::less<>> talentsMap;
    int excessTalentLevels = 0;
};

/// The account's stored form of its talents: one property per talent in list order, named by its
/// tag, with its level (those at 0 too).
struct TalentsJsonConverter {
    static Json Write(const TalentsCollection& talents);
    /// Reads the levels and builds the collection from them; throws `FormatError` for JSON that is
    /// not an object of integers.
    static std::shared_ptr<TalentsCollection> Read(const Json& json,
                                                   const std::vector<PerkIndex::Perk>& perks,
                                                   const TalentsCollection::Picker& pick);
};

}  // namespace game

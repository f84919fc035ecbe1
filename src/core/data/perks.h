#pragma once
#include "core/hash_list.h"
#include "core/localization/loc_man.h"
#include "core/random/util_random.h"
#include "engine/content/type_info.h"

#include <boost/describe/enum.hpp>
#include <glm/vec4.hpp>

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace game {

class PlayerController;
class WeaponController;
class PlaySession;
class GameManager;

enum class PerkRarity : int32_t { Common = 0, Rare = 1, Legendary = 2 };
BOOST_DESCRIBE_ENUM(PerkRarity, Common, Rare, Legendary)

/// A bonus the player picks in a run, mostly at a level-up: an effect on the player, a heal, or
/// both. Perks come in chains of levels ("regen_1", "regen_2") and carry the rules that decide when
/// a run may offer them. The account's talents use the same kind of definition.
class PerkDescriptor : public IFrequency, public IUniqueTag, public LocalizedData {
public:
    enum class PerkTarget : int32_t { Player = 0, Weapon = 1, Special = 2 };
    BOOST_DESCRIBE_NESTED_ENUM(PerkTarget, Player, Weapon, Special)
    static void Describe(engine::TypeInfo<PerkDescriptor>& type);

    std::string UniqueTag() const override { return uniqueTag; }
    float Frequency() const override;
    const std::string& UIName() const { return name; }
    const std::string& UIDescription() const { return description; }
    const std::string& ToString() const { return name; }
    bool IsHealingPerk() const { return healingPoints > 0; }
    bool IsTopLevel() const { return perkLevel == perkLevelCount; }
    /// The heal for a player of that maximum health when taken for the first time.
    int32_t HealFor(int32_t maxHealth) const;
    /// Heals on the first application and applies the effect to the player's character, `level`
    /// times over; always true (defined with the effects, effects/perk_effects.cpp).
    bool Apply(GameManager* gameManager, PlaySession* session, bool firstTime, int32_t level);
    /// Heals the run's player by `HealFor` its maximum health (defined by the game flow,
    /// flow/session/data_rules.cpp).
    void HealRunPlayer(PlaySession& session) const;
    /// "regen_2" gives 2 and the prefix "regen"; a tag without a level gives 0 and itself.
    static int32_t GetPerkLevel(std::string_view perkTag, std::string* prefix = nullptr);
    /// Whether the perk's effect belongs to that weapon at its level (defined with the weapons,
    /// player/weapons/weapon_controller.cpp).
    bool IsSpecificFor(const WeaponController& weapon) const;
    /// Whether the player's ability and additional perk pool allow the perk.
    bool IsApplicableTo(const std::optional<std::string>& abilityTag,
                        const std::vector<std::string>& additionalPool) const;

    static const std::vector<std::string>& ColumnTitles();
    std::vector<std::string> DataValues() const;

    std::string uniqueTag;
    std::string commonName;
    int32_t perkLevel = 0;
    int32_t perkLevelCount = 1;
    PerkTarget target = PerkTarget::Player;
    bool consumable = false;
    std::string name;
    std::string icon;
    glm::vec4 color{1, 1, 1, 1};
    std::string description;
    std::vector<std::string> requirements;
    std::vector<std::string> conflicts;
    int32_t minStage = 0;
    int32_t minLevel = 0;
    int32_t minProgression = 0;
    bool allowInIntro = true;
    bool allowInWarp = true;
    int32_t applicationPhase = 0;
    int32_t maxLevel = 0;
    int32_t baseValue = 0;
    int32_t perLevelIncrease = 0;
    bool percentile = false;
    PerkRarity rarity = PerkRarity::Common;
    float frequencyMultiplier = 1;
    bool isCool = false;
    /// The content path of the effect on the player (an `ActorEffect`); empty for a perk that
    /// only heals. The effects' content check holds every path to an effect.
    std::string actorEffect;
    int32_t healingPoints = 0;
    bool healingByPercent = false;
    bool cool = false;
    bool filterByAbility = false;
    std::string abilityTag;
    bool filterByAdditionalPool = false;

private:
    std::string LocTag() const override { return uniqueTag; }
    std::string LocPrefix() const override { return "PERK"; }
    std::string OwnName() const override { return name; }
    std::string OwnDescription() const override { return description; }
};

/// The perks a run can offer and the account's upgrades, by tag.
class PerkIndex {
public:
    using Perk = std::shared_ptr<PerkDescriptor>;
    /// A duplicate perk tag is reported through `Util::Panic` and the first one wins.
    Perk GetPerk(std::string_view tag);
    Perk GetUpgrade(std::string_view tag);

    std::vector<Perk> perks;
    std::vector<Perk> upgrades;

private:
    void BuildMaps();
    std::optional<std::unordered_map<std::string, Perk>> map;
    std::unordered_map<std::string, Perk> upgradesMap;
};

namespace PerkRarityUtils {
float GetFrequency(PerkRarity rarity);
glm::vec4 GetColor(PerkRarity rarity);
}  // namespace PerkRarityUtils

}  // namespace game

/*
 * Supplies small actor effects, chiefly ones that change a single number of an actor, of the
 * weapon it holds or of its abilities. Three templates hold the shared bodies: one applies a value
 * modifier to a stat of the owner, one a plain multiplier, and one a value modifier to the held
 * weapon. A concrete class picks the stat through a template argument or through Target, and adds
 * the wording and the equipment row. Scale rewrites the stored modifier or multiplier in place, so
 * info texts and recalculations that follow work with the scaled value; effects with an empty
 * Scale ignore it. The last classes react to other events: a reload, the start of the effect, or
 * the place of a bullet in the magazine.
 */
#pragma once
#include "actors/core/damage.h"
#include "core/value_modifier.h"
#include "effects/actor_effect.h"

#include <glm/vec4.hpp>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Template;
}

namespace game {

// Forward declarations are enough because these types appear here only behind shared pointers and
// references. Code that creates or reads such objects needs their full headers.
class ActorAction;
class PlayerAbility;
struct WeaponStats;

/// How a stat effect shows itself on an equipment item's stat list.
struct StatTraitRow {
    // The row borrows its texts as raw pointers and frees nothing, so they have to outlive the
    // row. String literals do. The title, tooltip and icon have no default and must be given.
    const char* title;
    const char* tooltip;
    const char* icon;
    glm::vec4 iconColor;
    const char* badge = "";
    glm::vec4 badgeColor{1, 1, 1, 1};
};

namespace stat_trait_colors {
inline constexpr glm::vec4 Yellow{1, 0.92156863f, 0.015686275f, 1};
inline constexpr glm::vec4 White{1, 1, 1, 1};
inline constexpr glm::vec4 Critical{1, 0.3f, 0.9f, 1};
inline constexpr glm::vec4 Health{1, 0.2f, 0.4f, 1};
inline constexpr glm::vec4 Powerup{0.4f, 0.2f, 1, 1};
inline constexpr glm::vec4 Reflection{0.3f, 0.3f, 1, 1};
}  // namespace stat_trait_colors

/// The body of the effects that change one number of the owner's current stats by a value
/// modifier, once per recalculation whatever their level: dodge chance, rage, prices, XP.
template <typename Modifier, auto Stat>
class OwnerStatEffect : public ActorEffect, public IAE_Stats {
public:
    void OnStatsCalculation() override;
    // Changes the modifier itself and keeps no unscaled copy, so a second call works on the result
    // of the first.
    void Scale(float percentage) override { modification.Scale(percentage); }
    std::string GenerateInfoText() override { return modification.ToString() + InfoSuffix(); }
    void GatherTraits(const EquipmentLevel& equipment, std::vector<std::shared_ptr<EquipmentTrait>>& traits,
                      float scale, float nextScale) override;

    Modifier modification;

protected:
    // The text is joined straight onto the modifier's number, so it has to start with its own
    // space.
    virtual std::string InfoSuffix() const = 0;
    /// The row on equipment, or none.
    virtual std::optional<StatTraitRow> Row() const { return std::nullopt; }
    /// The main label; the tooltip starts with its combined form.
    virtual bool PercentLabel() const { return true; }
    // Joins the two parts without a separator, so a row's tooltip must bring its leading space.
    // The tooltip must not be null, because appending a null pointer to a string is undefined.
    // Classes that need another sentence order override this.
    virtual std::string TooltipText(const std::string& combined, const StatTraitRow& row) const {
        return combined + row.tooltip;
    }
    // Asks PercentLabel for the number format, so a class with whole-number values can switch the
    // format without writing a label of its own.
    virtual std::string MainLabel(float scale, float nextScale) const {
        return modification.GetScalingInfo(scale, nextScale, false, PercentLabel());
    }
};

/// The body of the effects that multiply one stat of the owner (attack speed, damage, speed).
template <auto Stat>
class OwnerMultiplierEffect : public ActorEffect, public IAE_Stats {
public:
    void OnStatsCalculation() override;
    // Scales the distance from 1, not the multiplier itself, so bonuses and penalties both grow
    // with the percentage. With a percentage of 2, a multiplier of 1.2 becomes 0.2 * 2 + 1 = 1.4,
    // and 0.8 becomes 0.6. A percentage of 1 changes nothing and 0 switches the effect off by
    // giving 1.
    void Scale(float percentage) override { multiplier = (multiplier - 1) * percentage + 1; }
    std::string GenerateInfoText() override;

    // The neutral value: at 1 the stat stays as it is, and Scale leaves 1 at 1 whatever the
    // percentage.
    float multiplier = 1;

protected:
    // Unlike the suffixes of the modifier templates, these begin with the percent sign, so the
    // number put before them has to be bare and already in percent.
    virtual std::string InfoSuffix() const = 0;
};

/// The body of the effects that change a stat of the held weapon of a player's character,
/// `LevelIterations` times in a row: a perk taken at level 3 works three times.
template <typename Modifier>
class WeaponStatEffect : public ActorEffect, public IAE_Stats {
public:
    using Value = decltype(std::declval<const Modifier&>().Modify({}));
    void OnStatsCalculation() override;
    void Scale(float percentage) override { modification.Scale(percentage); }
    std::string GenerateInfoText() override { return modification.ToString() + InfoSuffix(); }
    void GatherTraits(const EquipmentLevel& equipment, std::vector<std::shared_ptr<EquipmentTrait>>& traits,
                      float scale, float nextScale) override;
    /// True when there is a weapon.
    bool IsApplicableTo(const WeaponController* weapon) const { return weapon != nullptr; }

    Modifier modification;

protected:
    /// The stat of the weapon's current stats that changes.
    virtual Value& Target(WeaponStats& stats) const = 0;
    virtual std::string InfoSuffix() const = 0;
    // Pure and not optional, so each concrete weapon effect has to describe a row, whereas an
    // owner effect may go without one.
    virtual StatTraitRow Row() const = 0;
};

// The owner's stats.

class AgilityEffect : public OwnerStatEffect<ValueModifierFloat, &ActorStats::agility> {
public:
    static void Describe(engine::TypeInfo<AgilityEffect>& type);

protected:
    // This class defines no Row, so it keeps the base's empty answer and describes no row for
    // equipment. The same holds for FuryEffect and RageEffect.
    std::string InfoSuffix() const override { return " to your agility (dodge chance per % health missing)"; }
};

class DamageReflectionEffect : public OwnerStatEffect<ValueModifierFloat, &ActorStats::damageReflection> {
public:
    static void Describe(engine::TypeInfo<DamageReflectionEffect>& type);

protected:
    std::string InfoSuffix() const override { return " damage reflection"; }
    std::optional<StatTraitRow> Row() const override;
    // Replaces the base's plain joining of combined value and row tooltip.
    std::string TooltipText(const std::string& combined, const StatTraitRow&) const override;
};

class DodgeChanceEffect : public OwnerStatEffect<ValueModifierFloat, &ActorStats::dodgeChance> {
public:
    static void Describe(engine::TypeInfo<DodgeChanceEffect>& type);

protected:
    std::string InfoSuffix() const override { return " dodge chance"; }
    std::optional<StatTraitRow> Row() const override;
};

class FuryEffect : public OwnerStatEffect<ValueModifierFloat, &ActorStats::fury> {
public:
    static void Describe(engine::TypeInfo<FuryEffect>& type);

protected:
    std::string InfoSuffix() const override { return " to your fury (fire rate per % health missing)"; }
};

class HealOnLevelUpEffect : public OwnerStatEffect<ValueModifierInt, &ActorStats::levelUpHeal> {
public:
    static void Describe(engine::TypeInfo<HealOnLevelUpEffect>& type);

protected:
    std::string InfoSuffix() const override { return " heal on level up"; }
    std::optional<StatTraitRow> Row() const override;
    // Healing is a whole number of health points, so the inherited label is asked for a plain
    // number, not a percentage.
    bool PercentLabel() const override { return false; }
};

class HealthDropChanceEffect : public OwnerStatEffect<ValueModifierFloat, &ActorStats::healthDropChance> {
public:
    static void Describe(engine::TypeInfo<HealthDropChanceEffect>& type);

protected:
    std::string InfoSuffix() const override { return " health drop chance"; }
    std::optional<StatTraitRow> Row() const override;
};

/// Raises or lowers the maximum health and keeps the owner at the same fraction of it.
class MaxHealthEffect : public OwnerStatEffect<ValueModifierInt, &ActorStats::maxHealth> {
public:
    static void Describe(engine::TypeInfo<MaxHealthEffect>& type);
    // Needs its own body because current health has to follow the maximum. An owner at 50 of 100
    // whose maximum rises to 120 ends at 60, still half. Changing the maximum alone would leave it
    // at 50 of 120.
    void OnStatsCalculation() override;

protected:
    std::string InfoSuffix() const override { return " max health"; }
    std::optional<StatTraitRow> Row() const override;
    bool PercentLabel() const override { return false; }
};

class PainChanceEffect : public OwnerStatEffect<ValueModifierFloat, &ActorStats::painChance> {
public:
    static void Describe(engine::TypeInfo<PainChanceEffect>& type);

protected:
    std::string InfoSuffix() const override { return " chance to stagger when hurt"; }
    std::optional<StatTraitRow> Row() const override;
};

class PowerupCountBoostEffect : public OwnerStatEffect<ValueModifierInt, &ActorStats::powerupCountBoost> {
public:
    static void Describe(engine::TypeInfo<PowerupCountBoostEffect>& type);

protected:
    std::string InfoSuffix() const override { return " powerup charges"; }
    std::optional<StatTraitRow> Row() const override;
    // Charges are counted in whole units, so the label is not a percentage.
    // PowerupPowerBoostEffect holds a float and keeps the percentage form.
    bool PercentLabel() const override { return false; }
};

class PowerupPowerBoostEffect : public OwnerStatEffect<ValueModifierFloat, &ActorStats::powerupPowerBoost> {
public:
    static void Describe(engine::TypeInfo<PowerupPowerBoostEffect>& type);

protected:
    std::string InfoSuffix() const override { return " powerup potency"; }
    std::optional<StatTraitRow> Row() const override;
};

class ProjectileReflectionChanceEffect
    : public OwnerStatEffect<ValueModifierFloat, &ActorStats::projectileReflectionChance> {
public:
    static void Describe(engine::TypeInfo<ProjectileReflectionChanceEffect>& type);

protected:
    std::string InfoSuffix() const override { return " chance to reflect projectiles"; }
    std::optional<StatTraitRow> Row() const override;
};

class RageEffect : public OwnerStatEffect<ValueModifierFloat, &ActorStats::rage> {
public:
    static void Describe(engine::TypeInfo<RageEffect>& type);

protected:
    std::string InfoSuffix() const override { return " to your rage (damage per % health missing)"; }
};

class SoftCurrencyDropMultiplierEffect
    : public OwnerStatEffect<ValueModifierFloat, &ActorStats::softCurrencyDropMultiplier> {
public:
    static void Describe(engine::TypeInfo<SoftCurrencyDropMultiplierEffect>& type);

protected:
    std::string InfoSuffix() const override { return " dukat drop"; }
    std::optional<StatTraitRow> Row() const override;
    std::string TooltipText(const std::string& combined, const StatTraitRow&) const override;
};

class SoftPriceMultiplierEffect
    : public OwnerStatEffect<ValueModifierFloat, &ActorStats::softPriceMultiplier> {
public:
    static void Describe(engine::TypeInfo<SoftPriceMultiplierEffect>& type);

protected:
    std::string InfoSuffix() const override { return " prices"; }
    std::optional<StatTraitRow> Row() const override;
    std::string TooltipText(const std::string& combined, const StatTraitRow&) const override;
};

class StandStillFireBoostEffect
    : public OwnerStatEffect<ValueModifierFloat, &ActorStats::standStillFireBoost> {
public:
    static void Describe(engine::TypeInfo<StandStillFireBoostEffect>& type);

protected:
    std::string InfoSuffix() const override { return " fire rate while standing still"; }
    std::optional<StatTraitRow> Row() const override;
};

class XPMultiplierEffect : public OwnerStatEffect<ValueModifierFloat, &ActorStats::xpMultiplier> {
public:
    static void Describe(engine::TypeInfo<XPMultiplierEffect>& type);

protected:
    std::string InfoSuffix() const override { return " XP"; }
    std::optional<StatTraitRow> Row() const override;
    bool PercentLabel() const override { return false; }
    // Takes the place of the base label, which is where PercentLabel is read, so a change to the
    // XP label belongs here.
    std::string MainLabel(float scale, float nextScale) const override;
};

// Multipliers of the owner's stats.

class AttackSpeedEffect : public OwnerMultiplierEffect<&ActorStats::attackSpeedMultiplier> {
public:
    static void Describe(engine::TypeInfo<AttackSpeedEffect>& type);
    // OwnerMultiplierEffect declares no GatherTraits and no Row, so each effect built on it brings
    // its own way of filling the trait list.
    void GatherTraits(const EquipmentLevel& equipment, std::vector<std::shared_ptr<EquipmentTrait>>& traits,
                      float scale, float nextScale) override;

protected:
    std::string InfoSuffix() const override { return "% attack speed"; }
};

class DamageMultiplierEffect : public OwnerMultiplierEffect<&ActorStats::damageMultiplier> {
public:
    static void Describe(engine::TypeInfo<DamageMultiplierEffect>& type);
    void GatherTraits(const EquipmentLevel& equipment, std::vector<std::shared_ptr<EquipmentTrait>>& traits,
                      float scale, float nextScale) override;
    /// The unscaled multiplier as a signed percentage, with the gain of `scale` over it in green.
    std::string MainLabel(float scale) const;

protected:
    std::string InfoSuffix() const override { return "% damage"; }
};

// The chosen stat is the speed itself, not a separate multiplier as in the two classes above. The
// arithmetic is the same: 1.1 raises it by a tenth.
class MovementSpeedEffect : public OwnerMultiplierEffect<&ActorStats::speed> {
public:
    static void Describe(engine::TypeInfo<MovementSpeedEffect>& type);
    void GatherTraits(const EquipmentLevel& equipment, std::vector<std::shared_ptr<EquipmentTrait>>& traits,
                      float scale, float nextScale) override;

protected:
    std::string InfoSuffix() const override { return "% movement speed"; }
};

/// Makes a zombie's own claws hit harder (or softer, for a slow). Each recalculation starts from
/// the zombie's own melee damage, so every such effect counts once.
class MeleeDamageEffect : public ActorEffect, public IAE_Stats {
public:
    static void Describe(engine::TypeInfo<MeleeDamageEffect>& type);
    void OnStatsCalculation() override;
    // Follows the rule of OwnerMultiplierEffect, repeated here because this class does not derive
    // from it. A slow of 0.7 scaled by 0.5 becomes -0.3 * 0.5 + 1 = 0.85.
    void Scale(float percentage) override { multiplier = (multiplier - 1) * percentage + 1; }
    std::string GenerateInfoText() override;
    // Deliberately adds nothing to the list, so the effect stays invisible on an item.
    void GatherTraits(const EquipmentLevel&, std::vector<std::shared_ptr<EquipmentTrait>>&, float,
                      float) override {}

    float multiplier = 1;
};

// The held weapon of a player's character.

class CriticalChanceEffect : public WeaponStatEffect<ValueModifierInt> {
public:
    static void Describe(engine::TypeInfo<CriticalChanceEffect>& type);

protected:
    // The return type must match Value, the type that the modifier's Modify gives back: int32_t
    // for ValueModifierInt, float for ValueModifierFloat as in PushForceEffect. It is a reference
    // so that the change lands in the weapon's stats and not in a copy.
    int32_t& Target(WeaponStats& stats) const override;
    std::string InfoSuffix() const override { return " critical hit chance"; }
    StatTraitRow Row() const override;
};

class CriticalHitDamage : public WeaponStatEffect<ValueModifierInt> {
public:
    static void Describe(engine::TypeInfo<CriticalHitDamage>& type);

protected:
    int32_t& Target(WeaponStats& stats) const override;
    std::string InfoSuffix() const override { return " critical hit damage"; }
    StatTraitRow Row() const override;
};

class PushForceEffect : public WeaponStatEffect<ValueModifierFloat> {
public:
    static void Describe(engine::TypeInfo<PushForceEffect>& type);

protected:
    float& Target(WeaponStats& stats) const override;
    std::string InfoSuffix() const override { return " pushback"; }
    StatTraitRow Row() const override;
};

/// Raises the push force of the held weapon once, and that of the abilities as they strike.
class PushbacksIncreaseEffect : public ActorEffect, public IAE_Stats, public IAE_AbilityStats {
public:
    static void Describe(engine::TypeInfo<PushbacksIncreaseEffect>& type);
    void OnStatsCalculation() override;
    AbilityStats AbilityStatsModifier() override;
    void Scale(float percentage) override { pushback.Scale(percentage); }
    std::string GenerateInfoText() override;
    void GatherTraits(const EquipmentLevel& equipment, std::vector<std::shared_ptr<EquipmentTrait>>& traits,
                      float scale, float nextScale) override;

    // The one modifier of this effect, for weapon and abilities alike, so Scale strengthens both
    // sides together.
    ValueModifierFloat pushback;
};

// Effects that change the owner in other ways.

/// Carries an ability charge for the interface; it changes nothing in play.
class AbilityChargeEffect : public ActorEffect {
public:
    static void Describe(engine::TypeInfo<AbilityChargeEffect>& type);
    // Charges are not scaled, so the number below stays the same at any percentage.
    void Scale(float) override {}
    std::string GenerateInfoText() override { return "Add charge to ability"; }
    void GatherTraits(const EquipmentLevel&, std::vector<std::shared_ptr<EquipmentTrait>>&, float,
                      float) override {}

    int32_t additionnalCharge = 2;
};

/// Now and then performs an action as a reload starts (or as it ends).
class ActionOnReloadEffect : public ActorEffect, public IAE_OnReload {
public:
    static void Describe(engine::TypeInfo<ActionOnReloadEffect>& type);
    void OnReload(bool startOfReload) override;
    // Neither the action nor its chance grows with the percentage.
    void Scale(float) override {}
    std::string GenerateInfoText() override { return "Perform target action when reloading a weapon"; }
    void GatherTraits(const EquipmentLevel&, std::vector<std::shared_ptr<EquipmentTrait>>&, float,
                      float) override;

    std::shared_ptr<ActorAction> targetAction;
    // Chooses which end of the reload counts; the default is the end, not the start.
    bool activateOnStart = false;
    // A fraction from 0 to 1: 0.2 is one reload in five on average.
    float actionActivationChance = 0.2f;
};

/// Gives the player's character another ability as it starts; the change stays after it stops.
class ChangeAbilityEffect : public ActorEffect {
public:
    static void Describe(engine::TypeInfo<ChangeAbilityEffect>& type);
    void Scale(float) override {}
    std::string GenerateInfoText() override;
    void GatherTraits(const EquipmentLevel&, std::vector<std::shared_ptr<EquipmentTrait>>&, float,
                      float) override;

    // Empty until it is filled in; the effect shares ownership of the ability.
    std::shared_ptr<PlayerAbility> changeAbilityTo;
    std::shared_ptr<engine::Template> abilityVFXTemplate, abilityVFXTemplate2;

protected:
    // The switch happens here, and the class overrides no counterpart for the end of the effect,
    // which is why the new ability remains.
    void InternalStartEffect() override;
};

/// Makes some bullets of each magazine hit harder: the first (or last) few, or a fraction.
class EmpowerMagazineSectionEffect : public ActorEffect, public IAE_MagazinePosition {
public:
    static void Describe(engine::TypeInfo<EmpowerMagazineSectionEffect>& type);
    bool MagPositionCheck(int32_t bulletIndex, int32_t magazineSize) override;
    // Returns the multiplier without looking at any bullet. Callers have to ask MagPositionCheck
    // first, or the whole magazine would be empowered.
    float DamageMultiplier() override { return multiplier; }
    void Scale(float) override {}
    std::string GenerateInfoText() override;
    void GatherTraits(const EquipmentLevel&, std::vector<std::shared_ptr<EquipmentTrait>>&, float,
                      float) override;

    bool fromLast = false;
    // Selects how the section is measured: by percentage when true, by bulletCount when false. The
    // other field then has no say.
    bool percentile = false;
    float percentage = 0;
    int32_t bulletCount = 0;
    // At the default of 1 the chosen bullets hit as hard as the rest, so a useful effect sets this
    // as well as the size of the section.
    float multiplier = 1;
};

}  // namespace game

#pragma once
#include "actors/core/damage.h"
#include "core/value_modifier.h"
#include "effects/actor_effect.h"
#include "effects/stats/resistance_effect.h"

#include <boost/describe/enum.hpp>

#include <memory>
#include <string>
#include <vector>

namespace game {

class WeaponController;

/// Changes any number of the owner's stats at once, the four blocks of resistances among them,
/// each block by its own mode: the catch-all stat change of characters, perks and talents.
class StatsEffect : public ActorEffect, public IAE_Stats {
public:
    using ResistanceMode = game::ResistanceMode;
    static void Describe(engine::TypeInfo<StatsEffect>& type);

    void OnStatsCalculation() override;
    void Scale(float percentage) override;
    std::string GenerateInfoText() override;
    void GatherTraits(const EquipmentLevel& equipment, std::vector<std::shared_ptr<EquipmentTrait>>& traits,
                      float scale, float nextScale) override;
    /// True when a listed modifier has a value or a resistance mode is not `DontTouch`.
    bool HasValue() const;

    ValueModifierInt maxHealth;
    ValueModifierFloat speed;
    ValueModifierFloat damageMultiplier;
    ValueModifierFloat attackSpeedMultiplier;
    ValueModifierFloat healthDropChance;
    ValueModifierInt healthDropHealAmount;
    ValueModifierInt startingPerks;
    ValueModifierInt levelUpHeal;
    ValueModifierFloat aimingMovementPenalty;
    ValueModifierInt recoveryPerSecond;
    ValueModifierFloat dodgeChance;
    ValueModifierFloat damageReflection;
    ValueModifierFloat xpMultiplier;
    ValueModifierFloat softPriceMultiplier;
    ValueModifierFloat softCurrencyDropMultiplier;
    ValueModifierFloat projectileReflectionChance;
    ValueModifierFloat standStillFireBoost;
    ValueModifierInt powerupCountBoost;
    ValueModifierFloat powerupPowerBoost;
    ValueModifierFloat rage;
    ValueModifierFloat fury;
    ValueModifierFloat agility;
    ResistanceMode groundMode = ResistanceMode::DontTouch;
    ResistanceBlock groundResistances;
    ResistanceMode blastMode = ResistanceMode::DontTouch;
    ResistanceBlock blastResistances;
    ResistanceMode directMode = ResistanceMode::DontTouch;
    ResistanceBlock directResistances;
    ResistanceMode projectileMode = ResistanceMode::DontTouch;
    ResistanceBlock projectileResistances;
    ValueModifierFloat painChance;
    ValueModifierFloat painLength;
};

/// How an effect's damage block changes a weapon's: amounts (`Add`, `Replace`), percentages of
/// each type (`PercentageChange`), or a share of some types' damage moved (`ConversionPercent`) or
/// copied (`AdditivePercent`) into others.
enum class DamageMode : int32_t {
    DontTouch = 0,
    Add = 1,
    Replace = 2,
    PercentageChange = 3,
    ConversionPercent = 4,
    AdditivePercent = 5
};
BOOST_DESCRIBE_ENUM(DamageMode, DontTouch, Add, Replace, PercentageChange, ConversionPercent, AdditivePercent)

/// Changes the held weapon's current stats, optionally only for weapons of some classes, of one
/// tag or from a level on: the weapon perks and weapon bonuses.
class WeaponStatsEffect : public ActorEffect, public IAE_Stats {
public:
    using DamageMode = game::DamageMode;
    static void Describe(engine::TypeInfo<WeaponStatsEffect>& type);

    bool IsApplicableTo(const WeaponController* weapon) const;
    void OnStatsCalculation() override;
    void Scale(float percentage) override;
    std::string GenerateInfoText() override;
    void GatherTraits(const EquipmentLevel& equipment, std::vector<std::shared_ptr<EquipmentTrait>>& traits,
                      float scale, float nextScale) override;
    /// The damage step alone, on a weapon's damage block.
    void ApplyDamages(DamageBlock& weapon) const;

    bool filterByClass = false;
    int32_t weaponClass = 0;
    bool filterByTag = false;
    std::string weaponTag;
    int32_t minWeaponLevel = 0;
    ValueModifierFloat recoilTime;
    ValueModifierInt projectiles;
    ValueModifierFloat piercingChance;
    ValueModifierFloat projectileSpeed;
    ValueModifierFloat projectileSpread;
    ValueModifierBool projectileRicochet;
    ValueModifierBool explodeAtDeath;
    ValueModifierFloat projectileMovementSpread;
    ValueModifierFloat pushForce;
    ValueModifierFloat reloadSpeed;
    ValueModifierInt criticalHitChance;
    ValueModifierInt criticalHitDamage;
    ValueModifierFloat secondaryRadius;
    ValueModifierInt maxSecondaryArcs;
    ValueModifierBool concentrateArcs;
    DamageMode damageMode = DamageMode::DontTouch;
    DamageBlock damages;
};

}  // namespace game

/*
 * Applies two broad effects that change many numbers at once: one works on the stats of the owning
 * actor, the other on those of the weapon a player's character holds. Describe binds the fields to
 * names, Scale adjusts the stored modifiers, and OnStatsCalculation then runs them over the
 * current stats once per level, each pass starting from the result of the one before. The weapon
 * effect first checks class, tag and level, and ends each pass by reworking the damage block. Both
 * write into the current stats and undo nothing, so a repeated calculation without fresh stats
 * would stack. The info texts are built from the same modifiers and leave out those without a
 * value.
 */
#include "effects/stats/stats_effect.h"

#include "actors/core/actor.h"
#include "core/data/data_manager.h"
#include "core/data/equipment_traits.h"
#include "core/util.h"
#include "engine/base/numeric.h"
#include "engine/content/type_info.h"
#include "player/player_controller.h"
#include "player/weapons/weapon_controller.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace game {
namespace {

/// The one row an effect shows on equipment until it has rows of its own.
void PlaceholderRow(const EquipmentLevel& equipment, std::vector<std::shared_ptr<EquipmentTrait>>& traits,
                    const char* title) {
    // One row is added whatever the effect holds, even when none of its modifiers has a value. It
    // carries no numbers, which is why the callers ignore their two scale arguments.
    CustomTrait::Look look;
    look.mainIcon = DataManager::Instance().Icons().Get("question", "question");
    look.mainIconColor = {1, 1, 1, 1};
    look.frameColor = {0, 0, 0, 1};
    traits.push_back(std::make_shared<CustomTrait>(equipment, "???", title, "TO BE IMPLEMENTED", look));
}

// Puts the separator before an entry, and only when text is already there, so the list neither
// starts nor ends with one: A and B give "A; B". The words follow the number directly and must
// start with a space. It is a template because the modifiers have different value types.
template <typename Modifier>
void AddEntry(std::string& text, const Modifier& modifier, const char* words, const char* separator) {
    if (!modifier.HasValue()) return;
    if (!text.empty()) text += separator;
    text += modifier.ToString() + words;
}

std::string LowerTypeName(DamageType type) {
    std::string name = DamageTypeName(type);
    // The cast to unsigned char matters: std::tolower is undefined for negative values, which a
    // plain char may hold for characters outside ASCII.
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

// Takes a value already multiplied by a percentage and returns the share as a whole number: 30
// percent of 12 arrives as 360 and gives 3.6, rounded to 4. The caller forms the product in 32-bit
// integers, so value times percentage has to fit that range.
int32_t Rounded(int32_t product) {
    return engine::RoundToInt(static_cast<float>(product) / 100.0f);
}

}  // namespace

// Each string is the field's name in the type info and is independent of the C++ name. Renaming a
// member leaves it alone, while editing the string changes the name that users of the type info
// see.
void StatsEffect::Describe(engine::TypeInfo<StatsEffect>& type) {
    type.Field("maxHealth", &StatsEffect::maxHealth);
    type.Field("speed", &StatsEffect::speed);
    type.Field("damageMultiplier", &StatsEffect::damageMultiplier);
    type.Field("attackSpeedMultiplier", &StatsEffect::attackSpeedMultiplier);
    type.Field("healthDropChance", &StatsEffect::healthDropChance);
    type.Field("healthDropHealAmount", &StatsEffect::healthDropHealAmount);
    type.Field("startingPerks", &StatsEffect::startingPerks);
    type.Field("levelUpHeal", &StatsEffect::levelUpHeal);
    type.Field("aimingMovementPenalty", &StatsEffect::aimingMovementPenalty);
    type.Field("recoveryPerSecond", &StatsEffect::recoveryPerSecond);
    type.Field("dodgeChance", &StatsEffect::dodgeChance);
    type.Field("damageReflection", &StatsEffect::damageReflection);
    type.Field("xpMultiplier", &StatsEffect::xpMultiplier);
    type.Field("softPriceMultiplier", &StatsEffect::softPriceMultiplier);
    type.Field("softCurrencyDropMultiplier", &StatsEffect::softCurrencyDropMultiplier);
    type.Field("projectileReflectionChance", &StatsEffect::projectileReflectionChance);
    type.Field("standStillFireBoost", &StatsEffect::standStillFireBoost);
    type.Field("powerupCountBoost", &StatsEffect::powerupCountBoost);
    type.Field("powerupPowerBoost", &StatsEffect::powerupPowerBoost);
    type.Field("rage", &StatsEffect::rage);
    type.Field("fury", &StatsEffect::fury);
    type.Field("agility", &StatsEffect::agility);
    // Each damage source has a pair of fields: the mode decides how the block below it is applied,
    // and with DontTouch its numbers count for nothing.
    type.Field("groundMode", &StatsEffect::groundMode);
    type.Field("groundResistances", &StatsEffect::groundResistances);
    type.Field("blastMode", &StatsEffect::blastMode);
    type.Field("blastResistances", &StatsEffect::blastResistances);
    type.Field("directMode", &StatsEffect::directMode);
    type.Field("directResistances", &StatsEffect::directResistances);
    type.Field("projectileMode", &StatsEffect::projectileMode);
    type.Field("projectileResistances", &StatsEffect::projectileResistances);
    type.Field("painChance", &StatsEffect::painChance);
    type.Field("painLength", &StatsEffect::painLength);
}

// Does nothing without a positive level, an owner and its current stats. Repeating the whole pass
// makes the level count: at level 3 a modifier that adds 5 adds 15 in total, and one that
// multiplies by 1.1 gives a factor of 1.331, not 1.3.
void StatsEffect::OnStatsCalculation() {
    Actor* owner = Owner.Get();
    if (LevelIterations <= 0 || !owner || !owner->CurrentStats) return;
    ActorStats& stats = *owner->CurrentStats;
    for (int32_t i = 0; i < LevelIterations; ++i) {
        // Must be read before the maximum changes; afterwards the old proportion could no longer
        // be taken from the owner. It is read anew in each pass because each pass may move the
        // maximum again.
        const float fraction = owner->HealthFraction();
        const int32_t before = stats.maxHealth;
        stats.maxHealth = maxHealth.Modify(stats.maxHealth);
        // Brings current health along with the new maximum: an owner at 60 of 100 has a fraction
        // of 0.6 and stands at 90 when the maximum becomes 150. When the maximum did not move,
        // health is left untouched.
        if (stats.maxHealth != before) owner->SetHealthFraction(fraction);
        speed.ModifyInPlace(stats.speed);
        damageMultiplier.ModifyInPlace(stats.damageMultiplier);
        attackSpeedMultiplier.ModifyInPlace(stats.attackSpeedMultiplier);
        healthDropChance.ModifyInPlace(stats.healthDropChance);
        healthDropHealAmount.ModifyInPlace(stats.healthDropHealAmount);
        startingPerks.ModifyInPlace(stats.startingPerks);
        levelUpHeal.ModifyInPlace(stats.levelUpHeal);
        aimingMovementPenalty.ModifyInPlace(stats.aimingMovementPenalty);
        recoveryPerSecond.ModifyInPlace(stats.recoveryPerSecond);
        dodgeChance.ModifyInPlace(stats.dodgeChance);
        damageReflection.ModifyInPlace(stats.damageReflection);
        xpMultiplier.ModifyInPlace(stats.xpMultiplier);
        softPriceMultiplier.ModifyInPlace(stats.softPriceMultiplier);
        softCurrencyDropMultiplier.ModifyInPlace(stats.softCurrencyDropMultiplier);
        projectileReflectionChance.ModifyInPlace(stats.projectileReflectionChance);
        standStillFireBoost.ModifyInPlace(stats.standStillFireBoost);
        powerupCountBoost.ModifyInPlace(stats.powerupCountBoost);
        powerupPowerBoost.ModifyInPlace(stats.powerupPowerBoost);
        rage.ModifyInPlace(stats.rage);
        fury.ModifyInPlace(stats.fury);
        agility.ModifyInPlace(stats.agility);
        painChance.ModifyInPlace(stats.painChance);
        painLength.ModifyInPlace(stats.painLength);
        // Resistances go through the helper of ResistanceEffect, so a mode means the same here as
        // in that effect. Every source has its own mode, which lets an effect change one block and
        // leave the other three alone.
        ResistanceEffect::ApplyBlock(groundMode, groundResistances, stats.groundResistances);
        ResistanceEffect::ApplyBlock(blastMode, blastResistances, stats.blastResistances);
        ResistanceEffect::ApplyBlock(directMode, directResistances, stats.directResistances);
        ResistanceEffect::ApplyBlock(projectileMode, projectileResistances, stats.projectileResistances);
    }
}

// Rewrites the stored modifiers without keeping the originals, so calls compound: scaling by 2 and
// then by 3 is not the same as scaling by 3. The resistance modes are not affected, only the
// numbers in the blocks.
void StatsEffect::Scale(float percentage) {
    maxHealth.Scale(percentage);
    speed.Scale(percentage);
    damageMultiplier.Scale(percentage);
    attackSpeedMultiplier.Scale(percentage);
    healthDropChance.Scale(percentage);
    healthDropHealAmount.Scale(percentage);
    startingPerks.Scale(percentage);
    levelUpHeal.Scale(percentage);
    aimingMovementPenalty.Scale(percentage);
    recoveryPerSecond.Scale(percentage);
    dodgeChance.Scale(percentage);
    damageReflection.Scale(percentage);
    xpMultiplier.Scale(percentage);
    softPriceMultiplier.Scale(percentage);
    softCurrencyDropMultiplier.Scale(percentage);
    projectileReflectionChance.Scale(percentage);
    powerupCountBoost.Scale(percentage);
    groundResistances.Scale(percentage);
    blastResistances.Scale(percentage);
    directResistances.Scale(percentage);
    projectileResistances.Scale(percentage);
    // A stronger effect makes the pain change smaller.
    if (percentage != 0) {
        // The reciprocal turns the direction round: a percentage of 2 scales the pain modifiers by
        // 0.5, and 0.5 scales them by 2. At 0 there is no usable reciprocal, so both keep their
        // present values while the modifiers above are scaled by 0.
        painChance.Scale(1 / percentage);
        painLength.Scale(1 / percentage);
    }
}

// Resistances are judged by mode, not by content. A block of zeros under a mode other than
// DontTouch counts as a value, and a filled block under DontTouch does not.
bool StatsEffect::HasValue() const {
    return maxHealth.HasValue() || damageMultiplier.HasValue() || healthDropChance.HasValue() ||
           healthDropHealAmount.HasValue() || attackSpeedMultiplier.HasValue() || speed.HasValue() ||
           startingPerks.HasValue() || levelUpHeal.HasValue() || aimingMovementPenalty.HasValue() ||
           recoveryPerSecond.HasValue() || dodgeChance.HasValue() || damageReflection.HasValue() ||
           xpMultiplier.HasValue() || softPriceMultiplier.HasValue() ||
           softCurrencyDropMultiplier.HasValue() || projectileReflectionChance.HasValue() ||
           standStillFireBoost.HasValue() || powerupCountBoost.HasValue() || powerupPowerBoost.HasValue() ||
           groundMode != ResistanceMode::DontTouch || blastMode != ResistanceMode::DontTouch ||
           directMode != ResistanceMode::DontTouch || projectileMode != ResistanceMode::DontTouch;
}

std::string StatsEffect::GenerateInfoText() {
    std::string text;
    AddEntry(text, maxHealth, " max health", "; ");
    AddEntry(text, damageMultiplier, " damage", "; ");
    AddEntry(text, healthDropChance, " health drop chance", "; ");
    AddEntry(text, healthDropHealAmount, " health drop heal amount", "; ");
    AddEntry(text, attackSpeedMultiplier, " attack speed", "; ");
    AddEntry(text, speed, " movement speed", "; ");
    AddEntry(text, startingPerks, " starting perks", "; ");
    AddEntry(text, levelUpHeal, " HP on level up", "; ");
    AddEntry(text, aimingMovementPenalty, " movement aim penalty", "; ");
    AddEntry(text, recoveryPerSecond, " HP regeneration per second", "; ");
    AddEntry(text, dodgeChance, " dodge chance", "; ");
    AddEntry(text, damageReflection, " damage reflection", "; ");
    AddEntry(text, xpMultiplier, " XP", "; ");
    AddEntry(text, softPriceMultiplier, " prices", "; ");
    AddEntry(text, softCurrencyDropMultiplier, " dukat drop", "; ");
    AddEntry(text, projectileReflectionChance, " chance to reflect projectiles", "; ");
    AddEntry(text, standStillFireBoost, " fire rate while standing still", "; ");
    AddEntry(text, powerupCountBoost, " powerup charges", "; ");
    AddEntry(text, powerupPowerBoost, " powerup potency", "; ");
    // Pairs each mode with a pointer to its block, which avoids copying the blocks. The order has
    // to match the source names in the next array, since both are read with the same index.
    const std::array<std::pair<ResistanceMode, const ResistanceBlock*>, 4> blocks{
        {{groundMode, &groundResistances},
         {blastMode, &blastResistances},
         {directMode, &directResistances},
         {projectileMode, &projectileResistances}}};
    const std::array<const char*, 4> sources{" (from ground)", " (from explosions)", " (direct)",
                                             " (projectile)"};
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        // Skips by mode, in line with HasValue, so a block that is applied is listed even if its
        // numbers are zero. This is why the loop handles the separator itself and does not go
        // through AddEntry.
        if (blocks[i].first == ResistanceMode::DontTouch) continue;
        if (!text.empty()) text += "; ";
        text += blocks[i].second->ToString() + sources[i];
    }
    // An empty string would leave a blank description, so an effect with nothing to list gets a
    // fixed sentence.
    return text.empty() ? "No stat changes" : text;
}

void StatsEffect::GatherTraits(const EquipmentLevel& equipment,
                               std::vector<std::shared_ptr<EquipmentTrait>>& traits, float, float) {
    PlaceholderRow(equipment, traits, "Generic stats effect");
}

// The first five fields are conditions that IsApplicableTo reads; the rest describe the change.
// The class and the tag each have a switch and are ignored while it is off, but the minimum level
// is checked in any case.
void WeaponStatsEffect::Describe(engine::TypeInfo<WeaponStatsEffect>& type) {
    type.Field("filterByClass", &WeaponStatsEffect::filterByClass);
    type.Field("weaponClass", &WeaponStatsEffect::weaponClass);
    type.Field("filterByTag", &WeaponStatsEffect::filterByTag);
    type.Field("weaponTag", &WeaponStatsEffect::weaponTag);
    type.Field("minWeaponLevel", &WeaponStatsEffect::minWeaponLevel);
    type.Field("recoilTime", &WeaponStatsEffect::recoilTime);
    type.Field("projectiles", &WeaponStatsEffect::projectiles);
    type.Field("piercingChance", &WeaponStatsEffect::piercingChance);
    type.Field("projectileSpeed", &WeaponStatsEffect::projectileSpeed);
    type.Field("projectileSpread", &WeaponStatsEffect::projectileSpread);
    type.Field("projectileRicochet", &WeaponStatsEffect::projectileRicochet);
    type.Field("explodeAtDeath", &WeaponStatsEffect::explodeAtDeath);
    type.Field("projectileMovementSpread", &WeaponStatsEffect::projectileMovementSpread);
    type.Field("pushForce", &WeaponStatsEffect::pushForce);
    type.Field("reloadSpeed", &WeaponStatsEffect::reloadSpeed);
    type.Field("criticalHitChance", &WeaponStatsEffect::criticalHitChance);
    type.Field("criticalHitDamage", &WeaponStatsEffect::criticalHitDamage);
    type.Field("secondaryRadius", &WeaponStatsEffect::secondaryRadius);
    type.Field("maxSecondaryArcs", &WeaponStatsEffect::maxSecondaryArcs);
    type.Field("concentrateArcs", &WeaponStatsEffect::concentrateArcs);
    type.Field("damageMode", &WeaponStatsEffect::damageMode);
    type.Field("damages", &WeaponStatsEffect::damages);
}

// The null check comes first because every later test reads the weapon.
bool WeaponStatsEffect::IsApplicableTo(const WeaponController* weapon) const {
    if (!weapon) return false;
    // Treats weaponClass as a set of allowed bits and rejects a weapon with any bit outside it.
    // With 0110 allowed, a weapon of 0010 passes and one of 1010 fails, although they share a bit
    // with the mask. A weapon without class bits passes.
    if (filterByClass && (weapon->weaponClass & ~weaponClass) != 0) return false;
    if (filterByTag && weapon->UniqueTag() != weaponTag) return false;
    // The limit is inclusive: a weapon exactly at the minimum level qualifies.
    return weapon->Level >= minWeaponLevel;
}

// Changes the weapon's block in place. The effect's own block is copied first, because completing
// it would alter a member of a const method. Both blocks are completed before the loops, which
// index them side by side and rely on the same number of entries in the same order.
void WeaponStatsEffect::ApplyDamages(DamageBlock& weapon) const {
    DamageBlock effect = damages;
    effect.EnsureCompleteness();
    weapon.EnsureCompleteness();
    const auto count = static_cast<std::size_t>(DamageBlock::DamageTypesCount);
    if (damageMode == DamageMode::ConversionPercent || damageMode == DamageMode::AdditivePercent) {
        const bool convert = damageMode == DamageMode::ConversionPercent;
        // Negative entries name the types that damage is drawn from, positive ones the types that
        // receive it. Take a weapon with 100-200 of type A, and an effect of -50 for A and 100 for
        // B. The first loop collects 50 and 100, and the second gives B 50-100. With
        // ConversionPercent A drops to 50-100; with AdditivePercent it stays at 100-200.
        int32_t convertedMin = 0, convertedMax = 0, pool = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const DamageStat& e = effect.Damages[i];
            DamageStat& w = weapon.Damages[i];
            if (e.Min < 0) {
                // The share is rounded once and the same number is both taken and collected, so
                // rounding loses nothing at this step: -30 on a minimum of 12 gives 4, leaving 8.
                // The leading minus turns the negative product positive.
                const int32_t c = Rounded(-(w.Min * e.Min));
                if (convert) w.Min -= c;
                convertedMin += c;
            }
            if (e.Max < 0) {
                const int32_t c = Rounded(-(w.Max * e.Max));
                if (convert) w.Max -= c;
                convertedMax += c;
            }
            if (e.Min >= 1) pool += Rounded(w.Min * e.Min);
            if (e.Max >= 1) pool += Rounded(w.Max * e.Max);
        }
        const int32_t base = convertedMin + (convertedMin <= 0 && convertedMax <= 0 ? pool : 0);
        // Has to be a second loop, because the collected totals are complete only after all types
        // were visited. In a single loop, a receiving type placed before its source would get too
        // little, and damage just added could be converted again.
        for (std::size_t i = 0; i < count; ++i) {
            const DamageStat& e = effect.Damages[i];
            DamageStat& w = weapon.Damages[i];
            if (e.Min >= 1) w.Min += Rounded(e.Min * base);
            if (e.Max >= 1) w.Max += Rounded(e.Max * convertedMax);
        }
        // The percentage modes are finished here; the switch below covers the modes that treat
        // each type on its own.
        return;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const DamageStat& e = effect.Damages[i];
        DamageStat& w = weapon.Damages[i];
        switch (damageMode) {
            case DamageMode::Add:
                w.Min += e.Min;
                w.Max += e.Max;
                break;
            case DamageMode::Replace:
                // Zeros replace too: an entry of 0-0 removes that type's damage from the weapon.
                w.Min = e.Min;
                w.Max = e.Max;
                break;
            case DamageMode::PercentageChange:
                // The entry is the change, while the helper is given the resulting share: 20 asks
                // for 120 percent, -30 for 70, and 0 for 100.
                w.Min = Util::CeilPercent(w.Min, e.Min + 100);
                w.Max = Util::CeilPercent(w.Max, e.Max + 100);
                break;
            default:
                break;
        }
    }
}

// The cast yields null for a missing owner and for one that is not a player, and both then end as
// a null weapon, which IsApplicableTo rejects. Keep that test ahead of any use of the weapon.
void WeaponStatsEffect::OnStatsCalculation() {
    auto* player = dynamic_cast<PlayerController*>(Owner.Get());
    WeaponController* weapon = player ? player->Weapon().Get() : nullptr;
    if (!IsApplicableTo(weapon) || LevelIterations < 1) return;
    WeaponStats& stats = weapon->CurrentStats();
    CoreWeaponStats& core = stats.coreStats;
    for (int32_t i = 0; i < LevelIterations; ++i) {
        // The modifier works on the time between shots while the stats store shots per unit of
        // time, so the value is inverted, modified and inverted back. A rate of 5 is a time of
        // 0.2; halved to 0.1 it gives a rate of 10. Neither the rate nor the modified time may be
        // zero.
        stats.fireRate = 1 / recoilTime.Modify(1 / stats.fireRate);
        projectiles.ModifyInPlace(core.projectiles);
        piercingChance.ModifyInPlace(core.piercingChance);
        projectileSpeed.ModifyInPlace(core.projectileSpeed);
        projectileSpread.ModifyInPlace(core.projectileSpread);
        // Both ends of the reload range get the same modifier. Changing just one could push the
        // minimum past the maximum.
        reloadSpeed.ModifyInPlace(stats.reloadMin);
        reloadSpeed.ModifyInPlace(stats.reloadMax);
        criticalHitChance.ModifyInPlace(stats.criticalHitChance);
        criticalHitDamage.ModifyInPlace(stats.criticalHitDamage);
        pushForce.ModifyInPlace(stats.pushForce);
        secondaryRadius.ModifyInPlace(core.secondaryRadius);
        maxSecondaryArcs.ModifyInPlace(core.maxSecondaryArcs);
        concentrateArcs.ModifyInPlace(core.concentrateArcs);
        projectileRicochet.ModifyInPlace(core.projectileRicochet);
        explodeAtDeath.ModifyInPlace(core.explodeAtDeath);
        projectileMovementSpread.ModifyInPlace(core.maxSpreadMultiplier);
        // Being inside the loop, conversions also repeat per level and work on what is left:
        // taking 50 percent from 100 twice leaves 50 and then 25, not 0.
        ApplyDamages(stats.Damages());
    }
}

// Works in place, so repeated calls compound. The conditions for the weapon and the damage mode
// stay as they are; under a percentage mode, the damage numbers being scaled are themselves
// percentages.
void WeaponStatsEffect::Scale(float percentage) {
    recoilTime.Scale(percentage);
    projectiles.Scale(percentage);
    reloadSpeed.Scale(percentage);
    piercingChance.Scale(percentage);
    projectileSpeed.Scale(percentage);
    projectileSpread.Scale(percentage);
    pushForce.Scale(percentage);
    projectileMovementSpread.Scale(percentage);
    criticalHitChance.Scale(percentage);
    criticalHitDamage.Scale(percentage);
    secondaryRadius.Scale(percentage);
    maxSecondaryArcs.Scale(percentage);
    damages.Scale(percentage);
}

std::string WeaponStatsEffect::GenerateInfoText() {
    std::string text;
    AddEntry(text, criticalHitChance, " critical hit chance", ", ");
    AddEntry(text, criticalHitDamage, " critical hit damage", ", ");
    AddEntry(text, recoilTime, " recoil time", ", ");
    AddEntry(text, reloadSpeed, " reload speed", ", ");
    AddEntry(text, pushForce, " pushback", ", ");
    AddEntry(text, projectiles, " projectiles", ", ");
    AddEntry(text, piercingChance, " piercing chance", ", ");
    AddEntry(text, projectileSpeed, " projectile speed", ", ");
    AddEntry(text, projectileSpread, " projectile spread", ", ");
    AddEntry(text, projectileRicochet, " projectile ricochet", ", ");
    AddEntry(text, explodeAtDeath, " projectile explosion", ", ");
    AddEntry(text, projectileMovementSpread, " projectile spread while moving", ", ");
    AddEntry(text, secondaryRadius, " secondary radius", ", ");
    AddEntry(text, maxSecondaryArcs, " max secondary arcs", ", ");
    AddEntry(text, concentrateArcs, " arc concentration", ", ");
    // Reads the block as it stands, without completing it, so the type comes from the entry and
    // not from its position. Entries with zero at both ends are left out.
    for (const DamageStat& e : damages.Damages) {
        if (e.Min == 0 && e.Max == 0) continue;
        const std::string typeName = LowerTypeName(e.Type) + " damage";
        std::string entry;
        switch (damageMode) {
            case DamageMode::Add:
                entry = "+" + std::to_string(e.Min) + "-" + std::to_string(e.Max) + " " + typeName;
                break;
            case DamageMode::Replace:
                entry = std::to_string(e.Min) + "-" + std::to_string(e.Max) + " " + typeName;
                break;
            case DamageMode::PercentageChange:
                // Only the plus sign has to be added, since std::to_string writes the minus
                // itself. A range of 10 to 20 reads "+10%-+20%" before the type name.
                entry = (e.Min < 0 ? "" : "+") + std::to_string(e.Min) + "%-" + (e.Max < 0 ? "" : "+") +
                        std::to_string(e.Max) + "% " + typeName;
                break;
            case DamageMode::ConversionPercent:
                // The two roles in a conversion get different wording: a negative Min marks a type
                // that damage is taken from, and otherwise a Max of at least 1 marks one that
                // receives it.
                if (e.Min < 0)
                    entry = "takes " + std::to_string(e.Min) + "% " + typeName;
                else if (e.Max >= 1)
                    entry = "adds " + std::to_string(e.Min) + "% of converted damage as " + typeName;
                break;
            default:
                break;
        }
        // Must come before the separator is added, or an entry without wording would leave a stray
        // comma in the text.
        if (entry.empty()) continue;
        if (!text.empty()) text += ", ";
        text += entry;
    }
    return text.empty() ? "No changes" : text;
}

void WeaponStatsEffect::GatherTraits(const EquipmentLevel& equipment,
                                     std::vector<std::shared_ptr<EquipmentTrait>>& traits, float, float) {
    PlaceholderRow(equipment, traits, "Weapon stats effect");
}

ENGINE_REGISTER(StatsEffect, ActorEffect);
ENGINE_REGISTER(WeaponStatsEffect, ActorEffect);

}  // namespace game

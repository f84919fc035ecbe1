/*
 * Copies, combines, hashes and levels the stat records of weapons and ammunition. Two template
 * helpers do the shared work: one copies a record and completes its damage block, the other adds
 * one field by its type and calls back into `MAD` for nested records. Levelling turns a level into
 * a count of steps, from which the increments give either a sum or a factor.
 * `WeaponStatsLeveling::Modify` applies these to a record that must still hold base values. The
 * rest describes the fields to the engine and maps weapon rarities to general ones.
 */
#include "player/weapons/weapon_stats.h"

#include "core/localization/loc_man.h"
#include "engine/base/numeric.h"
#include "engine/content/type_info.h"

#include <algorithm>
#include <type_traits>

namespace game {

namespace {

/// One stat of a multiply-add: a number gains the other's times `multiplier`, a flag becomes
/// either's, a damage block or a nested record adds up in turn.
template <typename Value>
void AddScaled(Value& value, const Value& other, int32_t multiplier) {
    // Flags must be tested first, because bool also counts as an integral type and would otherwise
    // be added as a number. The multiplier plays no part for them: once set, a flag stays set even
    // with a negative multiplier. For numbers, 5 with an other of 2 and a multiplier of 3 gives
    // 11.
    if constexpr (std::is_same_v<Value, bool>)
        value = value || other;
    else if constexpr (std::is_integral_v<Value>)
        value += multiplier * other;
    else if constexpr (std::is_floating_point_v<Value>)
        value += other * static_cast<float>(multiplier);
    else
        value.MAD(other, multiplier);
}

/// A plain copy of a record of stats whose damage block is then made whole, one entry per type.
template <typename Stats>
void CopyStats(const Stats& from, Stats& to) {
    // Whatever `to` held is overwritten, and only the copy is completed; `from` stays as it is.
    to = from;
    // The branch is chosen at compile time because `CoreWeaponStats` holds its damage block
    // itself, while the other records reach theirs through `coreStats`.
    if constexpr (std::is_same_v<Stats, CoreWeaponStats>)
        to.damages.EnsureCompleteness();
    else
        to.coreStats.damages.EnsureCompleteness();
}

}  // namespace

// Each name is a string apart from the member it is bound to, so renaming a member leaves the
// described name unchanged.
void CoreWeaponStats::Describe(engine::TypeInfo<CoreWeaponStats>& type) {
    type.Field("projectiles", &CoreWeaponStats::projectiles);
    type.Field("damages", &CoreWeaponStats::damages);
    type.Field("piercingChance", &CoreWeaponStats::piercingChance);
    type.Field("projectileSpeed", &CoreWeaponStats::projectileSpeed);
    type.Field("projectileSpread", &CoreWeaponStats::projectileSpread);
    type.Field("projectileRicochet", &CoreWeaponStats::projectileRicochet);
    type.Field("explodeAtDeath", &CoreWeaponStats::explodeAtDeath);
    type.Field("maxMovementSpreadSpeed", &CoreWeaponStats::maxMovementSpreadSpeed);
    type.Field("maxSpreadMultiplier", &CoreWeaponStats::maxSpreadMultiplier);
    type.Field("secondaryRadius", &CoreWeaponStats::secondaryRadius);
    type.Field("maxSecondaryArcs", &CoreWeaponStats::maxSecondaryArcs);
    type.Field("concentrateArcs", &CoreWeaponStats::concentrateArcs);
}

void CoreWeaponStats::CopyTo(CoreWeaponStats& other) const {
    CopyStats(*this, other);
}

// Fields are listed by hand, so a new stat needs its own line here or it keeps this record's value
// when two are combined. A default-built `other` is not neutral: with a multiplier of 1 it adds 1
// projectile and 50 to the speed.
void CoreWeaponStats::MAD(const CoreWeaponStats& other, int32_t multiplier) {
    AddScaled(projectiles, other.projectiles, multiplier);
    AddScaled(damages, other.damages, multiplier);
    AddScaled(piercingChance, other.piercingChance, multiplier);
    AddScaled(projectileSpeed, other.projectileSpeed, multiplier);
    AddScaled(projectileSpread, other.projectileSpread, multiplier);
    AddScaled(projectileRicochet, other.projectileRicochet, multiplier);
    AddScaled(explodeAtDeath, other.explodeAtDeath, multiplier);
    AddScaled(maxMovementSpreadSpeed, other.maxMovementSpreadSpeed, multiplier);
    AddScaled(maxSpreadMultiplier, other.maxSpreadMultiplier, multiplier);
    AddScaled(secondaryRadius, other.secondaryRadius, multiplier);
    AddScaled(maxSecondaryArcs, other.maxSecondaryArcs, multiplier);
    AddScaled(concentrateArcs, other.concentrateArcs, multiplier);
}

// Covers just part of what equality compares: records that differ only in speed or spread share a
// hash, so an equal hash does not prove equal stats.
int32_t CoreWeaponStats::GetHashCode() const {
    return projectiles + damages.GetHashCode();
}

void WeaponStats::Describe(engine::TypeInfo<WeaponStats>& type) {
    type.Field("fireRate", &WeaponStats::fireRate);
    type.Field("coreStats", &WeaponStats::coreStats);
    type.Field("pushForce", &WeaponStats::pushForce);
    type.Field("maxAmmoAmount", &WeaponStats::maxAmmoAmount);
    type.Field("magazineSize", &WeaponStats::magazineSize);
    type.Field("reloadMin", &WeaponStats::reloadMin);
    type.Field("reloadMax", &WeaponStats::reloadMax);
    type.Field("criticalHitChance", &WeaponStats::criticalHitChance);
    type.Field("criticalHitDamage", &WeaponStats::criticalHitDamage);
}

void WeaponStats::CopyTo(WeaponStats& other) const {
    CopyStats(*this, other);
}

void WeaponStats::MAD(const WeaponStats& other, int32_t multiplier) {
    AddScaled(fireRate, other.fireRate, multiplier);
    // Goes through the fallback branch of `AddScaled` into `CoreWeaponStats::MAD`, which then adds
    // the damage block in the same way.
    AddScaled(coreStats, other.coreStats, multiplier);
    AddScaled(pushForce, other.pushForce, multiplier);
    AddScaled(maxAmmoAmount, other.maxAmmoAmount, multiplier);
    AddScaled(magazineSize, other.magazineSize, multiplier);
    AddScaled(reloadMin, other.reloadMin, multiplier);
    AddScaled(reloadMax, other.reloadMax, multiplier);
    AddScaled(criticalHitChance, other.criticalHitChance, multiplier);
    AddScaled(criticalHitDamage, other.criticalHitDamage, multiplier);
}

// The critical values join the projectiles and damages in the sum; fire rate, ammo and reload
// times are left out, so weapons differing only there collide.
int32_t WeaponStats::GetHashCode() const {
    return criticalHitChance + criticalHitDamage + coreStats.projectiles + coreStats.damages.GetHashCode();
}

void AmmoStats::Describe(engine::TypeInfo<AmmoStats>& type) {
    type.Field("fireMultiplier", &AmmoStats::fireMultiplier);
    type.Field("coreStats", &AmmoStats::coreStats);
    type.Field("pushForce", &AmmoStats::pushForce);
    type.Field("criticalHitChanceBonus", &AmmoStats::criticalHitChanceBonus);
    type.Field("criticalHitDamageBonus", &AmmoStats::criticalHitDamageBonus);
}

void AmmoStats::CopyTo(AmmoStats& other) const {
    CopyStats(*this, other);
}

void AmmoStats::MAD(const AmmoStats& other, int32_t multiplier) {
    AddScaled(fireMultiplier, other.fireMultiplier, multiplier);
    // The nested record brings its own default of one projectile, so adding ammunition with
    // untouched core stats still raises the count.
    AddScaled(coreStats, other.coreStats, multiplier);
    AddScaled(pushForce, other.pushForce, multiplier);
    AddScaled(criticalHitChanceBonus, other.criticalHitChanceBonus, multiplier);
    AddScaled(criticalHitDamageBonus, other.criticalHitDamageBonus, multiplier);
}

int32_t AmmoStats::GetHashCode() const {
    return criticalHitChanceBonus + criticalHitDamageBonus + coreStats.projectiles +
           coreStats.damages.GetHashCode();
}

// Whole steps only, since the division drops the remainder. With offset 1, skip 1 and maximum 10,
// level 6 gives (6 - 1) / 2 = 2 steps, and level 15 is first cut to 10 and gives 9 / 2 = 4.
int32_t LevelSteps(int32_t levelOffset, int32_t levelSkip, int32_t maxLevel, int32_t level) {
    const int32_t k = std::min(maxLevel, level) - levelOffset;
    const int32_t divisor = levelSkip + 1;
    // A level below the offset has gained nothing yet, and a skip of -1 would divide by zero; both
    // count as no steps.
    if (k < 0 || divisor == 0) return 0;
    return k / divisor;
}

void LeveledIncrementFloat::Describe(engine::TypeInfo<LeveledIncrementFloat>& type) {
    type.Field("IncrementValue", &LeveledIncrementFloat::IncrementValue);
    type.Field("LevelOffset", &LeveledIncrementFloat::LevelOffset);
    type.Field("LevelSkip", &LeveledIncrementFloat::LevelSkip);
    type.Field("MaxLevel", &LeveledIncrementFloat::MaxLevel);
}

// The increment is an amount in the stat's own unit: 2 with an increment of 0.1 and 5 steps
// becomes 2.5. `Factor` would give 1.5 for the same steps, turning 2 into 3 once multiplied.
float LeveledIncrementFloat::ModifyValue(float value, int32_t level) const {
    return value + IncrementValue * static_cast<float>(Steps(level));
}

// No steps give exactly 1, so multiplying by the factor leaves a stat unchanged.
float LeveledIncrementFloat::Factor(int32_t level) const {
    return 1.0f + IncrementValue * static_cast<float>(Steps(level));
}

void LeveledIncrementInt::Describe(engine::TypeInfo<LeveledIncrementInt>& type) {
    type.Field("IncrementValue", &LeveledIncrementInt::IncrementValue);
    type.Field("LevelOffset", &LeveledIncrementInt::LevelOffset);
    type.Field("LevelSkip", &LeveledIncrementInt::LevelSkip);
    type.Field("MaxLevel", &LeveledIncrementInt::MaxLevel);
}

int32_t LeveledIncrementInt::ModifyValue(int32_t value, int32_t level) const {
    return value + IncrementValue * Steps(level);
}

void WeaponStatsLeveling::Describe(engine::TypeInfo<WeaponStatsLeveling>& type) {
    type.Field("FireRateMultiplier", &WeaponStatsLeveling::FireRateMultiplier);
    type.Field("PrimaryDamageMin", &WeaponStatsLeveling::PrimaryDamageMin);
    type.Field("PrimaryDamageMax", &WeaponStatsLeveling::PrimaryDamageMax);
    type.Field("PushForce", &WeaponStatsLeveling::PushForce);
    type.Field("Range", &WeaponStatsLeveling::Range);
    type.Field("MaxTotalAmmo", &WeaponStatsLeveling::MaxTotalAmmo);
    type.Field("MagazineSize", &WeaponStatsLeveling::MagazineSize);
    type.Field("ReloadMin", &WeaponStatsLeveling::ReloadMin);
    type.Field("ReloadMax", &WeaponStatsLeveling::ReloadMax);
    type.Field("ProjectileNumber", &WeaponStatsLeveling::ProjectileNumber);
    type.Field("ProjectileSpeedMultiplier", &WeaponStatsLeveling::ProjectileSpeedMultiplier);
    type.Field("ProjectilePrecisionMultiplier", &WeaponStatsLeveling::ProjectilePrecisionMultiplier);
    type.Field("CritChanceMultiplier", &WeaponStatsLeveling::CritChanceMultiplier);
    type.Field("CritDamageMultiplier", &WeaponStatsLeveling::CritDamageMultiplier);
}

// Run it once on base values: a second call would add the gains again on top of the levelled ones.
// Some stats grow by a sum and others by a factor, so the increments of the two groups are not
// interchangeable.
void WeaponStatsLeveling::Modify(WeaponStats& stats, int32_t level) const {
    stats.fireRate = FireRateMultiplier.ModifyValue(stats.fireRate, level);
    stats.coreStats.projectiles = ProjectileNumber.ModifyValue(stats.coreStats.projectiles, level);
    for (DamageStat& damage : stats.coreStats.damages.Damages) {
        // Entries with a maximum below 1 are skipped, so a completed block's empty damage types do
        // not start dealing damage as the level rises.
        if (damage.Max < 1) continue;
        // Each remaining type gets the full gain, so a weapon with two damage types gains twice. A
        // minimum of 10 with an increment of 1.2 and 3 steps is 13.6 and rounds to 14.
        damage.Min = engine::RoundToInt(PrimaryDamageMin.ModifyValue(static_cast<float>(damage.Min), level));
        damage.Max = engine::RoundToInt(PrimaryDamageMax.ModifyValue(static_cast<float>(damage.Max), level));
    }
    stats.pushForce = PushForce.ModifyValue(stats.pushForce, level);
    stats.maxAmmoAmount = MaxTotalAmmo.ModifyValue(stats.maxAmmoAmount, level);
    stats.magazineSize = MagazineSize.ModifyValue(stats.magazineSize, level);
    stats.reloadMin = ReloadMin.ModifyValue(stats.reloadMin, level);
    stats.reloadMax = ReloadMax.ModifyValue(stats.reloadMax, level);
    stats.coreStats.projectileSpeed *= ProjectileSpeedMultiplier.Factor(level);
    // More precision means less spread, so the factor divides: a factor of 1.25 takes a spread of
    // 0.2 down to 0.16.
    stats.coreStats.projectileSpread *= 1.0f / ProjectilePrecisionMultiplier.Factor(level);
    // Being multiplied, a base chance of 0 stays 0 at every level; a base of 20 with a factor of
    // 1.5 becomes 30 percent.
    stats.criticalHitChance =
        engine::RoundToInt(CritChanceMultiplier.Factor(level) * static_cast<float>(stats.criticalHitChance));
    stats.criticalHitDamage =
        engine::RoundToInt(CritDamageMultiplier.Factor(level) * static_cast<float>(stats.criticalHitDamage));
}

void WeaponRarity::Describe(engine::TypeInfo<WeaponRarity>& type) {
    type.Field("rarityID", &WeaponRarity::rarityID);
    type.Field("locNameKey", &WeaponRarity::locNameKey);
    type.Field("levelShardRequirements", &WeaponRarity::levelShardRequirements);
    type.Field("upgradePrices", &WeaponRarity::upgradePrices);
    type.Field("uiColor", &WeaponRarity::uiColor);
    type.Field("cardBackground", &WeaponRarity::cardBackground);
}

std::string WeaponRarity::UIName() const {
    return LocMan::Get(locNameKey);
}

GeneralRarity WeaponRarityUtil::ToGeneralRarity(WeaponRarity::RarityID type) {
    switch (type) {
        case WeaponRarityID::COMMON:
            return GeneralRarity::Common;
        case WeaponRarityID::RARE:
            return GeneralRarity::Rare;
        case WeaponRarityID::LEGENDARY:
            return GeneralRarity::Legendary;
    }
    // Reached only by a number outside the three named rarities, which an enum with a fixed
    // underlying type can hold.
    return GeneralRarity::None;
}

}  // namespace game

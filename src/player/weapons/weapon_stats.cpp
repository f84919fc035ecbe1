#include "player/weapons/weapon_stats.h"

#include "core/localization/loc_man.h"
#include "engine/base/numeric.h"
#include "engine/content/type_info.h"

#include <algorithm>

namespace game {

namespace {

DamageBlock& Mutable(const DamageBlock& block) {
    return const_cast<DamageBlock&>(block);
}

}  // namespace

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
    other.projectiles = projectiles;
    other.damages.CopyFrom(Mutable(damages));
    other.piercingChance = piercingChance;
    other.projectileSpeed = projectileSpeed;
    other.projectileSpread = projectileSpread;
    other.projectileRicochet = projectileRicochet;
    other.explodeAtDeath = explodeAtDeath;
    other.maxMovementSpreadSpeed = maxMovementSpreadSpeed;
    other.maxSpreadMultiplier = maxSpreadMultiplier;
    other.secondaryRadius = secondaryRadius;
    other.maxSecondaryArcs = maxSecondaryArcs;
    other.concentrateArcs = concentrateArcs;
}

void CoreWeaponStats::MAD(const CoreWeaponStats& other, int32_t multiplier) {
    const auto m = static_cast<float>(multiplier);
    projectiles += multiplier * other.projectiles;
    maxSecondaryArcs += multiplier * other.maxSecondaryArcs;
    piercingChance += other.piercingChance * m;
    projectileSpeed += other.projectileSpeed * m;
    projectileSpread += other.projectileSpread * m;
    maxMovementSpreadSpeed += other.maxMovementSpreadSpeed * m;
    maxSpreadMultiplier += other.maxSpreadMultiplier * m;
    secondaryRadius += other.secondaryRadius * m;
    damages.MAD(Mutable(other.damages), multiplier);
    projectileRicochet = projectileRicochet || other.projectileRicochet;
    explodeAtDeath = explodeAtDeath || other.explodeAtDeath;
    concentrateArcs = concentrateArcs || other.concentrateArcs;
}

bool CoreWeaponStats::operator==(const CoreWeaponStats& other) const {
    return projectiles == other.projectiles && damages == other.damages &&
           piercingChance == other.piercingChance && projectileSpeed == other.projectileSpeed &&
           projectileSpread == other.projectileSpread && projectileRicochet == other.projectileRicochet &&
           explodeAtDeath == other.explodeAtDeath && maxMovementSpreadSpeed == other.maxMovementSpreadSpeed &&
           maxSpreadMultiplier == other.maxSpreadMultiplier && secondaryRadius == other.secondaryRadius &&
           maxSecondaryArcs == other.maxSecondaryArcs && concentrateArcs == other.concentrateArcs;
}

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
    other.fireRate = fireRate;
    coreStats.CopyTo(other.coreStats);
    other.pushForce = pushForce;
    other.maxAmmoAmount = maxAmmoAmount;
    other.magazineSize = magazineSize;
    other.reloadMin = reloadMin;
    other.reloadMax = reloadMax;
    other.criticalHitChance = criticalHitChance;
    other.criticalHitDamage = criticalHitDamage;
}

void WeaponStats::MAD(const WeaponStats& other, int32_t multiplier) {
    const auto m = static_cast<float>(multiplier);
    fireRate += other.fireRate * m;
    pushForce += other.pushForce * m;
    reloadMin += other.reloadMin * m;
    reloadMax += other.reloadMax * m;
    maxAmmoAmount += multiplier * other.maxAmmoAmount;
    magazineSize += multiplier * other.magazineSize;
    criticalHitChance += multiplier * other.criticalHitChance;
    criticalHitDamage += multiplier * other.criticalHitDamage;
    coreStats.MAD(other.coreStats, multiplier);
}

bool WeaponStats::operator==(const WeaponStats& other) const {
    return fireRate == other.fireRate && coreStats == other.coreStats && pushForce == other.pushForce &&
           maxAmmoAmount == other.maxAmmoAmount && magazineSize == other.magazineSize &&
           reloadMin == other.reloadMin && reloadMax == other.reloadMax &&
           criticalHitChance == other.criticalHitChance && criticalHitDamage == other.criticalHitDamage;
}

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
    other.fireMultiplier = fireMultiplier;
    coreStats.CopyTo(other.coreStats);
    other.pushForce = pushForce;
    other.criticalHitChanceBonus = criticalHitChanceBonus;
    other.criticalHitDamageBonus = criticalHitDamageBonus;
}

void AmmoStats::MAD(const AmmoStats& other, int32_t multiplier) {
    const auto m = static_cast<float>(multiplier);
    fireMultiplier += other.fireMultiplier * m;
    pushForce += other.pushForce * m;
    criticalHitChanceBonus += multiplier * other.criticalHitChanceBonus;
    criticalHitDamageBonus += multiplier * other.criticalHitDamageBonus;
    coreStats.MAD(other.coreStats, multiplier);
}

bool AmmoStats::operator==(const AmmoStats& other) const {
    return fireMultiplier == other.fireMultiplier && coreStats == other.coreStats &&
           pushForce == other.pushForce && criticalHitChanceBonus == other.criticalHitChanceBonus &&
           criticalHitDamageBonus == other.criticalHitDamageBonus;
}

int32_t AmmoStats::GetHashCode() const {
    return criticalHitChanceBonus + criticalHitDamageBonus + coreStats.projectiles +
           coreStats.damages.GetHashCode();
}

int32_t LevelSteps(int32_t levelOffset, int32_t levelSkip, int32_t maxLevel, int32_t level) {
    const int32_t k = std::min(maxLevel, level) - levelOffset;
    const int32_t divisor = levelSkip + 1;
    if (k < 0 || divisor == 0) return 0;
    return k / divisor;
}

void LeveledIncrementFloat::Describe(engine::TypeInfo<LeveledIncrementFloat>& type) {
    type.Field("IncrementValue", &LeveledIncrementFloat::IncrementValue);
    type.Field("LevelOffset", &LeveledIncrementFloat::LevelOffset);
    type.Field("LevelSkip", &LeveledIncrementFloat::LevelSkip);
    type.Field("MaxLevel", &LeveledIncrementFloat::MaxLevel);
}

float LeveledIncrementFloat::ModifyValue(float value, int32_t level) const {
    return value + IncrementValue * static_cast<float>(Steps(level));
}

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

void WeaponStatsLeveling::Modify(WeaponStats& stats, int32_t level) const {
    stats.fireRate = FireRateMultiplier.ModifyValue(stats.fireRate, level);
    stats.coreStats.projectiles = ProjectileNumber.ModifyValue(stats.coreStats.projectiles, level);
    for (DamageStat& damage : stats.coreStats.damages.Damages) {
        if (damage.Max < 1) continue;
        damage.Min = engine::RoundToInt(PrimaryDamageMin.ModifyValue(static_cast<float>(damage.Min), level));
        damage.Max = engine::RoundToInt(PrimaryDamageMax.ModifyValue(static_cast<float>(damage.Max), level));
    }
    stats.pushForce = PushForce.ModifyValue(stats.pushForce, level);
    stats.maxAmmoAmount = MaxTotalAmmo.ModifyValue(stats.maxAmmoAmount, level);
    stats.magazineSize = MagazineSize.ModifyValue(stats.magazineSize, level);
    stats.reloadMin = ReloadMin.ModifyValue(stats.reloadMin, level);
    stats.reloadMax = ReloadMax.ModifyValue(stats.reloadMax, level);
    stats.coreStats.projectileSpeed *= ProjectileSpeedMultiplier.Factor(level);
    stats.coreStats.projectileSpread *= 1.0f / ProjectilePrecisionMultiplier.Factor(level);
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
    return GeneralRarity::None;
}

}  // namespace game

#pragma once
#include "actors/core/damage.h"
#include "core/data/general_rarity.h"

#include <boost/describe/enum.hpp>

#include <glm/vec4.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
template <typename T>
class TypeInfo;
}

namespace game {

/// What one shot is made of: how many projectiles, their damage, speed and spread.
struct CoreWeaponStats {
    static void Describe(engine::TypeInfo<CoreWeaponStats>& type);

    int32_t projectiles = 1;
    DamageBlock damages;
    float piercingChance = 0;
    float projectileSpeed = 50;
    float projectileSpread = 0.2f;
    bool projectileRicochet = false;
    bool explodeAtDeath = false;
    /// Shooter speed at which moving spreads the shot fully.
    float maxMovementSpreadSpeed = 5;
    float maxSpreadMultiplier = 0;
    float secondaryRadius = 5;
    int32_t maxSecondaryArcs = 3;
    bool concentrateArcs = false;

    /// A copy whose damage block has one entry per type.
    void CopyTo(CoreWeaponStats& other) const;
    /// Multiply-add: every number gains the other's times `multiplier`; flags become either's.
    void MAD(const CoreWeaponStats& other, int32_t multiplier);
    bool operator==(const CoreWeaponStats& other) const = default;
    int32_t GetHashCode() const;
};

/// The stats of one weapon at one level. Every cooldown and recoil time is a weight divided by
/// `fireRate`, so a weapon's data keeps it above 0.
struct WeaponStats {
    static void Describe(engine::TypeInfo<WeaponStats>& type);

    float fireRate = 0;
    CoreWeaponStats coreStats;
    float pushForce = 0;
    /// The largest reserve; -1 is unlimited.
    int32_t maxAmmoAmount = -1;
    int32_t magazineSize = 0;
    float reloadMin = 1, reloadMax = 1.5f;
    /// Percent chance of a critical hit.
    int32_t criticalHitChance = 0;
    /// A critical hit's damage in percent of a normal one.
    int32_t criticalHitDamage = 150;

    float FireInterval() const { return 1 / fireRate; }
    float BaseAvgFireRate() const { return fireRate; }
    float BaseAvgReloadSpeed() const { return (reloadMin + reloadMax) / 2; }
    DamageBlock& Damages() { return coreStats.damages; }
    const DamageBlock& Damages() const { return coreStats.damages; }

    void CopyTo(WeaponStats& other) const;
    void MAD(const WeaponStats& other, int32_t multiplier);
    bool operator==(const WeaponStats& other) const = default;
    int32_t GetHashCode() const;
};

/// What an ammunition type brings to the weapon that loads it.
struct AmmoStats {
    static void Describe(engine::TypeInfo<AmmoStats>& type);

    /// Kept, combined and compared with the record; firing does not use it.
    float fireMultiplier = 1;
    CoreWeaponStats coreStats;
    float pushForce = 0;
    int32_t criticalHitChanceBonus = 0;
    int32_t criticalHitDamageBonus = 0;

    void CopyTo(AmmoStats& other) const;
    void MAD(const AmmoStats& other, int32_t multiplier);
    bool operator==(const AmmoStats& other) const = default;
    int32_t GetHashCode() const;
};

/// The steps of a level's gain: counting starts at `LevelOffset`, gains come every
/// `LevelSkip` + 1 levels and stop after `MaxLevel`.
int32_t LevelSteps(int32_t levelOffset, int32_t levelSkip, int32_t maxLevel, int32_t level);

struct LeveledIncrementFloat {
    static void Describe(engine::TypeInfo<LeveledIncrementFloat>& type);
    float IncrementValue = 0;
    int32_t LevelOffset = 0, LevelSkip = 0, MaxLevel = 100;

    int32_t Steps(int32_t level) const { return LevelSteps(LevelOffset, LevelSkip, MaxLevel, level); }
    /// The value plus the gain of `level`.
    float ModifyValue(float value, int32_t level) const;
    /// 1 + the increment times the steps, in single precision.
    float Factor(int32_t level) const;
};

struct LeveledIncrementInt {
    static void Describe(engine::TypeInfo<LeveledIncrementInt>& type);
    int32_t IncrementValue = 0;
    int32_t LevelOffset = 0, LevelSkip = 0, MaxLevel = 100;

    int32_t Steps(int32_t level) const { return LevelSteps(LevelOffset, LevelSkip, MaxLevel, level); }
    int32_t ModifyValue(int32_t value, int32_t level) const;
};

/// How each stat of a weapon grows with its level.
struct WeaponStatsLeveling {
    static void Describe(engine::TypeInfo<WeaponStatsLeveling>& type);

    /// Added to the fire rate, whatever the name says.
    LeveledIncrementFloat FireRateMultiplier;
    LeveledIncrementFloat PrimaryDamageMin;
    LeveledIncrementFloat PrimaryDamageMax;
    LeveledIncrementFloat PushForce;
    /// No level changes a weapon's range.
    LeveledIncrementFloat Range;
    LeveledIncrementInt MaxTotalAmmo;
    LeveledIncrementInt MagazineSize;
    LeveledIncrementFloat ReloadMin;
    LeveledIncrementFloat ReloadMax;
    LeveledIncrementInt ProjectileNumber;
    LeveledIncrementFloat ProjectileSpeedMultiplier;
    LeveledIncrementFloat ProjectilePrecisionMultiplier;
    LeveledIncrementFloat CritChanceMultiplier;
    LeveledIncrementFloat CritDamageMultiplier;

    /// Levels `stats`, which hold the base values, in place to `level`.
    void Modify(WeaponStats& stats, int32_t level) const;
};

/// A weapon's rarity: its card requirements and upgrade prices per level.
enum class WeaponRarityID : int32_t { COMMON = 0, RARE = 1, LEGENDARY = 2 };
BOOST_DESCRIBE_ENUM(WeaponRarityID, COMMON, RARE, LEGENDARY)

class WeaponRarity {
public:
    static void Describe(engine::TypeInfo<WeaponRarity>& type);
    using RarityID = WeaponRarityID;

    RarityID rarityID = RarityID::COMMON;
    std::string locNameKey;
    std::vector<int32_t> levelShardRequirements;
    std::vector<int32_t> upgradePrices;
    glm::vec4 uiColor{1, 1, 1, 1};
    std::string cardBackground;

    RarityID ID() const { return rarityID; }
    std::string UIName() const;
    bool operator==(const WeaponRarity& other) const { return rarityID == other.rarityID; }
};

struct WeaponRarityUtil {
    static GeneralRarity ToGeneralRarity(const WeaponRarity& rarity) {
        return ToGeneralRarity(rarity.rarityID);
    }
    static GeneralRarity ToGeneralRarity(WeaponRarity::RarityID type);
};

}  // namespace game

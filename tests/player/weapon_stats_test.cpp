/*
 * Checks the arithmetic of weapon stats on plain records, with no scene or weapon. Base supplies
 * the starting numbers, and Leveled applies a set of level gains to a fresh copy of them, so
 * results for different levels never build on each other. The remaining tests cover the combining,
 * copying and comparing of records and the mapping of rarities.
 */
#include "player/weapons/weapon_stats.h"

#include <gtest/gtest.h>

namespace game {
namespace {

WeaponStats Base() {
    WeaponStats stats;
    stats.fireRate = 2;
    stats.coreStats.damages.GetDamage(DamageType::Piercing) = DamageStat(DamageType::Piercing, 4, 10);
    // Fire has a minimum of 3 but a maximum of 0, so it counts as dealing nothing. This lets a
    // test see that such a type is passed over, not raised.
    stats.coreStats.damages.GetDamage(DamageType::Fire) = DamageStat(DamageType::Fire, 3, 0);
    stats.criticalHitChance = 5;
    return stats;
}

WeaponStats Leveled(const WeaponStatsLeveling& leveling, int32_t level) {
    WeaponStats stats;
    Base().CopyTo(stats);
    leveling.Modify(stats, level);
    return stats;
}

TEST(WeaponLeveling, StepsCountFromTheOffsetEverySkipAndStopAtTheLastLevel) {
    // Steps are (level - offset) / (skip + 1) in whole numbers. With offset 1 and skip 1, level 4
    // gives 3 / 2 = 1 and level 5 gives 4 / 2 = 2. Levels above max count as max, and those below
    // the offset give 0.
    const struct {
        int32_t offset, skip, max, level, steps;
    } cases[] = {
        {1, 1, 100, 1, 0},  {1, 1, 100, 2, 0},  {1, 1, 100, 3, 1},
        {1, 1, 100, 4, 1},  {1, 1, 100, 5, 2},  {5, 0, 100, 3, 0},  // counting has not started
        {0, 0, 10, 10, 10}, {0, 0, 10, 20, 10},                     // the last level that counts
        {0, -1, 100, 5, 0},                                         // a skip of -1 divides by nothing
    };
    for (const auto& c : cases)
        EXPECT_EQ(LevelSteps(c.offset, c.skip, c.max, c.level), c.steps)
            << c.offset << " " << c.skip << " " << c.max << " " << c.level;
}

TEST(WeaponLeveling, DamageGainsRoundHalfToEvenAndSkipTypesThatDealNothing) {
    WeaponStatsLeveling leveling;
    // The gain is summed over the levels before it is rounded: three levels add 1.5 to 4, and 5.5
    // becomes 6. Rounding after every level would stay at 4.
    leveling.PrimaryDamageMin.IncrementValue = 0.5f;
    leveling.PrimaryDamageMax.IncrementValue = 0.5f;
    const WeaponStats one = Leveled(leveling, 1);
    EXPECT_EQ(one.Damages().GetDamage(DamageType::Piercing).Min, 4);   // 4.5 goes to 4
    EXPECT_EQ(one.Damages().GetDamage(DamageType::Piercing).Max, 10);  // 10.5 goes to 10
    EXPECT_EQ(one.Damages().GetDamage(DamageType::Fire).Min, 3);       // a maximum of 0 gains nothing
    const WeaponStats three = Leveled(leveling, 3);
    EXPECT_EQ(three.Damages().GetDamage(DamageType::Piercing).Min, 6);  // 5.5 goes to 6
}

TEST(WeaponLeveling, FactorsMultiplyAndAnUncountedFactorIsExactlyOne) {
    WeaponStatsLeveling leveling;
    leveling.CritChanceMultiplier.IncrementValue = 0.5f;
    leveling.ProjectilePrecisionMultiplier.IncrementValue = 1;
    // The values are the increment, the offset, the skip and the last level that counts.
    leveling.ProjectileSpeedMultiplier = {0.25f, 3, 0, 100};
    const WeaponStats one = Leveled(leveling, 1);
    EXPECT_EQ(one.criticalHitChance, 8);  // 7.5 goes to 8
    EXPECT_FLOAT_EQ(one.coreStats.projectileSpread, 0.1f);
    EXPECT_FLOAT_EQ(one.coreStats.projectileSpeed, 50);  // counting starts at level 3
    leveling.CritChanceMultiplier.IncrementValue = 0.1f;
    EXPECT_EQ(Leveled(leveling, 1).criticalHitChance, 6);  // 5.5 goes to 6
}

TEST(WeaponLeveling, AnUnlimitedReserveCountsAsANumberOnceItGains) {
    WeaponStatsLeveling leveling;
    leveling.MaxTotalAmmo.IncrementValue = 10;
    EXPECT_EQ(Leveled(leveling, 0).maxAmmoAmount, -1);
    // The -1 that marks an unlimited reserve is used as a plain number: -1 + 2 × 10 = 19. A gain
    // therefore turns an endless reserve into a limited one, while zero steps or a zero increment
    // leave the marker alone.
    EXPECT_EQ(Leveled(leveling, 2).maxAmmoAmount, 19);
    leveling.MaxTotalAmmo.IncrementValue = 0;
    EXPECT_EQ(Leveled(leveling, 5).maxAmmoAmount, -1);
}

TEST(WeaponStatsRecords, MultiplyAddCombinesNumbersAndFlagsAndCopiesCompareEqual) {
    WeaponStats stats = Base();
    WeaponStats bonus;
    bonus.fireRate = 0.5f;
    bonus.magazineSize = 2;
    bonus.coreStats.projectiles = 1;
    bonus.coreStats.projectileRicochet = true;
    // Numbers gain the bonus times 2: the rate is 2 + 0.5 × 2 = 3 and the projectiles 1 + 1 × 2 =
    // 3. A flag set in the bonus is switched on.
    stats.MAD(bonus, 2);
    EXPECT_FLOAT_EQ(stats.fireRate, 3);
    EXPECT_EQ(stats.magazineSize, 4);
    EXPECT_EQ(stats.coreStats.projectiles, 3);
    EXPECT_TRUE(stats.coreStats.projectileRicochet);
    WeaponStats copy;
    stats.CopyTo(copy);
    EXPECT_TRUE(copy == stats);
    // Equal records must give equal hashes, or a lookup by hash would miss a copy.
    EXPECT_EQ(copy.GetHashCode(), stats.GetHashCode());
}

TEST(WeaponRarities, MapToTheGeneralRarities) {
    EXPECT_EQ(WeaponRarityUtil::ToGeneralRarity(WeaponRarityID::COMMON), GeneralRarity::Common);
    EXPECT_EQ(WeaponRarityUtil::ToGeneralRarity(WeaponRarityID::RARE), GeneralRarity::Rare);
    EXPECT_EQ(WeaponRarityUtil::ToGeneralRarity(WeaponRarityID::LEGENDARY), GeneralRarity::Legendary);
    // A value outside the mapped rarities gives None instead of failing.
    EXPECT_EQ(WeaponRarityUtil::ToGeneralRarity(static_cast<WeaponRarityID>(7)), GeneralRarity::None);
}

}  // namespace
}  // namespace game

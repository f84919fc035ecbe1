/*
 * Checks the ammunition arithmetic of a carried weapon and its round trip through JSON. The loaded
 * rounds are counted apart from the reserve, and a maximum of -1 means unlimited.
 */
#include "flow/session/session_weapon.h"

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(SessionWeapons, ARefillFillsTheMagazineAndKeepsALimitedReserveAtZeroOrMore) {
    const struct {
        int magazine, max, magAfter, totalAfter;
    } cases[] = {
        {6, 60, 6, 54},
        {10, 4, 10, 0},  // a maximum below a magazine: the reserve stops at 0
        {6, -1, 6, -7},  // unlimited stays unlimited
    };
    for (const auto& c : cases) {
        // Starts with 1 round loaded and 2 in reserve, so a refill has to change both. The full
        // magazine is taken out of the maximum: 60 - 6 leaves 54.
        SessionWeapon weapon{"shotgun", c.magazine, 1, c.max, 2};
        weapon.RefreshAmmo();
        EXPECT_EQ(weapon.MagAmmoCount, c.magAfter) << c.max;
        EXPECT_EQ(weapon.TotalAmmoCount, c.totalAfter) << c.max;
        EXPECT_TRUE(weapon.IsMagFull());
    }
}

TEST(SessionWeapons, AStageEndTopsTheMagazineUpFromTheReserve) {
    // The magazine lacks 4 rounds but the reserve has 3, so it ends at 2 + 3 = 5 and the reserve
    // at 0.
    SessionWeapon limited{"shotgun", 6, 2, 60, 3};
    limited.StageEndReload();
    EXPECT_EQ(limited.MagAmmoCount, 5);
    EXPECT_EQ(limited.TotalAmmoCount, 0);
    SessionWeapon unlimited{"pistol", 6, 2, -1, -1};
    unlimited.StageEndReload();
    EXPECT_EQ(unlimited.MagAmmoCount, 6);
    // Loading 4 rounds leaves an unlimited reserve untouched.
    EXPECT_EQ(unlimited.TotalAmmoCount, -1);
}

TEST(SessionWeapons, ReadBackAsWrittenAndAMissingCountReadsAsZero) {
    const SessionWeapon written{"shotgun", 6, 4, 60, 30, 12, 18.5f, 1.5f};
    const SessionWeapon read = SessionWeapon::FromJson(written.ToJson());
    EXPECT_EQ(read.WeaponTag, "shotgun");
    EXPECT_EQ(read.MagAmmoCount, 4);
    EXPECT_EQ(read.TotalAmmoCount, 30);
    EXPECT_FLOAT_EQ(read.DamageMax, 18.5f);
    EXPECT_FLOAT_EQ(read.FireRateAvg, 1.5f);
    Json partial = written.ToJson();
    partial.erase("magAmmoCount");
    EXPECT_EQ(SessionWeapon::FromJson(partial).MagAmmoCount, 0);
}

}  // namespace
}  // namespace game

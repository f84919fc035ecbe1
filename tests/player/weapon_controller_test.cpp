/*
 * Checks a weapon's ammunition, level scaling and shot timing without anyone holding it. Every
 * test builds a LooseWeapon, whose callback fills in the fields while creation is held, so they
 * are in place before creation is released. The ammunition and timing tests then call Equip, and
 * those that fire let half a second pass first, because the weapon refuses to shoot until then.
 * Time advances only when a test steps the application, so the frame length is part of what is
 * tested.
 */
#include "player/weapons/weapon_controller.h"

#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"
#include "player/weapons/ammo.h"

#include <gtest/gtest.h>

#include <memory>

namespace game {
namespace {

/// A weapon on a node of its own, without a holder.
struct LooseWeapon {
    explicit LooseWeapon(const std::function<void(WeaponController&)>& configure) {
        app.HoldCreation();
        weapon = app.ActiveScene().CreateNode("weapon")->AddComponent<WeaponController>();
        configure(*weapon);
        app.ReleaseCreation();
    }
    void Run(float seconds) {
        // Adding 0.5 rounds to the nearest whole frame, so a product just under a whole number
        // does not lose one: 0.55 seconds runs 33 frames.
        for (int frame = 0; frame < static_cast<int>(seconds * 60 + 0.5f); ++frame)
            app.Step(1.0 / 60);
    }
    // The application must stay declared before the weapon: members are destroyed in reverse
    // order, so the reference goes before the scene that holds its node.
    engine::Application app;
    engine::Ref<WeaponController> weapon;
};

// A max of -1 stands for an unlimited reserve.
void AmmoBased(WeaponController& weapon, int32_t magazine, int32_t max) {
    weapon.ammoBased = true;
    weapon.defaultAmmo = std::make_shared<Ammo>();
    weapon.baseStats.fireRate = 2;
    weapon.baseStats.magazineSize = magazine;
    weapon.baseStats.maxAmmoAmount = max;
}

TEST(WeaponEquip, ALimitedReserveNeverDropsBelowZeroAndAnUnlimitedOneStays) {
    LooseWeapon limited([](WeaponController& weapon) { AmmoBased(weapon, 10, 4); });
    limited.weapon->Equip(-1, 4);  // a full magazine out of a total smaller than one
    // Taking 10 rounds out of 4 would leave -6. The magazine is still filled and the reserve stops
    // at 0, which matters because -1 would read as unlimited.
    EXPECT_EQ(limited.weapon->CurrentMagazineAmmoCount(), 10);
    EXPECT_EQ(limited.weapon->CurrentTotalAmmoCount(), 0);

    LooseWeapon unlimited([](WeaponController& weapon) { AmmoBased(weapon, 10, -1); });
    unlimited.weapon->Equip(-1, 4);
    EXPECT_EQ(unlimited.weapon->CurrentTotalAmmoCount(), -1);
    // The stored magazine of 3 is kept, but the reserve of 30 is ignored because the weapon's own
    // maximum is unlimited.
    unlimited.weapon->Equip(3, 30);
    EXPECT_EQ(unlimited.weapon->CurrentMagazineAmmoCount(), 3);
    EXPECT_EQ(unlimited.weapon->CurrentTotalAmmoCount(), -1);
}

TEST(WeaponEquip, AnEmptyStoredMagazineReloadsAtOnceAndAFullOneIsCappedAtTheMagazine) {
    LooseWeapon loose([](WeaponController& weapon) { AmmoBased(weapon, 6, 60); });
    loose.weapon->Equip(0, 30);
    EXPECT_TRUE(loose.weapon->IsReloading());
    // Equipping again replaces the earlier state: the reload begun by the empty magazine must not
    // carry over, or the weapon would still be blocked after 0.55 seconds.
    loose.weapon->Equip(9, 30);
    EXPECT_EQ(loose.weapon->CurrentMagazineAmmoCount(), 6);
    EXPECT_FALSE(loose.weapon->CanShoot());  // the half second after taking it up
    loose.Run(0.55f);
    EXPECT_TRUE(loose.weapon->CanShoot());
}

TEST(WeaponLevelScales, ABaseThatDealsNothingOrFiresNeverScalesByOne) {
    LooseWeapon loose([](WeaponController& weapon) {
        weapon.statsLevelIncrement.FireRateMultiplier.IncrementValue = 1;
        weapon.statsLevelIncrement.PrimaryDamageMax.IncrementValue = 2;
    });
    // The base has neither damage nor a fire rate yet, so there is nothing to divide by, and the
    // scale falls back to 1 despite the increments.
    EXPECT_FLOAT_EQ(loose.weapon->GetDamageScalingForLevel(5, nullptr), 1);
    EXPECT_FLOAT_EQ(loose.weapon->GetAttackSpeedScalingForLevel(5, nullptr), 1);
    loose.weapon->baseStats.fireRate = 2;
    loose.weapon->baseStats.Damages().GetDamage(DamageType::Piercing) =
        DamageStat(DamageType::Piercing, 2, 4);
    // Level stats are kept between calls. The changed maxLevel has them built again, so the base
    // values just set are taken in.
    loose.weapon->maxLevel = 21;  // a new table
    // The rate's increment is added, though its field is called a multiplier: 2 + 2 × 1 = 4, twice
    // the base of 2. Damage compares averages, 4 over 3.
    EXPECT_FLOAT_EQ(loose.weapon->GetAttackSpeedScalingForLevel(2, nullptr), 2);
    EXPECT_FLOAT_EQ(loose.weapon->GetDamageScalingForLevel(1, nullptr), 4.0f / 3);  // 2-6 over 2-4
}

TEST(WeaponLevelTable, ClampsLevelsAndBuildsEachFromTheBase) {
    LooseWeapon loose([](WeaponController& weapon) {
        weapon.baseStats.fireRate = 1;
        weapon.statsLevelIncrement.FireRateMultiplier.IncrementValue = 0.5f;
        weapon.maxLevel = 4;
    });
    // With 0.5 gained a level, -3 is held at level 0 and gives 1, level 2 gives 1 + 2 × 0.5 = 2,
    // and 99 is held at level 4 and gives 3.
    EXPECT_FLOAT_EQ(loose.weapon->GetStatsForLevel(-3).fireRate, 1);
    EXPECT_FLOAT_EQ(loose.weapon->GetStatsForLevel(2).fireRate, 2);
    EXPECT_FLOAT_EQ(loose.weapon->GetStatsForLevel(99).fireRate, 3);
    // At the top level there is no next one to compare with, so the difference is 0.
    loose.weapon->Level = 4;
    EXPECT_FLOAT_EQ(loose.weapon->GetCurrentUpgradeAvgFireRateDifference(), 0);
}

TEST(WeaponTimers, ARecoilTimeOfZeroEndsTheRecoilAtOnceEvenInAPausedFrame) {
    LooseWeapon loose([](WeaponController& weapon) {
        weapon.baseStats.fireRate = 2;
        weapon.recoilTimeWeight = 0;
    });
    loose.weapon->Equip(-1, 0);
    loose.Run(0.6f);
    ASSERT_TRUE(loose.weapon->CanShoot());
    ASSERT_TRUE(loose.weapon->Shoot(nullptr, {0, 0, 10}, nullptr, nullptr));
    EXPECT_FLOAT_EQ(loose.weapon->RecoilPhase(), 1);
    // A scale of 0 gives the frame no game time, so the recoil has to end without counting on time
    // having passed. The scale is static and outlives this test's application, hence the reset
    // right after the step.
    engine::Time::SetScale(0);
    loose.app.Step(1.0 / 60);
    engine::Time::SetScale(1);
    EXPECT_EQ(loose.weapon->RecoilPhase(), 0);
}

TEST(WeaponTimers, AWeaponFiresAtItsRateWhateverTheFrameTime) {
    // The recoil and the cooldown fill one fire interval (1 / fire rate) between them, and the
    // part of a frame by which either runs over goes on to the next, so a boosted rate gains in
    // full and no frame length rounds shots away.
    struct Case {
        float fireRate;
        double frame;
    };
    for (const Case c : {Case{3, 1.0 / 60}, Case{4.8f, 1.0 / 60}, Case{3, 1.0 / 30}, Case{4.8f, 1.0 / 144}}) {
        SCOPED_TRACE(testing::Message() << c.fireRate << " shots a second at " << 1 / c.frame << " fps");
        LooseWeapon loose([&](WeaponController& weapon) {
            weapon.baseStats.fireRate = c.fireRate;
            weapon.recoilTimeWeight = 0.5f;
            weapon.cooldownMinWeight = weapon.cooldownMaxWeight = 0.5f;
        });
        loose.weapon->Equip(-1, 0);
        loose.Run(0.5f);  // the half second after taking it up
        int shots = 0;
        const int frames = static_cast<int>(10 / c.frame + 0.5);
        for (int frame = 0; frame < frames; ++frame) {
            // A shot is tried before each step and counted only if the weapon accepts it. At 4.8
            // shots a second and 60 fps, recoil and cooldown last 6.25 frames each. Rounded up
            // separately they would take 14 frames a shot and give 43 shots in ten seconds, not
            // 48.
            if (loose.weapon->Shoot(nullptr, {0, 0, 10}, nullptr, nullptr)) ++shots;
            loose.app.Step(c.frame);
        }
        EXPECT_NEAR(shots, 10 * c.fireRate, 1);
    }
}

TEST(WeaponTimers, AWeaponLeftReadyKeepsNoHeadStartForItsNextShot) {
    LooseWeapon loose([](WeaponController& weapon) {
        weapon.baseStats.fireRate = 4.8f;
        weapon.recoilTimeWeight = 0.3f;
        weapon.cooldownMinWeight = weapon.cooldownMaxWeight = 0.7f;
    });
    loose.weapon->Equip(-1, 0);
    loose.Run(1);
    ASSERT_TRUE(loose.weapon->Shoot(nullptr, {0, 0, 10}, nullptr, nullptr));
    loose.Run(2);  // the interval runs out half way through a frame, then the weapon waits
    ASSERT_TRUE(loose.weapon->Shoot(nullptr, {0, 0, 10}, nullptr, nullptr));
    int frames = 0;
    // The half frame left over from the earlier shot must be dropped during the wait. Carried into
    // this interval, it would shorten 12.5 frames to 12 and the count would be one less.
    while (!loose.weapon->CanShoot()) {
        loose.app.Step(1.0 / 60);
        ++frames;
    }
    EXPECT_EQ(frames, 13);  // 12.5 frames of a 1 / 4.8 s interval, whole
}

}  // namespace
}  // namespace game

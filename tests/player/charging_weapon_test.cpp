// The railgun, a gun that charges before it fires: held by Martin it lets its shot go once the
// charge is over and is never ready while it charges, however fast he attacks.
#include "player_fixture.h"

#include "player/weapons/charging_weapon_controller.h"

namespace game::player_test {
namespace {

class ChargingWeapon : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        martin = &SpawnPlayer("railgun");
        martin->autoShoot = false;
        railgun = dynamic_cast<ChargingWeaponController*>(martin->Weapon().Get());
        ASSERT_TRUE(railgun);
        zombie = &SpawnZombie({0, 0, 8}, 100000);
        for (int frame = 0; frame < 120 && !railgun->CanShoot(); ++frame)
            Step();
    }

    /// Asks to shoot in every frame the gun is ready, as the holder's own aiming does; returns
    /// how many of the asks were taken, and counts the releases.
    int AskEveryFrame(float seconds) {
        int taken = 0;
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            if (railgun->CanShoot() &&
                railgun->Shoot(martin, zombie->TargetingCenter, zombie, simulator.Get()))
                ++taken;
            const bool charging = railgun->IsCharging();
            Step();
            if (charging && !railgun->IsCharging()) ++releases;
        }
        return taken;
    }

    int releases = 0;

    PlayerController* martin = nullptr;
    ChargingWeaponController* railgun = nullptr;
    TestZombie* zombie = nullptr;
};

TEST_F(ChargingWeapon, AFastHolderWaitsOutTheChargeAndEachAskFiresOnce) {
    martin->CurrentStats->attackSpeedMultiplier = 3;  // the cooldown runs out long before the charge
    ASSERT_TRUE(railgun->CanShoot());
    ASSERT_TRUE(railgun->Shoot(martin, zombie->TargetingCenter, zombie, simulator.Get()));
    EXPECT_TRUE(railgun->IsCharging());
    EXPECT_FALSE(railgun->Shoot(martin, zombie->TargetingCenter, zombie, simulator.Get()));
    // Within the charge nothing flies and no ask is taken.
    EXPECT_EQ(AskEveryFrame(railgun->chargeTime - 0.05f), 0);
    EXPECT_EQ(simulator->AliveCount(), 0);
    Run(0.1f);
    EXPECT_FALSE(railgun->IsCharging());
    EXPECT_EQ(simulator->AliveCount(), 1) << "the charged shot";
    // Asked on and on, the gun charges and fires in turn: a shot for every ask taken.
    const int taken = AskEveryFrame(3);
    Run(1);
    EXPECT_GE(taken, 3);
    EXPECT_EQ(releases, taken);
    EXPECT_GT(zombie->hits, 0);
}

TEST_F(ChargingWeapon, NoChargeTimeFiresAtOnce) {
    for (float chargeTime : {0.0f, -1.0f}) {
        SCOPED_TRACE(chargeTime);
        railgun->chargeTime = chargeTime;
        railgun->Interrupt();
        const int32_t before = simulator->AliveCount();
        ASSERT_TRUE(railgun->Shoot(martin, zombie->TargetingCenter, zombie, simulator.Get()));
        EXPECT_FALSE(railgun->IsCharging());
        EXPECT_EQ(simulator->AliveCount(), before + 1);
        Run(1.5f);
    }
}

}  // namespace
}  // namespace game::player_test

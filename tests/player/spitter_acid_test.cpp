// A spitter's acid flies through the projectile simulator at Martin: lobbed when it falls, level
// when it does not, and it burns him where it lands. A boss's own ranged attack flies the same way.
#include "player_fixture.h"

#include "enemies/zombie_controller.h"

namespace game::player_test {
namespace {

using SpitterAcid = PlayerTest;

TEST_F(SpitterAcid, TheSpitterLobsAcidThatFallsAndSpitsLevelAcidThatDoesNot) {
    auto& martin = SpawnPlayer("pistol");
    // Martin holds his fire, so the spitter isn't shot before it can spit.
    martin.autoShoot = false;
    martin.baseStats.maxHealth = 10000;
    // The raised base health reaches MaxHealth through the recalculation, so this comes before
    // health is filled up. The large pool keeps him alive through both rounds.
    martin.RecalculateStats(true);
    martin.Health = martin.MaxHealth();
    for (const float gravity : {1.0f, 0.0f}) {
        SCOPED_TRACE(gravity);
        app->HoldCreation();
        auto node = engine::Instantiate(*engine::Content::LoadTemplate("templates/actors/zombie_spitter"));
        // The position is set while creation is held, so the spitter enters the scene already at
        // its distance of 6.
        node->SetWorldPosition(start + glm::vec3(0, 0, 6));
        app->ReleaseCreation();
        auto spitter = node->GetComponent<ZombieController>();
        ASSERT_TRUE(spitter);
        ASSERT_TRUE(spitter->nativeRangedProjectile);
        const ProjectileDescriptor& authored = *spitter->nativeRangedProjectile;
        // A fresh descriptor carries over four authored values and differs in gravity, leaving the
        // authored one unchanged. Fields not copied here keep their defaults.
        auto projectile = std::make_shared<ProjectileDescriptor>();
        projectile->bulletID = authored.bulletID;
        projectile->projectileTTL = authored.projectileTTL;
        projectile->projectileCollisionSize = authored.projectileCollisionSize;
        projectile->projectileGravityMultiplier = gravity;
        // This may release the authored descriptor, so the reference to it must not be read from
        // here on.
        spitter->nativeRangedProjectile = projectile;
        // Taken anew each round, because the first round's acid has already cost him health.
        const int32_t before = martin.Health;
        const Bullet* acid = nullptr;
        // Waits at most 360 frames, six seconds at 60 a second, and stops on the first frame that
        // shows a live bullet owned by this spitter.
        for (int frame = 0; frame < 6 * 60 && !acid; ++frame) {
            Step();
            for (const Bullet& bullet : simulator->Slots())
                if (bullet.Alive && bullet.Owner.Get() == spitter.Get()) acid = &bullet;
        }
        ASSERT_TRUE(acid) << "no acid in flight";
        // The pointer leads into the simulator's own slots, so the bullet is examined before
        // further frames move it or reuse its slot.
        EXPECT_EQ(acid->PrefID, static_cast<int32_t>(ProjectileType::Spit));
        EXPECT_EQ(acid->Origin, DamageOrigin::NativeProjectile);
        EXPECT_GT(acid->Damage.GetDamage(DamageType::Acid).Max, 0);
        // For a multiplier of 0 the expected value is -0.0, which compares equal to 0.
        EXPECT_FLOAT_EQ(acid->Gravity.y, -gravity);
        if (gravity > 0)
            EXPECT_GT(acid->Direction.y, 0.1f);  // aimed above him, to come down on him
        else
            EXPECT_NEAR(acid->Direction.y, 0, 1e-4f);
        Run(2);
        EXPECT_LT(martin.Health, before);
        // Without its removal, this spitter could go on hurting Martin in the next round and blur
        // that round's health check.
        engine::Destroy(spitter->GetNode());
        Run(1);
    }
}

// The gravekeeper's own ranged attack brings its own projectile: his body has none of its own.
TEST_F(SpitterAcid, TheGravekeeperFlingsHisLanternFireLevelAtMartinFromBeyondHisSpadesReach) {
    auto& martin = SpawnPlayer("pistol");
    martin.autoShoot = false;
    martin.baseStats.maxHealth = 10000;
    martin.RecalculateStats(true);
    martin.Health = martin.MaxHealth();
    app->HoldCreation();
    auto node = engine::Instantiate(*engine::Content::LoadTemplate("templates/actors/zombie_gravekeeper"));
    node->SetWorldPosition(start + glm::vec3(0, 0, 7));
    app->ReleaseCreation();
    auto keeper = node->GetComponent<Actor>();
    ASSERT_TRUE(keeper);
    // With no projectile on the body, the bullet found below must come from the attack itself.
    EXPECT_FALSE(keeper->nativeRangedProjectile);
    const int32_t before = martin.Health;
    const Bullet* fire = nullptr;
    for (int frame = 0; frame < 6 * 60 && !fire; ++frame) {
        Step();
        for (const Bullet& bullet : simulator->Slots())
            if (bullet.Alive && bullet.Owner.Get() == keeper.Get()) fire = &bullet;
    }
    ASSERT_TRUE(fire) << "no lantern fire in flight";
    EXPECT_EQ(fire->PrefID, static_cast<int32_t>(ProjectileType::Spit));
    EXPECT_EQ(fire->Origin, DamageOrigin::NativeProjectile);
    // The fire has the same projectile type as the spitter's acid, so the damage type is what
    // tells them apart.
    EXPECT_GT(fire->Damage.GetDamage(DamageType::Fire).Max, 0);
    EXPECT_NEAR(fire->Direction.y, 0, 1e-4f);
    // Measured on the frame the fire is first seen, before he can walk closer. He starts 7 away
    // and may have approached while the loop waited.
    EXPECT_GT(glm::distance(keeper->GroundPosition(), martin.GroundPosition()), 1.5f)
        << "thrown from beyond the spade's reach";
    Run(2);
    EXPECT_LT(martin.Health, before);
}

}  // namespace
}  // namespace game::player_test

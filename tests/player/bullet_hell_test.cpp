/*
 * Fires shots straight through the projectile simulator, without a weapon or a shooter, and checks
 * its limited slots, piercing hits and landing markers. Each test fills a ProjectileDescriptor,
 * hands it to Fire with a start, a velocity and a gravity, and reads back the live count, the
 * slots or the zombies' hits. Fire answers false when it takes no shot, so its result is asserted
 * before anything relies on that shot.
 */
#include "player_fixture.h"

#include "flow/feedback/pooled_particle_effect.h"

namespace game::player_test {
namespace {

using Projectiles = PlayerTest;

DamageBlock Piercing(int32_t points) {
    DamageBlock block;
    block.GetDamage(DamageType::Piercing) = DamageStat(DamageType::Piercing, points, points + 1);
    return block;
}

TEST_F(Projectiles, AShotWithEverySlotInFlightIsDroppedAndNotCounted) {
    const DamageBlock damage = Piercing(1);
    ProjectileDescriptor slowUpward;
    slowUpward.bulletID = ProjectileType::Bullet;
    slowUpward.projectileTTL = 6000;
    // No frame is stepped in this test, so no shot can expire or land and free its slot before the
    // extra call.
    for (int32_t i = 0; i < simulator->bulletMax; ++i)
        ASSERT_TRUE(simulator->Fire(nullptr, DamageOrigin::Environment, "test", slowUpward, damage, false,
                                    start + glm::vec3(0, 20, 0), {0, 1, 0}, glm::vec3(0), 0, false, false,
                                    false, 1, nullptr, nullptr, nullptr, 0, nullptr));
    EXPECT_FALSE(simulator->Fire(nullptr, DamageOrigin::Environment, "test", slowUpward, damage, false,
                                 start + glm::vec3(0, 20, 0), {0, 1, 0}, glm::vec3(0), 0, false, false, false,
                                 1, nullptr, nullptr, nullptr, 0, nullptr));
    EXPECT_EQ(simulator->AliveCount(), simulator->bulletMax);
}

TEST_F(Projectiles, APiercingShotHurtsEachActorInItsWayOnce) {
    auto& first = SpawnZombie({0, 0, 3}, 100);
    auto& second = SpawnZombie({0, 0, 6}, 100);
    Step();
    ProjectileDescriptor slow;
    slow.bulletID = ProjectileType::Bullet;
    slow.projectileCollisionSize = 0.2f;
    slow.projectileTTL = 600;
    // A slow shot stays inside the first body for many frames.
    ASSERT_TRUE(simulator->Fire(nullptr, DamageOrigin::Environment, "test", slow, Piercing(10), false,
                                start + glm::vec3(0, 1, 0), {0, 0, 3}, glm::vec3(0), 1, false, false, false,
                                1, nullptr, nullptr, nullptr, 0, nullptr));
    // At 3 units a second the shot covers 9 units in this time, past the zombies at 3 and 6. It
    // moves about 0.05 a frame, so a hit per frame of contact would show up as many hits.
    Run(3);
    EXPECT_EQ(first.hits, 1);
    EXPECT_EQ(second.hits, 1);
}

TEST_F(Projectiles, ALobThatNeverLandsTakesNoLandingMarkerAndFliesOn) {
    app->HoldCreation();
    auto original = app->ActiveScene().CreateNode("Marker");
    auto marker = original->AddComponent<PooledParticleEffect>();
    // The template is switched off while creation is still held, so it is inactive from the start
    // and serves just as the pool's pattern.
    original->SetActive(false);
    auto pool = app->ActiveScene().CreateNode("Markers")->AddComponent<ParticleEffectPool>();
    pool->templateComponent = marker;
    pool->prewarmCount = 2;
    app->ReleaseCreation();
    manager->MortarMarkerPool = pool;
    ProjectileDescriptor lob;
    lob.bulletID = ProjectileType::Grenade;
    lob.projectileTTL = 60;
    auto fire = [&](glm::vec3 gravity) {
        return simulator->Fire(nullptr, DamageOrigin::Environment, "test", lob, Piercing(1), false,
                               start + glm::vec3(0, 20, 0), {3, 0, 0}, gravity, 0, false, false, false, 1,
                               nullptr, nullptr, nullptr, 0, nullptr);
    };
    ASSERT_TRUE(fire({0, -10, 0}));
    // The first shot takes slot 0 and the second slot 1, which is why the checks below can use
    // fixed indexes.
    ASSERT_TRUE(simulator->VisualOf(0));
    EXPECT_TRUE(simulator->VisualOf(0)->Marker);  // it comes down 2 s later, 6 units on
    // Without gravity the lob keeps its height of 20, so there is no landing point to mark.
    ASSERT_TRUE(fire(glm::vec3(0)));
    ASSERT_TRUE(simulator->VisualOf(1));
    EXPECT_FALSE(simulator->VisualOf(1)->Marker);
    Run(0.5f);
    EXPECT_TRUE(simulator->Slots()[1].Alive);
    EXPECT_GT(simulator->Slots()[1].Position.x - start.x, 1.0f);  // flying on as usual
}

}  // namespace
}  // namespace game::player_test

#include "player_fixture.h"

#include "engine/animation/animator.h"

#include "actors/abilities/player_ability.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/shape_renderers.h"
#include "engine/scene/time.h"
#include "flow/feedback/pooled_particle_effect.h"

namespace game::player_test {
namespace {

using PlayerFight = PlayerTest;

TEST_F(PlayerFight, MartinTargetsTheNearestZombieAndHisShotsHitIt) {
    auto& martin = SpawnPlayer("pistol");
    ASSERT_TRUE(martin.Weapon());
    auto& zombie = SpawnZombie({0, 0, 6});
    Run(1.5f);
    EXPECT_EQ(martin.CurrentTarget.Get(), &zombie);
    EXPECT_GT(zombie.hits, 1);
    EXPECT_LT(zombie.Health, 100);
}

}  // namespace
}  // namespace game::player_test

namespace game::player_test {
namespace {

TEST_F(PlayerFight, ThePlayerPrefersTheZombieWithTheBestDistanceOverImportanceWithinRange) {
    auto& martin = SpawnPlayer("pistol");
    martin.autoShoot = false;
    SpawnZombie({4, 0, 0}, 100, 1);
    auto& important = SpawnZombie({0, 0, 6}, 100, 2);  // 6 / 2 = 3 beats 4 / 1
    Step();
    EXPECT_EQ(martin.FindTarget(9, false), &important);
    EXPECT_EQ(martin.FindTarget(6, false), nullptr);  // the best one stands at the range itself
}

TEST_F(PlayerFight, AStillHolderKeepsItsWholeCriticalChanceEvenAtSpeedZero) {
    auto& martin = SpawnPlayer("pistol");
    martin.Weapon()->CurrentStats().criticalHitChance = 100;
    martin.SetSpeed(0);
    SpawnZombie({0, 0, 6}, 1000);
    bool sawCritical = false;
    for (int frame = 0; frame < 90 && !sawCritical; ++frame) {
        Step();
        for (const Bullet& bullet : simulator->Slots())
            sawCritical = sawCritical || (bullet.Alive && bullet.IsCritical);
    }
    EXPECT_TRUE(sawCritical);
}

TEST_F(PlayerFight, LiftingAFingerWithAFullChargeDashesOnceAndAPartialChargeWaitsForTheNextLift) {
    auto& martin = SpawnPlayer("pistol");
    auto& stick = Stick();
    ASSERT_EQ(martin.touchJoystick.Get(), &stick);
    ASSERT_TRUE(martin.Ability());
    auto drag = [&](glm::vec2 to, float seconds) {
        stick.PointerDown(1, {300, 300}, false);
        stick.PointerMove(1, glm::vec2(300, 300) + to);
        Run(seconds);
        stick.PointerUp(1);
        Step();
    };
    const glm::vec3 before = martin.Owner().WorldPosition();
    drag({100, 0}, 0.2f);  // starts charged: this lift dashes
    Run(0.4f);
    const float dashed = martin.Owner().WorldPosition().x - before.x;
    EXPECT_GT(dashed, 0.8f);
    EXPECT_LT(martin.AbilityCharge(), martin.Ability()->cooldown);
    drag({100, 0}, 0.2f);  // half charged: nothing
    const float walked = martin.Owner().WorldPosition().x;
    Run(martin.Ability()->cooldown);  // charged now, but the finger is already up
    EXPECT_FALSE(martin.IsPerformingAbility);
    EXPECT_NEAR(martin.Owner().WorldPosition().x, walked, 0.01f);
    drag({0, 100}, 0.05f);
    EXPECT_TRUE(martin.IsPerformingAbility || martin.AbilityCharge() < 1);
    // A mouse click: the press and the lift arrive within one frame.
    Run(martin.Ability()->cooldown + 0.5f);
    ASSERT_FALSE(martin.IsPerformingAbility);
    stick.PointerDown(1, {300, 300}, false);
    stick.PointerUp(1);
    Step();
    EXPECT_TRUE(martin.IsPerformingAbility) << "a click fires the ability";
}

TEST_F(PlayerFight, AnInterruptedAbilityLetsTheCharacterAimAndTurnAgain) {
    auto& martin = SpawnPlayer("pistol");
    auto dash = std::dynamic_pointer_cast<PlayerAbility>(martin.Ability()->Copy());
    dash->DefaultDuration = 5;
    auto running = martin.PerformAction(dash, true, true, false, false);
    ASSERT_TRUE(running);
    EXPECT_TRUE(martin.IsPerformingAbility);
    running->Interrupt();
    EXPECT_FALSE(martin.IsPerformingAbility);
    EXPECT_FALSE(martin.IsPerformingAction());
    auto& zombie = SpawnZombie({0, 0, 6});
    Run(1.5f);
    EXPECT_LT(zombie.Health, 100);  // aiming and shooting again
}

TEST_F(PlayerFight, MartinFallsWhenHeDies) {
    auto& martin = SpawnPlayer("pistol");
    martin.autoShoot = false;
    Step();
    martin.Damage(martin.TargetingCenter, {0, 0, 1}, nullptr, nullptr, Team::Bad, 1000, false,
                  DamageType::Claw, DamageSource::Melee, DamageOrigin::Melee, "test-claw", 0);
    ASSERT_FALSE(martin.Alive());
    Run(1);
    auto animator = martin.Animator();
    ASSERT_TRUE(animator);
    EXPECT_TRUE(animator->GetBool("Dead"));
    EXPECT_EQ(animator->CurrentState(0).name, "Dead");
}

TEST_F(PlayerFight, TheReviveBurstGoesOffInTheDelayAfterAResurrection) {
    auto& martin = SpawnPlayer("pistol");
    martin.autoShoot = false;
    martin.reviveDamage = DamageBlock();
    martin.reviveDamage.GetDamage(DamageType::Piercing) = DamageStat(DamageType::Piercing, 50, 51);
    auto& near = SpawnZombie({2, 0, 0}, 200);
    Step();
    auto die = [&] {
        martin.Damage(martin.TargetingCenter, {0, 0, 1}, nullptr, nullptr, Team::Bad, 1000, false,
                      DamageType::Claw, DamageSource::Melee, DamageOrigin::Melee, "test-claw", 0);
        ASSERT_FALSE(martin.Alive());
        martin.Resurrect(0, 1);
    };
    die();
    // The revived body stands still for its block time; then the delay runs.
    Run(martin.resurrectionBlockTime + 0.5f);
    EXPECT_EQ(near.Health, 200);  // not yet: 0.75 s of the 1.5 s delay remain
    Run(0.4f);
    EXPECT_LT(near.Health, 200);
    const int32_t afterBurst = near.Health;
    die();
    Run(martin.resurrectionBlockTime + 1.6f);
    EXPECT_EQ(near.Health, afterBurst);  // one burst a stage
}

}  // namespace
}  // namespace game::player_test

namespace game::player_test {
namespace {

TEST_F(PlayerFight, AThrownGrenadeLandsOnAZombieFarAway) {
    auto& martin = SpawnPlayer("grenade");
    ASSERT_TRUE(martin.Weapon()->throwable);
    auto& zombie = SpawnZombie({0, 0, 8}, 500);
    bool landedNear = false;
    for (int frame = 0; frame < 240 && zombie.Health == 500; ++frame) {
        Step();
        for (const Bullet& bullet : simulator->Slots())
            if (bullet.Alive && bullet.HasGravity)
                landedNear = landedNear || glm::distance(bullet.Position, zombie.TargetingCenter) < 1.5f;
    }
    EXPECT_TRUE(landedNear);  // the lob keeps the speed its arc needs and comes down on the target
    EXPECT_LT(zombie.Health, 500);
}

TEST_F(PlayerFight, AThrowAimsWhereItsTargetIsWhenItLeavesTheHand) {
    auto& martin = SpawnPlayer("grenade");
    // Thrown straight, so that only the aim of the release decides where it goes.
    martin.Weapon()->arcProjectile = false;
    auto& zombie = SpawnZombie({0, 0, 8}, 500);
    // The throw is asked for, and the zombie steps aside before the grenade is let go.
    int frame = 0;
    while (frame < 240 && !martin.Weapon()->CanShoot())
        ++frame, Step();
    while (frame < 240 && martin.Weapon()->CanShoot())
        ++frame, Step();
    ASSERT_EQ(simulator->AliveCount(), 0);
    zombie.TeleportTo(start + glm::vec3(4, 0, 7));
    while (frame < 240 && simulator->AliveCount() == 0)
        ++frame, Step();
    ASSERT_GT(simulator->AliveCount(), 0);
    Run(1.5f);
    EXPECT_LT(zombie.Health, 500) << "the grenade went where the zombie stood when it was let go";
}

TEST_F(PlayerFight, TheBatHurtsAZombieWithinReachOnItsSwing) {
    auto& martin = SpawnPlayer("bat");
    ASSERT_TRUE(martin.Weapon()->melee);
    auto& zombie = SpawnZombie({0, 0, 1.6f}, 500);
    Run(3);
    EXPECT_GT(zombie.hits, 0);
    EXPECT_LT(zombie.Health, 500);
}

}  // namespace
}  // namespace game::player_test

namespace game::player_test {
namespace {

// A zombie pressed against Martin holds his shotgun's muzzle inside its body: the shots still hit.
TEST_F(PlayerFight, AWalkerAtArmsLengthFallsToMartinsShotgun) {
    SpawnPlayer("shotgun");
    auto node = engine::Instantiate(*engine::Content::LoadTemplate("templates/actors/zombie_walker"));
    node->SetWorldPosition(start + glm::vec3(0, 0, 0.9f));
    engine::Ref<Actor> walker = node->GetComponent<Actor>();
    walker->UpdateTiling(true);
    Run(4);
    EXPECT_FALSE(walker && walker->Alive());
}

}  // namespace
}  // namespace game::player_test

namespace game::player_test {
namespace {

// The ring round Martin's feet fills as the dash charges and turns gold when full; only then do
// the arrow that points the way of the dash and the pulse of his outline show.
TEST_F(PlayerFight, TheChargeRingFillsAndOnlyAFullChargeShowsTheDashArrowAndTheOutline) {
    auto& martin = SpawnPlayer("pistol");
    auto& stick = Stick();
    ASSERT_TRUE(martin.Ability() && martin.cooldownMeter && martin.directionsAuraObj);
    const engine::GroundShape& ring = *martin.cooldownMeter;
    auto skin = martin.Owner().Find("SKIN_martin-pajamas");
    ASSERT_TRUE(skin);
    auto body = skin->GetComponent<engine::Model>()->Renderers().front();
    Step();
    // A stage starts charged.
    EXPECT_TRUE(ring.Enabled());
    EXPECT_FLOAT_EQ(ring.toDegrees, 360);
    EXPECT_EQ(ring.innerColor, martin.cooldownChargedColor);
    EXPECT_TRUE(body->outline.enabled);
    EXPECT_GT(body->outline.width, 0);
    // Walking east, the arrow points east.
    stick.PointerDown(1, {300, 300}, false);
    stick.PointerMove(1, {400, 300});
    Run(0.2f);
    ASSERT_TRUE(martin.directionsAuraObj->ActiveSelf());
    EXPECT_GT(martin.directionsAuraObj->Forward().x, 0.95f);
    // The lift dashes and empties the ring.
    stick.PointerUp(1);
    Step();
    Run(0.1f);
    EXPECT_LT(ring.toDegrees, 60);
    EXPECT_EQ(ring.innerColor, martin.cooldownColor);
    EXPECT_FALSE(martin.directionsAuraObj->ActiveSelf());
    EXPECT_FALSE(body->outline.enabled);
    Run(martin.Ability()->cooldown / 2);
    EXPECT_NEAR(ring.toDegrees, 180, 40);
    // Whichever way Martin turns, the ring keeps its start at the top of the screen.
    EXPECT_NEAR(glm::dot(martin.cooldownMeter->Owner().Forward(), glm::vec3(0, 0, 1)), 1, 1e-4f);
}

TEST_F(PlayerFight, TheGameRunsAtFullSpeedOnceThePlayerStandsAtTheStart) {
    // The first frames, before Martin is alive, count as a death; his arrival ends its slow-down.
    SpawnPlayer("pistol");
    Step(2);
    EXPECT_FALSE(manager->IsControllingGameSpeed());
    EXPECT_EQ(engine::Time::Scale(), 1);
}

TEST_F(PlayerFight, AReviveDuringTheDeathsSlowDownStillSpeedsUpOverTwoSeconds) {
    auto& martin = SpawnPlayer("pistol");
    double clock = 0;
    app->SetClock([&] { return clock; });
    auto runReal = [&](double seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60 + 0.5); ++frame) {
            clock += 1.0 / 60;
            Step();
        }
    };
    // The arena's start counted as a death, which keeps the stage ended until a revive.
    manager->NotifyResurrection();
    runReal(2.1);
    ASSERT_EQ(engine::Time::Scale(), 1);
    martin.Damage(martin.TargetingCenter, {0, 0, 1}, nullptr, nullptr, Team::Bad, 100000, false,
                  DamageType::Claw, DamageSource::Melee, DamageOrigin::Melee, "test-claw", 0);
    ASSERT_FALSE(martin.Alive());
    runReal(1.5);
    EXPECT_NEAR(engine::Time::Scale(), 0.5f, 0.05f) << "slowing down";
    martin.Resurrect(5, 1);
    manager->NotifyResurrection();
    runReal(1);
    EXPECT_NEAR(engine::Time::Scale(), 0.5f, 0.05f) << "half way up again";
    runReal(1.1);
    EXPECT_EQ(engine::Time::Scale(), 1);
    EXPECT_FALSE(manager->IsControllingGameSpeed());
}

}  // namespace
}  // namespace game::player_test

namespace game::player_test {
namespace {

TEST_F(PlayerFight, AThrownGrenadeMarksTheGroundWhereItComesDownUntilItLands) {
    SpawnPlayer("grenade");
    auto& zombie = SpawnZombie({0, 0, 8}, 500);
    engine::Ref<PooledParticleEffect> marker;
    for (int frame = 0; frame < 240 && !marker; ++frame) {
        Step();
        for (std::size_t slot = 0; slot < simulator->Slots().size() && !marker; ++slot)
            if (simulator->Slots()[slot].Alive && simulator->VisualOf(slot))
                marker = simulator->VisualOf(slot)->Marker;
    }
    ASSERT_TRUE(marker);
    EXPECT_TRUE(marker->Owner().ActiveInHierarchy());
    const glm::vec3 mark = marker->Owner().WorldPosition();
    EXPECT_LT(glm::distance(glm::vec2(mark.x, mark.z),
                            glm::vec2(zombie.GroundPosition().x, zombie.GroundPosition().z)),
              1.5f);
    for (int frame = 0; frame < 240 && zombie.Health == 500; ++frame)
        Step();
    Step();
    EXPECT_FALSE(marker->Owner().ActiveInHierarchy());  // gone once the grenade came down
}

}  // namespace
}  // namespace game::player_test

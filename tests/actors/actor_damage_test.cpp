/*
 * Strikes dummy actors in an Arena and checks what Actor::Damage makes of it: resistance, refused
 * hits, poison, fire, ice, reflection, death and revival, with healing beside them. Starting stats
 * go in through the configure callback, which runs before the actor awakes; a test then lands a
 * blow and reads Health and the state flags. Hit passes a fixed number of points, while the direct
 * Damage calls pass a DamageBlock with a range for one type. Effects that need time, such as burn
 * ticks, thawing and the removal of bodies, are checked after Arena::Run has stepped frames of
 * 1/60 s.
 */
#include "actor_fixture.h"
#include "actors/actions/actor_action.h"
#include "effects/actor_effect.h"

#include "engine/content/type_info.h"

#include <gtest/gtest.h>

namespace game::actor_test {
namespace {

/// An action that damage cannot cut short, running until it is told otherwise.
class Unshakeable : public ActorAction {
public:
    bool CanBeInterruptedByDamage() const override { return false; }
    std::string GenerateInfoText() override { return {}; }

protected:
    bool InternalPerform(float) override { return true; }
};
ENGINE_REGISTER(Unshakeable, ActorAction);

// What is left after the resistance is rounded up: at 25 percent a roll of 10 leaves 7.5 and costs
// 8, 11 leaves 8.25 and costs 9, and 12 costs exactly 9. A loss of 7 would mean rounding down.
TEST(ActorDamage, ResistancesTakeThePercentageRoundedUp) {
    Arena arena;
    auto& zombie = arena.Spawn("zombie", {}, [](Actor& actor) {
        actor.team = Team::Bad;
        actor.baseStats.maxHealth = 1000;
        actor.baseStats.directResistances.GetResistance(DamageType::Claw).Percent = 25;
    });
    // The damage is rolled anew from its range, so one hit would not exercise both results. Twenty
    // hits of at most 9 take 180 of the 1000 points, so the zombie stays alive to be struck.
    for (int i = 0; i < 20; ++i) {
        const int32_t before = zombie.Health;
        EXPECT_TRUE(zombie.Damage(zombie.TargetingCenter, {0, 0, 1}, nullptr, &zombie, Team::Good,
                                  Block(DamageType::Claw, 10, 12), false, DamageSource::Melee,
                                  DamageOrigin::Melee, "claw", 0));
        const int32_t taken = before - zombie.Health;
        EXPECT_TRUE(taken == 8 || taken == 9) << taken;
    }
}

TEST(ActorDamage, RefusesOwnSideDeadAndShieldedHits) {
    Arena arena;
    auto& player = arena.Spawn("player");
    // Hit takes the side from the shooter, so a player shooting itself strikes its own team and is
    // refused. With a null shooter Hit uses the opposite team, which is why the later hits can
    // land.
    EXPECT_FALSE(Hit(player, &player, 10));
    EXPECT_EQ(player.Health, 100);
    // Each shield swallows one whole hit, whatever its points: two hits are refused and the third
    // costs the full 10.
    player.SetShields(2);
    EXPECT_FALSE(Hit(player, nullptr, 10));
    EXPECT_FALSE(Hit(player, nullptr, 10));
    EXPECT_TRUE(Hit(player, nullptr, 10));
    EXPECT_EQ(player.Health, 90);
    player.SetTimedInvulnerability(1, false, false);
    EXPECT_FALSE(Hit(player, nullptr, 10));
    // Runs 66 frames, just past the one second of invulnerability, so that the next hit of 90
    // takes exactly the health that is left.
    arena.Run(1.1f);
    EXPECT_TRUE(Hit(player, nullptr, 90));
    EXPECT_FALSE(player.Alive());
    EXPECT_FALSE(Hit(player, nullptr, 10));
}

// Poison takes health down to 1 at the lowest and queues only what it really took: from 30 points
// a hit of 50 removes 29, and 29 are queued to heal back.
TEST(ActorDamage, PoisonNeverKillsAndHealsBack) {
    Arena arena;
    auto& player = arena.Spawn("player", {}, [](Actor& actor) { actor.baseStats.recoveryPerSecond = 10; });
    player.Health = 30;
    EXPECT_TRUE(Hit(player, nullptr, 50, DamageType::Poison));
    EXPECT_EQ(player.Health, 1);
    EXPECT_EQ(player.PoisonQueue, 29);
    // Recovery of 10 per second comes as 5 points each half second. Three ticks fit into 1.6 s, so
    // health goes from 1 to 16; the remaining 14 follow as 5, 5 and 4.
    arena.Run(1.6f);
    EXPECT_EQ(player.Health, 16);
    arena.Run(2);
    EXPECT_EQ(player.Health, 30);
    EXPECT_EQ(player.PoisonQueue, 0);
}

// The spared player keeps 1 point. The rule holds for the overload that takes a DamageBlock; the
// one that takes plain points, used by Hit, kills in spite of the running action.
TEST(ActorDamage, AnActionThatDamageCannotStopSparesOnlyBlockHits) {
    Arena arena;
    auto& player = arena.Spawn("player", {}, [](Actor& actor) { actor.baseStats.maxHealth = 20; });
    auto stand = std::make_shared<Unshakeable>();
    // Long enough for the action to be still running at both hits, since no frame is stepped in
    // between.
    stand->DefaultDuration = 10;
    ASSERT_TRUE(player.PerformAction(stand, false, true, false, false));
    EXPECT_TRUE(player.Damage(player.TargetingCenter, {0, 0, 1}, nullptr, &player, Team::Bad,
                              Block(DamageType::Piercing, 30, 30), false, DamageSource::Projectile,
                              DamageOrigin::WeaponDirect, "gun", 0));
    EXPECT_EQ(player.Health, 1);
    EXPECT_TRUE(Hit(player, nullptr, 30));
    EXPECT_FALSE(player.Alive());
}

// Half of the 4 points goes back, so the zombie loses 2. The zombie itself reflects everything, so
// a second reflection would show as 94 on the player instead of 96.
TEST(ActorDamage, MeleeHitsAreReflectedOnce) {
    Arena arena;
    auto& zombie = arena.Spawn("zombie", {}, [](Actor& actor) {
        actor.team = Team::Bad;
        actor.baseStats.damageReflection = 1;
    });
    auto& player =
        arena.Spawn("player", {0, 0, 1}, [](Actor& actor) { actor.baseStats.damageReflection = 0.5f; });
    EXPECT_TRUE(player.Damage(player.TargetingCenter, {0, 0, 1}, &zombie, &player, Team::Bad,
                              Block(DamageType::Claw, 4, 4), false, DamageSource::Melee, DamageOrigin::Melee,
                              "claw", 0));
    EXPECT_EQ(player.Health, 96);
    EXPECT_EQ(zombie.Health, 98);  // 2 reflected, and not reflected back
    EXPECT_EQ(player.LastAttacker, engine::Ref<Actor>(&zombie));
}

TEST(ActorDamage, FireBurnsAndEndsAFreeze) {
    Arena arena;
    auto& zombie = arena.Spawn("zombie", {}, [](Actor& actor) {
        actor.team = Team::Bad;
        actor.type = ActorType::RareEnemy;
        actor.baseStats.maxHealth = 400;
    });
    // 100 of 400 is exactly a quarter of the maximum health, which is already enough to freeze.
    EXPECT_TRUE(Hit(zombie, nullptr, 100, DamageType::Ice));
    EXPECT_TRUE(zombie.IsFrozen());
    EXPECT_FALSE(zombie.IsMobile());
    EXPECT_TRUE(Hit(zombie, nullptr, 20, DamageType::Fire));
    EXPECT_FALSE(zombie.IsFrozen());
    EXPECT_TRUE(zombie.IsOnFire());
    const int32_t afterHit = zombie.Health;
    arena.Run(1);
    EXPECT_LT(zombie.Health, afterHit);  // burn ticks of 5 to 9 every half second
    arena.Run(2);
    EXPECT_FALSE(zombie.IsOnFire());  // 10 / 400 * 30 = 0.75 s of fire
    // Once the fire is out the health has to stand still, so a further second is run to catch a
    // late burn tick.
    const int32_t cooled = zombie.Health;
    arena.Run(1);
    EXPECT_EQ(zombie.Health, cooled);
}

TEST(ActorDamage, FreezeThawsWithTime) {
    Arena arena;
    auto& zombie = arena.Spawn("zombie", {}, [](Actor& actor) { actor.team = Team::Bad; });
    EXPECT_TRUE(Hit(zombie, nullptr, 20, DamageType::Ice));
    EXPECT_FALSE(zombie.IsFrozen());  // below a quarter of 100
    // Ice adds up over hits: 20 alone is below the limit of 25, but with these 10 the total is 30
    // and the zombie freezes.
    EXPECT_TRUE(Hit(zombie, nullptr, 10, DamageType::Ice));
    EXPECT_TRUE(zombie.IsFrozen());  // 30 / 100 * 3 = 0.9 s
    arena.Run(1);
    EXPECT_FALSE(zombie.IsFrozen());
    // A thaw must also switch the animator back on, or the actor would move again in a stiff pose.
    EXPECT_TRUE(zombie.Animator()->Enabled());
}

TEST(ActorDamage, ALethalIceHitOnABasicEnemyShattersIt) {
    Arena arena;
    auto& zombie = arena.Spawn("zombie", {}, [](Actor& actor) {
        actor.team = Team::Bad;
        actor.type = ActorType::BasicEnemy;
    });
    // Taken before the blow because the node is destroyed by it. The Ref reads empty afterwards,
    // while the reference to the actor must not be used any more.
    const engine::Ref<engine::Node> body = zombie.GetNode();
    EXPECT_TRUE(Hit(zombie, nullptr, 150, DamageType::Ice));
    arena.Run(0.1f);
    EXPECT_FALSE(body);
}

// Only damage within the last 0.1 s counts towards the burst. With a threshold of 0.5 and 100
// health the limit is 50: a last hit of 50 reaches it, one of 49 does not, although 51 went
// before. Both pairs add up to 100, so the second hit is lethal either way.
TEST(ActorDamage, HeavyRecentDamageBurstsAnEnemyAndLessDropsIt) {
    const struct {
        int32_t first, last;
        bool bursts;
    } cases[] = {{50, 50, true}, {51, 49, false}};
    for (const auto& [first, last, bursts] : cases) {
        Arena arena;
        auto& zombie = arena.Spawn("zombie", {}, [](Actor& actor) {
            actor.team = Team::Bad;
            actor.type = ActorType::BasicEnemy;
            actor.explodeThreshold = 0.5f;
        });
        const engine::Ref<engine::Node> body = zombie.GetNode();
        Hit(zombie, nullptr, first);
        arena.Run(0.2f);  // the recent damage is forgotten after 0.1 s
        Hit(zombie, nullptr, last);
        EXPECT_FALSE(zombie.Alive());
        arena.Run(0.1f);
        EXPECT_EQ(!body, bursts) << last;
    }
}

}  // namespace
}  // namespace game::actor_test

namespace game::actor_test {
namespace {

/// Destroys its owner when its owner kills something.
class DiesWithItsVictim : public ActorEffect, public IAE_KillCallback {
public:
    void Scale(float) override {}
    std::string GenerateInfoText() override { return {}; }
    void GatherTraits(const EquipmentLevel&, std::vector<std::shared_ptr<EquipmentTrait>>&, float,
                      float) override {}
    // Removes the killer while the victim's death is still being handled, so code that runs after
    // the callback cannot count on the killer being there.
    void OnActorKillCallback(Actor&) override { engine::Destroy(Owner->GetNode()); }
};
ENGINE_REGISTER(DiesWithItsVictim, ActorEffect);

// An attacker may be destroyed while its fire still burns, or even during the kill it causes. The
// victim must go on burning, thaw and die without it, and its LastAttacker then reads empty.
TEST(ActorDamage, OutlivesWhoeverBurnedFrozeOrKilledIt) {
    Arena arena;
    auto& mage = arena.Spawn("mage");
    auto& zombie = arena.Spawn("zombie", {0, 0, 2}, [](Actor& actor) {
        actor.team = Team::Bad;
        actor.baseStats.maxHealth = 1000;
    });
    EXPECT_TRUE(Hit(zombie, &mage, 300, DamageType::Ice));
    EXPECT_TRUE(Hit(zombie, &mage, 60, DamageType::Fire));
    EXPECT_TRUE(zombie.IsOnFire());
    engine::Destroy(mage.GetNode());
    arena.Run(1);  // it burns on without its igniter
    // 1000 less 300 of ice and 60 of fire leaves 640, so anything lower was burned off after the
    // hits.
    EXPECT_LT(zombie.Health, 640);
    EXPECT_FALSE(zombie.LastAttacker);
    EXPECT_TRUE(Hit(zombie, nullptr, 300, DamageType::Ice));
    // The second freeze lasts 300 / 1000 * 3 = 0.9 s, well within these three seconds.
    arena.Run(3);
    EXPECT_FALSE(zombie.IsFrozen());

    auto& killer = arena.Spawn("killer");
    killer.ApplyEffect(std::make_shared<DiesWithItsVictim>());
    const engine::Ref<engine::Node> killerBody = killer.GetNode();
    EXPECT_TRUE(Hit(zombie, &killer, 1000));  // the killer goes in the middle of the kill
    EXPECT_FALSE(zombie.Alive());
    arena.Run(0.1f);
    EXPECT_FALSE(killerBody);
}

// The claw of 3 is reflected tenfold, and 30 points kill the bomber with its 10. Its onDeath then
// kills the player while the player's own Damage call is still running. That call must notice and
// not handle the death again, so each counts one death and the player's health ends at 0.
TEST(ActorDamage, DiesOnceWhenItsOwnReflectionSetsOffAKillingBlast) {
    Arena arena;
    auto& bomber =
        static_cast<DummyActor&>(arena.Spawn("bomber", {}, [](Actor& actor) { actor.team = Team::Bad; }));
    auto& player = static_cast<DummyActor&>(
        arena.Spawn("player", {0, 0, 1}, [](Actor& actor) { actor.baseStats.damageReflection = 10; }));
    player.Health = 5;
    bomber.Health = 10;
    // The bomber's death blast takes whoever stands next to it.
    bomber.onDeath = [&player](DummyActor& self) {
        player.KillBy(&self, DamageOrigin::DeathExplosion, DamageSource::Explosion, "blast");
    };
    EXPECT_TRUE(player.Damage(player.TargetingCenter, {0, 0, 1}, &bomber, &player, Team::Bad,
                              Block(DamageType::Claw, 3, 3), false, DamageSource::Melee, DamageOrigin::Melee,
                              "claw", 0));
    EXPECT_EQ(bomber.deaths, 1);
    EXPECT_EQ(player.deaths, 1);
    EXPECT_EQ(player.Health, 0);
}

// Half of 99 is 49.5, which becomes 49. The player is struck by fire before it dies and the
// igniter is destroyed, so the revival has to clear the fire without its source.
TEST(ActorDamage, RevivesWithHalfItsHealthRoundedDown) {
    Arena arena;
    auto& player = arena.Spawn("player", {}, [](Actor& actor) { actor.baseStats.maxHealth = 99; });
    auto& zombie = arena.Spawn("zombie", {0, 0, 2}, [](Actor& actor) { actor.team = Team::Bad; });
    Hit(player, &zombie, 20, DamageType::Fire);
    player.NeutralKill();
    engine::Destroy(zombie.GetNode());
    arena.Run(0.1f);
    player.Resurrect(0, 0.5f);
    EXPECT_EQ(player.Health, 49);
    EXPECT_FALSE(player.IsOnFire());
    EXPECT_FALSE(player.IsMobile());  // held for a moment after it rises
    arena.Run(1.3f);
    EXPECT_TRUE(player.IsMobile());
    // Resurrect is called here on a living player; with 2 as its first argument, a hit right
    // afterwards is refused.
    player.Resurrect(2, 1);
    EXPECT_FALSE(Hit(player, nullptr, 10));
}

TEST(ActorDamage, HealsAtOnceOrOverTimeUpToItsMaximum) {
    Arena arena;
    auto& player = arena.Spawn("player");
    player.Health = 80;
    // Healing over time queues no more than is missing: at 80 of 100 a heal of 50 queues 20.
    player.Heal(50, true, false);
    EXPECT_EQ(player.HealingQueue, 20);
    player.PoisonQueue = 20;
    player.Health = 70;
    // Flushing pays out both queues at once. 70 plus 20 plus 20 would be 110, so health stops at
    // 100 and both queues are still emptied.
    player.FlushHealthQueues();
    EXPECT_EQ(player.Health, 100);
    EXPECT_EQ(player.HealingQueue + player.PoisonQueue, 0);
    player.Health = 90;
    player.Heal(30, false, false);
    EXPECT_EQ(player.Health, 100);
}

}  // namespace
}  // namespace game::actor_test

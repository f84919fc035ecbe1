// The enemies' own moves on a stage with its crowd and projectiles: charges and leaps, cones and
// areas, shots of every pattern, zombies called from the ground and the bosses' moves.
#include "actors/actions/unarmed_attacks.h"
#include "actors/core/boss_power_converter_node.h"
#include "effects/actor_effect.h"
#include "enemies/actions/area_actions.h"
#include "enemies/actions/boss_moves.h"
#include "enemies/actions/charge_actions.h"
#include "enemies/actions/projectile_actions.h"
#include "enemies/actions/spawning_actions.h"
#include "enemies/boss_controller.h"
#include "enemies/boss_effects.h"
#include "enemies/crowd_fixture.h"
#include "enemies/zombie_action.h"
#include "engine/animation/animator.h"
#include "engine/animation/controller.h"
#include "engine/content/content.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics.h"
#include "flow/feedback/fading_marker.h"
#include "player/projectiles/bullet_hell.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using game::Actor;
using game::Team;

// The same number goes in for both ends of the stat, so a blow takes an exact amount and the tests
// can compare health with a plain number: 20 points leave 80 of 100.
game::DamageBlock Points(game::DamageType type, int32_t points) {
    game::DamageBlock block;
    block.GetDamage(type) = game::DamageStat(type, points, points);
    return block;
}

// Builds on the crowd's stage with a bullet manager, a free spot to stand on and helpers to spawn
// bodies, start actions and read back shots and warning rings. No time passes in a test except
// through Run and Step, so what is checked right after an action starts is what the start itself
// did. The seed is set in the constructor because gtest calls SetUp after it.
class EnemyActions : public test::CrowdTest {
protected:
    // A graveyard stage whose first open path tile leaves every move room to reach its foe.
    EnemyActions() { stageSeed = 9; }

    // The base fixture comes first: the path searched below and the stage that takes the bullet
    // manager are its work. The step in between lets the new node come to life before a test asks
    // it for shots.
    void SetUp() override {
        test::CrowdTest::SetUp();
        engine::Instantiate(*engine::Content::LoadTemplate("templates/run/bullet_hell"));
        Step();
        // The first path tile past the start that no chest, cabinet or booth shares with them.
        std::size_t step = 1;
        // Path() must hold at least two tiles, since the search begins at index 1. The bound stops
        // it on the last tile at the latest, whether that one is free or not.
        while (step + 1 < Path().size() && !Path()[step]->Components.empty())
            ++step;
        // The search can also end because it ran out of tiles. A fatal failure here keeps gtest
        // from running the test body on an occupied tile, where chests or booths could block a
        // move.
        ASSERT_TRUE(Path()[step]->Components.empty());
        at = CenterOf(*Path()[step]);
    }

    /// A fighter of `team` on the actors' layer, as the game puts its bodies.
    engine::Ref<test::CrowdDummy> Body(glm::vec3 position, Team team,
                                       const std::function<void(test::CrowdDummy&)>& configure = {}) {
        // The configuration runs while the body is being spawned, after the targeting point is
        // set, so a test can override that point. An empty function is skipped, as calling one
        // would throw.
        auto body = Spawn<test::CrowdDummy>(position, team, [&](test::CrowdDummy& actor) {
            actor.targetingCenterPoint = {0, 1, 0};
            if (configure) configure(actor);
        });
        // Bodies and the crate of the howl test share this layer, which is how a collider without
        // an actor can get in the way of a move there.
        body->Owner().layer = engine::PhysicsLayers::NameToLayer("ActorLayer");
        return body;
    }

    /// Gives the crowd its pool of rings on the ground, as the game scene does.
    engine::Ref<game::ExplosionMarkerPool> Rings() {
        // The template ring is switched off before it gets its components, so it never shows on
        // the ground itself. A test that reads rings must call this before the action starts,
        // because the warnings are laid at the start.
        auto& scene = app->ActiveScene();
        auto ring = scene.CreateNode("ring");
        ring->SetActive(false);
        ring->AddComponent<engine::MeshRenderer>();
        auto markers = scene.CreateNode("Rings")->AddComponent<game::ExplosionMarkerPool>();
        markers->templateComponent = ring->AddComponent<game::FadingMarker>();
        // One move may lay many rings at once, such as the ten of a burst, so the pool has to grow
        // beyond whatever it begins with.
        markers->mode = game::PoolingMode::ExpandAsNeeded;
        crowd->explosionMarkers = markers;
        return markers;
    }

    /// Where the rings lie on the ground that still have more than `left` seconds to show.
    static std::vector<glm::vec2> RingsShowing(const game::ExplosionMarkerPool& markers, float left) {
        // Tests pass a limit just under the warning time, for example 1.2 for a warning of 1.3 s,
        // to pick out rings laid a moment ago and pass over older ones that are running out.
        std::vector<glm::vec2> spots;
        for (int32_t i = 0; i < markers.Count(); ++i)
            if (auto marker = markers.At(i); marker->Active() && marker->TimeLeft() > left) {
                // Height is dropped: the second coordinate of each spot is the world's z. Callers
                // that sort or compare by y therefore work along z.
                const glm::vec3 spot = marker->Owner().WorldPosition();
                spots.emplace_back(spot.x, spot.z);
            }
        return spots;
    }

    /// Starts a fresh copy of the action on the performer, aimed at the target when there is one.
    template <typename T>
    std::shared_ptr<T> Perform(Actor& performer, Actor* target, std::shared_ptr<T> action, float scale = 1) {
        // One frame passes first, so that bodies spawned just before are settled in the scene when
        // the action looks for them.
        Run(1.0f / 60);
        // A null target changes nothing on the performer: a target it got earlier stays. Tests
        // that need none start with a fresh body or clear it themselves.
        if (target) performer.SetTarget(target);
        auto started = performer.PerformAction(action, false, true, false, false, scale);
        // Casting a null pointer gives null again, so a refused start reaches the tests as a false
        // result. They must check it before they touch the action.
        return std::dynamic_pointer_cast<T>(started);
    }

    // The pointers lead into the manager's own slots and come in slot order, not by age. Take a
    // new list after time has run, since a slot may by then be free or hold another shot.
    std::vector<const game::Bullet*> LiveShots() const {
        std::vector<const game::Bullet*> shots;
        for (const auto& bullet : manager->BulletHellComponent()->Slots())
            if (bullet.Active) shots.push_back(&bullet);
        return shots;
    }

    // Centre of the free tile that SetUp found. Tests place their bodies relative to it, mostly
    // along +z, the way an unturned body faces.
    glm::vec3 at{0};
};

// The target stands 3.5 m ahead, so the charge has some way to run before it bumps. One collision
// then has three results to check: 20 points off the target, part of them reflected, and pain for
// the charger.
TEST_F(EnemyActions, AChargeThatBumpsAnEnemyHurtsItAndPainsTheChargerItBeganWith) {
    // A zombie, whose own update moves its body as the charge steers it.
    auto charger = Zombie(at, [](game::ZombieController& zombie) {
        zombie.baseStats.speed = 3;
        // Long enough for the pain to be still there when it is read after 1.5 s of running.
        zombie.baseStats.painLength = 5;
        zombie.targetingCenterPoint = {0, 1, 0};
    });
    charger->Owner().layer = engine::PhysicsLayers::NameToLayer("ActorLayer");
    auto target = Body(at + glm::vec3(0, 0, 3.5f), Team::Good,
                       [](test::CrowdDummy& body) { body.baseStats.damageReflection = 0.5f; });
    auto rush = std::make_shared<game::BullRush>();
    // Twice the time that the test runs. When the action is found inactive at the end, the bump
    // must have stopped it, not its duration.
    rush->DefaultDuration = 3;
    rush->damageDealt = Points(game::DamageType::Claw, 20);
    rush->painTargetAtHit = false;
    auto running = Perform(*charger, target.Get(), rush);
    ASSERT_TRUE(running);
    EXPECT_TRUE(running->IsRunning()) << "without a wind-up animation the run starts at once";
    Run(1.5f);
    EXPECT_EQ(target->Health, 80);
    EXPECT_LT(charger->Health, 100) << "the thorns gave part of the blow back";
    EXPECT_TRUE(charger->IsInPain())
        << "a charge stopped by an enemy after its first metres pains the charger";
    EXPECT_GT(running->DistanceTraveled(), 1.5f) << glm::distance(charger->GroundPosition(), at);
    EXPECT_FALSE(running->IsActive);
}

// With a null target the helper never sets one, and the charger is fresh, so it has nothing to run
// at. The refusal shows as a null action.
TEST_F(EnemyActions, AChargeWithoutATargetRefusesToStart) {
    auto charger = Body(at, Team::Bad);
    auto rush = std::make_shared<game::BullRush>();
    rush->DefaultDuration = 3;
    EXPECT_FALSE(Perform(*charger, nullptr, rush));
}

// The target is 4 m away and the leap reaches 3, so it comes down 1 m short, and the splash radius
// of 1.6 covers the gap: 100 - 15 = 85.
TEST_F(EnemyActions, ALeapLandsNoFurtherThanItsReachAndStompsThere) {
    auto leaper = Body(at, Team::Bad);
    auto target = Body(at + glm::vec3(0, 0, 4), Team::Good);
    auto leap = std::make_shared<game::LeapAction>();
    leap->DefaultDuration = 1.5f;
    leap->LeapStartTime = 0.1f;
    leap->LeapEndTime = 0.6f;
    leap->MaxDistance = 3;
    leap->SplashRadius = 1.6f;
    leap->SplashDamage = Points(game::DamageType::Claw, 15);
    auto leaping = Perform(*leaper, target.Get(), leap);
    ASSERT_TRUE(leaping);
    EXPECT_NEAR(glm::distance(leaping->LandingPosition(), leaper->GroundPosition()), 3, 0.01f);
    // No time has run since the start, so LeapStartTime has not come yet: the protection already
    // holds during the wind-up and not just in the air.
    EXPECT_FALSE(leaping->CanBeInterruptedByDamage()) << "no hit brings a leaper down in flight";
    // Past the end of the flight at 0.6 s but within the duration of 1.5 s, so what follows is the
    // state after landing, while the action could still be going on.
    Run(1.2f);
    EXPECT_FALSE(leaping->IsLeaping());
    EXPECT_EQ(target->Health, 85) << "the stomp 1 m from the target still reached it";
    // Whatever the flight does to the body's controller, it must be on again after the landing, or
    // the leaper could no longer walk.
    EXPECT_TRUE(leaper->CharacterController()->Enabled());
}

// Covers a cone that hits, the game's own spew that must be allowed to start, and a cone that must
// be refused because of where it ends.
TEST_F(EnemyActions, AConeStrikesAlongItsAxisAndRefusesToBreatheIntoTheVoid) {
    auto breather = Body(at, Team::Bad);
    auto victim = Body(at + glm::vec3(0, 0, 2), Team::Good);
    auto cone = std::make_shared<game::ConeAttackAction>();
    cone->DefaultDuration = 1.5f;
    // The vector gives both the axis and the reach: this cone ends 3 m ahead, past the victim at 2
    // m. The last cone of this test has the same axis and ends 200 m away.
    cone->coneDirection = {0, 0, 3};
    cone->damage = Points(game::DamageType::Claw, 2);
    cone->performLength = 1;
    auto breathing = Perform(*breather, victim.Get(), cone);
    ASSERT_TRUE(breathing);
    Run(0.05f);
    // No animation plays here that could send the cusp, so the test sends it by hand, as many of
    // the tests below do.
    breathing->OnAnimationCusp();
    Run(1.2f);
    EXPECT_LT(victim->Health, 100);
    // How many spheres cover the victim is left open, so the check is on parity: three hits of 2
    // leave 94, while an odd health would mean a blow of another size.
    EXPECT_EQ(victim->Health % 2, 0) << "each sphere that covers it strikes for 2";

    // The bloater's spew as it ships, from its mouth down to the ground ahead, where nothing
    // stands in its way: each from a breather of its own, with nothing else to do.
    auto spew = engine::Content::Load<game::ConeAttackAction>("data/actions/zombie-spew");
    ASSERT_TRUE(spew);
    // Works on a copy, so that clearing the animation name below does not change the loaded asset.
    auto shipped = std::static_pointer_cast<game::ConeAttackAction>(spew->Copy());
    // This body gets no zombie animator as some other performers do, so the action must not depend
    // on an animation state.
    shipped->AnimationName.clear();
    auto bloater = Body(at + glm::vec3(-1.5f, 0, -2.5f), Team::Bad);
    EXPECT_TRUE(Perform(*bloater, victim.Get(), shipped));
    auto far = std::static_pointer_cast<game::ConeAttackAction>(cone->Copy());
    far->coneDirection = {0, 0, 200};
    auto farBreather = Body(at + glm::vec3(1.5f, 0, 0), Team::Bad);
    EXPECT_FALSE(Perform(*farBreather, victim.Get(), far)) << "the cone's end lies far off the map";
}

// Runs a table of settings. The last two rows differ in nothing but excludeBosses, which shows
// that the flag spares the boss and not its type alone.
TEST_F(EnemyActions, AnAreaEffectReachesOnlyTheSidesAndKindsItNames) {
    const struct {
        bool otherTeams, excludeBosses;
        game::ActorType foeType;
        bool foeHit;
    } cases[] = {
        {true, false, game::ActorType::Player, true},
        {false, false, game::ActorType::Player, false},
        {true, true, game::ActorType::BossEnemy, false},
        {true, false, game::ActorType::BossEnemy, true},
    };
    // Every round has fresh bodies at full health. They are destroyed at its end and a frame runs,
    // so that the next round's area does not meet the old ones.
    for (const auto& c : cases) {
        auto performer = Body(at, Team::Bad);
        auto foe = Body(at + glm::vec3(-1, 0, 0), Team::Good,
                        [&](test::CrowdDummy& body) { body.type = c.foeType; });
        auto area = std::make_shared<game::InflictEffectAction>();
        // The performer's own team is named as well, yet its health is checked to stay at 100:
        // this flag must not turn the damage on the performer.
        area->sameTeam = true;
        area->otherTeams = c.otherTeams;
        area->excludeBosses = c.excludeBosses;
        area->inflictDamage = true;
        area->damage = Points(game::DamageType::Claw, 10);
        // The result is not kept, because the action has no animation to wait for: its damage is
        // dealt within the call, and health is read before any more time runs.
        Perform(*performer, nullptr, area);
        EXPECT_EQ(foe->Health < 100, c.foeHit) << c.otherTeams << c.excludeBosses;
        EXPECT_EQ(performer->Health, 100) << "its own side takes no harm from it";
        for (auto* body : {performer.Get(), foe.Get()})
            engine::Destroy(body->GetNode());
        Run(1.0f / 60);
    }
}

// In contrast to the test above, the action names an animation that the boss's animator knows, so
// the effect waits for the cusp and the ring has time to warn.
TEST_F(EnemyActions, AnAreaEffectWithAWarningRingsItsReachBeforeItLands) {
    auto boss = Body(at, Team::Bad, [](test::CrowdDummy& body) {
        body.Owner().Find("Model")->GetComponent<engine::Animator>()->SetController(
            engine::AnimatorController::Load("zombie"));
    });
    auto foe = Body(at + glm::vec3(0, 0, 2), Team::Good);
    auto markers = Rings();
    auto chill = std::make_shared<game::InflictEffectAction>();
    chill->DefaultDuration = 2;
    chill->AnimationName = "Howl";
    // Twice the foe's distance, so the foe is well inside. The ring is centred on the boss, as the
    // area is, not on the target.
    chill->radius = 4;
    chill->inflictDamage = true;
    chill->damage = Points(game::DamageType::Ice, 3);
    chill->WarningTime = 1;
    auto breathing = Perform(*boss, foe.Get(), chill);
    ASSERT_TRUE(breathing);
    const auto warnings = RingsShowing(*markers, 0.9f);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NEAR(glm::distance(warnings[0], glm::vec2(at.x, at.z)), 0, 0.01f);
    EXPECT_EQ(foe->Health, 100) << "the ring comes before the breath";
    breathing->OnAnimationCusp();
    // The damage falls within the cusp call itself: 100 - 3 = 97 with no frame in between.
    EXPECT_EQ(foe->Health, 97);
}

// The sides are swapped here: the thrower is on the good team and aims at a bad one.
TEST_F(EnemyActions, AProjectileWithFewerThanFourImpactEffectsStillFires) {
    auto thrower = Body(at, Team::Good);
    auto target = Body(at + glm::vec3(0, 0, 5), Team::Bad);
    auto throwing = std::make_shared<game::InflictEffectProjectileAction>();
    throwing->projectileDescriptor = std::make_shared<game::ProjectileDescriptor>();
    throwing->projectileSpeed = 8;
    throwing->damage = Points(game::DamageType::Fire, 5);
    // One entry, and that one null: neither the absent entries nor the empty one may keep the shot
    // from leaving.
    throwing->hitEfffects = {nullptr};
    ASSERT_TRUE(Perform(*thrower, target.Get(), throwing));
    EXPECT_EQ(LiveShots().size(), 1u);
}

// Two kinds of shot treat a lost target in opposite ways: the mortar needs one at every cusp,
// while the special shot works out its velocity at the start and keeps it.
TEST_F(EnemyActions, AMortarShellWaitsForATargetAndASpecialShotKeepsItsAimWhenTheTargetIsGone) {
    auto gunner =
        Body(at, Team::Bad, [](test::CrowdDummy& body) { body.leftHand = body.Owner().AddChild("hand"); });
    auto target = Body(at + glm::vec3(0, 0, 5), Team::Good);
    auto mortar = std::make_shared<game::MortarAttackAction>();
    mortar->projectilePrefab = std::make_shared<game::ProjectileDescriptor>();
    mortar->DefaultDuration = 2;
    mortar->accuracyRadius = 0;
    auto lobbing = Perform(*gunner, target.Get(), mortar);
    ASSERT_TRUE(lobbing);
    EXPECT_EQ(LiveShots().size(), 1u) << "one shell at the start";
    // The target still stands on the stage but is no longer the gunner's, which is enough to hold
    // the next shell back.
    gunner->SetTarget(nullptr);
    lobbing->OnAnimationCusp();
    EXPECT_EQ(LiveShots().size(), 1u) << "a cusp without a target fires no shell";

    auto special = std::make_shared<game::SpecialProjectileAction>();
    special->projectileDescriptor = std::make_shared<game::ProjectileDescriptor>();
    special->DefaultDuration = 2;
    special->useArc = false;
    special->projectileSpeed = 10;
    special->useBodyMarker = true;
    // The mortar lasts 2 s and is still running. It has to end before the gunner can turn to
    // another action.
    gunner->Interrupt();
    auto aiming = Perform(*gunner, target.Get(), special);
    ASSERT_TRUE(aiming);
    // Taken before the target goes, as the value to compare with after the throw.
    const glm::vec3 aimed = aiming->Velocity();
    // The mortar's shell may still be in the air, so the next check counts from here and not from
    // zero.
    const std::size_t before = LiveShots().size();
    // This time the target itself is removed, and the frame after it lets the removal take effect
    // before the cusp.
    engine::Destroy(target->GetNode());
    Run(1.0f / 60);
    aiming->OnAnimationCusp();
    ASSERT_EQ(LiveShots().size(), before + 1) << "a cusp after the target is gone still throws";
    EXPECT_LT(glm::distance(aiming->Velocity(), aimed), 1e-4f)
        << "the shot flies where it was aimed at the start";
}

// With the default pattern a volley is two shots in opposite directions, and ten volleys make the
// 20 counted at the end.
TEST_F(EnemyActions, ASpiralFiresItsVolleysTurningEachByItsStep) {
    auto spinner = Body(at, Team::Bad);
    auto spread = std::make_shared<game::ProjectileSpreadAction>();
    spread->projectileDescriptor = std::make_shared<game::ProjectileDescriptor>();
    // Long-lived and slow shots all stay in flight for the whole test, so the number of live shots
    // equals the number fired.
    spread->projectileDescriptor->projectileTTL = 10000;
    spread->speed = 1;
    spread->stepCooldown = 0.05f;
    auto spinning = Perform(*spinner, nullptr, spread);
    ASSERT_TRUE(spinning);
    // Derived from the step and not set by hand: 11 steps of 0.05 s are 0.55 s. The 0.65 s that
    // the test runs in all outlast it, so no volley can follow the final count.
    EXPECT_NEAR(spinning->Duration, 11 * 0.05f, 1e-5f);
    Run(0.05f);
    auto shots = LiveShots();
    ASSERT_EQ(shots.size(), 2u) << "the first volley leaves at once";
    EXPECT_NEAR(shots[0]->NormalizedDirection.x, 1, 1e-4f);
    EXPECT_NEAR(shots[1]->NormalizedDirection.x, -1, 1e-4f);
    Run(0.6f);
    EXPECT_EQ(LiveShots().size(), 20u);
}

// Four wavefronts of three projectiles make 12 shots. The directions are read in slot order, so
// the first three slots must belong to the first wavefront.
TEST_F(EnemyActions, AWaveFansItsProjectilesAroundEachWavefront) {
    auto shooter = Body(at, Team::Bad);
    auto wave = std::make_shared<game::ProjectileWaveAction>();
    wave->projectileDescriptor = std::make_shared<game::ProjectileDescriptor>();
    wave->projectileDescriptor->projectileTTL = 10000;
    wave->DefaultDuration = 2;
    wave->wavefronts = 4;
    wave->projectileSpeed = 1;
    ASSERT_TRUE(Perform(*shooter, nullptr, wave));
    // The shots leave in the action's update and not in its start, so a frame has to run before
    // they are counted.
    Run(1.0f / 60);
    const auto shots = LiveShots();
    ASSERT_EQ(shots.size(), 12u) << "with no delays every wavefront leaves in one frame";
    // The first wavefront centres at -180 degrees: -195, -185 and -175.
    const float expected[] = {-195, -185, -175};
    // The fan opens 15 degrees before -180 and goes on in steps of 10. An angle maps to x by its
    // cosine and to z by its sine: -195 degrees gives about (-0.97, 0.26).
    for (int i = 0; i < 3; ++i) {
        const float angle = glm::radians(expected[i]);
        EXPECT_NEAR(shots[static_cast<std::size_t>(i)]->NormalizedDirection.x, std::cos(angle), 1e-4f) << i;
        EXPECT_NEAR(shots[static_cast<std::size_t>(i)]->NormalizedDirection.z, std::sin(angle), 1e-4f) << i;
    }
}

// Without an animation the strike falls at the start, so health is read with no time run. Both the
// neighbour and the ally stand 1 m from the target, inside the jump radius of 2, so the ally is
// spared for its side and not for its distance.
TEST_F(EnemyActions, ThunderStrikesTheTargetAndJumpsAtHalfStrengthToItsFriends) {
    auto caller = Body(at, Team::Bad);
    auto target = Body(at + glm::vec3(0, 0, 4), Team::Good);
    auto neighbour = Body(at + glm::vec3(1, 0, 4), Team::Good);
    auto ally = Body(at + glm::vec3(-1, 0, 4), Team::Bad);
    auto thunder = std::make_shared<game::ThunderAction>();
    thunder->DefaultDuration = 0.5f;
    thunder->damageMin = 4;
    // The upper end is never drawn: 4 to 5 deals exactly 4. The target keeps 96 and its friend,
    // hit for half, 98.
    thunder->damageMax = 5;
    thunder->radius = 2;
    ASSERT_TRUE(Perform(*caller, target.Get(), thunder));
    EXPECT_EQ(target->Health, 96);
    EXPECT_EQ(neighbour->Health, 98);
    EXPECT_EQ(ally->Health, 100) << "the caller's own side is spared";
}

TEST_F(EnemyActions, AThunderThatWaitsForItsCuspFallsOnTheSpotItMarkedAtTheStart) {
    // A caller with the zombies' animator, whose state holds the strike back until the cusp.
    auto caller = Body(at, Team::Bad, [](test::CrowdDummy& body) {
        body.rightHand = body.Owner().AddChild("hand");
        body.Owner().Find("Model")->GetComponent<engine::Animator>()->SetController(
            engine::AnimatorController::Load("zombie"));
    });
    auto markers = Rings();
    const glm::vec3 spot = at + glm::vec3(0, 0, 4);
    // One step stays within the strike radius of 1.5 m and one leaves it, so the same strike hits
    // in the first round and misses in the second. The caller is shared by both rounds and the
    // target is new in each.
    for (const float step : {1.0f, 2.0f}) {
        SCOPED_TRACE(step);
        auto target = Body(spot, Team::Good);
        auto thunder = std::make_shared<game::ThunderAction>();
        thunder->DefaultDuration = 2;
        thunder->AnimationName = "Burst";
        thunder->damageMin = 4;
        thunder->damageMax = 5;
        thunder->performOnCusp = true;
        thunder->strikeRadius = 1.5f;
        thunder->WarningTime = 1.2f;
        auto calling = Perform(*caller, target.Get(), thunder);
        ASSERT_TRUE(calling);
        // Just below the warning time of 1.2 s, so only a ring laid by this round's start is
        // counted.
        const auto warnings = RingsShowing(*markers, 1.1f);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NEAR(glm::distance(warnings[0], glm::vec2(spot.x, spot.z)), 0, 0.01f);
        EXPECT_EQ(target->Health, 100) << "nothing falls before the cusp";
        // The target moves off the spot while the caller winds up: within the ring it is still struck.
        target->Owner().SetWorldPosition(spot + glm::vec3(step, 0, 0));
        Step();
        calling->OnAnimationCusp();
        // The distance is measured from the marked spot, not from where the target is now: 1 m
        // away it loses 4 points, 2 m away it loses none.
        const int32_t struck = step < 1.5f ? 96 : 100;
        EXPECT_EQ(target->Health, struck);
        // An animation may send more than one cusp, so a second one must not bring a second
        // strike.
        calling->OnAnimationCusp();
        EXPECT_EQ(target->Health, struck) << "it falls once";
        // The caller has to be free again for the next round, as its action would otherwise run on
        // for the rest of its 2 s.
        caller->Interrupt();
        engine::Destroy(target->GetNode());
        // Longer than the ring's 1.2 s, so the next round starts on ground without rings.
        Run(1.3f);
    }
}

// The call asks for at least two zombies, but one free slot cuts that down to one.
TEST_F(EnemyActions, ACallerRaisesNoMoreZombiesThanItsFreeMinionSlots) {
    auto caller = Body(at, Team::Bad);
    auto target = Body(at + glm::vec3(0, 0, 2), Team::Good);
    auto call = std::make_shared<game::SpawnZombieAction>();
    call->prefabs = {engine::Content::LoadTemplate("templates/actors/zombie_walker")};
    call->countMin = 2;
    call->countMax = 3;
    call->basedOnMinions = true;
    call->maxMinions = 1;
    call->DefaultDuration = 1;
    ASSERT_TRUE(Perform(*caller, target.Get(), call));
    EXPECT_EQ(caller->MinionCount(), 1);
    // Ends the first call, so that the second is refused for want of a slot and not because an
    // action is still running.
    caller->Interrupt();
    EXPECT_FALSE(Perform(*caller, target.Get(), call)) << "no slot is free";
}

// Unlike the zombie of a call, the one dug out does not count as a minion of the one who raised
// it, and it carries no fixed reward.
TEST_F(EnemyActions, ADugOutZombieDropsNoFixedLoot) {
    auto digger = Body(at, Team::Bad);
    auto target = Body(at + glm::vec3(0, 0, 2), Team::Good);
    auto dig = std::make_shared<game::DigOutZombieAction>();
    dig->prefabs = {engine::Content::LoadTemplate("templates/actors/zombie_walker")};
    dig->DefaultDuration = 1;
    auto digging = Perform(*digger, target.Get(), dig);
    ASSERT_TRUE(digging);
    // The zombie is looked for a frame after the start, early enough that it is still deep in the
    // ground.
    Run(1.0f / 60);
    // The digger is on the same team list, but the cast passes it over, as a dummy is no zombie
    // controller. That leaves the one just raised.
    game::ZombieController* dug = nullptr;
    for (const auto& actor : crowd->GetTeamList(Team::Bad))
        if (auto* zombie = dynamic_cast<game::ZombieController*>(actor.Get())) dug = zombie;
    ASSERT_TRUE(dug);
    EXPECT_LT(dug->Owner().WorldPosition().y, digging->TargetPosition().y - 1)
        << "it climbs out from below its spot";
    EXPECT_EQ(dug->dukatsFixedReward, 0);
    EXPECT_EQ(dug->gemsFixedReward, 0);
    EXPECT_EQ(digger->MinionCount(), 0);
}

// The refused heal leaves the boss free, so the burst can follow without an interrupt. The boss is
// given no hands, which the burst has to cope with.
TEST_F(EnemyActions, ABossWithoutAConverterRefusesToHealAndAHandlessBurstStillStrikes) {
    auto boss = Body(at, Team::Bad, [](test::CrowdDummy& body) { body.type = game::ActorType::BossEnemy; });
    auto target = Body(at + glm::vec3(0, 0, 3), Team::Good);
    boss->Health = 50;
    auto heal = std::make_shared<game::RooftopBossHealAction>();
    heal->DefaultDuration = 1;
    EXPECT_FALSE(Perform(*boss, target.Get(), heal)) << "the arena has no power converter";
    EXPECT_EQ(boss->Health, 50);

    auto burst = std::make_shared<game::RooftopBossBurstAttack>();
    burst->DefaultDuration = 2;
    // The bolts fall a thirteenth of the length apart, about 0.46 m, and the last at 9/13 of it,
    // about 4.15 m. The target at 3 m is therefore within the splash of several bolts.
    burst->Length = 6;
    burst->Damage = Points(game::DamageType::Electricity, 10);
    burst->SplashRadius = 1.5f;
    auto striking = Perform(*boss, target.Get(), burst);
    ASSERT_TRUE(striking) << "the boss has no right hand";
    // The cusp begins the row of bolts and does not drop them all at once. That is why the boss is
    // striking right after it and done a second later.
    striking->OnAnimationCusp();
    EXPECT_TRUE(striking->IsStriking());
    Run(1);
    EXPECT_FALSE(striking->IsStriking()) << "all ten bolts fell";
    EXPECT_LT(target->Health, 100) << "a bolt of the line fell by the target";
}

// The target stands along x and the bystander along z. When the boss turns towards the bystander
// before the cusp, a lane that turned with it would hit the wrong one.
TEST_F(EnemyActions, ABurstWithAWarningLaysItsLaneTowardsTheTargetAndKeepsToItAsTheBossTurns) {
    auto boss = Body(at, Team::Bad, [](test::CrowdDummy& body) { body.type = game::ActorType::BossEnemy; });
    auto target = Body(at + glm::vec3(3, 0, 0), Team::Good);
    auto aside = Body(at + glm::vec3(0, 0, 3), Team::Good);
    auto markers = Rings();
    auto burst = std::make_shared<game::RooftopBossBurstAttack>();
    burst->DefaultDuration = 2;
    // Chosen for round numbers: 6.5 / 13 puts the bolts 0.5 m apart, from 0 to 4.5 m, which gives
    // the upper bound for the rings below.
    burst->Length = 6.5f;
    burst->Damage = Points(game::DamageType::Electricity, 10);
    burst->SplashRadius = 1;
    burst->WarningTime = 1.3f;
    auto striking = Perform(*boss, target.Get(), burst);
    ASSERT_TRUE(striking);
    // One ring where each of the ten bolts will fall, from the boss's feet towards the target.
    auto lane = RingsShowing(*markers, 1.2f);
    ASSERT_EQ(lane.size(), 10u);
    for (const glm::vec2 ring : lane) {
        // The second coordinate is the world's z, so a lane along x keeps it constant.
        EXPECT_NEAR(ring.y, at.z, 0.01f);
        EXPECT_GE(ring.x, at.x - 0.01f);
        EXPECT_LE(ring.x, at.x + 4.51f) << "the last bolt falls at 9/13 of the reach";
    }
    // The boss faces elsewhere by its cusp; the bolts still fall along the lane.
    boss->Owner().SetWorldRotation(glm::angleAxis(0.0f, glm::vec3(0, 1, 0)));
    striking->OnAnimationCusp();
    Run(1);
    EXPECT_FALSE(striking->IsStriking());
    EXPECT_LT(target->Health, 100);
    // The bystander is 3 m from the lane and the splash reaches 1 m, so full health means that no
    // bolt left the lane.
    EXPECT_EQ(aside->Health, 100);
}

TEST_F(EnemyActions, AHowlMarksItsLaneAheadAndPassesOverCollidersThatBelongToNoActor) {
    auto boss = Body(at, Team::Bad);
    auto target = Body(at + glm::vec3(0, 0, 3), Team::Good);
    // A bare collider on the actors' layer, halfway to the target and at the height of its
    // targeting point. The howl finds it among the bodies and must pass it over without stopping
    // there.
    auto crate = app->ActiveScene().CreateNode("crate");
    crate->layer = engine::PhysicsLayers::NameToLayer("ActorLayer");
    crate->SetWorldPosition(at + glm::vec3(0, 1, 1.5f));
    crate->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(0.5f));
    // The crate was created and moved outside the simulation. Physics has to take over its
    // position before the howl asks what lies in its way.
    engine::Physics::SyncTransforms();
    auto markers = Rings();
    auto howl = std::make_shared<game::SonicHowlAction>();
    howl->DefaultDuration = 1;
    howl->Length = 6;
    howl->WarningTime = 1.3f;
    howl->Damages = Points(game::DamageType::Claw, 12);
    auto howling = Perform(*boss, target.Get(), howl);
    ASSERT_TRUE(howling);
    // Before it howls, a lane of rings a width apart lies along its reach towards the target.
    auto lane = RingsShowing(*markers, 1.2f);
    // The pool promises no order, so the rings are sorted by distance along z before each is
    // compared with its place.
    std::sort(lane.begin(), lane.end(), [](glm::vec2 a, glm::vec2 b) { return a.y < b.y; });
    // With a reach of 6 m and 1.5 m between rings, they lie at 1.5, 3, 4.5 and 6 m. The boss's own
    // feet get none.
    ASSERT_EQ(lane.size(), 4u);
    for (std::size_t i = 0; i < lane.size(); ++i)
        EXPECT_NEAR(glm::distance(lane[i], glm::vec2(at.x, at.z + 1.5f * static_cast<float>(i + 1))), 0,
                    0.05f);
    EXPECT_EQ(target->Health, 100);
    howling->OnAnimationCusp();
    EXPECT_EQ(target->Health, 88);
}

// Two moves by one boss: the slam must reach the body ahead and not the one behind, and the
// teleport then goes to the one behind.
TEST_F(EnemyActions, ASlamHurtsWhatStandsJustAheadAndATeleportLandsBesideTheTarget) {
    auto boss = Body(at, Team::Bad);
    auto ahead = Body(at + glm::vec3(0, 0, 1.5f), Team::Good);
    auto behind = Body(at + glm::vec3(0, 0, -3), Team::Good);
    auto markers = Rings();
    auto slam = std::make_shared<game::SlamAction>();
    slam->DefaultDuration = 1;
    slam->SplashRadius = 1.5f;
    slam->WarningTime = 1.5f;
    slam->DamageDealt = Points(game::DamageType::Claw, 20);
    auto slamming = Perform(*boss, ahead.Get(), slam);
    ASSERT_TRUE(slamming);
    // Before the blow lands, a red ring already lies where it will.
    const glm::vec3 epicenter = slam->Epicenter(*boss);
    const auto warnings = RingsShowing(*markers, 1.4f);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NEAR(glm::distance(warnings[0], glm::vec2(epicenter.x, epicenter.z)), 0, 0.01f);
    EXPECT_EQ(ahead->Health, 100);
    slamming->OnAnimationCusp();
    EXPECT_LT(ahead->Health, 100);
    EXPECT_EQ(behind->Health, 100);

    // The slam's duration is not over yet, so it is cut short to let the teleport start.
    boss->Interrupt();
    auto teleport = std::make_shared<game::TeleportAction>();
    teleport->DefaultDuration = 1;
    teleport->searchAttempts = 20;
    auto jumping = Perform(*boss, behind.Get(), teleport);
    ASSERT_TRUE(jumping);
    const game::LevelTile* tile = behind->CurrentTile();
    ASSERT_TRUE(tile);
    // The bound comes to 0.48 of the tile's size around the centre of the target's tile, so the
    // boss must land on that same tile and not merely near it.
    EXPECT_LE(glm::distance(boss->Owner().WorldPosition(), tile->Center), 0.4f * 0.8f * tile->Size * 1.5f);
}

TEST_F(EnemyActions, ASpinBlockedByNothingCrossesAtMostItsReachAlongItsRingsAndRestoresTheTurning) {
    auto boss = Body(at, Team::Bad);
    auto target = Body(at + glm::vec3(0, 0, 5), Team::Good);
    // A value easily told from the 100 that the spin sets, so that the last check proves it was
    // put back and not reset to some default.
    boss->externalOrientationSmoothingFactor = 7;
    auto markers = Rings();
    auto spin = std::make_shared<game::GolfFireSpin>();
    spin->DefaultDuration = 1.5f;
    // Shorter than the 5 m to the target, so it is this limit that ends the run. With a splash of
    // 1 m the target stays out of touch and cannot block the spin.
    spin->MaxDistance = 3;
    spin->SplashRadius = 1;
    spin->SplashDamage = Points(game::DamageType::Fire, 1);
    spin->WarningTime = 1.2f;
    auto spinning = Perform(*boss, target.Get(), spin);
    ASSERT_TRUE(spinning);
    EXPECT_EQ(boss->externalOrientationSmoothingFactor, 100);
    // A ring a reach apart from the take-off to the landing, 3 m on: not up to the target 5 m away.
    auto lane = RingsShowing(*markers, 1.1f);
    // Both ends get a ring: 3 m in steps of 1 m gives rings at 0, 1, 2 and 3.
    ASSERT_EQ(lane.size(), 4u);
    std::ranges::sort(lane, {}, &glm::vec2::y);
    for (std::size_t i = 0; i < lane.size(); ++i) {
        EXPECT_NEAR(lane[i].x, at.x, 0.01f);
        EXPECT_NEAR(lane[i].y, at.z + float(i), 0.01f);
    }
    // Past the duration of 1.5 s, as the turning is given back when the spin is over.
    Run(1.7f);
    EXPECT_NEAR(glm::distance(boss->GroundPosition(), at), 3, 0.2f);
    EXPECT_EQ(boss->externalOrientationSmoothingFactor, 7);
}

// Both rows fit a converter of 50 points: 50 * 1.5 = 75 and 50 * 0.05 = 2.5. Plain rounding up
// would give 3 in the second row.
TEST_F(EnemyActions, ABossHealsFromTheNearestConverterByItsPointsTimesTheScaleRoundedToEven) {
    auto converter = engine::Instantiate(*engine::Content::LoadTemplate("templates/props/power_converter"));
    converter->SetWorldPosition(at + glm::vec3(3, 0, 0));
    // The converter has to be in place on the stage before a boss looks for the nearest one.
    Step();
    const struct {
        float scale;
        int32_t healed;
    } cases[] = {{1.5f, 75}, {0.05f, 2}};  // 2.5 rounds to the even 2
    for (const auto& [scale, healed] : cases) {
        auto boss = Body(at, Team::Bad);
        // Low enough that even the larger heal ends at 85, below the full 100, so no cap hides the
        // number.
        boss->Health = 10;
        auto heal = std::make_shared<game::RooftopBossHealAction>();
        heal->DefaultDuration = 1;
        auto healing = Perform(*boss, nullptr, heal, scale);
        ASSERT_TRUE(healing) << scale;
        healing->OnAnimationCusp();
        // Healing goes through a queue, so Health shows it only once the queue is flushed.
        boss->FlushHealthQueues();
        EXPECT_EQ(boss->Health, 10 + healed) << scale;
        engine::Destroy(boss->GetNode());
        Run(1.0f / 60);
    }
}

// There is no target, so the line follows the boss's facing along z. The far body stands 3 m
// beyond the last bolt, while the splash reaches 1 m.
TEST_F(EnemyActions, AGolfBurstStrikesFiveTimesMarchingAwayFromTheBoss) {
    auto boss = Body(at, Team::Bad);
    // The bolts fall 0, 1, 2, 3 and 4 m along a line of 8.
    auto struck = Body(at + glm::vec3(0, 0, 3), Team::Good);
    auto beyond = Body(at + glm::vec3(0, 0, 7), Team::Good);
    auto burst = std::make_shared<game::GolfFireBurst>();
    burst->DefaultDuration = 2;
    burst->Damage = Points(game::DamageType::Fire, 10);
    burst->SplashRadius = 1;
    burst->Length = 8;
    auto striking = Perform(*boss, nullptr, burst);
    ASSERT_TRUE(striking);
    striking->OnAnimationCusp();
    Run(1);
    EXPECT_FALSE(striking->IsStriking());
    EXPECT_LT(struck->Health, 100);
    EXPECT_EQ(beyond->Health, 100) << "the last bolt falls at half the line's length";
}

// All the others stand near the foe or are the boss itself, so what spares them is their side or
// type and not the distance.
TEST_F(EnemyActions, ASlamPutsItsEffectOnlyOnFoesThatAreNoBosses) {
    auto boss = Body(at, Team::Bad, [](test::CrowdDummy& body) { body.type = game::ActorType::BossEnemy; });
    auto foe = Body(at + glm::vec3(0.3f, 0, 1.5f), Team::Good);
    auto ally = Body(at + glm::vec3(-0.6f, 0, 1.5f), Team::Bad);
    auto foreignBoss = Body(at + glm::vec3(1, 0, 1.8f), Team::Good,
                            [](test::CrowdDummy& body) { body.type = game::ActorType::BossEnemy; });
    auto slam = std::make_shared<game::SlamAction>();
    slam->DefaultDuration = 1;
    slam->InflictedEffect = engine::Content::Load<game::ActorEffect>("data/effects/status-slow");
    ASSERT_TRUE(slam->InflictedEffect);
    auto slamming = Perform(*boss, foe.Get(), slam);
    ASSERT_TRUE(slamming);
    slamming->OnAnimationCusp();
    // Exactly one: the foe must not get the effect twice from a single blow.
    EXPECT_EQ(foe->ActiveEffects().size(), 1u);
    EXPECT_TRUE(ally->ActiveEffects().empty()) << "the boss's own side";
    EXPECT_TRUE(foreignBoss->ActiveEffects().empty()) << "bosses are spared";
    EXPECT_TRUE(boss->ActiveEffects().empty()) << "the boss itself";
}

// The foe stands within 1 m, where a real blow would reach it, so its full health shows that the
// taunt deals none.
TEST_F(EnemyActions, ATauntIsOnlyForShowAndWaitsForABossThatCanMove) {
    auto boss = Body(at, Team::Bad);
    auto foe = Body(at + glm::vec3(0, 0, 1), Team::Good);
    auto taunt = std::make_shared<game::TauntAction>();
    taunt->DefaultDuration = 0.5f;
    boss->ExternalStunLock = true;
    EXPECT_FALSE(Perform(*boss, foe.Get(), taunt)) << "a stunned boss cannot taunt";
    boss->ExternalStunLock = false;
    auto taunting = Perform(*boss, foe.Get(), taunt);
    ASSERT_TRUE(taunting);
    EXPECT_EQ(boss->CurrentAction.get(), taunting.get());
    // Longer than the duration of 0.5 s. No cusp is sent, so the taunt has to end by itself.
    Run(0.7f);
    EXPECT_FALSE(taunting->IsActive) << "it ends by its duration";
    EXPECT_EQ(foe->Health, 100) << "and hurts nobody";
}

// Every move that a boss of the game has, its own or one of its modifiers', played once against a
// foe 4 m ahead (a blow's 1 m): each must show, by a hurt foe, a shot in the air, a boss that moved, a zombie
// raised or an effect put on the foe. The recharge from a power converter needs the rooftops'
// arena and is played above; a call that the stage's director answers only has to start.
TEST_F(EnemyActions, EveryBossMoveOfTheGameHappens) {
    // A display name with the action itself. The shared pointers keep the actions alive after the
    // boss bodies that carried them are destroyed.
    std::vector<std::pair<std::string, std::shared_ptr<game::ActorAction>>> moves;
    std::set<std::string> seen, forTheDirector;
    // A tag is taken once, under the first owner that has it, so two bosses that share a move do
    // not have it played twice. Rules without an action are skipped, as is the recharge.
    auto take = [&](const std::string& owner, const std::shared_ptr<game::ZombieAction>& rule) {
        if (!rule || !rule->Action || rule->UniqueTag == "converter-heal") return;
        if (!seen.insert(rule->UniqueTag).second) return;
        moves.emplace_back(owner + " " + rule->UniqueTag, rule->Action);
        if (rule->NotifyStageDirector) forTheDirector.insert(moves.back().first);
    };
    // This list decides which bosses are covered: a new boss has to be added here by hand. The
    // bodies serve just to read their moves and perform none of them.
    for (const char* boss : {"zombie_boss", "zombie_bellringer", "zombie_prospector", "zombie_lumberjack",
                             "zombie_lineman", "zombie_club_pro", "zombie_gravekeeper"}) {
        auto body =
            engine::Instantiate(*engine::Content::LoadTemplate(std::string("templates/actors/") + boss));
        auto controller = body->GetComponent<game::BossController>();
        ASSERT_TRUE(controller) << boss;
        for (const auto& rule : controller->availableActions)
            take(boss, rule);
        // Melee attacks hang on the controller directly and not behind a rule. They share the set
        // of seen tags, so a tag already taken from a rule is passed over here.
        for (const auto& attack : controller->nativeMelee.customAttacks)
            if (attack && seen.insert(attack->Tag).second)
                moves.emplace_back(std::string(boss) + " " + attack->Tag, attack);
        engine::Destroy(body);
    }
    auto catalogue = engine::Content::Load<game::BossEffectIndex>("data/boss-effects");
    for (const auto& effect : catalogue->BossEffects)
        for (const auto& rule : effect->actions)
            take(effect->textContent, rule);
    // Lets the destroyed bosses leave the stage before any move is played on it.
    Run(1.0f / 60);
    // Without moves both loops below would pass without checking anything.
    ASSERT_FALSE(moves.empty());

    // A blow that falls on the ground away from the boss's arms, out of a wind-up that the camera
    // sees only as the boss's outline, rings its reach in red before it lands.
    const auto warning = [](const game::ActorAction& move) -> std::optional<float> {
        // Each type keeps a warning time of its own with no common base to ask, so they are tried
        // in turn. A new kind of move that warns has to be added here to be held to the rule.
        if (auto* line = dynamic_cast<const game::BoltLineAction*>(&move)) return line->WarningTime;
        if (auto* slam = dynamic_cast<const game::SlamAction*>(&move)) return slam->WarningTime;
        if (auto* howl = dynamic_cast<const game::SonicHowlAction*>(&move)) return howl->WarningTime;
        if (auto* thunder = dynamic_cast<const game::ThunderAction*>(&move)) return thunder->WarningTime;
        if (auto* area = dynamic_cast<const game::InflictEffectAction*>(&move)) return area->WarningTime;
        if (auto* spin = dynamic_cast<const game::GolfFireSpin*>(&move)) return spin->WarningTime;
        // Not the same as a warning of zero: a move without the field is not asked for one, while
        // a listed move with 0 comes back as a value and fails the check.
        return std::nullopt;
    };
    for (const auto& [name, asset] : moves)
        if (const auto time = warning(*asset)) EXPECT_GE(*time, 1.0f) << name << " lands unannounced";

    for (const auto& [name, asset] : moves) {
        SCOPED_TRACE(name);
        // A charge is steered by the body's own update, which a zombie has. Both have the zombies'
        // own animator, with a state for every move.
        auto animated = [](Actor& body) {
            body.Owner().Find("Model")->GetComponent<engine::Animator>()->SetController(
                engine::AnimatorController::Load("zombie"));
        };
        // Held as a plain actor, so that the rest of the loop need not know which of the two kinds
        // of body performs the move.
        engine::Ref<Actor> boss;
        if (std::dynamic_pointer_cast<game::BullRush>(asset))
            boss = Zombie(at, [&](game::ZombieController& zombie) {
                zombie.targetingCenterPoint = {0, 1, 0};
                animated(zombie);
            });
        else
            boss = Body(at, Team::Bad, [&](test::CrowdDummy& body) {
                body.type = game::ActorType::BossEnemy;
                // The body is set up to meet the needs of every move at once: native melee, both
                // hands and an animator.
                body.hasNativeMeleeAttack = true;
                body.rightHand = body.Owner().AddChild("hand");
                body.leftHand = body.Owner().AddChild("hand");
                animated(body);
            });
        // A blow needs the foe within reach.
        const bool blow = std::dynamic_pointer_cast<game::ActorMeleeUnarmedAttack>(asset) != nullptr;
        auto foe = Body(at + glm::vec3(0, 0, blow ? 1 : 4), Team::Good);
        // Taken before the move begins and compared with the count afterwards, so zombies left
        // over from earlier moves do not count as raised by this one.
        const std::size_t badBefore = crowd->GetTeamList(Team::Bad).size();
        const glm::vec3 from = boss->GroundPosition();
        // A copy is played, so the collected asset stays as it was loaded.
        auto performing = Perform(*boss, foe.Get(), asset->Copy());
        ASSERT_TRUE(performing);
        // The call only shows: the stage's director, told of it, raises the dead.
        if (forTheDirector.contains(name)) {
            engine::Destroy(boss->GetNode());
            engine::Destroy(foe->GetNode());
            continue;
        }
        bool shot = false, moved = false;
        // Up to 5 s, ended early by the first sign of a hurt foe, a shot or a move of more than 1
        // m. A move that only raises zombies or inflicts an effect runs the full time and is
        // judged after the loop. The foe is tested first, as it may have died and be gone.
        for (int frame = 0; frame < 300 && foe && foe->Health == 100 && !shot && !moved; ++frame) {
            // The cusp comes after a third of a second, and only if the move is still active,
            // since a quick one may have ended by then.
            if (frame == 20 && performing->IsActive) performing->OnAnimationCusp();
            Run(1.0f / 60);
            shot = !LiveShots().empty();
            moved = boss && glm::distance(boss->GroundPosition(), from) > 1;
        }
        const bool raised = crowd->GetTeamList(Team::Bad).size() > badBefore;
        // A foe that is gone counts as hurt. Testing that first also keeps the later terms from
        // reaching through an empty reference.
        EXPECT_TRUE(!foe || foe->Health < 100 || shot || moved || raised || !foe->ActiveEffects().empty());
        if (boss) engine::Destroy(boss->GetNode());
        if (foe) engine::Destroy(foe->GetNode());
        // Clears the air for the next move: a shot still in flight would count as the next one's
        // sign of life in its first frame.
        Run(4);
    }
}

}  // namespace

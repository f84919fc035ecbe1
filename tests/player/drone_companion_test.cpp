// The player's drone: how it keeps with the player, what its blades and its shells hit, its
// blast when it is shot down, the perk that brings one and the scrap that turns into one.
#include "player_fixture.h"

#include "effects/spawning/spawn_effects.h"
#include "enemies/drone_controller.h"
#include "enemies/zombie_action.h"
#include "engine/content/content.h"
#include "engine/physics/character_controller.h"
#include "engine/scene/application.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"
#include "player/props/drone_scrap.h"

#include <algorithm>
#include <functional>

namespace game::player_test {
namespace {

// These tests watch the drone's effects frame by frame: the distance it keeps, the health its
// targets lose and whether its node still exists. Each begins by spawning a player whose own gun
// is silent, then places a drone or lets a perk or a scrap bring one. Placed drones are tuned
// before they wake and get one frame before the test sees them. Contacts are often played by
// calling the trigger handlers directly, so no bodies have to meet. Creation and removal are
// checked after a further step.
class DroneCompanion : public PlayerTest {
protected:
    PlayerController& Martin() {
        auto& martin = SpawnPlayer("pistol");
        // With his pistol quiet, health that a zombie loses can be put down to the drone.
        martin.autoShoot = false;
        return martin;
    }

    /// The saw drone at that offset from the start, tuned before it wakes.
    DroneController& Drone(glm::vec3 offset, const std::function<void(DroneController&)>& tune = {}) {
        // The hold must span both the instantiation and the tuning: once creation is released the
        // drone wakes, and anything it reads at wake-up would miss a later change.
        app->HoldCreation();
        auto node = engine::Instantiate(*engine::Content::LoadTemplate("templates/actors/saw_drone"),
                                        start + offset, glm::quat(1, 0, 0, 0));
        auto drone = node->GetComponent<DroneController>();
        // An ASSERT would not compile here, because it returns nothing from a function that must
        // return a reference.
        EXPECT_TRUE(drone);
        if (tune) tune(*drone);
        app->ReleaseCreation();
        Step();
        return *drone;
    }

    // Height is left out, so a drone in the air measures the same as one on the floor: from (3, 5,
    // 0) to (0, 0, 4) is 5.
    static float Ground(glm::vec3 a, glm::vec3 b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

    // The pointers do not keep the drones alive, so callers gather them afresh after a step that
    // may have destroyed some.
    static std::vector<DroneController*> Drones(engine::Scene& scene) {
        std::vector<DroneController*> found;
        for (std::size_t i = 0; i < scene.RootCount(); ++i)
            if (auto root = scene.Root(i))
                for (auto& drone : root->GetComponentsInChildren<DroneController>(true))
                    found.push_back(drone.Get());
        return found;
    }
};

TEST_F(DroneCompanion, ADroneAtItsOffsetJumpsFromAfarAndFliesTheLastStretch) {
    auto& martin = Martin();
    const glm::vec3 offset(1.5f, 0, 0);
    struct Case {
        float away;
        int frames;
        bool jumps;
    };
    // The two starts lie on either side of the jump distance of 7: from 8 the drone is moved at
    // once, from 6 it has to fly.
    for (const Case c : {Case{8, 1, true}, Case{6, 180, false}}) {
        SCOPED_TRACE(c.away);
        auto& drone = Drone(offset + glm::vec3(0, 0, c.away), [&](DroneController& d) {
            d.movementType = MovementType::FixedPosition;
            d.positionOffset = offset;
            // Without actions the drone has nothing to do but move, so its position depends on its
            // movement alone.
            d.availableActions.clear();
            d.baseStats.speed = 6;
        });
        const glm::vec3 wanted = martin.GroundPosition() + offset;
        Step();
        const float after = Ground(drone.Owner().WorldPosition(), wanted);
        if (c.jumps) {
            EXPECT_LT(after, 0.01f) << "put there at once";
        } else {
            // At speed 6 a frame of 1/60 s covers 0.1, so the two frames since it woke take about
            // 0.2 off the 6 and leave well over 5.
            EXPECT_GT(after, 5) << "no jump within 7";
            // 180 frames are 3 s, ample for a stretch that takes about 1 s at speed 6.
            Step(c.frames);
            EXPECT_LT(Ground(drone.Owner().WorldPosition(), wanted), 0.2f + 0.05f);
        }
        // The drone has to be gone before the next case places its own.
        engine::Destroy(drone.GetNode());
        Step();
    }
}

TEST_F(DroneCompanion, AnOrbitingDroneCirclesThePlayerOnceInPiSecondsAtSpeedTwo) {
    auto& martin = Martin();
    auto& drone = Drone({2.5f, 0, 0}, [](DroneController& d) { d.availableActions.clear(); });
    // The tuning leaves movement and speed alone, so both come from the template; the lap time
    // below rests on them.
    ASSERT_EQ(drone.movementType, MovementType::Orbiting);
    ASSERT_FLOAT_EQ(drone.Speed(), 2);
    float travelled = 0;
    float last = drone.OrbitPhase();
    // This gives 188 frames. At 2 radians a second they turn the drone by about 6.267, some 0.017
    // short of a full circle and inside the tolerance of 0.05.
    const int frames = static_cast<int>(3.1416f * 60 + 0.5f);
    for (int i = 0; i < frames; ++i) {
        Step();
        float phase = drone.OrbitPhase();
        // The phase starts again from 0 after a full circle, which would otherwise count as a step
        // backwards. Going from 6.27 to 0.02 adds 0.02 + 6.283 - 6.27, about 0.033, the same as
        // any other frame.
        travelled += phase >= last ? phase - last : phase + 6.2831855f - last;
        last = phase;
        ASSERT_NEAR(Ground(drone.Owner().WorldPosition(), martin.GroundPosition()), drone.orbitRadius, 0.01f);
    }
    EXPECT_NEAR(travelled, 6.2831855f, 0.05f);
    EXPECT_LE(drone.OrbitPhase(), 6.2831855f);
}

TEST_F(DroneCompanion, ABladeCutsOnlyEnemiesAndCutsAgainOnEachTouch) {
    Martin();
    auto& drone = Drone({4, 0, 0}, [](DroneController& d) {
        d.availableActions.clear();
        d.movementType = MovementType::TargetChasing;
    });
    ASSERT_EQ(drone.droneWeapons.size(), 2u);
    DroneWeapon* blade = drone.droneWeapons.front().Get();
    ASSERT_TRUE(blade);
    EXPECT_EQ(blade->drone.Get(), &drone) << "loaded at wake-up";
    auto& enemy = SpawnZombie({-4, 0, 6}, 100);
    auto& friendly = SpawnZombie({-6, 0, 6}, 100);
    friendly.team = Team::Good;
    auto& neutral = SpawnZombie({-8, 0, 6}, 100);
    neutral.team = Team::Neutral;
    Step();
    for (TestZombie* other : {&friendly, &neutral}) {
        // The zombies stand far from the drone and the touch is handed to the blade directly, so
        // the team alone decides the outcome.
        blade->OnTriggerEnter(*other->Owner().GetComponent<engine::CharacterController>());
        EXPECT_EQ(other->hits, 0);
        EXPECT_EQ(other->Health, 100);
    }
    auto* collider = enemy.Owner().GetComponent<engine::CharacterController>().Get();
    blade->OnTriggerEnter(*collider);
    const int32_t once = enemy.Health;
    EXPECT_LE(once, 100 - 7) << "at least the blade's least cut";
    EXPECT_TRUE(std::ranges::any_of(enemy.ActiveEffects(), [](const auto& e) {
        return e && e->Tag == "drone-saw-slow";
    })) << "the drone's hit effect";
    // No frame passes between the two touches, so a pause between cuts of the same enemy would
    // fail here. A first cut to 93 requires 86 or less after the second.
    blade->OnTriggerEnter(*collider);
    EXPECT_LE(enemy.Health, once - 7) << "the same enemy again";
}

TEST_F(DroneCompanion, TheDronesBlastSparesThePlayersSideByDefault) {
    auto& martin = Martin();
    const int32_t health = martin.Health;
    auto& drone = Drone({1, 0, 0}, [](DroneController& d) {
        d.availableActions.clear();
        d.movementType = MovementType::TargetChasing;
    });
    ASSERT_EQ(drone.deathExplosionTeam, Team::Good);
    // The player is set 1 from the drone and this zombie about 1.12, so he is spared for his team
    // and not for being out of reach.
    auto& enemy = SpawnZombie({1.5f, 0, 1}, 100);
    // The reference empties when the drone is destroyed, so it can be tested after the blast, when
    // the plain reference must no longer be used.
    engine::Ref<DroneController> ref(&drone);
    drone.Suicide();
    // The drone does not vanish at once: it counts down first, so it can still be read here.
    EXPECT_GT(drone.ExplosionCountdown(), 0);
    Run(1);
    EXPECT_FALSE(ref) << "gone with its blast";
    EXPECT_LT(enemy.Health, 100);
    EXPECT_EQ(martin.Health, health);
}

TEST_F(DroneCompanion, ADroneChasesAndShellsTheNearestZombieAndNeverBacksOff) {
    Martin();
    auto& drone = Drone({0, 0, 3}, [](DroneController& d) {
        d.movementType = MovementType::TargetChasing;
        d.baseStats.speed = 1.5f;
    });
    auto& far = SpawnZombie({0, 0, 10}, 400);
    engine::Ref<Actor> target(&far);
    int flashes = 0;
    float nearest = 100;
    // Pressed against its target it may step aside to come unstuck, but it never backs away from
    // a target it can still close in on.
    float farthestBackoff = 0;
    // Eight seconds at 60 frames each. The gap starts at 7, and closing it to 2 at speed 1.5 takes
    // about 3.3 s, which leaves time for shelling.
    for (int i = 0; i < 8 * 60; ++i) {
        Step();
        // This counts frames in which the tube is still flashing, not shells, so only more than
        // zero means anything.
        if (drone.MuzzleCooldown() > 0) ++flashes;
        const float gap = Ground(drone.Owner().WorldPosition(), far.Owner().WorldPosition());
        if (drone.CurrentTarget == target) nearest = std::min(nearest, gap);
        // Stays 0 if the drone never backs off, which passes too; otherwise it keeps the widest
        // gap at which it did.
        if (drone.AI()->State == AIMoveState::Backoff) farthestBackoff = std::max(farthestBackoff, gap);
    }
    EXPECT_EQ(drone.CurrentTarget, target);
    EXPECT_LT(nearest, 2) << "it closed in";
    EXPECT_GT(flashes, 0) << "its shells flash its tube";
    EXPECT_LT(far.Health, 400) << "and its shells hurt";
    EXPECT_LT(farthestBackoff, 1.5f);
}

TEST_F(DroneCompanion, ItsShellsBurstAmongTheZombiesItShellsAtEveryRangeItShootsAt) {
    Martin();
    for (const float away : {3.0f, 5.0f, 7.5f}) {
        SCOPED_TRACE(away);
        // Standing still beside the player, so that only its shells can reach the zombie.
        auto& drone = Drone({2.5f, 0, 0}, [](DroneController& d) { d.baseStats.speed = 0; });
        // Sharing the drone's x makes the distance between them exactly the range under test, and
        // the high health leaves room for several hits.
        auto& zombie = SpawnZombie({2.5f, 0, away}, 1000);
        Run(4);
        EXPECT_GT(zombie.hits, 0);
        EXPECT_LT(zombie.Health, 1000);
        // Both go before the next range, or an old drone could shell the new zombie and an old
        // zombie could draw the fire.
        engine::Destroy(drone.GetNode());
        engine::Destroy(zombie.GetNode());
        Step();
    }
}

TEST_F(DroneCompanion, ThePerkBringsADroneAndTakesItAwayAgain) {
    auto& martin = Martin();
    auto effect =
        std::dynamic_pointer_cast<ActorEffect>(engine::Content::Load("data/effects/perk-saw-drone"));
    // The cast gives null if the content is of another type, so this catches a wrong asset as well
    // as an absent one.
    ASSERT_TRUE(effect);
    auto held = martin.ApplyEffect(effect);
    ASSERT_TRUE(held);
    Step();
    ASSERT_EQ(Drones(app->ActiveScene()).size(), 1u);
    Run(1);
    EXPECT_NEAR(Ground(Drones(app->ActiveScene()).front()->Owner().WorldPosition(), martin.GroundPosition()),
                2.5f, 0.05f);
    // Stopping goes through the handle that applying returned, which stands for the effect on this
    // player, not through the loaded effect.
    held->StopEffect();
    Step();
    EXPECT_TRUE(Drones(app->ActiveScene()).empty());
}

TEST_F(DroneCompanion, ScrapRisesAsADroneOnlyUnderThePlayersFoot) {
    auto& martin = Martin();
    auto node = engine::Instantiate(*engine::Content::LoadTemplate("templates/props/drone_scrap"),
                                    start + glm::vec3(3, 0, 3), glm::quat(1, 0, 0, 0));
    auto scrap = node->GetComponent<DroneScrap>();
    ASSERT_TRUE(scrap);
    // The zombie stands right on the scrap, so distance cannot be why it fails to wake it.
    auto& zombie = SpawnZombie({3, 0, 3}, 100);
    Step();
    // This touch must come before the scrap is set going: it shows that even the player's foot
    // does nothing until then.
    scrap->OnTriggerEnter(*martin.Owner().GetComponent<engine::CharacterController>());
    EXPECT_TRUE(scrap) << "a scrap that was never set going stays";
    scrap->AnimateSpawn(&martin, start + glm::vec3(3, 0, 3), {0, 0, 1}, -1, false, false, true);
    Step();
    // The scrap has to be running by now, or the zombie's touch would be ignored for the same
    // reason as the first one and prove nothing.
    ASSERT_TRUE(scrap->IsRunning);
    scrap->OnTriggerEnter(*zombie.Owner().GetComponent<engine::CharacterController>());
    Step();
    EXPECT_TRUE(scrap) << "a zombie does not wake it";
    EXPECT_TRUE(Drones(app->ActiveScene()).empty());
    scrap->OnTriggerEnter(*martin.Owner().GetComponent<engine::CharacterController>());
    Step();
    // The scrap is used up as the drone appears, so one scrap gives exactly one drone.
    EXPECT_FALSE(scrap);
    const auto drones = Drones(app->ActiveScene());
    ASSERT_EQ(drones.size(), 1u);
    EXPECT_EQ(drones.front()->team, Team::Good);
    EXPECT_TRUE(drones.front()->CurrentTile() != nullptr) << "filed with its tile";
}

}  // namespace
}  // namespace game::player_test

// The camera's jolts: a shot that strikes a body and a zombie's blow on the player shake it with
// their own impulse, and a shake moves only the picture: what counts as on screen is read from
// the camera as it stands without it, and the picture comes back to rest where it was.
#include "player/player_fixture.h"

#include "enemies/zombie_controller.h"
#include "engine/camera/camera_brain.h"
#include "engine/camera/impulse.h"
#include "engine/camera/noise.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/view.h"
#include "flow/camera/camera_follower.h"
#include "flow/feedback/feedback.h"

#include <array>

namespace game {
namespace {

std::shared_ptr<engine::ImpulseDefinition> Impulse(const std::string& name) {
    return engine::Content::Load<engine::ImpulseDefinition>("data/camera/" + name);
}

using ShakeHits = player_test::PlayerTest;

TEST_F(ShakeHits, AShotThatStrikesABodyAndAZombiesBlowOnThePlayerShakeWithTheirOwnImpulse) {
    auto& scene = app->ActiveScene();
    auto camera = scene.CreateNode("Camera");
    camera->SetActive(false);
    auto follower = camera->AddComponent<CameraFollower>();
    follower->ShakeSource = scene.CreateNode("Shake")->AddComponent<engine::ImpulseSource>();
    manager->SetWellKnown("CameraFollower", engine::Ref<GameComponent>(follower.Get()));
    auto& martin = SpawnPlayer("pistol");
    martin.autoShoot = false;
    martin.baseStats.maxHealth = 100000;
    martin.RecalculateStats(true);
    martin.Health = martin.MaxHealth();

    const auto spit = Impulse("spit");
    ASSERT_TRUE(spit && spit->rawSignal);
    DamageBlock damage;
    damage.GetDamage(DamageType::Piercing) = DamageStat(DamageType::Piercing, 1, 2);
    ProjectileDescriptor bullet;
    bullet.bulletID = ProjectileType::Bullet;
    bullet.projectileTTL = 60;
    const struct {
        const char* what;
        glm::vec3 aim;  ///< from the body's centre
        float piercing;
        bool shakes;
    } shots[] = {
        {"a shot that stops in the body", {0, 0, 0}, 0, true},
        {"a shot that goes through it", {0, 0, 0}, 1, false},
        {"a shot that misses", {0, 5, 0}, 0, false},
    };
    for (const auto& shot : shots) {
        SCOPED_TRACE(shot.what);
        auto& body = SpawnZombie({4, 0, 5}, 1000);
        Step();
        follower->ShakeSource->definition = nullptr;
        const glm::vec3 from = body.TargetingCenter + glm::vec3(-4, 0, 0);
        const glm::vec3 to = body.TargetingCenter + shot.aim;
        ASSERT_TRUE(simulator->Fire(nullptr, DamageOrigin::Environment, "test", bullet, damage, false, from,
                                    glm::normalize(to - from) * 20.0f, glm::vec3(0), shot.piercing, false,
                                    false, false, 1, nullptr, nullptr, nullptr, 0, spit));
        Run(1);
        EXPECT_EQ(body.hits, shot.aim == glm::vec3(0) ? 1 : 0);
        EXPECT_EQ(follower->ShakeSource->definition, shot.shakes ? spit : nullptr);
        engine::Destroy(body.GetNode());
        Step();
    }

    // The walker's claw on the player shakes with the walker's own impulse, a brute's harder.
    for (const char* kind : {"zombie_walker", "zombie_brute"}) {
        SCOPED_TRACE(kind);
        app->HoldCreation();
        auto node =
            engine::Instantiate(*engine::Content::LoadTemplate(std::string("templates/actors/") + kind));
        node->SetWorldPosition(start + glm::vec3(0, 0, 1.5f));
        app->ReleaseCreation();
        auto zombie = node->GetComponent<ZombieController>();
        ASSERT_TRUE(zombie && zombie->cameraShakeDefinition && zombie->cameraShakeDefinition->rawSignal);
        follower->ShakeSource->definition = nullptr;
        const int32_t before = martin.Health;
        for (int frame = 0; frame < 8 * 60 && martin.Health == before; ++frame)
            Step();
        ASSERT_LT(martin.Health, before) << "the zombie never struck";
        EXPECT_EQ(follower->ShakeSource->definition, zombie->cameraShakeDefinition);
        engine::Destroy(zombie->GetNode());
        Run(1);
    }
    EXPECT_GT(Impulse("heavy-blow")->amplitudeGain, Impulse("blow")->amplitudeGain);
}

class ShakeOnScreen : public test::FlowTest {};

/// What the rules count as on screen, all of it.
struct Bounds {
    glm::vec3 center;
    float radius;
    std::array<glm::vec3, 4> ground;
    glm::ivec2 low, high;
    bool operator==(const Bounds&) const = default;
};

Bounds BoundsOf(const GameRegistry& manager) {
    return {manager.CameraGroundCenter, manager.CameraGroundRadius, manager.CameraGroundBounds,
            manager.TileBoundAA, manager.TileBoundBB};
}

TEST_F(ShakeOnScreen, AnExplosionShakesThePictureButNotWhatCountsAsOnScreenAndThePictureComesBackToRest) {
    auto manager = EnterGameplay(WarpedRun(0));
    ASSERT_TRUE(manager);
    ASSERT_TRUE(manager->MainCamera);
    auto brain = manager->MainCamera->Owner().GetComponent<engine::CameraBrain>();
    ASSERT_TRUE(brain);
    // The stage's introduction flies the camera in; then it follows the character, standing.
    auto follower = manager->CameraController();
    for (int frame = 0; frame < 30 * 60 && follower->AnimationMode() != CameraAnimationMode::NONE; ++frame)
        Step();
    ASSERT_EQ(follower->AnimationMode(), CameraAnimationMode::NONE);
    Step(3 * 60);
    ASSERT_FALSE(brain->IsBlending());
    // The character of the cut-scene has given way to the one that plays.
    auto player = manager->PlayerCharacter();
    ASSERT_TRUE(player);
    engine::Node& lens = manager->MainCamera->Owner();
    const glm::vec3 rest = lens.WorldPosition();
    const glm::quat restTurn = lens.WorldRotation();
    const glm::vec3 standing = player->Owner().WorldPosition();
    const Bounds steady = BoundsOf(*manager);
    // What turns to face the camera (coins and items on the ground, marks) faces it as it stands.
    const glm::quat facing = follower->FlatForwardRotation();

    const auto explosion = Impulse("explosion");
    ASSERT_EQ(engine::Impulses::Count(), 0u);
    manager->View().Shake(explosion);
    ASSERT_EQ(engine::Impulses::Count(), 1u);
    float furthest = 0, turned = 0;
    for (int frame = 0; frame < 30; ++frame) {
        Step();
        furthest = std::max(furthest, glm::distance(lens.WorldPosition(), rest));
        turned = std::max(turned, 1 - std::abs(glm::dot(lens.WorldRotation(), restTurn)));
        EXPECT_GT(std::abs(glm::dot(follower->FlatForwardRotation(), facing)), 1 - 1e-6f)
            << "frame " << frame;
        ASSERT_LT(glm::distance(player->Owner().WorldPosition(), standing), 1e-6f)
            << "the character moved: no steady view to hold";
        EXPECT_EQ(BoundsOf(*manager), steady) << "frame " << frame;
    }
    // The player feels it, and does not lose the fight: the picture slides by less than a metre.
    EXPECT_GT(furthest, 0.1f);
    EXPECT_LT(furthest, 1.0f);
    EXPECT_GT(turned, 1e-6f) << "the shake turns the picture too";

    Step(static_cast<int>(explosion->Duration() * 60) + 2);
    EXPECT_EQ(engine::Impulses::Count(), 0u);
    EXPECT_LT(glm::distance(lens.WorldPosition(), rest), 1e-4f);
    EXPECT_GT(std::abs(glm::dot(lens.WorldRotation(), restTurn)), 1 - 1e-6f);
    EXPECT_EQ(BoundsOf(*manager), steady);
}

}  // namespace
}  // namespace game

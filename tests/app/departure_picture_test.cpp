// How zombies leave a generated graveyard stage, drawn from the game's camera for looking at: a
// frozen walker shattering, a burning one falling to cinders, and the acid puddle a spitter spills
// when it bursts. The pictures are written into the test's scratch folder.
#include "app/picture_rig.h"
#include "engine/content/content.h"
#include "engine/graphics/camera.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "flow/feedback/pooled_particle_effect.h"
#include "flow/level/hazards/ground_hazard.h"

#include "enemies/crowd_fixture.h"

#include <gtest/gtest.h>

#include <iostream>
#include <string>

namespace test {
namespace {

// Kills zombies in different states on a generated stage and saves pictures of what each leaves
// behind. SetUp adds to the crowd fixture a picture, light, the effect pools that the manager
// draws on, and a camera aimed at one spot of the path. Make places bodies around that same spot,
// so it needs SetUp's focus. From there the test alternates Hit, Play and Shoot: Play alone moves
// the game on, and Shoot records the state it reached.
class DeparturePicture : public CrowdTest {
protected:
    void SetUp() override {
        CrowdTest::SetUp();
        std::string error;
        picture = platform::Picture::Open(540, 960, true, error);
        ASSERT_TRUE(picture) << error;
        app->SetHasPicture(true);
        engine::Scene& scene = app->ActiveScene();
        LightTheGraveyard(scene, false);
        auto effects = engine::Instantiate(*engine::Content::LoadTemplate("templates/presentation/effects"));
        auto pool = [&](const char* name) {
            // A name that the template lacks is reported and gives a null pool, and the set-up
            // goes on; an ASSERT could not be used in a lambda that returns a value.
            auto node = effects->Find(name);
            EXPECT_TRUE(node) << name;
            return node ? node->GetComponent<game::ParticleEffectPool>() : nullptr;
        };
        manager->IceShatterEffect = pool("Ice Shatter");
        manager->DirectionalIceShatterEffect = pool("Directional Ice Shatter");
        manager->FireCinderEffect = pool("Fire Cinders");
        manager->DirectionalCinderEffect = pool("Directional Cinders");
        // The third tile of the path; the camera and the bodies are both placed from its centre,
        // so the bodies stay in view if the stage's layout changes.
        focus = CenterOf(*Path()[2]);
        auto camera = scene.CreateNode("Main Camera");
        camera->tag = "MainCamera";
        camera->AddComponent<engine::Camera>();
        Aim(*camera, GameCameraEye(focus, 13), focus);
    }

    engine::Ref<game::ZombieController> Make(const char* kind, glm::vec3 offset) {
        auto original = engine::Content::LoadTemplate(std::string("templates/actors/") + kind);
        app->HoldCreation();
        auto node = engine::Instantiate(*original);
        // Set while creation is held, so that the zombie already stands in its place when creation
        // is released.
        node->SetWorldPosition(focus + offset);
        app->ReleaseCreation();
        auto zombie = node->GetComponent<game::ZombieController>();
        EXPECT_TRUE(zombie) << kind;
        if (zombie) bodies.emplace_back(zombie.Get());
        return zombie;
    }

    std::vector<engine::Ref<game::GroundHazardController>> Puddles() const {
        // Gathered afresh on each call, since puddles appear during play. The caller gets a list
        // of its own, which stays valid if an update changes the scene's nodes.
        std::vector<engine::Ref<game::GroundHazardController>> found;
        const engine::Scene& scene = app->ActiveScene();
        for (std::size_t i = 0; i < scene.RootCount(); ++i)
            for (const auto& puddle :
                 scene.Root(i)->GetComponentsInChildren<game::GroundHazardController>(false))
                found.push_back(puddle);
        return found;
    }

    /// Runs the frames as the game would, the puddles with them.
    void Play(double seconds) {
        // Adding a half rounds to the nearest frame instead of cutting down: 0.05 s gives 3
        // frames, 0.15 s gives 9 and 1.2 s gives 72.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) {
            Step();
            // Looked up after the step, so a puddle spilled in this very frame is updated too.
            for (const auto& puddle : Puddles())
                if (puddle) puddle->ForceUpdate();
        }
    }

    void Shoot(const std::string& name) {
        picture->PumpEvents(*app);
        picture->Draw(*app);
        PictureRig::Save(picture->ReadFrame(), name);
    }

    static void Hit(game::Actor& body, int32_t points, game::DamageType type, glm::vec3 direction) {
        // The blow lands at the body's own targeting centre, so wherever Make put the body, only
        // points, type and direction differ between hits.
        body.Damage(body.TargetingCenter, direction, nullptr, &body, game::Team::Good, points, false, type,
                    game::DamageSource::Projectile, game::DamageOrigin::WeaponDirect, "test-gun", 1);
    }

    std::unique_ptr<platform::Picture> picture;
    glm::vec3 focus{};
};

TEST_F(DeparturePicture, AFrozenWalkerShattersABurningOneFallsToCindersAndASpitterSpillsAcid) {
    // Each picture a moment after the blow: the burst at its height, then what lies on the ground.
    auto film = [&](const std::string& name) {
        // The waits add up: the pictures come 0.05, 0.2 and 0.7 s after the blow.
        Play(0.05);
        Shoot(name + "_1");
        Play(0.15);
        Shoot(name + "_2");
        Play(0.5);
        Shoot(name + "_3");
    };
    auto frozen = Make("zombie_walker", {-1, 0, 0});
    ASSERT_TRUE(frozen);
    Play(0.3);
    Hit(*frozen, 12, game::DamageType::Ice, {0, 1, 0});
    Play(0.3);
    // The reference is tested first because it turns false once its body is destroyed; a walker
    // killed by the 12 points would fail here instead of being read.
    ASSERT_TRUE(frozen && frozen->IsFrozen());
    Shoot("departure_frozen");
    // Piercing, not ice, and the same blow that ends the burning walker below: the difference
    // between shards and cinders therefore comes from the state the body was in.
    Hit(*frozen, 1000, game::DamageType::Piercing, {0, 1, 0});
    film("departure_shatter");
    // By now film has played 42 frames, the time the body has to disappear.
    EXPECT_FALSE(frozen) << "the frozen body is gone with its burst";

    auto burning = Make("zombie_walker", {1, 0, 0});
    ASSERT_TRUE(burning);
    Play(0.3);
    Hit(*burning, 5, game::DamageType::Fire, {0, 1, 0});
    Play(0.3);
    ASSERT_TRUE(burning && burning->IsOnFire());
    Shoot("departure_burning");
    Hit(*burning, 1000, game::DamageType::Piercing, {0, 1, 0});
    film("departure_cinders");
    EXPECT_FALSE(burning) << "the burning body is gone with its cinders";

    // Placed on the middle line, between the spots where the two walkers stood.
    auto spitter = Make("zombie_spitter", {0, 0, 1});
    ASSERT_TRUE(spitter);
    Play(0.3);
    // Killed without a Hit, so the acid has to come from the spitter's own death and not from a
    // damage type.
    spitter->NeutralKill();
    Play(1.2);
    EXPECT_FALSE(Puddles().empty()) << "the spitter's burst spills its acid";
    Shoot("departure_acid_puddle");
    // Another 120 frames, to show how the puddle looks 3.2 s after the kill; this last picture is
    // only for looking at, with no check on the puddle's age.
    Play(2);
    Shoot("departure_acid_puddle_later");
    std::cout << "departure pictures in " << testing::TempDir() << "\n";
}

}  // namespace
}  // namespace test

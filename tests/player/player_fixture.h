// A small gameplay scene for the player's tests: a game manager without a stage, the projectile
// simulator of the game's scene, Martin from his template and zombies to shoot at, all updated
// every frame as the stage would update them.
#pragma once
#include "actors/core/actor.h"
#include "effects/powerups/powerup_pickup.h"
#include "enemies/crowd_control.h"
#include "engine/content/content.h"
#include "engine/graphics/camera.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/layers.h"
#include "engine/scene/input.h"
#include "flow/feedback/pooled_particle_effect.h"
#include "flow/flow_fixture.h"
#include "flow/manager/game_manager.h"
#include "levelgen/level_tile.h"
#include "levelgen/room_generator.h"
#include "levelgen/stage_fixture.h"
#include "player/input/touch_joystick.h"
#include "player/player_controller.h"
#include "player/projectiles/bullet_hell.h"
#include "player/weapons/weapon_controller.h"
#include "presentation/presentation_fixture.h"

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include <string>
#include <vector>

namespace game::player_test {

/// A zombie of the test: an actor of the bad side with a body that shots can hit.
class TestZombie : public Actor {
public:
    int hits = 0;
    void Freeze() { frozenOverride = true; }

protected:
    void HandleHit(glm::vec3 position, glm::vec3 direction, Actor* shooter, Actor* target, int32_t damage,
                   DamageType type, DamageSource source, DamageOrigin origin) override {
        ++hits;
        Actor::HandleHit(position, direction, shooter, target, damage, type, source, origin);
    }
};

/// Stands in for the pre-start panel, hidden: the stage's components update.
class HiddenPreStart : public GameComponent {
public:
    bool SingleInstance() const override { return true; }
};

class PlayerTest : public test::FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        EnterScene("GameplayScene");
        auto& scene = app->ActiveScene();
        manager = scene.CreateNode("GameManager")->AddComponent<GameManager>();
        manager->UseVitalKinds({"BulletHell"});
        generator = scene.CreateNode("Room Generator")->AddComponent<RoomGenerator>();
        StageInputs inputs;
        inputs.SessionSeed = 8;
        // A stage without zombies of its own: each test places the ones it shoots at.
        inputs.RootWorld = test::GraveyardWorld();
        inputs.RootWorld->EnemySpawning = {};
        inputs.RootWorld->BossSpawning = {};
        EXPECT_TRUE(generator->Generate(inputs));
        start = generator->StartTile ? generator->StartTile->Center : glm::vec3(0);
        // A camera above the start as the game's: the stage shows and updates the tiles it sees.
        auto camera = scene.CreateNode("Main Camera");
        camera->tag = "MainCamera";
        auto lens = camera->AddComponent<engine::Camera>();
        camera->SetLocalPose(start + glm::vec3(0, 16, -9),
                             glm::quatLookAtLH(glm::normalize(glm::vec3(0, -16, 9)), glm::vec3(0, 1, 0)));
        manager->MainCamera = lens;
        auto panel = scene.CreateNode("PreStart")->AddComponent<HiddenPreStart>();
        manager->SetWellKnown("PreStartPanel", panel);
        // The gameplay scene's crowd, projectiles and pickups, without its view.
        scene.CreateNode("Crowd")->AddComponent<CrowdControl>();
        auto bullets = engine::Instantiate(*engine::Content::LoadTemplate("templates/run/bullet_hell"));
        if (auto markers = bullets->Find("Landing Markers"))
            manager->MortarMarkerPool = markers->GetComponent<ParticleEffectPool>();
        auto pickups = engine::Instantiate(*engine::Content::LoadTemplate("templates/pickups/pools"));
        if (auto powerups = pickups->Find("Powerups"))
            manager->PowerupPool = powerups->GetComponent<PowerupPickupPool>();
        Step();
        simulator = manager->BulletHellComponent();
    }

    /// Martin, whom the manager made from his template, at the stage's start facing +z, holding
    /// the weapon of that tag.
    PlayerController& SpawnPlayer(const std::string& weaponTag = "pistol") {
        auto player = manager->PlayerCharacter();
        EXPECT_TRUE(player);
        player->TeleportTo(start);
        player->EquipWeapon(engine::Content::LoadTemplate("templates/weapons/" + weaponTag), 1);
        Step();
        return *player;
    }

    /// A zombie of the bad side at that offset from the start.
    TestZombie& SpawnZombie(glm::vec3 offset, int32_t health = 100, float importance = 1) {
        const glm::vec3 position = start + offset;
        app->HoldCreation();
        auto node = app->ActiveScene().CreateNode("zombie");
        node->layer = engine::PhysicsLayers::NameToLayer("ActorLayer");
        node->SetWorldPosition(position);
        auto controller = node->AddComponent<engine::CharacterController>();
        controller->SetRadius(0.45f);
        controller->SetHeight(1.8f);
        controller->SetCenter({0, 0.9f, 0});
        auto zombie = node->AddComponent<TestZombie>();
        zombie->team = Team::Bad;
        zombie->type = ActorType::BasicEnemy;
        zombie->targetingCenterPoint = {0, 1.1f, 0};
        zombie->baseStats.maxHealth = health;
        zombie->baseStats.painChance = 0;
        zombie->targetImportance = importance;
        app->ReleaseCreation();
        return *zombie;
    }

    /// The movement stick, as the controls' template would place it, without its pictures.
    TouchJoystick& Stick() {
        if (!stick) {
            stick = app->ActiveScene().CreateNode("Stick")->AddComponent<TouchJoystick>();
            stick->ForceShow = true;
            Step();
        }
        return *stick;
    }

    void Drive(GameComponent* component) {
        if (!driver) driver = test::Drive(*app, {});
        driver->components.emplace_back(component);
    }

    void Run(float seconds) { Step(static_cast<int>(seconds * 60 + 0.5f)); }

    engine::Ref<GameManager> manager;
    engine::Ref<BulletHell> simulator;
    engine::Ref<test::ComponentDriver> driver;
    engine::Ref<RoomGenerator> generator;
    engine::Ref<TouchJoystick> stick;
    glm::vec3 start{0};
};

}  // namespace game::player_test

// A generated graveyard stage in a playing scene with its game manager and crowd, where tests put
// zombies and other actors on the path's tiles and run frames as the game would.
#pragma once
#include "account/account.h"
#include "enemies/crowd_control.h"
#include "enemies/zombie_ai.h"
#include "enemies/zombie_controller.h"
#include "engine/animation/animator.h"
#include "engine/animation/controller.h"
#include "engine/physics/character_controller.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "flow/flow_fixture.h"
#include "flow/manager/game_manager.h"
#include "flow/session/difficulty_scaling.h"
#include "flow/session/play_session.h"
#include "levelgen/level_tile.h"
#include "levelgen/room_generator.h"
#include "levelgen/stage_fixture.h"
#include "levelgen/tile_descriptor.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace test {

/// A body that counts its deaths and may act on them.
/// Stands in for the pre-start panel, hidden: the stage's components update.
class PastPreStart : public game::GameComponent {
public:
    bool SingleInstance() const override { return true; }
};

class CrowdDummy : public game::Actor {
public:
    int deaths = 0;
    std::function<void(CrowdDummy&)> onDeath;

protected:
    void HandleDeath() override {
        ++deaths;
        Actor::HandleDeath();
        if (onDeath) onDeath(*this);
    }
};

inline constexpr const char* kZombieTestController = R"({
    "parameters": {"Moving": "bool", "MoveSideways": "float", "MoveForward": "float", "Dead": "bool",
                   "AttackSpeed": "float", "Falling": "bool"},
    "layers": [{
        "default": "Idle",
        "states": {
            "Idle": {"loop": true, "clip": {"length": 1}},
            "Walk": {"loop": true, "clip": {"length": 1}},
            "Dead": {"clip": {"length": 1}}
        }
    }]
})";

class CrowdTest : public FlowTest {
protected:
    /// The seed of the graveyard stage that the bodies stand on.
    int32_t stageSeed = 7;

    void SetUp() override {
        FlowTest::SetUp();
        EnterScene("GameplayScene");
        auto& scene = app->ActiveScene();
        app->HoldCreation();
        manager = scene.CreateNode("GameManager")->AddComponent<game::GameManager>();
        manager->UseVitalKinds({});
        app->ReleaseCreation();
        // The tests run the frame themselves: the crowd, then every body.
        manager->SetEnabled(false);
        // The stage is past its pre-start: a stand-in fills the pre-start panel's place.
        manager->SetWellKnown("PreStartPanel", scene.CreateNode("PreStart")->AddComponent<PastPreStart>());
        generator = scene.CreateNode("Room Generator")->AddComponent<game::RoomGenerator>();
        game::StageInputs inputs;
        inputs.SessionSeed = stageSeed;
        inputs.RootWorld = GraveyardWorld();
        inputs.StageGraphOverrides["stage_length"] = 8;
        inputs.StageGraphOverrides["stage_width"] = 4;
        ASSERT_TRUE(generator->Generate(inputs));
        // The player's character sits this out: the tests bring their own bodies, and where it
        // stands, at the map's centre, is the exit's way out, which ends the stage once it is clear.
        if (auto player = manager->PlayerCharacter<game::Actor>()) player->Owner().SetActive(false);
        // The tests bring their own zombies: the stage's own leave before the crowd gathers.
        for (const auto& zombie : generator->GeneratedZombies) {
            if (!zombie) continue;
            if (game::LevelTile* tile = zombie->CurrentTile()) {
                std::erase(tile->Actors, engine::Ref<game::Actor>(zombie.Get()));
                for (auto& team : tile->Teams)
                    std::erase(team, engine::Ref<game::Actor>(zombie.Get()));
                tile->EnemyCount = 0;
            }
            engine::Destroy(zombie->GetNode());
        }
        generator->GeneratedZombies.clear();
        Step();
        crowd = scene.CreateNode("Crowd")->AddComponent<game::CrowdControl>();
        manager->TileBoundAA = {0, 0};
        manager->TileBoundBB = {99, 99};
        driver = app->AddSystem(engine::FramePhase::Update, [this] {
            if (crowd) crowd->ForceUpdate();
            auto current = bodies;
            for (const auto& body : current)
                if (game::Actor* live = body.Get(); live && !live->IsUnregistered()) live->ForceUpdate();
        });
    }
    void TearDown() override {
        game::GameManager::ClearSessionStatic();
        driver = {};
        FlowTest::TearDown();
    }

    /// The tiles of the main path in walking order.
    const std::vector<game::LevelTile*>& Path() const { return generator->TilePath; }
    glm::vec3 CenterOf(const game::LevelTile& tile) const { return tile.Center; }

    /// An awake body of kind T at the position, configured before it wakes.
    template <typename T>
    engine::Ref<T> Spawn(glm::vec3 position, game::Team team, const std::function<void(T&)>& configure = {}) {
        app->HoldCreation();
        auto node = app->ActiveScene().CreateNode(team == game::Team::Bad ? "zombie" : "body");
        node->SetWorldPosition(position);
        auto model = node->AddChild("Model");
        auto animator = model->AddComponent<engine::Animator>();
        animator->SetController(
            engine::AnimatorController::Parse(kZombieTestController, "test", "zombie.json"));
        node->AddComponent<engine::CharacterController>();
        auto body = node->AddComponent<T>();
        body->team = team;
        body->type = team == game::Team::Bad ? game::ActorType::BasicEnemy : game::ActorType::Player;
        body->baseStats.painChance = 0;
        body->baseStats.maxHealth = 100;
        if constexpr (std::is_base_of_v<game::ZombieController, T>) body->statFuzzing = 0;
        if (configure) configure(*body);
        app->ReleaseCreation();
        bodies.emplace_back(body.Get());
        return body;
    }
    engine::Ref<game::ZombieController> Zombie(
        glm::vec3 position, const std::function<void(game::ZombieController&)>& configure = {}) {
        return Spawn<game::ZombieController>(position, game::Team::Bad, configure);
    }

    /// A run in the stage's world, for the rewards of kills.
    game::PlaySession& StartRun() {
        auto run =
            std::make_shared<game::PlaySession>("realistic-warped", game::DifficultyScaling::Normal(), 100,
                                                false, 1234, game::Account::MyAccount(), nullptr, false, "");
        game::GameManager::SetSession(run, false);
        return *run;
    }

    void Run(float seconds) { Step(static_cast<int>(seconds * 60 + 0.5f)); }

    engine::Ref<game::GameManager> manager;
    engine::Ref<game::RoomGenerator> generator;
    engine::Ref<game::CrowdControl> crowd;
    std::vector<engine::Ref<game::Actor>> bodies;
    engine::Subscription driver;
};

}  // namespace test

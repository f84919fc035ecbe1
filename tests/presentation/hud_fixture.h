// A gameplay scene for the run's interface: a game manager past its start-up, a player character
// that is an actor, a run, and the interface's own templates copied in from the content.
#pragma once
#include "account/account.h"
#include "account/user_account.h"
#include "actors/actor_fixture.h"
#include "engine/animation/animator.h"
#include "engine/animation/controller.h"
#include "engine/content/content.h"
#include "engine/content/type_info.h"
#include "flow/flow_fixture.h"
#include "flow/manager/game_manager.h"
#include "flow/session/difficulty_scaling.h"
#include "flow/session/play_session.h"
#include "presentation/overlays/pre_start_panel.h"

#include <memory>
#include <string>

namespace test {

/// The one vital kind of these scenes: the manager's start-up ends once it is up.
class HudTestVital : public game::GameComponent {
public:
    static void Describe(engine::TypeInfo<HudTestVital>&) {}
    bool SingleInstance() const override { return true; }
};

class HudTest : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        EnterScene("GameplayScene");
        auto& scene = app->ActiveScene();
        manager = scene.CreateNode("GameManager")->AddComponent<game::GameManager>();
        manager->UseVitalKinds({"HudTestVital"});
        // A pre-start panel without an interface: the run is past its pre-start phase.
        scene.CreateNode("PreStart")->AddComponent<game::PreStartPanel>();
        app->HoldCreation();
        auto node = scene.CreateNode("Player");
        auto model = node->AddChild("Model");
        model->AddComponent<engine::Animator>()->SetController(engine::AnimatorController::Parse(
            game::actor_test::kActorController, "test", "test.animator.json"));
        player = node->AddComponent<game::actor_test::DummyActor>();
        model->AddComponent<game::ActionTriggerListener>()->target = player;
        player->baseStats.painChance = 0;
        app->ReleaseCreation();
        manager->SetWellKnown("PlayerController", player);
        scene.CreateNode("Vital")->AddComponent<HudTestVital>();
        account().BrandNew = false;
    }

    game::UserAccount& account() { return game::Account::MyAccount(); }

    /// A run of the world at a stage, made current.
    game::PlaySession& Run(const std::string& world = "realistic-warped", int stage = 0) {
        session = std::make_shared<game::PlaySession>(world, game::DifficultyScaling::Normal(), stage, 100,
                                                      false, 7, account(), nullptr, false, "frag-grenade");
        game::GameManager::SetSession(session, false);
        return *session;
    }

    /// A copy of an interface template in the scene.
    engine::Ref<engine::Node> Copy(const std::string& path) {
        return engine::Instantiate(*engine::Content::LoadTemplate(path));
    }

    engine::Ref<game::GameManager> manager;
    engine::Ref<game::actor_test::DummyActor> player;
    std::shared_ptr<game::PlaySession> session;
};

}  // namespace test

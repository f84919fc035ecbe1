#pragma once
#include "account/account.h"
#include "account/account_fixture.h"
#include "core/core_hooks.h"
#include "core/data/data_manager.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "flow/manager/game_manager.h"
#include "flow/session/difficulty_scaling.h"
#include "flow/session/play_session.h"
#include "flow/session/session_tracker.h"
#include "flow/startup/game_constants.h"
#include "flow/startup/game_scenes.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace test {

/// A device with an empty store, the game's own data and a running application whose active
/// scene is named as a playing scene. The current run and tracker go with the application.
class FlowTest : public AccountTest {
protected:
    void SetUp() override {
        AccountTest::SetUp();
        std::vector<engine::ContentIssue> issues;
        game::DataManager::Install(game::DataManager::LoadFromContent(&issues));
        for (const auto& issue : issues)
            ADD_FAILURE() << issue.Text();
        app = std::make_unique<engine::Application>();
        game::InstallCoreHooks();
        game::Account::MyAccount();
    }
    void TearDown() override {
        app.reset();
        AccountTest::TearDown();
    }

    /// How many live components of that kind the active scene holds, hidden ones too.
    template <typename T>
    int Count() {
        int found = 0;
        auto& scene = app->ActiveScene();
        for (std::size_t i = 0; i < scene.RootCount(); ++i)
            for (const auto& component : scene.Root(i)->GetComponentsInChildren<T>(true))
                if (component) ++found;
        return found;
    }
    /// Makes the active scene a fresh one of that name, built by `build`.
    void EnterScene(const std::string& name, std::function<void(engine::Scene&)> build = {}) {
        app->AddScene(name, [build](engine::Scene& scene) {
            if (build) build(scene);
        });
        app->LoadScene(name);
        Step();
    }
    /// A normal run of realistic-warped at that stage, with a fixed seed and the starting powerup.
    static std::shared_ptr<game::PlaySession> WarpedRun(int stage) {
        auto run = std::make_shared<game::PlaySession>(
            "realistic-warped", *game::DifficultyScaling::Levels()[0], 100, false, 4242,
            game::Account::MyAccount(), nullptr, false, game::GameConstants::StartingPowerup);
        run->Stage = stage;
        return run;
    }
    /// Starts the gameplay scene on that run and steps until its vital kinds are up; none when
    /// they do not come up within 60 frames.
    engine::Ref<game::GameManager> EnterGameplay(std::shared_ptr<game::PlaySession> run,
                                                 bool preStart = false) {
        game::RegisterGameScenes(*app);
        game::GameManager::SetSession(std::move(run), preStart);
        app->LoadScene(game::GameConstants::GameplaySceneName);
        for (int frame = 0; frame < 60; ++frame) {
            Step();
            auto manager = game::GameManager::GetInstance();
            if (manager && manager->AreVitalsInitialized()) return manager;
        }
        return {};
    }
    void Step(int frames = 1, double seconds = 1.0 / 60) {
        for (int i = 0; i < frames; ++i)
            app->Step(seconds);
    }

    std::unique_ptr<engine::Application> app;
};

}  // namespace test

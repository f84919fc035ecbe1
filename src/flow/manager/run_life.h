#pragma once
#include "account/storage/storage_provider.h"
#include "engine/scene/routine.h"

#include <memory>
#include <optional>
#include <string>

namespace game {

class GameManager;
class PlaySession;
class WorldDescriptor;

/// The run's life as its manager leads it: a run starts (fresh or from a saved one), goes on to
/// the next stage behind the curtain and, where the pacing allows, an interstitial, stops at a
/// checkpoint, restarts, and returns to the home base or the front end; each step ends in a scene
/// load. The manager owns it, and its routines run on the manager. The run itself is the
/// current run's (`CurrentRun`).
class RunLife {
public:
    explicit RunLife(GameManager& manager) : manager(manager) {}
    RunLife(const RunLife&) = delete;
    RunLife& operator=(const RunLife&) = delete;

    /// A fresh home-base session.
    static std::shared_ptr<PlaySession> MakeHomeBaseSession();
    void ClearSession();
    void PrepareForSceneSwitching();
    void StartGameplay(const WorldDescriptor& world, std::optional<Json> savedGame, bool legendaryStart);
    void FreshStart(bool legendaryStart);
    void OnNextStage();
    void CheckpointLeave();
    void OnRestart();
    void ReturnToFrontEnd();
    void CheckForADBeforeNextLevel();
    void ClapperboardToNext();
    /// Loads a playing scene behind a held activation, two frames later.
    void LoadScene(const std::string& sceneName);
    /// The common end of several transitions: a home-base session and the home base scene.
    void GoToHomeBase();

private:
    engine::Routine NextStageRoutine();
    engine::Routine LoadSceneRoutine(std::string sceneName);

    GameManager& manager;
};

}  // namespace game

#pragma once
#include "engine/scene/object.h"
#include "engine/scene/routine.h"

#include <utility>
#include <vector>

namespace engine {
class Component;
}  // namespace engine

namespace game {

class GameManager;
class PlaySession;

/// A weighted rarity entry of a weapon offer: (`GeneralRarity` as its number, weight).
using RarityWeights = std::vector<std::pair<int, int>>;

/// The stage as its manager plays it: the opening routines (the camera's introduction, the
/// pre-start panel, the rating prompt, the checkpoint question and the offers that wait at the
/// start), the clear and the objectives, the exit, level-ups and weapon offers, game over and
/// resurrection, and the pause for a dialog. The manager owns it, and its routines run on the
/// manager, so that they end with the scene.
class StageFlow {
public:
    explicit StageFlow(GameManager& manager) : manager(manager) {}
    StageFlow(const StageFlow&) = delete;
    StageFlow& operator=(const StageFlow&) = delete;

    /// The stage stands: the objective sweep has run; starts the opening and the first clear check.
    void Begin();
    void AddObjective(engine::Ref<engine::Component> objective) {
        stageObjectiveComponents.push_back(objective);
    }
    /// The frame's part of the stage: the player's death, then the objectives still open.
    void CheckGameOver();
    void CheckObjectives();

    bool IsStageCleared() const { return stageCleared && stageObjectivesCleared; }
    bool IsStageObjectivesCleared() const { return stageObjectivesCleared; }
    bool IsStageEnded() const { return stageEnded; }
    void NotifyStageCleared(bool overrideClear, bool overrideOtherObjectives, bool announce);
    void NotifyStageDirty();
    void BlockRegularStageClear();
    void UnblockStageClear();
    void OnStageEnd();
    void NotifyLevelUp(PlaySession& session, bool autoPick);
    void StartPerkPicking();
    void TriggerWeaponSwitch(PlaySession& session, const RarityWeights& drops, bool shouldShowOtherWeapon);
    void PauseForDialog(engine::Ref<engine::Component> dialog);
    void ResurectWithInjection();
    void NotifyResurrection();
    /// The objective sweep: drops met objectives and tells whether all are met.
    void SweepObjectives();
    void SetPlayerInvulnerable(bool invulnerable);
    void Cheat_SkipStage();

private:
    void StartGameOver();
    void PerformStageClear(bool announce);
    /// Lights the end tile's exit and opens its doors.
    void OpenStageExit();
    engine::Routine SessionStart();
    engine::Routine RegularLevelStart();
    engine::Routine FreshStartRoutine();
    engine::Routine StartingCompletionCheck();
    engine::Routine LevelUpRoutine();
    engine::Routine WeaponSwitchRoutine(RarityWeights drops);
    engine::Routine DialogPauseRoutine(engine::Ref<engine::Component> dialog);
    engine::Routine DeadSlowdown();
    engine::Routine ResurrectedSpeedUp();
    engine::Routine CheckpointRoutine();

    GameManager& manager;
    std::vector<engine::Ref<engine::Component>> stageObjectiveComponents;
    bool stageEnded = false;
    bool stageCleared = false;
    bool stageObjectivesCleared = true;
    bool clearPerformed = false;
};

}  // namespace game

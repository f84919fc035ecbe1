#pragma once
#include "flow/level/stage_event.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Routine;
class Template;
}  // namespace engine

namespace game {

class CollectQuestItemsObjective;
class InteractableUsedObjective;
class InteractiveGate;
class StageObjective;
class PlayerController;
class QuestItem;
class TriggeredBasicSpawner;
class ZombieController;

/// The tutorial's opening event: it adds nothing to a plain event.
class FTUEIntroEvent : public AStageEvent {
public:
    static void Describe(engine::TypeInfo<FTUEIntroEvent>& type) {}
};

/// Find the key and open the gate with it; the stage's clear waits for the gate.
class GateKeyUnlockEvent : public AStageEvent {
public:
    static void Describe(engine::TypeInfo<GateKeyUnlockEvent>& type);
    void SetData(std::shared_ptr<QuestItem> key, int32_t quantity, engine::Ref<InteractiveGate> gateToOpen);

    std::string keyObjectiveLabel = "Find the key";
    std::string unlockObjectiveLabel = "Unlock the gate";
    bool clearStageAtEnd = false;
    bool clearOverridesObjectives = false;
    engine::Ref<InteractiveGate> gate;
    /// Made at the start; the gate's alone decides the event, the key's only shows progress.
    std::shared_ptr<InteractableUsedObjective> gateObjective;
    std::shared_ptr<QuestItem> keyItem;
    std::shared_ptr<CollectQuestItemsObjective> keyObjective;
    int32_t requiredQuantity = 1;

protected:
    void InternalLaunch() override;

private:
    engine::Routine EventRunner();
};

/// The hub's rails rise around the player until no zombie is left in the hub.
class HubTrapEvent : public AStageEvent {
public:
    static void Describe(engine::TypeInfo<HubTrapEvent>& type) {}

protected:
    void InternalLaunch() override;

private:
    engine::Routine EventRunner();
};

/// A civilian waits on the event's tile; once met it follows the player, and the escort is won by
/// clearing the stage, in time, with the civilian alive.
class NPCEscortEvent : public AStageEvent {
public:
    static void Describe(engine::TypeInfo<NPCEscortEvent>& type);
    void PostGeneration(GameManager* gmgr, RoomGenerator& gen, LevelTile* tile) override;

    float eventLength = 60;
    bool clearStageAtEnd = false;
    std::string objectiveLabel = "Escort the civillian to the end quickly!";
    std::string npcGreeting = "Help me!";
    std::string npcSuccess = "Thank you so much!";
    std::string npcTimeOut = "It's too late now...";
    std::string npcDeath = "Go on without me...";
    std::vector<std::string> keysSetOnTimeout;
    std::vector<std::string> keysClearedOnTimeout;
    std::shared_ptr<engine::Template> npcTemplate;
    float moveRange = 5;
    float teleportRange = 10;
    std::shared_ptr<StageObjective> mainObjective;
    engine::Ref<ZombieController> npc;

protected:
    void InternalLaunch() override;
    void InternalRunningUpdate() override;

private:
    engine::Routine SpawnRoutine(engine::Ref<GameManager> manager, LevelTile* tile);
    engine::Routine EventRunner();
    bool reachedEnd = false;
};

/// Kill so many zombies (or all) while the event's spawners release them.
class SpawnerKillsEvent : public AStageEvent {
public:
    static void Describe(engine::TypeInfo<SpawnerKillsEvent>& type);

    float eventLength = 20;
    int32_t killsNeeded = 20;
    bool clearStageAtEnd = false;
    std::vector<engine::Ref<TriggeredBasicSpawner>> spawners;
    bool raiseRailings = false;
    std::shared_ptr<StageObjective> mainObjective;

protected:
    void InternalLaunch() override;

private:
    engine::Routine EventRunner();
};

/// A kill event that starts by offering a new weapon.
class WeaponTrialEvent : public SpawnerKillsEvent {
public:
    static void Describe(engine::TypeInfo<WeaponTrialEvent>& type);
    std::vector<RarityRate> startWeaponRates;

protected:
    void InternalLaunch() override;
};

/// Hold out against a horde from the event's spawners for its length.
class SpawnerSurviveEvent : public AStageEvent {
public:
    static void Describe(engine::TypeInfo<SpawnerSurviveEvent>& type);

    float eventLength = 20;
    bool allowPlayerResurrection = true;
    bool clearStageAtStart = false;
    bool clearStageAtEnd = false;
    bool clearOverridesObjectives = false;
    bool showObjective = true;
    std::vector<engine::Ref<TriggeredBasicSpawner>> spawners;
    bool raiseRailings = false;
    std::string objectiveLabel = "Survive the horde";
    /// None when the objective is not shown.
    std::shared_ptr<StageObjective> mainObjective;

protected:
    void InternalLaunch() override;

private:
    engine::Routine EventRunner();
};

}  // namespace game

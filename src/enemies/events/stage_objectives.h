#pragma once
#include "flow/level/stage_event.h"

#include <string>

namespace game {

class InteractableObject;
class ZombieController;

/// Hold so many of a quest item (the keys of a gate).
class CollectQuestItemsObjective : public StageObjective {
public:
    CollectQuestItemsObjective(std::string tag, AStageEvent* owner, engine::Ref<Actor> player,
                               std::string questItemTag, int32_t requiredCount, std::string message,
                               bool bonus, float totalTime, std::optional<GiftItem> reward);
    engine::Ref<Actor> player;
    std::string questItemTag;

protected:
    void InternalUpdate() override;
};

/// Use a level object (open the gate).
class InteractableUsedObjective : public StageObjective {
public:
    InteractableUsedObjective(std::string tag, AStageEvent* owner,
                              engine::Ref<InteractableObject> targetObject, std::string message, bool bonus,
                              float totalTime, std::optional<GiftItem> reward);
    engine::Ref<InteractableObject> targetObject;

protected:
    void InternalUpdate() override;
};

/// Kill one actor (a boss); a target already gone counts as killed.
class KillActorObjective : public StageObjective {
public:
    KillActorObjective(std::string tag, AStageEvent* owner, engine::Ref<Actor> target, std::string message,
                       bool bonus, float totalTime, std::optional<GiftItem> reward);
    engine::Ref<Actor> target;

protected:
    void InternalUpdate() override;
};

/// Kill so many zombies from now on, or, with a count of 0 or less, every zombie of the stage.
class KillCountObjective : public StageObjective {
public:
    KillCountObjective(std::string tag, AStageEvent* owner, engine::Ref<Actor> player, int32_t requiredCount,
                       std::string message, bool bonus, float totalTime, std::optional<GiftItem> reward);
    engine::Ref<Actor> player;
    int32_t requiredCount = 0;
    int32_t startingCount = 0;

protected:
    void InternalUpdate() override;
};

/// Keep a civilian alive until the stage is cleared.
class NPCEscortObjective : public StageObjective {
public:
    NPCEscortObjective(std::string tag, AStageEvent* owner, engine::Ref<Actor> npc, engine::Ref<Actor> player,
                       std::string message, bool bonus, float totalTime, std::optional<GiftItem> reward);
    void NotifyStageExit() override;
    engine::Ref<Actor> npc;
    engine::Ref<Actor> player;

protected:
    void InternalUpdate() override;
};

/// Stay alive until the stage is cleared and the exit reached, or until the time runs out.
class PlayerSurviveObjective : public StageObjective {
public:
    PlayerSurviveObjective(std::string tag, AStageEvent* owner, bool allowResurrections,
                           engine::Ref<Actor> player, std::string message, bool bonus, float totalTime,
                           std::optional<GiftItem> reward);
    bool SuccessOnTimeout() const override { return true; }
    void NotifyStageExit() override;
    bool allowResurrections = false;
    engine::Ref<Actor> player;

protected:
    void InternalUpdate() override;
};

}  // namespace game

/*
 * Checks, on each update, whether a stage objective has been met or lost, and reports the outcome
 * through the base class's TriggerSuccess and TriggerFailure. The objectives keep no event
 * subscriptions: they poll the actors, the interactable, the game manager or the play session they
 * can reach, so a missing reference has to be handled on each pass. Two of them also settle when
 * the stage is left, through NotifyStageExit.
 */
#include "enemies/events/stage_objectives.h"

#include "actors/core/actor.h"
#include "enemies/crowd_control.h"
#include "flow/level/interactables/interactable_object.h"
#include "flow/manager/game_manager.h"
#include "flow/session/play_session.h"
#include "levelgen/level_tile.h"
#include "player/player_controller.h"

#include <algorithm>

namespace game {

namespace {

// The reference is tested before the actor behind it, so an empty or dead reference counts as not
// living and is not dereferenced.
bool Living(const engine::Ref<Actor>& actor) {
    return actor.IsAlive() && actor->Alive();
}

// Null stands for a missing actor as well as a missing manager, so callers need a single test
// before they use the result.
GameManager* ManagerOf(const engine::Ref<Actor>& actor) {
    if (!actor) return nullptr;
    auto manager = actor->Manager();
    return manager ? manager.Get() : nullptr;
}

}  // namespace

CollectQuestItemsObjective::CollectQuestItemsObjective(std::string tag, AStageEvent* owner,
                                                       engine::Ref<Actor> player, std::string questItemTag,
                                                       int32_t requiredCount, std::string message, bool bonus,
                                                       float totalTime, std::optional<GiftItem> reward)
    : StageObjective(std::move(tag), owner, std::move(message), requiredCount, bonus, totalTime,
                     std::move(reward)),
      player(player),
      questItemTag(std::move(questItemTag)) {}

void CollectQuestItemsObjective::InternalUpdate() {
    auto holder = player.As<PlayerController>();
    if (!holder) return;
    // The quantity is read afresh rather than added up, so items the player has lost again lower
    // the progress.
    Quantity = holder->GetQuestItemQuantity(questItemTag);
    if (Quantity >= QuantityMax) TriggerSuccess();
}

InteractableUsedObjective::InteractableUsedObjective(std::string tag, AStageEvent* owner,
                                                     engine::Ref<InteractableObject> targetObject,
                                                     std::string message, bool bonus, float totalTime,
                                                     std::optional<GiftItem> reward)
    : StageObjective(std::move(tag), owner, std::move(message), 1, bonus, totalTime, std::move(reward)),
      targetObject(targetObject) {}

void InteractableUsedObjective::InternalUpdate() {
    if (targetObject && targetObject->HasBeenActivated) {
        // The maximum is 1, passed by the constructor, so the progress jumps from 0 to full in one
        // step.
        Quantity = QuantityMax;
        TriggerSuccess();
    }
}

KillActorObjective::KillActorObjective(std::string tag, AStageEvent* owner, engine::Ref<Actor> target,
                                       std::string message, bool bonus, float totalTime,
                                       std::optional<GiftItem> reward)
    : StageObjective(std::move(tag), owner, std::move(message), 0, bonus, totalTime, std::move(reward)),
      target(target) {}

void KillActorObjective::InternalUpdate() {
    // The cause isn't examined: a target that is removed without a fight passes just like a slain
    // one.
    if (!Living(target)) TriggerSuccess();
}

KillCountObjective::KillCountObjective(std::string tag, AStageEvent* owner, engine::Ref<Actor> player,
                                       int32_t requiredCount, std::string message, bool bonus,
                                       float totalTime, std::optional<GiftItem> reward)
    : StageObjective(std::move(tag), owner, std::move(message), requiredCount, bonus, totalTime,
                     std::move(reward)),
      player(player),
      requiredCount(requiredCount) {
    // Kills made before the objective began must not count, so the session's counter is stored as
    // a baseline. Without an owner or session the baseline stays 0.
    if (PlaySession* run = owner ? owner->Session.Get() : nullptr) startingCount = run->WorldKills;
}

void KillCountObjective::InternalUpdate() {
    PlaySession* run = Owner ? Owner->Session.Get() : nullptr;
    if (requiredCount >= 1) {
        // Without a session the baseline itself is used, which gives a progress of 0. With a
        // baseline of 40 and 10 required, 47 world kills show as 7, and 50 trigger success.
        const int kills = run ? run->WorldKills : startingCount;
        Quantity = std::clamp(kills - startingCount, 0, requiredCount);
        if (kills >= startingCount + requiredCount) TriggerSuccess();
    } else if (GameManager* manager = ManagerOf(player)) {
        auto crowd = manager->Crowd();
        // An empty list of bad actors isn't enough by itself, as the manager must also report the
        // stage objectives cleared.
        if (manager->IsStageObjectivesCleared() && crowd && crowd->GetTeamList(Team::Bad).empty())
            TriggerSuccess();
    }
    // This comes after the success tests and asks for the Ongoing state, so a player's death
    // doesn't fail an objective that is already settled.
    if (!Living(player) && CurrentState == State::Ongoing) TriggerFailure();
}

NPCEscortObjective::NPCEscortObjective(std::string tag, AStageEvent* owner, engine::Ref<Actor> npc,
                                       engine::Ref<Actor> player, std::string message, bool bonus,
                                       float totalTime, std::optional<GiftItem> reward)
    : StageObjective(std::move(tag), owner, std::move(message), 0, bonus, totalTime, std::move(reward)),
      npc(npc),
      player(player) {}

void NPCEscortObjective::InternalUpdate() {
    // Death is tested before the cleared stage, so an NPC lost in the same update as the clear is
    // still a failure.
    if (!Living(npc)) {
        TriggerFailure();
        return;
    }
    if (GameManager* manager = ManagerOf(npc); manager && manager->IsStageCleared()) TriggerSuccess();
}

// Leaving settles the escort on the NPC's life alone, without asking whether the stage was
// cleared.
void NPCEscortObjective::NotifyStageExit() {
    if (Living(npc))
        TriggerSuccess();
    else
        TriggerFailure();
}

PlayerSurviveObjective::PlayerSurviveObjective(std::string tag, AStageEvent* owner, bool allowResurrections,
                                               engine::Ref<Actor> player, std::string message, bool bonus,
                                               float totalTime, std::optional<GiftItem> reward)
    : StageObjective(std::move(tag), owner, std::move(message), 0, bonus, totalTime, std::move(reward)),
      allowResurrections(allowResurrections),
      player(player) {}

void PlayerSurviveObjective::InternalUpdate() {
    PlaySession* run = Owner ? Owner->Session.Get() : nullptr;
    const bool alive = Living(player);
    // A dead player doesn't fail the objective while resurrections are allowed and the session can
    // still grant one; it stays open until the player is back or the session refuses.
    if (alive || (allowResurrections && run && run->CanRessurect())) {
        GameManager* manager = ManagerOf(player);
        const LevelTile* tile = player ? player->CurrentTile() : nullptr;
        // Clearing the stage is not enough: the player's current tile must be the one at distance
        // 0 from the end.
        if (manager && manager->IsStageCleared() && tile && tile->DistanceFromEnd == 0) TriggerSuccess();
    } else {
        TriggerFailure();
    }
}

// Only a living player gets a result here; otherwise the objective is left as it was.
void PlayerSurviveObjective::NotifyStageExit() {
    if (Living(player)) TriggerSuccess();
}

}  // namespace game

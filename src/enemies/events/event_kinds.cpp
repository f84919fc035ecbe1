/*
 * Runs the stage events: unlocking a gate, clearing a trapped hub, escorting an NPC, and fighting
 * spawners for kills or survival. A launch sets up the event and starts a routine, which polls
 * once per frame until the objective, or in the hub the zombie count and the player's life,
 * decides the outcome. Where a routine ends its event, it sets the failed flag before it clears
 * the running flag, so the result is in place when the event stops. The hub and spawner routines
 * fetch the tile again through TileOf after their waits, as the generator may go away meanwhile.
 */
#include "enemies/events/event_kinds.h"

#include "actors/core/actor.h"
#include "core/data/items.h"
#include "enemies/crowd_control.h"
#include "enemies/events/stage_objectives.h"
#include "enemies/spawning/triggered_spawner.h"
#include "enemies/zombie_controller.h"
#include "engine/base/log.h"
#include "engine/content/content.h"
#include "engine/content/type_info.h"
#include "engine/physics/character_controller.h"
#include "engine/scene/node.h"
#include "engine/scene/routine.h"
#include "engine/scene/time.h"
#include "flow/level/interactables/interactable_object.h"
#include "flow/manager/game_manager.h"
#include "flow/session/play_session.h"
#include "levelgen/level_tile.h"
#include "levelgen/room_generator.h"
#include "levelgen/tile_descriptor.h"

namespace game {

namespace {

using State = StageObjective::State;

engine::Ref<Actor> PlayerOf(const engine::Ref<Actor>& actor) {
    return actor;
}

// The reference is tested first, so that Alive is not called on an actor that is gone.
bool Living(const engine::Ref<Actor>& actor) {
    return actor.IsAlive() && actor->Alive();
}

/// The originating tile while the generator that made it still stands.
LevelTile* TileOf(const AStageEvent& event) {
    return event.RoomGen ? event.OriginatingTile : nullptr;
}

// Weights are whole numbers: each frequency is rounded to the nearest, halves away from zero, so
// 2.5 becomes 3 and 0.4 becomes 0.
RarityWeights WeightsOf(const std::vector<RarityRate>& rates) {
    RarityWeights weights;
    for (const auto& rate : rates)
        weights.emplace_back(int(rate.Item), int(std::lround(rate.frequency)));
    return weights;
}

}  // namespace

// ---- the gate and its key ----

void GateKeyUnlockEvent::Describe(engine::TypeInfo<GateKeyUnlockEvent>& type) {
    type.Field("keyObjectiveLabel", &GateKeyUnlockEvent::keyObjectiveLabel);
    type.Field("unlockObjectiveLabel", &GateKeyUnlockEvent::unlockObjectiveLabel);
    type.Field("clearStageAtEnd", &GateKeyUnlockEvent::clearStageAtEnd);
    type.Field("clearOverridesObjectives", &GateKeyUnlockEvent::clearOverridesObjectives);
    type.Field("gate", &GateKeyUnlockEvent::gate);
    type.Field("requiredQuantity", &GateKeyUnlockEvent::requiredQuantity);
}

// The runner builds the objectives from these values one frame after the launch, so they have to
// be set before then.
void GateKeyUnlockEvent::SetData(std::shared_ptr<QuestItem> key, int32_t quantity,
                                 engine::Ref<InteractiveGate> gateToOpen) {
    keyItem = std::move(key);
    requiredQuantity = quantity;
    gate = gateToOpen;
}

void GateKeyUnlockEvent::InternalLaunch() {
    // Holds back the regular clearing of the stage; the runner's UnblockStageClear releases it
    // once the gate objective is decided.
    if (GameManager* manager = GameMgr()) manager->BlockRegularStageClear();
    DelayRewards(2);
    StartRoutine(EventRunner());
}

engine::Routine GateKeyUnlockEvent::EventRunner() {
    co_await engine::NextFrame();
    keyObjective = std::make_shared<CollectQuestItemsObjective>(
        "key", this, PlayerOf(InitiatingPlayer), keyItem ? keyItem->id : std::string(), requiredQuantity,
        keyObjectiveLabel, false, 0, std::nullopt);
    AddObjective(keyObjective);
    gateObjective = std::make_shared<InteractableUsedObjective>(
        "gate", this, engine::Ref<InteractableObject>(gate), unlockObjectiveLabel, false, 0, std::nullopt);
    AddObjective(gateObjective);
    // The gate objective alone decides the event; the key objective is added but not waited on.
    while (gateObjective->CurrentState == State::Ongoing)
        co_await engine::NextFrame();
    if (GameManager* manager = GameMgr()) {
        // The block is lifted before the stage is reported cleared, and neither step depends on
        // whether the gate objective succeeded or failed.
        manager->UnblockStageClear();
        if (clearStageAtEnd) manager->NotifyStageCleared(true, clearOverridesObjectives, true);
    }
    SetIsFailed(gateObjective->CurrentState != State::Success);
    SetIsRunning(false);
}

// ---- the trapped hub ----

void HubTrapEvent::InternalLaunch() {
    StartRoutine(EventRunner());
}

// Shuts the hub, waits until no zombies are counted in it or the player is dead, then lowers the
// barriers on either outcome. They are raised towards tiles outside the hub, so the hub's own
// tiles stay joined for the fight.
engine::Routine HubTrapEvent::EventRunner() {
    if (LevelTile* tile = TileOf(*this))
        for (LevelTile* hubTile : tile->HubTiles)
            if (hubTile) hubTile->RaiseBarriersTowardsNonHub();
    // No count is taken during the first two seconds, so a hub that is still empty when the trap
    // closes does not end the event at once.
    co_await engine::Seconds(2);
    const auto zombiesInHub = [this] {
        LevelTile* tile = TileOf(*this);
        // With the generator gone there is no tile to count on, which ends the wait as if the hub
        // were empty.
        if (!tile) return false;
        for (LevelTile* hubTile : tile->HubTiles)
            if (hubTile && hubTile->BadCount() > 0) return true;
        return false;
    };
    while (Living(InitiatingPlayer) && zombiesInHub())
        co_await engine::NextFrame();
    // The player's life decides, not the count: if the last zombie and the player fall in the same
    // frame, the event is failed.
    SetIsFailed(!Living(InitiatingPlayer));
    if (LevelTile* tile = TileOf(*this))
        for (LevelTile* hubTile : tile->HubTiles)
            if (hubTile) hubTile->LowerAllBarriers();
    SetIsRunning(false);
}

// ---- the escort ----

void NPCEscortEvent::Describe(engine::TypeInfo<NPCEscortEvent>& type) {
    type.Field("eventLength", &NPCEscortEvent::eventLength);
    type.Field("clearStageAtEnd", &NPCEscortEvent::clearStageAtEnd);
    type.Field("objectiveLabel", &NPCEscortEvent::objectiveLabel);
    type.Field("npcGreeting", &NPCEscortEvent::npcGreeting);
    type.Field("npcSuccess", &NPCEscortEvent::npcSuccess);
    type.Field("npcTimeOut", &NPCEscortEvent::npcTimeOut);
    type.Field("npcDeath", &NPCEscortEvent::npcDeath);
    type.Field("keysSetOnTimeout", &NPCEscortEvent::keysSetOnTimeout);
    type.Field("keysClearedOnTimeout", &NPCEscortEvent::keysClearedOnTimeout);
    type.Field("npcTemplate", &NPCEscortEvent::npcTemplate).Required();
    type.Field("moveRange", &NPCEscortEvent::moveRange);
    type.Field("teleportRange", &NPCEscortEvent::teleportRange);
}

// This just starts the routine, because the NPC is placed once the manager's vitals are
// initialized, which may take some frames.
void NPCEscortEvent::PostGeneration(GameManager* manager, RoomGenerator&, LevelTile* tile) {
    StartRoutine(SpawnRoutine(engine::Ref<GameManager>(manager), tile));
}

engine::Routine NPCEscortEvent::SpawnRoutine(engine::Ref<GameManager> manager, LevelTile* tile) {
    while (manager && !manager->AreVitalsInitialized())
        co_await engine::NextFrame();
    // The wait also ends when the manager goes away, so it is tested again before anything is
    // placed.
    if (!manager || !tile || !tile->TileObject || !npcTemplate) co_return;
    const glm::vec3 spot = tile->TileObject->TakeSmallSpawnSpot();
    auto node = engine::Instantiate(*npcTemplate, spot, glm::quat(1, 0, 0, 0), tile->TileObject->GetNode());
    // The spot is on the ground of the stage, not within the tile: placed below the tile, the copy
    // would stand one tile size off.
    if (node) node->SetWorldPosition(spot);
    npc = node ? node->GetComponentInChildren<ZombieController>(true) : engine::Ref<ZombieController>();
    // Known to her tile from the start: a body on no tile counts as lost outside the stage, and
    // would give itself up before the player came to meet her.
    if (npc) npc->UpdateTiling(true);
}

void NPCEscortEvent::InternalLaunch() {
    DelayRewards(1);
    StartRoutine(EventRunner());
}

engine::Routine NPCEscortEvent::EventRunner() {
    // The launch may come before SpawnRoutine has placed the NPC, so the runner waits for the
    // reference to be filled.
    while (!npc)
        co_await engine::NextFrame();
    auto player = PlayerOf(InitiatingPlayer);
    npc->SwitchTeam(Team::Good);
    // She waits unhurt until she is met, so that a fight near her tile before the player comes
    // cannot lose the escort before it began; from now on she can be hurt.
    npc->invulnerable = false;
    if (player) npc->SetRally(player->GetNode(), moveRange, teleportRange);
    npc->UpdateTiling(true);
    if (auto controller = npc->CharacterController()) controller->SetEnabled(true);
    if (player) player->AddMinion(*npc);
    // The objective is added after the cutscene, so that the cutscene takes nothing off the
    // escort's time. The NPC may be lost during this wait, hence the test before she speaks.
    while (GMgr && GMgr->CutscenePlaying())
        co_await engine::NextFrame();
    if (npc) npc->Say(npcGreeting, 5);
    mainObjective = std::make_shared<NPCEscortObjective>("main", this, engine::Ref<Actor>(npc), player,
                                                         objectiveLabel, false, eventLength, std::nullopt);
    const StageObjective& objective = AddObjective(mainObjective);
    // The objective keeps the time itself: the event ends when the objective is decided, so that
    // an escort never wins because the runner's clock ran out a frame before the objective's.
    while (objective.CurrentState == State::Ongoing)
        co_await engine::NextFrame();
    SetIsFailed(objective.CurrentState == State::Fail);
    SetIsRunning(false);
    // This applies to a failed escort as well as a successful one; the IsStageCleared test keeps a
    // stage that was cleared meanwhile from being reported again.
    if (GameManager* manager = GameMgr(); manager && clearStageAtEnd && !manager->IsStageCleared())
        manager->NotifyStageCleared(true, false, true);
}

// Gives the escort its ending once: reachedEnd is set in the first update that sees the objective
// failed or successful, and later updates return at the top.
void NPCEscortEvent::InternalRunningUpdate() {
    const StageObjective* objective = mainObjective.get();
    if (!objective || reachedEnd) return;
    if (objective->CurrentState == State::Fail) {
        reachedEnd = true;
        // A failed objective with a living NPC is treated as the time running out. If she is dead,
        // the return skips the event keys, so her death leaves them as they were.
        if (!Living(engine::Ref<Actor>(npc))) {
            if (npc) npc->Say(npcDeath, 5);
            return;
        }
        npc->Say(npcTimeOut, 5);
        if (PlaySession* run = Session.Get()) {
            for (const auto& key : keysSetOnTimeout)
                run->SetEventKey(key);
            for (const auto& key : keysClearedOnTimeout)
                run->ClearEventKey(key);
        }
    } else if (objective->CurrentState == State::Success) {
        reachedEnd = true;
        if (npc) npc->Say(npcSuccess, 3);
        // Slightly more than the 3 given to Say, so that the rewards come after her words.
        DelayRewards(3.1f);
    }
}

// ---- the kills ----

void SpawnerKillsEvent::Describe(engine::TypeInfo<SpawnerKillsEvent>& type) {
    type.Field("eventLength", &SpawnerKillsEvent::eventLength);
    type.Field("killsNeeded", &SpawnerKillsEvent::killsNeeded);
    type.Field("clearStageAtEnd", &SpawnerKillsEvent::clearStageAtEnd);
    type.Field("spawners", &SpawnerKillsEvent::spawners);
    type.Field("raiseRailings", &SpawnerKillsEvent::raiseRailings);
}

void SpawnerKillsEvent::InternalLaunch() {
    // A killsNeeded of 0 or less reads as "all"; 25 gives "Kill 25 zombies!".
    const std::string message =
        "Kill " + (killsNeeded <= 0 ? std::string("all") : std::to_string(killsNeeded)) + " zombies!";
    mainObjective = std::make_shared<KillCountObjective>(
        "main", this, PlayerOf(InitiatingPlayer), killsNeeded, message, false, eventLength, std::nullopt);
    AddObjective(mainObjective);
    for (const auto& spawner : spawners)
        if (spawner) spawner->StartSpawning(InitiatingPlayer);
    StartRoutine(EventRunner());
}

// The barriers wait for the end of the pre-start phase. With a length set, the routine then sleeps
// it out in full, even if the kills are reached sooner, and stops the spawners after waking;
// without one it follows the objective alone.
engine::Routine SpawnerKillsEvent::EventRunner() {
    while (GameMgr() && GameMgr()->IsInPreStartPhase())
        co_await engine::NextFrame();
    if (raiseRailings)
        if (LevelTile* tile = TileOf(*this)) tile->RaiseAllBarriers();
    if (eventLength > 0) co_await engine::Seconds(eventLength);
    // The objective's own clock decides a timed event: the runner reads it only once it has left
    // `Ongoing`, which is at most a frame after the runner's wait when their clocks round apart.
    while (mainObjective && mainObjective->CurrentState == State::Ongoing)
        co_await engine::NextFrame();
    if (raiseRailings)
        if (LevelTile* tile = TileOf(*this)) tile->LowerAllBarriers();
    for (const auto& spawner : spawners)
        if (spawner) spawner->StopSpawning();
    // An event without an objective counts as a success. The clearing of the stage below follows
    // either result.
    SetIsFailed(mainObjective && mainObjective->CurrentState == State::Fail);
    SetIsRunning(false);
    if (GameManager* manager = GameMgr(); manager && clearStageAtEnd)
        manager->NotifyStageCleared(true, false, true);
}

void WeaponTrialEvent::Describe(engine::TypeInfo<WeaponTrialEvent>& type) {
    type.Field("startWeaponRates", &WeaponTrialEvent::startWeaponRates);
}

// The kill event is launched first, with its objective and spawners. The weapon switch comes on
// top and needs both a manager and a session; without them the trial goes on as a plain kill
// event.
void WeaponTrialEvent::InternalLaunch() {
    SpawnerKillsEvent::InternalLaunch();
    if (GameManager* manager = GameMgr())
        if (PlaySession* run = Session.Get())
            manager->TriggerWeaponSwitch(*run, WeightsOf(startWeaponRates), true);
}

// ---- the horde ----

void SpawnerSurviveEvent::Describe(engine::TypeInfo<SpawnerSurviveEvent>& type) {
    type.Field("eventLength", &SpawnerSurviveEvent::eventLength);
    type.Field("allowPlayerResurrection", &SpawnerSurviveEvent::allowPlayerResurrection);
    type.Field("clearStageAtStart", &SpawnerSurviveEvent::clearStageAtStart);
    type.Field("clearStageAtEnd", &SpawnerSurviveEvent::clearStageAtEnd);
    type.Field("clearOverridesObjectives", &SpawnerSurviveEvent::clearOverridesObjectives);
    type.Field("showObjective", &SpawnerSurviveEvent::showObjective);
    type.Field("spawners", &SpawnerSurviveEvent::spawners);
    type.Field("raiseRailings", &SpawnerSurviveEvent::raiseRailings);
    type.Field("objectiveLabel", &SpawnerSurviveEvent::objectiveLabel);
}

// The regular stage clear is blocked unless the event clears the stage itself at its start. With
// showObjective false, mainObjective stays null and a timed runner goes by its own clock alone.
void SpawnerSurviveEvent::InternalLaunch() {
    if (GameManager* manager = GameMgr(); manager && !clearStageAtStart) manager->BlockRegularStageClear();
    if (showObjective) {
        mainObjective = std::make_shared<PlayerSurviveObjective>("main", this, allowPlayerResurrection,
                                                                 PlayerOf(InitiatingPlayer), objectiveLabel,
                                                                 false, eventLength, std::nullopt);
        AddObjective(mainObjective);
    }
    for (const auto& spawner : spawners)
        if (spawner) spawner->StartSpawning(InitiatingPlayer);
    StartRoutine(EventRunner());
}

engine::Routine SpawnerSurviveEvent::EventRunner() {
    // The spawners were already started at launch; the early stage clear and the barriers wait
    // until the pre-start phase is over.
    while (GameMgr() && GameMgr()->IsInPreStartPhase())
        co_await engine::NextFrame();
    if (clearStageAtStart)
        if (GameManager* manager = GameMgr())
            manager->NotifyStageCleared(true, clearOverridesObjectives, false);
    if (eventLength > 0) {
        // Just a timed horde shuts the tile. The same flag guards the lowering after the wait, so
        // barriers raised here come down again.
        if (raiseRailings)
            if (LevelTile* tile = TileOf(*this)) tile->RaiseAllBarriers();
        co_await engine::Seconds(eventLength);
        // As for the kills: the objective's clock may end a frame after the runner's.
        while (mainObjective && mainObjective->CurrentState == State::Ongoing)
            co_await engine::NextFrame();
        if (raiseRailings)
            if (LevelTile* tile = TileOf(*this)) tile->LowerAllBarriers();
        for (const auto& spawner : spawners)
            if (spawner) spawner->StopSpawning();
        // Without a survive objective (not shown) the horde is simply over: a success.
        SetIsFailed(mainObjective && mainObjective->CurrentState == State::Fail);
        // The event is ended before the stage clear is released and reported, so whatever reacts
        // to the clear finds this event no longer running.
        SetIsRunning(false);
        if (GameManager* manager = GameMgr()) {
            manager->UnblockStageClear();
            if (clearStageAtEnd) manager->NotifyStageCleared(true, clearOverridesObjectives, true);
        }
        co_return;
    }
    for (const auto& spawner : spawners)
        if (spawner) spawner->StopSpawning();
    if (GameManager* manager = GameMgr()) manager->UnblockStageClear();
}

ENGINE_REGISTER(FTUEIntroEvent, AStageEvent);
ENGINE_REGISTER(GateKeyUnlockEvent, AStageEvent);
ENGINE_REGISTER(HubTrapEvent, AStageEvent);
ENGINE_REGISTER(NPCEscortEvent, AStageEvent);
ENGINE_REGISTER(SpawnerKillsEvent, AStageEvent);
ENGINE_REGISTER(WeaponTrialEvent, SpawnerKillsEvent);
ENGINE_REGISTER(SpawnerSurviveEvent, AStageEvent);

}  // namespace game

/*
 * Runs a queue of zombies out of a spawner once, when an actor of the trigger team enters its
 * volume, when other code starts it, or on load. The queue comes from SetQuota or, in manual mode,
 * from BuildManualQueue on waking. StartSpawning launches SpawnRoutine, which waits, sets off
 * doors, events and sounds, and then passes each entry to SpawnFrom; that calls the subclass's
 * Place and Released for the spot and the entrance. The flags spawned and running steer it all:
 * either one blocks a new start, and SpawnerCompleted reads both to tell whether the stage still
 * has to wait.
 */
#include "enemies/spawning/triggered_spawner.h"

#include "actors/core/actor.h"
#include "actors/core/actor_index.h"
#include "core/random/util_random.h"
#include "core/util.h"
#include "enemies/crowd_control.h"
#include "enemies/zombie_controller.h"
#include "engine/audio/audio_clip.h"
#include "engine/base/log.h"
#include "engine/content/content.h"
#include "engine/content/type_info.h"
#include "engine/physics/character_controller.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "flow/feedback/feedback.h"
#include "flow/level/position_slider.h"
#include "flow/manager/game_manager.h"
#include "levelgen/level_tile.h"
#include "levelgen/room_generator.h"
#include "levelgen/tile_descriptor.h"

#include <glm/gtc/quaternion.hpp>

namespace game {

void SpawnCount::Describe(engine::TypeInfo<SpawnCount>& type) {
    type.Field("actorTag", &SpawnCount::actorTag);
    type.Field("min", &SpawnCount::min);
    type.Field("max", &SpawnCount::max);
}

void TriggeredSpawner::Describe(engine::TypeInfo<TriggeredSpawner>& type) {
    type.Field("triggerTeam", &TriggeredSpawner::triggerTeam);
    type.Field("spawnOnlyWhileInTile", &TriggeredSpawner::spawnOnlyWhileInTile);
    type.Field("importantSpawner", &TriggeredSpawner::importantSpawner);
    type.Field("destroyIfUnused", &TriggeredSpawner::destroyIfUnused);
    type.Field("preserveOrientation", &TriggeredSpawner::preserveOrientation);
    type.Field("startOnLoad", &TriggeredSpawner::startOnLoad);
    type.Field("initialDelay", &TriggeredSpawner::initialDelay);
    type.Field("pauseDuringCutscenes", &TriggeredSpawner::pauseDuringCutscenes);
    type.Field("maxSize", &TriggeredSpawner::maxSize);
    type.Field("manualMode", &TriggeredSpawner::manualMode);
    type.Field("spawningMode", &TriggeredSpawner::spawningMode);
    type.Field("spawningInterval", &TriggeredSpawner::spawningInterval);
    type.Field("useGrouping", &TriggeredSpawner::useGrouping);
    type.Field("groupCount", &TriggeredSpawner::groupCount);
    type.Field("groupDelay", &TriggeredSpawner::groupDelay);
    type.Field("useLocalCap", &TriggeredSpawner::useLocalCap);
    type.Field("localMaxCount", &TriggeredSpawner::localMaxCount);
    type.Field("useGlobalCap", &TriggeredSpawner::useGlobalCap);
    type.Field("globalMaxCount", &TriggeredSpawner::globalMaxCount);
    type.Field("sliders", &TriggeredSpawner::sliders);
    type.Field("eventTrigger", &TriggeredSpawner::eventTrigger);
    type.Field("objectsToEnable", &TriggeredSpawner::objectsToEnable);
    type.Field("collidersToDisable", &TriggeredSpawner::collidersToDisable);
    type.Field("soundToPlay", &TriggeredSpawner::soundToPlay);
    type.Field("soundPosition", &TriggeredSpawner::soundPosition);
}

void TriggeredBasicSpawner::Describe(engine::TypeInfo<TriggeredBasicSpawner>& type) {
    type.Field("capacity", &TriggeredBasicSpawner::capacity);
    type.Field("actorsToSpawn", &TriggeredBasicSpawner::actorsToSpawn);
    type.Field("spawnZones", &TriggeredBasicSpawner::spawnZones);
    type.Field("rangeNorth", &TriggeredBasicSpawner::rangeNorth);
    type.Field("rangeSouth", &TriggeredBasicSpawner::rangeSouth);
    type.Field("rangeWest", &TriggeredBasicSpawner::rangeWest);
    type.Field("rangeEast", &TriggeredBasicSpawner::rangeEast);
    type.Field("outsideTilesOnly", &TriggeredBasicSpawner::outsideTilesOnly);
}

void TriggeredEnemySpawner::Describe(engine::TypeInfo<TriggeredEnemySpawner>& type) {
    type.Field("marker", &TriggeredEnemySpawner::marker);
    type.Field("actorsTag", &TriggeredEnemySpawner::actorsTag);
    type.Field("bursts", &TriggeredEnemySpawner::bursts);
}

void TriggeredSpawner::SetQuota(std::vector<std::shared_ptr<engine::Template>> queue) {
    if (queue.empty()) {
        Deactivate();
        return;
    }
    manualMode = false;
    // The queue must be here before SpawnRoutine starts, which gives up on an empty one.
    spawnQueue = std::move(queue);
}

void TriggeredSpawner::Deactivate() {
    // Clearing the importance makes SpawnerCompleted true, and marking it spawned makes both the
    // trigger and StartSpawning turn away.
    importantSpawner = false;
    spawned = true;
    if (destroyIfUnused) {
        engine::Destroy(engine::Ref<engine::Object>(&Owner()));
        return;
    }
    for (const auto& collider : Owner().GetComponents<engine::Collider>())
        if (collider->IsTrigger()) collider->SetEnabled(false);
    SetEnabled(false);
}

// For an important spawner a running routine makes both later tests fail, so the stage is held
// until the routine's last pause is over.
bool TriggeredSpawner::SpawnerCompleted() const {
    if (!importantSpawner) return true;
    if (spawned && !running) return true;
    // Never given a queue (spawning switched off, or a tile the filler passed over): nothing of it
    // will ever come, so it must not hold the stage's clear.
    return woke && !running && spawnQueue.empty();
}

void TriggeredSpawner::InternalAwake() {
    GenericSpawner::InternalAwake();
    // Identity local rotation: the spawner takes over its parent's turn and drops its own.
    if (preserveOrientation) Owner().SetLocalRotation(glm::quat(1, 0, 0, 0));
    GatherPlaces();
    // Queue and places must be ready before a start on load, since SpawnRoutine checks for both. A
    // queue handed over earlier wins over the manual one.
    if (manualMode && spawnQueue.empty()) BuildManualQueue();
    woke = true;
    if (startOnLoad) StartSpawning({});
}

std::shared_ptr<engine::Template> TriggeredSpawner::ActorFor(const std::string& tag) {
    auto prefab = ActorIndex::Instance().GetActor(tag);
    if (!prefab)
        Util::Panic("Spawner is set up to spawn '" + tag + "', but there is no such Actor in ActorIndex! (" +
                    Owner().name + ")");
    return prefab;
}

void TriggeredBasicSpawner::BuildManualQueue() {
    for (const auto& entry : actorsToSpawn) {
        auto prefab = ActorFor(entry.actorTag);
        if (!prefab) continue;
        // The integer range leaves out its upper end, so one is added: 2 to 4 asks for Range(2, 5)
        // and gives 2, 3 or 4.
        const int32_t count = Util::EngineRandom().Range(entry.min, entry.max + 1);
        for (int32_t i = 0; i < count; ++i)
            spawnQueue.push_back(prefab);
    }
}

bool TriggeredBasicSpawner::HasSpawnPlace() const {
    for (const auto& zone : spawnZones)
        if (zone) return true;
    return false;
}

void TriggeredEnemySpawner::BuildManualQueue() {
    if (auto prefab = ActorFor(actorsTag)) spawnQueue.push_back(prefab);
}

void TriggeredBasicSpawner::GatherPlaces() {
    if (rangeNorth <= 0 && rangeSouth <= 0 && rangeWest <= 0 && rangeEast <= 0) return;
    LevelTile* own = CurrentTile();
    RoomGenerator* gen = own ? own->RGen() : nullptr;
    if (!gen) return;
    std::vector<engine::Ref<engine::BoxCollider>> zones = spawnZones;
    // The window need not be centred: tile 5 with rangeWest 1 and rangeEast 2 covers x 4 to 7.
    // North is the growing y.
    for (int x = own->TileX() - rangeWest; x <= own->TileX() + rangeEast; ++x)
        for (int y = own->TileY() - rangeSouth; y <= own->TileY() + rangeNorth; ++y) {
            if (!gen->OnMap(x, y)) continue;
            LevelTile* tile = &gen->GetTile(x, y);
            // Its own zones are in the list already; other spawners on the same tile are left out
            // too.
            if (tile == own || !tile->TileObject) continue;
            if (outsideTilesOnly && tile->Type != TileType::Void) continue;
            for (const auto& other : tile->TileObject->spawners)
                if (auto basic = other.As<TriggeredBasicSpawner>())
                    zones.insert(zones.end(), basic->spawnZones.begin(), basic->spawnZones.end());
        }
    spawnZones = std::move(zones);
}

void TriggeredSpawner::OnTriggerEnter(engine::Collider& other) {
    if (spawned || running) return;
    // The collider may sit on a child of the actor's node, so the search goes upwards.
    auto actor = other.Owner().GetComponentInParent<Actor>();
    if (!actor || actor->GetTeam() != triggerTeam) return;
    StartSpawning(engine::Ref<Actor>(actor.Get()));
}

void TriggeredSpawner::StartSpawning(engine::Ref<Actor> activator) {
    if (spawned || running) return;
    // Set before the routine starts, as spawnOnlyWhileInTile follows this actor's tile. On a start
    // at load it is empty until the routine fills in the player.
    activatingActor = activator;
    routine = StartRoutine(SpawnRoutine());
}

void TriggeredSpawner::StopSpawning() {
    // Marked as spawned so that nothing can start it again; zombies already out stay, and the rest
    // of the queue is not released.
    spawned = true;
    running = false;
    routine.Stop();
}

int32_t TriggeredSpawner::DrawGroup() {
    // Both ends count: groupCount (2, 4) yields 2, 3 or 4.
    return Util::EngineRandom().Range(groupCount.x, groupCount.y + 1);
}

engine::Ref<Actor> TriggeredBasicSpawner::Place(const std::shared_ptr<engine::Template>& prefab) {
    engine::Random& random = Util::EngineRandom();
    std::vector<engine::Ref<engine::BoxCollider>> zones;
    // Unset zones are filtered out so that the draw below cannot hit one. A zone gathered twice
    // keeps both entries and is drawn twice as often.
    for (const auto& zone : spawnZones)
        if (zone) zones.push_back(zone);
    if (zones.empty()) return {};
    const auto& zone = zones[random.Range(0, int32_t(zones.size()))];
    const glm::vec3 half = zone->Size() * 0.5f;
    const float x = random.Range(-half.x, half.x);
    const float z = random.Range(-half.z, half.z);
    // The point is drawn in the zone's own space, so a turned or scaled box works too; y stays at
    // the box's centre. A size of 4 by 6 gives x from -2 to 2 and z from -3 to 3.
    const glm::vec3 spot = zone->Owner().TransformPoint(zone->Center() + glm::vec3(x, 0, z));
    const glm::quat rotation = glm::angleAxis(glm::radians(random.Range(0.0f, 360.0f)), glm::vec3(0, 1, 0));
    auto node = engine::Instantiate(*prefab, spot, rotation);
    return node ? node->GetComponent<Actor>() : engine::Ref<Actor>();
}

engine::Ref<Actor> TriggeredEnemySpawner::Place(const std::shared_ptr<engine::Template>& prefab) {
    if (!marker) return {};
    auto node = engine::Instantiate(*prefab, marker->WorldPosition(), marker->WorldRotation());
    return node ? node->GetComponent<Actor>() : engine::Ref<Actor>();
}

void TriggeredEnemySpawner::Released(Actor& actor) {
    if (auto* zombie = dynamic_cast<ZombieController*>(&actor); zombie && marker)
        zombie->RiseFromGrave(marker->WorldPosition(), marker->WorldRotation(), true);
    for (const ParticleBurst& burst : bursts)
        burst.Burst();
}

void TriggeredSpawner::SpawnFrom(const std::shared_ptr<engine::Template>& prefab) {
    if (!prefab) return;
    auto actor = Place(prefab);
    // A failed placement uses up its queue entry without a retry.
    if (!actor) return;
    actor->UpdateTiling(false);
    if (auto controller = actor->Owner().GetComponent<engine::CharacterController>())
        controller->SetEnabled(true);
    if (auto zombie = actor.As<ZombieController>()) zombie->dukatsFixedReward = 0;
    if (LevelTile* tile = actor->CurrentTile()) ++tile->EnemyCount;
    Released(*actor);
    spawnlings.push_back(engine::Ref<Actor>(actor.Get()));
}

engine::Routine TriggeredSpawner::SpawnRoutine() {
    auto manager = Manager();
    const auto stageCleared = [&] { return manager && manager->IsStageCleared(); };
    // An empty queue leaves spawned false, so a start after a queue has arrived still works; a
    // cleared stage or a lack of places below uses the spawner up for good.
    if (spawned || spawnQueue.empty()) co_return;
    if (stageCleared() || !HasSpawnPlace()) {
        spawned = true;
        co_return;
    }
    running = true;
    const auto playerDead = [&] {
        auto player = manager ? manager->PlayerCharacter<Actor>() : engine::Ref<Actor>();
        // A missing player counts as dead, so the hold below also lasts until a player exists.
        return !player || !player->Alive();
    };
    const auto holdForCutscenes = [&]() -> bool {
        return pauseDuringCutscenes && manager && (manager->CutscenePlaying() || playerDead());
    };
    while (holdForCutscenes())
        co_await engine::NextFrame();
    while (manager && manager->IsInPreStartPhase())
        co_await engine::NextFrame();
    if (initialDelay > 0) co_await engine::Seconds(initialDelay);
    // Checked again, because a cutscene may have begun during the initial delay.
    while (holdForCutscenes())
        co_await engine::NextFrame();
    while (manager && manager->IsInPreStartPhase())
        co_await engine::NextFrame();

    // A start on load has no activator, so the player takes the part; otherwise
    // spawnOnlyWhileInTile would stop after the first zombie.
    if (startOnLoad && manager) activatingActor = manager->PlayerCharacter<Actor>();
    for (const auto& collider : Owner().GetComponents<engine::Collider>())
        if (collider->IsTrigger()) collider->SetEnabled(false);
    for (const auto& slider : sliders)
        if (slider) slider->TransitionTo("Open");
    eventTrigger.Invoke();
    for (const auto& object : objectsToEnable)
        if (object) object->SetActive(true);
    for (const auto& collider : collidersToDisable)
        if (collider) collider->SetEnabled(false);
    if (!soundToPlay.empty() && soundPosition && GMgr)
        GMgr->View().Play(soundToPlay, soundPosition->WorldPosition(), 1);

    int32_t group = useGrouping ? DrawGroup() : -1;
    for (size_t i = 0; i < spawnQueue.size(); ++i) {
        if (useLocalCap) {
            for (;;) {
                // Runs backwards so that erasing an entry does not shift those still to be looked
                // at. IsAlive comes first, since a destroyed actor must not be asked for Alive.
                for (size_t j = spawnlings.size(); j-- > 0;)
                    if (!spawnlings[j].IsAlive() || !spawnlings[j]->Alive())
                        spawnlings.erase(spawnlings.begin() + j);
                // With the cap on, localMaxCount has to be at least 1: at 0 even an empty list is
                // not below it and the wait never ends.
                if (int32_t(spawnlings.size()) < localMaxCount) break;
                co_await engine::NextFrame();
            }
        }
        // Counts the whole opposing team in the crowd, whoever released it. With a limit of 5 the
        // next zombie waits until 4 are left; without a crowd there is no cap.
        if (useGlobalCap)
            while (manager && manager->Crowd() &&
                   int32_t(manager->Crowd()->GetTeamList(TeamUtil::Opposite(triggerTeam)).size()) >=
                       globalMaxCount)
                co_await engine::NextFrame();
        SpawnFrom(spawnQueue[i]);
        // The pause follows the last zombie too, so the spawner still counts as running during it.
        if (spawningMode == SpawnTiming::CustomDelay)
            co_await engine::Seconds(spawningInterval);
        else if (spawningMode == SpawnTiming::SingleFrameDelay)
            co_await engine::NextFrame();
        if (useGrouping) {
            // A group of 3 passes with before at 3, 2 and 1; at 1 the next group is drawn and the
            // long pause follows. A draw of 0 acts as 1.
            const int32_t before = group--;
            if (before <= 1) {
                group = DrawGroup();
                co_await engine::Seconds(Util::EngineRandom().Range(groupDelay.x, groupDelay.y));
            }
        }
        if (spawnOnlyWhileInTile) {
            // Without an activator the loop ends after one zombie and the rest of the queue is
            // dropped.
            if (!activatingActor) break;
            // Waits while the activator is on another tile or dead, but a destroyed one ends the
            // wait, as it could never come back.
            while (activatingActor.IsAlive() &&
                   (activatingActor->CurrentTile() != CurrentTile() || !activatingActor->Alive()))
                co_await engine::NextFrame();
        }
        while (holdForCutscenes())
            co_await engine::NextFrame();
    }
    // New zombies came: the stage is not clear any more, unless every one of them died already.
    if (!spawnQueue.empty() && manager && manager->Crowd() &&
        !manager->Crowd()->GetTeamList(Team::Bad).empty())
        manager->NotifyStageDirty();
    // Cleared only after the test above has read it. Nothing suspends from here to the end, so the
    // queue and both flags change within one step of the routine.
    spawnQueue.clear();
    spawned = true;
    running = false;
}

ENGINE_REGISTER(TriggeredSpawner, GenericSpawner);
ENGINE_REGISTER(TriggeredBasicSpawner, TriggeredSpawner);
ENGINE_REGISTER(TriggeredEnemySpawner, TriggeredSpawner);

}  // namespace game

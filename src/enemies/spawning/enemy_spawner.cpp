/*
 * Releases zombies on a timer while the player stands on the spawner's tile, or at once when other
 * code calls SpawnOne. Waking draws how many the timer may let out; each update then either resets
 * the countdown, when the player is away or the stage is cleared, or runs it down and releases
 * one. Only the timer path counts towards the drawn number, so direct calls do not use it up. That
 * count survives the player's leaving, while the countdown does not.
 */
#include "enemies/spawning/enemy_spawner.h"

#include "core/random/util_random.h"
#include "enemies/actions/action_kit.h"
#include "enemies/zombie_controller.h"
#include "engine/audio/audio_source.h"
#include "engine/content/content.h"
#include "engine/content/type_info.h"
#include "engine/physics/character_controller.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/routine.h"
#include "engine/scene/time.h"
#include "flow/level/position_slider.h"
#include "flow/manager/game_manager.h"
#include "levelgen/level_tile.h"

namespace game {

void EnemySpawner::Describe(engine::TypeInfo<EnemySpawner>& type) {
    type.Field("manualMode", &EnemySpawner::manualMode);
    type.Field("templates", &EnemySpawner::templates);
    type.Field("countMin", &EnemySpawner::countMin);
    type.Field("countMax", &EnemySpawner::countMax);
    type.Field("delayMin", &EnemySpawner::delayMin);
    type.Field("delayMax", &EnemySpawner::delayMax);
    type.Field("marker", &EnemySpawner::marker);
    type.Field("uprightMarker", &EnemySpawner::uprightMarker);
    type.Field("rewardResources", &EnemySpawner::rewardResources);
    type.Field("rewardXP", &EnemySpawner::rewardXP);
    type.Field("bursts", &EnemySpawner::bursts);
    type.Field("door", &EnemySpawner::door);
    type.Field("audioSource", &EnemySpawner::audioSource);
    type.Field("spawnSounds", &EnemySpawner::spawnSounds);
}

namespace {
constexpr float kDoorSwing = 0.25f;
constexpr float kDoorOpenFor = 1.5f;
}  // namespace

void EnemySpawner::OpenDoor() {
    // A release while the door stands open keeps it open for the whole wait again.
    StopAllRoutines();
    door->TransitionTo("Open", kDoorSwing);
    StartRoutine(CloseDoorLater());
}

engine::Routine EnemySpawner::CloseDoorLater() {
    co_await engine::Seconds(kDoorOpenFor);
    // The door is tested again because it may have been destroyed during the wait.
    if (door) door->TransitionTo("Closed", kDoorSwing);
}

void EnemySpawner::InternalAwake() {
    WorldComponent::InternalAwake();
    // The upper bound is not drawn: 2 and 5 give 2, 3 or 4. Equal or reversed bounds skip the draw
    // and give countMin.
    spawnCount = countMax > countMin ? Util::EngineRange(countMin, countMax) : countMin;
    delay = delayMax;
}

void EnemySpawner::InternalUpdate() {
    if (manualMode) return;
    auto manager = Manager();
    auto player = manager ? manager->PlayerCharacter<Actor>() : engine::Ref<Actor>();
    const bool playerHere = player && CurrentTile() && player->CurrentTile() == CurrentTile();
    // A true playerHere implies a manager, since the player was fetched through it, so the
    // right-hand side never meets a null one.
    if (!playerHere || manager->IsStageCleared()) {
        wasInTile = false;
        delay = delayMax;
        return;
    }
    if (!wasInTile) {
        // The first frame on the tile draws a fresh wait, so coming back never resumes an old
        // countdown.
        delay = Util::EngineRange(delayMin, delayMax);
        wasInTile = true;
    }
    delay -= engine::Time::Delta();
    if (delay <= 0 && spawned < spawnCount) {
        SpawnOne();
        delay = Util::EngineRange(delayMin, delayMax);
        // Counts the attempt even when SpawnOne returned null, so templates without a zombie
        // cannot keep the timer trying for ever.
        ++spawned;
    }
}

ZombieController* EnemySpawner::SpawnOne() {
    const auto& prefab = Util::PickAtRandom(templates);
    if (!prefab) return nullptr;
    if (door) OpenDoor();
    const engine::Node& at = marker ? *marker : Owner();
    const engine::Node& upright = uprightMarker ? *uprightMarker : at;
    auto node = engine::Instantiate(*prefab, at.WorldPosition(), at.WorldRotation());
    auto zombie = node ? node->GetComponent<ZombieController>() : engine::Ref<ZombieController>();
    if (!zombie) {
        // A template without a ZombieController has already put a node into the scene, which must
        // not stay behind.
        if (node) engine::Destroy(node);
        return nullptr;
    }
    // The tile's enemy count is raised through CurrentTile below, so the tiling is brought up to
    // date first.
    zombie->UpdateTiling(false);
    if (auto controller = node->GetComponent<engine::CharacterController>()) controller->SetEnabled(true);
    if (LevelTile* tile = zombie->CurrentTile()) ++tile->EnemyCount;
    zombie->powerupsReward.clear();
    zombie->RiseFromGrave(upright.WorldPosition(), upright.WorldRotation(), false);
    if (!rewardResources) {
        zombie->dukatsFixedReward = 0;
        zombie->gemsFixedReward = 0;
    }
    if (!rewardXP) zombie->xpReward = 0;
    for (const ParticleBurst& burst : bursts)
        burst.Burst();
    if (audioSource) {
        if (auto clip = spawnSounds.GetRandom()) audioSource->PlayOneShot(clip);
    } else if (auto manager = Manager()) {
        action_kit::Play(manager, spawnSounds, Owner().WorldPosition(), 1);
    }
    return zombie.Get();
}

ENGINE_REGISTER(EnemySpawner, WorldComponent);

}  // namespace game

#pragma once
#include "actors/core/damage.h"
#include "enemies/spawning/generic_spawner.h"
#include "engine/content/handler_list.h"
#include "engine/physics/collider.h"
#include "engine/scene/routine.h"
#include "flow/feedback/particle_burst.h"
#include "flow/manager/game_speed.h"

#include <boost/describe/enum.hpp>
#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

namespace engine {
class AudioClip;
class BoxCollider;
class Node;
class Routine;
class Template;
}  // namespace engine

namespace game {

class Actor;
class PositionSlider;

/// How long a triggered spawner pauses after each zombie.
enum class SpawnTiming { Immediate = 0, SingleFrameDelay = 1, CustomDelay = 2 };
BOOST_DESCRIBE_ENUM(SpawnTiming, Immediate, SingleFrameDelay, CustomDelay)

/// So many of one zombie kind, for a spawner that makes its own queue.
struct SpawnCount {
    static void Describe(engine::TypeInfo<SpawnCount>& type);
    std::string actorTag;
    int32_t min = 1;
    int32_t max = 1;
};

/// What the two triggered spawners share: a queue of zombies released once an actor of their team
/// walks into their trigger volume, a stage event starts them, or the stage loads, with the
/// same timing, grouping and caps. A triggered spawner never runs twice.
class TriggeredSpawner : public GenericSpawner, public engine::TriggerListener {
public:
    static void Describe(engine::TypeInfo<TriggeredSpawner>& type);

    void SetQuota(std::vector<std::shared_ptr<engine::Template>> queue) override;
    void Deactivate() override;
    /// True when it does not count for the stage, or has released everything it will.
    bool SpawnerCompleted() const;
    void OnTriggerEnter(engine::Collider& other) override;

    /// Starts releasing with that actor as the one who set it off, unless it has spawned or runs.
    void StartSpawning(engine::Ref<Actor> activator);
    /// Ends a running spawner at once; it counts as spawned.
    void StopSpawning();
    bool IsRunning() const { return running; }
    bool HasSpawned() const { return spawned; }
    const std::vector<std::shared_ptr<engine::Template>>& SpawnQueue() const { return spawnQueue; }
    const std::vector<engine::Ref<Actor>>& Spawnlings() const { return spawnlings; }

    Team triggerTeam = Team::Good;
    bool spawnOnlyWhileInTile = false;
    bool importantSpawner = true;
    bool destroyIfUnused = false;
    bool preserveOrientation = true;
    bool startOnLoad = false;
    float initialDelay = 0;
    bool pauseDuringCutscenes = true;
    ActorSize maxSize = ActorSize::Medium;
    bool manualMode = false;
    SpawnTiming spawningMode = SpawnTiming::SingleFrameDelay;
    float spawningInterval = 0;
    bool useGrouping = false;
    glm::ivec2 groupCount{0};
    glm::vec2 groupDelay{0};
    bool useLocalCap = false;
    int32_t localMaxCount = 0;
    bool useGlobalCap = false;
    int32_t globalMaxCount = 0;
    std::vector<engine::Ref<PositionSlider>> sliders;
    engine::HandlerList eventTrigger;
    std::vector<engine::Ref<engine::Node>> objectsToEnable;
    std::vector<engine::Ref<engine::Collider>> collidersToDisable;
    std::vector<std::shared_ptr<engine::AudioClip>> soundToPlay;
    engine::Ref<engine::Node> soundPosition;

protected:
    void InternalAwake() override;
    /// Looks up an actor of the index for the queue it builds itself; an unknown tag is reported.
    std::shared_ptr<engine::Template> ActorFor(const std::string& tag);
    /// The spawner's own queue, in manual mode.
    virtual void BuildManualQueue() = 0;
    /// Whether it has a place to release zombies at.
    virtual bool HasSpawnPlace() const = 0;
    /// Copies the zombie into the stage at its place; null when it made none.
    virtual engine::Ref<Actor> Place(const std::shared_ptr<engine::Template>& prefab) = 0;
    /// What it does with a zombie once it stands on its tile.
    virtual void Released(Actor&) {}
    /// Gathers where it releases zombies, once the tile it stands on is known.
    virtual void GatherPlaces() {}

    std::vector<std::shared_ptr<engine::Template>> spawnQueue;

private:
    engine::Routine SpawnRoutine();
    void SpawnFrom(const std::shared_ptr<engine::Template>& prefab);
    int32_t DrawGroup();

    engine::Ref<Actor> activatingActor;
    bool spawned = false;
    bool running = false;
    /// It woke up once; a spawner without a queue by then is never given one.
    bool woke = false;
    std::vector<engine::Ref<Actor>> spawnlings;
    engine::RoutineHandle routine;
};

/// A spawner that releases its queue of zombies at random points of its zones. An important one
/// holds the stage's clear until it has spawned everything.
class TriggeredBasicSpawner : public TriggeredSpawner, public IStageObjective {
public:
    static void Describe(engine::TypeInfo<TriggeredBasicSpawner>& type);

    int32_t MaxCapacity() const override { return capacity; }
    ActorSize MaxSize() const override { return maxSize; }
    bool IsCompleted() const override { return SpawnerCompleted(); }

    int32_t capacity = 10;
    std::vector<SpawnCount> actorsToSpawn;
    std::vector<engine::Ref<engine::BoxCollider>> spawnZones;
    int32_t rangeNorth = 0, rangeSouth = 0, rangeWest = 0, rangeEast = 0;
    bool outsideTilesOnly = false;

protected:
    /// Adds the zones of the triggered spawners on the tiles of its range to its own.
    void GatherPlaces() override;
    void BuildManualQueue() override;
    bool HasSpawnPlace() const override;
    engine::Ref<Actor> Place(const std::shared_ptr<engine::Template>& prefab) override;
};

/// A grave that lets its zombies out one after another at its marker, each climbing out of the
/// ground with a jump while its bursts fly. It takes one zombie from the spawner filler.
class TriggeredEnemySpawner : public TriggeredSpawner {
public:
    static void Describe(engine::TypeInfo<TriggeredEnemySpawner>& type);

    int32_t MaxCapacity() const override { return 1; }
    ActorSize MaxSize() const override { return maxSize; }
    bool IsCompleted() const { return SpawnerCompleted(); }

    engine::Ref<engine::Node> marker;
    /// The zombie it lets out by itself, in manual mode.
    std::string actorsTag;
    /// Fired at each release.
    std::vector<ParticleBurst> bursts;

protected:
    void BuildManualQueue() override;
    bool HasSpawnPlace() const override { return bool(marker); }
    engine::Ref<Actor> Place(const std::shared_ptr<engine::Template>& prefab) override;
    void Released(Actor& actor) override;
};

}  // namespace game

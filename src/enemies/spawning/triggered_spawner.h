#pragma once
#include "actors/core/damage.h"
#include "enemies/spawning/generic_spawner.h"
#include "engine/content/handler_list.h"
#include "engine/physics/collider.h"
#include "engine/scene/routine.h"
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

/// A spawner that releases its queue of zombies at random points of its zones once an actor of
/// its team walks into its trigger volume, a stage event starts it, or the stage loads. An
/// important one holds the stage's clear until it has spawned everything.
class TriggeredBasicSpawner : public GenericSpawner, public IStageObjective, public engine::TriggerListener {
public:
    static void Describe(engine::TypeInfo<TriggeredBasicSpawner>& type);

    int32_t MaxCapacity() const override { return capacity; }
    ActorSize MaxSize() const override { return maxSize; }
    void SetQuota(std::vector<std::shared_ptr<engine::Template>> queue) override;
    void Deactivate() override;
    bool IsCompleted() const override;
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
    int32_t capacity = 10;
    ActorSize maxSize = ActorSize::Medium;
    bool manualMode = false;
    std::vector<SpawnCount> actorsToSpawn;
    std::vector<engine::Ref<engine::BoxCollider>> spawnZones;
    int32_t rangeNorth = 0, rangeSouth = 0, rangeWest = 0, rangeEast = 0;
    bool outsideTilesOnly = false;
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

private:
    engine::Routine SpawnRoutine();
    void WidenZones();
    void SpawnFrom(const std::shared_ptr<engine::Template>& prefab);
    int32_t DrawGroup();

    engine::Ref<Actor> activatingActor;
    bool spawned = false;
    bool running = false;
    /// It woke up once; a spawner without a queue by then is never given one.
    bool woke = false;
    std::vector<engine::Ref<Actor>> spawnlings;
    std::vector<std::shared_ptr<engine::Template>> spawnQueue;
    engine::RoutineHandle routine;
};

}  // namespace game

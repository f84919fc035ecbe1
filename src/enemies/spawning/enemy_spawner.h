#pragma once
#include "flow/feedback/particle_burst.h"
#include "flow/feedback/sound_effect.h"
#include "flow/manager/world_component.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class AudioSource;
class Node;
class Routine;
class Template;
}  // namespace engine

namespace game {

class PositionSlider;
class ZombieController;

/// A grave or a doorway that lets out a few zombies, one at a time, while the player stands on its
/// tile; a stage's director may also call one out of it at any moment. Each zombie is made at the
/// marker and climbs out of the ground to the upright marker; a door, when it has one, swings
/// open for it and shuts behind it, its bursts fly and its sound plays.
class EnemySpawner : public WorldComponent {
public:
    static void Describe(engine::TypeInfo<EnemySpawner>& type);
    bool SingleInstance() const override { return false; }

    /// Lets one zombie out now; null when the spawner has no template with a zombie.
    ZombieController* SpawnOne();
    int32_t SpawnCount() const { return spawnCount; }
    int32_t Spawned() const { return spawned; }

    /// Never lets zombies out by itself, only through `SpawnOne`.
    bool manualMode = false;
    std::vector<std::shared_ptr<engine::Template>> templates;
    /// It lets out at least `countMin` and fewer than `countMax` by itself.
    int32_t countMin = 1;
    int32_t countMax = 2;
    float delayMin = 1;
    float delayMax = 3;
    engine::Ref<engine::Node> marker;
    engine::Ref<engine::Node> uprightMarker;
    /// Without it the zombie drops no dukats nor gems of its own; without `rewardXP`, no experience.
    bool rewardResources = true;
    bool rewardXP = true;
    /// Fired at each release.
    std::vector<ParticleBurst> bursts;
    /// Opened for each release and shut again 1.5 s later.
    engine::Ref<PositionSlider> door;
    /// Plays one of the release sounds; without it they play at the spawner.
    engine::Ref<engine::AudioSource> audioSource;
    SoundGroup spawnSounds;

protected:
    void InternalAwake() override;
    void InternalUpdate() override;

private:
    void OpenDoor();
    engine::Routine CloseDoorLater();

    float delay = 0;
    int32_t spawnCount = 0;
    int32_t spawned = 0;
    bool wasInTile = false;
};

}  // namespace game

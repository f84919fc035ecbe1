#pragma once
#include "actors/actions/actor_action.h"
#include "effects/actor_effect.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

namespace engine {
class AudioClip;
class Template;
}  // namespace engine

namespace game {

class ZombieController;

/// A group of zombies risen from the ground on free spots of the target's tile that the camera
/// sees; they become the performer's minions, and may take its side and rally to it. The
/// performer may glow and crackle with lightning while it calls them.
class SpawnZombieAction : public ActorAction, public IAE_GlowControl {
public:
    static void Describe(engine::TypeInfo<SpawnZombieAction>& type);

    void OnAnimationCusp() override;
    std::string GenerateInfoText() override;
    glm::vec4 GetGlowContribution(float stageTime, float& rimFactor) override;
    const std::vector<glm::vec3>& Positions() const { return positions; }

    bool setSpawnersTeam = false;
    std::vector<std::shared_ptr<engine::Template>> prefabs;
    int32_t countMin = 0;
    int32_t countMax = 0;
    bool needsTarget = true;
    bool basedOnMinions = false;
    int32_t maxMinions = 5;
    bool enableRallying = false;
    float moveRange = 5;
    float teleportRange = 10;
    std::shared_ptr<engine::Template> effect;
    SoundGroup spawnSounds;
    float spawnSoundVolume = 1;
    bool performerGlow = false;
    float glowMultiplier = 0.75f;
    bool thunderOnSpawn = false;
    bool thunderCharge = false;
    float chargeupLength = 2;
    std::vector<std::shared_ptr<engine::AudioClip>> thunderSpawnSound;
    glm::vec4 glowColor{1};

protected:
    bool InternalPerform(float scale) override;
    void InternalUpdate() override;

private:
    void Raise(Actor& performer, glm::vec3 spot);

    std::vector<glm::vec3> positions;
    int32_t spawnCount = 0;
    glm::vec3 targetPosition{0};
    float glowPhase = 0;
    bool overCusp = false;
};

/// One zombie digs itself out of the ground beside the performer. It is no minion, keeps its own
/// side and drops no fixed coins, gems or powerup.
class DigOutZombieAction : public ActorAction {
public:
    static void Describe(engine::TypeInfo<DigOutZombieAction>& type);

    void OnAnimationCusp() override;
    std::string GenerateInfoText() override;
    glm::vec3 TargetPosition() const { return targetPosition; }

    std::vector<std::shared_ptr<engine::Template>> prefabs;
    float forwardDistance = 1.5f;
    int32_t searchAttempts = 4;
    SoundGroup spawnSounds;
    float spawnSoundVolume = 1;
    float DustSize = 2;
    glm::vec4 DustColor{1};

protected:
    bool InternalPerform(float scale) override;
    void InternalInterrupt() override;
    void InternalComplete() override;

private:
    glm::vec3 targetPosition{0};
    glm::vec3 targetDirection{0};
};

namespace spawning {
/// A copy of the template standing on a free spot, facing along `facing`, registered with its
/// tile and climbing out of the ground; null when the template has no zombie.
ZombieController* RaiseZombie(const engine::Template& prefab, glm::vec3 spot, glm::vec3 facing);
/// The names of the templates' zombies, for the info texts.
std::vector<std::string> NamesOf(const std::vector<std::shared_ptr<engine::Template>>& prefabs);
}  // namespace spawning

}  // namespace game

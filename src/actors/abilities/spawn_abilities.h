#pragma once
#include "actors/abilities/player_ability.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class Template;
}

namespace game {

class ActorProp;
class PlayerController;

/// What the spawning abilities share: the character's list of placed props, trimmed to a limit,
/// and the side of the character where a new prop finds room.
class SpawnAbility : public PlayerAbility {
public:
    static void Describe(engine::TypeInfo<SpawnAbility>& type) {}

    /// Forward, right, left, back: the first side where `prop` fits gives that side times
    /// `distance`; with none free, one unit in front.
    static glm::vec3 PlacementOffset(const Actor& performer, const ActorProp& prop, float distance);
    /// Clears the gone props from the list and, at the limit, takes the oldest away (blowing it
    /// up first when asked and it can blow up).
    static void TrimProps(PlayerController& player, int32_t limit, bool explodeOldest);

protected:
    /// Places a prop just copied beside the performer and shows the ability's visual there.
    void Place(PlayerController& player, ActorProp& prop, glm::vec3 offset, float lifetime);
};

/// Puts an explosive barrel beside the character, which can be shot once a short delay is over.
class SpawnBarrel : public SpawnAbility {
public:
    static void Describe(engine::TypeInfo<SpawnBarrel>& type);
    void PerformAbility() override;

    /// The barrel: its root carries an `ActorProp` and a `ShootableProp`.
    std::shared_ptr<engine::Template> barrelPrefab;
    float spawnDistance = 2;
    /// Negative keeps the barrel's own lifetime.
    float lifetimeOverride = 3;
    int32_t barrelMaxNumber = 1;
    float delayActiveBarrel = 2;
};

/// Puts a turret beside the character, the next of its list each time, with a decoy on it when
/// one is given.
class SpawnTurret : public SpawnAbility {
public:
    static void Describe(engine::TypeInfo<SpawnTurret>& type);
    void PerformAbility() override;

    std::vector<std::shared_ptr<engine::Template>> turretPrefabList;
    float spawnDistance = 2;
    float lifetimeOverride = -1;
    int32_t turrretMaxNumber = 1;
    /// A decoy put on the turret: a template whose root carries a `TauntDummyActor`.
    std::shared_ptr<engine::Template> turretTaunt;

    /// Turrets placed by all turret abilities so far: the next template follows on, across uses,
    /// stages and runs.
    static int32_t& turretCount();
};

}  // namespace game

#pragma once
// Small steps that the enemies' actions share: directions on the ground, offsets in a body's own
// axes, sounds at a point and the crowd's random draws.
#include "engine/scene/object.h"
#include "flow/feedback/sound_effect.h"

#include <glm/glm.hpp>

#include <memory>
#include <vector>

namespace engine {
class AudioClip;
class Node;
}  // namespace engine

namespace game {

class Actor;
class GameManager;

namespace action_kit {

/// The direction normalised, or zero when it is no longer than 1e-5.
glm::vec3 NormalizedOrZero(glm::vec3 direction);
/// The direction with its height dropped, normalised (or zero).
glm::vec3 Flat(glm::vec3 direction);
/// From one actor's ground point to another's, on the ground.
glm::vec3 GroundDirection(const Actor& from, const Actor& to);
/// A vector given in the actor's own axes (x right, y up, z forward), in the world's.
glm::vec3 InOwnAxes(const Actor& actor, glm::vec3 local);
/// A point inside the unit sphere, from the engine's random.
glm::vec3 InsideUnitSphere();
/// The sound group at a point, when it has clips and the scene a manager.
void Play(const engine::Ref<GameManager>& gmgr, const SoundGroup& sound, glm::vec3 at, float volume);
void Play(const engine::Ref<GameManager>& gmgr, const std::vector<std::shared_ptr<engine::AudioClip>>& clips,
          glm::vec3 at, float volume);
void Shake(const engine::Ref<GameManager>& gmgr, float amount);
/// Whether nothing that blocks a new body stands on the spot: a sphere of 0.4 half a unit above
/// it overlaps nothing on the spawn mask.
bool IsFreeSpot(glm::vec3 spot);
/// A crackle of lightning from the performer's hands into the ground beside it, for that long.
void ChargeLightning(const engine::Ref<GameManager>& gmgr, Actor& performer, float seconds);

}  // namespace action_kit
}  // namespace game

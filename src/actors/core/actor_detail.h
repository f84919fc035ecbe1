#pragma once
// Helpers shared by the actor's source files; not for other folders.
#include "engine/scene/object.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {
class ParticleSystem;
class Random;
}  // namespace engine

namespace game::actor_detail {

/// The engine's shared generator, which damage rolls, pain and death effects draw from.
engine::Random& SharedRandom();
/// Starts or stops a particle effect's emission, with its child effects when asked.
void StartEmitting(const engine::Ref<engine::ParticleSystem>& effect, bool withChildren);
void StopEmitting(const engine::Ref<engine::ParticleSystem>& effect, bool withChildren);
/// Shows or hides the node of an effect.
void SetEffectShown(const engine::Ref<engine::ParticleSystem>& effect, bool shown);
/// The direction normalised, or zero when it is shorter than 1e-5.
glm::vec3 NormalizedOrZero(glm::vec3 direction);
/// The rotation that looks along a direction with the world's up; none for a zero direction.
glm::quat LookAlong(glm::vec3 direction);

}  // namespace game::actor_detail

/*
 * Gives the actor code its random numbers, particle switches and direction maths. StartEmitting
 * and StopEmitting both go through EachSystem, which ignores an empty reference and visits either
 * one system or those found on its owner and below. LookAlong relies on NormalizedOrZero to filter
 * out vectors too short to divide.
 */
#include "actors/core/actor_detail.h"

#include "engine/base/random.h"
#include "engine/graphics/particles.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"

#include <cmath>

namespace game {
namespace actor_detail {

engine::Random& SharedRandom() {
    // Stands in while no application exists; being function-local, it keeps its state between
    // calls.
    static engine::Random outside;
    return engine::Application::Exists() ? engine::Application::Current().GetRandom() : outside;
}

namespace {

void EachSystem(const engine::Ref<engine::ParticleSystem>& effect, bool withChildren, auto&& call) {
    engine::ParticleSystem* system = effect.Get();
    if (!system) return;
    if (!withChildren) return call(*system);
    for (const auto& found : system->Owner().GetComponentsInChildren<engine::ParticleSystem>(true))
        call(*found);
}

}  // namespace

void StartEmitting(const engine::Ref<engine::ParticleSystem>& effect, bool withChildren) {
    EachSystem(effect, withChildren, [](engine::ParticleSystem& system) { system.Play(); });
}

void StopEmitting(const engine::Ref<engine::ParticleSystem>& effect, bool withChildren) {
    EachSystem(effect, withChildren, [](engine::ParticleSystem& system) { system.Stop(false); });
}

void SetEffectShown(const engine::Ref<engine::ParticleSystem>& effect, bool shown) {
    if (engine::ParticleSystem* system = effect.Get()) system->Owner().SetActive(shown);
}

glm::vec3 NormalizedOrZero(glm::vec3 direction) {
    const float length = glm::length(direction);
    return length > 1e-5f ? direction / length : glm::vec3(0);
}

glm::quat LookAlong(glm::vec3 direction) {
    const glm::vec3 along = NormalizedOrZero(direction);
    // An exact comparison is enough, since NormalizedOrZero returns a literal zero.
    if (along == glm::vec3(0)) return glm::quat(1, 0, 0, 0);
    // Within about 0.8 degrees of vertical, world Y is nearly parallel to the view and gives no
    // stable sideways axis, so Z serves as up.
    if (std::abs(along.y) > 0.9999f) return glm::quatLookAtLH(along, glm::vec3(0, 0, 1));
    return glm::quatLookAtLH(along, glm::vec3(0, 1, 0));
}

}  // namespace actor_detail
}  // namespace game

/*
 * Turns the owner node on each update by speed times the game's frame time, about a local axis.
 */
#include "engine/scene/spinner.h"

#include "engine/content/type_info.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace engine {

void Spinner::Describe(TypeInfo<Spinner>& type) {
    type.Field("speed", &Spinner::speed);
    type.Field("axis", &Spinner::axis);
}

void Spinner::OnUpdate() {
    const float length = glm::length(axis);
    // Written as a negation so that a NaN length is rejected too.
    if (!(length > 1e-6f) || !std::isfinite(length) || !std::isfinite(speed)) return;
    const float angle = glm::radians(std::fmod(speed * Time::Delta(), 360.0f));
    if (angle == 0) return;
    Node& node = Owner();
    // Multiplying on the right makes the axis the node's own; normalizing stops rounding errors
    // from building up.
    node.SetLocalRotation(glm::normalize(node.LocalRotation() * glm::angleAxis(angle, axis / length)));
}

ENGINE_REGISTER(Spinner, Component);

}  // namespace engine

#pragma once
#include "engine/scene/component.h"

#include <glm/vec3.hpp>

namespace engine {

/// Turns its node about an axis of the node's own space at a steady rate, on the game's clock: a
/// saw blade, a fan, a turning sign. A paused game holds it still.
class Spinner : public Component {
public:
    static void Describe(TypeInfo<Spinner>& type);

    /// Degrees a second.
    float speed = 10;
    glm::vec3 axis{0, 0, 1};

protected:
    void OnUpdate() override;
};

}  // namespace engine

#pragma once
#include "engine/scene/object.h"

#include <glm/vec4.hpp>

#include <string>

namespace engine {
class Component;
}

namespace game {

class WorldComponent;

/// The arrows at the screen's edge toward things out of view, as the rules ask for them: one
/// reserved for each thing that asks, shown with its icon and colour until it is released. The
/// game manager's pool of them is the view's.
class IOutOfScreenIndicators {
public:
    virtual ~IOutOfScreenIndicators() = default;
    /// The thing's indicator, reserved on first asking; none when the pool has no arrow left.
    virtual engine::Ref<engine::Component> Reserve(const engine::Ref<WorldComponent>& component,
                                                   const std::string& icon, glm::vec4 color) = 0;
    virtual void Release(const engine::Ref<WorldComponent>& component) = 0;
};

}  // namespace game

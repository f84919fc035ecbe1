#pragma once
#include "engine/scene/application.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "flow/manager/game_component.h"

#include <vector>

namespace test {

/// Updates game components once a frame, as a scene's game manager would, for scenes that have
/// none.
class ComponentDriver : public engine::Component {
public:
    std::vector<engine::Ref<game::GameComponent>> components;

protected:
    void OnUpdate() override {
        for (const auto& component : components)
            if (component) component->ForceUpdate();
    }
};

/// Makes a driver in the active scene that updates these components.
inline engine::Ref<ComponentDriver> Drive(engine::Application& app,
                                          std::vector<engine::Ref<game::GameComponent>> components) {
    auto driver = app.ActiveScene().CreateNode("driver")->AddComponent<ComponentDriver>();
    driver->components = std::move(components);
    return driver;
}

}  // namespace test

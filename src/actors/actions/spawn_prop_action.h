#pragma once
#include "actors/actions/actor_action.h"

#include <memory>
#include <string>

namespace engine {
class Template;
}

namespace game {

/// Puts a deployable prop (a turret, a drone) down in front of the performer, where there is room
/// for it; with no room the action is refused and nothing is spent.
class SpawnPropAction : public ActorAction {
public:
    static void Describe(engine::TypeInfo<SpawnPropAction>& type);
    std::string GenerateInfoText() override;

    /// The prop's template: its root carries the prop.
    std::shared_ptr<engine::Template> prefab;
    /// The placed prop's lifetime; a negative one keeps the prop's own.
    float lifetimeOverride = -1;

protected:
    bool InternalPerform(float scale) override;
};

}  // namespace game

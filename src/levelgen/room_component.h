#pragma once
#include "engine/scene/component.h"

namespace game {

/// Added to the generator's node once the stage stands: its arrival lets the scene's start-up
/// finish, so a stage starts only after it was generated.
// TODO(GameComponent): a single-instance vital component, with the generator.
class RoomComponent : public engine::Component {
public:
    static void Describe(engine::TypeInfo<RoomComponent>& type);
};

}  // namespace game

#pragma once
#include "flow/manager/game_component.h"

namespace game {

/// Added to the generator's node once the stage stands: its arrival lets the scene's start-up
/// finish, so a stage starts only after it was generated.
class RoomComponent : public GameComponent {
public:
    static void Describe(engine::TypeInfo<RoomComponent>& type);
    bool SingleInstance() const override { return true; }
};

}  // namespace game

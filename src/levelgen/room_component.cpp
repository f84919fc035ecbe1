#include "levelgen/room_component.h"

#include "engine/content/type_info.h"

namespace game {

void RoomComponent::Describe(engine::TypeInfo<RoomComponent>&) {}

ENGINE_REGISTER(RoomComponent, GameComponent);

}  // namespace game

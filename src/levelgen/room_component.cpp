/*
 * Registers a component without described fields: being present on the node is all it has to do.
 */
#include "levelgen/room_component.h"

#include "engine/content/content_use.h"
#include "engine/content/type_info.h"

namespace game {

void RoomComponent::Describe(engine::TypeInfo<RoomComponent>&) {}

ENGINE_REGISTER(RoomComponent, GameComponent);
ENGINE_MADE_IN_CODE(RoomComponent, "the generator adds it once a stage stands");

}  // namespace game

/*
 * Registers the common spawner base with the engine and describes no fields.
 */
#include "enemies/spawning/generic_spawner.h"

#include "engine/content/type_info.h"

namespace game {

ENGINE_REGISTER(GenericSpawner, WorldComponent);

void GenericSpawner::Describe(engine::TypeInfo<GenericSpawner>&) {}

}  // namespace game

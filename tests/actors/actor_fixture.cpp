/*
 * Registers DummyActor with the engine as a kind of Actor.
 */
#include "actor_fixture.h"

#include "engine/content/type_info.h"

namespace game::actor_test {

ENGINE_REGISTER(DummyActor, Actor);

}  // namespace game::actor_test

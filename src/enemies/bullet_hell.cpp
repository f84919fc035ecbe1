/*
 * Registers BulletHell as a game component that describes no fields.
 */
#include "enemies/bullet_hell.h"

#include "engine/content/type_info.h"

namespace game {

void BulletHell::Describe(engine::TypeInfo<BulletHell>&) {}

ENGINE_REGISTER(BulletHell, GameComponent);

}  // namespace game

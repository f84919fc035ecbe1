#include "player/player_controller.h"

#include "engine/content/type_info.h"

namespace game {

void PlayerController::Describe(engine::TypeInfo<PlayerController>& type) {
    type.Field("uniqueTag", &PlayerController::uniqueTag);
    type.Field("DefaultWeapon", &PlayerController::DefaultWeapon);
    type.Field("health", &PlayerController::health);
    type.Field("maxHealth", &PlayerController::maxHealth);
}

ENGINE_REGISTER(PlayerController, GameComponent);
GAME_REQUIRES(PlayerController, "CrowdControl", "RoomComponent", "BulletHell");

}  // namespace game

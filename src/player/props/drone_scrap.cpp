/*
 * Swaps a wreck for a live drone when a player's character enters its trigger. The swap needs an
 * active tile, a running prop and a template; the drone is then made unrotated at the wreck's
 * position before the wreck's node is destroyed.
 */
#include "player/props/drone_scrap.h"

#include "engine/content/content.h"
#include "engine/content/type_info.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "flow/feedback/feedback.h"
#include "flow/level/level_ender.h"
#include "flow/manager/game_manager.h"

namespace game {

void DroneScrap::Describe(engine::TypeInfo<DroneScrap>& type) {
    type.Field("droneTemplate", &DroneScrap::droneTemplate).Required();
    type.Field("TriggerSound", &DroneScrap::TriggerSound);
}
ENGINE_REGISTER(DroneScrap, ActorProp);

void DroneScrap::OnTriggerEnter(engine::Collider& other) {
    GameManager* manager = Manager().Get();
    if (!IsTileActive() || !IsRunning || !droneTemplate || !manager ||
        !IsPlayerCharacterCollider(*manager, other))
        return;
    const glm::vec3 at = Owner().WorldPosition();
    if (!TriggerSound.clips.empty()) manager->View().Play(&TriggerSound, at, 1);
    engine::Ref<engine::Node> drone = engine::Instantiate(*droneTemplate, at, glm::quat(1, 0, 0, 0));
    if (auto world = drone->GetComponent<WorldComponent>()) world->UpdateTiling(true);
    // Destroyed directly rather than through Deactivate, which would shrink the wreck away first.
    engine::Destroy(GetNode());
}

}  // namespace game

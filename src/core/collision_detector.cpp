/*
 * Casts a ray from the owning node along its forward direction and keeps the outcome in fields for
 * others to read. `rayLength` is the reach set from outside, while `RayLength` is the distance
 * found by the last `Probe`.
 */
#include "core/collision_detector.h"

#include "engine/content/content_use.h"
#include "engine/content/type_info.h"
#include "engine/physics/physics.h"
#include "engine/scene/node.h"

namespace game {

void CollisionDetector::Describe(engine::TypeInfo<CollisionDetector>& type) {
    type.Field("rayLength", &CollisionDetector::rayLength);
    type.Field("hitTriggers", &CollisionDetector::hitTriggers);
    type.Field("alwaysDrawGizmo", &CollisionDetector::alwaysDrawGizmo);
}
ENGINE_REGISTER(CollisionDetector, engine::Component);
ENGINE_NOT_IN_THIS_GAME(CollisionDetector,
                        "a probe for building levels in an editor, which this game does not have");

// Both outcomes write all three result fields, so nothing stays from an earlier probe.
void CollisionDetector::Probe() {
    const glm::vec3 origin = Owner().WorldPosition();
    const glm::vec3 forward = Owner().Forward();
    if (auto hit = engine::Physics::Raycast(origin, forward, rayLength)) {
        RayLength = hit->distance;
        HitPosition = hit->point;
        // A hit without a collider keeps its distance and point but names no node.
        FirstHit =
            hit->collider ? engine::Ref<engine::Node>(&hit->collider->Owner()) : engine::Ref<engine::Node>();
        return;
    }
    RayLength = rayLength;
    // A miss reports the ray's far end.
    HitPosition = origin + forward * rayLength;
    FirstHit = {};
}

}  // namespace game

/*
 * Moves an upright capsule through the physics world on request and carries the result back to its
 * node. A move first brings the body up to the node's pose, lets the world work out the
 * displacement, shifts the node by it, and then raises the contacts. Flags and velocity describe
 * the latest move that ran.
 */
#include "engine/physics/character_controller.h"

#include "engine/content/type_info.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"

#include <fmt/format.h>

#include <array>
#include <cmath>

namespace engine {
namespace {

// Written as a negated comparison so that NaN is refused too. Zero passes.
void RequireSize(float value, const char* what) {
    if (!(value >= 0) || !std::isfinite(value))
        throw Error(fmt::format("character controller: bad {} {}", what, value));
}

}  // namespace

CharacterController::CharacterController() {
    moving = true;
}

void CharacterController::Describe(TypeInfo<CharacterController>& type) {
    type.Field("radius", &CharacterController::radius);
    type.Field("height", &CharacterController::height);
    type.Field("skinWidth", &CharacterController::skinWidth);
}

void CharacterController::SetRadius(float value) {
    RequireSize(value, "radius");
    radius = value;
    Reshape();
}

void CharacterController::SetHeight(float value) {
    RequireSize(value, "height");
    height = value;
    Reshape();
}

// No reshape here: the skin width is not part of the shape but is handed to the world with each
// move.
void CharacterController::SetSkinWidth(float value) {
    RequireSize(value, "skin width");
    skinWidth = value;
}

WorldShape CharacterController::ComputeShape(const Node& node) const {
    // Upright whatever the node's turn: only the position and scale count.
    WorldShape shape = PlaceCapsule(node, center, radius, height, 1);
    shape.axis = {0, 1, 0};
    // Replaces the centre from PlaceCapsule, which turns the offset with the node. An offset of
    // (0, 1, 0) at scale 2 stays 2 above the node even when the node lies on its side.
    shape.center = node.WorldPosition() + center * node.LossyScale();
    return shape;
}

CollisionFlags CharacterController::Move(const glm::vec3& motion) {
    if (!IsActiveAndEnabled() || Body() == noBody) return CollisionFlags::None;
    Sync();
    std::array<ControllerHit, maxReportedHits> hits;
    CharacterMove moved = PhysicsWorld::Current().MoveCharacter(Body(), motion, skinWidth, hits);
    Node& node = Owner();
    node.SetWorldPosition(node.WorldPosition() + moved.displacement);
    MarkSynced();
    collisionFlags = moved.flags;
    float seconds = Time::Delta();
    velocity = seconds > 0 ? moved.displacement / seconds : glm::vec3(0);
    // A handler may destroy this controller, so the loop checks the reference before each contact.
    // The flags and velocity are set by now, so handlers read this move's values.
    Ref<CharacterController> self(this);
    for (std::size_t i = 0; i < std::min(moved.hitCount, hits.size()) && self; ++i)
        onColliderHit.Raise(hits[i]);
    return moved.flags;
}

ENGINE_REGISTER(CharacterController, Collider);

}  // namespace engine

/*
 * Lets the node's collider fall by stepping its body in the physics world and moving the node by
 * the same distance. Enabling puts the component on the physics system's list and marks the
 * collider as moving; disabling undoes both. Velocity and sleep live in one state that the world's
 * step takes and the methods here change between steps.
 */
#include "engine/physics/falling_body.h"

#include "engine/content/content_use.h"
#include "engine/content/type_info.h"
#include "engine/physics/physics.h"
#include "engine/scene/node.h"

#include <cmath>

namespace engine {

void FallingBody::Describe(TypeInfo<FallingBody>& type) {
    type.Field("mass", &FallingBody::mass).NonZero();
    type.Field("bounciness", &FallingBody::bounciness);
    type.Field("friction", &FallingBody::friction);
    type.Field("useGravity", &FallingBody::useGravity);
    type.Field("isKinematic", &FallingBody::isKinematic);
    type.Requires<Collider>();
}

// A mass of 2 and an impulse of 6 add 3 to the velocity. Going through SetVelocity brings its
// finite check and wakes the body.
void FallingBody::AddImpulse(const glm::vec3& impulse) {
    if (!(mass > 0)) throw Error("falling body: the mass must be above 0");
    SetVelocity(state.velocity + impulse / mass);
}

void FallingBody::SetVelocity(const glm::vec3& velocity) {
    if (!std::isfinite(velocity.x) || !std::isfinite(velocity.y) || !std::isfinite(velocity.z))
        throw Error("falling body: the velocity is not finite");
    state.velocity = velocity;
    WakeUp();
}

// The still time is cleared with the flag, so rest counted before does not carry over.
void FallingBody::WakeUp() {
    state.asleep = false;
    state.stillSeconds = 0;
}

// Dropping the velocity means that a later WakeUp starts from rest.
void FallingBody::Sleep() {
    state.asleep = true;
    state.velocity = glm::vec3(0);
}

void FallingBody::OnEnable() {
    auto& list = PhysicsSystem::Current().fallingBodies;
    Ref<FallingBody> self(this);
    if (std::find(list.begin(), list.end(), self) == list.end()) list.push_back(self);
    // Covers a collider that was enabled first; one enabled later looks for this component itself.
    if (auto collider = Owner().GetComponent<Collider>()) collider->SetMoving(true);
}

void FallingBody::OnDisable() {
    std::erase(PhysicsSystem::Current().fallingBodies, Ref<FallingBody>(this));
    if (auto collider = Owner().GetComponent<Collider>()) collider->SetMoving(false);
}

void FallingBody::Step(float seconds, glm::vec3 gravity) {
    if (isKinematic || state.asleep) return;
    auto collider = Owner().GetComponent<Collider>();
    if (!collider || collider->Body() == noBody) return;
    collider->Sync();
    PhysicsWorld& world = PhysicsWorld::Current();
    // Copied on each step, so a changed setting takes effect at the next one, and held to 0 to 1
    // whatever was loaded.
    state.bounciness = std::clamp(bounciness, 0.0f, 1.0f);
    state.friction = std::clamp(friction, 0.0f, 1.0f);
    // The body's centre may be offset from the node, so the node gets the difference between two
    // centres, not the centre itself: from 5 to 4.9 lowers it by 0.1.
    glm::vec3 before = world.Shape(collider->Body()).center;
    world.StepFalling(collider->Body(), state, useGravity ? gravity : glm::vec3(0), seconds);
    glm::vec3 moved = world.Shape(collider->Body()).center - before;
    if (moved == glm::vec3(0)) return;
    Node& node = Owner();
    node.SetWorldPosition(node.WorldPosition() + moved);
    // Moving the node changed its pose, but the body is already there; without this the next sync
    // would set the shape again.
    collider->MarkSynced();
}

ENGINE_REGISTER(FallingBody, Component);
ENGINE_UNUSED_BY_CONTENT(FallingBody,
                         "nothing of the game's content falls as a body: loot and thrown things fly on arcs "
                         "of their own, and no actor carries a ragdoll");

}  // namespace engine

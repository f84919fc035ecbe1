#pragma once
#include "engine/physics/world.h"
#include "engine/scene/component.h"

namespace engine {

/// Makes its node's collider fall, bounce off what its layer collides with and come to rest:
/// dropped loot, a ragdoll's limbs, a kicked barrel. It turns no body and pushes nothing; a box
/// falls as the ball that fits inside it.
class FallingBody : public Component {
public:
    static void Describe(TypeInfo<FallingBody>& type);

    /// Changes the velocity by `impulse / mass` and wakes the body.
    void AddImpulse(const glm::vec3& impulse);
    const glm::vec3& Velocity() const { return state.velocity; }
    void SetVelocity(const glm::vec3& velocity);
    bool IsSleeping() const { return state.asleep; }
    void WakeUp();
    void Sleep();

    /// Held in place: it neither falls nor bounces.
    bool isKinematic = false;
    bool useGravity = true;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsSystem;
    void Step(float seconds, glm::vec3 gravity);

    float mass = 1;
    float bounciness = 0.3f;
    float friction = 0.2f;
    FallingState state;
};

}  // namespace engine

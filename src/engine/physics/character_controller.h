#pragma once
#include "engine/physics/collider.h"

namespace engine {

/// An upright capsule that moves only when told to: it slides along walls, stops at other
/// characters and reports where it touched. It applies no gravity; whoever moves it decides.
class CharacterController : public Collider {
public:
    CharacterController();
    static void Describe(TypeInfo<CharacterController>& type);

    /// Moves by `motion` as far as the way is free, sliding along what it meets. A disabled or
    /// inactive controller does not move.
    CollisionFlags Move(const glm::vec3& motion);
    CollisionFlags Flags() const { return collisionFlags; }
    bool IsGrounded() const { return Has(collisionFlags, CollisionFlags::Below); }
    /// The last move's displacement per second of its frame.
    const glm::vec3& Velocity() const { return velocity; }

    float Radius() const { return radius; }
    float Height() const { return height; }
    float SkinWidth() const { return skinWidth; }
    void SetRadius(float value);
    void SetHeight(float value);
    void SetSkinWidth(float value);

    /// Each contact of a move, after the move, in the order they happened.
    Event<const ControllerHit&> onColliderHit;

    /// Contacts beyond this many in one move are not reported.
    static constexpr std::size_t maxReportedHits = 8;

protected:
    WorldShape ComputeShape(const Node& node) const override;

private:
    float radius = 0.5f;
    float height = 2;
    float skinWidth = 0.02f;
    CollisionFlags collisionFlags = CollisionFlags::None;
    glm::vec3 velocity{0};
};

}  // namespace engine

#pragma once
#include "engine/base/event.h"
#include "engine/physics/world.h"
#include "engine/scene/component.h"

namespace engine {

class Collider;
class Node;

/// A component that hears when its node's collider meets a trigger volume: the volume's node hears
/// of each character or falling body that enters or leaves it, and that body's node hears of the
/// volume. Leaving is also reported when either is disabled or destroyed, to whichever side stays.
class TriggerListener {
public:
    virtual ~TriggerListener() = default;
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}
};

/// The solid or trigger shape of a node. It follows the node's pose, scale and layer: characters
/// and falling bodies keep theirs current as they move, and every other collider is brought up to
/// date once a frame, before the trigger pass, or at once by `Sync` or `Physics::SyncTransforms`.
class Collider : public Component {
public:
    static void Describe(TypeInfo<Collider>& type);

    bool IsTrigger() const { return isTrigger; }
    void SetTrigger(bool trigger);
    const glm::vec3& Center() const { return center; }
    void SetCenter(const glm::vec3& value);
    /// The shape in the world as of the last sync; the node's current pose when not in the world.
    WorldShape Shape() const;
    BodyId Body() const { return body; }
    /// Brings the body to its node's pose and layer now.
    void Sync();

    /// Raised on this collider beside the listeners of its node.
    Event<Collider&> onTriggerEnter;
    Event<Collider&> onTriggerExit;

protected:
    /// The shape that the node's pose and scale give this collider.
    virtual WorldShape ComputeShape(const Node& node) const = 0;
    /// Rebuilds the body after a size changed.
    void Reshape();
    /// The body already stands where the node's present pose puts it.
    void MarkSynced();
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    bool isTrigger = false;
    glm::vec3 center{0};
    /// Characters and falling bodies move by themselves; triggers report only those.
    bool moving = false;

private:
    friend class PhysicsWorld;
    friend class PhysicsSystem;
    friend class FallingBody;
    void Leave();
    void SetMoving(bool value);

    BodyId body = noBody;
    std::uint64_t syncedPose = 0;
    int syncedLayer = 0;
};

/// A box of `size` around the centre, turned with the node.
class BoxCollider : public Collider {
public:
    static void Describe(TypeInfo<BoxCollider>& type);
    const glm::vec3& Size() const { return size; }
    void SetSize(const glm::vec3& value);

protected:
    WorldShape ComputeShape(const Node& node) const override;

private:
    glm::vec3 size{1};
};

/// A ball; the node's largest scale sets its radius.
class SphereCollider : public Collider {
public:
    static void Describe(TypeInfo<SphereCollider>& type);
    float Radius() const { return radius; }
    void SetRadius(float value);

protected:
    WorldShape ComputeShape(const Node& node) const override;

private:
    float radius = 0.5f;
};

/// A capsule of full `height` along the node's x, y or z axis (`direction` 0, 1 or 2); a height
/// below twice the radius makes a ball.
class CapsuleCollider : public Collider {
public:
    static void Describe(TypeInfo<CapsuleCollider>& type);
    float Radius() const { return radius; }
    float Height() const { return height; }
    int Direction() const { return direction; }
    void SetRadius(float value);
    void SetHeight(float value);
    void SetDirection(int value);

protected:
    WorldShape ComputeShape(const Node& node) const override;

private:
    float radius = 0.5f;
    float height = 2;
    int direction = 1;
};

/// The capsule that a pose, a scale and these sizes give, along the local axis `direction`.
WorldShape PlaceCapsule(const Node& node, glm::vec3 center, float radius, float height, int direction);

}  // namespace engine

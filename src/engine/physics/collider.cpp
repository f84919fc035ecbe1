/*
 * Ties a node's collider to a body in the physics world. Enabling computes the world shape from
 * the node and adds the body; disabling or destroying removes it and dispatches the trigger exits.
 * In between, the pose version and layer last handed over are remembered, so a sync costs little
 * when the node has not changed. The box, sphere and capsule differ in how they turn their sizes
 * and the node's scale into a shape, and their setters rebuild the body at once.
 */
#include "engine/physics/collider.h"

#include "engine/content/content_use.h"
#include "engine/content/type_info.h"
#include "engine/physics/falling_body.h"
#include "engine/physics/physics.h"
#include "engine/scene/node.h"

#include <fmt/format.h>

#include <cmath>

namespace engine {
namespace {

float LargestAbs(float a, float b) {
    return std::max(std::abs(a), std::abs(b));
}

void RequireSize(float value, const char* what) {
    if (!(value >= 0) || !std::isfinite(value)) throw Error(fmt::format("collider: bad {} {}", what, value));
}

}  // namespace

void Collider::Describe(TypeInfo<Collider>& type) {
    type.Field("isTrigger", &Collider::isTrigger);
    type.Field("center", &Collider::center);
}

// Without a body the flag is just kept, and OnEnable passes it on when it adds one.
void Collider::SetTrigger(bool trigger) {
    isTrigger = trigger;
    if (body != noBody) PhysicsWorld::Current().SetTrigger(body, trigger);
}

void Collider::SetCenter(const glm::vec3& value) {
    center = value;
    Reshape();
}

WorldShape Collider::Shape() const {
    if (body != noBody) return PhysicsWorld::Current().Shape(body);
    return ComputeShape(Owner());
}

void Collider::Sync() {
    if (body == noBody) return;
    const Node& node = Owner();
    PhysicsWorld& world = PhysicsWorld::Current();
    // The pose version stands for the whole pose, so an unmoved node skips computing its shape.
    if (node.PoseVersion() != syncedPose) {
        world.SetShape(body, ComputeShape(node));
        syncedPose = node.PoseVersion();
    }
    if (node.layer != syncedLayer) {
        syncedLayer = node.layer;  // a bad layer is reported once, not every frame
        world.SetLayer(body, node.layer);
    }
}

// Sets the shape without asking the pose version, because a changed size or centre leaves the
// node's pose as it was and Sync would see nothing to do.
void Collider::Reshape() {
    if (body == noBody) return;
    const Node& node = Owner();
    PhysicsWorld::Current().SetShape(body, ComputeShape(node));
    syncedPose = node.PoseVersion();
}

void Collider::MarkSynced() {
    syncedPose = Owner().PoseVersion();
}

// The value is stored even without a body, so that the next OnEnable can apply it.
void Collider::SetMoving(bool value) {
    moving = value;
    if (body != noBody) PhysicsWorld::Current().SetMoving(body, value);
}

void Collider::OnEnable() {
    // A second enable must not add a second body, since the first one's id would be lost.
    if (body != noBody) return;
    const Node& node = Owner();
    PhysicsSystem::Current();
    PhysicsWorld& world = PhysicsWorld::Current();
    // A falling body that came first makes this one moving too.
    if (auto falling = node.GetComponent<FallingBody>(); falling && falling->IsActiveAndEnabled())
        moving = true;
    body = world.AddBody(ComputeShape(node), node.layer, isTrigger, Ref<Collider>(this));
    world.SetMoving(body, moving);
    syncedPose = node.PoseVersion();
    syncedLayer = node.layer;
}

void Collider::OnDisable() {
    Leave();
}

void Collider::OnDestroy() {
    Leave();
}

// Reached from both disabling and destroying; whichever comes second finds no body and does
// nothing.
void Collider::Leave() {
    if (body == noBody) return;
    std::vector<TriggerEvent> exits;
    PhysicsWorld::Current().RemoveBody(body, &exits);
    // Cleared before the exits go out, so a listener that disables or destroys this collider in
    // turn does not remove the body twice.
    body = noBody;
    PhysicsSystem::Dispatch(exits);
}

void BoxCollider::Describe(TypeInfo<BoxCollider>& type) {
    type.Field("size", &BoxCollider::size);
}

void BoxCollider::SetSize(const glm::vec3& value) {
    size = value;
    Reshape();
}

WorldShape BoxCollider::ComputeShape(const Node& node) const {
    // The absolute value keeps a mirrored node's box from having negative extents: size 2 at scale
    // -3 gives a half extent of 3.
    return WorldShape::Box(node.TransformPoint(center), glm::abs(size * node.LossyScale()) * 0.5f,
                           node.WorldRotation());
}

void SphereCollider::Describe(TypeInfo<SphereCollider>& type) {
    type.Field("radius", &SphereCollider::radius);
}

void SphereCollider::SetRadius(float value) {
    RequireSize(value, "radius");
    radius = value;
    Reshape();
}

WorldShape SphereCollider::ComputeShape(const Node& node) const {
    // A ball cannot be stretched, so the largest scale by magnitude counts: radius 0.5 at scale
    // (1, -3, 2) becomes 1.5.
    glm::vec3 scale = node.LossyScale();
    return WorldShape::Sphere(node.TransformPoint(center),
                              radius * LargestAbs(scale.x, LargestAbs(scale.y, scale.z)));
}

void CapsuleCollider::Describe(TypeInfo<CapsuleCollider>& type) {
    type.Field("radius", &CapsuleCollider::radius);
    type.Field("height", &CapsuleCollider::height);
    type.Field("direction", &CapsuleCollider::direction);
}

void CapsuleCollider::SetRadius(float value) {
    RequireSize(value, "radius");
    radius = value;
    Reshape();
}

void CapsuleCollider::SetHeight(float value) {
    RequireSize(value, "height");
    height = value;
    Reshape();
}

void CapsuleCollider::SetDirection(int value) {
    if (value < 0 || value > 2) throw IndexError(fmt::format("capsule direction {} is not 0, 1 or 2", value));
    direction = value;
    Reshape();
}

WorldShape CapsuleCollider::ComputeShape(const Node& node) const {
    return PlaceCapsule(node, center, radius, height, direction);
}

// Shared by the capsule collider and the character controller. The height scales with the
// capsule's own axis and the radius with the larger of the other two.
WorldShape PlaceCapsule(const Node& node, glm::vec3 center, float radius, float height, int direction) {
    // Checked here as well as in SetDirection, because Describe exposes the field itself. It must
    // precede the indexing below.
    if (direction < 0 || direction > 2)
        throw IndexError(fmt::format("capsule direction {} is not 0, 1 or 2", direction));
    glm::vec3 scale = node.LossyScale();
    glm::vec3 localAxis(0);
    localAxis[direction] = 1;
    float along = std::abs(scale[direction]);
    // The remainder wraps round to the two other axes: direction 1 takes 2 and 0.
    float across = LargestAbs(scale[(direction + 1) % 3], scale[(direction + 2) % 3]);
    WorldShape shape;
    shape.kind = ShapeKind::Capsule;
    shape.center = node.TransformPoint(center);
    shape.axis = node.WorldRotation() * localAxis;
    shape.radius = radius * across;
    // The half segment leaves out the round caps. Height 2 with radius 0.5 at scale 1 gives 1 -
    // 0.5 = 0.5; height 0.8 would give -0.1 and is held at 0, which is a ball.
    shape.halfSegment = std::max(0.0f, height * along * 0.5f - shape.radius);
    return shape;
}

ENGINE_REGISTER(Collider, Component);
ENGINE_REGISTER(BoxCollider, Collider);
ENGINE_REGISTER(SphereCollider, Collider);
ENGINE_REGISTER(CapsuleCollider, Collider);
ENGINE_UNUSED_BY_CONTENT(
    CapsuleCollider, "the game's actors stand on character controllers and its props on boxes and spheres");

}  // namespace engine

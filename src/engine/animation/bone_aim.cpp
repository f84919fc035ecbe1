/*
 * Each component hands itself to the animation system when created. Apply then reads the bone's
 * world rotation, has AimRotation swing it toward the goal and writes it back, keeping nothing
 * between calls.
 */
#include "engine/animation/bone_aim.h"

#include "engine/animation/animation_system.h"
#include "engine/base/maths.h"
#include "engine/base/numeric.h"
#include "engine/content/content_use.h"
#include "engine/content/type_info.h"
#include "engine/scene/node.h"

#include <glm/gtx/quaternion.hpp>

namespace engine {

void BoneAim::Describe(TypeInfo<BoneAim>& type) {
    type.Field("bone", &BoneAim::bone);
    type.Field("target", &BoneAim::target);
    type.Field("point", &BoneAim::point);
    type.Field("weight", &BoneAim::weight);
    type.Field("axis", &BoneAim::axis);
    type.Field("maxAngle", &BoneAim::maxAngle);
}

void BoneAim::OnCreate() {
    AnimationSystem::Add(*this);
}

glm::quat AimRotation(const glm::quat& rotation, const glm::vec3& axis, const glm::vec3& direction,
                      float weight, float maxAngle) {
    const glm::vec3 from = Normalize(rotation * axis);
    const glm::vec3 to = Normalize(direction);
    const float amount = Clamp01(weight);
    if (from == glm::vec3(0) || to == glm::vec3(0) || amount <= 0) return rotation;
    // The swing is multiplied on the left because both directions are in world space.
    const glm::quat full = glm::rotation(from, to) * rotation;
    // The step is the weighted angle or the limit, whichever is smaller: a target 90 degrees off
    // at weight 0.5 asks for 45, which a maxAngle of 30 cuts to 30.
    return RotateTowards(rotation, full,
                         Angle(from, to) * amount > maxAngle ? maxAngle : Angle(from, to) * amount);
}

void BoneAim::Apply() {
    Node* turned = bone ? bone.Get() : &Owner();
    const glm::vec3 goal = target ? target->WorldPosition() : point;
    turned->SetWorldRotation(
        AimRotation(turned->WorldRotation(), axis, goal - turned->WorldPosition(), weight, maxAngle));
}

ENGINE_REGISTER(BoneAim, Component);
ENGINE_UNUSED_BY_CONTENT(
    BoneAim, "no model of the game turns a bone toward a target: the turrets turn their whole model in code");

}  // namespace engine

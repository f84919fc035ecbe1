// The animator's inverse kinematics: the head turned toward a point, and two-bone arms that reach
// for hand goals, laid over the frame's pose.
#include "engine/animation/animator_detail.h"
#include "engine/animation/bone_aim.h"
#include "engine/base/log.h"
#include "engine/base/maths.h"
#include "engine/base/numeric.h"
#include "engine/scene/node.h"

#include <glm/gtx/quaternion.hpp>

#include <cmath>

namespace engine {

// Update's steps call this after WritePose, so the receivers and the solvers below see bones
// already in this frame's animated pose.
void Animator::RunIKPass() {
    if (!ikPass) return;
    // Only the weights are cleared: points, rotations and hints keep their last values, so a goal
    // lets go as soon as no receiver sets its weight again.
    lookAt.weight = 0;
    for (auto& limb : limbs)
        limb.positionWeight = limb.rotationWeight = 0;

    const Ref<Animator> self(this);
    Node& node = Owner();
    std::vector<Ref<Component>> components;
    // One list serves all layers. It holds references, so a component that an earlier call
    // destroyed reads as null and is skipped.
    TakeReceivers(components);
    for (std::size_t layer = 0; layer < shared->layers.size(); ++layer) {
        if (!shared->layers[layer].ikPass) continue;
        for (const auto& receiver : components) {
            Component* component = receiver.Get();
            if (!component || !component->IsActiveAndEnabled()) continue;
            auto* listener = dynamic_cast<AnimatorIKReceiver*>(component);
            if (!listener) continue;
            try {
                listener->OnAnimatorIK(*this, static_cast<int>(layer));
            } catch (const std::exception& error) {
                LogException(error, "the inverse-kinematics step on " + node.Path());
            }
            if (!StillListening(self) || !shared) return;
        }
    }
    ReturnReceivers(components);
    // A receiver may have asked for a rebind, so the binding is brought up to date before its
    // bones are read.
    EnsureBound();
    ApplyLookAt();
    ApplyLimb(limbs[0], binding->leftHand);
    ApplyLimb(limbs[1], binding->rightHand);
}

void Animator::ApplyLookAt() {
    Node* head = binding->lookAtBone.Get();
    if (!head || lookAt.weight <= 0) return;
    head->SetWorldRotation(AimRotation(head->WorldRotation(), glm::vec3(0, 0, 1),
                                       lookAt.point - head->WorldPosition(), lookAt.weight, lookAtMaxAngle));
}

// Position is solved before rotation, because turning the upper arm and forearm carries the hand
// along. A hand without both parents gets neither.
void Animator::ApplyLimb(const LimbGoal& goal, const Ref<Node>& handRef) {
    Node* hand = handRef.Get();
    if (!hand) return;
    Node* forearm = hand->Parent().Get();
    Node* upper = forearm ? forearm->Parent().Get() : nullptr;
    if (!upper) return;

    const float reach = Clamp01(goal.positionWeight);
    if (reach > 0) {
        const glm::vec3 shoulder = upper->WorldPosition();
        const glm::vec3 elbow = forearm->WorldPosition();
        const glm::vec3 wrist = hand->WorldPosition();
        // The weight moves the target, not the joint angles: at 0.5 the wrist aims for the
        // midpoint between its animated place and the goal.
        const glm::vec3 target = glm::mix(wrist, goal.position, reach);
        const float upperLength = glm::length(elbow - shoulder), lowerLength = glm::length(wrist - elbow);
        if (upperLength > 1e-5f && lowerLength > 1e-5f) {
            // Bend the elbow until shoulder and wrist are as far apart as shoulder and target.
            const float slack = 1e-4f * (upperLength + lowerLength);
            // The slack keeps the triangle from going flat. Bones of 0.3 and 0.25 allow distances
            // from 0.050055 to 0.549945, so a target 0.9 away leaves the arm almost straight.
            const float distance =
                std::clamp(glm::length(target - shoulder), std::abs(upperLength - lowerLength) + slack,
                           upperLength + lowerLength - slack);
            const glm::vec3 toShoulder = Normalize(shoulder - elbow), toWrist = Normalize(wrist - elbow);
            glm::vec3 bendAxis = Normalize(glm::cross(toShoulder, toWrist));
            // A straight arm has no bend plane, its cross product being zero, so the upper arm's
            // right axis serves as the hinge.
            if (bendAxis == glm::vec3(0)) bendAxis = Normalize(upper->Right());
            const float current = std::acos(Clamp(glm::dot(toShoulder, toWrist), -1.0f, 1.0f));
            // Law of cosines: with both bones and the distance at 0.3, the cosine is 0.09 / 0.18 =
            // 0.5, an elbow of 60 degrees. From a current 90, the forearm turns by -30, which
            // closes the elbow.
            const float wanted = std::acos(
                Clamp((upperLength * upperLength + lowerLength * lowerLength - distance * distance) /
                          (2 * upperLength * lowerLength),
                      -1.0f, 1.0f));
            forearm->SetWorldRotation(glm::angleAxis(wanted - current, bendAxis) * forearm->WorldRotation());
            // Swing the whole arm so that the wrist lies on the line to the target.
            const glm::vec3 from = Normalize(hand->WorldPosition() - shoulder),
                            to = Normalize(target - shoulder);
            if (from != glm::vec3(0) && to != glm::vec3(0))
                upper->SetWorldRotation(glm::rotation(from, to) * upper->WorldRotation());
            // Turn the arm about that line until the elbow points toward the hint.
            if (goal.hasHint && to != glm::vec3(0)) {
                const glm::vec3 elbowOffset = forearm->WorldPosition() - shoulder,
                                hintOffset = goal.hint - shoulder;
                // Only the parts square to the shoulder-target line count, since a turn about that
                // line leaves the wrist on it.
                const glm::vec3 elbowSide = elbowOffset - to * glm::dot(elbowOffset, to);
                const glm::vec3 hintSide = hintOffset - to * glm::dot(hintOffset, to);
                // An elbow or hint lying on the line gives no side to turn from or to.
                if (Normalize(elbowSide) != glm::vec3(0) && Normalize(hintSide) != glm::vec3(0)) {
                    // Signed angle about the line; both arguments scale alike, so the sides need
                    // no normalizing.
                    const float angle = std::atan2(glm::dot(glm::cross(elbowSide, hintSide), to),
                                                   glm::dot(elbowSide, hintSide));
                    upper->SetWorldRotation(glm::angleAxis(angle, to) * upper->WorldRotation());
                }
            }
        }
    }
    const float turn = Clamp01(goal.rotationWeight);
    if (turn > 0) hand->SetWorldRotation(glm::slerp(hand->WorldRotation(), goal.rotation, turn));
}

}  // namespace engine

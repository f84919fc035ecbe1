#pragma once
#include "engine/scene/component.h"

#include <glm/glm.hpp>

namespace engine {

class Node;

/// Turns a bone toward a target over its animated pose, with a weight: a hand that points a
/// torch, a turret's barrel, a head that follows the player. It runs after the animators of the
/// frame. On a bone that no clip moves, a weight below 1 turns it part of the rest of the way
/// each frame, so that it follows its target smoothly.
class BoneAim : public Component {
public:
    static void Describe(TypeInfo<BoneAim>& type);

    /// The bone to turn; none turns this component's node.
    Ref<Node> bone;
    /// What to aim at; none aims at `point`.
    Ref<Node> target;
    /// A world point, used without a target.
    glm::vec3 point{0};
    /// 0 leaves the pose alone, 1 aims fully.
    float weight = 1;
    /// The bone's own axis that is turned toward the target.
    glm::vec3 axis{0, 0, 1};
    /// At most this many degrees away from the animated pose.
    float maxAngle = 180;

    /// Aims once now (the frame calls it).
    void Apply();

protected:
    void OnCreate() override;
};

/// The world rotation that turns `rotation`'s `axis` toward `direction`, by `weight` and by at
/// most `maxAngle` degrees; `rotation` itself for a zero direction or axis.
glm::quat AimRotation(const glm::quat& rotation, const glm::vec3& axis, const glm::vec3& direction,
                      float weight, float maxAngle);

}  // namespace engine

#pragma once
#include "engine/camera/noise.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <memory>

namespace engine {

/// Where a camera stands, where it looks and how wide.
struct CameraPose {
    glm::vec3 position{0};
    glm::quat rotation{1, 0, 0, 0};
    float fieldOfView = 40;
};

/// A camera's wobble: a profile scaled by two gains that the game turns up and down.
struct CameraNoise {
    static void Describe(TypeInfo<CameraNoise>& type);
    std::shared_ptr<NoiseProfile> profile;  ///< the standard one when empty
    float amplitudeGain = 0;
    float frequencyGain = 1;
};

/// One way of looking at the scene that the camera brain may pick: the follow camera over the
/// player, a close-up that circles them, a fixed look at a point of interest, the cameras of a
/// keyframe flight. The live one with the highest priority is shown; among equals the one that
/// was enabled or moved to the top last. The brain blends from one to the next.
///
/// With `follow` set it stands at the target's position plus `followOffset` (in world space);
/// with `lookAt` set it turns toward that target. Otherwise it keeps its node's pose, which code
/// or a timeline may set. It writes its pose to its node each frame.
class VirtualCamera : public Component {
public:
    static void Describe(TypeInfo<VirtualCamera>& type);

    int priority = 10;
    Ref<Node> follow;
    Ref<Node> lookAt;
    glm::vec3 followOffset{0, 10, -7};
    /// Seconds to catch up with a moving follow target; 0 keeps up at once.
    float followDamping = 0;
    float fieldOfView = 40;
    CameraNoise noise;

    /// Puts it first among the cameras of its priority.
    void MoveToTopOfPrioritySubqueue();
    /// Whether a brain shows it now, also while blending toward it.
    bool IsLive() const;
    /// The pose of the last rig update, without noise.
    const CameraPose& Pose() const { return pose; }
    /// The order among equal priorities: higher is more recent.
    std::uint64_t Stamp() const { return stamp; }
    /// Jumps to the follow target without damping at the next update.
    void Snap() { snap = true; }

    /// Computes the pose for this frame; the rig calls it.
    void UpdatePose(float deltaSeconds);
    /// This frame's noise offsets, in the camera's own space.
    void SampleNoise(glm::vec3& position, glm::quat& rotation) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class CameraRig;
    CameraPose pose;
    std::uint64_t stamp = 0;
    float noiseTime = 0;
    bool snap = true;
    int registryIndex = -1;
    template <typename T>
    friend class Registry;
};

}  // namespace engine

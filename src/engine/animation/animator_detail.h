// The animator's inner records, shared by its source files.
#pragma once
#include "engine/animation/animator.h"
#include "engine/animation/clip.h"
#include "engine/animation/property_access.h"
#include "engine/scene/node.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// One play of a state: a later play of the same state is another instance.
struct Animator::Playing {
    int state = -1;
    float time = 0;           ///< seconds into the current cycle
    std::int32_t cycles = 0;  ///< whole cycles played
    bool ended = false;       ///< a state that does not loop played to its end and fired its last events
    bool fresh = true;        ///< its exit times have not been tested yet
    std::uint64_t instance = 0;
};

struct Animator::LayerRun {
    Playing current;
    std::optional<Playing> source;  ///< the state faded from
    float fadeSeconds = 0;
    float fadeElapsed = 0;
    float weight = 1;
};

/// Something to report after the frame's pose: an event of a clip, or a state that started or
/// stopped.
struct Animator::Notice {
    enum class Kind { Event, Enter, Exit };
    Kind kind = Kind::Event;
    int layer = 0;
    int state = 0;
    std::uint64_t instance = 0;
    const ClipEvent* event = nullptr;
};

struct Animator::Binding {
    /// What a frame reads and writes of a bone; its path, needed only to bind, is kept apart in
    /// `bonePaths`, so that a skeleton's records stay small.
    struct Bone {
        Ref<Node> node;
        bool found = false;
        bool position = false, rotation = false, scale = false;  ///< channels that some clip keys
        std::uint32_t layers = 0;                                ///< bit per layer whose mask lets it through
        glm::vec3 restPosition{0}, restScale{1};
        glm::quat restRotation{1, 0, 0, 0};
        glm::vec3 posePosition{0}, poseScale{1};
        glm::quat poseRotation{1, 0, 0, 0};
    };
    struct Property {
        std::string path, component, field;
        Ref<Component> target;
        FloatProperty access;
        std::uint32_t layers = 0;
        float rest = 0;
        float pose = 0;
    };
    struct ClipTargets {
        const AnimationClip* clip = nullptr;
        std::vector<int> bones;       ///< per bone track: index into `bones`, -1 when unbound
        std::vector<int> properties;  ///< per property track
    };
    struct Accumulator {
        glm::vec3 position{0}, scale{0};
        glm::quat rotation{0, 0, 0, 0};
        float positionWeight = 0, rotationWeight = 0, scaleWeight = 0;
    };

    std::vector<Bone> bones;
    std::vector<std::string> bonePaths;  ///< beside `bones`, one for one
    std::vector<Property> properties;
    std::vector<ClipTargets> clips;
    std::vector<std::vector<int>> stateClips;  ///< [layer][state]: index into `clips`, or -1
    Ref<Node> lookAtBone, leftHand, rightHand;
    bool dirty = true;
};

/// Seconds of one cycle of a state; a state without a clip counts as one second long, so that
/// exit times work on it.
float CycleLength(const AnimatorState& state);

}  // namespace engine

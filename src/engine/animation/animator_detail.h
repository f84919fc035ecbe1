// The animator's inner records, shared by its source files.
#pragma once
#include "engine/animation/animator.h"
#include "engine/animation/clip.h"
#include "engine/animation/property_access.h"
#include "engine/scene/node.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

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
    /// What a frame reads of a bone besides its node.
    struct Bone {
        std::uint32_t layers = 0;  ///< bit per layer whose mask lets it through
        bool found = false;
        bool position = false, rotation = false, scale = false;  ///< channels that some clip keys
    };
    /// A bone's pose being laid together.
    struct Pose {
        glm::vec3 position{0}, scale{1};
        glm::quat rotation{1, 0, 0, 0};
    };
    struct Property {
        std::string path, component, field;
        Ref<Component> target;
        FloatProperty access;
        std::uint32_t layers = 0;
        float rest = 0;
        float pose = 0;
    };
    /// Where a clip's tracks land: its bone tracks' bones from `trackBones[firstBone]` on, its
    /// property tracks' properties from `trackProperties[firstProperty]` on, one per track (-1
    /// when unbound).
    struct ClipTargets {
        const AnimationClip* clip = nullptr;
        std::uint32_t firstBone = 0, firstProperty = 0;
    };
    struct Accumulator {
        glm::vec3 position{0}, scale{0};
        glm::quat rotation{0, 0, 0, 0};
        float positionWeight = 0, rotationWeight = 0, scaleWeight = 0;
    };

    /// One per bone of the skeleton: how the bones not held are reached, and how a bone found
    /// again on a rebind is known.
    std::vector<Ref<Node>> nodes;
    std::vector<Property> properties;
    std::vector<int> trackProperties;

    Ref<Node> lookAtBone, leftHand, rightHand;

    /// The pose of a skeleton between its evaluation and its write. Every animator lays its pose
    /// together in this one list, which so stays in the nearest cache.
    static std::vector<Pose>& Poses();
};

/// All of a binding but its nodes and number fields: the same for every animator of a
/// controller whose bones were found alike and rest alike, as a crowd of one model's are. They
/// share one, so that posing each of its skeletons brings little more than its nodes into the
/// cache.
struct Animator::Skeleton {
    /// Keeps the clips that `clips` points at.
    std::shared_ptr<const AnimatorController> controller;
    std::vector<Binding::Bone> bones;
    /// The rest pose of the bones, one for one. The rest positions and scales are read only
    /// for the bones whose position or scale a clip keys: few are.
    std::vector<glm::quat> restRotations;
    std::vector<glm::vec3> restPositions, restScales;
    std::vector<Binding::ClipTargets> clips;
    std::vector<int> trackBones;
    /// [layer][state] at `layerStates[layer] + state`: index into `clips`, or -1.
    std::vector<int> stateClips;
    std::vector<std::uint32_t> layerStates;
    std::vector<std::string> bonePaths;

    /// Equal to the bit: rest poses that print alike may still pose differently.
    bool SameAs(const Skeleton& other) const;
    /// The skeleton equal to this one that another animator already uses, or this one.
    static std::shared_ptr<const Skeleton> Share(Skeleton made);
};

inline const Node* Animator::BoneMemory(std::size_t bone) const {
    if (const Pin<Node>& pin = bones.data()[bone]) return &*pin;
    return binding->nodes.data()[bone].Get();
}

inline Node* Animator::BoneNode(std::size_t bone) const {
    if (const Pin<Node>& pin = bones.data()[bone]) {
        Node* node = &*pin;
        // A node that was freed has given up its slot; it stays readable while it is held.
        return node->Slot() != 0 && !node->IsDestroying() ? node : nullptr;
    }
    Node* node = binding->nodes.data()[bone].Get();
    return node && !node->IsDestroying() ? node : nullptr;
}

/// Seconds of one cycle of a state; a state without a clip counts as one second long, so that
/// exit times work on it.
float CycleLength(const AnimatorState& state);

}  // namespace engine

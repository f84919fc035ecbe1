#pragma once
#include "engine/animation/controller.h"
#include "engine/base/event.h"
#include "engine/scene/component.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Node;
struct FieldRecord;
class TypeRecord;

/// A named moment of a playing clip, as handlers receive it.
struct AnimationEvent {
    std::string_view name;
    int layer = 0;
    std::string_view state;
    float time = 0;  ///< in the clip, seconds
};

/// A state that started or stopped playing on a layer.
struct AnimatorStateChange {
    int layer = 0;
    std::int32_t stateId = 0;
    std::string_view state;
};

/// What a layer plays now.
struct AnimatorStateInfo {
    std::int32_t id = 0;
    std::string_view name;
    float normalizedTime = 0;  ///< cycles of the clip played: 2.25 is a quarter into the third loop
    float length = 0;          ///< seconds of one cycle
    bool loop = false;
};

/// A component on the animator's node that hears every event of its clips. Events also reach, by
/// name, the handlers that classes register (`type.Handler("AttackStartTrigger", ...)`), and the
/// animator's own `onEvent`.
class AnimationEventReceiver {
public:
    virtual ~AnimationEventReceiver() = default;
    virtual void OnAnimationEvent(Animator& animator, const AnimationEvent& event) = 0;
};

/// A component on the animator's node that places the look-at point and the hand goals, once a
/// frame for each layer that has its inverse-kinematics step switched on ("ik": true).
class AnimatorIKReceiver {
public:
    virtual ~AnimatorIKReceiver() = default;
    virtual void OnAnimatorIK(Animator& animator, int layer) = 0;
};

enum class IKGoal { LeftHand, RightHand };

/// Plays a controller's states on the bones below its node: child nodes found by the paths of the
/// clips' tracks. Each frame it advances every layer, takes the transitions whose conditions
/// hold, lays the layers' poses over each other, places the head and hands, and then reports the
/// clips' events and the states that started and stopped. A handler of those may play, rebind,
/// disable or destroy the animator: what it changed is respected by the rest of the frame.
///
/// Disabled, it stands still: no time passes, no transition is taken and no event fires.
class alignas(64) Animator : public Component {
    struct Notice;
    struct Binding;
    struct Skeleton;
    /// One play of a state: a later play of the same state is another instance.
    struct Playing {
        int state = -1;
        float time = 0;           ///< seconds into the current cycle
        std::int32_t cycles = 0;  ///< whole cycles played
        bool ended = false;       ///< a state that does not loop played to its end and fired its last events
        bool fresh = true;        ///< its exit times have not been tested yet
        std::uint64_t instance = 0;
    };
    struct LayerRun {
        Playing current;
        std::optional<Playing> source;  ///< the state faded from
        float fadeSeconds = 0;
        float fadeElapsed = 0;
        float weight = 1;
    };
    /// Parameters a controller may have with their values inside the animator.
    static constexpr std::size_t kInlineValues = 11;

    // What a frame reads of the animator comes first, with the animator on a cache line's start.
    // The flags share the component's own line; the next holds the controller and the
    // parameters' values, all that the game's setters touch; the one after, the skeleton, the
    // bones and the notices; the last, the first layer's play. Bones below the animator's node
    // are held, so that posing one goes straight to its node, not through the table of every
    // object's slot first; the animator's own node and those above it are not held (they hold
    // the animator) and are reached through the binding's references.
public:
    /// Follows real time instead of game time: for interface animations that play while the game
    /// is paused.
    bool unscaledTime = false;

private:
    bool inPlayback = false;
    bool ikPass = false;          ///< some layer has its inverse-kinematics step
    bool animatesFields = false;  ///< some clip sets a component's number field
    bool bindingDirty = true;
    /// A rebind was asked for: the bones are looked up again by their paths, and bound anew only
    /// when one of them is no longer the node it was.
    bool bindingCheck = false;
    std::shared_ptr<const AnimatorController> shared;
    std::uint32_t valueCount = 0;
    float inlineValues[kInlineValues] = {};
    const Skeleton* rig = nullptr;  ///< what `skeleton` holds
    std::vector<Pin<Node>> bones;
    std::vector<Notice> pending;

public:
    /// Multiplies the time of every layer and fade.
    float speed = 1;

private:
    std::uint32_t runCount = 0;
    LayerRun firstRun;
    /// The values and layers of a controller with more than fit inside, all of them.
    std::unique_ptr<float[]> spilledValues;
    std::unique_ptr<LayerRun[]> spilledRuns;
    std::shared_ptr<const Skeleton> skeleton;
    std::unique_ptr<Binding> binding;

    float* Values() { return valueCount <= kInlineValues ? inlineValues : spilledValues.get(); }
    const float* Values() const { return valueCount <= kInlineValues ? inlineValues : spilledValues.get(); }
    LayerRun* Runs() { return runCount <= 1 ? &firstRun : spilledRuns.get(); }
    const LayerRun* Runs() const { return runCount <= 1 ? &firstRun : spilledRuns.get(); }

public:
    static void Describe(TypeInfo<Animator>& type);
    static std::int32_t StringToHash(std::string_view name) { return AnimatorHash(name); }

    /// The controller's name in content (`clips/NAME.animator.json`), read when the animator is
    /// created.
    std::string controller;
    /// Writes a warning for unknown parameters and states.
    bool logWarnings = true;
    /// The missing parameters already warned about.
    mutable std::vector<std::int32_t> warnedParameters;
    // The bones of the inverse-kinematics step, by path below the node. Like the clips' bones
    // they are found when the animator first runs or is rebound.

    /// The bone that turns toward the look-at point (its forward axis, +z, points at it).
    std::string lookAtBone;
    /// At most this many degrees between the head's animated facing and the look-at direction.
    float lookAtMaxAngle = 80;
    /// The hands for hand goals; a hand's parent is its forearm and the forearm's its upper arm.
    std::string leftHandBone;
    std::string rightHandBone;

    Event<const AnimationEvent&> onEvent;
    Event<const AnimatorStateChange&> onStateEnter;
    Event<const AnimatorStateChange&> onStateExit;

    Animator();
    ~Animator() override;

    void SetController(std::shared_ptr<const AnimatorController> newController);
    const std::shared_ptr<const AnimatorController>& Controller() const { return shared; }

    // Parameters, by name or by id (`StringToHash`).
    bool HasParameter(std::int32_t id) const;
    bool HasParameter(std::string_view name) const { return HasParameter(AnimatorHash(name)); }
    /// The ids of every parameter, in the controller's order.
    std::vector<std::int32_t> ParameterIds() const;
    void SetFloat(std::int32_t id, float value);
    void SetFloat(std::string_view name, float value) { SetFloat(AnimatorHash(name), value); }
    float GetFloat(std::int32_t id) const;
    float GetFloat(std::string_view name) const { return GetFloat(AnimatorHash(name)); }
    void SetInteger(std::int32_t id, std::int32_t value);
    void SetInteger(std::string_view name, std::int32_t value) { SetInteger(AnimatorHash(name), value); }
    std::int32_t GetInteger(std::int32_t id) const;
    std::int32_t GetInteger(std::string_view name) const { return GetInteger(AnimatorHash(name)); }
    void SetBool(std::int32_t id, bool value);
    void SetBool(std::string_view name, bool value) { SetBool(AnimatorHash(name), value); }
    bool GetBool(std::int32_t id) const;
    bool GetBool(std::string_view name) const { return GetBool(AnimatorHash(name)); }
    /// Stays set until a transition that tests it is taken, or it is reset.
    void SetTrigger(std::int32_t id);
    void SetTrigger(std::string_view name) { SetTrigger(AnimatorHash(name)); }
    void ResetTrigger(std::int32_t id);
    void ResetTrigger(std::string_view name) { ResetTrigger(AnimatorHash(name)); }

    // Layers and states.
    int LayerCount() const;
    /// -1 when there is no such layer.
    int LayerIndex(std::string_view name) const;
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);
    bool HasState(int layer, std::int32_t stateId) const;
    bool HasState(int layer, std::string_view name) const { return HasState(layer, AnimatorHash(name)); }
    /// Switches at once to the state, from the normalized time given.
    void Play(std::int32_t stateId, int layer = 0, float normalizedTime = 0);
    void Play(std::string_view state, int layer = 0, float normalizedTime = 0) {
        Play(AnimatorHash(state), layer, normalizedTime);
    }
    /// Fades to the state over `seconds` of the animator's time, starting it at the normalized
    /// time given. Fading to the state that plays starts it again beside the old one.
    void CrossFade(std::int32_t stateId, float seconds, int layer = 0, float normalizedTime = 0);
    void CrossFade(std::string_view state, float seconds, int layer = 0, float normalizedTime = 0) {
        CrossFade(AnimatorHash(state), seconds, layer, normalizedTime);
    }
    /// The state that plays (the one faded to, during a fade).
    AnimatorStateInfo CurrentState(int layer) const;
    bool IsInTransition(int layer) const;
    /// Back to the default states and parameter values, with the bones found again by their
    /// paths: after the node's children changed. The default states start at the next update.
    void Rebind();
    /// Advances by `seconds` of its own time now (no-op while disabled). The frame calls this.
    void Update(float seconds);
    /// Playback mode replays what was recorded, and nothing is: the animator holds its last pose
    /// until `StopPlayback` lets it run live again. Its events wait as they do while disabled.
    void StartPlayback() { inPlayback = true; }
    void StopPlayback() { inPlayback = false; }
    bool InPlayback() const { return inPlayback; }

    // Inverse kinematics, set from `AnimatorIKReceiver::OnAnimatorIK`; every weight is 0 again
    // at the start of each frame's pass.
    void SetLookAtPosition(const glm::vec3& point) { lookAt.point = point; }
    void SetLookAtWeight(float weight) { lookAt.weight = weight; }
    void SetIKPosition(IKGoal goal, const glm::vec3& position) { Limb(goal).position = position; }
    void SetIKRotation(IKGoal goal, const glm::quat& rotation) { Limb(goal).rotation = rotation; }
    void SetIKPositionWeight(IKGoal goal, float weight) { Limb(goal).positionWeight = weight; }
    void SetIKRotationWeight(IKGoal goal, float weight) { Limb(goal).rotationWeight = weight; }
    /// Where the elbow should point.
    void SetIKHintPosition(IKGoal goal, const glm::vec3& position) {
        Limb(goal).hint = position;
        Limb(goal).hasHint = true;
    }

protected:
    void OnCreate() override;

private:
    struct LimbGoal {
        glm::vec3 position{0};
        glm::quat rotation{1, 0, 0, 0};
        glm::vec3 hint{0};
        bool hasHint = false;
        float positionWeight = 0, rotationWeight = 0;
    };
    struct LookAtGoal {
        glm::vec3 point{0};
        float weight = 0;
    };

    LimbGoal& Limb(IKGoal goal) { return goal == IKGoal::LeftHand ? limbs[0] : limbs[1]; }
    const AnimatorParameter* Parameter(std::int32_t id, ParameterType type, const char* use) const;
    const AnimatorLayer* Layer(int layer, const char* use) const;
    void Reset();
    void Step(float seconds);
    void StepLayer(int layer, float seconds);
    void Advance(int layer, Playing& playing, float seconds, bool collectEvents);
    bool TryTransitions(int layer, float previousTime);
    bool ConditionsHold(const AnimatorTransition& transition) const;
    void Start(int layer, int state, float normalizedTime, float fadeSeconds);
    void EndSource(int layer);
    bool Plays(int layer, std::uint64_t instance) const;
    float StateSpeed(const AnimatorState& state) const;
    void Dispatch();
    void Deliver(const Notice& notice, const AnimatorController& playing);
    bool StillListening(const Ref<Animator>& self) const;
    /// Lends the kept `receivers` list, filled with the node's components, and takes it back.
    void TakeReceivers(std::vector<Ref<Component>>& list);
    void ReturnReceivers(std::vector<Ref<Component>>& list);

    // Pose (animator_pose.cpp).
    /// The bone's node, also one being destroyed, or null when it is gone: what a prefetch may
    /// touch.
    const Node* BoneMemory(std::size_t bone) const;
    /// The bone's node while it stands in its scene and is not being destroyed, or null.
    Node* BoneNode(std::size_t bone) const;
    void Bind();
    /// Whether every bone path, every animated field and every named bone still finds what the
    /// binding holds, so that binding again would make the same binding.
    bool BindingHolds();
    void EnsureBound();
    void EvaluatePose();
    void WritePose();

    // Inverse kinematics (animator_ik.cpp).
    void RunIKPass();
    void ApplyLookAt();
    void ApplyLimb(const LimbGoal& goal, const Ref<Node>& hand);

    /// Emptied lists kept for their room, so that a frame's reports and calls allocate nothing:
    /// the notices being delivered, and the node's components while they are called.
    std::vector<Notice> delivering;
    std::vector<Ref<Component>> receivers;
    std::uint64_t nextInstance = 1;
    std::uint64_t resets = 0;
    LookAtGoal lookAt;
    LimbGoal limbs[2];
};

}  // namespace engine

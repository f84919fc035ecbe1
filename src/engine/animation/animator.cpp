/*
 * Holds an animator's parameters and layers and offers the calls by which game code reads and
 * steers them. A shared, constant AnimatorController describes the layout, while the values and
 * running states belong to this animator. SetController checks a controller, stores it and calls
 * Reset, which sizes the storage and starts every layer; the accessors rely on that. Parameter and
 * Layer are the common gates: they turn a bad id, type or layer number into a warning and a null,
 * so that callers do nothing or return a neutral value.
 */
#include "engine/animation/animator.h"

#include "engine/animation/animation_system.h"
#include "engine/animation/animator_detail.h"
#include "engine/base/log.h"
#include "engine/base/numeric.h"
#include "engine/content/type_info.h"
#include "engine/scene/node.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace engine {
namespace {

const char* TypeName(ParameterType type) {
    switch (type) {
        case ParameterType::Float:
            return "float";
        case ParameterType::Int:
            return "int";
        case ParameterType::Bool:
            return "bool";
        case ParameterType::Trigger:
            return "trigger";
    }
    // Reached only by a value outside the enumerators.
    return "?";
}

// Finds the index by pointer distance, so the parameter must be an element of this controller's
// own vector and not a copy. The third element gives 2, which is also its slot in Values().
std::size_t IndexOf(const AnimatorController& controller, const AnimatorParameter& parameter) {
    return static_cast<std::size_t>(&parameter - controller.parameters.data());
}

}  // namespace

void Animator::Describe(TypeInfo<Animator>& type) {
    type.Field("controller", &Animator::controller).NamesFile("clips/", "clips/{}.animator.json");
    type.Field("speed", &Animator::speed);
    type.Field("unscaledTime", &Animator::unscaledTime);
    type.Field("logWarnings", &Animator::logWarnings);
    type.Field("lookAtBone", &Animator::lookAtBone);
    type.Field("lookAtMaxAngle", &Animator::lookAtMaxAngle);
    type.Field("leftHandBone", &Animator::leftHandBone);
    type.Field("rightHandBone", &Animator::rightHandBone);
}

Animator::Animator() : binding(std::make_unique<Binding>()) {}
// Defaulted here, where Binding must be a complete type for the unique_ptr to delete it.
Animator::~Animator() = default;

void Animator::OnCreate() {
    AnimationSystem::Add(*this);
    // Room for a busy frame's reports (a cross-fade, a state's end, a few clip events) and for
    // the node's components, so that playing allocates nothing once the animator exists.
    pending.reserve(8);
    delivering.reserve(8);
    receivers.reserve(8);
    // A controller already set from code wins over the one named in the field.
    if (!shared && !controller.empty()) SetController(AnimatorController::Load(controller));
}

namespace {

/// A controller made in code gets the checks that a file gets when it is read.
void CheckIndexes(const AnimatorController& controller) {
    // Counts are made signed so that comparisons with -1 and other negative indexes come out
    // right.
    const auto parameters = static_cast<int>(controller.parameters.size());
    if (controller.layers.size() > 32)
        throw Error(fmt::format("animator controller '{}': at most 32 layers", controller.name));
    for (const auto& layer : controller.layers) {
        const auto states = static_cast<int>(layer.states.size());
        // Reset starts the default state without a check of its own, so a layer with no states or
        // a default outside them must be refused here.
        if (states == 0 || layer.defaultState < 0 || layer.defaultState >= states)
            throw Error(
                fmt::format("animator controller '{}': layer '{}' needs states and a default among them",
                            controller.name, layer.name));
        // Only the upper end is checked: with three parameters 0 to 2 pass, 3 throws, and a
        // negative index is let through.
        for (const auto& state : layer.states)
            if (state.speedParameter >= parameters)
                throw Error(fmt::format("animator controller '{}': state '{}' has no speed parameter {}",
                                        controller.name, state.name, state.speedParameter));
        for (const auto& transition : layer.transitions) {
            // A transition may come from -1, which is no state's index, but must lead to a real
            // one: with four states, from may be -1 to 3 and to 0 to 3. One without conditions
            // passes, as all_of is true for an empty list.
            const bool fits =
                transition.from >= -1 && transition.from < states && transition.to >= 0 &&
                transition.to < states &&
                std::all_of(
                    transition.conditions.begin(), transition.conditions.end(),
                    [&](const auto& c) { return c.parameter >= 0 && c.parameter < parameters; });
            if (!fits)
                throw Error(
                    fmt::format("animator controller '{}': a transition of layer '{}' names a state or "
                                "parameter that it does not have",
                                controller.name, layer.name));
        }
    }
}

}  // namespace

void Animator::SetController(std::shared_ptr<const AnimatorController> newController) {
    // Checked before anything changes, so a throw leaves the previous controller and its playback
    // as they were. Null is accepted and leaves the animator without values or layers.
    if (newController) CheckIndexes(*newController);
    shared = std::move(newController);
    bindingDirty = true;
    Reset();
}

// Parameters.

const AnimatorParameter* Animator::Parameter(std::int32_t id, ParameterType type, const char* use) const {
    // Returns a pointer into the shared controller, good only while that controller is held.
    // Callers turn it into a slot with IndexOf.
    const int index = shared ? shared->FindParameter(id) : -1;
    if (index < 0) {
        // Once for each parameter: a missing one is usually asked for every frame.
        if (logWarnings && std::ranges::find(warnedParameters, id) == warnedParameters.end()) {
            // Neither SetController nor Reset clears this list, so an id stays silent after its
            // first warning even under another controller.
            warnedParameters.push_back(id);
            LogWarning("[ANIM] {}: {} of {}, a parameter that the animator does not have",
                       GetNode() ? Owner().Path() : std::string("?"), use, AnimatorHashName(id));
        }
        return nullptr;
    }
    const AnimatorParameter& parameter = shared->parameters[static_cast<std::size_t>(index)];
    // A trigger may stand in for a bool, which lets GetBool read it; the reverse is refused, so
    // SetTrigger on a bool only warns. Unlike a missing parameter, a mismatch warns at every call.
    const bool fits =
        parameter.type == type || (type == ParameterType::Bool && parameter.type == ParameterType::Trigger);
    if (!fits) {
        if (logWarnings)
            LogWarning("[ANIM] {}: {} of '{}', which is a {} parameter", Owner().Path(), use, parameter.name,
                       TypeName(parameter.type));
        return nullptr;
    }
    return &parameter;
}

// Ignores the type and never warns, so it suits asking before a set or get.
bool Animator::HasParameter(std::int32_t id) const {
    return shared && shared->FindParameter(id) >= 0;
}

std::vector<std::int32_t> Animator::ParameterIds() const {
    std::vector<std::int32_t> ids;
    if (shared)
        for (const auto& parameter : shared->parameters)
            ids.push_back(parameter.id);
    return ids;
}

void Animator::SetFloat(std::int32_t id, float value) {
    if (auto* parameter = Parameter(id, ParameterType::Float, "SetFloat")) {
        // A value set again unchanged, as a crowd's movement sets them every frame, leaves its
        // cache line clean.
        float& stored = Values()[IndexOf(*shared, *parameter)];
        // Compares bits, not numbers: -0.0 still replaces 0.0, which == would call equal, and a
        // NaN set again with the same bits counts as unchanged.
        if (std::bit_cast<std::uint32_t>(stored) != std::bit_cast<std::uint32_t>(value)) stored = value;
    }
}
float Animator::GetFloat(std::int32_t id) const {
    auto* parameter = Parameter(id, ParameterType::Float, "GetFloat");
    return parameter ? Values()[IndexOf(*shared, *parameter)] : 0.0f;
}
// Integers share the float storage, which holds whole numbers exactly up to 16,777,216 either way
// from zero.
void Animator::SetInteger(std::int32_t id, std::int32_t value) {
    if (auto* parameter = Parameter(id, ParameterType::Int, "SetInteger"))
        Values()[IndexOf(*shared, *parameter)] = static_cast<float>(value);
}
std::int32_t Animator::GetInteger(std::int32_t id) const {
    auto* parameter = Parameter(id, ParameterType::Int, "GetInteger");
    return parameter ? ToInt32(Values()[IndexOf(*shared, *parameter)]) : 0;
}
void Animator::SetBool(std::int32_t id, bool value) {
    auto* parameter = Parameter(id, ParameterType::Bool, "SetBool");
    // The lookup also lets triggers through, so the type is tested again: SetBool on a trigger
    // changes nothing and gives no warning.
    if (parameter && parameter->type == ParameterType::Bool)
        Values()[IndexOf(*shared, *parameter)] = value ? 1.0f : 0.0f;
}
bool Animator::GetBool(std::int32_t id) const {
    auto* parameter = Parameter(id, ParameterType::Bool, "GetBool");
    return parameter && Values()[IndexOf(*shared, *parameter)] != 0;
}
void Animator::SetTrigger(std::int32_t id) {
    if (auto* parameter = Parameter(id, ParameterType::Trigger, "SetTrigger"))
        Values()[IndexOf(*shared, *parameter)] = 1;
}
void Animator::ResetTrigger(std::int32_t id) {
    if (auto* parameter = Parameter(id, ParameterType::Trigger, "ResetTrigger"))
        Values()[IndexOf(*shared, *parameter)] = 0;
}

// Layers and states.

const AnimatorLayer* Animator::Layer(int layer, const char* use) const {
    // The sign is tested before the cast, since a negative number would turn into a huge unsigned
    // one. Without a controller every layer number fails.
    if (shared && layer >= 0 && static_cast<std::size_t>(layer) < shared->layers.size())
        return &shared->layers[static_cast<std::size_t>(layer)];
    if (logWarnings)
        LogWarning("[ANIM] {}: {} on layer {}, which the animator does not have",
                   GetNode() ? Owner().Path() : std::string("?"), use, layer);
    return nullptr;
}

int Animator::LayerCount() const {
    return shared ? static_cast<int>(shared->layers.size()) : 0;
}

int Animator::LayerIndex(std::string_view name) const {
    // The first layer of that name wins. Without a controller the count is 0, so shared is never
    // dereferenced.
    for (int i = 0; i < LayerCount(); ++i)
        if (shared->layers[static_cast<std::size_t>(i)].name == name) return i;
    return -1;
}

float Animator::GetLayerWeight(int layer) const {
    return Layer(layer, "GetLayerWeight") ? Runs()[static_cast<std::size_t>(layer)].weight : 0.0f;
}

void Animator::SetLayerWeight(int layer, float weight) {
    // Weights are held to 0..1, so 1.4 is stored as 1.
    if (Layer(layer, "SetLayerWeight")) Runs()[static_cast<std::size_t>(layer)].weight = Clamp01(weight);
}

// Answers false for a bad layer without the warning that Layer would log.
bool Animator::HasState(int layer, std::int32_t stateId) const {
    return shared && layer >= 0 && static_cast<std::size_t>(layer) < shared->layers.size() &&
           shared->layers[static_cast<std::size_t>(layer)].FindState(stateId) >= 0;
}

void Animator::Play(std::int32_t stateId, int layer, float normalizedTime) {
    const AnimatorLayer* found = Layer(layer, "Play");
    if (!found) return;
    const int state = found->FindState(stateId);
    if (state < 0) {
        if (logWarnings)
            LogWarning("[ANIM] {}: Play of a state that layer {} does not have", Owner().Path(), layer);
        return;
    }
    // Play is a cross-fade of zero seconds; both calls end in Start.
    Start(layer, state, normalizedTime, 0);
}

void Animator::CrossFade(std::int32_t stateId, float seconds, int layer, float normalizedTime) {
    const AnimatorLayer* found = Layer(layer, "CrossFade");
    if (!found) return;
    const int state = found->FindState(stateId);
    if (state < 0) {
        if (logWarnings)
            LogWarning("[ANIM] {}: CrossFade to a state that layer {} does not have", Owner().Path(), layer);
        return;
    }
    // Start takes the start time before the fade length, the reverse of this method's own
    // parameters.
    Start(layer, state, normalizedTime, seconds);
}

AnimatorStateInfo Animator::CurrentState(int layer) const {
    // An animator without a controller has a runCount of 0, so it gets an empty info here and not
    // a warning.
    if (!shared || layer < 0 || static_cast<std::size_t>(layer) >= runCount) return {};
    const Playing& playing = Runs()[static_cast<std::size_t>(layer)].current;
    const AnimatorState& state =
        shared->layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(playing.state)];
    // The whole part of normalizedTime counts finished cycles and the fraction is the place in the
    // present one: 2 cycles and a time of 0.5 in a cycle of length 2 give 2.25.
    return {.id = state.id,
            .name = state.name,
            .normalizedTime = static_cast<float>(playing.cycles) + playing.time / CycleLength(state),
            .length = state.Length(),
            .loop = state.loop};
}

bool Animator::IsInTransition(int layer) const {
    // A layer is in transition for as long as its run holds a source.
    return layer >= 0 && static_cast<std::size_t>(layer) < runCount &&
           Runs()[static_cast<std::size_t>(layer)].source.has_value();
}

void Animator::Rebind() {
    // An actor rebinds at every action it plays: most times its nodes are as they were, and the
    // binding is kept instead of being built again.
    bindingCheck = true;
    Reset();
}

void Animator::Reset() {
    ++resets;
    // Reports not yet moved out of this list are dropped.
    pending.clear();
    // Zeroed before the early return below, so that an animator without a controller reports no
    // running layers.
    valueCount = runCount = 0;
    spilledValues.reset();
    spilledRuns.reset();
    firstRun = {};
    lookAt = {};
    limbs[0] = limbs[1] = {};
    ikPass = false;
    if (!shared) return;
    const std::size_t parameters = shared->parameters.size(), layers = shared->layers.size();
    // Few parameters live inside the animator and more than kInlineValues go to the heap. The
    // storage has to be in place before the defaults are written through Values().
    if (parameters > kInlineValues) spilledValues = std::make_unique<float[]>(parameters);
    valueCount = static_cast<std::uint32_t>(parameters);
    for (std::size_t i = 0; i < parameters; ++i)
        Values()[i] = shared->parameters[i].defaultValue;
    // A single layer uses firstRun, cleared above; two or more get a fresh array.
    if (layers > 1) spilledRuns = std::make_unique<LayerRun[]>(layers);
    runCount = static_cast<std::uint32_t>(layers);
    // One layer that asks for the IK pass is enough to turn it on for the whole animator.
    ikPass = std::any_of(shared->layers.begin(), shared->layers.end(),
                         [](const auto& layer) { return layer.ikPass; });
    // Comes last because Start works on runs and values that must already exist. Each layer begins
    // its default state at time 0 with no fade.
    for (std::size_t i = 0; i < shared->layers.size(); ++i) {
        Runs()[i].weight = Clamp01(shared->layers[i].weight);
        Start(static_cast<int>(i), shared->layers[i].defaultState, 0, 0);
    }
}

ENGINE_REGISTER(Animator, Component);

}  // namespace engine

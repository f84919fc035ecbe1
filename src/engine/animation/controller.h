#pragma once
#include "engine/content/asset.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Animator;
class AnimationClip;
class ReadContext;

/// The 32-bit signed id of a parameter or state name, the same in every run.
std::int32_t AnimatorHash(std::string_view name);
/// The name that gave this id, quoted, or "id N" for an id no name was hashed to.
std::string AnimatorHashName(std::int32_t id);

enum class ParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    std::int32_t id = 0;
    ParameterType type = ParameterType::Float;
    float defaultValue = 0;  ///< also for ints and truth values (0 or 1)
};

/// One test of a transition on a parameter.
struct AnimatorCondition {
    enum class Test { True, False, Greater, Less, Equal, NotEqual };
    int parameter = 0;  ///< index into the controller's parameters
    Test test = Test::True;
    float threshold = 0;
};

/// A way from one state to another: it is taken when every condition holds, and, with an exit
/// time, only once the state has played that far (in cycles of its clip: 0.9 is near its end).
struct AnimatorTransition {
    int from = -1;  ///< the state's index in its layer, -1 for any state
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    std::optional<float> exitTime;
    float fadeSeconds = 0.1f;
    float offset = 0;     ///< normalized time at which the next state starts
    bool toSelf = false;  ///< from any state: also when the target already plays
};

/// Told when a state that lists it starts and stops playing. Game classes derive from it and are
/// named in the controller's file: `"behaviours": [{"type": "ChestDefaultStateBehaviour"}]`.
/// One instance serves every animator that uses the controller.
class StateBehaviour : public Asset {
public:
    virtual void OnStateEnter(Animator& animator, int layer) {}
    virtual void OnStateExit(Animator& animator, int layer) {}
};

struct AnimatorState {
    std::string name;
    std::int32_t id = 0;
    std::shared_ptr<const AnimationClip> clip;  ///< none: the state holds its layer still
    float speed = 1;
    int speedParameter = -1;  ///< a float parameter that multiplies the speed, or -1
    bool loop = false;        ///< from the clip unless the state says otherwise
    std::vector<std::shared_ptr<StateBehaviour>> behaviours;

    float Length() const;
};

/// A layer plays one state at a time (two while it cross-fades) and lays its pose over the layers
/// below with its weight, on the bones of its mask only when it has one.
struct AnimatorLayer {
    std::string name;
    float weight = 1;
    int defaultState = 0;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;  ///< in the order they are tried
    std::vector<std::string> mask;                ///< bone paths (and everything below them)
    bool ikPass = false;                          ///< its inverse-kinematics step is reported

    int FindState(std::int32_t id) const;
};

/// The states, layers and parameters of a kind of animated thing, shared by all its animators.
///
/// A controller file (`content/clips/humanoid.animator.json`, named "humanoid") reads:
///
///     {
///       "parameters": {"Moving": "bool", "Attack": "trigger", "AttackSpeed": {"float": 1}},
///       "layers": [{
///         "name": "Base", "default": "Idle",
///         "states": {
///           "Idle": {"clip": "humanoid/idle"},
///           "Walk": {"clip": "humanoid/walk", "speedParameter": "MoveSpeed"},
///           "Attack": {"clip": "humanoid/attack", "speedParameter": "AttackSpeed"}
///         },
///         "transitions": [
///           {"from": "Idle", "to": "Walk", "when": ["Moving"], "fade": 0.2},
///           {"from": "Walk", "to": "Idle", "when": ["!Moving"], "fade": 0.2},
///           {"from": "any", "to": "Attack", "when": ["Attack"]},
///           {"from": "Attack", "to": "Idle", "exitTime": 0.9}
///         ]
///       }]
///     }
///
/// Parameter kinds are "float", "int", "bool" and "trigger", or an object giving the default
/// (`{"int": 2}`). A condition is a truth value or trigger by name, "!" before one for false, or
/// a comparison of a number: "MoveForward > 0.1", "Idle == 2", "Speed < 1", "Idle != 0". A state's
/// clip is a clip name or an inline clip object. Layers above the first take a "weight" (1 by
/// default), a "mask" of bone paths and "ik": true.
class AnimatorController {
public:
    using ClipSource = std::function<std::shared_ptr<const AnimationClip>(std::string_view)>;

    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;

    int FindParameter(std::int32_t id) const;

    /// Reads a controller; clip names are looked up through `clips` (by default the content's
    /// clips). Faults go to the context; returns nullptr when the controller is unusable.
    static std::shared_ptr<AnimatorController> FromJson(const nlohmann::ordered_json& data, std::string name,
                                                        ReadContext& context, const ClipSource& clips = {});
    /// Reads a controller from JSON text; throws a ContentError on any fault.
    static std::shared_ptr<AnimatorController> Parse(std::string_view text, std::string name,
                                                     const std::string& file, const ClipSource& clips = {});
    /// The controller of this name from `content/clips/NAME.animator.json`, read once per
    /// application.
    static std::shared_ptr<const AnimatorController> Load(std::string_view name);
};

}  // namespace engine

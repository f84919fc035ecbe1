/*
 * Turns the JSON of an animator controller into parameters, layers, states and transitions, with
 * the names in conditions and transitions resolved to indices. Load goes through Parse to
 * FromJson, which reads the parameters first and then each layer, where the states come before the
 * default state and the transitions; each step looks up what the earlier ones stored, so this
 * order matters. Faults go to the ReadContext, and when it collects them, reading goes on to find
 * more and FromJson returns nullptr at the end. Lookups use the hash of a name, and AnimatorHash
 * records each hashed name in one shared table for later messages.
 */
#include "engine/animation/controller.h"

#include "engine/animation/clip.h"
#include "engine/base/errors.h"
#include "engine/content/content_root.h"
#include "engine/content/field_codec.h"
#include "engine/content/type_info.h"
#include "engine/scene/application.h"

#include <nlohmann/json.hpp>

#include <fmt/format.h>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <unordered_map>

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

// Reserved only as the "from" of a transition, where it is matched before the layer's states are
// searched. As a "to" or a default state it is looked up like an ordinary state name.
constexpr std::string_view kAnyState = "any";

// Fail returns nothing, so callers take this count before and after a group of reads to learn
// whether one of them failed. Without an issue list the count stays 0.
std::size_t FaultCount(const ReadContext& context) {
    return context.issues ? context.issues->size() : 0;
}

// Reports each unknown key under its own path and does not stop the caller, which still reads the
// keys it knows. A misspelt optional key thus becomes a fault rather than a silent default.
void RejectUnknownKeys(const Json& value, std::initializer_list<std::string_view> known,
                       std::string_view what, ReadContext& context) {
    for (const auto& [key, item] : value.items())
        if (std::find(known.begin(), known.end(), key) == known.end()) {
            ReadContext::Scope scope(context, key);
            context.Fail("unknown key '" + key + "' for " + std::string(what));
        }
}

/// Reads an optional field of `value` with its codec, under its key.
template <typename T>
void ReadOptional(const Json& value, const char* key, T& target, ReadContext& context) {
    // A missing key leaves the target untouched, so whatever the caller put there beforehand is
    // the default.
    if (auto found = value.find(key); found != value.end()) {
        ReadContext::Scope scope(context, key);
        FieldCodec<T>::Read(*found, target, context);
    }
}

// Matches exactly, so "Float" gives no type; the caller words the fault.
std::optional<ParameterType> TypeNamed(std::string_view text) {
    if (text == "float") return ParameterType::Float;
    if (text == "int") return ParameterType::Int;
    if (text == "bool") return ParameterType::Bool;
    if (text == "trigger") return ParameterType::Trigger;
    return std::nullopt;
}

// Accepts "Speed": "float" or, with a start value, "Speed": {"float": 1.5}. A parameter's place in
// the list is the index that conditions and states store, so the list may not be reordered once
// layers have been read. A faulty entry is skipped and the rest are still read.
void ReadParameters(const Json& value, AnimatorController& controller, ReadContext& context) {
    if (!value.is_object()) return context.Fail("expected an object of parameter names");
    for (const auto& [name, kind] : value.items()) {
        ReadContext::Scope scope(context, name);
        AnimatorParameter parameter{.name = name, .id = AnimatorHash(name)};
        if (kind.is_string()) {
            auto type = TypeNamed(kind.get<std::string>());
            if (!type) {
                context.Fail("expected \"float\", \"int\", \"bool\" or \"trigger\"");
                continue;
            }
            parameter.type = *type;
        } else if (kind.is_object() && kind.size() == 1) {
            const std::string typeName = kind.begin().key();
            const Json& initial = kind.begin().value();
            auto type = TypeNamed(typeName);
            ReadContext::Scope at(context, typeName);
            // A trigger has no start value, so it can only be declared in the plain string form.
            if (!type || *type == ParameterType::Trigger) {
                context.Fail("expected a default as {\"float\": 1}, {\"int\": 2} or {\"bool\": true}");
                continue;
            }
            parameter.type = *type;
            if (*type == ParameterType::Bool) {
                bool on = false;
                FieldCodec<bool>::Read(initial, on, context);
                // Defaults of all kinds share one float: true becomes 1, and {"int": 2} becomes 2.
                parameter.defaultValue = on ? 1.0f : 0.0f;
            } else if (*type == ParameterType::Int) {
                std::int32_t whole = 0;
                FieldCodec<std::int32_t>::Read(initial, whole, context);
                parameter.defaultValue = static_cast<float>(whole);
            } else {
                FieldCodec<float>::Read(initial, parameter.defaultValue, context);
            }
        } else {
            context.Fail("expected a parameter kind, such as \"float\"");
            continue;
        }
        // Ids are compared because FindParameter knows nothing else. It returns the first match,
        // so a second name with the same hash could never be found.
        if (controller.FindParameter(parameter.id) >= 0) {
            context.Fail("the parameter's id is the same as another's; rename it");
            continue;
        }
        controller.parameters.push_back(std::move(parameter));
    }
}

// Strips spaces only; a tab stays part of the text.
std::string Trim(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    // Text of nothing but spaces ends here, as substr would throw if it were given npos as its
    // start.
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

// Splits the text into a name, an optional comparison and a number, then checks that the
// parameter's type allows such a test. "Speed > 0.1" becomes Greater with threshold 0.1, "Moving"
// becomes True and "!Moving" becomes False. Returns nullopt after reporting a fault.
std::optional<AnimatorCondition> ParseCondition(std::string_view text, const AnimatorController& controller,
                                                ReadContext& context) {
    using Test = AnimatorCondition::Test;
    static const std::pair<std::string_view, Test> comparisons[] = {
        {"==", Test::Equal}, {"!=", Test::NotEqual}, {">", Test::Greater}, {"<", Test::Less}};
    std::string name = Trim(text);
    std::optional<Test> test;
    std::string number;
    // Symbols are tried in table order and the first one found anywhere in the text decides. There
    // is no ">=": "Speed >= 1" matches ">" and leaves "= 1", which is then refused as a number.
    for (const auto& [symbol, kind] : comparisons)
        if (auto at = text.find(symbol); at != std::string_view::npos) {
            name = Trim(text.substr(0, at));
            number = Trim(text.substr(at + symbol.size()));
            test = kind;
            break;
        }
    bool negated = false;
    // Negation is considered only without a comparison. "!Speed > 1" therefore keeps "!Speed" as
    // its name and fails the lookup below.
    if (!test && !name.empty() && name[0] == '!') {
        negated = true;
        name = Trim(std::string_view(name).substr(1));
    }
    const int index = controller.FindParameter(AnimatorHash(name));
    // The hash alone could hit a different parameter whose id happens to be equal, so the stored
    // name is compared too. The test for a negative index must come before the index is used.
    if (name.empty() || index < 0 || controller.parameters[static_cast<std::size_t>(index)].name != name) {
        context.Fail("no parameter '" + name + "'");
        return std::nullopt;
    }
    const ParameterType type = controller.parameters[static_cast<std::size_t>(index)].type;
    AnimatorCondition condition{.parameter = index};
    if (test) {
        if (type != ParameterType::Float && type != ParameterType::Int) {
            context.Fail("'" + name + "' is not a number; test it by its name, or with \"!\" before it");
            return std::nullopt;
        }
        float threshold = 0;
        const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), threshold);
        // from_chars stops at the first character it can't use, so the end is compared as well:
        // "0.1s" is refused. It also accepts "inf" and "nan", which isfinite keeps out.
        if (error != std::errc() || end != number.data() + number.size() || !std::isfinite(threshold)) {
            context.Fail("expected a number after the comparison in \"" + std::string(text) + "\"");
            return std::nullopt;
        }
        condition.test = *test;
        condition.threshold = threshold;
        return condition;
    }
    // A negated trigger and a number without a comparison fall through to the fault below.
    if (type == ParameterType::Bool || (type == ParameterType::Trigger && !negated)) {
        condition.test = negated ? Test::False : Test::True;
        return condition;
    }
    context.Fail(type == ParameterType::Trigger
                     ? "a trigger is tested by its name alone"
                     : "'" + name + "' is a number; compare it, as \"" + name + " > 0\"");
    return std::nullopt;
}

// An object is read in place as a clip named after its state. A string goes to the given clip
// source, or to the application's cache if there is none. Returns nullptr when no clip could be
// read.
std::shared_ptr<const AnimationClip> ReadStateClip(const Json& value, const std::string& stateName,
                                                   const AnimatorController::ClipSource& clips,
                                                   ReadContext& context) {
    if (value.is_object()) return AnimationClip::FromJson(value, stateName, context);
    if (!value.is_string() || value.get<std::string>().empty()) {
        context.Fail("expected the name of a clip or a clip object");
        return nullptr;
    }
    const auto clipName = value.get<std::string>();
    try {
        return clips ? clips(clipName) : AnimationClip::Load(clipName);
    } catch (const ContentError& error) {
        // Reporting the error again through this context ties it to the state that names the clip,
        // with the clip's own message kept at the end.
        context.Fail("no usable clip '" + clipName + "': " + error.what());
    }
    return nullptr;
}

void ReadState(const Json& value, AnimatorState& state, const AnimatorController& controller,
               const AnimatorController::ClipSource& clips, ReadContext& context) {
    if (!value.is_object()) return context.Fail("expected a state object");
    RejectUnknownKeys(value, {"clip", "speed", "speedParameter", "loop", "behaviours"}, "a state", context);
    if (auto found = value.find("clip"); found != value.end()) {
        ReadContext::Scope scope(context, "clip");
        state.clip = ReadStateClip(*found, state.name, clips, context);
    }
    // The clip's own setting is the default, so it must be copied after the clip is read and
    // before the "loop" key can override it. A looping clip with "loop": false gives a state that
    // does not loop.
    state.loop = state.clip && state.clip->loop;
    ReadOptional(value, "speed", state.speed, context);
    ReadOptional(value, "loop", state.loop, context);
    // Length is 0 for a state without a clip, so {"loop": true} on its own is refused as well.
    if (state.loop && state.Length() <= 0) {
        ReadContext::Scope scope(context, "loop");
        context.Fail("a looping state needs a clip longer than 0");
    }
    if (auto found = value.find("speedParameter"); found != value.end()) {
        ReadContext::Scope scope(context, "speedParameter");
        std::string parameter;
        FieldCodec<std::string>::Read(*found, parameter, context);
        const int index = controller.FindParameter(AnimatorHash(parameter));
        // Only a float parameter will do; an int is refused too. The negative index is ruled out
        // first, as it would be no valid position in the list.
        if (index < 0 || controller.parameters[static_cast<std::size_t>(index)].type != ParameterType::Float)
            context.Fail("no float parameter '" + parameter + "'");
        else
            state.speedParameter = index;
    }
    if (auto found = value.find("behaviours"); found != value.end()) {
        ReadContext::Scope scope(context, "behaviours");
        if (!found->is_array()) return context.Fail("expected a list of behaviours");
        for (std::size_t i = 0; i < found->size(); ++i) {
            ReadContext::Scope at(context, std::to_string(i));
            if (!(*found)[i].is_object()) {
                context.Fail("expected a behaviour as {\"type\": \"...\"}");
                continue;
            }
            auto made = ReadInlineAsset((*found)[i], &Types::Of<StateBehaviour>(), context);
            // The cast gives null for a null result and for an object of another type, so the list
            // never holds a null behaviour.
            if (auto behaviour = std::dynamic_pointer_cast<StateBehaviour>(made))
                state.behaviours.push_back(std::move(behaviour));
        }
    }
}

// Returns the state's index, -1 for "any" where that is allowed, or -2 once a fault has been
// reported. The two negative values must stay distinct, because -1 is stored as a valid source of
// a transition.
int StateNamed(const AnimatorLayer& layer, const Json& value, bool allowAny, ReadContext& context) {
    if (!value.is_string()) {
        context.Fail("expected the name of a state");
        return -2;
    }
    const auto name = value.get<std::string>();
    if (allowAny && name == kAnyState) return -1;
    const int index = layer.FindState(AnimatorHash(name));
    if (index < 0) context.Fail("no state '" + name + "' in this layer");
    return index < 0 ? -2 : index;
}

void ReadTransition(const Json& value, AnimatorLayer& layer, const AnimatorController& controller,
                    ReadContext& context) {
    if (!value.is_object()) return context.Fail("expected a transition object");
    // Any fault from here on drops the whole transition, so the layer never holds one that was
    // only partly read.
    const std::size_t faultsBefore = FaultCount(context);
    RejectUnknownKeys(value, {"from", "to", "when", "exitTime", "fade", "offset", "toSelf"}, "a transition",
                      context);
    AnimatorTransition transition;
    // Starting at -2 makes a missing key count as unresolved, just like an unknown state.
    int from = -2, to = -2;
    for (const auto& [key, allowAny, target] :
         {std::tuple{"from", true, &from}, std::tuple{"to", false, &to}}) {
        auto found = value.find(key);
        if (found == value.end()) {
            context.Fail(std::string("needs '") + key + "'");
            continue;
        }
        ReadContext::Scope scope(context, key);
        *target = StateNamed(layer, *found, allowAny, context);
    }
    if (auto found = value.find("when"); found != value.end()) {
        ReadContext::Scope scope(context, "when");
        if (!found->is_array()) {
            context.Fail("expected a list of conditions");
        } else {
            for (std::size_t i = 0; i < found->size(); ++i) {
                ReadContext::Scope at(context, std::to_string(i));
                if (!(*found)[i].is_string()) {
                    context.Fail("expected a condition such as \"Moving\" or \"Speed > 0.1\"");
                    continue;
                }
                if (auto condition = ParseCondition((*found)[i].get<std::string>(), controller, context))
                    transition.conditions.push_back(*condition);
            }
        }
    }
    if (auto found = value.find("exitTime"); found != value.end()) {
        ReadContext::Scope scope(context, "exitTime");
        float exitTime = 0;
        FieldCodec<float>::Read(*found, exitTime, context);
        // A negative time is still stored below, but the fault raised here keeps the transition
        // from being added.
        if (exitTime < 0) context.Fail("an exit time may not be negative");
        transition.exitTime = exitTime;
    }
    ReadOptional(value, "fade", transition.fadeSeconds, context);
    ReadOptional(value, "offset", transition.offset, context);
    ReadOptional(value, "toSelf", transition.toSelf, context);
    if (transition.fadeSeconds < 0) {
        ReadContext::Scope scope(context, "fade");
        context.Fail("a fade may not be negative");
    }
    // Both ends are allowed, so 0 and 1 pass and 1.2 is a fault.
    if (transition.offset < 0 || transition.offset > 1) {
        ReadContext::Scope scope(context, "offset");
        context.Fail("an offset is a normalized time from 0 to 1");
    }
    // Asked only if nothing else failed: a misspelt condition also leaves the list empty, and this
    // message would then point away from the real fault.
    if (transition.conditions.empty() && !transition.exitTime && FaultCount(context) == faultsBefore)
        context.Fail(
            "a transition needs conditions (\"when\") or an exit time; without them it is taken at once");
    if (from == -2 || to == -2 || FaultCount(context) != faultsBefore) return;
    transition.from = from;
    transition.to = to;
    layer.transitions.push_back(std::move(transition));
}

// Builds the layer locally and adds it to the controller at the end. A layer without usable
// "states" returns early and is never added, which FromJson notices by counting.
void ReadLayer(const Json& value, std::size_t index, AnimatorController& controller,
               const AnimatorController::ClipSource& clips, ReadContext& context) {
    if (!value.is_object()) return context.Fail("expected a layer object");
    RejectUnknownKeys(value, {"name", "weight", "default", "states", "transitions", "mask", "ik"}, "a layer",
                      context);
    AnimatorLayer layer;
    // The default name comes from the position in the list, so the first unnamed layer is "Layer
    // 0".
    layer.name = "Layer " + std::to_string(index);
    ReadOptional(value, "name", layer.name, context);
    ReadOptional(value, "weight", layer.weight, context);
    ReadOptional(value, "mask", layer.mask, context);
    ReadOptional(value, "ik", layer.ikPass, context);
    auto states = value.find("states");
    if (states == value.end() || !states->is_object() || states->empty()) {
        ReadContext::Scope scope(context, "states");
        context.Fail("a layer needs an object of states");
        return;
    }
    {
        // All states are stored before the default state and the transitions are read, so a
        // transition may name a state that stands later in the file.
        ReadContext::Scope scope(context, "states");
        for (const auto& [name, item] : states->items()) {
            ReadContext::Scope at(context, name);
            AnimatorState state{.name = name, .id = AnimatorHash(name)};
            if (layer.FindState(state.id) >= 0) {
                context.Fail("the state's id is the same as another's; rename it");
                continue;
            }
            ReadState(item, state, controller, clips, context);
            // A state is added even if reading it reported faults. Transitions that name it still
            // resolve, and one mistake does not bring up further "no state" messages.
            layer.states.push_back(std::move(state));
        }
    }
    if (auto found = value.find("default"); found != value.end()) {
        ReadContext::Scope scope(context, "default");
        // A fault yields -2, which max turns into 0, the first state, so the index stays valid
        // while the rest of the layer is read.
        layer.defaultState = std::max(0, StateNamed(layer, *found, false, context));
    }
    if (auto found = value.find("transitions"); found != value.end()) {
        ReadContext::Scope scope(context, "transitions");
        if (!found->is_array()) {
            context.Fail("expected a list of transitions");
        } else {
            for (std::size_t i = 0; i < found->size(); ++i) {
                ReadContext::Scope at(context, std::to_string(i));
                ReadTransition((*found)[i], layer, controller, context);
            }
        }
    }
    controller.layers.push_back(std::move(layer));
}

// The transparent std::less<> lets Load search with a string_view without building a string first.
struct ControllerCache {
    std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> controllers;
};

}  // namespace

namespace {

/// Every name that was hashed, so that a warning about an id can say which name it stands for.
std::unordered_map<std::int32_t, std::string>& HashedNames() {
    // Being local to the function, the table is created on first use, so names can be hashed even
    // while other static objects are being initialized.
    static std::unordered_map<std::int32_t, std::string> names;
    return names;
}

}  // namespace

// The 32-bit result is reinterpreted as signed, so ids are often negative: "a" gives -468965076.
// Unlike with an index, the sign of an id means nothing.
std::int32_t AnimatorHash(std::string_view name) {
    // FNV-1a: stable across runs and platforms.
    std::uint32_t hash = 2166136261u;
    // Bytes are taken as unsigned; a signed char above 127 would be sign-extended and flip the
    // upper bits of the hash, giving other ids on some platforms.
    for (unsigned char c : name) {
        hash ^= c;
        hash *= 16777619u;
    }
    auto id = static_cast<std::int32_t>(hash);
    auto& names = HashedNames();
    // The first name stays if two share an id, so a message may name the other one of the pair.
    if (!names.contains(id)) names.emplace(id, name);
    return id;
}

// Gives the name in quotes, or text such as "id 42" for a number that was never produced by
// AnimatorHash.
std::string AnimatorHashName(std::int32_t id) {
    const auto& names = HashedNames();
    auto found = names.find(id);
    return found != names.end() ? "'" + found->second + "'" : fmt::format("id {}", id);
}

float AnimatorState::Length() const {
    return clip ? clip->length : 0;
}

// Returns the first match or -1. ReadLayer refuses a second state with the same id, so at most one
// can match in the layers it builds.
int AnimatorLayer::FindState(std::int32_t stateId) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].id == stateId) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(std::int32_t parameterId) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].id == parameterId) return static_cast<int>(i);
    return -1;
}

// Returns nullptr if anything failed, even when most of the controller could be read. The caller's
// context decides whether the first fault throws or reading goes on to collect more.
std::shared_ptr<AnimatorController> AnimatorController::FromJson(const Json& data, std::string name,
                                                                 ReadContext& context,
                                                                 const ClipSource& clips) {
    if (!data.is_object()) {
        context.Fail("expected a controller object");
        return nullptr;
    }
    const std::size_t faultsBefore = FaultCount(context);
    RejectUnknownKeys(data, {"parameters", "layers"}, "a controller", context);
    auto controller = std::make_shared<AnimatorController>();
    controller->name = std::move(name);
    if (auto found = data.find("parameters"); found != data.end()) {
        ReadContext::Scope scope(context, "parameters");
        ReadParameters(*found, *controller, context);
    }
    auto layers = data.find("layers");
    if (layers == data.end() || !layers->is_array() || layers->empty()) {
        ReadContext::Scope scope(context, "layers");
        context.Fail("a controller needs a list of layers");
        return nullptr;
    }
    {
        ReadContext::Scope scope(context, "layers");
        for (std::size_t i = 0; i < layers->size(); ++i) {
            ReadContext::Scope at(context, std::to_string(i));
            ReadLayer((*layers)[i], i, *controller, clips, context);
        }
    }
    // The fault count says nothing without an issue list, so the number of layers is compared too;
    // ReadLayer adds none for a layer it had to give up.
    if (FaultCount(context) != faultsBefore || controller->layers.size() != layers->size()) return nullptr;
    return controller;
}

std::shared_ptr<AnimatorController> AnimatorController::Parse(std::string_view text, std::string name,
                                                              const std::string& file,
                                                              const ClipSource& clips) {
    // No issue list is set, so faults are thrown to the caller rather than collected.
    ReadContext context;
    context.file = file;
    return FromJson(ParseContentJson(text, file), std::move(name), context, clips);
}

std::shared_ptr<const AnimatorController> AnimatorController::Load(std::string_view name) {
    auto& cache = AppStatic<ControllerCache>().controllers;
    if (auto found = cache.find(name); found != cache.end()) return found->second;
    const std::string file = ClipFile(name, ".animator.json");
    // Parsing is finished before the cache is touched. If it throws, no entry is left behind and
    // the next call reads the file again.
    auto controller = Parse(ReadContentText(file), std::string(name), file);
    return cache.emplace(std::string(name), std::move(controller)).first->second;
}

ENGINE_REGISTER(StateBehaviour, Asset);

}  // namespace engine

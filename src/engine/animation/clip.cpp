/*
 * Turns the JSON text of a clip into key tracks and events, and samples those tracks at a given
 * time. Load asks the cache first, then sends the file's text through Parse to FromJson, which
 * hands each section to its own reader. The readers share a context that takes the faults and a
 * running lastTime, which grows to the latest key or event and becomes the clip's default length.
 * Where the context lists its faults, a single new one makes FromJson return null.
 */
#include "engine/animation/clip.h"

#include "engine/base/errors.h"
#include "engine/content/content_root.h"
#include "engine/content/field_codec.h"
#include "engine/scene/application.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <map>

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

// Rotations go along the arc, so they stay of unit length between keys; other values go in a
// straight line.
template <typename T>
T Interpolate(const T& from, const T& to, float amount) {
    if constexpr (std::is_same_v<T, glm::quat>)
        return glm::slerp(from, to, amount);
    else
        return from + (to - from) * amount;
}

/// An insertion sort: events are few, and equal times keep the file's order.
void SortByTime(std::vector<ClipEvent>& events) {
    for (std::size_t i = 1; i < events.size(); ++i)
        for (std::size_t j = i; j > 0 && events[j].time < events[j - 1].time; --j)
            std::swap(events[j], events[j - 1]);
}

bool Finite(float value) {
    return std::isfinite(value);
}
bool Finite(const glm::vec3& value) {
    return std::isfinite(value.x) && std::isfinite(value.y) && std::isfinite(value.z);
}
bool Finite(const glm::quat& value) {
    return std::isfinite(value.x) && std::isfinite(value.y) && std::isfinite(value.z) &&
           std::isfinite(value.w);
}

/// Reads a number that must be finite; faults go to the context.
std::optional<float> ReadTime(const Json& value, ReadContext& context) {
    if (!value.is_number() || !std::isfinite(value.get<double>())) {
        context.Fail("expected a time in seconds");
        return std::nullopt;
    }
    // Tested again after narrowing: 1e300 is finite as a double but not as a float.
    const float time = value.get<float>();
    if (!std::isfinite(time)) {
        context.Fail("the time is too large");
        return std::nullopt;
    }
    if (time < 0) {
        context.Fail("a time may not be negative");
        return std::nullopt;
    }
    return time;
}

// Goes on after a bad key so that one pass can report several, but a track with any bad key is
// dropped whole. The times of good keys still raise lastTime.
template <typename T>
std::optional<KeyTrack<T>> ReadKeys(const Json& value, ReadContext& context, float& lastTime) {
    if (!value.is_array() || value.empty()) {
        context.Fail("expected a list of [time, value] keys");
        return std::nullopt;
    }
    KeyTrack<T> track;
    bool usable = true;
    for (std::size_t i = 0; i < value.size(); ++i) {
        ReadContext::Scope scope(context, std::to_string(i));
        const Json& key = value[i];
        if (!key.is_array() || key.size() != 2) {
            context.Fail("expected a key as [time, value]");
            usable = false;
            continue;
        }
        std::optional<float> time;
        {
            ReadContext::Scope at(context, "0");
            time = ReadTime(key[0], context);
            // Equal times are refused as well, because Sample divides by the gap between
            // neighbouring keys. A key that failed is not stored, so the next is compared with the
            // last good one.
            if (time && !track.times.empty() && *time <= track.times.back()) {
                context.Fail("keys must be in time order, each later than the one before");
                time.reset();
            }
        }
        T sample{};
        // The codec's outcome is read from the number of listed faults, so the count is taken just
        // before the call.
        const std::size_t faultsBefore = context.issues ? context.issues->size() : 0;
        {
            ReadContext::Scope at(context, "1");
            FieldCodec<T>::Read(key[1], sample, context);
        }
        bool valueFailed = context.issues && context.issues->size() != faultsBefore;
        if (!valueFailed && !Finite(sample)) {
            ReadContext::Scope at(context, "1");
            context.Fail("a value is too large");
            valueFailed = true;
        }
        if (!time || valueFailed) {
            usable = false;
            continue;
        }
        // Both lists grow together: times[i] belongs to values[i].
        track.times.push_back(*time);
        track.values.push_back(sample);
        lastTime = std::max(lastTime, *time);
    }
    if (!usable) return std::nullopt;
    return track;
}

/// Faults for the keys of an object that are not among the known ones.
void RejectUnknownKeys(const Json& value, std::initializer_list<std::string_view> known,
                       std::string_view what, ReadContext& context) {
    for (const auto& [key, item] : value.items())
        if (std::find(known.begin(), known.end(), key) == known.end()) {
            ReadContext::Scope scope(context, key);
            context.Fail("unknown key '" + key + "' for " + std::string(what));
        }
}

// A missing key is a fault only when it is required, but a key that is present must hold a text
// that is not empty even when it is optional.
std::optional<std::string> ReadText(const Json& value, const char* key, bool required, ReadContext& context) {
    auto found = value.find(key);
    if (found == value.end()) {
        if (required) context.Fail(std::string("needs '") + key + "'");
        return std::nullopt;
    }
    ReadContext::Scope scope(context, key);
    if (!found->is_string() || found->get<std::string>().empty()) {
        context.Fail("expected a text that is not empty");
        return std::nullopt;
    }
    return found->get<std::string>();
}

void ReadBones(const Json& value, AnimationClip& clip, float& lastTime, ReadContext& context) {
    if (!value.is_object()) return context.Fail("expected an object of bone paths");
    for (const auto& [path, channels] : value.items()) {
        ReadContext::Scope scope(context, path);
        if (path.empty()) {
            context.Fail("a bone path may not be empty; use \".\" for the animated node itself");
            continue;
        }
        if (!channels.is_object()) {
            context.Fail("expected an object with \"position\", \"rotation\" or \"scale\"");
            continue;
        }
        RejectUnknownKeys(channels, {"position", "rotation", "scale"}, "a bone", context);
        BoneTrack track{.path = path};
        if (auto found = channels.find("position"); found != channels.end()) {
            ReadContext::Scope at(context, "position");
            track.position = ReadKeys<glm::vec3>(*found, context, lastTime);
        }
        if (auto found = channels.find("rotation"); found != channels.end()) {
            ReadContext::Scope at(context, "rotation");
            track.rotation = ReadKeys<glm::quat>(*found, context, lastTime);
        }
        if (auto found = channels.find("scale"); found != channels.end()) {
            ReadContext::Scope at(context, "scale");
            track.scale = ReadKeys<glm::vec3>(*found, context, lastTime);
        }
        if (!track.position && !track.rotation && !track.scale) {
            // Only the empty object needs a message here. With any key present, the fault was
            // already reported, either by ReadKeys or as an unknown key.
            if (channels.empty()) context.Fail("a bone needs \"position\", \"rotation\" or \"scale\" keys");
            continue;
        }
        clip.bones.push_back(std::move(track));
    }
}

void ReadProperties(const Json& value, AnimationClip& clip, float& lastTime, ReadContext& context) {
    if (!value.is_array()) return context.Fail("expected a list of properties");
    for (std::size_t i = 0; i < value.size(); ++i) {
        ReadContext::Scope scope(context, std::to_string(i));
        const Json& item = value[i];
        if (!item.is_object()) {
            context.Fail("expected an object with \"component\", \"field\" and \"keys\"");
            continue;
        }
        RejectUnknownKeys(item, {"path", "component", "field", "keys"}, "a property", context);
        PropertyTrack track;
        if (auto path = ReadText(item, "path", false, context)) track.path = *path;
        auto component = ReadText(item, "component", true, context);
        auto field = ReadText(item, "field", true, context);
        std::optional<KeyTrack<float>> keys;
        if (auto found = item.find("keys"); found != item.end()) {
            ReadContext::Scope at(context, "keys");
            keys = ReadKeys<float>(*found, context, lastTime);
        } else {
            context.Fail("needs 'keys'");
        }
        // Tested after all parts have been read, so a property that lacks several of them gets a
        // fault for each.
        if (!component || !field || !keys) continue;
        track.component = *component;
        track.field = *field;
        track.keys = std::move(*keys);
        clip.properties.push_back(std::move(track));
    }
}

void ReadEvents(const Json& value, AnimationClip& clip, float& lastTime, ReadContext& context) {
    if (!value.is_array()) return context.Fail("expected a list of events");
    for (std::size_t i = 0; i < value.size(); ++i) {
        ReadContext::Scope scope(context, std::to_string(i));
        const Json& item = value[i];
        if (!item.is_object()) {
            context.Fail("expected an object with \"time\" and \"name\"");
            continue;
        }
        RejectUnknownKeys(item, {"time", "name"}, "an event", context);
        auto name = ReadText(item, "name", true, context);
        std::optional<float> time;
        if (auto found = item.find("time"); found != item.end()) {
            ReadContext::Scope at(context, "time");
            time = ReadTime(*found, context);
        } else {
            context.Fail("needs 'time'");
        }
        if (!name || !time) continue;
        clip.events.push_back({*time, *name});
        // Events count toward the default length too: with the last key at 1 and an event at 1.5,
        // the clip lasts 1.5 seconds.
        lastTime = std::max(lastTime, *time);
    }
}

}  // namespace

// Before the first key and after the last the track holds that key's value; in between it blends
// the two keys around the time. A track without keys gives a value-initialized T.
template <typename T>
T KeyTrack<T>::Sample(float time) const {
    if (times.empty()) return T{};
    // Written as a negation so that a NaN time also ends here instead of reaching the search.
    if (!(time > times.front())) return values.front();
    if (time >= times.back()) return values.back();
    // The first key later than the time. The tests above ensure that one exists and has a key
    // before it. For times 0, 1, 3 and time 1.5, next is 2, previous is 1, the span is 2 and the
    // amount 0.25.
    const auto next =
        static_cast<std::size_t>(std::upper_bound(times.begin(), times.end(), time) - times.begin());
    const std::size_t previous = next - 1;
    const float span = times[next] - times[previous];
    return Interpolate(values[previous], values[next], (time - times[previous]) / span);
}

// Sample is defined only in this source file, so each type used elsewhere must be instantiated
// here.
template struct KeyTrack<float>;
template struct KeyTrack<glm::vec3>;
template struct KeyTrack<glm::quat>;

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const Json& data, std::string name,
                                                       ReadContext& context) {
    if (!data.is_object()) {
        context.Fail("expected a clip object");
        return nullptr;
    }
    // Faults already in the context from earlier reading do not count against this clip.
    const std::size_t faultsBefore = context.issues ? context.issues->size() : 0;
    RejectUnknownKeys(data, {"length", "loop", "bones", "properties", "events"}, "a clip", context);
    auto clip = std::make_shared<AnimationClip>();
    clip->name = std::move(name);
    float lastTime = 0;
    if (auto found = data.find("loop"); found != data.end()) {
        ReadContext::Scope scope(context, "loop");
        FieldCodec<bool>::Read(*found, clip->loop, context);
    }
    if (auto found = data.find("bones"); found != data.end()) {
        ReadContext::Scope scope(context, "bones");
        ReadBones(*found, *clip, lastTime, context);
    }
    if (auto found = data.find("properties"); found != data.end()) {
        ReadContext::Scope scope(context, "properties");
        ReadProperties(*found, *clip, lastTime, context);
    }
    if (auto found = data.find("events"); found != data.end()) {
        ReadContext::Scope scope(context, "events");
        ReadEvents(*found, *clip, lastTime, context);
    }
    // The length is optional but may not cut anything off. With the last key at 2.5, leaving it
    // out gives 2.5, a length of 3 holds the end for half a second, and 2 is a fault.
    clip->length = lastTime;
    if (auto found = data.find("length"); found != data.end()) {
        ReadContext::Scope scope(context, "length");
        if (auto length = ReadTime(*found, context)) {
            if (*length < lastTime)
                context.Fail("the clip has keys or events after its length");
            else
                clip->length = *length;
        }
    }
    if (clip->loop && clip->length <= 0) {
        ReadContext::Scope scope(context, "loop");
        context.Fail("a looping clip needs a length above 0");
    }
    if (context.issues && context.issues->size() != faultsBefore) return nullptr;
    // On a loop the end and the start are one moment: the event fires once a cycle, at its start.
    if (clip->loop)
        for (auto& event : clip->events)
            if (event.time >= clip->length) event.time = 0;
    // Sorted after the loop step, which can move a late event to the front: on a loop of length 2,
    // events at 0.5 and 2 become 0.5 and 0, then 0 and 0.5.
    SortByTime(clip->events);
    return clip;
}

// The last two arguments make the parser throw on bad text and skip comments. Its error is
// rethrown as a ContentError that carries the file.
Json ParseContentJson(std::string_view text, const std::string& file) {
    try {
        return Json::parse(text.begin(), text.end(), nullptr, true, true);
    } catch (const Json::parse_error& error) {
        throw ContentError(file, "", std::string("not valid JSON: ") + error.what());
    }
}

std::shared_ptr<AnimationClip> AnimationClip::Parse(std::string_view text, std::string name,
                                                    const std::string& file) {
    ReadContext context;
    context.file = file;
    return FromJson(ParseContentJson(text, file), std::move(name), context);
}

std::string ClipFile(std::string_view name, std::string_view suffix) {
    return "clips/" + std::string(name) + std::string(suffix);
}

namespace {
// The transparent comparison lets Load search by string_view without building a string.
struct ClipCache {
    std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> clips;
};
}  // namespace

// Repeated loads of a name give the same object while the cache lasts. Animator::Bind tells clips
// apart by address, so states that name the same clip share one bound entry. When reading or
// parsing throws, nothing is stored.
std::shared_ptr<const AnimationClip> AnimationClip::Load(std::string_view name) {
    auto& cache = AppStatic<ClipCache>().clips;
    if (auto found = cache.find(name); found != cache.end()) return found->second;
    const std::string file = ClipFile(name);
    auto clip = Parse(ReadContentText(file), std::string(name), file);
    return cache.emplace(std::string(name), std::move(clip)).first->second;
}

}  // namespace engine

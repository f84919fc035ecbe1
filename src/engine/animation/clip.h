#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ReadContext;

/// Keyframes of one value, sorted by time and sampled linearly between them (rotations take the
/// short way round). Before the first key the first value holds, after the last the last.
template <typename T>
struct KeyTrack {
    std::vector<float> times;
    std::vector<T> values;

    bool Empty() const { return times.empty(); }
    T Sample(float time) const;
};

/// The keys of one bone: a node found by its path below the animated node ("hips/leg_l").
struct BoneTrack {
    std::string path;
    std::optional<KeyTrack<glm::vec3>> position;
    std::optional<KeyTrack<glm::quat>> rotation;
    std::optional<KeyTrack<glm::vec3>> scale;
};

/// The keys of a number field of a component: the light's intensity, a renderer's fade.
struct PropertyTrack {
    std::string path = ".";
    std::string component;  ///< the registered class name
    std::string field;
    KeyTrack<float> keys;
};

/// A named moment of a clip: the hit of a swing, a footstep, the end of an action.
struct ClipEvent {
    float time = 0;
    std::string name;
};

/// A keyframed motion: keys on named bones and on number fields of components, and named events.
///
/// A clip file (`content/clips/humanoid/walk.json`, named "humanoid/walk") reads:
///
///     {
///       "length": 0.8, "loop": true,
///       "bones": {
///         "hips": {"position": [[0, [0, 1, 0]], [0.4, [0, 1.05, 0]], [0.8, [0, 1, 0]]]},
///         "hips/leg_l": {"rotation": [[0, [30, 0, 0]], [0.4, [-30, 0, 0]], [0.8, [30, 0, 0]]]}
///       },
///       "properties": [{"path": "hips/lamp", "component": "Light", "field": "intensity",
///                       "keys": [[0, 1], [0.8, 0]]}],
///       "events": [{"time": 0.2, "name": "Footstep"}, {"time": 0.6, "name": "Footstep"}]
///     }
///
/// Each key is `[time, value]`: positions and scales are three numbers, rotations three angles in
/// degrees (z first, then x, then y) or a quaternion x, y, z, w. The length defaults to the last
/// key or event. On a looping clip an event at the very end is the same moment as one at 0.
class AnimationClip {
public:
    std::string name;
    float length = 0;
    bool loop = false;
    std::vector<BoneTrack> bones;
    std::vector<PropertyTrack> properties;
    std::vector<ClipEvent> events;  ///< sorted by time; equal times keep the file's order

    /// Reads a clip; faults go to the context (which throws a ContentError naming the file and
    /// the path inside it, or collects them). Returns nullptr when the clip is unusable.
    static std::shared_ptr<AnimationClip> FromJson(const nlohmann::ordered_json& data, std::string name,
                                                   ReadContext& context);
    /// Reads a clip from JSON text (comments allowed); throws a ContentError on any fault.
    static std::shared_ptr<AnimationClip> Parse(std::string_view text, std::string name,
                                                const std::string& file);
    /// The clip of this name from `content/clips/NAME.json`, read once per application.
    static std::shared_ptr<const AnimationClip> Load(std::string_view name);
};

/// The content file of a clip or controller name: "humanoid/walk" is "clips/humanoid/walk.json".
std::string ClipFile(std::string_view name, std::string_view suffix = ".json");

/// Parses a content file's JSON text, comments allowed; a syntax fault is a ContentError naming
/// the file.
nlohmann::ordered_json ParseContentJson(std::string_view text, const std::string& file);

}  // namespace engine

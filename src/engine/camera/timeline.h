#pragma once
#include "engine/base/event.h"
#include "engine/content/asset.h"
#include "engine/scene/component.h"

#include <boost/describe/enum.hpp>
#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

namespace engine {

/// A child of the director that is active from `start` to `end` seconds: typically a virtual
/// camera of higher priority, so that the brain cuts or blends to it for that span.
struct ActivationClip {
    static void Describe(TypeInfo<ActivationClip>& type);
    std::string target;  ///< path below the director's node
    float start = 0;
    float end = 1;
};

struct TransformKey {
    static void Describe(TypeInfo<TransformKey>& type);
    float time = 0;
    glm::vec3 position{0};
    glm::vec3 rotation{0};  ///< Euler angles, degrees
};

/// Moves a child of the director through keyframes in its parent's space: positions in straight
/// lines, rotations by the short way.
struct TransformTrack {
    static void Describe(TypeInfo<TransformTrack>& type);
    std::string target;
    std::vector<TransformKey> keys;  ///< in order of time
};

/// An authored cut-scene: the stage introductions, the chest and home-base sequences.
class Timeline : public Asset {
public:
    static void Describe(TypeInfo<Timeline>& type);

    /// 0 takes the end of the last clip or key.
    float duration = 0;
    std::vector<ActivationClip> activations;
    std::vector<TransformTrack> transforms;

    float Duration() const;
};

enum class DirectorTime { Unscaled, Game };
BOOST_DESCRIBE_ENUM(DirectorTime, Unscaled, Game)
enum class DirectorWrap { None, Hold, Loop };
BOOST_DESCRIBE_ENUM(DirectorWrap, None, Hold, Loop)

/// Plays a timeline on the children of its node.
class TimelineDirector : public Component {
public:
    static void Describe(TypeInfo<TimelineDirector>& type);

    std::shared_ptr<Timeline> playableAsset;
    DirectorTime timeUpdate = DirectorTime::Unscaled;
    /// What happens at the end: stop, hold the last moment, or start again.
    DirectorWrap wrap = DirectorWrap::None;
    bool playOnAwake = false;

    void Play();
    void Pause();
    void Resume();
    /// Stops and rewinds; raises `stopped` when it was playing or paused.
    void Stop();
    bool IsPlaying() const { return state == State::Playing; }
    bool IsPaused() const { return state == State::Paused; }
    double Time() const { return time; }
    void SetTime(double seconds);
    double Duration() const { return playableAsset ? playableAsset->Duration() : 0; }
    /// Applies the timeline at its current time.
    void Evaluate();

    Event<> stopped;

    /// Moves the time on; the camera rig calls it each frame.
    void Advance(float deltaSeconds, float unscaledSeconds);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    enum class State { Stopped, Playing, Paused };
    State state = State::Stopped;
    double time = 0;
    int registryIndex = -1;
    template <typename T>
    friend class Registry;
};

}  // namespace engine

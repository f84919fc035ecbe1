/*
 * Plays timelines by switching nodes on and off and moving them along keyframes. An enabled
 * director is registered with the camera rig; while it plays, advancing adds to its time, handles
 * the end according to the wrap mode and then evaluates. Evaluation works from the current time
 * alone and keeps no progress per clip or track, so seeking and normal playback share one path.
 */
#include "engine/camera/timeline.h"

#include "engine/base/log.h"
#include "engine/camera/rig_state.h"
#include "engine/content/type_info.h"
#include "engine/graphics/model.h"
#include "engine/scene/node.h"

#include <algorithm>
#include <cmath>

namespace engine {

void ActivationClip::Describe(TypeInfo<ActivationClip>& type) {
    type.Field("target", &ActivationClip::target).Required();
    type.Field("start", &ActivationClip::start);
    type.Field("end", &ActivationClip::end);
}

void TransformKey::Describe(TypeInfo<TransformKey>& type) {
    type.Field("time", &TransformKey::time);
    type.Field("position", &TransformKey::position);
    type.Field("rotation", &TransformKey::rotation);
}

void TransformTrack::Describe(TypeInfo<TransformTrack>& type) {
    type.Field("target", &TransformTrack::target).Required();
    type.Field("keys", &TransformTrack::keys);
}

void Timeline::Describe(TypeInfo<Timeline>& type) {
    type.Field("duration", &Timeline::duration);
    type.Field("activations", &Timeline::activations);
    type.Field("transforms", &Timeline::transforms);
}

// A clip ending at 3 and a last key at 4.5 give 4.5; without clips and keys the result is 0. The
// content is scanned on each call, so edits to it count at once.
float Timeline::Duration() const {
    if (duration > 0) return duration;
    float end = 0;
    for (const ActivationClip& clip : activations)
        end = std::max(end, clip.end);
    for (const TransformTrack& track : transforms)
        for (const TransformKey& key : track.keys)
            end = std::max(end, key.time);
    return end;
}

void TimelineDirector::Describe(TypeInfo<TimelineDirector>& type) {
    type.Field("playableAsset", &TimelineDirector::playableAsset);
    type.Field("timeUpdate", &TimelineDirector::timeUpdate);
    type.Field("wrap", &TimelineDirector::wrap);
    type.Field("playOnAwake", &TimelineDirector::playOnAwake);
}

void TimelineDirector::OnCreate() {
    if (playOnAwake) Play();
}

void TimelineDirector::OnEnable() {
    CameraRig::Get().state->directors.Add(*this);
}
void TimelineDirector::OnDisable() {
    CameraRig::Get().state->directors.Remove(*this);
}
void TimelineDirector::OnDestroy() {
    CameraRig::Get().state->directors.Remove(*this);
}

void TimelineDirector::Play() {
    if (!playableAsset) {
        LogWarning("[Timeline] {} has no timeline to play", Owner().Path());
        return;
    }
    // Only a stopped director starts from 0. A paused one goes on from where it was, and one that
    // already plays keeps its time.
    if (state == State::Stopped) time = 0;
    state = State::Playing;
    Evaluate();
}

void TimelineDirector::Pause() {
    if (state == State::Playing) state = State::Paused;
}

void TimelineDirector::Resume() {
    if (state == State::Paused) state = State::Playing;
}

void TimelineDirector::Stop() {
    if (state == State::Stopped) return;
    // State and time are settled before the event is raised, so a handler may call `Play` again
    // without having it undone here. The nodes keep what was last applied.
    state = State::Stopped;
    time = 0;
    stopped();
}

void TimelineDirector::SetTime(double seconds) {
    // Without an asset the duration is 0, and so is the time.
    time = std::clamp(seconds, 0.0, Duration());
    if (state != State::Stopped) Evaluate();
}

void TimelineDirector::Advance(float deltaSeconds, float unscaledSeconds) {
    if (state != State::Playing || !playableAsset) return;
    // A negative step counts as 0, so playback does not run backwards.
    time += std::max(0.0f, timeUpdate == DirectorTime::Unscaled ? unscaledSeconds : deltaSeconds);
    const double length = Duration();
    if (time >= length) {
        switch (wrap) {
            case DirectorWrap::None:
                time = length;
                // The last moment is applied before `Stop` rewinds the time. Returning afterwards
                // matters too: evaluating at time 0 would put the nodes back at the opening.
                Evaluate();
                Stop();
                return;
            case DirectorWrap::Hold:
                // The director stays in the playing state and reapplies the end on each advance;
                // `stopped` is not raised until someone calls `Stop`.
                time = length;
                break;
            case DirectorWrap::Loop:
                // Keeps the overshoot, so that loops do not drift: 4.3 s in a timeline of 4 s goes
                // on at 0.3 s. A length of 0 is caught because `fmod` by zero gives NaN.
                time = length > 0 ? std::fmod(time, length) : 0;
                break;
        }
    }
    Evaluate();
}

void TimelineDirector::Evaluate() {
    if (!playableAsset) return;
    const Node& owner = Owner();
    const auto now = static_cast<float>(time);
    for (const ActivationClip& clip : playableAsset->activations) {
        Ref<Node> target = owner.Find(clip.target);
        if (!target) {
            LogWarning("[Timeline] {} has no child \"{}\"", owner.Path(), clip.target);
            continue;
        }
        // The end is exclusive, so of two clips that meet at 2 s only the second is active at
        // exactly 2 s.
        const bool inside = now >= clip.start && now < clip.end;
        if (target->ActiveSelf() != inside) target->SetActive(inside);
    }
    for (const TransformTrack& track : playableAsset->transforms) {
        if (track.keys.empty()) continue;
        Ref<Node> target = owner.Find(track.target);
        if (!target) {
            LogWarning("[Timeline] {} has no child \"{}\"", owner.Path(), track.target);
            continue;
        }
        const auto& keys = track.keys;
        auto after =
            std::find_if(keys.begin(), keys.end(), [&](const TransformKey& key) { return key.time > now; });
        // Before the first key and from the last one on, the nearest key holds; a track with a
        // single key always ends here.
        if (after == keys.begin() || after == keys.end()) {
            const TransformKey& key = after == keys.begin() ? keys.front() : keys.back();
            target->SetLocalPose(key.position, EulerDegrees(key.rotation));
            continue;
        }
        const TransformKey& a = *(after - 1);
        const TransformKey& b = *after;
        // Keys at 1 s and 3 s with `now` at 1.5 s give 0.25.
        const float t = b.time > a.time ? (now - a.time) / (b.time - a.time) : 1;
        target->SetLocalPose(glm::mix(a.position, b.position, t),
                             glm::slerp(EulerDegrees(a.rotation), EulerDegrees(b.rotation), t));
    }
}

ENGINE_REGISTER(Timeline, Asset);
ENGINE_REGISTER(TimelineDirector, Component);

}  // namespace engine

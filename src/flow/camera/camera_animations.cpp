// The camera's scripted moves: keyframe flights over the animation cameras and the authored
// cut-scenes of the timeline directors.
#include "engine/base/log.h"
#include "engine/base/maths.h"
#include "engine/camera/camera_brain.h"
#include "engine/camera/timeline.h"
#include "engine/camera/virtual_camera.h"
#include "engine/scene/node.h"
#include "engine/scene/tween.h"
#include "flow/camera/camera_follower.h"

#include <fmt/format.h>

namespace game {

namespace {
// Seconds between the last keyframe's callback and the start of the move back to the main camera.
constexpr float kReturnDelay = 0.1f;
// The camera for keyframe i gets this plus i, so each one outranks those before it; afterwards
// they all drop to the resting value.
constexpr int kFlightPriority = 5;
constexpr int kRestingPriority = 1;

engine::WaitAwaiter Wait(bool realtime, float seconds) {
    return realtime ? engine::RealSeconds(seconds) : engine::Seconds(seconds);
}

// A callback that throws a standard exception is logged and goes no further, so the routine or
// tween that called it can finish its own work, such as bringing the camera back. An empty
// callback is ignored.
void Invoke(const AnimationCompletedCallback& callback) {
    if (!callback) return;
    try {
        callback();
    } catch (const std::exception& error) {
        engine::LogError("Animation callback exception: {}\n", error.what());
    }
}

/// Shows or hides the director's node with the virtual cameras directly below it.
void SetDirectorActive(engine::TimelineDirector& director, bool active) {
    engine::Node& node = director.Owner();
    node.SetActive(active);
    for (std::size_t i = 0; i < node.ChildCount(); ++i) {
        const auto child = node.Child(i);
        if (child && child->GetComponent<engine::VirtualCamera>()) child->SetActive(active);
    }
}

/// Runs `action` after `seconds` of unscaled time, on the tweens, so that stopping the camera's
/// routines does not stop it.
void After(float seconds, const engine::Ref<engine::Object>& owner, std::function<void()> action) {
    // The value itself is ignored; the tween serves only as a timer whose completion runs the
    // action.
    engine::Tweens::Value(0, 1, seconds, [](float) {}, owner)->SetUnscaled()->OnComplete(std::move(action));
}
}  // namespace

// Everything one keyframe flight needs, held by shared pointer so that it outlives the call to
// Animate and lasts as long as the routine.
struct CameraFollower::Flight {
    std::vector<PositionRotation> keyframes;
    bool realtime = false;
    float startTime = 0;
    float returnTime = 0;
    CameraAnimationMode mode = CameraAnimationMode::NONE;
    AnimationCompletedCallback completed;
    AnimationCompletedCallback endKeyframe;
};

void CameraFollower::Animate(std::vector<PositionRotation> keyframes, bool, bool realtime, float startTime,
                             float returnTime, AnimationCompletedCallback completeCallback,
                             CameraAnimationMode animation, AnimationCompletedCallback endKeyframeCallback,
                             bool, float) {
    StopAllRoutines();
    if (keyframes.empty()) return;
    // Each keyframe is given a camera of its own, so there cannot be more keyframes than animation
    // cameras.
    if (keyframes.size() > animationCameras.size())
        throw engine::IndexError(fmt::format("{} camera keyframes for {} animation cameras", keyframes.size(),
                                             animationCameras.size()));
    auto flight = std::make_shared<Flight>();
    flight->keyframes = std::move(keyframes);
    flight->realtime = realtime;
    flight->startTime = startTime;
    flight->returnTime = returnTime;
    flight->mode = animation;
    flight->completed = std::move(completeCallback);
    flight->endKeyframe = std::move(endKeyframeCallback);
    flightRoutine = StartRoutine(FlyKeyframes(std::move(flight)));
}

// Flies from keyframe to keyframe and back to the main camera. With a start time of 1, keyframes
// lasting 2 and 3, and a return time of 1, the flight takes 1 + 2 + 3 + 0.1 + 1 = 7.1 seconds
// before completed is called. The reference to the keyframes stays valid across the waits because
// the routine holds the flight.
engine::Routine CameraFollower::FlyKeyframes(std::shared_ptr<Flight> flight) {
    const auto& keys = flight->keyframes;
    animationMode = flight->mode;
    camBrain->defaultBlend = flight->startTime;
    const auto place = [&](std::size_t index) {
        engine::VirtualCamera& camera = *animationCameras[index];
        camera.Owner().SetWorldPosition(keys[index].Position);
        camera.Owner().SetWorldRotation(engine::EulerToQuat(keys[index].Rotation));
        camera.priority = kFlightPriority + static_cast<int>(index);
        camera.MoveToTopOfPrioritySubqueue();
    };
    place(0);
    co_await Wait(flight->realtime, flight->startTime);
    for (std::size_t i = 1; i < keys.size(); ++i) {
        // A keyframe's Duration is the time to reach the next one; for the last it is how long the
        // camera stays there. The blend time is set before the camera is raised, so that the
        // switch finds the new value.
        camBrain->defaultBlend = keys[i - 1].Duration;
        place(i);
        co_await Wait(flight->realtime, keys[i - 1].Duration);
    }
    co_await Wait(flight->realtime, keys.back().Duration);
    Invoke(flight->endKeyframe);
    co_await Wait(flight->realtime, kReturnDelay);
    camBrain->defaultBlend = flight->returnTime;
    // Lowers all animation cameras, including any this flight did not use, so that none keeps a
    // raised priority over the main camera.
    for (const auto& camera : animationCameras)
        if (camera) camera->priority = kRestingPriority;
    if (mainVCam) mainVCam->MoveToTopOfPrioritySubqueue();
    co_await Wait(flight->realtime, flight->returnTime);
    // The mode and velocity are reset before the callback, so anything the callback sets is not
    // overwritten here.
    animationMode = CameraAnimationMode::NONE;
    velocity = glm::vec3(0);
    Invoke(flight->completed);
}

void CameraFollower::AnimatePlayableDirector(const engine::Ref<engine::TimelineDirector>& director,
                                             float blendTime, AnimationCompletedCallback callback,
                                             CameraAnimationMode animation, bool callStopAfterDuration,
                                             float endDelay) {
    // The blend time and the main camera's priority are saved here for StopPlayable to put back.
    // Without callStopAfterDuration only the callback runs at the end, and the director and camera
    // stay as they are until StopPlayable is called.
    blendTimebackup = camBrain->defaultBlend;
    camBrain->defaultBlend = blendTime;
    animationMode = animation;
    SetDirectorActive(*director, true);
    if (mainVCam) priorityBackup = mainVCam->priority;
    director->Play();
    const engine::Ref<CameraFollower> self(this);
    // The timer uses unscaled time and starts right after Play, with the director's own duration
    // as its length.
    After(static_cast<float>(director->Duration()), self,
          [self, director, callback, callStopAfterDuration, endDelay] {
              engine::LogInfo("callStopAfterDuration : {}", callStopAfterDuration ? "True" : "False");
              if (callStopAfterDuration) {
                  engine::LogInfo("Stopping the cut-scene");
                  self->StopPlayable(director, callback, endDelay);
                  return;
              }
              engine::LogInfo("Calling back the cut-scene");
              Invoke(callback);
              engine::LogInfo("Called back the cut-scene");
          });
}

void CameraFollower::StopPlayable(const engine::Ref<engine::TimelineDirector>& director,
                                  AnimationCompletedCallback callback, float endDelay) {
    engine::LogInfo("StopPlayable");
    velocity = glm::vec3(0);
    if (director) {
        director->Stop();
        SetDirectorActive(*director, false);
    }
    // A saved value of -1 means that there is no blend time to restore.
    if (blendTimebackup != -1) camBrain->defaultBlend = blendTimebackup;
    if (mainVCam) {
        mainVCam->MoveToTopOfPrioritySubqueue();
        mainVCam->priority = priorityBackup;
    }
    animationMode = CameraAnimationMode::NONE;
    const engine::Ref<CameraFollower> self(this);
    // The camera is already back under normal control during this delay; the player character is
    // switched back and the callback called only after it, in that order.
    After(endDelay, self, [self, callback] {
        if (self->switchPlayerCharacter) self->switchPlayerCharacter(false);
        Invoke(callback);
    });
}

void CameraFollower::IndexCutscenes() {
    // The index is built once: when it already has entries, or there is no cut-scene object,
    // nothing is done.
    if (!CutsceneDirectors.empty() || !CutSceneObject) return;
    CutsceneDirectors.clear();
    for (std::size_t w = 0; w < CutSceneObject->ChildCount(); ++w) {
        const auto world = CutSceneObject->Child(w);
        engine::LogInfo("{}", world->name);
        for (std::size_t s = 0; s < world->ChildCount(); ++s) {
            const auto stage = world->Child(s);
            engine::LogInfo("{}", stage->name);
            // Directors are filed under the name of their world node, in child order. Each stage
            // is hidden until AnimatePlayableDirector shows it.
            if (auto director = stage->GetComponent<engine::TimelineDirector>()) {
                CutsceneDirectors[world->name].push_back(director);
                stage->SetActive(false);
            }
        }
    }
}

// Plays the intro of a stage if there is one. It returns false when the world, the stage or the
// director's asset is missing; in those cases nothing is played and the callback is not called.
bool CameraFollower::AnimateStageIntro(const std::string& worldName, int stageId, float blendTime,
                                       AnimationCompletedCallback callback, CameraAnimationMode animation,
                                       bool callStopAfterDuration, float endDelay) {
    IndexCutscenes();
    engine::LogInfo("CutsceneDirectors.ContainsKey(worldName) : {}", worldName);
    engine::LogInfo("stageId : {}", stageId);
    const auto found = CutsceneDirectors.find(worldName);
    if (found == CutsceneDirectors.end()) return false;
    const std::string name = std::to_string(stageId);
    int index = -1;
    // A stage is found by its node's name, which must be the plain decimal number: stage 3 matches
    // "3" but not "03". The first match is taken.
    for (std::size_t i = 0; i < found->second.size(); ++i)
        if (found->second[i] && found->second[i]->Owner().name == name) {
            index = static_cast<int>(i);
            break;
        }
    engine::LogInfo("CutsceneDirectors[worldName].Contains(StageID) : {}", stageId);
    engine::LogInfo("CutsceneDirectors[worldName].Contains(StageID) : index {}", index);
    if (index < 0) return false;
    const auto director = found->second[static_cast<std::size_t>(index)];
    if (!director->playableAsset) return false;
    engine::LogInfo("Found Playable Director For level");
    // Called only once the intro is sure to play, so a false result leaves the character alone.
    // StopPlayable makes the matching call with false.
    if (switchPlayerCharacter) switchPlayerCharacter(true);
    AnimatePlayableDirector(director, blendTime, std::move(callback), animation, callStopAfterDuration,
                            endDelay);
    return true;
}

}  // namespace game

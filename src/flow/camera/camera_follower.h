#pragma once
#include "core/scene_util.h"
#include "engine/base/curve.h"
#include "engine/scene/object.h"
#include "engine/scene/routine.h"
#include "flow/manager/game_component.h"

#include <boost/describe/enum.hpp>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Camera;
class CameraBrain;
class ImpulseDefinition;
class ImpulseSource;
class Mesh;
class MeshRenderer;
class Node;
class TimelineDirector;
class VirtualCamera;
}  // namespace engine

namespace game {

enum class CameraMode { FixedTopDown = 0, DynamicThirdPerson = 1 };
BOOST_DESCRIBE_ENUM(CameraMode, FixedTopDown, DynamicThirdPerson)

/// What the camera is doing besides following: the game reads it as its cut-scene flag.
enum class CameraAnimationMode {
    /// Following; nothing plays.
    NONE = 0,
    /// A cut-scene that nothing may break off: the follow and the death spin wait, the AI stops.
    CUTSCENE = 1,
    /// A look that `StopNormalAnimation` may end; the follow goes on.
    STOPABLE_CUTSCENE = 2,
    /// A keyframe flight that `StopNormalAnimation` may end and that is no cut-scene.
    NORMAL = 3,
};
BOOST_DESCRIBE_ENUM(CameraAnimationMode, NONE, CUTSCENE, STOPABLE_CUTSCENE, NORMAL)

using AnimationCompletedCallback = std::function<void()>;

/// Drives the game camera of both playing scenes over the camera rig: the follow camera over the
/// player, shakes, the close-up spin at death with its pulsing lens, looks at points of interest,
/// keyframe flights and authored cut-scenes. Its `AnimationMode` tells the rest of the game
/// whether a cut-scene runs.
class CameraFollower : public GameComponent {
public:
    static void Describe(engine::TypeInfo<CameraFollower>& type);
    bool SingleInstance() const override { return true; }

    /// The player's tile side toward which the camera looks, for keeping the void out of view.
    struct EdgeProbe {
        /// The player's x within its tile, from the tile's centre.
        float localX = 0;
        /// The x of the tile's centre.
        float tileCenterX = 0;
        /// Whether the neighbour on that side (east for localX >= 0) is void.
        bool neighbourIsVoid = false;
    };

    CameraAnimationMode AnimationMode() const { return animationMode; }
    void SetAnimationMode(CameraAnimationMode mode) { animationMode = mode; }
    bool IsCutsceneAnimating() const { return animationMode == CameraAnimationMode::CUTSCENE; }
    bool IsCloseupSpinning() const { return closeupSpinning; }
    bool IsPulsating() const { return pulsating; }
    glm::vec3 FlatForwardVector() const { return flatForwardVector; }
    glm::quat FlatForwardRotation() const { return flatForwardRotation; }

    /// A shake of `amount` seconds; requests do not add up, the longest wins.
    void Shake(float amount);
    /// One impulse of the rig; nothing without a definition that has a signal.
    void Shake(const std::shared_ptr<engine::ImpulseDefinition>& impulse);
    void UpdateTarget(const engine::Ref<engine::Node>& player);
    /// Puts the camera where it would be, without smoothing.
    void CatchUp();
    void StartCloseupSpin();
    void StartPulsating(float FOVOffset, float period, engine::Curve curve, int pulses);
    void RestoreFromCloseup();
    void LookAtObject(const engine::Ref<engine::Node>& lookTarget, CameraAnimationMode mode, float blendTime);
    void ReturnPriority(float returnTime);
    void StopNormalAnimation(float returnTime, bool realtime);
    void EnableUICamera();
    void DisableUICamera();
    void LookAtUICamera();
    /// Shows `picture` on the skybox pivot, turned by the Euler angles and scaled, fixed in the world
    /// however the camera turns.
    void SetAttachment(const std::shared_ptr<const engine::Mesh>& picture, float x, float y, float z,
                       float scale);
    void ShowAttachment();
    void HideAttachment();

    /// Flies the camera through the keyframes and back to the follow camera. At most as many
    /// keyframes as animation cameras.
    void Animate(std::vector<PositionRotation> keyframes, bool localSpace, bool realtime, float startTime,
                 float returnTime, AnimationCompletedCallback completeCallback, CameraAnimationMode mode,
                 AnimationCompletedCallback endKeyframeCallback = {}, bool lookAtCorrection = false,
                 float adjustShadowRange = 0);
    void AnimatePlayableDirector(const engine::Ref<engine::TimelineDirector>& director, float blendTime,
                                 AnimationCompletedCallback callback, CameraAnimationMode mode,
                                 bool callStopAfterDuration, float endDelay);
    void StopPlayable(const engine::Ref<engine::TimelineDirector>& director,
                      AnimationCompletedCallback callback, float endDelay);
    /// Plays the stage's introduction when the world has one.
    bool AnimateStageIntro(const std::string& worldName, int stageId, float blendTime,
                           AnimationCompletedCallback callback, CameraAnimationMode mode,
                           bool callStopAfterDuration, float endDelay);

    /// The follow offset for the present place of the target.
    glm::vec3 DesiredOffset() const;
    /// The follow offset beside a tile edge: drawn back a third of the way toward the tile's
    /// centre when the neighbour is void.
    glm::vec3 DesiredOffset(const EdgeProbe& probe) const;
    /// Reads the player's tile; none without a level.
    std::function<std::optional<EdgeProbe>(const engine::Node& target)> edgeProbe;
    /// Whether the followed actor aims at something, for a target that is no actor.
    std::function<bool()> targetHasTarget;
    /// Switches the player character for cut-scenes; the game manager sets it.
    std::function<void(bool highDetail)> switchPlayerCharacter;

    CameraMode mode = CameraMode::FixedTopDown;
    engine::Ref<engine::Node> CutSceneObject;
    engine::Ref<engine::VirtualCamera> POICamera;
    std::map<std::string, std::vector<engine::Ref<engine::TimelineDirector>>> CutsceneDirectors;
    float shakeAmp = 5;
    bool useRemoteConfig = true;
    bool correctOnEdges = true;
    engine::Ref<engine::Node> target;
    engine::Ref<engine::CameraBrain> camBrain;
    engine::Ref<engine::VirtualCamera> mainVCam;
    engine::Ref<engine::VirtualCamera> UIDisplayCam;
    engine::Ref<engine::VirtualCamera> spinVCam;
    std::vector<engine::Ref<engine::VirtualCamera>> animationCameras;
    glm::vec3 startingOffset{0, 10, -7};
    float spinningRadius = 2.5f;
    engine::Ref<engine::Camera> cameraComponent;
    engine::Ref<engine::Node> skyboxAttachmentPivot;
    engine::Ref<engine::MeshRenderer> attachmentRenderer;
    engine::Ref<engine::Node> beautyCamera;
    engine::Ref<engine::ImpulseSource> ShakeSource;

    float ShakeLeft() const { return shakeAmount; }
    float SpinAngle() const { return spinAngle; }

protected:
    void InternalAwake() override;
    void InternalUpdate() override;
    void OnLateUpdate() override;

private:
    struct Flight;
    void ApplyRemoteConfig();
    /// The rendering camera's forward, none without one.
    std::optional<glm::vec3> LensForward() const;
    void SetLensRotation(const glm::quat& rotation);
    void Follow(float dt);
    void Spin();
    void IndexCutscenes();
    engine::Routine FlyKeyframes(std::shared_ptr<Flight> flight);
    engine::Routine RestoreRoutine(float length);
    engine::Routine ReturnRoutine(float returnTime, bool realtime);

    CameraAnimationMode animationMode = CameraAnimationMode::NONE;
    /// A keyframe flight or the return from a look.
    engine::RoutineHandle flightRoutine;
    bool closeupSpinning = false;
    bool pulsating = false;
    bool attachmentPresent = false;
    glm::quat attachmentWorldRotation{1, 0, 0, 0};
    float blendTimebackup = -1;
    glm::vec3 currentForward{0, 0, 1};
    glm::vec3 directionSmoothing{0};
    glm::vec3 flatForwardVector{0, 0, 1};
    glm::quat flatForwardRotation{1, 0, 0, 0};
    engine::Curve fovCurve = engine::Curve::Linear(0, 0, 1, 1);
    float fovOffset = 0;
    bool hadTarget = false;
    glm::vec3 lastPosition{0};
    float originalFOV = 0;
    int priorityBackup = 0;
    float pulsePeriod = 1;
    float pulsePhase = 0;
    float pulseTime = 0;
    float shakeAmount = 0;
    float smoothingAddition = 0;
    float spinAngle = 0;
    glm::vec3 velocity{0};
};

}  // namespace game

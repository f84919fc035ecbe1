/*
 * Steers the game camera by writing priorities, offsets, lens angles and blend times into a rig of
 * virtual cameras, while the brain does the blending. Each frame the update follows the target,
 * fades the shake, advances the death spin and then refreshes the flat view direction that others
 * read. animationMode is the shared switch: CUTSCENE holds back the follow and the spin, and the
 * methods that end a look set it back to NONE. Routines carry whatever lasts longer than a frame,
 * so the methods that break something off stop all routines before they start a new one.
 */
#include "flow/camera/camera_follower.h"

#include "account/account.h"
#include "account/inventories/character_inventory.h"
#include "account/storage/user_data.h"
#include "account/user_account.h"
#include "actors/core/actor.h"
#include "core/util.h"
#include "engine/base/log.h"
#include "engine/base/maths.h"
#include "engine/camera/camera_brain.h"
#include "engine/camera/impulse.h"
#include "engine/camera/virtual_camera.h"
#include "engine/content/type_info.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "engine/scene/tween.h"
#include "flow/manager/game_manager.h"

#include <fmt/format.h>
#include <boost/describe/enum_from_string.hpp>
#include <boost/describe/enum_to_string.hpp>

#include <cmath>
#include <numbers>

namespace game {

namespace {

/// Degrees a second of the death spin, in unscaled time: a full turn in 8 s.
constexpr float kSpinSpeed = 45;
// Seconds the brain takes to blend into the spin camera; kRestoreLength is the slower way back.
constexpr float kSpinBlend = 1;
constexpr int kRaisedPriority = 5;
constexpr int kLoweredPriority = 1;
constexpr float kRestoreLength = 2;
/// A quarter of pi: the pulse curve is read at the sine of this share of a period.
constexpr float kQuarterPi = 0.7853982f;
/// How far the camera is drawn back toward the tile's centre beside the void.
constexpr float kEdgePull = 0.33f;
constexpr float kFollowSmoothing = 0.05f;
constexpr float kTurnSmoothing = 0.35f;

// Yields a unit vector on the ground plane, or zero when the direction is vertical or nearly so.
// Callers can compare against zero instead of meeting a division by a vanishing length.
glm::vec3 Flattened(glm::vec3 direction) {
    direction.y = 0;
    const float length = glm::length(direction);
    return length > 0.00001f ? direction / length : glm::vec3(0);
}

glm::vec3 Normalized(glm::vec3 direction) {
    const float length = glm::length(direction);
    return length > 0.00001f ? direction / length : glm::vec3(0);
}

}  // namespace

// Fills in only what nobody has provided: a target or a character switch that is already set stays
// as it is.
void CameraFollower::InternalAwake() {
    if (useRemoteConfig) ApplyRemoteConfig();
    if (GMgr) {
        if (!target)
            if (auto player = GMgr->WellKnown("PlayerController")) target = player->GetNode();
        // The manager is captured once, but the account is asked at each call, so a switch before
        // the account is initialized does nothing.
        if (!switchPlayerCharacter)
            switchPlayerCharacter = [manager = Manager()](bool highDetail) {
                if (manager && Account::IsAccountInitialized())
                    manager->SwitchPlayerCharacter(Account::MyAccount().CharacterInventory->ActiveCharacter,
                                                   highDetail);
            };
    }
    // Taken here so that RestoreRoutine has a lens angle to write back even when StartPulsating
    // never ran.
    if (spinVCam) originalFOV = spinVCam->fieldOfView;
    if (target && mainVCam) {
        mainVCam->follow = target;
        mainVCam->followOffset = DesiredOffset();
    }
    if (beautyCamera && UserData::GetBool("cheat.beautyCamera", false)) beautyCamera->SetActive(true);
    IndexCutscenes();
}

// All or nothing: the mode and the lens rotation change only once all three saved texts have
// parsed. Without an initialized account, or on an exception, the values the component already has
// stay in force.
void CameraFollower::ApplyRemoteConfig() {
    try {
        engine::LogInfo("[Camera] Trying to load remote config...");
        if (!Account::IsAccountInitialized()) return;
        UserAccount& account = Account::MyAccount();
        const std::string positionText = account.GetSavedString("cameraPosition_realistic");
        const std::string rotationText = account.GetSavedString("cameraRotation_realistic");
        const std::string modeText = account.GetSavedString("cameraMode_realistic");
        const auto position = Util::TryVector3Parse(positionText);
        const auto rotation = Util::TryVector3Parse(rotationText);
        CameraMode parsed{};
        const bool modeParsed = boost::describe::enum_from_string(modeText.c_str(), parsed);
        if (!position || !rotation || !modeParsed) {
            engine::LogError("[Camera] Couldn't parse remote config vectors ('{}' and '{}')", positionText,
                             rotationText);
            return;
        }
        mode = parsed;
        SetLensRotation(engine::EulerToQuat(*rotation));
        engine::LogInfo("[Camera] Remote parameters set ({}, {}, {}; {}, {}, {}; {})", position->x,
                        position->y, position->z, rotation->x, rotation->y, rotation->z, modeText);
    } catch (const std::exception& error) {
        engine::LogError("[Camera] Failed to fatch remote config parameters: {}\n", error.what());
    }
}

// The tile centre cancels out, so x shifts by minus kEdgePull times localX. With localX = 2 and a
// starting x of 0 the result is -0.66, and with localX = -2 it is 0.66. Height and depth stay as
// they were.
glm::vec3 CameraFollower::DesiredOffset(const EdgeProbe& probe) const {
    if (!probe.neighbourIsVoid) return startingOffset;
    glm::vec3 offset = startingOffset;
    offset.x = startingOffset.x + kEdgePull * (probe.tileCenterX - (probe.tileCenterX + probe.localX));
    return offset;
}

// The edge correction belongs to the fixed view alone. Each missing piece (target, probe function
// or probe result) falls back to the plain starting offset.
glm::vec3 CameraFollower::DesiredOffset() const {
    if (mode == CameraMode::FixedTopDown && target && correctOnEdges && edgeProbe)
        if (auto probe = edgeProbe(*target)) return DesiredOffset(*probe);
    return startingOffset;
}

void CameraFollower::InternalUpdate() {
    const float dt = engine::Time::Delta();
    if (animationMode != CameraAnimationMode::CUTSCENE) Follow(dt);
    if (shakeAmount > 0 && mainVCam) {
        // The time left doubles as the strength, so a shake dies away linearly: with shakeAmp 5
        // and 0.4 s left the gain is 2. The last step can take the time below zero, and the gain
        // is then held at 0 so that the noise stops completely.
        shakeAmount -= dt;
        const float gain = shakeAmount * shakeAmp;
        mainVCam->noise.amplitudeGain = gain > 0 ? gain : 0;
    }
    if (closeupSpinning && animationMode != CameraAnimationMode::CUTSCENE) Spin();
    // Read after the follow and the spin have had their turn. Without a rendering camera the
    // previous direction and rotation are kept.
    if (const auto forward = LensForward()) {
        flatForwardVector = Flattened(*forward);
        flatForwardRotation = engine::LookRotation(flatForwardVector);
    }
}

// Does nothing while game time stands still, so the smoothing velocities keep their values through
// a pause. The spin runs on unscaled time and is not held up by this.
void CameraFollower::Follow(float dt) {
    if (dt <= 0 || !target) return;
    // In this mode the virtual camera does the following itself and needs only its offset; this
    // node is neither moved nor turned here.
    if (mode == CameraMode::FixedTopDown) {
        if (mainVCam) mainVCam->followOffset = DesiredOffset();
        return;
    }
    // Losing a target slows the turn for a second.
    const auto actor = target->GetComponent<Actor>();
    // A targetHasTarget function, when set, decides alone; the actor is asked only in its absence.
    const bool hasTarget = targetHasTarget ? targetHasTarget() : actor && actor->HasTarget();
    if (!hadTarget && hasTarget) {
        hadTarget = true;
    } else if (hadTarget && !hasTarget) {
        hadTarget = false;
        smoothingAddition = 1;
    }
    // The turn's smoothing time is 0.35 s plus half of this addition: about 0.85 s right after a
    // target is lost, 0.6 s half a second later, and 0.35 s again after a full second. Gaining a
    // new target in between does not cut it short.
    smoothingAddition = std::max(smoothingAddition - dt, 0.0f);
    const glm::vec3 wanted = Flattened(target->Forward());
    // Smoothing between two unit vectors passes through shorter ones, so the result is brought
    // back to unit length before it serves as a direction.
    currentForward = Normalized(engine::SmoothDamp(currentForward, wanted, directionSmoothing,
                                                   smoothingAddition * 0.5f + kTurnSmoothing, dt));
    engine::Node& self = Owner();
    self.SetWorldPosition(
        engine::SmoothDamp(self.WorldPosition(), target->WorldPosition(), velocity, kFollowSmoothing, dt));
    self.SetWorldRotation(engine::LookRotation(currentForward));
    lastPosition = target->WorldPosition();
}

// Circles the spin camera around its target by moving the offset's x and z and leaving its height
// alone. At radius 2.5 it starts at (2.5, 0) and after two seconds, at 90 degrees, stands at (0,
// 2.5). The pulse is advanced here too, so it moves on only while the spin does.
void CameraFollower::Spin() {
    spinAngle += kSpinSpeed * engine::Time::UnscaledDelta();
    const float radians = glm::radians(spinAngle);
    spinVCam->followOffset = {std::cos(radians) * spinningRadius, spinVCam->followOffset.y,
                              std::sin(radians) * spinningRadius};
    if (!pulsating) return;
    const auto n = static_cast<long>(std::floor(pulsePhase / pulsePeriod));
    const float c = fovCurve.Evaluate(std::sin(pulsePhase * kQuarterPi / pulsePeriod));
    spinVCam->fieldOfView =
        n % 2 == 0 ? originalFOV + fovOffset * c : originalFOV + fovOffset - fovOffset * c;
    // Advanced after the lens is set, so the first frame of a pulse reads the curve at phase 0.
    // Once the phase passes pulseTime the resting lens angle is written back exactly, whatever the
    // curve's last value was.
    pulsePhase += engine::Time::UnscaledDelta();
    if (pulsePhase > pulseTime) {
        pulsating = false;
        spinVCam->fieldOfView = originalFOV;
    }
}

void CameraFollower::OnLateUpdate() {
    if (skyboxAttachmentPivot && skyboxAttachmentPivot->ActiveSelf())
        skyboxAttachmentPivot->SetWorldRotation(attachmentWorldRotation);
}

void CameraFollower::Shake(float amount) {
    shakeAmount = std::max(shakeAmount, amount);
}

// The source emits whatever definition it holds, so the definition has to be in place before the
// impulse is generated.
void CameraFollower::Shake(const std::shared_ptr<engine::ImpulseDefinition>& impulse) {
    if (!impulse || !impulse->rawSignal || !ShakeSource) return;
    ShakeSource->definition = impulse;
    ShakeSource->GenerateImpulse();
}

// The target is held twice: Follow reads the member, the main camera its own reference. The spin
// camera picks up the new target only at the next StartCloseupSpin.
void CameraFollower::UpdateTarget(const engine::Ref<engine::Node>& player) {
    target = player;
    if (mainVCam) mainVCam->follow = player;
}

void CameraFollower::CatchUp() {
    if (!target) return;
    lastPosition = DesiredOffset();
    Owner().SetWorldPosition(lastPosition);
    if (mainVCam) mainVCam->Snap();
}

// The camera is aimed and the blend time set before its priority rises above the lowered ones. The
// angle restarts at 0, so each spin begins from the same side.
void CameraFollower::StartCloseupSpin() {
    spinVCam->follow = target;
    spinVCam->lookAt = target;
    camBrain->defaultBlend = kSpinBlend;
    spinVCam->priority = kRaisedPriority;
    spinVCam->MoveToTopOfPrioritySubqueue();
    spinAngle = 0;
    closeupSpinning = true;
}

// The whole pulse lasts pulses times period: 4 pulses of 0.5 s make 2 s. The period must not be
// zero, because Spin divides by it. The lens angle found now is the one that the end of the pulse
// and RestoreRoutine write back.
void CameraFollower::StartPulsating(float FOVOffset, float period, engine::Curve curve, int pulses) {
    fovOffset = FOVOffset;
    fovCurve = std::move(curve);
    pulsePeriod = period;
    pulsePhase = 0;
    pulseTime = static_cast<float>(pulses) * period;
    originalFOV = spinVCam->fieldOfView;
    pulsating = true;
}

void CameraFollower::RestoreFromCloseup() {
    closeupSpinning = false;
    pulsating = false;
    // Asked before the routines are stopped, since afterwards the handle could no longer tell that
    // a flight was under way.
    const bool animating = flightRoutine.IsRunning();
    StopAllRoutines();
    // A flight broken off here would leave the AI or the level-up held: hand the camera back.
    if (animating) {
        ReturnPriority(0);
        animationMode = CameraAnimationMode::NONE;
    }
    // Started last: StopAllRoutines would end it, and ReturnPriority(0) would overwrite the blend
    // time it sets.
    StartRoutine(RestoreRoutine(kRestoreLength));
}

engine::Routine CameraFollower::RestoreRoutine(float length) {
    camBrain->defaultBlend = length;
    spinVCam->priority = kLoweredPriority;
    spinVCam->fieldOfView = originalFOV;
    if (mainVCam) mainVCam->MoveToTopOfPrioritySubqueue();
    // Gives the brain a frame to notice the changed priorities; asked at once, it might not be
    // blending yet and the wait would end too early.
    co_await engine::NextFrame();
    while (camBrain && camBrain->IsBlending())
        co_await engine::NextFrame();
}

void CameraFollower::LookAtObject(const engine::Ref<engine::Node>& lookTarget, CameraAnimationMode animation,
                                  float blendTime) {
    blendTimebackup = camBrain->defaultBlend;
    camBrain->defaultBlend = blendTime;
    // The main camera is switched off, not merely outranked; ReturnPriority switches it on again
    // and clears the point of interest.
    if (mainVCam) mainVCam->SetEnabled(false);
    animationMode = animation;
    if (!POICamera) return;
    POICamera->Owner().SetActive(true);
    POICamera->SetEnabled(true);
    POICamera->follow = lookTarget;
    POICamera->lookAt = lookTarget;
}

// Puts the rig back to following but leaves animationMode alone: callers clear it themselves,
// either at once or after the blend.
void CameraFollower::ReturnPriority(float returnTime) {
    camBrain->defaultBlend = returnTime;
    for (const auto& camera : animationCameras)
        if (camera) camera->priority = kLoweredPriority;
    if (POICamera) {
        POICamera->Owner().SetActive(false);
        POICamera->follow = {};
        POICamera->lookAt = {};
    }
    if (mainVCam) {
        mainVCam->SetEnabled(true);
        mainVCam->MoveToTopOfPrioritySubqueue();
    }
}

// Ignores NONE and CUTSCENE. With a return time the mode stays set until ReturnRoutine has waited
// it out; with 0 the cameras and the mode change within this call.
void CameraFollower::StopNormalAnimation(float returnTime, bool realtime) {
    if (animationMode != CameraAnimationMode::STOPABLE_CUTSCENE &&
        animationMode != CameraAnimationMode::NORMAL)
        return;
    StopAllRoutines();
    if (returnTime != 0) {
        flightRoutine = StartRoutine(ReturnRoutine(returnTime, realtime));
        return;
    }
    ReturnPriority(0);
    animationMode = CameraAnimationMode::NONE;
}

engine::Routine CameraFollower::ReturnRoutine(float returnTime, bool realtime) {
    ReturnPriority(returnTime);
    // Real seconds pass even when game time is slowed or stopped, so a return during a pause still
    // finishes.
    if (realtime)
        co_await engine::RealSeconds(returnTime);
    else
        co_await engine::Seconds(returnTime);
    animationMode = CameraAnimationMode::NONE;
}

// This mode, unlike CUTSCENE, lets Follow go on while the display camera is up. It is set even
// when the rig has no such camera.
void CameraFollower::EnableUICamera() {
    animationMode = CameraAnimationMode::STOPABLE_CUTSCENE;
    if (!UIDisplayCam) return;
    UIDisplayCam->Owner().SetActive(true);
    UIDisplayCam->SetEnabled(true);
    UIDisplayCam->follow = target;
}

void CameraFollower::DisableUICamera() {
    animationMode = CameraAnimationMode::NONE;
    if (!UIDisplayCam) return;
    UIDisplayCam->SetEnabled(false);
    UIDisplayCam->Owner().SetActive(false);
}

// Turns the target, not the camera, to face the display camera over a quarter of a second. Only
// the level direction counts, so the figure does not tilt; a camera straight above gives none and
// the turn is skipped.
void CameraFollower::LookAtUICamera() {
    if (!UIDisplayCam || !target) return;
    const glm::vec3 toward = Flattened(UIDisplayCam->Owner().WorldPosition() - target->WorldPosition());
    if (toward == glm::vec3(0)) return;
    engine::Tweens::Rotate(target, engine::LookRotation(toward), 0.25f);
}

}  // namespace game

/*
 * Works out where each virtual camera stands and looks, and writes that to its node. Enabling a
 * camera registers it with the rig and draws a stamp from the counter all cameras share. Noise is
 * sampled separately and stays out of the stored pose, so that the shake does not feed into the
 * next frame's damping.
 */
#include "engine/camera/virtual_camera.h"

#include "engine/camera/rig_state.h"
#include "engine/content/type_info.h"

#include <cmath>

namespace engine {

void CameraNoise::Describe(TypeInfo<CameraNoise>& type) {
    type.Field("profile", &CameraNoise::profile);
    type.Field("amplitudeGain", &CameraNoise::amplitudeGain);
    type.Field("frequencyGain", &CameraNoise::frequencyGain);
}

void VirtualCamera::Describe(TypeInfo<VirtualCamera>& type) {
    type.Field("priority", &VirtualCamera::priority);
    type.Field("follow", &VirtualCamera::follow);
    type.Field("lookAt", &VirtualCamera::lookAt);
    type.Field("followOffset", &VirtualCamera::followOffset);
    type.Field("followDamping", &VirtualCamera::followDamping);
    type.Field("fieldOfView", &VirtualCamera::fieldOfView).NonZero();
    type.Field("noise", &VirtualCamera::noise);
}

void VirtualCamera::OnEnable() {
    auto& state = *CameraRig::Get().state;
    state.cameras.Add(*this);
    stamp = state.nextStamp++;
    // The stored pose may be stale by now, so the first update jumps to the follow target instead
    // of gliding there.
    snap = true;
}

void VirtualCamera::OnDisable() {
    CameraRig::Get().state->cameras.Remove(*this);
}
void VirtualCamera::OnDestroy() {
    CameraRig::Get().state->cameras.Remove(*this);
}

// The shared counter only rises, so the new stamp is above those handed out before; `priority` is
// untouched.
void VirtualCamera::MoveToTopOfPrioritySubqueue() {
    stamp = CameraRig::Get().state->nextStamp++;
}

bool VirtualCamera::IsLive() const {
    for (const auto& member : CameraRig::Get().state->brains.Members())
        if (const CameraBrain* brain = member.Get(); brain && brain->ActiveVirtualCamera() == this)
            return true;
    return false;
}

void VirtualCamera::UpdatePose(float deltaSeconds) {
    Node& node = Owner();
    glm::vec3 position = node.WorldPosition();
    glm::quat rotation = node.WorldRotation();
    bool moved = false;
    if (Node* target = follow.Get()) {
        // Damping starts from the last pose, not from the node. A step of 0.1 s with a damping of
        // 0.5 covers 1 - exp(-0.2), about 18% of the gap; the exponential makes two half steps
        // cover as much as a whole one. A step of 0 holds the last position.
        const glm::vec3 wanted = target->WorldPosition() + followOffset;
        if (snap || followDamping <= 0)
            position = wanted;
        else if (deltaSeconds > 0)
            position = glm::mix(pose.position, wanted, 1 - std::exp(-deltaSeconds / followDamping));
        else
            position = pose.position;
        moved = true;
    }
    // Aims from the position found above, so following has to come first.
    if (Node* target = lookAt.Get()) {
        const glm::vec3 toTarget = target->WorldPosition() - position;
        // A target at the camera's own position gives no direction to normalize; the rotation then
        // stays as the node has it.
        if (glm::length(toTarget) > 1e-5f) {
            const glm::vec3 direction = glm::normalize(toTarget);
            // Straight down has no "up" of its own: take the world's forward instead.
            const glm::vec3 up = std::abs(direction.y) > 0.999f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
            rotation = glm::quatLookAtLH(direction, up);
            moved = true;
        }
    }
    snap = false;
    if (moved) {
        node.SetWorldPosition(position);
        node.SetWorldRotation(rotation);
    }
    pose = {position, rotation, fieldOfView};
    // Summing scaled steps lets the game change the gain without a jump in the noise.
    noiseTime += std::max(0.0f, deltaSeconds) * noise.frequencyGain;
}

void VirtualCamera::SampleNoise(glm::vec3& position, glm::quat& rotation) const {
    position = glm::vec3(0);
    rotation = glm::quat(1, 0, 0, 0);
    if (noise.amplitudeGain == 0) return;
    (noise.profile ? *noise.profile : DefaultNoise())
        .Sample(noiseTime, noise.amplitudeGain, position, rotation);
}

ENGINE_REGISTER(VirtualCamera, Component);

}  // namespace engine

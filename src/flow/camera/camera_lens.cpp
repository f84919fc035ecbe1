// The parts of the camera controller that touch the rendering camera and the skybox picture.
#include "engine/camera/camera_brain.h"
#include "engine/camera/impulse.h"
#include "engine/camera/timeline.h"
#include "engine/camera/virtual_camera.h"
#include "engine/content/type_info.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/view.h"
#include "engine/scene/node.h"
#include "flow/camera/camera_follower.h"

#include <glm/gtc/quaternion.hpp>

namespace game {

namespace {
/// Angles in degrees applied z first, then x, then y, as content writes rotations.
glm::quat EulerDegrees(glm::vec3 degrees) {
    const glm::quat x = glm::angleAxis(glm::radians(degrees.x), glm::vec3(1, 0, 0));
    const glm::quat y = glm::angleAxis(glm::radians(degrees.y), glm::vec3(0, 1, 0));
    const glm::quat z = glm::angleAxis(glm::radians(degrees.z), glm::vec3(0, 0, 1));
    // A quaternion product applies its rightmost factor first, so the order of the factors
    // matters. With degrees (0, 90, 90) the x axis is turned by z onto +y, where the turn about y
    // leaves it; with the factors reversed it would end on -z.
    return y * x * z;
}
}  // namespace

// Binds content names to members, so renaming a string here cuts the content off from its field.
// The spin methods use camBrain and spinVCam without a null check and rely on their being marked
// required. The function members, such as edgeProbe, are absent because code sets them.
void CameraFollower::Describe(engine::TypeInfo<CameraFollower>& type) {
    type.Field("mode", &CameraFollower::mode);
    type.Field("CutSceneObject", &CameraFollower::CutSceneObject);
    type.Field("POICamera", &CameraFollower::POICamera);
    type.Field("shakeAmp", &CameraFollower::shakeAmp);
    type.Field("useRemoteConfig", &CameraFollower::useRemoteConfig);
    type.Field("correctOnEdges", &CameraFollower::correctOnEdges);
    type.Field("target", &CameraFollower::target);
    type.Field("camBrain", &CameraFollower::camBrain).Required();
    type.Field("mainVCam", &CameraFollower::mainVCam).Required();
    type.Field("UIDisplayCam", &CameraFollower::UIDisplayCam);
    type.Field("spinVCam", &CameraFollower::spinVCam).Required();
    type.Field("animationCameras", &CameraFollower::animationCameras);
    type.Field("startingOffset", &CameraFollower::startingOffset);
    type.Field("spinningRadius", &CameraFollower::spinningRadius);
    type.Field("cameraComponent", &CameraFollower::cameraComponent).Required();
    type.Field("skyboxAttachmentPivot", &CameraFollower::skyboxAttachmentPivot);
    type.Field("attachmentRenderer", &CameraFollower::attachmentRenderer);
    type.Field("beautyCamera", &CameraFollower::beautyCamera);
    type.Field("ShakeSource", &CameraFollower::ShakeSource);
}

// An empty result makes InternalUpdate keep its last flat direction.
std::optional<glm::vec3> CameraFollower::LensForward() const {
    if (!cameraComponent) return std::nullopt;
    // As the camera stands without its shake: what turns to face it must not jolt with the picture.
    return engine::CameraBrain::SteadyView(*cameraComponent).Forward();
}

// Sets the rotation relative to the parent node, so the camera still turns along with whatever
// carries it.
void CameraFollower::SetLensRotation(const glm::quat& rotation) {
    if (cameraComponent) cameraComponent->Owner().SetLocalRotation(rotation);
}

// Prepares the picture without switching the pivot on; ShowAttachment does that. If the renderer
// or the pivot is missing nothing changes, and showing and hiding stay without effect.
void CameraFollower::SetAttachment(const std::shared_ptr<const engine::Mesh>& picture, float x, float y,
                                   float z, float scale) {
    if (!attachmentRenderer || !skyboxAttachmentPivot) return;
    attachmentRenderer->mesh = picture;
    attachmentRenderer->Owner().SetLocalScale(glm::vec3(scale));
    // Kept as a member because OnLateUpdate writes it to the pivot again each frame while the
    // pivot is active. Setting it on the pivot here as well covers a hidden one, which
    // OnLateUpdate passes over.
    attachmentWorldRotation = EulerDegrees({x, y, z});
    skyboxAttachmentPivot->SetWorldRotation(attachmentWorldRotation);
    attachmentPresent = true;
}

void CameraFollower::ShowAttachment() {
    if (attachmentPresent && skyboxAttachmentPivot) skyboxAttachmentPivot->SetActive(true);
}

// Only the pivot goes off: the mesh, scale and rotation remain, so ShowAttachment brings back the
// same picture.
void CameraFollower::HideAttachment() {
    if (attachmentPresent && skyboxAttachmentPivot) skyboxAttachmentPivot->SetActive(false);
}

ENGINE_REGISTER(CameraFollower, GameComponent);

}  // namespace game

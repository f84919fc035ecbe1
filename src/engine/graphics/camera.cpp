/*
 * Keeps the application's enabled cameras in a registry, orders them for drawing and turns a
 * camera's settings and node into a View. Enabling adds a camera; disabling and destroying both
 * remove it. All builds a sorted list from the registry, and Main picks from that list. The screen
 * size is stored beside the registry and serves cameras without a target texture.
 */
#include "engine/graphics/camera.h"

#include "engine/content/type_info.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"

#include <algorithm>

namespace engine {
namespace {
struct CameraRegistry {
    Registry<Camera> registry;
    glm::ivec2 screen{540, 960};
};
CameraRegistry& Cameras() {
    return AppStatic<CameraRegistry>();
}
}  // namespace

void Camera::Describe(TypeInfo<Camera>& type) {
    type.Field("fieldOfView", &Camera::fieldOfView).NonZero();
    type.Field("nearClip", &Camera::nearClip).NonZero();
    type.Field("farClip", &Camera::farClip).NonZero();
    type.Field("depth", &Camera::depth);
    type.Field("clear", &Camera::clear);
    type.Field("backgroundColor", &Camera::backgroundColor);
    type.Field("cullingMask", &Camera::cullingMask);
}

void Camera::OnEnable() {
    Cameras().registry.Add(*this);
}
void Camera::OnDisable() {
    Cameras().registry.Remove(*this);
}
void Camera::OnDestroy() {
    Cameras().registry.Remove(*this);
}

glm::vec2 Camera::Viewport() const {
    return glm::vec2(targetTexture ? targetTexture->Size() : ScreenSize());
}

View Camera::GetView() const {
    return GetView(Viewport());
}

View Camera::GetView(glm::vec2 viewport) const {
    const Node& node = Owner();
    View view;
    view.position = node.WorldPosition();
    view.rotation = node.WorldRotation();
    view.fieldOfView = std::clamp(fieldOfView, 1.0f, 179.0f);
    view.nearClip = std::max(nearClip, 0.001f);
    // Measured from the near clip already limited above, so far stays beyond near: 5 and 2 become
    // 5 and 5.01.
    view.farClip = std::max(farClip, view.nearClip + 0.01f);
    view.viewport = glm::max(viewport, glm::vec2(1));
    return view;
}

std::vector<Ref<Camera>> Camera::All() {
    std::vector<Ref<Camera>> cameras;
    if (!Application::Exists()) return cameras;
    for (const auto& member : Cameras().registry.Members())
        if (member) cameras.push_back(member);
    // std::sort does not keep the order of equals, so cameras of equal depth are ordered by slot.
    std::sort(cameras.begin(), cameras.end(), [](const Ref<Camera>& a, const Ref<Camera>& b) {
        if (a->depth != b->depth) return a->depth < b->depth;
        return a->Slot() < b->Slot();
    });
    return cameras;
}

Ref<Camera> Camera::Main() {
    const auto cameras = All();
    // A tagged camera wins even if it draws into a texture; the fallback below accepts only
    // cameras without one, lowest depth first.
    for (const auto& camera : cameras)
        if (camera->Owner().tag == "MainCamera") return camera;
    for (const auto& camera : cameras)
        if (!camera->targetTexture) return camera;
    return {};
}

glm::ivec2 Camera::ScreenSize() {
    return Application::Exists() ? Cameras().screen : glm::ivec2(540, 960);
}
void Camera::SetScreenSize(glm::ivec2 size) {
    Cameras().screen = glm::max(size, glm::ivec2(1));
}

ENGINE_REGISTER(Camera, Component);

}  // namespace engine

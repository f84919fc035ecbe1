/*
 * Converts between world space and screen pixels for one camera, and tests boxes against the
 * planes of its view. `ScreenToRay` derives its direction from the field of view instead of
 * inverting the matrices, so it must change together with `ProjectionMatrix`.
 */
#include "engine/graphics/view.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

Frustum::Frustum(const glm::mat4& m) {
    // glm stores columns, so the transpose makes `t[i]` a row. Each plane is the w row plus or
    // minus another row, positive on the inner side.
    const glm::mat4 t = glm::transpose(m);
    planes = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    for (glm::vec4& plane : planes)
        plane /= glm::length(glm::vec3(plane));
}

bool Frustum::Sees(const Bounds& bounds) const {
    const glm::vec3 center = bounds.Center(), extents = bounds.Extents();
    for (const glm::vec4& plane : planes) {
        // How far the box reaches along the plane's normal. Only a box wholly behind one plane is
        // rejected, so one near a corner of the view may pass though it is outside.
        const float reach = glm::dot(glm::abs(glm::vec3(plane)), extents);
        if (glm::dot(glm::vec3(plane), center) + plane.w + reach < 0) return false;
    }
    return true;
}

// The world is left-handed with z forward; the view matrix flips z so that the projection can be
// the usual right-handed one.
glm::mat4 View::ViewMatrix() const {
    const glm::mat4 worldToCamera =
        glm::mat4_cast(glm::conjugate(rotation)) * glm::translate(glm::mat4(1), -position);
    return glm::scale(glm::mat4(1), glm::vec3(1, 1, -1)) * worldToCamera;
}

glm::mat4 View::ProjectionMatrix() const {
    return glm::perspective(glm::radians(fieldOfView), viewport.x / std::max(1.0f, viewport.y), nearClip,
                            farClip);
}

glm::vec3 View::WorldToScreen(const glm::vec3& world) const {
    const glm::vec4 clip = ViewProjection() * glm::vec4(world, 1);
    const glm::vec3 local = glm::conjugate(rotation) * (world - position);
    // A point level with the camera has no place on the screen, and dividing by its w would blow
    // up.
    if (std::abs(clip.w) < 1e-6f) return {0, 0, local.z};
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return {(ndc.x * 0.5f + 0.5f) * viewport.x, (ndc.y * 0.5f + 0.5f) * viewport.y, local.z};
}

Ray View::ScreenToRay(const glm::vec2& screen) const {
    const glm::vec2 ndc = screen / viewport * 2.0f - 1.0f;
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    const float aspect = viewport.x / std::max(1.0f, viewport.y);
    const glm::vec3 local = glm::normalize(glm::vec3(ndc.x * tanHalf * aspect, ndc.y * tanHalf, 1));
    return {position, rotation * local};
}

std::optional<glm::vec3> View::ScreenToGround(const glm::vec2& screen, float height) const {
    const Ray ray = ScreenToRay(screen);
    if (std::abs(ray.direction.y) < 1e-6f) return std::nullopt;
    const float distance = (height - ray.origin.y) / ray.direction.y;
    // A negative distance means the plane lies behind the camera.
    if (distance < 0) return std::nullopt;
    return ray.At(distance);
}

}  // namespace engine

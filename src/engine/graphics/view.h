#pragma once
#include "engine/graphics/mesh.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <array>
#include <optional>

namespace engine {

/// A ray from `origin` along the unit vector `direction`.
struct Ray {
    glm::vec3 origin{0};
    glm::vec3 direction{0, 0, 1};
    glm::vec3 At(float distance) const { return origin + direction * distance; }
};

/// The six planes of what a camera sees; a box outside any of them is not drawn.
class Frustum {
public:
    explicit Frustum(const glm::mat4& viewProjection);
    bool Sees(const Bounds& bounds) const;

private:
    std::array<glm::vec4, 6> planes;
};

/// Where a camera stands and how it projects: what the renderer needs, and what the game needs
/// to go from the world to the screen and back. Screen points are pixels from the bottom left.
struct View {
    glm::vec3 position{0, 10, -10};
    glm::quat rotation{1, 0, 0, 0};
    float fieldOfView = 40;  ///< vertical, degrees
    float nearClip = 0.3f;
    float farClip = 200;
    glm::vec2 viewport{540, 960};  ///< pixels

    glm::vec3 Forward() const { return rotation * glm::vec3(0, 0, 1); }
    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix() const;
    glm::mat4 ViewProjection() const { return ProjectionMatrix() * ViewMatrix(); }
    /// Pixel x, y and the distance in front of the camera (negative behind it).
    glm::vec3 WorldToScreen(const glm::vec3& world) const;
    Ray ScreenToRay(const glm::vec2& screen) const;
    /// Where the ray through this pixel meets the level plane at `height`.
    std::optional<glm::vec3> ScreenToGround(const glm::vec2& screen, float height = 0) const;
};

}  // namespace engine

#pragma once
#include <glm/vec3.hpp>

#include <array>

namespace game {

/// Launch velocities of projectiles under gravity. Pure functions; y is up. Every output starts
/// at a defined value (zero velocity, NaN gravity and roots), and callers read only as many
/// results as the count or the success flag says.
struct Ballistics {
    /// Fixes the horizontal speed and the apex height and works out the gravity (a positive
    /// magnitude, pulling down). Fails when the target is straight above or below.
    static bool LateralArc(glm::vec3 projectilePosition, float lateralSpeed, glm::vec3 target,
                           float maxHeight, glm::vec3& fireVelocity, float& gravity);
    /// The same for a target moving at constant velocity; also gives the impact point.
    static bool LateralArc(glm::vec3 projectilePosition, float lateralSpeed, glm::vec3 target,
                           glm::vec3 targetVelocity, float maxHeightOffset, glm::vec3& fireVelocity,
                           float& gravity, glm::vec3& impactPoint);
    /// Fixes the speed and the gravity: 0, 1 or 2 solutions, the low angle first.
    static int Arc(glm::vec3 projectilePosition, float speed, glm::vec3 target, float gravity, glm::vec3& low,
                   glm::vec3& high);
    /// The same for a moving target, the earliest impact first.
    static int Arc(glm::vec3 projectilePosition, float speed, glm::vec3 target, glm::vec3 targetVelocity,
                   float gravity, glm::vec3& first, glm::vec3& second);
    /// The horizontal range of a 45 degree launch.
    static float Range(float speed, float gravity, float initialHeight);

    static bool IsZero(float value) { return value == 0; }
    static int SolveQuadric(float c0, float c1, float c2, float& s0, float& s1);
    static int SolveCubic(float c0, float c1, float c2, float c3, float& s0, float& s1, float& s2);
    static int SolveQuartic(float c0, float c1, float c2, float c3, float c4, std::array<float, 4>& s);
};

}  // namespace game

#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <limits>

namespace engine {

// Vector and rotation helpers in the game's space: left-handed, x right, y up, z forward, angles
// in degrees. Every function computes in float.

constexpr float kInfinity = std::numeric_limits<float>::infinity();
/// Vectors shorter than this have no direction.
constexpr float kNormalizeEpsilon = 1e-5f;

/// The vector scaled to length 1, or zero when it is shorter than kNormalizeEpsilon.
glm::vec3 Normalize(const glm::vec3& vector);
glm::vec2 Normalize(const glm::vec2& vector);
/// The vector shortened to at most maxLength.
glm::vec3 ClampMagnitude(const glm::vec3& vector, float maxLength);
glm::vec2 ClampMagnitude(const glm::vec2& vector, float maxLength);
/// current moved in a straight line toward target by at most maxDistance, never past it.
glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistance);
glm::vec2 MoveTowards(const glm::vec2& current, const glm::vec2& target, float maxDistance);

/// The unsigned angle between two directions in degrees, 0..180; 0 when either is zero.
float Angle(const glm::vec3& from, const glm::vec3& to);
/// The angle from `from` to `to` in degrees, -180..180, positive when it turns clockwise about
/// `axis` as seen along it (about y: from forward toward right).
float SignedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis);
/// The angle between two rotations in degrees, 0..180.
float Angle(const glm::quat& from, const glm::quat& to);

/// The rotation that turns z to `forward` and y as near to `up` as it can. A zero forward gives
/// no rotation; a forward along `up` picks an up of its own.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = glm::vec3(0, 1, 0));
/// `from` turned toward `to` by at most maxDegrees, never past it.
glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees);
/// A rotation of angles in degrees about x, y and z, applied z first, then x, then y (as content
/// writes rotations).
glm::quat EulerToQuat(const glm::vec3& degrees);
/// The angles of a rotation in degrees, each in 0..360, so that EulerToQuat gives it back.
glm::vec3 QuatToEuler(const glm::quat& rotation);
/// The rotation by `degrees` about `axis`.
glm::quat AngleAxis(float degrees, const glm::vec3& axis);

/// Moves current toward target like a critically damped spring that takes about smoothTime
/// seconds, keeping its speed in `velocity` between calls; it never overshoots the target, nor
/// moves faster than maxSpeed.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = kInfinity);
glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity, float smoothTime,
                     float deltaTime, float maxSpeed = kInfinity);
/// SmoothDamp for angles in degrees: takes the short way round.
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime,
                      float maxSpeed = kInfinity);

/// An axis-aligned rectangle: a corner with the smallest coordinates and a size.
struct Rect {
    glm::vec2 position{0};
    glm::vec2 size{0};

    glm::vec2 Min() const { return position; }
    glm::vec2 Max() const { return position + size; }
    glm::vec2 Center() const { return position + size * 0.5f; }
    /// Edges included.
    bool Contains(const glm::vec2& point) const;
    /// True when they share more than an edge.
    bool Overlaps(const Rect& other) const;
    static Rect FromMinMax(const glm::vec2& min, const glm::vec2& max) { return {min, max - min}; }
    bool operator==(const Rect&) const = default;
};

/// An axis-aligned box, empty until something is added to it.
struct Bounds {
    glm::vec3 min{1e30f};
    glm::vec3 max{-1e30f};

    Bounds() = default;
    /// The box of `size` around `center`.
    Bounds(const glm::vec3& center, const glm::vec3& size)
        : min(center - size * 0.5f), max(center + size * 0.5f) {}
    static Bounds FromMinMax(const glm::vec3& min, const glm::vec3& max) {
        Bounds bounds;
        bounds.min = min;
        bounds.max = max;
        return bounds;
    }

    bool Empty() const { return min.x > max.x; }
    glm::vec3 Center() const { return (min + max) * 0.5f; }
    glm::vec3 Extents() const { return (max - min) * 0.5f; }  ///< half the size
    glm::vec3 Size() const { return max - min; }
    /// Faces included; an empty box contains nothing.
    bool Contains(const glm::vec3& point) const;
    /// Touching faces count; an empty box meets nothing.
    bool Intersects(const Bounds& other) const;
    /// Grows to take in the point.
    void Add(const glm::vec3& point) {
        min = glm::min(min, point);
        max = glm::max(max, point);
    }
    /// Grows to take in the other box; an empty one adds nothing.
    void Add(const Bounds& other) {
        min = glm::min(min, other.min);
        max = glm::max(max, other.max);
    }
    /// The point of the box nearest to `point`: the point itself when inside or when the box is empty.
    glm::vec3 ClosestPoint(const glm::vec3& point) const;
    /// The box around this one after `matrix`.
    Bounds Transformed(const glm::mat4& matrix) const;
    bool operator==(const Bounds&) const = default;
};

}  // namespace engine

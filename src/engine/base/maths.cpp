/*
 * Implements direction, rotation, smoothing and box helpers in float. The vec2 and vec3 overloads
 * of the basic vector functions forward to shared templates, and the rotation functions build on
 * Normalize and Angle, whose zero results for degenerate input select a fallback. Public angles
 * are in degrees and become radians only inside. The smoothing functions keep no state of their
 * own: the caller passes the same velocity back on each call.
 */
#include "engine/base/maths.h"

#include "engine/base/numeric.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kRadiansToDegrees = 57.29578f;
constexpr float kMinSmoothTime = 0.0001f;

template <typename V>
V NormalizeOrZero(const V& vector) {
    const float length = glm::length(vector);
    return length > kNormalizeEpsilon ? vector / length : V(0);
}

template <typename V>
V ClampLength(const V& vector, float maxLength) {
    const float length = glm::length(vector);
    return length > maxLength ? vector * (maxLength / length) : vector;
}

template <typename V>
V StepTowards(const V& current, const V& target, float maxDistance) {
    const V difference = target - current;
    const float distance = glm::length(difference);
    // Returning the target itself avoids dividing by a zero distance and lands exactly on it. A
    // negative maxDistance skips the second test and moves away: from 0 toward 10 with -3 gives
    // -3.
    if (distance == 0.0f || (maxDistance >= 0.0f && distance <= maxDistance)) return target;
    return current + difference / distance * maxDistance;
}

float WrapDegrees(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) wrapped += 360.0f;
    // Adding 360 to a tiny negative such as -1e-9 rounds to 360 itself, which must become 0; -30
    // simply gives 330.
    return wrapped >= 360.0f ? 0.0f : wrapped;
}

}  // namespace

glm::vec3 Normalize(const glm::vec3& vector) {
    return NormalizeOrZero(vector);
}
glm::vec2 Normalize(const glm::vec2& vector) {
    return NormalizeOrZero(vector);
}
glm::vec3 ClampMagnitude(const glm::vec3& vector, float maxLength) {
    return ClampLength(vector, maxLength);
}
glm::vec2 ClampMagnitude(const glm::vec2& vector, float maxLength) {
    return ClampLength(vector, maxLength);
}

glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistance) {
    return StepTowards(current, target, maxDistance);
}
glm::vec2 MoveTowards(const glm::vec2& current, const glm::vec2& target, float maxDistance) {
    return StepTowards(current, target, maxDistance);
}

float Angle(const glm::vec3& from, const glm::vec3& to) {
    const float denominator = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denominator < 1e-15f) return 0.0f;
    // Rounding can push the ratio just past 1, where acos gives NaN.
    const float cosine = std::clamp(glm::dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * kRadiansToDegrees;
}

float SignedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis) {
    // From z to x the cross product is y, so about y the angle is +90 and about -y it is -90.
    return Angle(from, to) * Sign(glm::dot(axis, glm::cross(from, to)));
}

float Angle(const glm::quat& from, const glm::quat& to) {
    // q and -q are the same rotation, so the sign of the dot product is dropped.
    const float dot = std::min(std::fabs(glm::dot(from, to)), 1.0f);
    // Angles below about 0.16 degrees count as 0, which makes RotateTowards finish on its target.
    return dot > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(dot) * kRadiansToDegrees;
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    const glm::vec3 f = Normalize(forward);
    if (f == glm::vec3(0)) return glm::quat(1, 0, 0, 0);
    glm::vec3 right = Normalize(glm::cross(up, f));
    if (right == glm::vec3(0)) {
        // Looking along the up vector: any right at a right angle will do; take the one that
        // stays nearest to the world's x axis.
        right = Normalize(glm::cross(glm::vec3(0, 0, 1), f));
        // The cross product with z is zero as well when f lies along z, so y serves there.
        if (right == glm::vec3(0)) right = Normalize(glm::cross(glm::vec3(0, 1, 0), f));
    }
    const glm::vec3 trueUp = glm::cross(f, right);
    return glm::normalize(glm::quat_cast(glm::mat3(right, trueUp, f)));
}

glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
    const float angle = Angle(from, to);
    // Nearly equal rotations snap to the target, which also keeps a zero angle out of the division
    // below.
    if (angle == 0.0f) return to;
    return glm::slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

glm::quat AngleAxis(float degrees, const glm::vec3& axis) {
    return glm::angleAxis(glm::radians(degrees), Normalize(axis));
}

glm::quat EulerToQuat(const glm::vec3& degrees) {
    const glm::vec3 radians = glm::radians(degrees);
    // The rightmost factor acts first on a vector, which gives the order z, x, y.
    return glm::angleAxis(radians.y, glm::vec3(0, 1, 0)) * glm::angleAxis(radians.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(radians.z, glm::vec3(0, 0, 1));
}

glm::vec3 QuatToEuler(const glm::quat& rotation) {
    // The matrix of Ry * Rx * Rz has -sin(x) in row 1, column 2; glm indexes columns first.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    const float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
    const float x = std::asin(sinX);
    float y = 0, z = 0;
    // cos(x) is a factor of both arguments in each atan2 and cancels out. Within about a quarter
    // of a degree of straight up or down it is nearly 0, and the two angles would be mostly
    // rounding error.
    if (std::fabs(sinX) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: z and y turn about the same axis, so z takes none of it.
        y = std::atan2(-m[0][2], m[0][0]);
    }
    return {WrapDegrees(x * kRadiansToDegrees), WrapDegrees(y * kRadiansToDegrees),
            WrapDegrees(z * kRadiansToDegrees)};
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
    smoothTime = std::max(kMinSmoothTime, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Approximates exp(-x) and stays within 0..1 for any x from 0 up, so a long frame does not
    // make the spring blow up.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    // Limiting the gap limits the speed: the spring pulls toward `reachable`, which lies short of
    // the target when the gap exceeds maxSpeed * smoothTime.
    const float maxChange = maxSpeed * smoothTime;
    const float change = Clamp(current - target, -maxChange, maxChange);
    const float reachable = current - change;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    // From rest at 0 toward 10 with smoothTime 1 and deltaTime 0.1, omega is 2, decay about 0.819,
    // change -10 and temp -2, so the result is 10 - 12 * 0.819, about 0.17, and the velocity about
    // 3.28.
    float result = reachable + (change + temp) * decay;
    // Compares with the real target, not `reachable`; a step that went past it from either side
    // ends on it with zero velocity.
    if ((target - current > 0.0f) == (result > target)) {
        result = target;
        velocity = deltaTime > 0.0f ? (result - target) / deltaTime : 0.0f;
    }
    return result;
}

glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity, float smoothTime,
                     float deltaTime, float maxSpeed) {
    smoothTime = std::max(kMinSmoothTime, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    // Clamps the length of the gap, not each axis, so the speed limit does not bend the direction.
    const glm::vec3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
    const glm::vec3 reachable = current - change;
    const glm::vec3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    glm::vec3 result = reachable + (change + temp) * decay;
    // Past the target: stop on it.
    if (glm::dot(target - current, result - target) > 0.0f) {
        result = target;
        velocity = glm::vec3(0);
    }
    return result;
}

float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime,
                      float maxSpeed) {
    // The goal is placed relative to `current`, so the result is not wrapped: from 350 toward 10
    // it heads for 370.
    return SmoothDamp(current, current + DeltaAngle(current, target), velocity, smoothTime, deltaTime,
                      maxSpeed);
}

bool Rect::Contains(const glm::vec2& point) const {
    // Sorting the corners lets a negative size work: position 10 with size -4 covers 6 to 10.
    const glm::vec2 min = glm::min(Min(), Max()), max = glm::max(Min(), Max());
    return point.x >= min.x && point.y >= min.y && point.x <= max.x && point.y <= max.y;
}

bool Rect::Overlaps(const Rect& other) const {
    const glm::vec2 min = glm::min(Min(), Max()), max = glm::max(Min(), Max());
    const glm::vec2 otherMin = glm::min(other.Min(), other.Max()),
                    otherMax = glm::max(other.Min(), other.Max());
    return otherMax.x > min.x && otherMin.x < max.x && otherMax.y > min.y && otherMin.y < max.y;
}

bool Bounds::Contains(const glm::vec3& point) const {
    return point.x >= min.x && point.y >= min.y && point.z >= min.z && point.x <= max.x && point.y <= max.y &&
           point.z <= max.z;
}

bool Bounds::Intersects(const Bounds& other) const {
    return min.x <= other.max.x && max.x >= other.min.x && min.y <= other.max.y && max.y >= other.min.y &&
           min.z <= other.max.z && max.z >= other.min.z;
}

glm::vec3 Bounds::ClosestPoint(const glm::vec3& point) const {
    // An empty box has min above max, for which clamp has no defined result.
    if (Empty()) return point;
    return glm::clamp(point, min, max);
}

Bounds Bounds::Transformed(const glm::mat4& matrix) const {
    Bounds result;
    // Must come first: the inverted limits of an empty box would give huge negative extents below.
    if (Empty()) return result;
    const glm::vec3 center = glm::vec3(matrix * glm::vec4(Center(), 1));
    const glm::vec3 extents = Extents();
    glm::vec3 reach{0};
    // Summing absolute columns gives the farthest reach of any corner without transforming all
    // eight. Half sizes of (2, 1, 1) turned 90 degrees about y reach (1, 1, 2). The translation
    // sits in column 3 and is already part of `center`.
    for (int axis = 0; axis < 3; ++axis)
        reach += glm::abs(glm::vec3(matrix[axis])) * extents[axis];
    result.min = center - reach;
    result.max = center + reach;
    return result;
}

}  // namespace engine

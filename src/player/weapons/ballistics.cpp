/*
 * Computes launch velocities for shots that fly in an arc, and the polynomial roots this takes.
 * The LateralArc pair fixes the horizontal speed and works out the gravity that bends the path
 * through a wanted height; the Arc pair takes speed and gravity as given and works out the launch
 * velocities. Gravity is a positive number that pulls down. Results come back through reference
 * parameters, and the return value tells whether, or how many, solutions were found. The solvers
 * divide by their leading coefficient, which must not be zero.
 */
#include "player/weapons/ballistics.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <limits>

namespace game {

namespace {

// Marks a value that was not found. A test such as t > 0 is false for it, so it is turned away
// together with zero and negative times.
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

// The length must be that of the offset without its height, or the result is not of length 1.
glm::vec3 FlatDirection(glm::vec3 offset, float length) {
    return length <= 0.00001f ? glm::vec3(0) : glm::vec3(offset.x, 0, offset.z) / length;
}

// pow gives NaN for a negative base with a fractional exponent, so the sign is taken out and put
// back.
float CubeRoot(float value) {
    return value < 0 ? -std::pow(-value, 1.0f / 3) : std::pow(value, 1.0f / 3);
}

void Sort(float* values, int count) {
    for (int i = 1; i < count; ++i)
        for (int j = i; j > 0 && values[j] < values[j - 1]; --j)
            std::swap(values[j], values[j - 1]);
}

}  // namespace

bool Ballistics::LateralArc(glm::vec3 projectilePosition, float lateralSpeed, glm::vec3 target,
                            float maxHeight, glm::vec3& fireVelocity, float& gravity) {
    fireVelocity = glm::vec3(0);
    gravity = NaN;
    const glm::vec3 offset(target.x - projectilePosition.x, 0, target.z - projectilePosition.z);
    const float d = glm::length(offset);
    // A target straight above or below leaves no horizontal way to time the flight by.
    if (d == 0) return false;
    const float t = d / lateralSpeed;
    const glm::vec3 direction = FlatDirection(offset, d);
    fireVelocity = direction * lateralSpeed;
    const float a = projectilePosition.y, b = maxHeight, c = target.y;
    // The height is a parabola through a at the start, b at half the flight and c at the end. From
    // 0 through 2 to 0 in 1 s it gives gravity 16 and an upward speed of 8: after 0.5 s the height
    // is 4 - 2 = 2. b is the peak only if a equals c; otherwise the path peaks above it.
    gravity = -4 * (a - 2 * b + c) / (t * t);
    fireVelocity.y = -(3 * a - 4 * b + c) / t;
    return true;
}

bool Ballistics::LateralArc(glm::vec3 projectilePosition, float lateralSpeed, glm::vec3 target,
                            glm::vec3 targetVelocity, float maxHeightOffset, glm::vec3& fireVelocity,
                            float& gravity, glm::vec3& impactPoint) {
    fireVelocity = glm::vec3(0);
    gravity = NaN;
    impactPoint = glm::vec3(NaN);
    const glm::vec3 diff = target - projectilePosition;
    // Setting the horizontal distance to the moving target equal to the way the shot has flown,
    // both squared, gives a quadric in the flight time. A target 10 away that flees at 5 from a
    // shot at 10 gives -75, 100 and 100, with the roots 2 and -0.67: impact after 2 s, 20 away.
    const float c0 = targetVelocity.x * targetVelocity.x + targetVelocity.z * targetVelocity.z -
                     lateralSpeed * lateralSpeed;
    const float c1 = 2 * (diff.x * targetVelocity.x + diff.z * targetVelocity.z);
    const float c2 = diff.x * diff.x + diff.z * diff.z;
    float r0 = NaN, r1 = NaN;
    const int n = SolveQuadric(c0, c1, c2, r0, r1);
    float t = NaN;
    // Takes the smallest time above zero. With none, the shot cannot catch the target.
    if (n >= 1 && r0 > 0) t = r0;
    if (n >= 2 && r1 > 0 && (!(t > 0) || r1 < t)) t = r1;
    if (!(t > 0)) return false;
    impactPoint = target + targetVelocity * t;
    const glm::vec3 offset(impactPoint.x - projectilePosition.x, 0, impactPoint.z - projectilePosition.z);
    fireVelocity = FlatDirection(offset, glm::length(offset)) * lateralSpeed;
    const float a = projectilePosition.y, c = impactPoint.y;
    // The height here is an offset above the higher end, not a world height as in the other
    // overload.
    const float b = std::max(a, c) + maxHeightOffset;
    gravity = -4 * (a - 2 * b + c) / (t * t);
    fireVelocity.y = -(3 * a - 4 * b + c) / t;
    return true;
}

int Ballistics::Arc(glm::vec3 projectilePosition, float speed, glm::vec3 target, float gravity,
                    glm::vec3& low, glm::vec3& high) {
    low = glm::vec3(0);
    high = glm::vec3(0);
    const glm::vec3 offset(target.x - projectilePosition.x, 0, target.z - projectilePosition.z);
    const float x = glm::length(offset);
    const float y = target.y - projectilePosition.y;
    const float speed2 = speed * speed;
    // Negative when the target is out of reach. With speed 10 and gravity 10, a level target 5
    // away gives 7500 and the angles 15 and 75 degrees; at 10 away it is 0 and both angles meet at
    // 45.
    const float root = speed2 * speed2 - gravity * (gravity * x * x + 2 * y * speed2);
    if (root < 0) return 0;
    const float rootSqrt = std::sqrt(root);
    // atan2 copes with x = 0, where a division would not: a target straight above gives 90 degrees
    // twice and counts as one solution.
    const float lowAngle = std::atan2(speed2 - rootSqrt, gravity * x);
    const float highAngle = std::atan2(speed2 + rootSqrt, gravity * x);
    const glm::vec3 direction = FlatDirection(offset, x);
    const glm::vec3 up(0, 1, 0);
    low = direction * std::cos(lowAngle) * speed + up * std::sin(lowAngle) * speed;
    if (lowAngle == highAngle) return 1;
    high = direction * std::cos(highAngle) * speed + up * std::sin(highAngle) * speed;
    return 2;
}

int Ballistics::Arc(glm::vec3 projectilePosition, float speed, glm::vec3 target, glm::vec3 targetVelocity,
                    float gravity, glm::vec3& first, glm::vec3& second) {
    first = glm::vec3(0);
    second = glm::vec3(0);
    const float H = target.x - projectilePosition.x, K = target.y - projectilePosition.y,
                J = target.z - projectilePosition.z;
    const float U = targetVelocity.x, Q = targetVelocity.y, R = targetVelocity.z;
    const float L = -0.5f * gravity;
    std::array<float, 4> times{NaN, NaN, NaN, NaN};
    const int n = SolveQuartic(L * L, 2 * Q * L, Q * Q + 2 * K * L - speed * speed + U * U + R * R,
                               2 * K * Q + 2 * H * U + 2 * J * R, K * K + H * H + J * J, times);
    float positive[4];
    int count = 0;
    // Times of zero or less are dropped, as the velocity divides by the time. Sorting then puts
    // the shortest flight first, and solutions beyond the second are left out.
    for (int i = 0; i < n; ++i)
        if (times[static_cast<std::size_t>(i)] > 0) positive[count++] = times[static_cast<std::size_t>(i)];
    Sort(positive, count);
    auto velocity = [&](float t) {
        return glm::vec3((H + U * t) / t, (K + Q * t - L * t * t) / t, (J + R * t) / t);
    };
    if (count > 0) first = velocity(positive[0]);
    if (count > 1) second = velocity(positive[1]);
    return std::min(count, 2);
}

// The range of a shot fired at 45 degrees: speed 10 and gravity 10 from height 0 carry it 10. From
// higher up, a flatter shot can go farther than this.
float Ballistics::Range(float speed, float gravity, float initialHeight) {
    const float a = speed * 0.70710677f;
    return (a / gravity) * (a + std::sqrt(a * a + 2 * gravity * initialHeight));
}

// The larger root comes first, and a double root is reported once. For 1, -5, 6: p = -2.5, q = 6,
// D = 0.25, and the roots are 3 and 2.
int Ballistics::SolveQuadric(float c0, float c1, float c2, float& s0, float& s1) {
    s0 = s1 = NaN;
    const float p = c1 / (2 * c0);
    const float q = c2 / c0;
    const float D = p * p - q;
    if (IsZero(D)) {
        s0 = -p;
        return 1;
    }
    if (D < 0) return 0;
    const float sqrtD = std::sqrt(D);
    s0 = sqrtD - p;
    s1 = -sqrtD - p;
    return 2;
}

int Ballistics::SolveCubic(float c0, float c1, float c2, float c3, float& s0, float& s1, float& s2) {
    s0 = s1 = s2 = NaN;
    const float A = c1 / c0, B = c2 / c0, C = c3 / c0;
    const float sqA = A * A;
    // Shifting x by A / 3 removes the square term and leaves y^3 + 3py + 2q, where the sign of D
    // decides the number of real roots.
    const float p = (1.0f / 3) * (-(1.0f / 3) * sqA + B);
    const float q = (1.0f / 2) * ((2.0f / 27) * A * sqA - (1.0f / 3) * A * B + C);
    const float cbP = p * p * p;
    const float D = q * q + cbP;
    int count;
    if (IsZero(D)) {
        if (IsZero(q)) {
            s0 = 0;
            count = 1;
        } else {
            const float u = CubeRoot(-q);
            s0 = 2 * u;
            s1 = -u;
            count = 2;
        }
    } else if (D < 0) {
        // D below zero means p is negative and q * q is less than -cbP, so the square roots and
        // acos stay in range. For 1, -6, 11, -6: p = -1/3 and q = 0 give y = 1, 0, -1, and the
        // shift by -2 makes them 3, 2, 1.
        const float phi = (1.0f / 3) * std::acos(-q / std::sqrt(-cbP));
        const float t = 2 * std::sqrt(-p);
        constexpr float Pi = 3.14159265f;
        s0 = t * std::cos(phi);
        s1 = -t * std::cos(phi + Pi / 3);
        s2 = -t * std::cos(phi - Pi / 3);
        count = 3;
    } else {
        const float sqrtD = std::sqrt(D);
        s0 = CubeRoot(sqrtD - q) - CubeRoot(sqrtD + q);
        count = 1;
    }
    const float sub = (1.0f / 3) * A;
    if (count > 0) s0 -= sub;
    if (count > 1) s1 -= sub;
    if (count > 2) s2 -= sub;
    return count;
}

int Ballistics::SolveQuartic(float c0, float c1, float c2, float c3, float c4, std::array<float, 4>& s) {
    s = {NaN, NaN, NaN, NaN};
    const float A = c1 / c0, B = c2 / c0, C = c3 / c0, D = c4 / c0;
    const float sqA = A * A;
    const float p = -(3.0f / 8) * sqA + B;
    const float q = (1.0f / 8) * sqA * A - (1.0f / 2) * A * B + C;
    const float r = -(3.0f / 256) * sqA * sqA + (1.0f / 16) * sqA * B - (1.0f / 4) * A * C + D;
    int count = 0;
    if (IsZero(r)) {
        count = SolveCubic(1, 0, p, q, s[0], s[1], s[2]);
    } else {
        float z = NaN, unused1 = NaN, unused2 = NaN;
        // A root z of this cubic splits the quartic into y^2 + vy + z - u and y^2 - vy + z + u.
        // For p = -5, q = 0, r = 4, z = 2 gives u = 0 and v = 3, and so the roots -1, -2, 2 and 1.
        SolveCubic(1, -(1.0f / 2) * p, -r, (1.0f / 2) * r * p - (1.0f / 8) * q * q, z, unused1, unused2);
        float u = z * z - r;
        float v = 2 * z - p;
        // Rounding can push a zero slightly below zero, which would pass for a case without real
        // roots; hence IsZero comes first, here and for v.
        if (IsZero(u))
            u = 0;
        else if (u > 0)
            u = std::sqrt(u);
        else
            return 0;
        if (IsZero(v))
            v = 0;
        else if (v > 0)
            v = std::sqrt(v);
        else
            return 0;
        // The product of the two quadrics needs 2uv = q. Both square roots are positive, so v has
        // to carry the sign of q.
        if (q < 0) v = -v;
        float a0 = NaN, a1 = NaN;
        const int first = SolveQuadric(1, v, z - u, a0, a1);
        if (first > 0) s[0] = a0;
        if (first > 1) s[1] = a1;
        float b0 = NaN, b1 = NaN;
        const int second = SolveQuadric(1, -v, z + u, b0, b1);
        count = first;
        if (second > 0) s[static_cast<std::size_t>(count++)] = b0;
        if (second > 1) s[static_cast<std::size_t>(count++)] = b1;
    }
    // Undoes the shift by A / 4 that removed the cubic term; slots past the count stay NaN.
    const float sub = (1.0f / 4) * A;
    for (int i = 0; i < count; ++i)
        s[static_cast<std::size_t>(i)] -= sub;
    return count;
}

}  // namespace game

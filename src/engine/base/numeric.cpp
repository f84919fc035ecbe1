/*
 * Rounding, saturating conversion and interpolation helpers without any state. The integer
 * conversions all end in SaturatingTruncate, so out-of-range input is settled in one place, and
 * the wrapping helpers build on Repeat, which in turn relies on Clamp.
 */
#include "engine/base/numeric.h"

#include <cmath>
#include <limits>

namespace engine {

namespace {

// Truncates in the source type and compares against the integer limits as that type can hold
// them exactly: 2^31 and 2^63 are powers of two, so the upper test is exact in float and double.
template <typename Int, typename Real>
Int SaturatingTruncate(Real value) {
    // NaN fails both comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(value)) return 0;
    const Real truncated = std::trunc(value);
    const Real upper = std::ldexp(Real{1}, std::numeric_limits<Int>::digits);  // 2^31 or 2^63
    if (truncated >= upper) return std::numeric_limits<Int>::max();
    // Strictly less, because the lower limit itself fits the integer and can be cast.
    if (truncated < -upper) return std::numeric_limits<Int>::min();
    return static_cast<Int>(truncated);
}

}  // namespace

float RoundHalfEven(float value) {
    // Follows the current floating-point rounding mode, which is half to even by default.
    return std::nearbyint(value);
}
double RoundHalfEven(double value) {
    return std::nearbyint(value);
}
std::int32_t RoundToInt(float value) {
    return ToInt32(std::nearbyint(value));
}
std::int32_t FloorToInt(float value) {
    return ToInt32(std::floor(value));
}
std::int32_t CeilToInt(float value) {
    return ToInt32(std::ceil(value));
}

std::int32_t ToInt32(float value) {
    return SaturatingTruncate<std::int32_t>(value);
}
std::int32_t ToInt32(double value) {
    return SaturatingTruncate<std::int32_t>(value);
}
std::int64_t ToInt64(float value) {
    return SaturatingTruncate<std::int64_t>(value);
}
std::int64_t ToInt64(double value) {
    return SaturatingTruncate<std::int64_t>(value);
}

float Clamp(float value, float min, float max) {
    // A NaN value fails both tests and comes back as NaN.
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

std::int32_t Clamp(std::int32_t value, std::int32_t min, std::int32_t max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

float Clamp01(float value) {
    return Clamp(value, 0.0f, 1.0f);
}
float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}

float InverseLerp(float a, float b, float value) {
    if (a == b) return 0.0f;
    return Clamp01((value - a) / (b - a));
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float Repeat(float t, float length) {
    // floor makes negative input wrap upward: -1 with length 3 gives -1 + 3 = 2. The clamp catches
    // results that rounding pushes just outside the range.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float PingPong(float t, float length) {
    // For t = 5 and length 3 the wrapped value is 5 and the result 3 - 2 = 1.
    const float wrapped = Repeat(t, length * 2.0f);
    return length - std::fabs(wrapped - length);
}

float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    // From 10 to 350 the wrapped 340 becomes -20; exactly half a turn stays +180.
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

bool Approximately(float a, float b) {
    const float relative = 1e-6f * std::fmax(std::fabs(a), std::fabs(b));
    // Without this floor two zeros would compare 0 < 0 and count as different.
    const float floor = std::numeric_limits<float>::denorm_min() * 8.0f;
    return std::fabs(b - a) < std::fmax(relative, floor);
}

float Sign(float value) {
    return value >= 0.0f ? 1.0f : -1.0f;
}

}  // namespace engine

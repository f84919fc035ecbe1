#pragma once
#include <cstdint>

namespace engine {

// Scalar helpers with the rounding and conversion rules that the game's numbers rely on. Every
// float overload computes in float; nothing is widened on the way.

/// Nearest integral value, a half going to the even neighbour (2.5 gives 2, 3.5 gives 4).
float RoundHalfEven(float value);
/// Nearest integral value, a half going to the even neighbour.
double RoundHalfEven(double value);
/// RoundHalfEven converted with ToInt32, so NaN gives 0 and overflow saturates.
std::int32_t RoundToInt(float value);
/// The largest integer not above the value, saturating; NaN gives 0.
std::int32_t FloorToInt(float value);
/// The smallest integer not below the value, saturating; NaN gives 0.
std::int32_t CeilToInt(float value);

/// Truncates toward zero; NaN gives 0 and values beyond the range give its nearer limit.
std::int32_t ToInt32(float value);
/// Truncates toward zero; NaN gives 0 and values beyond the range give its nearer limit.
std::int32_t ToInt32(double value);
/// Truncates toward zero; NaN gives 0 and values beyond the range give its nearer limit.
std::int64_t ToInt64(float value);
/// Truncates toward zero; NaN gives 0 and values beyond the range give its nearer limit.
std::int64_t ToInt64(double value);

/// The value limited to min..max; min wins when the bounds are crossed.
float Clamp(float value, float min, float max);
/// The value limited to min..max; min wins when the bounds are crossed.
std::int32_t Clamp(std::int32_t value, std::int32_t min, std::int32_t max);
/// The value limited to 0..1.
float Clamp01(float value);
/// a + (b - a) * t with t limited to 0..1.
float Lerp(float a, float b, float t);
/// a + (b - a) * t for any t.
float LerpUnclamped(float a, float b, float t);
/// Where value lies between a and b, limited to 0..1; 0 when a equals b.
float InverseLerp(float a, float b, float value);
/// current moved toward target by at most maxDelta, never past it.
float MoveTowards(float current, float target, float maxDelta);
/// t wrapped into 0..length (a loop of that length).
float Repeat(float t, float length);
/// t bounced back and forth between 0 and length.
float PingPong(float t, float length);
/// The shortest signed difference from current to target in degrees, in -180..180.
float DeltaAngle(float current, float target);
/// True when a and b differ by less than a millionth of the larger, or by a few denormals.
bool Approximately(float a, float b);
/// 1 for zero and positive values, -1 for negative ones.
float Sign(float value);

}  // namespace engine

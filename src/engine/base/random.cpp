#include "engine/base/random.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Random::Seed(std::uint32_t seed) {
    // The seed is spread over the state by the multiplier of a 32-bit Mersenne twister's
    // initialisation, so that nearby seeds give unrelated sequences.
    state.s0 = seed;
    state.s1 = state.s0 * 1812433253u + 1u;
    state.s2 = state.s1 * 1812433253u + 1u;
    state.s3 = state.s2 * 1812433253u + 1u;
}

std::uint32_t Random::NextBits() {
    std::uint32_t t = state.s0 ^ (state.s0 << 11);
    state.s0 = state.s1;
    state.s1 = state.s2;
    state.s2 = state.s3;
    state.s3 = state.s3 ^ (state.s3 >> 19) ^ t ^ (t >> 8);
    return state.s3;
}

std::int32_t Random::Range(std::int32_t min, std::int32_t max) {
    if (max <= min) return min;
    std::uint32_t span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<std::int32_t>(static_cast<std::int64_t>(min) + NextBits() % span);
}

float Random::Value() {
    // 23 bits over [0, 1], both ends reachable.
    return static_cast<float>(NextBits() & 0x7fffffu) / static_cast<float>(0x7fffffu);
}

float Random::Range(float min, float max) {
    float t = Value();
    float value = min + (max - min) * t;
    // Rounding may step past an end; the range includes both and no more.
    float low = std::min(min, max), high = std::max(min, max);
    return std::clamp(value, low, high);
}

void Random::InsideUnitCircle(float& x, float& y) {
    float angle = Value() * 6.28318530718f;
    float radius = std::sqrt(Value());
    x = std::cos(angle) * radius;
    y = std::sin(angle) * radius;
}

}  // namespace engine

#pragma once
#include <cstdint>

namespace engine {

/// The engine's seedable random source (xorshift128). Integer ranges exclude the top and give the
/// minimum when empty; real ranges include both ends. Every draw is one call, so two draws never
/// share an expression.
class Random {
public:
    explicit Random(std::uint32_t seed = 0) { Seed(seed); }
    void Seed(std::uint32_t seed);

    /// The next raw 32 bits.
    std::uint32_t NextBits();
    /// An integer in [min, max); min when max <= min.
    std::int32_t Range(std::int32_t min, std::int32_t max);
    /// A real in [min, max], either way round.
    float Range(float min, float max);
    /// A real in [0, 1].
    float Value();
    /// A point inside the unit circle, as x and y.
    void InsideUnitCircle(float& x, float& y);

    struct State {
        std::uint32_t s0, s1, s2, s3;
        bool operator==(const State&) const = default;
    };
    State GetState() const { return state; }
    void SetState(const State& value) { state = value; }

private:
    State state{};
};

}  // namespace engine

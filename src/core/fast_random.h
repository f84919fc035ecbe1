#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

namespace game {

/// The seeded generator behind every choice that a replayed run must repeat: stage generation,
/// loot, spawns and the shuffles of generated content. It is Marsaglia's xorshift with 128 bits
/// of state, and its sequence is part of the game: saved runs keep their seed and stages are
/// rebuilt from it, so every draw below is exact to the bit.
class FastRandom {
public:
    static constexpr uint32_t Y = 842502087u;
    static constexpr uint32_t Z = 3579807591u;
    static constexpr uint32_t W = 273326509u;
    static constexpr double REAL_UNIT_INT = 1.0 / (2147483647.0 + 1.0);
    static constexpr double REAL_UNIT_UINT = 1.0 / (4294967295.0 + 1.0);

    /// Seeded from the system tick count: not reproducible.
    FastRandom()
        : FastRandom(static_cast<int32_t>(
              static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now().time_since_epoch())
                                        .count()))) {}
    explicit FastRandom(int32_t seed) { Reinitialise(seed); }

    /// Restarts the sequence. The pending bits of `NextBool` survive: seeded sequences rely on it.
    void Reinitialise(int32_t seed) {
        x = static_cast<uint32_t>(seed);
        y = Y;
        z = Z;
        w = W;
    }

    /// 0 to 2147483646; a draw of 2147483647 is drawn again.
    int32_t Next() {
        for (;;) {
            Step();
            uint32_t r = w & 0x7FFFFFFFu;
            if (r != 0x7FFFFFFFu) return static_cast<int32_t>(r);
        }
    }

    /// 0 to upperBound - 1, and 0 for a bound of 0 (which still takes a step).
    int32_t Next(int32_t upperBound) {
        if (upperBound < 0) throw std::out_of_range("upperBound must be >=0");
        Step();
        return static_cast<int32_t>(REAL_UNIT_INT * static_cast<double>(w & 0x7FFFFFFFu) * upperBound);
    }

    /// lowerBound to upperBound - 1, and lowerBound when both are equal.
    int32_t Next(int32_t lowerBound, int32_t upperBound) {
        if (upperBound < lowerBound) throw std::out_of_range("upperBound must be >=lowerBound");
        Step();
        int32_t range =
            static_cast<int32_t>(static_cast<uint32_t>(upperBound) - static_cast<uint32_t>(lowerBound));
        if (range >= 0)
            return lowerBound +
                   static_cast<int32_t>(REAL_UNIT_INT * static_cast<double>(w & 0x7FFFFFFFu) * range);
        int64_t wide = static_cast<int64_t>(upperBound) - static_cast<int64_t>(lowerBound);
        auto offset =
            static_cast<int64_t>(REAL_UNIT_UINT * static_cast<double>(w) * static_cast<double>(wide));
        return static_cast<int32_t>(static_cast<int64_t>(lowerBound) + offset);
    }

    /// [0, 1) in steps of 2^-31.
    double NextDouble() {
        Step();
        return REAL_UNIT_INT * static_cast<double>(w & 0x7FFFFFFFu);
    }

    /// 0 to 2147483647; unlike `Next()` the top value is not drawn again.
    int32_t NextInt() {
        Step();
        return static_cast<int32_t>(w & 0x7FFFFFFFu);
    }

    uint32_t NextUInt() {
        Step();
        return w;
    }

    /// Four bytes a step, lowest byte of each word first.
    void NextBytes(std::span<uint8_t> buffer) {
        size_t i = 0;
        while (i + 4 <= buffer.size()) {
            Step();
            for (int b = 0; b < 4; ++b)
                buffer[i++] = static_cast<uint8_t>(w >> (8 * b));
        }
        if (i < buffer.size()) {
            Step();
            for (int b = 0; i < buffer.size(); ++b)
                buffer[i++] = static_cast<uint8_t>(w >> (8 * b));
        }
    }

    /// One step serves 32 calls, which read one word from its highest bit down; a 0 bit is true.
    bool NextBool() {
        if (bitMask == 1) {
            Step();
            bitBuffer = w;
            bitMask = 0x80000000u;
            return (bitBuffer & bitMask) == 0;
        }
        bitMask >>= 1;
        return (bitBuffer & bitMask) == 0;
    }

    /// One of 0, 0.0001, ..., 0.9999.
    float NextUnitFloat() {
        Step();
        auto k = static_cast<int32_t>(REAL_UNIT_INT * static_cast<double>(w & 0x7FFFFFFFu) * 10000.0);
        return static_cast<float>(k) / 10000.0f;
    }

    /// Both ends included; min above max is allowed and gives a value between them.
    float Range(float min, float max) {
        float unit = NextUnitFloat();
        float span = max - min;
        float scaled = span * unit;
        return scaled + min;
    }

    /// min to max - 1.
    int32_t Range(int32_t min, int32_t max) {
        int32_t span = static_cast<int32_t>(static_cast<uint32_t>(max) - static_cast<uint32_t>(min));
        return min + Next(span);
    }

    /// A random element, or the default value without a step for an empty collection.
    template <typename T>
    T Pick(const std::vector<T>& list) {
        if (list.empty()) return T{};
        return list[static_cast<size_t>(Next(static_cast<int32_t>(list.size())))];
    }
    template <typename T>
    T Pick(std::span<const T> list) {
        if (list.empty()) return T{};
        return list[static_cast<size_t>(Next(static_cast<int32_t>(list.size())))];
    }

    struct State {
        uint32_t x, y, z, w;
        bool operator==(const State&) const = default;
    };
    State GetState() const { return {x, y, z, w}; }

private:
    void Step() {
        uint32_t t = x ^ (x << 11);
        x = y;
        y = z;
        z = w;
        w = (w ^ (w >> 19)) ^ (t ^ (t >> 8));
    }

    uint32_t x = 0, y = Y, z = Z, w = W;
    uint32_t bitBuffer = 0;
    uint32_t bitMask = 1;
};

}  // namespace game

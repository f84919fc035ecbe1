#pragma once
#include "core/fast_random.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {
class Random;
}

namespace game {

/// A weight for weighted picks.
class IFrequency {
public:
    virtual ~IFrequency() = default;
    virtual float Frequency() const = 0;
};

/// An item paired with its weight: loot tables, drop rates, mixes of enemies.
template <typename T>
struct FrequencyOf : IFrequency {
    FrequencyOf() = default;
    FrequencyOf(T item, float frequency) : Item(std::move(item)), frequency(frequency) {}
    float Frequency() const override { return frequency; }

    T Item{};
    float frequency = 1.0f;
};

namespace random_detail {
template <typename T>
concept PointerLike = requires(const T& value) {
    *value;
    static_cast<bool>(value);
};
}  // namespace random_detail

/// The weight of an element, whether it is held by value or by pointer.
template <typename T>
float FrequencyOfElement(const T& element) {
    if constexpr (random_detail::PointerLike<T>)
        return element ? element->Frequency() : 0.0f;
    else
        return element.Frequency();
}

namespace Util {

/// The engine's random source: the application's when one runs, else a process-wide one. For
/// choices that need not reproduce.
engine::Random& EngineRandom();
/// Seeded from the tick count; for callers that were given no generator. Not reproducible.
FastRandom& SharedRandom();
/// The clock-seeded generator of the shuffles without a generator.
FastRandom& SystemRandom();

/// New runs take their seeds from a stream of their own, so that what one stage draws (dressing,
/// offsets, spawns) never moves the seed of the run after it. The game seeds the stream once at
/// start-up; without that it starts from the engine's random source when first used.
void SeedRunSeeds(uint32_t seed);
/// The seed of a new run or home-base visit, anywhere in the range of int.
int32_t NewRunSeed();

/// A draw of the engine's random source: an integer in [min, max), a real in [min, max].
int32_t EngineRange(int32_t min, int32_t max);
float EngineRange(float min, float max);

/// An element at an engine-random position, or the default value for an empty list.
template <typename T>
T PickAtRandom(const std::vector<T>& list) {
    if (list.empty()) return T{};
    return list[static_cast<size_t>(EngineRange(0, static_cast<int32_t>(list.size())))];
}

/// A clip at an engine-random position of a list that the caller knows is not empty.
template <typename Clip>
const Clip& PickClip(const std::vector<Clip>& clips) {
    return clips[static_cast<size_t>(EngineRange(0, static_cast<int32_t>(clips.size())))];
}

/// Weighted pick over the first maxCount elements (all when negative). Returns the position of
/// the chosen element, or nothing. A draw of exactly 0 picks a first element of weight 0.
template <typename List>
std::optional<size_t> PickPositionByFrequency(const List& items, FastRandom* rnd, int32_t maxCount = -1);

/// The chosen element itself, or nullptr.
template <typename List>
const typename List::value_type* PickByFrequency(const List& items, FastRandom* rnd, int32_t maxCount = -1) {
    auto position = PickPositionByFrequency(items, rnd, maxCount);
    return position ? &items[*position] : nullptr;
}

/// The position of a weighted pick over the whole list, or -1.
template <typename List>
int32_t PickIndexByFrequency(const List& items, FastRandom* rnd) {
    auto position = PickPositionByFrequency(items, rnd, -1);
    return position ? static_cast<int32_t>(*position) : -1;
}

/// Shuffles the first `count` elements in place (all by default): c elements take c - 1 draws.
template <typename T>
void Shuffle(std::vector<T>& list, FastRandom& rnd, size_t count = SIZE_MAX) {
    size_t n = std::min(count, list.size());
    while (n > 1) {
        auto k = static_cast<size_t>(rnd.Next(static_cast<int32_t>(n)));
        --n;
        std::swap(list[k], list[n]);
    }
}
template <typename T>
void Shuffle(std::vector<T>& list, size_t count = SIZE_MAX) {
    Shuffle(list, SystemRandom(), count);
}

/// Splits targetSum over weighted slots: the weights are jittered, the slots visited in a
/// shuffled order, and each slot's rounding error carried on to the next. The results always add
/// up to targetSum. When every weight is 0 the same draws are made and the last slot of the
/// shuffled order takes the whole sum.
std::vector<int32_t> WeightedRandomDistribute(const std::vector<float>& frequencies, float frequencyJitter,
                                              int32_t targetSum, std::vector<int32_t>* results = nullptr,
                                              FastRandom* rnd = nullptr,
                                              const std::vector<float>* min = nullptr,
                                              const std::vector<float>* max = nullptr);

}  // namespace Util

class GraphTrack;

/// Running sums of the minimum and the maximum of integer ranges: the world summaries add up the
/// per-stage ranges of their graphs with it.
struct RangeSum {
    int32_t Min = 0;
    int32_t Max = 0;
    int32_t Avg() const { return (Min + Max) / 2; }
    void Add(int32_t min, int32_t max) {
        Min += min;
        Max += max;
    }
    /// The minimum and the maximum of the track at step n, each rounded half to even.
    void Add(const GraphTrack& track, int32_t n);
    void Reset() { Min = Max = 0; }
    std::string ToString() const;
};

/// Integers drawn so that their running sum is steered towards a target.
class TargetedSumRandom {
public:
    explicit TargetedSumRandom(float correctionFactor, std::shared_ptr<FastRandom> rnd = nullptr);
    int32_t UnbiasedRange(int32_t min, int32_t max);
    int32_t RangeAvg(int32_t min, int32_t max);
    int32_t RangeTargeted(int32_t min, int32_t max);

    std::shared_ptr<FastRandom> rnd;
    int32_t Sum = 0;
    float CorrectionPower = 1;
    int32_t Target = 0;
};

// Templates.

template <typename List>
std::optional<size_t> Util::PickPositionByFrequency(const List& items, FastRandom* rnd, int32_t maxCount) {
    if (maxCount == 0) return std::nullopt;
    size_t limit = maxCount < 0 ? items.size() : std::min(items.size(), static_cast<size_t>(maxCount));
    float sum = 0;
    for (size_t i = 0; i < limit; ++i)
        sum += FrequencyOfElement(items[i]);
    float r = rnd ? rnd->Range(0.0f, sum) : EngineRange(0.0f, sum);
    float running = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        running += FrequencyOfElement(items[i]);
        if (r <= running) return i;
        if (maxCount >= 0 && i + 1 == limit) return i;
    }
    return std::nullopt;
}

}  // namespace game

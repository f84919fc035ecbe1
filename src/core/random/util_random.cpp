/*
 * Supplies the game's random generators and the draws built on them: run seeds, weighted splits of
 * a whole sum, and ranges that steer a running sum towards a target. While an application exists,
 * the generators come from it or take their seed from its random source; otherwise clock-seeded
 * function statics stand in, except for run seeds, which need the application. SeedRunSeeds must
 * precede the first NewRunSeed to fix the sequence from its start. TargetedSumRandom keeps its
 * sums from draw to draw, so the order of its calls affects the results.
 */
#include "core/random/util_random.h"

#include "core/graph.h"
#include "core/util.h"
#include "engine/base/numeric.h"
#include "engine/base/random.h"
#include "engine/scene/application.h"

#include <fmt/format.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <numeric>
#include <optional>

namespace game {
namespace {

int32_t TickCount() {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    // Keeps the low 32 bits of the count, so the value wraps after about 49.7 days and can be
    // negative; as a seed it needs no order.
    return static_cast<int32_t>(static_cast<uint32_t>(ms.count()));
}

}  // namespace

engine::Random& Util::EngineRandom() {
    if (engine::Application::Exists()) return engine::Application::Current().GetRandom();
    static engine::Random fallback(static_cast<uint32_t>(TickCount()));
    return fallback;
}

namespace {

/// A generator that lives as long as the application, seeded from the application's random source
/// when it is first used (without drawing from it): a game seeded from the clock never repeats it,
/// and one started with a seed replays it.
template <int Kind>
struct AppGenerator {
    std::optional<FastRandom> random;
    FastRandom& Get() {
        if (!random) {
            const engine::Random::State state = engine::Application::Current().GetRandom().GetState();
            // Adding Kind gives the shared and the system generator different seeds even when both
            // are first used at the same engine state.
            random.emplace(static_cast<int32_t>((state.s0 ^ state.s1 * 31u ^ state.s2 * 131u ^ state.s3) +
                                                static_cast<std::uint32_t>(Kind)));
        }
        return *random;
    }
};

/// The stream of run seeds; empty until seeded or first used.
struct RunSeeds {
    std::optional<engine::Random> random;
};

}  // namespace

void Util::SeedRunSeeds(uint32_t seed) {
    // Apart from the engine's own stream of the same seed: the first run's seed is not the first
    // number that stream gives.
    engine::AppStatic<RunSeeds>().random.emplace(seed ^ 0x9E3779B9u);
}

int32_t Util::NewRunSeed() {
    auto& seeds = engine::AppStatic<RunSeeds>();
    // Seeds only an empty stream, so a seed set through SeedRunSeeds is kept.
    if (!seeds.random) {
        const engine::Random::State state = engine::Application::Current().GetRandom().GetState();
        seeds.random.emplace(state.s0 ^ state.s1 * 31u ^ state.s2 * 131u ^ state.s3);
    }
    return seeds.random->Range(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
}

FastRandom& Util::SharedRandom() {
    if (engine::Application::Exists()) return engine::AppStatic<AppGenerator<0>>().Get();
    static FastRandom shared(TickCount());
    return shared;
}

FastRandom& Util::SystemRandom() {
    if (engine::Application::Exists()) return engine::AppStatic<AppGenerator<1>>().Get();
    // The mask keeps 31 bits, so the seed is never negative.
    static FastRandom system(
        static_cast<int32_t>(std::chrono::system_clock::now().time_since_epoch().count() & 0x7FFFFFFF));
    return system;
}

int32_t Util::EngineRange(int32_t min, int32_t max) {
    return EngineRandom().Range(min, max);
}
float Util::EngineRange(float min, float max) {
    return EngineRandom().Range(min, max);
}

std::vector<int32_t> Util::WeightedRandomDistribute(const std::vector<float>& frequencies,
                                                    float frequencyJitter, int32_t targetSum,
                                                    std::vector<int32_t>* results, FastRandom* rnd,
                                                    const std::vector<float>* min,
                                                    const std::vector<float>* max) {
    if (frequencies.empty()) throw engine::Error("WeightedRandomDistribute needs at least one frequency");
    FastRandom own;
    FastRandom& random = rnd ? *rnd : own;
    std::vector<float> weights = frequencies;
    size_t n = weights.size();
    float sum = 0;
    float jitter = 2.0f * frequencyJitter;
    for (size_t i = 0; i < n; ++i) {
        if (jitter != 0) {
            float unit = random.NextUnitFloat();
            // Scales the weight by a factor around 1: a frequencyJitter of 0.25 gives factors from
            // 0.75 to 1.25.
            weights[i] *= jitter * (unit - 0.5f) + 1.0f;
            if (min && i < min->size()) weights[i] = std::max(weights[i], (*min)[i]);
            if (max && i < max->size()) weights[i] = std::min(weights[i], (*max)[i]);
        }
        sum += weights[i];
    }
    std::vector<int32_t> own_results;
    std::vector<int32_t>& out = results ? *results : own_results;
    out.assign(n, 0);
    std::vector<int32_t> order(n);
    std::iota(order.begin(), order.end(), 0);
    // The slot that comes last takes whatever rounding leaves over, so a random order keeps that
    // from always falling to the same index.
    Shuffle(order, random);

    int32_t remaining = targetSum;
    float carry = 0;
    // With nothing to weigh by (every spawn tile full), the last slot takes the whole sum rather
    // than every slot dividing by zero.
    bool weighable = sum != 0;
    for (size_t i = 0; i + 1 < n; ++i) {
        auto k = static_cast<size_t>(order[i]);
        if (!weighable) {
            out[k] = 0;
            continue;
        }
        // Carries the rounding error on to the next slot. Three equal weights and a target of 10
        // give 3.33, rounded to 3, then 0.33 + 3.33 = 3.67, rounded to 4, and the last slot gets
        // the remaining 3.
        carry += weights[k] / sum * static_cast<float>(targetSum);
        // The carry can drop below zero after rounding up, and a jitter above 1 can turn a weight
        // negative; a slot still gets no less than 0 from this step.
        int32_t v = std::max(engine::ToInt32(std::nearbyint(static_cast<double>(carry))), 0);
        // Rounding up may ask for more than is left, so the share is capped to keep the total at
        // the target.
        out[k] = std::min(v, remaining);
        remaining -= out[k];
        carry -= static_cast<float>(v);
    }
    out[static_cast<size_t>(order[n - 1])] = remaining;
    int32_t total = 0;
    for (int32_t value : out)
        total += value;
    if (total != targetSum)
        Panic(fmt::format(
            "Weighted distribution failed! Supposed to be {} of whatever, but there was actually {}",
            targetSum, total));
    return out;
}

void RangeSum::Add(const GraphTrack& track, int32_t n) {
    // Rounds each track's value before adding, so the sums are made of whole amounts and can
    // differ from a rounded total.
    Min += engine::ToInt32(std::nearbyint(track.GetMinAt(n, false)));
    Max += engine::ToInt32(std::nearbyint(track.GetMaxAt(n, false)));
}

std::string RangeSum::ToString() const {
    return fmt::format("{} / {} / {}", Min, Avg(), Max);
}

TargetedSumRandom::TargetedSumRandom(float correctionFactor, std::shared_ptr<FastRandom> rnd)
    : rnd(rnd ? std::move(rnd) : std::make_shared<FastRandom>()), CorrectionPower(correctionFactor) {}

int32_t TargetedSumRandom::UnbiasedRange(int32_t min, int32_t max) {
    int32_t r = rnd->Next(min, max);
    // Raises Sum but not Target, so later targeted draws make up for this one.
    Sum += r;
    return r;
}

int32_t TargetedSumRandom::RangeAvg(int32_t min, int32_t max) {
    // Moves the target by the midpoint first, so that an even history leaves the draw centred on
    // the range; the halving drops any fraction.
    Target += (min + max) / 2;
    return RangeTargeted(min, max);
}

// Narrows the range as the sum strays from its target, and centres it on the amount still lacking.
// For 0 to 8 with Sum 6, Target 8 and CorrectionPower 1, the error is 2 / 8 = 0.25, the half-width
// 3 and the centre 2, so the draw runs from 0 to 5.
int32_t TargetedSumRandom::RangeTargeted(int32_t min, int32_t max) {
    int32_t numerator = Sum + (min + max) / 2 - Target;
    float error = std::fabs(static_cast<float>(numerator) / static_cast<float>(max - min));
    float a = std::pow(error + 1.0f, CorrectionPower) - 1.0f;
    float spread = (1.0f - engine::Clamp01(a)) * 0.5f;
    int32_t half = engine::ToInt32(spread * static_cast<float>(max - min));
    int32_t centre = Target - Sum;
    // The centre can lie outside the requested range when the sum is far off; clamping both ends
    // keeps the draw within min and max.
    int32_t lo = engine::Clamp(centre - half, min, max);
    int32_t hi = engine::Clamp(centre + half, min, max);
    int32_t r = rnd->Next(lo, hi);
    Sum += r;
    return r;
}

}  // namespace game

/*
 * Pins down the number sequences the game relies on: the generator itself, the weighted picks and
 * shuffles that draw from it, and the seeds handed to runs. Several tests run a twin generator
 * from the same seed, make on it the draws they expect a call to take, and compare GetState() at
 * the end. Equal states show that the call took exactly that many steps, so an extra or a missing
 * draw fails even where the returned values look right. The run seed test at the end builds its
 * own engine application instead.
 */
#include "core/fast_random.h"
#include "core/random/util_random.h"
#include "engine/base/random.h"
#include "engine/scene/application.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numeric>
#include <vector>

namespace game {
namespace {

// The expected words and draws are literals, so a changed seeding or step fails here even when two
// generators still agree with each other. The seed is the first state word; the other three are
// fixed.
TEST(FastRandom, SeedZeroGivesTheKnownSequence) {
    FastRandom rnd(0);
    EXPECT_EQ(rnd.GetState(), (FastRandom::State{0, 842502087u, 3579807591u, 273326509u}));
    std::vector<int32_t> drawn;
    for (int i = 0; i < 5; ++i)
        drawn.push_back(rnd.Next(100));
    EXPECT_EQ(drawn, (std::vector<int32_t>{12, 23, 43, 89, 43}));
}

TEST(FastRandom, SameSeedSameSequenceAndReinitialiseRestartsAllButBits) {
    FastRandom a(1234), b(1234);
    for (int i = 0; i < 50; ++i) {
        // Both sides must make the same calls in the same order, since each kind of draw moves the
        // shared state or the pending bits.
        EXPECT_EQ(a.Next(), b.Next());
        EXPECT_EQ(a.NextDouble(), b.NextDouble());
        EXPECT_EQ(a.NextBool(), b.NextBool());
        EXPECT_EQ(a.Range(-3.0f, 7.0f), b.Range(-3.0f, 7.0f));
    }
    FastRandom fresh(77);
    FastRandom reused(5);
    reused.NextBool();  // takes a word; 31 bits stay pending
    reused.Reinitialise(77);
    EXPECT_EQ(reused.GetState(), fresh.GetState());
    // Next() takes a fresh word and leaves the pending bits alone, so the 31 bits from seed 5 are
    // still there for the NextBool() below.
    EXPECT_EQ(reused.Next(1000), fresh.Next(1000));
    // The pending bits of the old word are used up before a new step.
    auto before = reused.GetState();
    reused.NextBool();
    EXPECT_EQ(reused.GetState(), before);
}

TEST(FastRandom, BoundsAndSteps) {
    FastRandom rnd(9);
    auto state = rnd.GetState();
    EXPECT_EQ(rnd.Next(0), 0);
    EXPECT_NE(rnd.GetState(), state) << "Next(0) still steps";
    EXPECT_EQ(rnd.Next(5, 5), 5);
    EXPECT_EQ(rnd.Range(3, 3), 3);
    // Taken again because the three draws above may have moved the state; the refused calls below
    // must leave this one untouched.
    state = rnd.GetState();
    EXPECT_THROW(rnd.Next(-1), std::out_of_range);
    EXPECT_THROW(rnd.Next(5, 3), std::out_of_range);
    EXPECT_THROW(rnd.Range(5, 3), std::out_of_range);
    EXPECT_EQ(rnd.GetState(), state) << "a refused draw does not step";
    for (int i = 0; i < 2000; ++i) {
        float unit = rnd.NextUnitFloat();
        ASSERT_LT(unit, 1.0f);
        // Unit floats lie on a grid of 10000 steps: 0.1234 gives k = 1234, and dividing back must
        // yield the very same float, not just a near one.
        float k = std::nearbyint(unit * 10000.0f);
        ASSERT_EQ(k / 10000.0f, unit);
        // Float bounds may come in either order, while the integer overloads throw on reversed
        // ones.
        float reversed = rnd.Range(5.0f, 3.0f);
        ASSERT_GE(reversed, 3.0f);
        ASSERT_LE(reversed, 5.0f);
        // The span is 4000000000, more than an int32_t can hold, so the width has to be worked out
        // in a wider type or the result would leave the range.
        int32_t wide = rnd.Next(-2000000000, 2000000000);
        ASSERT_GE(wide, -2000000000);
        ASSERT_LT(wide, 2000000000);
    }
}

TEST(FastRandom, ThirtyTwoBoolsReadOneWordHighestBitFirstInverted) {
    FastRandom rnd(42), copy(42);
    uint32_t word = copy.NextUInt();
    // A set bit reads as false: a word starting 10... gives false, then true. After 32 bools the
    // state equals that of one NextUInt().
    for (int bit = 31; bit >= 0; --bit)
        EXPECT_EQ(rnd.NextBool(), ((word >> bit) & 1u) == 0) << bit;
    EXPECT_EQ(rnd.GetState(), copy.GetState());
}

TEST(WeightedPicks, PickByFrequencyRespectsMaxCountAndZeroWeights) {
    struct Weighted : IFrequency {
        float weight;
        explicit Weighted(float w) : weight(w) {}
        float Frequency() const override { return weight; }
    };
    // The third item would take 100 of 102 parts of the weight if it were counted, so 300 picks
    // without it show that maxCount 2 cuts the list before the weights are summed.
    std::vector<Weighted> items{Weighted(1), Weighted(1), Weighted(100)};
    FastRandom rnd(3);
    auto state = rnd.GetState();
    EXPECT_EQ(Util::PickByFrequency(items, &rnd, 0), nullptr);
    EXPECT_EQ(rnd.GetState(), state) << "maxCount 0 draws nothing";
    for (int i = 0; i < 300; ++i)
        EXPECT_NE(Util::PickByFrequency(items, &rnd, 2), &items[2]);
    std::vector<Weighted> none;
    EXPECT_EQ(Util::PickIndexByFrequency(none, &rnd), -1);
}

TEST(WeightedPicks, DistributeCarriesRoundingAndAlwaysAddsUp) {
    FastRandom rnd(11), replay(11);
    // An even share of 10 is 3.33. The first slot visited rounds down to 3, what it left over
    // lifts the second to 4, and the last takes the 3 that completes 10.
    auto results = Util::WeightedRandomDistribute({1, 1, 1}, 0, 10, nullptr, &rnd);
    std::vector<int32_t> order{0, 1, 2};
    // Slots are visited in shuffled order, so the same shuffle from the same seed is needed to
    // know which result came first.
    Util::Shuffle(order, replay);
    EXPECT_EQ(results[order[0]], 3);
    EXPECT_EQ(results[order[1]], 4);
    EXPECT_EQ(results[order[2]], 3);
    EXPECT_EQ(rnd.GetState(), replay.GetState()) << "no jitter, no draws beyond the shuffle";

    FastRandom jittered(5);
    for (int target : {0, 1, 7, 100, 12345}) {
        // Jitter of 0.4 and a zero weight may move the shares about, but the sum must still hit
        // the target, also for 0 and for targets smaller than the number of slots.
        auto split = Util::WeightedRandomDistribute({0.5f, 3, 0, 1.25f, 9}, 0.4f, target, nullptr, &jittered);
        EXPECT_EQ(std::accumulate(split.begin(), split.end(), 0), target);
    }
}

TEST(WeightedPicks, DistributeOverAllZeroWeightsGivesTheLastShuffledSlotEverything) {
    FastRandom rnd(21), replay(21);
    auto results = Util::WeightedRandomDistribute({0, 0, 0, 0}, 0, 9, nullptr, &rnd);
    std::vector<int32_t> order{0, 1, 2, 3};
    Util::Shuffle(order, replay);
    EXPECT_EQ(results, ([&] {
                  std::vector<int32_t> expected(4, 0);
                  // With no weight to share by, the whole target falls to the slot visited last,
                  // order[3].
                  expected[static_cast<size_t>(order[3])] = 9;
                  return expected;
              }()));
    EXPECT_EQ(rnd.GetState(), replay.GetState());
}

TEST(WeightedPicks, ShufflesTakeCountMinusOneDraws) {
    for (size_t size : {0u, 1u, 2u, 9u}) {
        FastRandom rnd(8), steps(8);
        std::vector<int> list(size);
        std::iota(list.begin(), list.end(), 0);
        Util::Shuffle(list, rnd);
        // Counting from 1 gives size - 1 steps and none for sizes 0 and 1; computing size - 1 on
        // an unsigned 0 would wrap round.
        for (size_t i = 1; i < size; ++i)
            steps.Next();
        EXPECT_EQ(rnd.GetState(), steps.GetState()) << size;
        std::vector<int> sorted = list;
        std::ranges::sort(sorted);
        for (size_t i = 0; i < size; ++i)
            EXPECT_EQ(sorted[i], static_cast<int>(i));
    }
}

}  // namespace
}  // namespace game

// A run's seed must not depend on what the stage before it drew from the engine's source: the
// same start-up seed gives the same run seeds however much was drawn in between.
TEST(RunSeeds, DrawsFromTheEngineSourceDoNotMoveTheNextRunsSeed) {
    // Each call reseeds both sources with 7, so the two lists differ only in how many engine draws
    // lie between the runs.
    auto seedsAfter = [](int drawsBetween) {
        engine::Application app;
        app.GetRandom().Seed(7);
        game::Util::SeedRunSeeds(7);
        std::vector<int32_t> seeds;
        for (int run = 0; run < 3; ++run) {
            for (int i = 0; i < drawsBetween; ++i)
                app.GetRandom().Value();
            seeds.push_back(game::Util::NewRunSeed());
        }
        return seeds;
    };
    const auto quiet = seedsAfter(0);
    EXPECT_EQ(quiet, seedsAfter(50));
    EXPECT_NE(quiet[0], quiet[1]);
    // Nor is the first run's seed the first number of the engine's own stream of that seed.
    engine::Random same(7);
    EXPECT_NE(quiet[0], same.Range(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

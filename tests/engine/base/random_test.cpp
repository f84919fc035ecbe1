/*
 * Checks a seeded generator for repeatable sequences and for the ends of its ranges. All seeds are
 * fixed, so the checks on many draws see the same numbers in every run and do not pass or fail by
 * chance.
 */
#include "engine/base/random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

using namespace engine;

TEST(Random, OneSeedGivesOneSequence) {
    Random a(1234), b(1234), c(1235);
    std::vector<std::uint32_t> first, second, third;
    for (int i = 0; i < 100; ++i) {
        first.push_back(a.NextBits());
        second.push_back(b.NextBits());
        third.push_back(c.NextBits());
    }
    EXPECT_EQ(first, second);
    EXPECT_NE(first, third);
    // The state can be saved and restored mid-sequence.
    const Random::State saved = a.GetState();
    const std::uint32_t next = a.NextBits();
    a.SetState(saved);
    EXPECT_EQ(a.NextBits(), next);
    // Seed 0 does not stall.
    Random zero(0);
    std::set<std::uint32_t> seen;
    for (int i = 0; i < 10; ++i)
        seen.insert(zero.NextBits());
    EXPECT_GT(seen.size(), 5u);
}

TEST(Random, IntegerRangesExcludeTheTopAndGiveTheMinimumWhenEmpty) {
    Random random(7);
    std::set<int> seen;
    for (int i = 0; i < 1000; ++i) {
        const int value = random.Range(-2, 3);
        EXPECT_GE(value, -2);
        EXPECT_LT(value, 3);
        seen.insert(value);
    }
    // From -2 up to but without 3 there are five values, and a thousand draws have to meet them
    // all.
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(random.Range(5, 5), 5);
    EXPECT_EQ(random.Range(5, 2), 5);
    // This range is 4294967295 wide, which does not fit in an int; working out the width in one
    // would overflow.
    const int wide = random.Range(INT32_MIN, INT32_MAX);
    EXPECT_LT(wide, INT32_MAX);
}

TEST(Random, RealRangesIncludeBothEnds) {
    Random random(99);
    // Both start at the opposite end, so the draws have to bring them to where the checks want
    // them.
    float low = 1, high = 0;
    // An even spread puts about 20 of 200000 draws within 0.0001 of either end, enough for both
    // checks below.
    for (int i = 0; i < 200000; ++i) {
        const float value = random.Value();
        EXPECT_GE(value, 0.0f);
        EXPECT_LE(value, 1.0f);
        low = std::min(low, value);
        high = std::max(high, value);
    }
    EXPECT_LT(low, 1e-4f);
    EXPECT_GT(high, 1 - 1e-4f);
    for (int i = 0; i < 1000; ++i) {
        const float value = random.Range(2.0f, -2.0f);  // either way round
        EXPECT_GE(value, -2.0f);
        EXPECT_LE(value, 2.0f);
    }
    EXPECT_EQ(random.Range(3.0f, 3.0f), 3.0f);
    float x = 0, y = 0;
    for (int i = 0; i < 1000; ++i) {
        // Writes the point into x and y. The sum of squares must stay within 1, so corners of the
        // surrounding square are ruled out.
        random.InsideUnitCircle(x, y);
        EXPECT_LE(x * x + y * y, 1.0f + 1e-5f);
    }
}

/*
 * Checks the scalar helpers where plain C++ arithmetic is undefined or surprising: NaN,
 * infinities, values beyond an integer type, halves, equal bounds and wrapped angles. Tables put
 * each input next to its result, and the rounding and conversion rows run through both the float
 * and the double overloads. The conversions have to define a result for every input, since a plain
 * cast of a float that is out of range is undefined behaviour.
 */
#include "engine/base/numeric.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace engine;

namespace {
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
}  // namespace

TEST(Numeric, RoundsHalvesToEven) {
    // 2.5 goes to 2 and 3.5 to 4, the even neighbour each time. 2.4999 and 2.5001 are not halves
    // and go to the nearest, also after narrowing to float.
    const struct {
        double value, rounded;
    } cases[] = {{2.5, 2}, {3.5, 4},    {-2.5, -2},  {-3.5, -4},  {0.5, 0},
                 {1.5, 2}, {2.4999, 2}, {2.5001, 3}, {-0.4, -0.0}};
    for (const auto& [value, rounded] : cases) {
        EXPECT_EQ(RoundHalfEven(value), rounded) << value;
        EXPECT_EQ(RoundHalfEven(static_cast<float>(value)), static_cast<float>(rounded)) << value;
    }
    EXPECT_EQ(RoundToInt(12.5f), 12);
    EXPECT_EQ(RoundToInt(13.5f), 14);
    EXPECT_EQ(RoundToInt(kNaN), 0);
}

TEST(Numeric, ConversionsTruncateAndAreDefinedEverywhere) {
    // 2147483648 is one more than INT32_MAX, so it saturates in 32 bits but fits in 64. Fractions
    // are dropped towards zero: -2.9 gives -2. NaN gives 0.
    const struct {
        float value;
        std::int32_t to32;
        std::int64_t to64;
    } cases[] = {
        {kNaN, 0, 0},
        {kInf, INT32_MAX, INT64_MAX},
        {-kInf, INT32_MIN, INT64_MIN},
        {1e20f, INT32_MAX, INT64_MAX},
        {-1e20f, INT32_MIN, INT64_MIN},
        {2147483648.0f, INT32_MAX, 2147483648},
        {-2147483648.0f, INT32_MIN, -2147483648},
        {2.9f, 2, 2},
        {-2.9f, -2, -2},
        {-0.5f, 0, 0},
    };
    for (const auto& [value, to32, to64] : cases) {
        EXPECT_EQ(ToInt32(value), to32) << value;
        EXPECT_EQ(ToInt64(value), to64) << value;
        EXPECT_EQ(ToInt32(static_cast<double>(value)), to32) << value;
        EXPECT_EQ(ToInt64(static_cast<double>(value)), to64) << value;
    }
    // Doubles hold the limits exactly: the last ones in range convert, one beyond saturates.
    EXPECT_EQ(ToInt32(2147483647.9), INT32_MAX);
    EXPECT_EQ(ToInt32(-2147483648.9), INT32_MIN);
    EXPECT_EQ(ToInt32(-2147483649.0), INT32_MIN);
    EXPECT_EQ(ToInt64(9.3e18), INT64_MAX);
    // Rounds down before converting, so -0.5 gives -1 where truncation would give 0. Infinity and
    // NaN then follow the same rules as above.
    EXPECT_EQ(FloorToInt(-0.5f), -1);
    EXPECT_EQ(CeilToInt(0.1f), 1);
    EXPECT_EQ(FloorToInt(kInf), INT32_MAX);
    EXPECT_EQ(CeilToInt(kNaN), 0);
}

TEST(Numeric, InterpolationStaysInItsBounds) {
    // Lerp holds its factor between 0 and 1, so 7 gives the end value; the unclamped form goes on
    // to 2 + 2 * 2 = 6.
    EXPECT_EQ(Lerp(2, 4, 0.5f), 3);
    EXPECT_EQ(Lerp(2, 4, 7), 4);
    EXPECT_EQ(Lerp(2, 4, -1), 2);
    EXPECT_EQ(LerpUnclamped(2, 4, 2), 6);
    EXPECT_EQ(InverseLerp(2, 4, 3), 0.5f);
    EXPECT_EQ(InverseLerp(2, 4, 9), 1);
    // Equal ends would mean a division by zero; the answer is fixed at 0.
    EXPECT_EQ(InverseLerp(3, 3, 3), 0);
    EXPECT_EQ(Clamp(5.0f, 0.0f, 1.0f), 1);
    EXPECT_EQ(Clamp(-5, 0, 10), 0);
    // NaN passes through and is not replaced by a bound, so a clamp does not rid a value of it.
    EXPECT_TRUE(std::isnan(Clamp01(kNaN)));
    EXPECT_EQ(MoveTowards(0, 10, 3), 3);
    EXPECT_EQ(MoveTowards(0, -10, 3), -3);
    EXPECT_EQ(MoveTowards(9, 10, 3), 10);
}

TEST(Numeric, WrapsAndMeasuresAngles) {
    // Repeat wraps at the length, so 3 of 3 gives 0 and -1 gives 2. PingPong turns back at the
    // length: 4 of 3 runs up to 3 and back to 2, while 3 itself stays 3.
    const struct {
        float t, length, repeat, pingPong;
    } cases[] = {{0, 3, 0, 0}, {4, 3, 1, 2}, {-1, 3, 2, 1}, {7, 3, 1, 1}, {3, 3, 0, 3}, {6, 3, 0, 0}};
    for (const auto& [t, length, repeat, pingPong] : cases) {
        EXPECT_FLOAT_EQ(Repeat(t, length), repeat) << t;
        EXPECT_FLOAT_EQ(PingPong(t, length), pingPong) << t;
    }
    // The result is the signed short way, so 10 to 350 is -20. An exact half turn comes out as
    // +180, also with a full turn added, as in 0 to 540.
    const struct {
        float current, target, delta;
    } angles[] = {{0, 90, 90}, {350, 10, 20}, {10, 350, -20}, {0, 180, 180}, {0, 540, 180}, {720, 0, 0}};
    for (const auto& [current, target, delta] : angles)
        EXPECT_FLOAT_EQ(DeltaAngle(current, target), delta);
}

TEST(Numeric, ComparesApproximatelyAndSigns) {
    EXPECT_TRUE(Approximately(1.0f, 1.0f + 5e-7f));
    EXPECT_FALSE(Approximately(1.0f, 1.00001f));
    // The tolerance grows with the values: half a unit is nothing at a million, while 0.00001 is
    // too much at one. Near zero it shrinks so far that even 1e-40 differs from 0.
    EXPECT_TRUE(Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_TRUE(Approximately(0.0f, 0.0f));
    EXPECT_FALSE(Approximately(0.0f, 1e-40f));
    // Zero counts as positive, and so does negative zero; the result here is 1, not 0.
    EXPECT_EQ(Sign(0), 1);
    EXPECT_EQ(Sign(-0.0f), 1);
    EXPECT_EQ(Sign(-3), -1);
}

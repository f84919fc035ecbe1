/*
 * Pins down the text that numbers turn into, through tables of value, format and expected text.
 * Without a format, floats show about seven digits and doubles the shortest text that reads back.
 * With one, either a pattern of 0 and # places or a standard letter with a count decides the
 * digits, and halves round away from zero in both. The rows are streamed into the failure
 * messages, so a failing one can be told from its neighbours.
 */
#include "engine/base/number_format.h"
#include "engine/base/errors.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

using namespace engine;

TEST(NumberFormat, FloatsShowAboutSevenDigits) {
    // (1.2f - 1) * 100 comes to slightly more than 20, and seven digits hide the excess. From 1e7
    // up and below 0.0001 the text changes to an exponent, and negative zero loses its sign.
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {(1.2f - 1) * 100, "20"},
        {0.1f, "0.1"},
        {-2.5f, "-2.5"},
        {1234567.0f, "1234567"},
        {1e7f, "1E+07"},
        {0.0001f, "0.0001"},
        {0.00001f, "1E-05"},
        {1.0f / 3.0f, "0.3333333"},
        {-0.0f, "0"},
        {std::numeric_limits<float>::max(), "3.402823E+38"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
        {std::numeric_limits<float>::infinity(), "Infinity"},
        {-std::numeric_limits<float>::infinity(), "-Infinity"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(FormatFloat(value), text) << text;
}

TEST(NumberFormat, DoublesShowTheShortestTextThatReadsBack) {
    // 0.1 + 0.2 needs all its 17 digits, because "0.3" would read back as a different double. The
    // upper switch to an exponent comes at 1e15 here, not at 1e7 as for floats.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.1, "0.1"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1.0 / 3.0, "0.3333333333333333"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1E+15"},
        {-1.5e-7, "-1.5E-07"},
        {0.0001, "0.0001"},
        {0.00001, "1E-05"},
        {0, "0"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(FormatDouble(value), text) << text;
    EXPECT_EQ(FormatBool(true), "True");
    EXPECT_EQ(FormatBool(false), "False");
}

TEST(NumberFormat, PatternsRoundHalvesAwayFromZero) {
    // 1.255 is stored as slightly less than that, yet gives 1.26: rounding works on the shortest
    // decimal text, not on the binary value. -0.01 rounds to zero and drops its minus. A # leaves
    // out a zero that a 0 would keep, so 0 with "#" gives no text at all.
    const struct {
        double value;
        const char* format;
        const char* text;
    } cases[] = {
        {0.25, "0.0", "0.3"},
        {-0.25, "0.0", "-0.3"},
        {9.96, "0.0", "10.0"},
        {-0.01, "0.0", "0.0"},
        {2.5, "0", "3"},
        {3.5, "0", "4"},
        {0.5, "0.#", "0.5"},
        {2.0, "0.#", "2"},
        {1.25, "0.##", "1.25"},
        {1.255, "0.##", "1.26"},
        {1.2, "0.00", "1.20"},
        {3, "00", "03"},
        {1234567.891, "#,0", "1,234,568"},
        {999.5, "#,0", "1,000"},
        {0.5, "0%", "50%"},
        {12.5, "0.0s", "12.5s"},
        {0, "#", ""},
    };
    for (const auto& [value, format, text] : cases)
        EXPECT_EQ(FormatNumber(value, format), text) << value << format;
    // A float stands for its seven digits, not for its binary value: 9.95f is 9.9499998...
    EXPECT_EQ(FormatNumber(9.95f, "0.0"), "10.0");
    EXPECT_EQ(FormatNumber(0.25f, "0.0"), "0.3");
    EXPECT_EQ(FormatNumber(1e10f, "0"), "10000000000");
}

TEST(NumberFormat, StandardFormats) {
    // The count after the letter means decimals for N, F and P, but significant digits for G. So
    // 999.999 with G3 rounds to 1000, which no longer fits three digits and turns into 1E+03,
    // while 150 stays as it is.
    const struct {
        double value;
        const char* format;
        const char* text;
    } cases[] = {
        {1234567.5, "N0", "1,234,568"},
        {1234.5, "N2", "1,234.50"},
        {-1234.5, "N0", "-1,235"},
        {2.25, "F1", "2.3"},
        {2, "F2", "2.00"},
        {0.25, "P0", "25 %"},
        {0.125, "P1", "12.5 %"},
        {-0.5, "P0", "-50 %"},
        {1.234, "G3", "1.23"},
        {12.345, "G3", "12.3"},
        {150, "G3", "150"},
        {999.999, "G3", "1E+03"},
        {1234.5678, "G7", "1234.568"},
        {0.5, "G", "0.5"},
    };
    for (const auto& [value, format, text] : cases)
        EXPECT_EQ(FormatNumber(value, format), text) << value << format;
    EXPECT_EQ(FormatNumber(2.5f, "F0"), "3");
}

TEST(NumberFormat, WholeNumbers) {
    // D pads to at least that many digits without counting the minus, so -5 with D3 has three
    // digits after it. Longer numbers are not cut.
    EXPECT_EQ(FormatNumber(5, "D2"), "05");
    EXPECT_EQ(FormatNumber(-5, "D3"), "-005");
    EXPECT_EQ(FormatNumber(123, "D2"), "123");
    // The smallest value has no positive counterpart in 64 bits, so negating it before writing the
    // digits would overflow.
    EXPECT_EQ(FormatNumber(std::int64_t{INT64_MIN}, "D"), "-9223372036854775808");
    EXPECT_EQ(FormatNumber(1234567, "N0"), "1,234,567");
    // A whole number keeps all its digits, where the double 1e15 shows an exponent.
    EXPECT_EQ(FormatNumber(std::int64_t{1'000'000'000'000'000}, "G"), "1000000000000000");
    EXPECT_EQ(FormatNumber(42, "0.0"), "42.0");
}

TEST(NumberFormat, RejectsFormatsItDoesNotKnow) {
    for (const char* format : {"Q", "0.0.0", "", "X2", "N1000", "'0"})
        EXPECT_THROW(FormatNumber(1.0, format), FormatError) << format;
    // D belongs to whole numbers: the same D2 that turns 5 into 05 is refused for the double 1.5.
    EXPECT_THROW(FormatNumber(1.5, "D2"), FormatError);
}

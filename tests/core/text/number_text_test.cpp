/*
 * Checks number parsing at the limits of double and float, and the choice between plain and
 * scientific notation when numbers are written.
 */
#include "core/text/number_text.h"

#include <gtest/gtest.h>

#include <limits>

namespace game {
namespace {

TEST(NumberText, RealsBeyondTheRangeReadAsZeroOrInfinity) {
    const double infinity = std::numeric_limits<double>::infinity();
    const std::string zeros(400, '0');
    const struct {
        std::string text;
        double value;
    } cases[] = {
        {"0." + zeros + "1", 0}, {"-0." + zeros + "1", -0.0},
        {"1" + zeros, infinity}, {"1" + zeros + "e-1", infinity},
        {"0.01e-400", 0},        {"-1e400", -infinity},
    };
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(numtext::ParseDouble(text), value) << text;
        // Texts with an exponent or a minus sign are left out for the table parser.
        if (text.find_first_of("e-") == std::string::npos) EXPECT_EQ(numtext::ParseTableDouble(text), value);
    }
    EXPECT_EQ(numtext::ParseTableFloat("0." + std::string(50, '0') + "1"), 0.0f);
    EXPECT_EQ(numtext::ParseTableFloat("1" + std::string(50, '0')), std::numeric_limits<float>::infinity());
}

TEST(NumberText, GeneralFormIsScientificFromTheFifthDecimal) {
    const struct {
        double value;
        int digits;
        const char* text;
    } cases[] = {
        {0.0001, 3, "0.0001"},    {0.00012345, 3, "0.000123"}, {0.00001, 3, "1E-05"},
        {0.000015, 7, "1.5E-05"}, {1234, 3, "1.23E+03"},       {123, 3, "123"},
    };
    // Digits are significant ones: 1234 needs four, so with 3 it becomes 1.23E+03, while 123 still
    // fits.
    for (const auto& [value, digits, text] : cases)
        EXPECT_EQ(numtext::General(value, digits), text) << value;
    EXPECT_EQ(numtext::Float(1.5e-5f), "1.5E-05");
    EXPECT_EQ(numtext::Float(0.0005f), "0.0005");
}

}  // namespace
}  // namespace game

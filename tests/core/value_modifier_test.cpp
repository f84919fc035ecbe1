/*
 * Checks how float, int and bool modifiers apply their amount, scale it and describe it as text.
 * The three number modes differ in what counts as neutral, and scaling and texts both follow from
 * that.
 */
#include "core/value_modifier.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using FMode = ValueModifierFloat::Mode;
using IMode = ValueModifierInt::Mode;

TEST(ValueModifier, HasValueModifyAndScale) {
    // Adding 0 or multiplying by 1 changes nothing, whereas replacing with 0 does.
    EXPECT_FALSE((ValueModifierFloat{FMode::Add, 0}).HasValue());
    EXPECT_FALSE((ValueModifierFloat{FMode::Multiply, 1}).HasValue());
    EXPECT_TRUE((ValueModifierFloat{FMode::Replace, 0}).HasValue());
    // 3 * 1.5 is 4.5, a tie that Round takes to the even 4.
    const struct {
        ValueModifierInt::Rounding rounding;
        int expected;
    } rounding[] = {{ValueModifierInt::Rounding::Round, 4},
                    {ValueModifierInt::Rounding::Ceil, 5},
                    {ValueModifierInt::Rounding::Floor, 4}};
    for (const auto& c : rounding)
        EXPECT_EQ((ValueModifierInt{IMode::Multiply, c.rounding, 1.5f}).Modify(3), c.expected);
    ValueModifierFloat multiply{FMode::Multiply, 1.2f};
    // A multiplier scales its distance from 1: 1 + 0.2 * 2 = 1.4.
    multiply.Scale(2);
    EXPECT_FLOAT_EQ(multiply.amount, 1.4f);
    ValueModifierFloat add{FMode::Add, 3};
    add.Scale(2);
    EXPECT_EQ(add.amount, 6);
    // An amount of 0 stays 0 in each mode; the distance rule for multipliers would otherwise give
    // 1 + (0 - 1) * 5 = -4.
    for (FMode mode : {FMode::Replace, FMode::Add, FMode::Multiply}) {
        ValueModifierFloat zero{mode, 0};
        zero.Scale(5);
        EXPECT_EQ(zero.amount, 0);
    }
    ValueModifierBool invert{ValueModifierBool::Mode::Invert};
    EXPECT_FALSE(invert.Modify(true));
    EXPECT_TRUE(invert.Modify(false));
    EXPECT_EQ(invert.ToString(), "inverts");
    EXPECT_EQ((ValueModifierFloat{FMode::Multiply, 1.25f}).ToString(), "+25%");
    EXPECT_EQ((ValueModifierFloat{FMode::Add, -0.5f}).ToString(), "-0.5");
}

TEST(ValueModifier, ScalingTexts) {
    ValueModifierFloat add{FMode::Add, 0.25f};
    // The first part is the current value, 0.25 * 2 = 50 percent, and the coloured part is what
    // the step from 2 to 3 adds, 25 percent.
    EXPECT_EQ(add.GetScalingInfo(2, 3, false, true), "+50<color=#00ff00ff> +25</color>%");
    EXPECT_EQ(add.GetScalingInfo(2, 3, true, true), "+50%");
    ValueModifierFloat multiply{FMode::Multiply, 1.25f};
    EXPECT_EQ(multiply.GetScalingInfo(1, 2, false, false), "+25<color=#00ff00ff> +25</color>%");
    // A replacing amount does not grow with the level, so 4.0 is shown alone.
    EXPECT_EQ((ValueModifierFloat{FMode::Replace, 4}).GetScalingInfo(2, 3, false, false),
              "<color=#00ff00ff>4.0</color>");
    ValueModifierInt whole{IMode::Add, ValueModifierInt::Rounding::Round, 5};
    EXPECT_EQ(whole.GetScalingInfo(1, 1, false, false), "+5");
    EXPECT_EQ(whole.GetScalingInfo(1, 2, false, true), "+5<color=#00ff00ff> +5</color>%");
}

TEST(ValueModifier, WholeNumberMultiplierShowsWhatItApplies) {
    // The text has to agree with the effect: 100 becomes 125, and the modifier reads +25%.
    ValueModifierInt multiply{IMode::Multiply, ValueModifierInt::Rounding::Round, 1.25f};
    EXPECT_EQ(multiply.Modify(100), 125);
    EXPECT_EQ(multiply.GetScalingInfo(1, 1, true, false), "+25%");
    EXPECT_EQ(multiply.GetScalingInfo(1, 2, false, false), "+25<color=#00ff00ff> +25</color>%");
}

}  // namespace
}  // namespace game

/*
 * Applies modifiers to real, whole and boolean values and writes them as text for people. A mode
 * chooses the operation; the numeric types also hold an amount. Modify returns a changed value,
 * Scale rewrites the stored amount, and GetScalingInfo works out scaled amounts for display
 * without storing them. Multipliers scale by their distance from 1, other amounts directly, and an
 * amount of 0 stays 0 in both scaling paths.
 */
#include "core/value_modifier.h"

#include "core/text/number_text.h"
#include "core/util.h"
#include "engine/base/numeric.h"

#include <cmath>

namespace game {
namespace {

constexpr const char* green = "<color=#00ff00ff>";
constexpr const char* endColor = "</color>";

// A multiplier of 1.5 at scale 2 gives 0.5 * 2 + 1 = 2. Zero is returned early because the
// multiplier formula would turn it into 1 - scale, which is -1 at scale 2.
float ScaledAmount(float amount, bool multiply, float scale) {
    if (amount == 0) return 0;
    return multiply ? (amount - 1.0f) * scale + 1.0f : amount * scale;
}

std::string RelativePercentage(float x) {
    return Util::GetRelativePercentage(x, false);
}

// The gain is a difference of multipliers, and 1 is added because RelativePercentage subtracts it
// again. With current 1.25 and gain 0.25 the text reads "+25 +25%", the second number in green.
std::string MultiplyText(float current, float gain, bool combine) {
    if (combine || gain == 0) return RelativePercentage(current) + "%";
    return RelativePercentage(current) + green + " " + RelativePercentage(gain + 1.0f) + endColor + "%";
}

// Only the plus is added by hand, as negative numbers bring their own minus. A multiplier is shown
// as its change in per cent: 1.2 reads "+20%".
std::string AmountText(float amount, bool add, bool multiply) {
    if (add) return (amount >= 0 ? "+" : "") + numtext::Float(amount);
    if (multiply) return (amount >= 1 ? "+" : "") + numtext::Float((amount - 1.0f) * 100.0f) + "%";
    return numtext::Float(amount);
}

}  // namespace

void ValueModifierFloat::Describe(engine::TypeInfo<ValueModifierFloat>& type) {
    type.Field("mode", &ValueModifierFloat::mode);
    type.Field("amount", &ValueModifierFloat::amount);
}

// False for the amounts that change nothing, 0 when adding and 1 when multiplying. A replacement
// counts as a value even at 0.
bool ValueModifierFloat::HasValue() const {
    if (mode == Mode::Add) return amount != 0;
    if (mode == Mode::Multiply) return amount != 1;
    return true;
}

float ValueModifierFloat::Modify(float value) const {
    switch (mode) {
        case Mode::Replace:
            return amount;
        case Mode::Add:
            return value + amount;
        case Mode::Multiply:
            return value * amount;
    }
    // Reached only if mode holds none of the listed values; the input then passes unchanged.
    return value;
}

// Here 1 means no change, not 100: a multiplier of 1.5 scaled by 0.5 becomes 1.25. The result
// overwrites amount, so repeated calls compound.
void ValueModifierFloat::Scale(float percentage) {
    // A multiplier of 0 keeps cancelling the value at every scale.
    if (amount == 0) return;
    if (mode == Mode::Replace || mode == Mode::Add) amount *= percentage;
    if (mode == Mode::Multiply) amount = (amount - 1.0f) * percentage + 1.0f;
}

std::string ValueModifierFloat::ToString() const {
    return AmountText(amount, mode == Mode::Add, mode == Mode::Multiply);
}

std::string ValueModifierFloat::GetScalingInfo(float scale, float nextScale, bool combine,
                                               bool alwaysPercentage) const {
    bool multiply = mode == Mode::Multiply;
    float current = ScaledAmount(amount, multiply, scale);
    float next = ScaledAmount(amount, multiply, nextScale);
    float gain = next - current;
    // Multipliers are already written as percentages, so alwaysPercentage has no effect on them.
    if (multiply) return MultiplyText(current, gain, combine);
    float factor = alwaysPercentage ? 100.0f : 1.0f;
    std::string suffix = alwaysPercentage ? "%" : "";
    if (mode == Mode::Add) {
        // For an amount of 2 with scales 1 and 1.5, current is 2 and gain 1, giving "+2.0" and a
        // green "+1.0". When combined or without gain, only the current part is written.
        if (combine || gain == 0) return Util::NiceRound(current * factor, true) + suffix;
        return Util::NiceRound(current * factor, true) + green + " " + Util::NiceRound(gain * factor, true) +
               endColor + suffix;
    }
    if (combine) return Util::NiceRound(current * factor, false) + suffix;
    return green + Util::NiceRound(amount * factor, false) + suffix + endColor;
}

void ValueModifierInt::Describe(engine::TypeInfo<ValueModifierInt>& type) {
    type.Field("mode", &ValueModifierInt::mode);
    type.Field("rounding", &ValueModifierInt::rounding);
    type.Field("amount", &ValueModifierInt::amount);
}

bool ValueModifierInt::HasValue() const {
    if (mode == Mode::Add) return amount != 0;
    if (mode == Mode::Multiply) return amount != 1;
    return true;
}

// Ceil and Floor return at once; Round leaves the switch for the shared ending, where halves go to
// the even neighbour by default, so 2.5 gives 2.
int32_t ValueModifierInt::Rounded(float value) const {
    switch (rounding) {
        case Rounding::Ceil:
            return engine::CeilToInt(value);
        case Rounding::Floor:
            return engine::FloorToInt(value);
        case Rounding::Round:
            break;
    }
    return engine::ToInt32(std::nearbyint(static_cast<double>(value)));
}

// Works in single precision, exact for whole numbers up to 16,777,216, and rounds once at the end:
// 3 times 1.25 is 3.75, which gives 4 with Ceil or Round and 3 with Floor.
int32_t ValueModifierInt::Modify(int32_t value) const {
    auto real = static_cast<float>(value);
    switch (mode) {
        case Mode::Replace:
            real = amount;
            break;
        case Mode::Add:
            real = real + amount;
            break;
        case Mode::Multiply:
            real = real * amount;
            break;
    }
    return Rounded(real);
}

// The amount stays a real and is not rounded here, so small scalings are not lost before Modify
// rounds the result.
void ValueModifierInt::Scale(float percentage) {
    if (amount == 0) return;
    if (mode == Mode::Replace || mode == Mode::Add) amount *= percentage;
    if (mode == Mode::Multiply) amount = (amount - 1.0f) * percentage + 1.0f;
}

std::string ValueModifierInt::ToString() const {
    return AmountText(amount, mode == Mode::Add, mode == Mode::Multiply);
}

std::string ValueModifierInt::GetScalingInfo(float scale, float nextScale, bool combine,
                                             bool alwaysPercentage) const {
    bool multiply = mode == Mode::Multiply;
    float current = ScaledAmount(amount, multiply, scale);
    float next = ScaledAmount(amount, multiply, nextScale);
    // A multiplier rounded to a whole number would read +0% for the 25 per cent that Modify applies.
    if (multiply) return MultiplyText(current, next - current, combine);
    // Adds the sign only; the number is not multiplied by 100 as in the version for reals.
    std::string suffix = alwaysPercentage ? "%" : "";
    if (mode == Mode::Add) {
        int32_t shown = Rounded(current);
        // Subtracts rounded totals so that the two numbers shown add up to the next one. With
        // Round, 1.5 growing to 3 shows 2 and a gain of 1; rounding the difference of 1.5 would
        // show 2.
        int32_t gain = Rounded(next) - shown;
        std::string text = (shown >= 0 ? "+" : "") + std::to_string(shown);
        if (!combine && gain != 0)
            text += std::string(green) + " " + (gain >= 0 ? "+" : "") + std::to_string(gain) + endColor;
        return text + suffix;
    }
    // A replacement is written from the stored amount, neither scaled nor rounded.
    std::string text = numtext::Float(amount) + suffix;
    return combine ? text : green + text + endColor;
}

void ValueModifierBool::Describe(engine::TypeInfo<ValueModifierBool>& type) {
    type.Field("mode", &ValueModifierBool::mode);
}

bool ValueModifierBool::Modify(bool value) const {
    switch (mode) {
        case Mode::Enable:
            return true;
        case Mode::Disable:
            return false;
        case Mode::Invert:
            return !value;
        // Leaves the switch to return the input as it came.
        case Mode::DontTouch:
            break;
    }
    return value;
}

std::string ValueModifierBool::ToString() const {
    switch (mode) {
        case Mode::Enable:
            return "enables";
        case Mode::Disable:
            return "disables";
        case Mode::Invert:
            return "inverts";
        case Mode::DontTouch:
            break;
    }
    return "no effect on";
}

// The scale goes unused, since a switch between true and false has no amount to scale.
std::string ValueModifierBool::GetScalingInfo(float) const {
    return green + ToString() + endColor;
}

}  // namespace game

#pragma once
#include "engine/content/type_info.h"

#include <boost/describe/enum.hpp>

#include <cstdint>
#include <string>

namespace game {

/// How a perk, an equipment bonus or a weapon upgrade changes one real statistic: replace it,
/// add to it or multiply it. Scaling an effect to a level scales the amount.
struct ValueModifierFloat {
    enum class Mode { Replace = 0, Add = 1, Multiply = 2 };
    BOOST_DESCRIBE_NESTED_ENUM(Mode, Replace, Add, Multiply)
    static void Describe(engine::TypeInfo<ValueModifierFloat>& type);

    Mode mode = Mode::Add;
    float amount = 0;

    /// False exactly for adding 0 and multiplying by 1.
    bool HasValue() const;
    float Modify(float value) const;
    void ModifyInPlace(float& value) const { value = Modify(value); }
    /// Replace and Add scale the amount; Multiply only its part above 1.
    void Scale(float percentage);
    /// "+3", "+25%" or the amount.
    std::string ToString() const;
    /// The value at this level and, unless `combine`, the gain of the next level in green.
    std::string GetScalingInfo(float scale, float nextScale, bool combine, bool alwaysPercentage) const;
};

/// The same for a whole number; the result is computed as a real and then rounded.
struct ValueModifierInt {
    enum class Mode { Replace = 0, Add = 1, Multiply = 2 };
    BOOST_DESCRIBE_NESTED_ENUM(Mode, Replace, Add, Multiply)
    enum class Rounding { Round = 0, Ceil = 1, Floor = 2 };
    BOOST_DESCRIBE_NESTED_ENUM(Rounding, Round, Ceil, Floor)
    static void Describe(engine::TypeInfo<ValueModifierInt>& type);

    Mode mode = Mode::Add;
    Rounding rounding = Rounding::Round;
    float amount = 0;

    bool HasValue() const;
    int32_t Modify(int32_t value) const;
    void ModifyInPlace(int32_t& value) const { value = Modify(value); }
    void Scale(float percentage);
    std::string ToString() const;
    /// As the real modifier's; Replace and Add show rounded values, while Multiply shows the
    /// percentage that `Modify` really applies.
    std::string GetScalingInfo(float scale, float nextScale, bool combine, bool alwaysPercentage) const;

private:
    int32_t Rounded(float value) const;
};

/// Switches a truth value on, off or over.
struct ValueModifierBool {
    enum class Mode { DontTouch = 0, Enable = 1, Disable = 2, Invert = 3 };
    BOOST_DESCRIBE_NESTED_ENUM(Mode, DontTouch, Enable, Disable, Invert)
    static void Describe(engine::TypeInfo<ValueModifierBool>& type);

    Mode mode = Mode::DontTouch;

    bool HasValue() const { return mode != Mode::DontTouch; }
    bool Modify(bool value) const;
    void ModifyInPlace(bool& value) const { value = Modify(value); }
    std::string ToString() const;
    std::string GetScalingInfo(float scale) const;
};

}  // namespace game

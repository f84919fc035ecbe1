#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// Text of numbers, the same in every locale: a point before the decimals, a comma between groups
// of thousands, a leading minus sign.

/// The float in at most 7 significant digits, without trailing zeros: (1.2f - 1) * 100 gives "20".
/// Large and tiny magnitudes switch to the scientific form ("1E+07", "1E-05"); NaN gives "NaN",
/// infinities "Infinity" and "-Infinity".
std::string FormatFloat(float value);
/// The shortest text that reads back as the same double, in the layout of FormatFloat (the
/// scientific form from an exponent of 15).
std::string FormatDouble(double value);
/// "True" or "False".
std::string FormatBool(bool value);

/// The value in a format of the kinds below; an unknown format throws FormatError.
///
/// Standard formats, a letter and an optional precision: "F2" (fixed decimals), "N0" (fixed with
/// groups of thousands), "P0" (times 100, then " %"), "G3" (at most that many significant digits,
/// scientific from that exponent on), "D3" (whole numbers only, at least that many digits).
///
/// Patterns: "0", "00", "0.0", "0.00", "0.#", "#,0", ...: each "0" is a digit that always shows,
/// each "#" one that shows only when it counts, a comma among the integer digits asks for groups,
/// "%" multiplies by 100, and other characters are copied. Decimals are rounded with halves away
/// from zero (0.25 with "0.0" gives "0.3").
///
/// Floats are first rounded to 7 significant digits and doubles to 15, as the numbers they stand
/// for, so that 9.95f with "0.0" gives "10.0".
std::string FormatNumber(double value, std::string_view format);
std::string FormatNumber(float value, std::string_view format);
std::string FormatNumber(std::int32_t value, std::string_view format);
std::string FormatNumber(std::int64_t value, std::string_view format);

}  // namespace engine

#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace game {

/// Numbers as the game writes and reads them: US English rules, no locale. The writers round
/// halves away from zero on a precursor of limited precision, as the original number formats do:
/// 0.25 shows "0.3" with one decimal, and 1,125 shortened to three digits shows "1.13K".
namespace numtext {

/// Fixed decimals ("0.0" is `Fixed(v, 1)`); `precision` is the count of significant digits
/// taken before rounding (7 for single precision, 15 for double).
std::string Fixed(double value, int decimals, int precision = 15);
/// The general format with at most `digits` significant digits ("G3"): trailing zeros and point
/// dropped, scientific form ("1E+03") once the decimal exponent reaches `digits` or falls below -4.
std::string General(double value, int digits, int precision = 15);
/// The default text of a single-precision real: at most 7 significant digits, so that
/// (1.2f - 1) * 100 reads "20".
std::string Float(float value);
/// The default text of a double: at most 15 significant digits.
std::string Double(double value);

/// A whole number in decimal: an optional sign, digits, optional surrounding white space.
std::optional<int32_t> ParseInt(std::string_view text);
std::optional<int64_t> ParseLong(std::string_view text);
/// A real as data tables write it: digits and at most one decimal point, nothing else.
std::optional<double> ParseTableDouble(std::string_view text);
std::optional<float> ParseTableFloat(std::string_view text);
/// A real in the full US form: surrounding blanks, a sign, a decimal point and an exponent.
std::optional<double> ParseDouble(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);

}  // namespace numtext
}  // namespace game

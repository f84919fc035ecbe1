/*
 * Turns numbers into text and text into numbers without consulting a locale. Formatting goes
 * through a decimal digit string: the value is first printed to a fixed number of significant
 * digits, then rounded again in decimal, and only then laid out in fixed or general form. Parsing
 * checks the grammar by hand before the standard conversion sees the text, so a malformed input
 * yields nothing instead of a partial value. Whole numbers out of range also yield nothing,
 * whereas reals out of range become infinity or zero.
 */
#include "core/text/number_text.h"

#include "engine/base/text.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace game::numtext {
namespace {

/// The significant digits of |value| rounded half away from zero to `digits`, after a precursor
/// of `precision` digits; value = 0.D x 10^(exponent + 1).
struct Digits {
    std::string digits;  // never empty; "0" for zero
    int exponent = 0;
    bool negative = false;
};

// Prints in scientific form and strips the point: 1234.5 at precision 9 prints as 1.23450000e+03
// and gives digits 123450000 with exponent 3.
Digits Precursor(double value, int precision) {
    Digits d;
    // The sign bit also marks negative zero, so the formatters must drop the sign of a zero
    // themselves.
    d.negative = std::signbit(value);
    double magnitude = std::fabs(value);
    if (magnitude == 0) {
        d.digits = "0";
        return d;
    }
    std::string text = fmt::format("{:.{}e}", magnitude, precision - 1);
    size_t e = text.find('e');
    for (size_t i = 0; i < e; ++i)
        if (text[i] != '.') d.digits += text[i];
    d.exponent = std::stoi(text.substr(e + 1));
    return d;
}

/// Keeps the first `keep` digits, rounding half away from zero; `keep` may be 0 or negative.
void RoundTo(Digits& d, int keep) {
    if (keep >= static_cast<int>(d.digits.size())) return;
    // The first digit lies more than one place below the last kept position, so the value cannot
    // round up to it.
    if (keep < 0) {
        d.digits = "0";
        d.exponent = 0;
        return;
    }
    // With keep 0 the first digit alone decides: 0.5 to no decimals becomes 1, while 0.4 becomes
    // 0.
    bool up = d.digits[static_cast<size_t>(keep)] >= '5';
    d.digits.resize(static_cast<size_t>(keep));
    if (up) {
        int i = keep - 1;
        // Carries through trailing nines. If all kept digits were nines, or none were kept, a new
        // leading 1 raises the exponent: 9.99 to one decimal turns into digit 1 with exponent 1,
        // shown as 10.0.
        while (i >= 0 && d.digits[static_cast<size_t>(i)] == '9')
            d.digits[static_cast<size_t>(i--)] = '0';
        if (i >= 0) {
            ++d.digits[static_cast<size_t>(i)];
        } else {
            d.digits.insert(d.digits.begin(), '1');
            ++d.exponent;
        }
    }
    // Trailing zeros carry no value here; Fixed pads them back and General leaves them out of the
    // fraction.
    while (d.digits.size() > 1 && d.digits.back() == '0')
        d.digits.pop_back();
    if (d.digits.empty() || d.digits.find_first_not_of('0') == std::string::npos) {
        d.digits = "0";
        d.exponent = 0;
    }
}

// Relies on zero being stored as the single digit 0; the digits of other values start with a
// nonzero digit.
bool IsZero(const Digits& d) {
    return d.digits == "0";
}

std::string SpecialText(double value) {
    if (std::isnan(value)) return "NaN";
    return value < 0 ? "-Infinity" : "Infinity";
}

}  // namespace

// Rounds at a decimal place, so the digits to keep depend on the exponent: 0.05 to one decimal has
// exponent -2, keeps 0 digits and rounds up to 0.1.
std::string Fixed(double value, int decimals, int precision) {
    if (!std::isfinite(value)) return SpecialText(value);
    Digits d = Precursor(value, precision);
    if (!IsZero(d)) RoundTo(d, d.exponent + 1 + decimals);
    std::string integer;
    std::string fraction;
    // Walks the powers of ten from the highest, at least the units, down to the last decimal.
    // Positions outside the stored digits print as 0, which supplies both leading and trailing
    // zeros.
    for (int position = std::max(d.exponent, 0); position >= -decimals; --position) {
        int index = d.exponent - position;
        char digit = (!IsZero(d) && index >= 0 && index < static_cast<int>(d.digits.size()))
                         ? d.digits[static_cast<size_t>(index)]
                         : '0';
        (position >= 0 ? integer : fraction) += digit;
    }
    // Tested after rounding, so -0.001 to two decimals prints 0.00 without a minus.
    std::string text = (d.negative && !IsZero(d)) ? "-" : "";
    text += integer;
    if (decimals > 0) text += "." + fraction;
    return text;
}

std::string General(double value, int digits, int precision) {
    if (!std::isfinite(value)) return SpecialText(value);
    Digits d = Precursor(value, precision);
    if (IsZero(d)) return "0";
    RoundTo(d, digits);
    std::string text = d.negative ? "-" : "";
    // Must follow the rounding, which can raise the exponent: 9999999.6 to 7 digits carries to
    // exponent 7 and prints as 1E+07.
    if (d.exponent >= digits || d.exponent < -4) {
        text += d.digits.substr(0, 1);
        if (d.digits.size() > 1) text += "." + d.digits.substr(1);
        text += fmt::format("E{}{:02}", d.exponent < 0 ? '-' : '+', std::abs(d.exponent));
        return text;
    }
    // Exponents from -4 to -1 stay plain: digits 12 with exponent -4 give 0.00012.
    if (d.exponent < 0) {
        text += "0." + std::string(static_cast<size_t>(-d.exponent - 1), '0') + d.digits;
        return text;
    }
    auto integerDigits = static_cast<size_t>(d.exponent + 1);
    std::string all = d.digits;
    // Restores the integer zeros that rounding trimmed: 1500 is held as 15 with exponent 3.
    if (all.size() < integerDigits) all.append(integerDigits - all.size(), '0');
    text += all.substr(0, integerDigits);
    if (all.size() > integerDigits) text += "." + all.substr(integerDigits);
    return text;
}

// Rounding in two steps hides binary noise: 0.1f gives 100000001 at nine digits and then 0.1 at
// seven.
std::string Float(float value) {
    return General(value, 7, 9);
}
std::string Double(double value) {
    return General(value, 15, 17);
}

namespace {

using engine::IsBlank;
using engine::Trim;

template <typename T>
std::optional<T> ParseWhole(std::string_view text) {
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    // Also rejects a second sign, since "+-5" has become "-5" here and would otherwise be read.
    for (char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    // Parsed with the sign so that the most negative value fits.
    std::string signedText = (negative ? "-" : "") + std::string(text);
    T value{};
    auto [end, error] = std::from_chars(signedText.data(), signedText.data() + signedText.size(), value);
    if (error != std::errc() || end != signedText.data() + signedText.size()) return std::nullopt;
    return value;
}

/// Digits with at most one point and at least one digit.
bool IsPlainDecimal(std::string_view text) {
    bool point = false;
    bool digit = false;
    for (char c : text) {
        if (c == '.') {
            if (point) return false;
            point = true;
        } else if (c >= '0' && c <= '9') {
            digit = true;
        } else {
            return false;
        }
    }
    return digit;
}

/// [sign] plain decimal [e|E [sign] digits]
bool IsFullDecimal(std::string_view text) {
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
    size_t e = text.find_first_of("eE");
    if (!IsPlainDecimal(text.substr(0, e))) return false;
    if (e == std::string_view::npos) return true;
    std::string_view exponent = text.substr(e + 1);
    if (!exponent.empty() && (exponent.front() == '+' || exponent.front() == '-')) exponent.remove_prefix(1);
    if (exponent.empty()) return false;
    for (char c : exponent)
        if (c < '0' || c > '9') return false;
    return true;
}

/// Whether a real out of the type's range lies below it rather than above: its first significant
/// digit, moved by the exponent, stands below the units.
bool BelowRange(std::string_view text) {
    size_t e = text.find_first_of("eE");
    std::string_view mantissa = text.substr(0, e);
    size_t first = mantissa.find_first_of("123456789");
    if (first == std::string_view::npos) return true;
    size_t point = std::min(mantissa.find('.'), mantissa.size());
    // The power of ten of the first significant digit: 2 for "123" and -3 for "0.001". A leading
    // minus shifts both positions alike and cancels out.
    auto power =
        first < point ? static_cast<int64_t>(point - first) - 1 : -static_cast<int64_t>(first - point);
    int64_t exponent = 0;
    if (e != std::string_view::npos) {
        std::string_view digits = text.substr(e + 1);
        // Needs at least one character after the e, which IsFullDecimal has ensured.
        bool negative = digits.front() == '-';
        if (digits.front() == '-' || digits.front() == '+') digits.remove_prefix(1);
        for (char c : digits)
            exponent = std::min<int64_t>(exponent * 10 + (c - '0'), std::numeric_limits<int32_t>::max());
        if (negative) exponent = -exponent;
    }
    return power + exponent < 0;
}

template <typename T>
std::optional<T> Convert(std::string_view text) {
    std::string plain(text);
    // The standard conversion does not accept a leading plus.
    if (!plain.empty() && plain.front() == '+') plain.erase(0, 1);
    T value{};
    auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    // This holds for out-of-range numbers too, because the end pointer then still stands behind
    // the whole number.
    if (end != plain.data() + plain.size()) return std::nullopt;
    if (error == std::errc::result_out_of_range) {
        // Too large reads as infinity and too small as zero, as the original reader does.
        bool negative = plain.front() == '-';
        // The conversion leaves value untouched when out of range, so the result is built here:
        // "-1e400" gives negative infinity and "1e-400" gives zero.
        T magnitude = BelowRange(plain) ? T(0) : std::numeric_limits<T>::infinity();
        return negative ? -magnitude : magnitude;
    }
    if (error != std::errc()) return std::nullopt;
    return value;
}

}  // namespace

std::optional<int32_t> ParseInt(std::string_view text) {
    return ParseWhole<int32_t>(text);
}
std::optional<int64_t> ParseLong(std::string_view text) {
    return ParseWhole<int64_t>(text);
}

// Stricter than ParseDouble: a sign, an exponent or a surrounding space yields nothing.
std::optional<double> ParseTableDouble(std::string_view text) {
    if (!IsPlainDecimal(text)) return std::nullopt;
    return Convert<double>(text);
}
std::optional<float> ParseTableFloat(std::string_view text) {
    if (!IsPlainDecimal(text)) return std::nullopt;
    return Convert<float>(text);
}
std::optional<double> ParseDouble(std::string_view text) {
    text = Trim(text);
    if (!IsFullDecimal(text)) return std::nullopt;
    return Convert<double>(text);
}
std::optional<float> ParseFloat(std::string_view text) {
    text = Trim(text);
    if (!IsFullDecimal(text)) return std::nullopt;
    // Converts straight to float, since passing through double could round twice.
    return Convert<float>(text);
}

}  // namespace game::numtext

/*
 * Turns numbers into text by converting them to decimal digits first and doing the rounding and
 * layout on those digits, where a half is exact. For floats and doubles the public functions
 * answer NaN and infinities up front; the rest goes through ToDecimal and then to General, or to
 * Format, which picks a layout by its letter or falls back to a pattern. Fixed, General and Custom
 * finish rounding before they ask for the sign and the digits, because rounding can add an integer
 * digit or leave zero. Formats that cannot be read end in FormatError.
 */
#include "engine/base/number_format.h"

#include "engine/base/errors.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>

namespace engine {

namespace {

// Digits kept from a float, and by default also the exponent at which its general form turns
// scientific: 1234567 stays plain, 12345678 becomes 1.234568E+07.
constexpr int kFloatDigits = 7;
constexpr int kDoubleDigits = 15;
/// Standard formats accept precisions up to this; more is surely a mistake in the format.
constexpr int kMaxPrecision = 99;

/// A number as decimal digits: the value is 0.d1d2d3... times 10 to the power of `point`, so
/// `point` digits stand before the decimal point. No leading or trailing zeros; zero has none.
struct Decimal {
    bool negative = false;
    std::string digits;
    int point = 0;

    bool IsZero() const { return digits.empty(); }

    // Restores the form described above after the digits change. Dropping a leading zero lowers
    // the point by one to keep the value: "05" with point 1 becomes "5" with point 0, still 0.5.
    void Trim() {
        while (!digits.empty() && digits.back() == '0')
            digits.pop_back();
        std::size_t leading = 0;
        while (leading < digits.size() && digits[leading] == '0')
            ++leading;
        digits.erase(0, leading);
        point -= static_cast<int>(leading);
        if (digits.empty()) point = 0;
    }

    /// Keeps `count` digits from the first one, rounding the rest half away from zero.
    void KeepDigits(int count) {
        if (count >= static_cast<int>(digits.size())) return;
        // A negative count means the value is under a tenth of the last unit kept, so it rounds to
        // zero: 0.04 to no decimals has point -1 and count -1.
        if (count < 0) {
            digits.clear();
            Trim();
            return;
        }
        // A count of 0 is valid and looks at the first digit: 0.5 to no decimals becomes 1 through
        // the insert below.
        const bool up = digits[count] >= '5';
        digits.resize(count);
        if (up) {
            // The carry runs left over nines. 9.96 to one decimal keeps "99", turns it into "00",
            // gains a leading 1 and one more integer place, and Trim leaves "1" with point 2,
            // which is 10.
            int at = count - 1;
            while (at >= 0 && digits[at] == '9')
                digits[at--] = '0';
            if (at >= 0) {
                ++digits[at];
            } else {
                digits.insert(digits.begin(), '1');
                ++point;
            }
        }
        Trim();
    }
    /// Rounds to this many decimals, halves away from zero.
    void RoundDecimals(int decimals) { KeepDigits(point + decimals); }
    void RoundSignificant(int count) { KeepDigits(count); }

    /// The digit at a place: 0 is the first before the point, -1 the first after it.
    char DigitAt(int place) const {
        // For 12.5 (digits "125", point 2) place 0 is index 1, the 2, and place -1 is index 2, the
        // 5. Places outside the stored digits read as zeros.
        const int index = point - 1 - place;
        return index >= 0 && index < static_cast<int>(digits.size()) ? digits[index] : '0';
    }
};

// Reads what to_chars wrote: "1.25e+02" gives the digits 125 and point 3, one more than the
// exponent because one digit already stands before the point there.
Decimal FromChars(bool negative, std::string_view scientific) {
    // "d.ddde+XX" or "de-XX"
    Decimal decimal;
    decimal.negative = negative;
    const auto e = scientific.find('e');
    for (char c : scientific.substr(0, e))
        if (c != '.') decimal.digits += c;
    int exponent = 0;
    std::string_view exponentText = scientific.substr(e + 1);
    // from_chars accepts a minus sign but not a plus, which would leave the exponent at 0.
    if (!exponentText.empty() && exponentText[0] == '+') exponentText.remove_prefix(1);
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);
    decimal.point = exponent + 1;
    decimal.Trim();
    return decimal;
}

/// The value rounded to `significant` digits, or its shortest round trip when that is 0.
template <typename Real>
Decimal ToDecimal(Real value, int significant) {
    char buffer[64];
    // The value must be finite, since the text of a NaN or an infinity has no exponent for
    // FromChars to find.
    const Real magnitude = std::fabs(value);
    // In scientific form the precision counts the digits after the first one, hence significant -
    // 1.
    const auto result = significant > 0 ? std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                                        std::chars_format::scientific, significant - 1)
                                        : std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                                        std::chars_format::scientific);
    return FromChars(std::signbit(value), std::string_view(buffer, result.ptr - buffer));
}

Decimal ToDecimal(std::int64_t value) {
    Decimal decimal;
    decimal.negative = value < 0;
    // Negating in unsigned arithmetic also covers the lowest int64, whose magnitude 2^63 does not
    // fit the signed type.
    const std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : value;
    decimal.digits = std::to_string(magnitude);
    decimal.point = static_cast<int>(decimal.digits.size());
    decimal.Trim();
    return decimal;
}

// Has to be given the rounded number: -0.04 with one decimal has become zero by then and loses its
// minus.
std::string Sign(const Decimal& number) {
    return number.negative && !number.IsZero() ? "-" : "";
}

/// The integer digits, at least `minimum` of them, with commas between groups when asked.
std::string IntegerDigits(const Decimal& number, int minimum, bool groups) {
    // With a minimum of 0, a number below one gets no integer digits, so 0.5 under "#.0" reads
    // ".5".
    const int count = std::max(number.point, minimum);
    std::string text;
    for (int place = count - 1; place >= 0; --place) {
        text += number.DigitAt(place);
        // `place` digits are still to come, so 1234567 gets its commas after the 1 and the 4.
        // Padding zeros are grouped as well.
        if (groups && place > 0 && place % 3 == 0) text += ',';
    }
    return text;
}

/// Decimals from `minimum` to `maximum` places, trailing zeros beyond the minimum dropped.
std::string FractionDigits(const Decimal& number, int minimum, int maximum) {
    std::string text;
    for (int place = 1; place <= maximum; ++place)
        text += number.DigitAt(-place);
    while (static_cast<int>(text.size()) > minimum && text.back() == '0')
        text.pop_back();
    return text.empty() ? text : "." + text;
}

std::string Fixed(const Decimal& number, int decimals, bool groups) {
    Decimal rounded = number;
    rounded.RoundDecimals(decimals);
    return Sign(rounded) + IntegerDigits(rounded, 1, groups) + FractionDigits(rounded, decimals, decimals);
}

/// The general form: significant digits without trailing zeros, scientific from an exponent of
/// `scientificFrom` on and from -5 down.
std::string General(Decimal number, int significant, int scientificFrom) {
    // Rounding comes before the exponent is read because it can raise it: 999.9 at three digits
    // becomes 1000, whose exponent 3 then selects "1E+03".
    if (significant > 0) number.RoundSignificant(significant);
    if (number.IsZero()) return "0";
    const int exponent = number.point - 1;
    if (exponent >= scientificFrom || exponent < -4) {
        std::string text = Sign(number) + number.digits.substr(0, 1);
        if (number.digits.size() > 1) text += "." + number.digits.substr(1);
        return text + fmt::format("E{}{:02}", exponent < 0 ? '-' : '+', std::abs(exponent));
    }
    // Just the decimals that the digits need: 12.5 has three digits and point 2, so one; 1200 has
    // two digits and point 4, so none.
    const int decimals = std::max(0, static_cast<int>(number.digits.size()) - number.point);
    return Sign(number) + IntegerDigits(number, 1, false) + FractionDigits(number, decimals, decimals);
}

/// A pattern such as "#,0.0#" or "0%".
struct Pattern {
    std::string prefix, suffix;
    int minInteger = 0;
    int minFraction = 0, maxFraction = 0;
    bool groups = false;
    bool percent = false;
};

bool IsPlaceholder(char c) {
    return c == '0' || c == '#';
}

/// Copies literal text, taking quotes and backslashes as escapes; "%" multiplies by 100.
std::string Literal(std::string_view text, bool& percent) {
    // The flag is set but never cleared, so one flag can serve both prefix and suffix. A "%" that
    // is quoted or escaped is copied without scaling the number, and a backslash at the very end
    // stands for itself.
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\\' && i + 1 < text.size()) {
            out += text[++i];
        } else if (c == '\'' || c == '"') {
            const auto close = text.find(c, i + 1);
            if (close == std::string_view::npos)
                throw FormatError(fmt::format("unclosed quote in '{}'", text));
            out += text.substr(i + 1, close - i - 1);
            i = close;
        } else {
            if (c == '%') percent = true;
            out += c;
        }
    }
    return out;
}

Pattern ParsePattern(std::string_view format) {
    Pattern pattern;
    const auto first = format.find_first_of("0#");
    const auto last = format.find_last_of("0#");
    if (first == std::string_view::npos)
        throw FormatError(fmt::format("the number format '{}' has no digits", format));
    pattern.prefix = Literal(format.substr(0, first), pattern.percent);
    pattern.suffix = Literal(format.substr(last + 1), pattern.percent);
    const std::string_view body = format.substr(first, last - first + 1);
    // Only the first point divides the body; a second one lands among the decimals and is refused
    // there.
    const auto dot = body.find('.');
    const std::string_view integer = body.substr(0, dot);
    const std::string_view fraction =
        dot == std::string_view::npos ? std::string_view() : body.substr(dot + 1);
    bool seenZero = false;
    for (char c : integer) {
        if (c == ',') {
            pattern.groups = true;
        } else if (IsPlaceholder(c)) {
            // Places from the first "0" on are required, even those written "#": "#,0" needs one
            // digit, "0#" needs two.
            seenZero = seenZero || c == '0';
            if (seenZero) ++pattern.minInteger;
        } else {
            throw FormatError(fmt::format("unexpected '{}' among the digits of '{}'", c, format));
        }
    }
    for (char c : fraction) {
        if (!IsPlaceholder(c))
            throw FormatError(fmt::format("unexpected '{}' among the decimals of '{}'", c, format));
        ++pattern.maxFraction;
        // The last "0" sets the minimum, so "0.#0" shows two decimals even for a whole number.
        if (c == '0') pattern.minFraction = pattern.maxFraction;
    }
    return pattern;
}

std::string Custom(Decimal number, std::string_view format) {
    const Pattern pattern = ParsePattern(format);
    // Multiplying by 100 is a shift of the point and loses nothing: 0.256 with "0.0%" goes from
    // point 0 to 2 and reads "25.6%". Zero is left alone, since a point of 2 would print it as
    // "00".
    if (pattern.percent && !number.IsZero()) number.point += 2;
    number.RoundDecimals(pattern.maxFraction);
    // The minus goes before the prefix: -5 with "$0" reads "-$5".
    return Sign(number) + pattern.prefix + IntegerDigits(number, pattern.minInteger, pattern.groups) +
           FractionDigits(number, pattern.minFraction, pattern.maxFraction) + pattern.suffix;
}

struct Standard {
    char kind;
    std::optional<int> precision;
};

/// A letter and nothing or digits after it; anything else is a pattern.
std::optional<Standard> ParseStandard(std::string_view format) {
    // An empty format also counts as a pattern, and ParsePattern then throws because it has no
    // digits.
    if (format.empty() || !std::isalpha(static_cast<unsigned char>(format[0]))) return std::nullopt;
    const std::string_view digits = format.substr(1);
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    Standard standard{static_cast<char>(std::toupper(static_cast<unsigned char>(format[0]))), std::nullopt};
    if (!digits.empty()) {
        int precision = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), precision);
        // The text is known to be digits only, so from_chars can fail here only by overflow.
        if (error != std::errc() || end != digits.data() + digits.size() || precision > kMaxPrecision)
            throw FormatError(fmt::format("the precision of the number format '{}' is too large", format));
        standard.precision = precision;
    }
    return standard;
}

[[noreturn]] void Unknown(std::string_view format) {
    throw FormatError(fmt::format("unknown number format '{}'", format));
}

/// Formats a number that is already decimal; `defaultDigits` is the precision of the general
/// form without one (0: all the digits there are), and `whole` says whether "D" applies.
std::string Format(const Decimal& number, std::string_view format, int defaultDigits, bool whole) {
    const auto standard = ParseStandard(format);
    if (!standard) return Custom(number, format);
    switch (standard->kind) {
        case 'F':
            return Fixed(number, standard->precision.value_or(2), false);
        case 'N':
            return Fixed(number, standard->precision.value_or(2), true);
        case 'P': {
            Decimal percent = number;
            if (!percent.IsZero()) percent.point += 2;
            return Fixed(percent, standard->precision.value_or(2), true) + " %";
        }
        case 'G': {
            // "G0" counts as no precision. Whole numbers then switch at an exponent that an int64,
            // with at most 19 digits, cannot reach, so they stay plain.
            const int digits = standard->precision.value_or(0) > 0 ? *standard->precision : defaultDigits;
            // Without a precision the exponent switch follows the kind's own digit count.
            const int scientificFrom = digits > 0 ? digits : whole ? kMaxPrecision : kDoubleDigits;
            return General(number, digits, scientificFrom);
        }
        case 'D':
            if (!whole) throw FormatError(fmt::format("the format '{}' takes whole numbers only", format));
            // The precision only pads: -5 with "D3" reads "-005", and "D0" still shows one digit.
            return Sign(number) + IntegerDigits(number, std::max(1, standard->precision.value_or(1)), false);
        default:
            Unknown(format);
    }
}

template <typename Real>
std::optional<std::string> NotFinite(Real value) {
    // Callers run this before they look at the format, so a NaN gives its word even under an
    // unknown format.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    return std::nullopt;
}

}  // namespace

std::string FormatFloat(float value) {
    if (auto special = NotFinite(value)) return *special;
    return General(ToDecimal(value, kFloatDigits), kFloatDigits, kFloatDigits);
}

std::string FormatDouble(double value) {
    if (auto special = NotFinite(value)) return *special;
    // The 0 asks for the shortest round trip, and 15 is only the exponent switch. 0.1 + 0.2 reads
    // "0.30000000000000004" here, while FormatNumber with "G" rounds it to "0.3".
    return General(ToDecimal(value, 0), 0, kDoubleDigits);
}

std::string FormatBool(bool value) {
    return value ? "True" : "False";
}

std::string FormatNumber(double value, std::string_view format) {
    if (auto special = NotFinite(value)) return *special;
    return Format(ToDecimal(value, kDoubleDigits), format, 0, false);
}

std::string FormatNumber(float value, std::string_view format) {
    if (auto special = NotFinite(value)) return *special;
    return Format(ToDecimal(value, kFloatDigits), format, kFloatDigits, false);
}

std::string FormatNumber(std::int32_t value, std::string_view format) {
    return FormatNumber(static_cast<std::int64_t>(value), format);
}

std::string FormatNumber(std::int64_t value, std::string_view format) {
    return Format(ToDecimal(value), format, 0, true);
}

}  // namespace engine

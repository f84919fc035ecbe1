/*
 * Gathers stateless helpers for rounding, number and duration texts, colours, hashing and the
 * parsing of short text forms. Most number texts end in numtext or in RoundToInt, which holds the
 * shared rules for halves, NaN and overflow. Parsers named Try answer bad input with an empty
 * optional, while ParseFuzzyBool and FancySplit throw engine::FormatError. Case changes touch
 * ASCII letters only, and Clamp and the hash walk text as UTF-8 through SequenceLength. No helper
 * depends on an earlier call to another.
 */
#include "core/util.h"

#include "engine/base/text.h"

#include "core/json_util.h"
#include "core/text/number_text.h"
#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/base/number_format.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game::Util {
namespace {

using engine::IsBlank;
using engine::Trim;

// Bytes of multi-byte UTF-8 characters lie outside A to Z, so they pass through unchanged.
std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

char Upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
char LowerChar(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

/// Length in bytes of the UTF-8 sequence that begins with `lead`.
size_t SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    // A continuation or invalid lead byte counts as one byte, so a loop that adds this length
    // moves forward on malformed text too.
    return 1;
}

}  // namespace

std::string Culture::Format(float value, std::string_view pattern) const {
    return engine::FormatNumber(value, pattern);
}
std::string Culture::Format(int32_t value, std::string_view pattern) const {
    return engine::FormatNumber(value, pattern);
}

void Panic(std::string_view message) {
    engine::LogError("[PANIC!] {}", message);
}

// Adding 99 before the truncating division lifts any fraction to the next whole number: 30 per
// cent of 5 is (150 + 99) / 100 = 2, while an exact 200 gives 299 / 100 = 2.
int32_t CeilPercent(int32_t value, int32_t percentage) {
    int32_t product = value * percentage + 99;
    return product / 100;
}

int32_t IntRound(int32_t value, int32_t step, bool noRoundToZero) {
    // A zero step would make the division below undefined, so it is refused first.
    if (step == 0) throw engine::Error("IntRound needs a step other than 0");
    int32_t quotient = value / step;
    int32_t base = quotient * step;
    int32_t remainder = value - base;
    // Integer division makes this 2 for a step of 5, so 11 (remainder 1) goes down to 10 and 12
    // (remainder 2) goes up to 15.
    int32_t half = step / 2;
    int32_t result = remainder < half ? base : base + step;
    // Keeps a positive value from vanishing: 1 with step 10 rounds to 0 and becomes 10 when the
    // flag is set.
    if (value >= 1 && noRoundToZero && result == 0) result = step;
    return result;
}

// The value 7.5 gives 7 with step 3 and 8 with step 4. The step only selects the direction; the
// result is not a multiple of it. Testing for a non-zero remainder also catches negative odd
// steps, whose remainder is -1.
int32_t AltRound(float value, int32_t step) {
    double rounded =
        (step % 2 != 0) ? std::floor(static_cast<double>(value)) : std::ceil(static_cast<double>(value));
    return RoundToInt(rounded);
}

float InvPow(float x, float power) {
    return 1.0f - std::pow(1.0f - x, power);
}

// The same curve as InvPow with power 2, but the input is first held to 0..1, so phases outside
// the range rest at 0 or 1.
float InvSquare01(float phase) {
    float p = std::clamp(phase, 0.0f, 1.0f);
    float rest = 1.0f - p;
    return 1.0f - rest * rest;
}

float SmoothBump(float value) {
    // Measures the distance from the middle, 0 at 0.5 and 1 at both ends. Inputs below 0 or above
    // 1 also give 1, which makes the bump 0 there.
    float x = value < 0 ? 1.0f : std::min(std::fabs(2.0f * std::min(value, 1.0f) - 1.0f), 1.0f);
    // Smoothstep polynomial, flat at both ends: value 0.25 gives x 0.5, s 0.75 - 0.25 = 0.5 and a
    // result of 0.5.
    float s = 3.0f * x * x - 2.0f * x * x * x;
    return 1.0f - s;
}

float GetScaledModifier(float baseModifier, float scale) {
    return (baseModifier - 1.0f) * scale + 1.0f;
}

std::string GetRelativePercentage(float multiplier, bool appendPercentSign) {
    float percent = (multiplier - 1.0f) * 100.0f;
    std::string text = NiceRound(percent, true);
    if (appendPercentSign) text += "%";
    return text;
}

// The limit of 10 is tested before rounding, which is why 9.96 still takes the one-decimal path.
// From 10 on RoundToInt decides, so 12.5 gives "12".
std::string NiceRound(float number, bool addPlus) {
    std::string text =
        std::fabs(number) < 10.0f ? numtext::Fixed(number, 1, 7) : std::to_string(RoundToInt(number));
    if (addPlus && number >= 0) text = "+" + text;
    return text;
}

int32_t RoundToInt(double value) {
    // NaN fails both range comparisons below and would reach the cast, whose result is then
    // undefined.
    if (std::isnan(value)) return 0;
    // Follows the current floating-point rounding mode, which by default sends halves to the even
    // neighbour: 2.5 gives 2 and 3.5 gives 4.
    double rounded = std::nearbyint(value);
    // The limits are checked before the cast because converting an out-of-range double to int32_t
    // is undefined.
    if (rounded >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (rounded <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(rounded);
}

namespace {

/// The suffixes in order; a value that rounds up to 1000 moves on to the next one, so 999,999
/// shows "1M" rather than "1E+03K".
struct Scale {
    double divisor;
    const char* suffix;
};
constexpr Scale scales[] = {{1e3, "K"}, {1e6, "M"}, {1e9, "G"}};

// Returns the number with its suffix, or an empty string when it is below the first divisor, as
// negative numbers are; callers then write it in their own way. With strictly set, a number equal
// to a divisor does not reach that suffix.
std::string Shorten(double number, int digits, bool strictly) {
    int chosen = -1;
    for (int i = 2; i >= 0; --i) {
        if (strictly ? number > scales[i].divisor : number >= scales[i].divisor) {
            chosen = i;
            break;
        }
    }
    if (chosen < 0) return "";
    for (;;) {
        double v = number / scales[chosen].divisor;
        std::string text = numtext::General(v, digits);
        // Reads back the rounded text, since only that shows whether rounding reached 1000. For
        // 999,999 with three digits, 999.999 becomes "1E+03", is read as 1000 and moves on to M,
        // where 0.999999 gives "1". ParseDouble is needed because the text may hold an exponent.
        double shown = numtext::ParseDouble(text).value_or(v);
        // G has no successor, so the bound on chosen ends the loop there whatever the size.
        if (shown >= 1000.0 && chosen < 2) {
            ++chosen;
            continue;
        }
        return text + scales[chosen].suffix;
    }
}

}  // namespace

std::string ShortenNumberInt(int32_t number, int32_t minCharNum) {
    int digits = minCharNum <= 2 ? 3 : minCharNum;
    std::string text = Shorten(number, digits, false);
    return text.empty() ? std::to_string(number) : text;
}

std::string ShortenNumberDouble(double number, int32_t minCharNum) {
    int digits = minCharNum <= 2 ? 3 : minCharNum;
    std::string text = Shorten(number, digits, true);
    // The plain form uses minCharNum itself, raised to at least 1, not the three-digit floor of
    // the suffixed form: with minCharNum 2, 12.34 gives "12" but 12,340 gives "12.3K".
    return text.empty() ? numtext::General(number, std::max(minCharNum, 1)) : text;
}

// Reads 0xRRGGBB, ignores the top byte and sets alpha to 1, so 0xFF8000 gives about (1, 0.5, 0,
// 1).
glm::vec4 ColorFromRGB(uint32_t code) {
    return {static_cast<float>((code >> 16) & 0xFF) / 255.0f, static_cast<float>((code >> 8) & 0xFF) / 255.0f,
            static_cast<float>(code & 0xFF) / 255.0f, 1.0f};
}

// Here red is the top byte and alpha the lowest, so a code made for ColorFromRGB would put its
// channels in the wrong places.
glm::vec4 ColorFromRGBA(uint32_t code) {
    return {static_cast<float>((code >> 24) & 0xFF) / 255.0f,
            static_cast<float>((code >> 16) & 0xFF) / 255.0f, static_cast<float>((code >> 8) & 0xFF) / 255.0f,
            static_cast<float>(code & 0xFF) / 255.0f};
}

std::string FormatTimeFromSeconds(float value, bool useColon, bool showZeroMinutes) {
    // Short times keep one decimal: 7.46 becomes 74.6, rounds to 75 and shows "7.5s". With
    // showZeroMinutes they take the two-part form instead, so 45 shows "0m 45s".
    if (value < 60.0f && !showZeroMinutes) {
        float tenths = static_cast<float>(RoundToInt(static_cast<double>(value * 10.0f)));
        float t = tenths / 10.0f;
        return numtext::Float(t) + (useColon ? "" : "s");
    }
    // Splits a count of the smaller unit into two parts, the second padded to two digits: 125 with
    // divisor 60 gives 2 and 05.
    auto twoParts = [&](int32_t n, int32_t divisor, const char* big, const char* small) {
        return fmt::format("{}{}{:02}{}", n / divisor, useColon ? ":" : big, n % divisor,
                           useColon ? "" : small);
    };
    // Each range first rounds to its smaller unit, then splits: 3661 seconds are 61 minutes, "1h
    // 01m", and 90,000 seconds are 25 hours, "1d 01h".
    if (value < 3600.0f) return twoParts(RoundToInt(value), 60, "m ", "s");
    if (value < 86400.0f) return twoParts(RoundToInt(value / 60.0f), 60, "h ", "m");
    return twoParts(RoundToInt(value / 3600.0f), 24, "d ", "h");
}

std::string ToTitleCase(std::string_view text) {
    std::string result;
    size_t start = 0;
    for (;;) {
        size_t space = text.find(' ', start);
        std::string_view piece =
            text.substr(start, space == std::string_view::npos ? std::string_view::npos : space - start);
        // Restores the space before every piece but the first. Empty pieces between doubled spaces
        // add no letters, so the spacing of the text survives.
        if (start > 0) result += ' ';
        if (piece.size() == 1) {
            result += Upper(piece[0]);
        } else if (!piece.empty()) {
            result += Upper(piece[0]);
            for (char c : piece.substr(1))
                result += LowerChar(c);
        }
        if (space == std::string_view::npos) break;
        start = space + 1;
    }
    return result;
}

std::string Clamp(std::string_view text, int32_t maxLength) {
    size_t offset = 0;
    for (int32_t count = 0; offset < text.size(); ++count) {
        // Checked before the next character is taken, so the cut falls between UTF-8 sequences and
        // never inside one. A maxLength of 0 or less gives an empty text.
        if (count >= maxLength) return std::string(text.substr(0, offset));
        offset += SequenceLength(static_cast<unsigned char>(text[offset]));
    }
    return std::string(text);
}

uint16_t GetShortStringHash(std::string_view text) {
    uint16_t h = 5387;
    // The cast keeps the low 16 bits after each unit: "A" gives 5387 * 33 + 65 = 177,836, stored
    // as 46,764. Different texts can share a hash.
    auto mix = [&](uint32_t unit) { h = static_cast<uint16_t>(h * 33u + unit); };
    for (size_t i = 0; i < text.size();) {
        auto lead = static_cast<unsigned char>(text[i]);
        // Limited to the bytes left, so a sequence cut off at the end is not read past the text.
        size_t length = std::min(SequenceLength(lead), text.size() - i);
        // The mask strips the length marker from the lead byte, leaving 5, 4 or 3 payload bits for
        // 2, 3 or 4 bytes.
        uint32_t code = length == 1 ? lead : (lead & (0x7Fu >> length));
        for (size_t k = 1; k < length; ++k)
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
        i += length;
        if (code >= 0x10000) {
            // Code points beyond 16 bits are mixed as a surrogate pair: U+1F600 leaves 0xF600 and
            // mixes 0xD83D, then 0xDE00. Mixing the code point in one step would change the hash.
            code -= 0x10000;
            mix(0xD800 + (code >> 10));
            mix(0xDC00 + (code & 0x3FF));
        } else {
            mix(code);
        }
    }
    return h;
}

// Any unknown word, like an empty text, counts as false; ParseFuzzyBool throws for it instead.
bool ParseBool(std::string_view input) {
    std::string lower = Lower(Trim(input));
    return lower == "yes" || lower == "on" || lower == "true" || lower == "1";
}

bool ParseFuzzyBool(std::string_view input) {
    static const std::string_view trueSynonyms[] = {"1", "true", "yes", "enable", "enabled", "on", "allowed"};
    static const std::string_view falseSynonyms[] = {"0",        "false", "no",        "disable",
                                                     "disabled", "off",   "forbidden", "blocked"};
    // Surrounding blanks are not trimmed here, unlike in ParseBool, so "yes " matches no synonym
    // and throws.
    std::string lower = Lower(input);
    if (std::ranges::find(trueSynonyms, lower) != std::end(trueSynonyms)) return true;
    if (std::ranges::find(falseSynonyms, lower) != std::end(falseSynonyms)) return false;
    throw engine::FormatError("Value '" + lower + "' could not be interpreted as true/false.");
}

std::optional<float> TryParseSeconds(std::string_view text) {
    // ^([0-9]+(\.[0-9]+)?)s?$
    std::string_view number = text;
    if (!number.empty() && number.back() == 's') number.remove_suffix(1);
    size_t point = number.find('.');
    std::string_view whole = number.substr(0, point);
    auto digitsOnly = [](std::string_view part) {
        return !part.empty() && std::ranges::all_of(part, [](char c) { return c >= '0' && c <= '9'; });
    };
    if (!digitsOnly(whole)) return std::nullopt;
    // Digits are required on both sides of a point, so "5." and ".5" are refused, and "1.2.3"
    // fails because the rest "2.3" is not all digits.
    if (point != std::string_view::npos && !digitsOnly(number.substr(point + 1))) return std::nullopt;
    return numtext::ParseFloat(number);
}

std::optional<glm::vec3> TryVector3Parse(std::string_view source) {
    std::vector<std::string_view> pieces;
    size_t start = 0;
    for (;;) {
        size_t split = source.find(';', start);
        pieces.push_back(
            source.substr(start, split == std::string_view::npos ? std::string_view::npos : split - start));
        if (split == std::string_view::npos) break;
        start = split + 1;
    }
    // Empty pieces are counted too, so "1;2;3;" has four and is refused.
    if (pieces.size() != 3) return std::nullopt;
    glm::vec3 result;
    for (int i = 0; i < 3; ++i) {
        auto value = numtext::ParseFloat(pieces[static_cast<size_t>(i)]);
        if (!value) return std::nullopt;
        result[i] = *value;
    }
    return result;
}

std::vector<std::string> FancySplit(std::string_view line, char separator, int32_t lineNumber) {
    enum class State { Unquoted, Quoted, AfterQuote };
    std::vector<std::string> fields;
    if (line.empty()) return fields;
    std::string buffer;
    State state = State::Unquoted;
    // Tells whether a field is still owed at the next separator or at the end of the line. A
    // closing quote stores its field at once and clears this, so the field is not stored twice;
    // the separator after it sets it again, so a trailing separator yields an empty last field.
    bool pending = false;
    bool escape = false;
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        switch (state) {
            case State::Unquoted:
                if (c == '"') {
                    state = State::Quoted;
                    pending = true;
                } else if (c == separator) {
                    if (pending) fields.push_back(buffer);
                    buffer.clear();
                    pending = true;
                } else {
                    buffer += c;
                    pending = true;
                }
                break;
            case State::Quoted:
                // The character after a backslash is taken literally, so an escaped quote does not
                // close the field and an escaped n is just the letter n.
                if (escape) {
                    buffer += c;
                    escape = false;
                } else if (c == '\\') {
                    escape = true;
                } else if (c == '"') {
                    fields.push_back(buffer);
                    buffer.clear();
                    pending = false;
                    state = State::AfterQuote;
                } else {
                    buffer += c;
                }
                break;
            case State::AfterQuote:
                if (c != separator)
                    throw engine::FormatError(
                        fmt::format("LINE {}: Expected separator or EOL at char #{}", lineNumber + 1, i + 1));
                buffer.clear();
                pending = true;
                state = State::Unquoted;
                break;
        }
    }
    if (pending) fields.push_back(buffer);
    return fields;
}

nlohmann::ordered_json TranslateKeys(const nlohmann::ordered_json& json,
                                     const std::map<std::string, std::string>& translation) {
    nlohmann::ordered_json result = nlohmann::ordered_json::object();
    for (const auto& [name, value] : json.items()) {
        auto found = translation.find(name);
        // Unlisted names stay as they are, and nested objects are not translated. If two names end
        // up as the same key, the later value replaces the earlier one.
        result[found == translation.end() ? name : found->second] = value;
    }
    return result;
}

}  // namespace game::Util

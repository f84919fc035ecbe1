#pragma once
#include "core/fast_random.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

/// The shared helpers that every part of the game calls: impossible states, integer rounding
/// and percentages, number and duration texts, the quoted-field splitter of the data tables, and
/// JSON getters (json_util.h). Random picks and shuffles are in util_random.h.
namespace Util {

/// How texts for people write numbers: the en-US rules, a point before the decimals and a comma
/// between groups of thousands, whatever the machine's locale (engine/base/number_format.h).
struct Culture {
    std::string Format(float value, std::string_view pattern) const;
    std::string Format(int32_t value, std::string_view pattern) const;
};
inline constexpr Culture AmericanCulture{};

/// Logs "[PANIC!] " and the message as an error, for states that must not happen; the game goes on.
void Panic(std::string_view message);

/// The percentage of a non-negative value, rounded up, in wrapping 32-bit arithmetic.
int32_t CeilPercent(int32_t value, int32_t percentage);
/// The value rounded to a multiple of step. A remainder of the integer half rounds up, so 12 with
/// step 5 gives 15; rewards and prices rely on it.
int32_t IntRound(int32_t value, int32_t step, bool noRoundToZero = false);
/// Rounded down for an odd step and up for an even one: stages alternate.
int32_t AltRound(float value, int32_t step);
float InvPow(float x, float power);
float InvSquare01(float phase);
float SmoothBump(float value);
/// (baseModifier - 1) * scale + 1.
float GetScaledModifier(float baseModifier, float scale);
/// (multiplier - 1) * 100 written by `NiceRound` with a plus sign: 1.25 gives "+25".
std::string GetRelativePercentage(float multiplier, bool appendPercentSign);
/// One decimal below 10 ("9.96" gives "10.0"), whole numbers rounded half to even above.
std::string NiceRound(float number, bool addPlus = false);
/// "1.23K", "12.3K", "150K", "1M": a count shortened with a suffix.
std::string ShortenNumberInt(int32_t number, int32_t minCharNum = 3);
std::string ShortenNumberDouble(double number, int32_t minCharNum = 3);
glm::vec4 ColorFromRGB(uint32_t code);
glm::vec4 ColorFromRGBA(uint32_t code);

/// Rounded half to even on the widened value; defined for NaN (0) and saturating on overflow.
int32_t RoundToInt(double value);

/// "7.5s", "2m 05s", "1h 01m", "1d 01h", or with colons "2:05".
std::string FormatTimeFromSeconds(float value, bool useColon = false, bool showZeroMinutes = false);
std::string ToTitleCase(std::string_view text);
/// The first maxLength characters (code points) of the text.
std::string Clamp(std::string_view text, int32_t maxLength);
/// A 16-bit hash over the UTF-16 units of the text; the weapon index keys weapons by it.
uint16_t GetShortStringHash(std::string_view text);
bool ParseBool(std::string_view input);
/// True or false for the synonyms ("yes", "enabled", "blocked", ...); anything else throws.
bool ParseFuzzyBool(std::string_view input);
std::optional<float> TryParseSeconds(std::string_view text);
std::optional<glm::vec3> TryVector3Parse(std::string_view source);

/// The fields of one line of a data table or a generator script. Quoted fields may hold the
/// separator and backslash escapes; anything but the separator after a closing quote throws a
/// `engine::FormatError` naming the line (lineNumber + 1) and the character.
std::vector<std::string> FancySplit(std::string_view line, char separator, int32_t lineNumber = -1);

}  // namespace Util
}  // namespace game

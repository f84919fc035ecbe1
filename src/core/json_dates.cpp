/*
 * Converts between date-times and their JSON text; the kind of the date picks the ending, and an
 * unspecified kind gets none.
 */
#include "core/json_dates.h"

#include "engine/base/errors.h"

namespace game {

std::string DateText(const engine::DateTime& date) {
    auto text = fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", date.Year(), date.Month(), date.Day(),
                            date.Hour(), date.Minute(), date.Second());
    auto fraction = date.Ticks() % engine::TimeSpan::TicksPerSecond;
    if (fraction != 0) {
        // Padding keeps the leading zeros that give the digits their place: 50000 becomes
        // "0050000" and then ".005". A nonzero fraction guarantees the trimming loop stops.
        auto digits = fmt::format("{:07}", fraction);
        while (digits.back() == '0')
            digits.pop_back();
        text += "." + digits;
    }
    switch (date.Kind()) {
        case engine::DateTimeKind::Utc:
            text += "Z";
            break;
        case engine::DateTimeKind::Local: {
            auto offset = engine::DateTime::UtcOffset(date.ToUniversal());
            auto minutes = static_cast<int>(offset.Ticks() / engine::TimeSpan::TicksPerMinute);
            // The sign is written apart because whole hours can lose it: -30 minutes gives
            // "-00:30", and -210 gives "-03:30".
            text += fmt::format("{}{:02}:{:02}", minutes < 0 ? '-' : '+', std::abs(minutes) / 60,
                                std::abs(minutes) % 60);
            break;
        }
        case engine::DateTimeKind::Unspecified:
            break;
    }
    return text;
}

engine::DateTime ReadDate(const Json& value) {
    if (value.is_null()) return engine::DateTime();
    // Checked first so that a wrong type raises FormatError rather than the JSON library's own
    // exception.
    if (!value.is_string())
        throw engine::FormatError(std::string("Expected a date-time, found ") + value.type_name());
    auto parsed = engine::DateTime::TryParse(value.get<std::string>());
    if (!parsed) throw engine::FormatError("Not a date-time: " + value.get<std::string>());
    return *parsed;
}

}  // namespace game

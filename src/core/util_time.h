#pragma once
#include "engine/base/date_time.h"
#include "engine/base/errors.h"

#include <boost/core/demangle.hpp>
#include <boost/describe/enum.hpp>
#include <boost/describe/enumerators.hpp>
#include <boost/mp11/algorithm.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace game::Util {

/// The UTC clock as read at its first use in the current frame; later uses in the frame agree.
engine::DateTime UTCTime();
/// The UTC clock plus the local offset taken at start-up and at every resume, cached per frame:
/// the local time of daily resets, timers, offers and notifications.
engine::DateTime LocalTime();
/// The device's local clock, cached per frame; the game does not use it.
engine::DateTime RealLocalTime();
/// Takes the local offset again; the application calls it whenever it resumes from a pause.
void OnApplicationResume();

/// "mm:ss" with useMinutes, else "h:mm:ss" with useHours, else "d.hh:mm"; negative spans are zero.
std::string FormatTimespan(engine::TimeSpan span, bool useHours = true, bool useMinutes = false);
/// "less than a second", "5 seconds", "1 minute", "3 hours", "2 days", "1 month", "2 years".
std::string FormatTimespanExtra(engine::TimeSpan span);
/// "d.hh:mm", or with useHours "h:mm:ss"; nothing when the text has another form.
std::optional<engine::TimeSpan> ParseTimespan(std::string_view text, bool useHours = false);
/// The line without its leading tabs, and their number.
std::string FindIndents(std::string_view line, int32_t& level);
/// The rest of a line that begins with param: empty for exactly param, after one space when a
/// space follows; nothing otherwise.
std::optional<std::string> GetArgument(std::string_view line, std::string_view param);
inline glm::vec2 VectorXZ(const glm::vec3& vector) {
    return {vector.x, vector.z};
}
/// The date in the US general form, or "N/A" when it cannot be written.
std::string SafeToString(const engine::DateTime& date);
/// The date the text gives, keeping the kind it states, or the fallback.
engine::DateTime ParseDateTimeWithFallback(std::string_view source, engine::DateTime fallback);

/// The member whose name equals the text when both are lower-cased; anything else throws.
template <typename E>
E ParseEnumICase(std::string_view text) {
    auto lower = [](std::string_view value) {
        std::string result(value);
        for (char& c : result)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return result;
    };
    std::string wanted = lower(text);
    std::optional<E> found;
    boost::mp11::mp_for_each<boost::describe::describe_enumerators<E>>([&](auto member) {
        if (!found && lower(member.name) == wanted) found = member.value;
    });
    if (!found)
        throw engine::FormatError("Value '" + std::string(text) + "' can't be parsed to enum of type " +
                                  boost::core::demangle(typeid(E).name()));
    return *found;
}

/// Saves the player's account.
void SaveAccount();

}  // namespace game::Util

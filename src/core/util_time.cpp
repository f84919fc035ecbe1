/*
 * Reads the clocks at most once per frame each and converts time spans and short script texts to
 * and from strings. The three clock functions share one TimeCache, in which each has its own frame
 * stamp and value. LocalTime adds a stored offset that OnApplicationResume renews, while
 * RealLocalTime asks the device clock. The text functions keep no state; their parsers return an
 * empty optional or a given fallback on bad input.
 */
#include "core/util_time.h"

#include "engine/scene/application.h"
#include "engine/scene/time.h"

#include <fmt/format.h>

namespace game::Util {
namespace {

/// The clocks as read in the frame of each stamp.
struct TimeCache {
    // Stamps start at -1, which matches no frame numbered from 0, so the first use reads the
    // clock.
    int64_t localTimeStamp = -1;
    engine::DateTime cachedLocal;
    int64_t utcTimeStamp = -1;
    engine::DateTime cachedUTC;
    int64_t hackyTimeStamp = -1;
    engine::DateTime cachedHackyLocal;
    // Taken when the cache is built and then kept, so a change of time zone does not move
    // LocalTime until the next resume.
    engine::TimeSpan hackyOffset = engine::DateTime::UtcOffset(engine::DateTime::UtcNow());
};

TimeCache& Cache() {
    // With an application the cache belongs to it; without one a function-level static serves. The
    // two are separate, so stamps and offset do not carry over between them.
    if (engine::Application::Exists()) return engine::AppStatic<TimeCache>();
    static TimeCache outside;
    return outside;
}

}  // namespace

engine::DateTime UTCTime() {
    auto& cache = Cache();
    int64_t frame = engine::Time::Frame();
    if (cache.utcTimeStamp != frame) {
        cache.cachedUTC = engine::DateTime::UtcNow();
        cache.utcTimeStamp = frame;
    }
    return cache.cachedUTC;
}

// Reads the UTC clock by itself rather than through UTCTime, so within one frame the two may
// differ by slightly more than the offset.
engine::DateTime LocalTime() {
    auto& cache = Cache();
    int64_t frame = engine::Time::Frame();
    if (cache.hackyTimeStamp != frame) {
        cache.cachedHackyLocal =
            (engine::DateTime::UtcNow() + cache.hackyOffset).WithKind(engine::DateTimeKind::Local);
        cache.hackyTimeStamp = frame;
    }
    return cache.cachedHackyLocal;
}

engine::DateTime RealLocalTime() {
    auto& cache = Cache();
    int64_t frame = engine::Time::Frame();
    if (cache.localTimeStamp != frame) {
        cache.cachedLocal = engine::DateTime::Now();
        cache.localTimeStamp = frame;
    }
    return cache.cachedLocal;
}

void OnApplicationResume() {
    auto& cache = Cache();
    auto utc = engine::DateTime::UtcNow();
    // The frame stamp is left alone: if LocalTime was already read in this frame, the new offset
    // shows from the next one.
    cache.hackyOffset = engine::DateTime::UtcOffset(utc);
}

std::string FormatTimespan(engine::TimeSpan span, bool useHours, bool useMinutes) {
    if (span < engine::TimeSpan::Zero()) span = engine::TimeSpan::Zero();
    // Tested first because useHours is true by default. Only the minute and second parts are
    // written, so whole hours do not appear.
    if (useMinutes) return fmt::format("{:02}:{:02}", span.Minutes(), span.Seconds());
    // Hours are the total and are not wrapped at a day: 1 day, 2 hours, 3 minutes and 4 seconds
    // give "26:03:04".
    if (useHours)
        return fmt::format("{}:{:02}:{:02}", static_cast<int64_t>(span.TotalHours()), span.Minutes(),
                           span.Seconds());
    return fmt::format("{}.{:02}:{:02}", span.Days(), span.Hours(), span.Minutes());
}

// Picks the largest fitting unit and cuts the fraction off, so 119 seconds read "1 minute".
// Negative spans fall under the first case.
std::string FormatTimespanExtra(engine::TimeSpan span) {
    double seconds = span.TotalSeconds();
    auto words = [](int64_t n, const char* one, const char* many) {
        return fmt::format("{} {}", n, n == 1 ? one : many);
    };
    if (seconds < 1) return "less than a second";
    if (seconds < 60) return words(static_cast<int64_t>(seconds), "second", "seconds");
    if (span.TotalMinutes() < 60)
        return words(static_cast<int64_t>(span.TotalMinutes()), "minute", "minutes");
    if (span.TotalHours() < 24) return fmt::format("{} hours", static_cast<int64_t>(span.TotalHours()));
    double days = span.TotalDays();
    if (days < 31) return words(static_cast<int64_t>(days), "day", "days");
    // A month counts as 31 days and a year as 12 of them, 372 days. The shared limit keeps months
    // at 11 or fewer: 371 days give 11 months and 372 give 1 year.
    if (days < 372) return words(static_cast<int64_t>(days / 31), "month", "months");
    return words(static_cast<int64_t>(days / 372), "year", "years");
}

// FormatTimespan writes hours by default but this reads days by default, so a round trip needs
// useHours set to the same value in both.
std::optional<engine::TimeSpan> ParseTimespan(std::string_view text, bool useHours) {
    auto number = [](std::string_view part) -> std::optional<int> {
        // Nine digits at most keep the value at or below 999,999,999, which fits an int. Signs and
        // blanks are refused as non-digits.
        if (part.empty() || part.size() > 9) return std::nullopt;
        int value = 0;
        for (char c : part) {
            if (c < '0' || c > '9') return std::nullopt;
            value = value * 10 + (c - '0');
        }
        return value;
    };
    if (useHours) {
        size_t first = text.find(':');
        // Without a first colon the npos is passed on, so the single check below covers both
        // missing colons. A third colon ends up in the seconds part and fails as a non-digit.
        size_t second = first == std::string_view::npos ? first : text.find(':', first + 1);
        if (second == std::string_view::npos) return std::nullopt;
        auto h = number(text.substr(0, first));
        auto m = number(text.substr(first + 1, second - first - 1));
        auto s = number(text.substr(second + 1));
        if (!h || !m || !s) return std::nullopt;
        return engine::TimeSpan(*h, *m, *s);
    }
    size_t point = text.find('.');
    size_t colon = text.find(':');
    // The point must come before the colon, or the unsigned length of the hours part below would
    // wrap around.
    if (point == std::string_view::npos || colon == std::string_view::npos || colon < point)
        return std::nullopt;
    auto d = number(text.substr(0, point));
    auto h = number(text.substr(point + 1, colon - point - 1));
    auto m = number(text.substr(colon + 1));
    // Hours and minutes need exactly two digits: "1.02:30" is 1 day, 2 hours and 30 minutes, while
    // "1.2:30" is refused.
    if (!d || !h || !m || text.substr(point + 1, colon - point - 1).size() != 2 ||
        text.substr(colon + 1).size() != 2)
        return std::nullopt;
    return engine::TimeSpan(*d, *h, *m, 0);
}

std::string FindIndents(std::string_view line, int32_t& level) {
    // Only tabs count as indentation; leading spaces stay in the returned text.
    size_t tabs = 0;
    while (tabs < line.size() && line[tabs] == '\t')
        ++tabs;
    level = static_cast<int32_t>(tabs);
    return std::string(line.substr(tabs));
}

std::optional<std::string> GetArgument(std::string_view line, std::string_view param) {
    if (!line.starts_with(param)) return std::nullopt;
    if (line.size() == param.size()) return std::string();
    // Needing a space here makes param match as a whole word: "speed" does not match "speedy 3".
    // Only one space is removed, so further ones stay in the argument.
    if (line[param.size()] == ' ') return std::string(line.substr(param.size() + 1));
    return std::nullopt;
}

std::string SafeToString(const engine::DateTime& date) {
    try {
        return date.ToString();
    } catch (const std::exception&) {
        return "N/A";
    }
}

engine::DateTime ParseDateTimeWithFallback(std::string_view source, engine::DateTime fallback) {
    auto parsed = engine::DateTime::TryParse(source);
    return parsed ? *parsed : fallback;
}

}  // namespace game::Util

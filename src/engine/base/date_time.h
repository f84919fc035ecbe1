#pragma once
#include <fmt/format.h>

#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// A signed length of time in ticks of 100 ns: timers, cool-downs, the time left on an offer.
/// Arithmetic that would leave the 64-bit range throws engine::Error.
class TimeSpan {
public:
    static constexpr std::int64_t TicksPerMillisecond = 10'000;
    static constexpr std::int64_t TicksPerSecond = TicksPerMillisecond * 1000;
    static constexpr std::int64_t TicksPerMinute = TicksPerSecond * 60;
    static constexpr std::int64_t TicksPerHour = TicksPerMinute * 60;
    static constexpr std::int64_t TicksPerDay = TicksPerHour * 24;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(std::int64_t ticks) : ticks(ticks) {}
    /// Hours, minutes and seconds; each may be negative or beyond its unit.
    TimeSpan(int hours, int minutes, int seconds);
    /// Days, hours, minutes, seconds and milliseconds; each may be negative or beyond its unit.
    TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds = 0);

    static constexpr TimeSpan Zero() { return TimeSpan(0); }
    static constexpr TimeSpan MinValue() { return TimeSpan(INT64_MIN); }
    static constexpr TimeSpan MaxValue() { return TimeSpan(INT64_MAX); }
    // The From* functions round to the nearest millisecond, halves away from zero; NaN throws.
    static TimeSpan FromDays(double days);
    static TimeSpan FromHours(double hours);
    static TimeSpan FromMinutes(double minutes);
    static TimeSpan FromSeconds(double seconds);
    static TimeSpan FromMilliseconds(double milliseconds);
    static constexpr TimeSpan FromTicks(std::int64_t ticks) { return TimeSpan(ticks); }

    constexpr std::int64_t Ticks() const { return ticks; }
    /// Whole days, truncated toward zero.
    int Days() const { return static_cast<int>(ticks / TicksPerDay); }
    /// The hours component, -23..23, with the sign of the span.
    int Hours() const { return static_cast<int>(ticks / TicksPerHour % 24); }
    /// The minutes component, -59..59.
    int Minutes() const { return static_cast<int>(ticks / TicksPerMinute % 60); }
    /// The seconds component, -59..59.
    int Seconds() const { return static_cast<int>(ticks / TicksPerSecond % 60); }
    /// The milliseconds component, -999..999.
    int Milliseconds() const { return static_cast<int>(ticks / TicksPerMillisecond % 1000); }
    double TotalDays() const { return static_cast<double>(ticks) / TicksPerDay; }
    double TotalHours() const { return static_cast<double>(ticks) / TicksPerHour; }
    double TotalMinutes() const { return static_cast<double>(ticks) / TicksPerMinute; }
    double TotalSeconds() const { return static_cast<double>(ticks) / TicksPerSecond; }
    double TotalMilliseconds() const { return static_cast<double>(ticks) / TicksPerMillisecond; }
    /// The absolute length.
    TimeSpan Duration() const;

    TimeSpan operator-() const;
    TimeSpan operator+(TimeSpan other) const;
    TimeSpan operator-(TimeSpan other) const;
    TimeSpan& operator+=(TimeSpan other) { return *this = *this + other; }
    TimeSpan& operator-=(TimeSpan other) { return *this = *this - other; }
    constexpr auto operator<=>(const TimeSpan&) const = default;

    /// "[-][d.]hh:mm:ss[.fffffff]": days only when there are any, the fraction only when not zero.
    std::string ToString() const;
    /// Reads "[-]d", or "[-][d.]h:mm[:ss[.f...]]" with hours 0..23 and minutes and seconds 0..59.
    static std::optional<TimeSpan> TryParse(std::string_view text);
    /// TryParse that throws engine::FormatError on malformed text.
    static TimeSpan Parse(std::string_view text);

private:
    std::int64_t ticks = 0;
};

enum class DateTimeKind { Unspecified, Utc, Local };
enum class DayOfWeek { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

/// A calendar date and time in ticks of 100 ns since 0001-01-01 00:00, up to the end of 9999, with
/// a kind that says whether it is universal or local time. Comparison and subtraction look at the
/// ticks only, whatever the kinds. Results outside 0001..9999 throw engine::Error.
class DateTime {
public:
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999
    /// Ticks from 0001-01-01 to 1601-01-01, where file times begin.
    static constexpr std::int64_t FileTimeEpochTicks = 504'911'232'000'000'000;
    /// Ticks from 0001-01-01 to 1970-01-01, where the system clock begins.
    static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;

    /// 0001-01-01 00:00, unspecified.
    constexpr DateTime() = default;
    explicit DateTime(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second,
             DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
             DateTimeKind kind = DateTimeKind::Unspecified);

    static constexpr DateTime MinValue() { return DateTime(); }
    static DateTime MaxValue() { return DateTime(MaxTicks); }
    static bool IsLeapYear(int year);
    /// Days of the month; throws on a month outside 1..12 or a year outside 1..9999.
    static int DaysInMonth(int year, int month);

    std::int64_t Ticks() const { return ticks; }
    DateTimeKind Kind() const { return kind; }
    /// The same ticks with another kind.
    DateTime WithKind(DateTimeKind newKind) const { return DateTime(ticks, newKind); }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>(ticks / TimeSpan::TicksPerHour % 24); }
    int Minute() const { return static_cast<int>(ticks / TimeSpan::TicksPerMinute % 60); }
    int Second() const { return static_cast<int>(ticks / TimeSpan::TicksPerSecond % 60); }
    int Millisecond() const { return static_cast<int>(ticks / TimeSpan::TicksPerMillisecond % 1000); }
    engine::DayOfWeek DayOfWeek() const;
    /// 1 for the first of January.
    int DayOfYear() const;
    /// Midnight of the same day, same kind.
    DateTime Date() const;
    TimeSpan TimeOfDay() const { return TimeSpan(ticks % TimeSpan::TicksPerDay); }

    DateTime Add(TimeSpan span) const { return AddTicks(span.Ticks()); }
    DateTime AddTicks(std::int64_t value) const;
    // The fractional Add* functions round to the nearest millisecond, halves away from zero.
    DateTime AddDays(double value) const;
    DateTime AddHours(double value) const;
    DateTime AddMinutes(double value) const;
    DateTime AddSeconds(double value) const;
    DateTime AddMilliseconds(double value) const;
    /// The same day and time some months on; the day is cut to the end of a shorter month.
    DateTime AddMonths(int months) const;
    DateTime AddYears(int years) const;

    auto operator<=>(const DateTime& other) const { return ticks <=> other.ticks; }
    bool operator==(const DateTime& other) const { return ticks == other.ticks; }
    TimeSpan operator-(const DateTime& other) const { return TimeSpan(ticks - other.ticks); }
    DateTime operator+(TimeSpan span) const { return Add(span); }
    DateTime operator-(TimeSpan span) const { return Add(-span); }

    /// The clock's time, universal.
    static DateTime UtcNow();
    /// The clock's time, local.
    static DateTime Now();
    /// Replaces the clock by a function that gives universal ticks; an empty function restores
    /// the system clock. Tests and the application fix the time with it.
    static void SetClock(std::function<std::int64_t()> utcTicks);
    /// Replaces the time zone by a function that gives local minus universal time at a universal
    /// instant; an empty function restores the system's zone.
    static void SetUtcOffset(std::function<TimeSpan(DateTime utc)> offset);
    /// Local minus universal time at a universal instant.
    static TimeSpan UtcOffset(DateTime utc);

    /// Local time; unspecified times count as universal.
    DateTime ToLocal() const;
    /// Universal time; unspecified times count as local.
    DateTime ToUniversal() const;
    /// Universal ticks since 1601-01-01 (an unspecified time counts as universal); throws for a
    /// time before that.
    std::int64_t ToFileTimeUtc() const;
    /// A universal time from ticks since 1601-01-01; throws when out of range.
    static DateTime FromFileTimeUtc(std::int64_t fileTime);

    /// "2026-12-28T19:53:00.0000000Z", with the offset for local and no zone for unspecified times.
    std::string ToIsoString() const;
    /// The form of saved JSON: "2026-12-28T19:53:00.25Z", the fraction only when not zero and
    /// without trailing zeros, then "Z", the offset of a local time, or nothing for unspecified.
    std::string ToJsonString() const;
    /// "12/28/2026 19:53:00".
    std::string ToString() const;
    /// Reads ISO 8601 ("2026-12-28", "2026-12-28T19:53", seconds, a fraction, "Z" or "+02:00";
    /// a space may stand for "T") and the form of ToString. "Z" gives a universal time, an
    /// offset a local one, no zone an unspecified one.
    static std::optional<DateTime> TryParse(std::string_view text);
    /// TryParse that throws engine::FormatError on malformed text.
    static DateTime Parse(std::string_view text);

private:
    std::int64_t ticks = 0;
    DateTimeKind kind = DateTimeKind::Unspecified;
};

}  // namespace engine

template <>
struct fmt::formatter<engine::TimeSpan> : fmt::formatter<std::string_view> {
    auto format(const engine::TimeSpan& span, fmt::format_context& context) const {
        return fmt::formatter<std::string_view>::format(span.ToString(), context);
    }
};

template <>
struct fmt::formatter<engine::DateTime> : fmt::formatter<std::string_view> {
    auto format(const engine::DateTime& date, fmt::format_context& context) const {
        return fmt::formatter<std::string_view>::format(date.ToString(), context);
    }
};

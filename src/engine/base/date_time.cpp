/*
 * Does calendar and time-span arithmetic on 64-bit counts of 100-nanosecond ticks, with dates
 * counted from 0001-01-01. DateToTicks and TimeToTicks turn fields into ticks, and ToCivil works
 * the date fields out again on demand. Both parsers walk a Reader over the text; the one for dates
 * gathers Fields and a Zone and leaves the range checks to Build. The current time and the zone
 * offset go through one process-wide Clock behind a mutex, whose functions can be replaced. Values
 * out of range throw Error, and the Parse functions throw FormatError for text they cannot read.
 */
#include "engine/base/date_time.h"

#include "engine/base/errors.h"

#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <ctime>
#include <mutex>

namespace engine {

namespace {

constexpr std::int64_t kMaxMilliseconds = INT64_MAX / TimeSpan::TicksPerMillisecond;
constexpr std::int64_t kMaxDateMilliseconds = (DateTime::MaxTicks + 1) / TimeSpan::TicksPerMillisecond;
// Entry m is the number of days before month m + 1, so entry m less entry m - 1 is the length of
// month m, and the last entry is the length of the year.
constexpr std::array<int, 13> kDaysToMonth365 = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr std::array<int, 13> kDaysToMonth366 = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};

std::int64_t CheckedAdd(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) throw Error("time span out of range");
    return sum;
}

// A number of milliseconds from a value in some unit, rounded halves away from zero.
std::int64_t RoundedMilliseconds(double value, double millisecondsPerUnit, std::int64_t limit) {
    // NaN would slip through the range test below, as both comparisons with it are false.
    if (std::isnan(value)) throw Error("time value is not a number");
    // The cast at the end cuts the fraction off, so half a unit with the sign of the value does
    // the rounding: 2.5 becomes 3 and -2.5 becomes -3.
    const double milliseconds = value * millisecondsPerUnit + (value >= 0 ? 0.5 : -0.5);
    if (milliseconds >= static_cast<double>(limit) || milliseconds <= -static_cast<double>(limit))
        throw Error(fmt::format("time value {} out of range", value));
    return static_cast<std::int64_t>(milliseconds);
}

// Days from 0001-01-01 to 1 January of the year. For 2001, 2000 years have passed: 730000 + 500 -
// 20 + 5 = 730485.
std::int64_t DaysToYear(int year) {
    const std::int64_t y = year - 1;
    return y * 365 + y / 4 - y / 100 + y / 400;
}

const std::array<int, 13>& DaysToMonth(int year) {
    return DateTime::IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
}

std::int64_t DateToTicks(int year, int month, int day) {
    // The month must be checked before it indexes the table, and the day can be checked only with
    // the table of its year.
    if (year < 1 || year > 9999 || month < 1 || month > 12)
        throw Error(fmt::format("date {:04}-{:02}-{:02} out of range", year, month, day));
    const auto& days = DaysToMonth(year);
    if (day < 1 || day > days[month] - days[month - 1])
        throw Error(fmt::format("date {:04}-{:02}-{:02} out of range", year, month, day));
    return (DaysToYear(year) + days[month - 1] + day - 1) * TimeSpan::TicksPerDay;
}

std::int64_t TimeToTicks(int hour, int minute, int second, int millisecond) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
        millisecond > 999)
        throw Error(
            fmt::format("time {:02}:{:02}:{:02}.{:03} out of range", hour, minute, second, millisecond));
    return hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute +
           second * TimeSpan::TicksPerSecond + millisecond * TimeSpan::TicksPerMillisecond;
}

struct CivilDate {
    int year, month, day, dayOfYear;
};

// Splits a day count into the 400-, 100-, 4- and 1-year cycles of the Gregorian calendar.
CivilDate ToCivil(std::int64_t ticks) {
    constexpr int kDaysPer400Years = 146097, kDaysPer100Years = 36524, kDaysPer4Years = 1461;
    int n = static_cast<int>(ticks / TimeSpan::TicksPerDay);
    // Day 146096 is the last of year 400. Dividing by 36524 gives 4, held at 3, which leaves 36524
    // days: 24 four-year cycles and 1460 days. 1460 / 365 is 4 again, held at 3, which leaves 365.
    // The year is 300 + 96 + 3 + 1 = 400, the day 31 December. Without the two caps it would fall
    // into the next year.
    const int y400 = n / kDaysPer400Years;
    n -= y400 * kDaysPer400Years;
    int y100 = n / kDaysPer100Years;
    if (y100 == 4) y100 = 3;  // the last day of a 400-year cycle
    n -= y100 * kDaysPer100Years;
    const int y4 = n / kDaysPer4Years;
    n -= y4 * kDaysPer4Years;
    int y1 = n / 365;
    if (y1 == 4) y1 = 3;  // the last day of a leap year
    n -= y1 * 365;
    const int year = y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1;
    const auto& days = DaysToMonth(year);
    int month = 1;
    while (n >= days[month])
        ++month;
    return {year, month, n - days[month - 1] + 1, n + 1};
}

// The mutex guards both functions. An empty one means that the system's clock or zone is used.
struct Clock {
    std::mutex mutex;
    std::function<std::int64_t()> utcTicks;
    std::function<TimeSpan(DateTime)> utcOffset;
};

// The local static is built at first use, so initialisers of other static objects can reach the
// clock in any order.
Clock& TheClock() {
    static Clock clock;
    return clock;
}

std::int64_t SystemUtcTicks() {
    using Tick = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return DateTime::UnixEpochTicks + std::chrono::duration_cast<Tick>(sinceEpoch).count();
}

// Gives the offset in force at that instant, daylight saving included, with east of Greenwich
// positive. A time the system cannot convert gets no offset.
TimeSpan SystemUtcOffset(DateTime utc) {
    const std::time_t seconds =
        static_cast<std::time_t>((utc.Ticks() - DateTime::UnixEpochTicks) / TimeSpan::TicksPerSecond);
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr) return TimeSpan::Zero();
    return TimeSpan(local.tm_gmtoff * TimeSpan::TicksPerSecond);
}

// A small cursor over text for the parsers below.
class Reader {
public:
    explicit Reader(std::string_view text) : text(text) {}
    bool AtEnd() const { return position == text.size(); }
    bool Peek(char c) const { return position < text.size() && text[position] == c; }
    bool Take(char c) {
        if (!Peek(c)) return false;
        ++position;
        return true;
    }
    // Reads between minDigits and maxDigits decimal digits.
    std::optional<std::int64_t> Number(int minDigits, int maxDigits, int* count = nullptr) {
        // Stops after maxDigits and leaves further digits unread, so "123" in a two-digit field
        // fails at whatever is expected next. Too few digits give nothing although they have been
        // consumed; the parsers then give up and do not try another form. They ask for 8 digits at
        // most, which keeps the value far from overflow.
        std::int64_t value = 0;
        int digits = 0;
        while (digits < maxDigits && position < text.size() && text[position] >= '0' &&
               text[position] <= '9') {
            value = value * 10 + (text[position] - '0');
            ++position;
            ++digits;
        }
        if (count) *count = digits;
        if (digits < minDigits) return std::nullopt;
        return value;
    }
    // A fraction of a second after the decimal point, as ticks; digits beyond the seventh are dropped.
    std::optional<std::int64_t> FractionTicks() {
        int digits = 0;
        const auto value = Number(1, 7, &digits);
        if (!value) return std::nullopt;
        std::int64_t ticks = *value;
        // Scales up to seven digits: ".5" reads as 5 and becomes 5000000 ticks, half a second.
        for (int i = digits; i < 7; ++i)
            ticks *= 10;
        while (position < text.size() && text[position] >= '0' && text[position] <= '9')
            ++position;
        return ticks;
    }
    void SkipSpaces() {
        while (position < text.size() && (text[position] == ' ' || text[position] == '\t'))
            ++position;
    }

private:
    std::string_view text;
    std::size_t position = 0;
};

}  // namespace

// TimeSpan

TimeSpan::TimeSpan(int hours, int minutes, int seconds) : TimeSpan(0, hours, minutes, seconds, 0) {}

// Parts may be negative or beyond their usual range, as the sum alone counts: 25 hours and -30
// minutes are 24:30:00. Days, hours and minutes are widened before they are multiplied; even the
// largest int values add up to about 1.9e17 milliseconds, so the range check sees a true total.
TimeSpan::TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds) {
    const std::int64_t total =
        (static_cast<std::int64_t>(days) * 3600 * 24 + static_cast<std::int64_t>(hours) * 3600 +
         static_cast<std::int64_t>(minutes) * 60 + seconds) *
            1000 +
        milliseconds;
    if (total > kMaxMilliseconds || total < -kMaxMilliseconds) throw Error("time span out of range");
    ticks = total * TicksPerMillisecond;
}

// Rounds to whole milliseconds before going to ticks, as its siblings below do, so
// FromSeconds(0.0004) is zero.
TimeSpan TimeSpan::FromDays(double days) {
    return TimeSpan(RoundedMilliseconds(days, 86'400'000, kMaxMilliseconds) * TicksPerMillisecond);
}
TimeSpan TimeSpan::FromHours(double hours) {
    return TimeSpan(RoundedMilliseconds(hours, 3'600'000, kMaxMilliseconds) * TicksPerMillisecond);
}
TimeSpan TimeSpan::FromMinutes(double minutes) {
    return TimeSpan(RoundedMilliseconds(minutes, 60'000, kMaxMilliseconds) * TicksPerMillisecond);
}
TimeSpan TimeSpan::FromSeconds(double seconds) {
    return TimeSpan(RoundedMilliseconds(seconds, 1000, kMaxMilliseconds) * TicksPerMillisecond);
}
TimeSpan TimeSpan::FromMilliseconds(double milliseconds) {
    return TimeSpan(RoundedMilliseconds(milliseconds, 1, kMaxMilliseconds) * TicksPerMillisecond);
}

TimeSpan TimeSpan::Duration() const {
    return ticks < 0 ? -*this : *this;
}

TimeSpan TimeSpan::operator-() const {
    // The smallest value has no positive counterpart in 64 bits. Duration comes through here and
    // throws for it as well.
    if (ticks == INT64_MIN) throw Error("time span out of range");
    return TimeSpan(-ticks);
}

TimeSpan TimeSpan::operator+(TimeSpan other) const {
    return TimeSpan(CheckedAdd(ticks, other.ticks));
}

TimeSpan TimeSpan::operator-(TimeSpan other) const {
    std::int64_t difference = 0;
    if (__builtin_sub_overflow(ticks, other.ticks, &difference)) throw Error("time span out of range");
    return TimeSpan(difference);
}

std::string TimeSpan::ToString() const {
    // Components of the magnitude; the magnitude of the minimum still fits as unsigned.
    const std::uint64_t magnitude =
        ticks < 0 ? 0 - static_cast<std::uint64_t>(ticks) : static_cast<std::uint64_t>(ticks);
    const std::uint64_t days = magnitude / TicksPerDay;
    const std::uint64_t rest = magnitude % TicksPerDay;
    // The sign applies to the whole text, not to the days alone: minus one and a half days gives
    // "-1.12:00:00".
    std::string text = ticks < 0 ? "-" : "";
    if (days > 0) text += fmt::format("{}.", days);
    text += fmt::format("{:02}:{:02}:{:02}", rest / TicksPerHour, rest / TicksPerMinute % 60,
                        rest / TicksPerSecond % 60);
    if (const std::uint64_t fraction = rest % TicksPerSecond; fraction != 0)
        text += fmt::format(".{:07}", fraction);
    return text;
}

// What the first number means depends on the character after it: '.' makes it days, ':' makes it
// hours, and with neither it is days again. "1.02:30" is one day, two hours and thirty minutes,
// "5" is five days, and "24:00" is refused because hours end at 23.
std::optional<TimeSpan> TimeSpan::TryParse(std::string_view text) {
    Reader reader(text);
    reader.SkipSpaces();
    const bool negative = reader.Take('-');
    const auto first = reader.Number(1, 8);
    if (!first) return std::nullopt;
    std::int64_t days = 0, hours = 0, minutes = 0, seconds = 0, fraction = 0;
    const bool hasDays = reader.Take('.');
    if (hasDays) {
        days = *first;
        const auto h = reader.Number(1, 2);
        if (!h) return std::nullopt;
        hours = *h;
    } else {
        hours = *first;
    }
    if (reader.Take(':')) {
        const auto m = reader.Number(2, 2);
        if (!m) return std::nullopt;
        minutes = *m;
        if (reader.Take(':')) {
            const auto s = reader.Number(2, 2);
            if (!s) return std::nullopt;
            seconds = *s;
            if (reader.Take('.')) {
                const auto f = reader.FractionTicks();
                if (!f) return std::nullopt;
                fraction = *f;
            }
        }
    } else if (hasDays) {
        return std::nullopt;  // "d.h" needs the minutes
    } else {
        days = *first;  // a lone number counts days
        hours = 0;
    }
    reader.SkipSpaces();
    if (!reader.AtEnd() || hours > 23 || minutes > 59 || seconds > 59) return std::nullopt;
    // The magnitude of the most negative span is one more than that of the most positive one.
    const std::uint64_t limit = negative ? std::uint64_t{1} << 63 : std::uint64_t{INT64_MAX};
    // Rules out day counts whose ticks would overflow. The rest is less than one day and so below
    // limit, which means that limit - rest cannot wrap either.
    if (static_cast<std::uint64_t>(days) > limit / TicksPerDay) return std::nullopt;
    const std::uint64_t rest =
        hours * TicksPerHour + minutes * TicksPerMinute + seconds * TicksPerSecond + fraction;
    const std::uint64_t dayTicks = static_cast<std::uint64_t>(days) * TicksPerDay;
    if (dayTicks > limit - rest) return std::nullopt;
    const std::uint64_t magnitude = dayTicks + rest;
    // Negating in unsigned arithmetic also reaches the smallest span, whose magnitude has no
    // signed form.
    return TimeSpan(negative ? static_cast<std::int64_t>(0 - magnitude)
                             : static_cast<std::int64_t>(magnitude));
}

TimeSpan TimeSpan::Parse(std::string_view text) {
    if (auto span = TryParse(text)) return *span;
    throw FormatError(fmt::format("'{}' is not a time span", text));
}

// DateTime

DateTime::DateTime(std::int64_t ticks, DateTimeKind kind) : ticks(ticks), kind(kind) {
    // Other methods count on this range: ToCivil for a day number that fits an int, AddTicks for
    // differences that do not overflow.
    if (ticks < 0 || ticks > MaxTicks) throw Error(fmt::format("date ticks {} out of range", ticks));
}

DateTime::DateTime(int year, int month, int day, DateTimeKind kind)
    : ticks(DateToTicks(year, month, day)), kind(kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind)
    : DateTime(year, month, day, hour, minute, second, 0, kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   DateTimeKind kind)
    : ticks(DateToTicks(year, month, day) + TimeToTicks(hour, minute, second, millisecond)), kind(kind) {}

bool DateTime::IsLeapYear(int year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DateTime::DaysInMonth(int year, int month) {
    if (year < 1 || year > 9999 || month < 1 || month > 12)
        throw Error(fmt::format("month {:04}-{:02} out of range", year, month));
    const auto& days = DaysToMonth(year);
    return days[month] - days[month - 1];
}

int DateTime::Year() const {
    return ToCivil(ticks).year;
}
int DateTime::Month() const {
    return ToCivil(ticks).month;
}
int DateTime::Day() const {
    return ToCivil(ticks).day;
}
int DateTime::DayOfYear() const {
    return ToCivil(ticks).dayOfYear;
}

// The return type is qualified because inside the class DayOfWeek names this method. Day 0 gives
// 1, Monday, so Sunday is 0.
engine::DayOfWeek DateTime::DayOfWeek() const {
    // 0001-01-01 was a Monday.
    return static_cast<engine::DayOfWeek>((ticks / TimeSpan::TicksPerDay + 1) % 7);
}

DateTime DateTime::Date() const {
    return DateTime(ticks - ticks % TimeSpan::TicksPerDay, kind);
}

DateTime DateTime::AddTicks(std::int64_t value) const {
    // Compares with the room left on either side, since adding first could overflow for a large
    // value.
    if (value > MaxTicks - ticks || value < -ticks)
        throw Error(fmt::format("{} plus {} ticks is out of the calendar's range", ToIsoString(), value));
    return DateTime(ticks + value, kind);
}

// Rounds to whole milliseconds, as the other adders that take a double do, so smaller steps are
// lost; AddTicks is exact.
DateTime DateTime::AddDays(double value) const {
    return AddTicks(RoundedMilliseconds(value, 86'400'000, kMaxDateMilliseconds) *
                    TimeSpan::TicksPerMillisecond);
}
DateTime DateTime::AddHours(double value) const {
    return AddTicks(RoundedMilliseconds(value, 3'600'000, kMaxDateMilliseconds) *
                    TimeSpan::TicksPerMillisecond);
}
DateTime DateTime::AddMinutes(double value) const {
    return AddTicks(RoundedMilliseconds(value, 60'000, kMaxDateMilliseconds) * TimeSpan::TicksPerMillisecond);
}
DateTime DateTime::AddSeconds(double value) const {
    return AddTicks(RoundedMilliseconds(value, 1000, kMaxDateMilliseconds) * TimeSpan::TicksPerMillisecond);
}
DateTime DateTime::AddMilliseconds(double value) const {
    return AddTicks(RoundedMilliseconds(value, 1, kMaxDateMilliseconds) * TimeSpan::TicksPerMillisecond);
}

DateTime DateTime::AddMonths(int months) const {
    // The bound is wider than the 9999 years of the calendar, yet keeps the int sums below from
    // overflowing.
    if (months < -120'000 || months > 120'000) throw Error(fmt::format("{} months out of range", months));
    const CivilDate date = ToCivil(ticks);
    const int index = date.month - 1 + months;  // months since January of this year
    // Division truncates toward zero, so a negative index is shifted by 11 to round down. January
    // 2024 less one month has index -1: (-1 - 11) / 12 = -1 gives the year 2023, and the month
    // comes to 11 + 1 = 12.
    const int year = date.year + (index >= 0 ? index / 12 : (index - 11) / 12);
    const int month = (index % 12 + 12) % 12 + 1;
    if (year < 1 || year > 9999)
        throw Error(fmt::format("{} plus {} months is out of range", ToIsoString(), months));
    // A day that the target month lacks becomes its last day: 31 January 2024 plus one month is 29
    // February. AddYears relies on this for 29 February.
    const int day = std::min(date.day, DaysInMonth(year, month));
    return DateTime(DateToTicks(year, month, day) + ticks % TimeSpan::TicksPerDay, kind);
}

DateTime DateTime::AddYears(int years) const {
    if (years < -10'000 || years > 10'000) throw Error(fmt::format("{} years out of range", years));
    return AddMonths(years * 12);
}

DateTime DateTime::UtcNow() {
    std::function<std::int64_t()> clock;
    {
        // The function is copied under the lock and called after its release, so a replacement
        // clock may itself use DateTime without locking the mutex twice. UtcOffset does the same.
        std::lock_guard lock(TheClock().mutex);
        clock = TheClock().utcTicks;
    }
    return DateTime(clock ? clock() : SystemUtcTicks(), DateTimeKind::Utc);
}

DateTime DateTime::Now() {
    return UtcNow().ToLocal();
}

// Replaces the time for the whole process; an empty function brings the system clock back.
void DateTime::SetClock(std::function<std::int64_t()> utcTicks) {
    std::lock_guard lock(TheClock().mutex);
    TheClock().utcTicks = std::move(utcTicks);
}

// The function gets a universal time and returns what is added to it for local time. An empty one
// restores the system's zone.
void DateTime::SetUtcOffset(std::function<TimeSpan(DateTime utc)> offset) {
    std::lock_guard lock(TheClock().mutex);
    TheClock().utcOffset = std::move(offset);
}

TimeSpan DateTime::UtcOffset(DateTime utc) {
    std::function<TimeSpan(DateTime)> offset;
    {
        std::lock_guard lock(TheClock().mutex);
        offset = TheClock().utcOffset;
    }
    return offset ? offset(utc) : SystemUtcOffset(utc);
}

// A date of unspecified kind is read as universal here, but as local in ToUniversal. A result
// beyond the calendar is clamped to its first or last tick instead of throwing.
DateTime DateTime::ToLocal() const {
    if (kind == DateTimeKind::Local) return *this;
    const std::int64_t local = std::clamp(ticks + UtcOffset(*this).Ticks(), std::int64_t{0}, MaxTicks);
    return DateTime(local, DateTimeKind::Local);
}

DateTime DateTime::ToUniversal() const {
    if (kind == DateTimeKind::Utc) return *this;
    // The offset belongs to the universal instant, which is not known yet: guess it from the offset
    // at the local ticks read as universal, then take the offset there.
    const auto clampTicks = [](std::int64_t value) { return std::clamp(value, std::int64_t{0}, MaxTicks); };
    // Say the offset goes from +1 to +2 hours at 01:00 universal. Local 01:30 read as universal
    // gets +2, so the guess is 23:30 of the day before; the offset there is +1, and the answer is
    // 00:30. The first step alone would be an hour off.
    const std::int64_t guess = clampTicks(ticks - UtcOffset(DateTime(ticks)).Ticks());
    const std::int64_t utc = clampTicks(ticks - UtcOffset(DateTime(guess)).Ticks());
    return DateTime(utc, DateTimeKind::Utc);
}

std::int64_t DateTime::ToFileTimeUtc() const {
    // A date of unspecified kind counts as universal here, unlike in ToUniversal.
    const std::int64_t utc = (kind == DateTimeKind::Local ? ToUniversal().ticks : ticks) - FileTimeEpochTicks;
    if (utc < 0) throw Error(fmt::format("{} is before the first file time", ToIsoString()));
    return utc;
}

DateTime DateTime::FromFileTimeUtc(std::int64_t fileTime) {
    if (fileTime < 0 || fileTime > MaxTicks - FileTimeEpochTicks)
        throw Error(fmt::format("file time {} out of range", fileTime));
    return DateTime(fileTime + FileTimeEpochTicks, DateTimeKind::Utc);
}

namespace {

std::string ZoneSuffix(const DateTime& date) {
    if (date.Kind() == DateTimeKind::Utc) return "Z";
    if (date.Kind() == DateTimeKind::Unspecified) return "";
    // Takes the offset in force at the date itself, not the present one. The sign is split off
    // because / and % would both give negative parts: -330 minutes becomes "-05:30".
    const std::int64_t offset = DateTime::UtcOffset(date.ToUniversal()).Ticks() / TimeSpan::TicksPerMinute;
    const std::int64_t magnitude = offset < 0 ? -offset : offset;
    return fmt::format("{}{:02}:{:02}", offset < 0 ? '-' : '+', magnitude / 60, magnitude % 60);
}

}  // namespace

std::string DateTime::ToIsoString() const {
    const CivilDate date = ToCivil(ticks);
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:07}", date.year, date.month, date.day, Hour(),
                       Minute(), Second(), ticks % TimeSpan::TicksPerSecond) +
           ZoneSuffix(*this);
}

std::string DateTime::ToJsonString() const {
    const CivilDate date = ToCivil(ticks);
    std::string text = fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", date.year, date.month, date.day,
                                   Hour(), Minute(), Second());
    if (const std::int64_t fraction = ticks % TimeSpan::TicksPerSecond; fraction != 0) {
        std::string digits = fmt::format("{:07}", fraction);
        // Stops before the text is empty, since a fraction other than zero has a digit other than
        // zero: 5000000 ticks give ".5" and 120 give ".000012".
        while (digits.back() == '0')
            digits.pop_back();
        text += "." + digits;
    }
    return text + ZoneSuffix(*this);
}

// Leaves out the kind and the fraction of a second, so TryParse gets back the whole second and no
// zone.
std::string DateTime::ToString() const {
    const CivilDate date = ToCivil(ticks);
    return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}", date.month, date.day, date.year, Hour(),
                       Minute(), Second());
}

namespace {

// The defaults stand for what the text leaves out, so a bare date means midnight. Values are as
// written until Build checks them; ReadTime lets an hour of 99 pass.
struct Fields {
    int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    std::int64_t fraction = 0;
};

// "hh:mm[:ss[.f...]]".
bool ReadTime(Reader& reader, Fields& fields) {
    const auto hour = reader.Number(2, 2);
    if (!hour || !reader.Take(':')) return false;
    const auto minute = reader.Number(2, 2);
    if (!minute) return false;
    fields.hour = static_cast<int>(*hour);
    fields.minute = static_cast<int>(*minute);
    if (reader.Take(':')) {
        const auto second = reader.Number(2, 2);
        if (!second) return false;
        fields.second = static_cast<int>(*second);
        if (reader.Take('.') || reader.Take(',')) {
            const auto fraction = reader.FractionTicks();
            if (!fraction) return false;
            fields.fraction = *fraction;
        }
    }
    return true;
}

enum class ZoneKind { None, Utc, Offset };
struct Zone {
    ZoneKind kind = ZoneKind::None;
    int minutes = 0;  // east of Greenwich
};

// "Z", "+hh:mm", "+hhmm" or "+hh"; nothing at all is no zone.
std::optional<Zone> ReadZone(Reader& reader) {
    if (reader.Take('Z') || reader.Take('z')) return Zone{ZoneKind::Utc};
    const bool plus = reader.Take('+');
    // No zone is a valid answer of kind None, whereas an empty optional means a malformed zone.
    if (!plus && !reader.Take('-')) return Zone{};
    const auto hours = reader.Number(2, 2);
    if (!hours) return std::nullopt;
    const bool colon = reader.Take(':');
    int digits = 0;
    const auto minutes = reader.Number(0, 2, &digits);
    // "+05" has no minute digits, "+0530" and "+05:30" have two. A single digit is refused, and so
    // is a colon with nothing after it.
    if (digits != 2 && (colon || digits != 0)) return std::nullopt;
    if (*hours > 14 || *minutes > 59) return std::nullopt;
    const int offset = static_cast<int>(*hours * 60 + *minutes);
    return Zone{ZoneKind::Offset, plus ? offset : -offset};
}

std::optional<DateTime> Build(const Fields& fields, Zone zone) {
    // Year and month are tested first because DaysInMonth throws for bad ones, while bad text
    // should give an empty result. No upper test of the year is needed, since TryParse reads four
    // digits at most.
    if (fields.year < 1 || fields.month < 1 || fields.month > 12 || fields.day < 1 ||
        fields.day > DateTime::DaysInMonth(fields.year, fields.month) || fields.hour > 23 ||
        fields.minute > 59 || fields.second > 59)
        return std::nullopt;
    const DateTime written(fields.year, fields.month, fields.day, fields.hour, fields.minute, fields.second);
    const std::int64_t ticks = written.Ticks() + fields.fraction;
    if (zone.kind == ZoneKind::None) return DateTime(ticks);
    // Offsets count eastward, so they are subtracted: 12:00+02:00 is 10:00 universal. Close to
    // either end of the calendar this can leave its range.
    const std::int64_t utc = ticks - zone.minutes * TimeSpan::TicksPerMinute;
    if (utc < 0 || utc > DateTime::MaxTicks) return std::nullopt;
    const DateTime universal(utc, DateTimeKind::Utc);
    // A stated offset gives the local time of the same instant.
    return zone.kind == ZoneKind::Utc ? universal : universal.ToLocal();
}

}  // namespace

std::optional<DateTime> DateTime::TryParse(std::string_view text) {
    Reader reader(text);
    reader.SkipSpaces();
    Fields fields;
    // The separator after this number chooses the form: '-' makes it a year, '/' makes it a month.
    const auto first = reader.Number(1, 4);
    if (!first) return std::nullopt;
    Zone zone;
    if (reader.Take('-')) {
        // ISO: yyyy-MM-dd[Thh:mm[:ss[.f]]][zone]
        const auto month = reader.Number(2, 2);
        if (!month || !reader.Take('-')) return std::nullopt;
        const auto day = reader.Number(2, 2);
        if (!day) return std::nullopt;
        fields.year = static_cast<int>(*first);
        fields.month = static_cast<int>(*month);
        fields.day = static_cast<int>(*day);
        // A zone is looked for only after a time, so "2024-01-01Z" is refused as having text left
        // over.
        if (reader.Take('T') || reader.Take('t') || reader.Take(' ')) {
            if (!ReadTime(reader, fields)) return std::nullopt;
            const auto readZone = ReadZone(reader);
            if (!readZone) return std::nullopt;
            zone = *readZone;
        }
    } else if (reader.Take('/')) {
        // The form of ToString: MM/dd/yyyy[ hh:mm[:ss]]
        const auto day = reader.Number(1, 2);
        if (!day || !reader.Take('/')) return std::nullopt;
        const auto year = reader.Number(4, 4);
        if (!year) return std::nullopt;
        fields.month = static_cast<int>(*first);
        fields.day = static_cast<int>(*day);
        fields.year = static_cast<int>(*year);
        if (reader.Take(' ') && !ReadTime(reader, fields)) return std::nullopt;
    } else {
        return std::nullopt;
    }
    reader.SkipSpaces();
    if (!reader.AtEnd()) return std::nullopt;
    return Build(fields, zone);
}

DateTime DateTime::Parse(std::string_view text) {
    if (auto date = TryParse(text)) return *date;
    throw FormatError(fmt::format("'{}' is not a date", text));
}

}  // namespace engine

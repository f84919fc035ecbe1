/*
 * Checks time spans and dates: their arithmetic, their limits, and the texts they read and write.
 * Both count ticks of 100 nanoseconds in 64 bits, so many cases sit right at the edges, where a
 * result must throw instead of wrapping round. The current time and the local zone come from
 * functions set on DateTime for the whole process. Tests that depend on them create a FixedClock
 * first and let it put the defaults back when it goes out of scope.
 */
#include "engine/base/date_time.h"
#include "engine/base/errors.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

/// Fixes the clock and a zone of two hours east for the life of a test.
class FixedClock {
public:
    // The ticks are copied into the clock function, so time stands still for the test. The offset
    // ignores its date, so there is no summer time to consider.
    explicit FixedClock(std::int64_t utcTicks) {
        DateTime::SetClock([utcTicks] { return utcTicks; });
        DateTime::SetUtcOffset([](DateTime) { return TimeSpan(2, 0, 0); });
    }
    ~FixedClock() {
        // Empty functions take the fixed ones out again; otherwise later tests in the same process
        // would keep running at this time and in this zone.
        DateTime::SetClock({});
        DateTime::SetUtcOffset({});
    }
};

}  // namespace

TEST(TimeSpan, CountsTicksAndShowsItsParts) {
    const TimeSpan span(1, 2, 3, 4, 5);
    // The same sum by hand: days to hours, minutes, seconds and milliseconds, with 10,000 ticks to
    // the millisecond.
    EXPECT_EQ(span.Ticks(), ((((1LL * 24 + 2) * 60 + 3) * 60 + 4) * 1000 + 5) * 10'000);
    EXPECT_EQ(span.Days(), 1);
    EXPECT_EQ(span.Hours(), 2);
    // The part left beside the whole seconds, not the total.
    EXPECT_EQ(span.Milliseconds(), 5);
    EXPECT_EQ(span.ToString(), "1.02:03:04.0050000");
    EXPECT_EQ(TimeSpan(0, 90, 0).ToString(), "01:30:00");
    EXPECT_EQ((-TimeSpan(0, 0, 5)).ToString(), "-00:00:05");
    // The lowest value has no positive counterpart in 64 bits, so text for it cannot be made by
    // simply negating the ticks first.
    EXPECT_EQ(TimeSpan::MinValue().ToString(), "-10675199.02:48:05.4775808");
    // 1.0005 s are 1000.5 ms, which become 1001 ms, or 10,010,000 ticks.
    EXPECT_EQ(TimeSpan::FromSeconds(1.0005).Ticks(), 10'010'000);  // to the millisecond, half away from zero
    EXPECT_EQ(TimeSpan::FromSeconds(-1.0005).Ticks(), -10'010'000);
    EXPECT_DOUBLE_EQ(TimeSpan::FromMinutes(1.5).TotalSeconds(), 90);
}

TEST(TimeSpan, ArithmeticBeyondTheRangeThrows) {
    EXPECT_THROW(TimeSpan::MaxValue() + TimeSpan(1), Error);
    EXPECT_THROW(TimeSpan::MinValue() - TimeSpan(1), Error);
    // The negative side reaches one tick further than the positive one, so this result does not
    // fit. Duration() below meets the same limit.
    EXPECT_THROW(-TimeSpan::MinValue(), Error);
    EXPECT_THROW(TimeSpan::FromDays(1e300), Error);
    EXPECT_THROW(TimeSpan::FromSeconds(std::nan("")), Error);
    EXPECT_THROW(TimeSpan::MinValue().Duration(), Error);
}

TEST(TimeSpan, Parses) {
    // A lone number counts days, and two parts are hours and minutes. "1.02:00:00" is one day and
    // two hours, 26 hours in all.
    const struct {
        const char* text;
        std::int64_t ticks;
    } cases[] = {
        {"01:30:00", 90 * TimeSpan::TicksPerMinute},
        {"1.02:00:00", 26 * TimeSpan::TicksPerHour},
        {"-00:00:01.5", -15'000'000},
        {"3", 3 * TimeSpan::TicksPerDay},
        {"0:05", 5 * TimeSpan::TicksPerMinute},
    };
    for (const auto& [text, ticks] : cases)
        EXPECT_EQ(TimeSpan::Parse(text).Ticks(), ticks) << text;
    // Parts must stay within their unit, so 24 hours or 60 minutes are refused. A day with a dot
    // needs at least hours and minutes after it, and 99,999,999 days exceed the range of about
    // 10.7 million.
    for (const char* bad : {"", "24:00:00", "1:60", "abc", "1.02", "00:00:00x", "99999999.00:00:00"})
        EXPECT_FALSE(TimeSpan::TryParse(bad)) << bad;
    EXPECT_THROW(TimeSpan::Parse("nope"), FormatError);
    // The lowest value must survive the round trip although its digits without the sign are one
    // tick too many for 64 bits.
    EXPECT_EQ(TimeSpan::Parse(TimeSpan::MinValue().ToString()), TimeSpan::MinValue());
}

TEST(DateTime, CalendarFromYearOneToNineThousandNineHundredNinetyNine) {
    const DateTime date(2024, 2, 29, 13, 45, 30, 250, DateTimeKind::Utc);
    EXPECT_EQ(date.Year(), 2024);
    EXPECT_EQ(date.Month(), 2);
    EXPECT_EQ(date.Day(), 29);
    // 31 days of January and 29 of February make 60.
    EXPECT_EQ(date.DayOfYear(), 60);
    EXPECT_EQ(date.DayOfWeek(), DayOfWeek::Thursday);
    EXPECT_EQ(date.Millisecond(), 250);
    EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), DateTime::UnixEpochTicks);
    EXPECT_EQ(DateTime(1601, 1, 1).Ticks(), DateTime::FileTimeEpochTicks);
    // The last millisecond of the year 9999 still has 9999 ticks after its first.
    EXPECT_EQ(DateTime(9999, 12, 31, 23, 59, 59, 999).Ticks() + 9999, DateTime::MaxTicks);
    EXPECT_EQ(DateTime::MaxValue().Year(), 9999);
    EXPECT_EQ(DateTime().DayOfWeek(), DayOfWeek::Monday);
    EXPECT_EQ(date.AddMonths(12).Day(), 28);  // no 29th of February in 2025
    // November has no 31st, so the day drops to the last of the month. Going back two months from
    // January also crosses into the year before.
    EXPECT_EQ(DateTime(2024, 1, 31).AddMonths(-2), DateTime(2023, 11, 30));
    EXPECT_EQ((DateTime(2024, 3, 1) - DateTime(2024, 2, 1)).Days(), 29);
    EXPECT_EQ(DateTime(2024, 1, 1).AddDays(0.5).Hour(), 12);

    EXPECT_THROW(DateTime(2023, 2, 29), Error);
    EXPECT_THROW(DateTime(0, 1, 1), Error);
    EXPECT_THROW(DateTime::MaxValue().AddTicks(1), Error);
    EXPECT_THROW(DateTime().AddSeconds(-1), Error);
    EXPECT_THROW(DateTime(-1), Error);
    EXPECT_THROW(DateTime(2000, 1, 1).AddYears(8000), Error);
    // 357,913,942 * 12 is 2^32 + 8, so a product kept in 32 bits would look like a harmless 8
    // months.
    EXPECT_THROW(DateTime(2000, 1, 1).AddYears(357'913'942), Error);  // twelve times that wraps to 8
}

TEST(DateTime, IsoAndJsonTexts) {
    const DateTime utc(2026, 12, 28, 19, 53, 0, 250, DateTimeKind::Utc);
    // The ISO text writes all seven decimals. The JSON text drops zeros at the end, and the whole
    // fraction if nothing is left of it.
    EXPECT_EQ(utc.ToIsoString(), "2026-12-28T19:53:00.2500000Z");
    EXPECT_EQ(utc.ToJsonString(), "2026-12-28T19:53:00.25Z");
    EXPECT_EQ(DateTime().ToJsonString(), "0001-01-01T00:00:00");
    EXPECT_EQ(utc.ToString(), "12/28/2026 19:53:00");
    // From here on local time is two hours ahead of universal time, which the conversions and the
    // parsing below depend on.
    FixedClock clock(utc.Ticks());
    EXPECT_EQ(utc.ToLocal().ToIsoString(), "2026-12-28T21:53:00.2500000+02:00");

    const struct {
        const char* text;
        DateTime expected;
    } cases[] = {
        {"2026-12-28", DateTime(2026, 12, 28)},
        {"2026-12-28T19:53", DateTime(2026, 12, 28, 19, 53, 0)},
        {"2026-12-28 19:53:07", DateTime(2026, 12, 28, 19, 53, 7)},
        {"2026-12-28T19:53:00.25Z", utc},
        {"2026-12-28T19:53:00.2500000Z", utc},
        {"2026-12-28T21:53:00.25+02:00", utc},
        {"2026-12-28T19:23:00.25-00:30", utc},
        {"12/28/2026 19:53:00", DateTime(2026, 12, 28, 19, 53, 0)},
    };
    for (const auto& [text, expected] : cases) {
        const auto parsed = DateTime::TryParse(text);
        ASSERT_TRUE(parsed) << text;
        // A text with an offset is parsed into local time, so the two hours of the fixed zone are
        // taken off before comparing. "19:23-00:30" is 19:53 universal, is held as 21:53 local and
        // becomes 19:53 again.
        EXPECT_EQ(parsed->Ticks() - (parsed->Kind() == DateTimeKind::Local ? TimeSpan(2, 0, 0).Ticks() : 0),
                  expected.Ticks())
            << text;
    }
    // The ending decides the kind: Z gives universal, an offset gives local, and neither leaves it
    // unspecified.
    EXPECT_EQ(DateTime::Parse("2026-12-28T19:53:00Z").Kind(), DateTimeKind::Utc);
    EXPECT_EQ(DateTime::Parse("2026-12-28T19:53:00+01:00").Kind(), DateTimeKind::Local);
    EXPECT_EQ(DateTime::Parse("2026-12-28").Kind(), DateTimeKind::Unspecified);
    EXPECT_EQ(DateTime::Parse(utc.ToIsoString()), utc);
    // Among the refused: a month 13, the 30th of February, an hour 25, an offset of 15 hours, the
    // year 0, and text left over after a complete date.
    for (const char* bad : {"", "2026-13-01", "2026-02-30", "2026-12-28T25:00", "2026-12-28T10:00+15:00",
                            "0000-01-01", "2026-12-28Tx", "28.12.2026", "2026-12-28T10:00:00Zjunk"})
        EXPECT_FALSE(DateTime::TryParse(bad)) << bad;
    EXPECT_THROW(DateTime::Parse("soon"), FormatError);
}

TEST(DateTime, ClockAndZoneAreInjectable) {
    const DateTime noon(2026, 6, 1, 12, 0, 0, DateTimeKind::Utc);
    FixedClock clock(noon.Ticks());
    EXPECT_EQ(DateTime::UtcNow(), noon);
    EXPECT_EQ(DateTime::UtcNow().Kind(), DateTimeKind::Utc);
    // Noon plus the two hours of the fixed zone.
    EXPECT_EQ(DateTime::Now().Hour(), 14);
    EXPECT_EQ(DateTime::Now().Kind(), DateTimeKind::Local);
    EXPECT_EQ(DateTime::Now().ToUniversal(), noon);
    // An unspecified time counts as local on the way to universal time.
    EXPECT_EQ(DateTime(2026, 6, 1, 14, 0, 0).ToUniversal(), noon);
}

TEST(DateTime, FileTimes) {
    const DateTime date(2026, 12, 28, 0, 0, 0, DateTimeKind::Utc);
    EXPECT_EQ(DateTime::FromFileTimeUtc(date.ToFileTimeUtc()), date);
    // File times count the same ticks from the start of 1601, so that moment is 0.
    EXPECT_EQ(DateTime(1601, 1, 1, DateTimeKind::Utc).ToFileTimeUtc(), 0);
    EXPECT_EQ(DateTime(1601, 1, 1).ToFileTimeUtc(), 0);  // unspecified counts as universal here
    // Moments before 1601 would need a negative file time, which is refused in both directions.
    EXPECT_THROW(DateTime(1600, 12, 31, DateTimeKind::Utc).ToFileTimeUtc(), Error);
    EXPECT_THROW(DateTime::FromFileTimeUtc(-1), Error);
    // Counted from 1601, the largest 64-bit number lies far beyond the year 9999.
    EXPECT_THROW(DateTime::FromFileTimeUtc(INT64_MAX), Error);
}

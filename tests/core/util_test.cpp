/*
 * Pins down the exact results of the rounding, text, parsing and clock helpers, mostly through
 * tables of inputs and expected outputs. Many rows sit on a boundary, such as a half step or a
 * value that rounds up into the next unit, so a change of rounding rule shows up here first.
 * Failure cases separate helpers that throw from those that return an empty optional.
 */
#include "core/util.h"
#include "core/util_time.h"
#include "engine/base/errors.h"
#include "support/log_guard.h"

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(Util, IntegerRounding) {
    // 50 percent of 7 is 3.5 and goes up to 4; an exact result such as 15 percent of 200 stays 30.
    EXPECT_EQ(Util::CeilPercent(7, 50), 4);
    EXPECT_EQ(Util::CeilPercent(200, 15), 30);
    EXPECT_EQ(Util::CeilPercent(0, 80), 0);
    // Half a step is taken in whole numbers, so for step 5 it is 2: 12 leaves 2 and goes up to 15,
    // while 11 leaves 1 and goes down to 10. With noZero, 2 becomes a full step of 10 instead of
    // 0, but an input of 0 stays 0.
    const struct {
        int value, step;
        bool noZero;
        int expected;
    } cases[] = {
        {14, 5, false, 15},  {12, 5, false, 15}, {11, 5, false, 10}, {-7, 5, false, -5}, {24, 10, false, 20},
        {25, 10, false, 30}, {2, 10, false, 0},  {2, 10, true, 10},  {0, 10, true, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Util::IntRound(c.value, c.step, c.noZero), c.expected) << c.value;
    EXPECT_THROW(Util::IntRound(5, 0), engine::Error);
    EXPECT_EQ(Util::AltRound(2.3f, 0), 3);
    EXPECT_EQ(Util::AltRound(2.3f, 1), 2);
}

TEST(Util, NumberTexts) {
    // Larger numbers lose their decimals and round halves to even, so 12.5 gives 12 and 13.5 gives
    // 14. The format is chosen before rounding, which is why 9.96 reads 10.0 and not 10.
    const struct {
        float number;
        bool plus;
        const char* text;
    } nice[] = {
        {12.5f, false, "12"}, {13.5f, false, "14"},  {0, true, "+0.0"},
        {-3, true, "-3.0"},   {0.25f, false, "0.3"}, {9.96f, false, "10.0"},
    };
    for (const auto& c : nice)
        EXPECT_EQ(Util::NiceRound(c.number, c.plus), c.text) << c.number;
    // The factor is read as its distance from 1: 0.8 - 1 = -0.2, or -20 percent.
    EXPECT_EQ(Util::GetRelativePercentage(0.8f, true), "-20%");
    EXPECT_EQ(Util::GetRelativePercentage(1.05f, true), "+5.0%");
    EXPECT_EQ(Util::GetRelativePercentage(1.5f, false), "+50");
    // Rounding can carry into the next unit: 999500 at three digits would be 1000K and so reads
    // 1M. 2147483647 is the largest 32-bit int.
    const struct {
        int number, minChars;
        const char* text;
    } shortened[] = {
        {999, 3, "999"},      {1000, 3, "1K"},          {1234, 3, "1.23K"},
        {12345, 3, "12.3K"},  {150000, 3, "150K"},      {2500000, 2, "2.5M"},
        {-5, 3, "-5"},        {999500, 3, "1M"},        {999999, 3, "1M"},
        {999999999, 3, "1G"}, {2147483647, 3, "2.15G"}, {1125, 3, "1.13K"},
    };
    for (const auto& c : shortened)
        EXPECT_EQ(Util::ShortenNumberInt(c.number, c.minChars), c.text) << c.number;
}

TEST(Util, DurationTexts) {
    // The units are picked from the unrounded seconds: 3599.6 is still under an hour and reads 60m
    // 00s, and 59.96 reads 60s. The last unit shown is rounded, so 3700 seconds, which is 1h 1m
    // 40s, gives 1h 02m.
    const struct {
        float seconds;
        bool colon, zeroMinutes;
        const char* text;
    } cases[] = {
        {125, false, false, "2m 05s"},      {125, true, false, "2:05"},     {90000, false, false, "1d 01h"},
        {3599.6f, false, false, "60m 00s"}, {59.96f, false, false, "60s"},  {5, false, true, "0m 05s"},
        {7.5f, false, false, "7.5s"},       {3700, false, false, "1h 02m"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Util::FormatTimeFromSeconds(c.seconds, c.colon, c.zeroMinutes), c.text) << c.seconds;
}

TEST(Util, TextHelpers) {
    EXPECT_EQ(Util::GetShortStringHash(""), 5387);
    // Letters after the first are lowered, and the double space is kept.
    EXPECT_EQ(Util::ToTitleCase("hELLO  wORLD"), "Hello  World");
    EXPECT_EQ(Util::ToTitleCase("a b"), "A B");
    EXPECT_EQ(Util::Clamp("abcdef", 3), "abc");
    EXPECT_TRUE(Util::ParseBool(" Yes "));
    EXPECT_FALSE(Util::ParseBool("nope"));
    EXPECT_TRUE(Util::ParseFuzzyBool("Enabled"));
    EXPECT_FALSE(Util::ParseFuzzyBool("blocked"));
    EXPECT_THROW(Util::ParseFuzzyBool("maybe"), engine::Error);
    EXPECT_EQ(Util::TryParseSeconds("1.5s"), 1.5f);
    // A negative duration is refused with an empty result, not an exception.
    EXPECT_EQ(Util::TryParseSeconds("-1s"), std::nullopt);
    EXPECT_EQ(Util::TryVector3Parse("1;2.5;-3"), glm::vec3(1, 2.5f, -3));
    EXPECT_EQ(Util::TryVector3Parse("1;2"), std::nullopt);
    EXPECT_EQ(Util::TryVector3Parse("1;x;3"), std::nullopt);
    // Spaces around a part, a plus sign and an exponent are all accepted.
    EXPECT_EQ(Util::TryVector3Parse(" 1e1 ;+2;3"), glm::vec3(10, 2, 3));
}

TEST(Util, FancySplitFields) {
    using Fields = std::vector<std::string>;
    // An empty field is kept in the middle and at the end, but a leading separator adds none. A
    // quote may open inside a field and shields separators; a backslash escapes a quote there and
    // is otherwise an ordinary character. A quote left open runs to the end of the line.
    const struct {
        const char* line;
        Fields fields;
    } cases[] = {
        {"a,b", {"a", "b"}},
        {"a,", {"a", ""}},
        {"a,,b", {"a", "", "b"}},
        {",a", {"a"}},
        {"\"a,b\",c", {"a,b", "c"}},
        {"ab\"c,d\"", {"abc,d"}},
        {"\"x\\\"y\"", {"x\"y"}},
        {"a\\b", {"a\\b"}},
        {"\"open,rest", {"open,rest"}},
        {"", {}},
        {"\"\"", {""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Util::FancySplit(c.line, ','), c.fields) << c.line;
    try {
        Util::FancySplit("\"a\"x", ',', 4);
        FAIL();
    } catch (const engine::FormatError& error) {
        EXPECT_STREQ(error.what(), "LINE 5: Expected separator or EOL at char #4");
    }
    EXPECT_THROW(Util::FancySplit("\"a\"\"b\"", ','), engine::FormatError);
}

TEST(Util, PanicLogsAndGoesOn) {
    // The guard has to exist before the panic, so that it sees the logged error.
    test::ExpectLoggedError expected("[PANIC!] broken");
    Util::Panic("broken");
    EXPECT_EQ(expected.Count(), 1);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

TEST(UtilTime, ClocksAreReadOncePerFrame) {
    int64_t now = engine::DateTime(2026, 12, 28, engine::DateTimeKind::Utc).Ticks();
    // The clock reads the local variable by reference, so it must not stay installed once the test
    // ends.
    engine::DateTime::SetClock([&] { return now; });
    engine::DateTime first = Util::UTCTime();
    // The clock moves on a second, but no frame is stepped, so the helper must return the time it
    // already read.
    now += engine::TimeSpan::TicksPerSecond;
    EXPECT_EQ(Util::UTCTime(), first) << "the same frame sees one time";
    engine::DateTime::SetClock({});
}

TEST(UtilTime, TextsOfSpans) {
    EXPECT_EQ(Util::FormatTimespan(engine::TimeSpan(1, 2, 3), false, true), "02:03");
    EXPECT_EQ(Util::FormatTimespan(engine::TimeSpan(26, 2, 3), true, false), "26:02:03");
    EXPECT_EQ(Util::FormatTimespan(engine::TimeSpan(1, 2, 3, 4), false, false), "1.02:03");
    // A negative span is shown as zero.
    EXPECT_EQ(Util::FormatTimespan(engine::TimeSpan(-5), true, false), "0:00:00");
    EXPECT_EQ(Util::FormatTimespanExtra(engine::TimeSpan::FromSeconds(0.5)), "less than a second");
    EXPECT_EQ(Util::FormatTimespanExtra(engine::TimeSpan::FromSeconds(1)), "1 second");
    EXPECT_EQ(Util::FormatTimespanExtra(engine::TimeSpan::FromHours(1)), "1 hours");
    EXPECT_EQ(Util::FormatTimespanExtra(engine::TimeSpan::FromDays(40)), "1 month");
    EXPECT_EQ(Util::ParseTimespan("2.03:04"), engine::TimeSpan(2, 3, 4, 0));
    EXPECT_EQ(Util::ParseTimespan("1:02:03", true), engine::TimeSpan(1, 2, 3));
    EXPECT_EQ(Util::ParseTimespan("x.03:04"), std::nullopt);
    EXPECT_EQ(Util::GetArgument("seed 12", "seed"), "12");
    // A keyword without a value gives an empty text, while a longer word that merely begins with
    // it gives no result at all.
    EXPECT_EQ(Util::GetArgument("seed", "seed"), "");
    EXPECT_EQ(Util::GetArgument("seeds", "seed"), std::nullopt);
    int32_t level = 0;
    EXPECT_EQ(Util::FindIndents("\t\tx", level), "x");
    EXPECT_EQ(level, 2);
    EXPECT_EQ(Util::ParseDateTimeWithFallback("nonsense", engine::DateTime::MinValue()),
              engine::DateTime::MinValue());
}

}  // namespace
}  // namespace game

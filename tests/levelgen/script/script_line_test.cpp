/*
 * Pins down how one line of a stage script is read, before any command is made of it. Building an
 * SGLine strips a leading <...> condition and cuts the rest into SGTokens, which split into key
 * and value and are checked as numbers only when asked. A TokenQueue then hands the tokens out
 * from the front. Faults at each step surface as a ScriptedGeneratorParsingError, whose text the
 * tests compare exactly because it quotes the line back to the script's writer.
 */
#include "levelgen/script/script_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {
namespace {

// Copies the tokens' raw texts, so a whole line can be compared with one list.
std::vector<std::string> Raws(const SGLine& line) {
    std::vector<std::string> raws;
    for (const auto& token : line.Tokens())
        raws.push_back(token.Raw());
    return raws;
}

std::string ParseFailure(const std::string& raw) {
    try {
        // Building the line is enough to parse it. The number 4 has no effect on the result, since
        // Message() leaves out the line number.
        SGLine line(raw, 4);
    } catch (const ScriptedGeneratorParsingError& error) {
        return error.Message();
    }
    return "";
}

TEST(SGLine, SplitsAtEveryBlank) {
    // Each blank separates, so "up  2" has an empty token in the middle and "origin " one at the
    // end, while leading blanks are dropped. Quotes keep their blanks and join the text before
    // them: ab"c d" gives "abc d". A backslash escapes a quote only inside quotes and is otherwise
    // kept. A quote left open runs to the end of the line.
    const struct {
        const char* raw;
        std::vector<std::string> tokens;
    } cases[] = {
        {"up  2", {"up", "", "2"}},
        {"origin ", {"origin", ""}},
        {"   put $ANY", {"put", "$ANY"}},
        {"print \"two words\"", {"print", "two words"}},
        {"print ab\"c d\"", {"print", "abc d"}},
        {"print \"\" x", {"print", "", "x"}},
        {"print \"a \\\" b\"", {"print", "a \" b"}},
        {"print a\\b", {"print", "a\\b"}},
        {"print \"open to the end", {"print", "open to the end"}},
        {"", {}},
        {"    ", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Raws(SGLine(c.raw, 1)), c.tokens) << c.raw;
}

TEST(SGToken, SplitsKeyAndValueAtTheFirstColon) {
    // Token 0 is the word "path", so the arguments start at index 1.
    SGLine line("path 5 width:3 :odd a:b:c n:-7 f:2.5 e:1;;2", 1);
    const auto& t = line.Tokens();
    EXPECT_FALSE(t[1].HasKey());
    EXPECT_TRUE(t[1].HasInt());
    EXPECT_EQ(t[1].IntValue(), 5);
    EXPECT_EQ(t[2].Key(), "width");
    EXPECT_EQ(t[2].Value(), "3");
    // A colon in first place makes no key; the whole token, colon included, is the value.
    EXPECT_FALSE(t[3].Key().has_value());
    EXPECT_EQ(t[3].Value(), ":odd");
    EXPECT_EQ(t[4].Key(), "a");
    EXPECT_EQ(t[4].Value(), "b:c");
    EXPECT_EQ(t[5].CheckedInt(), -7);
    EXPECT_FALSE(t[6].HasInt());
    EXPECT_FLOAT_EQ(t[6].CheckedFloat(), 2.5f);
    // The empty middle segment is kept, so positions in the list stay true to the text.
    EXPECT_EQ(t[7].Segments(), (std::vector<std::string>{"1", "", "2"}));
    EXPECT_EQ(t[2].Segments(), std::vector<std::string>{"3"});
}

TEST(SGToken, ReadsOnlySignedDecimalWholeNumbers) {
    // One sign is allowed, not two. 2147483647 is the largest 32-bit value; one more makes the
    // token a non-integer and doesn't wrap around.
    const struct {
        const char* value;
        bool isInt;
    } cases[] = {{"+12", true},  {"-0", true},    {"2147483647", true}, {"2147483648", false}, {"+-1", false},
                 {"1.0", false}, {"0x10", false}, {"", false},          {"-", false},          {" 1", false}};
    // The tokens are built directly, because a line would split " 1" at its blank before the
    // number check saw it.
    SGLine line("nop", 1);
    for (const auto& c : cases)
        EXPECT_EQ(SGToken(line, c.value).HasInt(), c.isInt) << c.value;
    EXPECT_FALSE(SGToken(line, "inf").HasFloat());
    EXPECT_TRUE(SGToken(line, "-1e3").HasFloat());
}

TEST(SGToken, CheckedReadsNameTheKeyAndTheValue) {
    SGLine line("set x:abc def", 9);
    try {
        (void)line.Tokens()[1].CheckedInt();
        // Reached only if the read didn't throw.
        FAIL();
    } catch (const ScriptedGeneratorParsingError& error) {
        EXPECT_STREQ(error.what(),
                     "Error in command [9] \"set x:abc def\": Expected integer argument for 'x', got 'abc'");
    }
    try {
        (void)line.Tokens()[2].CheckedFloat();
        FAIL();
    } catch (const ScriptedGeneratorParsingError& error) {
        // A token without a key is reported with an empty name between the quotes.
        EXPECT_EQ(error.Message(), "Expected decimal argument for '', got 'def'");
    }
}

TEST(SGLine, ReadsTheConditionalPrefix) {
    // Parts are separated by bars, and blanks around the prefix are dropped.
    SGLine line("  <2|D3|F>   put $ANY", 1);
    EXPECT_EQ(line.SelectionOption(), 2);
    EXPECT_EQ(line.DifficultyLevel(), 3);
    EXPECT_EQ(line.FirstPlay(), true);
    EXPECT_EQ(Raws(line), (std::vector<std::string>{"put", "$ANY"}));
    // When two parts set the same condition, the later one wins: F then R gives false, and 1 then
    // 4 gives 4.
    EXPECT_EQ(SGLine("<F|R>nop", 1).FirstPlay(), false);
    EXPECT_EQ(SGLine("<1|4>nop", 1).SelectionOption(), 4);
    EXPECT_TRUE(SGLine("<1>", 1).Tokens().empty());
    // Angle brackets count as a condition only at the start of the line.
    EXPECT_EQ(Raws(SGLine("print a<b>", 1)), (std::vector<std::string>{"print", "a<b>"}));
}

TEST(SGLine, RefusesBadConditions) {
    // A part that starts like a number or level but doesn't read as one is badly formatted; a word
    // that isn't known, a lower-case d or an empty part is an unknown condition.
    const struct {
        const char* raw;
        const char* message;
    } cases[] = {
        {"<1 nop", "Conditional <...> prefix is not closed"},
        {"<1D> nop", "Invalid conditional formatting: 1D"},
        {"<D-1> nop", "Invalid conditional formatting: D-1"},
        {"<F2> nop", "Unknown condition: F2"},
        {"<d2> nop", "Unknown condition: d2"},
        {"<D> nop", "Unknown condition: D"},
        {"<1||2> nop", "Unknown condition: "},
        {"<> nop", "Unknown condition: "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseFailure(c.raw), c.message) << c.raw;
}

TEST(SGLine, ErrorTextQuotesTheLineAsWritten) {
    SGLine line("  <1> up 200", 3);
    ScriptedGeneratorParsingError error(line, "Invalid coordinate numbers");
    EXPECT_STREQ(error.what(), "Error in command [3] \"  <1> up 200\": Invalid coordinate numbers");
    // The name can be added after the error was made: what() then starts with it, while LineText()
    // stays as it was.
    error.SetScriptName("data/worlds/home_base.json");
    EXPECT_STREQ(
        error.what(),
        "data/worlds/home_base.json: Error in command [3] \"  <1> up 200\": Invalid coordinate numbers");
    EXPECT_EQ(error.LineText(), "Error in command [3] \"  <1> up 200\": Invalid coordinate numbers");
}

TEST(TokenQueue, ReadsFromTheFrontAndNamesAMissingArgument) {
    SGLine line("hub start", 2);
    TokenQueue queue(line);
    EXPECT_EQ(queue.Dequeue().Value(), "hub");
    EXPECT_EQ(queue.Peek().Value(), "start");
    // The description is used only when no argument is left; it doesn't check the value.
    EXPECT_EQ(queue.DequeueExpected("'start' or 'stop'").Value(), "start");
    EXPECT_FALSE(queue.HasNext());
    try {
        queue.DequeueExpected("rotation");
        FAIL();
    } catch (const ScriptedGeneratorParsingError& error) {
        EXPECT_EQ(error.Message(), "Expected another argument (rotation)");
    }
    try {
        // An empty description drops the parentheses from the message.
        queue.DequeueExpected("");
        FAIL();
    } catch (const ScriptedGeneratorParsingError& error) {
        EXPECT_EQ(error.Message(), "Expected another argument");
    }
}

}  // namespace
}  // namespace game

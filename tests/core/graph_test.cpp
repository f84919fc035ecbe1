/*
 * Feeds small comma-separated texts to Graph and checks the tracks it builds, or the message of
 * the error it throws. Columns come in _MIN and _MAX pairs that form one track, and each row below
 * the header is one step.
 */
#include "core/graph.h"
#include "core/random/util_random.h"
#include "engine/base/errors.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// Turns the constructor's exception into text so that faults can be compared in a table; a text
// that parses gives "no error", which matches no expected message.
std::string Message(std::string_view text) {
    try {
        Graph graph(text);
    } catch (const engine::FormatError& error) {
        return error.what();
    }
    return "no error";
}

TEST(Graph, ReadsCurvesAndClampsSteps) {
    // Quotes round headers, the blank line and spaces round numbers are all dropped, and 1e1 reads
    // as 10. That leaves two rows.
    Graph graph("\"SPAWN_MIN|INT\",\"SPAWN_MAX|INT\",gems_MIN,gems_MAX\n1,3,0.5,1e1\n\n  2 , 5,-1,+2\n");
    EXPECT_EQ(graph.Length, 2);
    const GraphTrack* spawn = graph.GetTrack("SPAWN");
    ASSERT_NE(spawn, nullptr);
    EXPECT_TRUE(spawn->IntegerValue);
    EXPECT_EQ(spawn->GetMinAt(0), 1);
    EXPECT_EQ(spawn->GetMinAt(1), 2);
    // Steps outside the rows are clamped: 7 reads the last row, -3 the first.
    EXPECT_EQ(spawn->GetMinAt(7), 2);
    EXPECT_EQ(spawn->GetMinAt(-3), 1);
    EXPECT_EQ(spawn->GetMaxAt(9), 5);
    EXPECT_EQ(graph.GetTrack("gems")->GetMaxAt(0), 10);
    EXPECT_EQ(graph.GetTrack("spawn"), nullptr);
    // The lows 1 and 0.5 add up to 1.5 and the highs 3 and 10 to 13, with 7.25 halfway; the text
    // shows them without fractions.
    RangeSum sum;
    sum.Add(*spawn, 0);
    sum.Add(*graph.GetTrack("gems"), 0);
    EXPECT_EQ(sum.ToString(), "1 / 7 / 13");
}

TEST(Graph, EveryFaultHasItsMessage) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"A_MIN,A_MAX,B_MIN\n1,2,3\n1,2,3", "Invalid number of columns: 3"},
        {"", "Invalid number of columns: 0"},
        {"A_MIN|INT,A_MAX\n1,2\n3,4", "Track #1 headers mismatch!"},
        {"A_MIN|INT,A_MAX|X\n1,2\n3,4", "Track #1 header metadata mismatch!"},
        {"|INT,A_MAX|INT\n1,2\n3,4", "Header for column #1 is empty!"},
        {"A_MIN,\n1,2\n3,4", "Header for column #2 is empty!"},
        {"A_LO,A_MAX\n1,2\n3,4", "Column #1 name doesn't end with '_MIN'."},
        {"A_MIN,A-B_MAX\n1,2\n3,4",
         "Name for track #1 is invalid, only letters, numbers and underscores are allowed!"},
        {"A_MIN,A_HI\n1,2\n3,4", "Column #2 name doesn't end with '_MAX'."},
        {"_MIN,_MAX\n1,2\n3,4", "Name for track #1 is empty!"},
        {"A_MIN,B_MAX\n1,2\n3,4", "Track #1 name mismatch: 'A' vs 'B'"},
        {"A_MIN,A_MAX\n1,2", "Graph is shorter than 2 spans, this is unsupported."},
        {"A_MIN,A_MAX\n1,2\n\n3", "Wrong column count on line #4, supposed to be 2, got 1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Message(c.text), c.message) << c.text;
    // Just the start of the message is compared here. An empty cell, hex, an exponent without
    // digits and nan are all refused as numbers.
    EXPECT_TRUE(Message("A_MIN,A_MAX\n1,2\n3,x").starts_with("Malformed number in column #2 on line #3"));
    EXPECT_TRUE(Message("A_MIN,A_MAX\n1,2\n3,").starts_with("Malformed number in column #2 on line #3"));
    EXPECT_TRUE(Message("A_MIN,A_MAX\n1,2\n3,0x10").starts_with("Malformed number"));
    EXPECT_TRUE(Message("A_MIN,A_MAX\n1,2\n3,1e").starts_with("Malformed number"));
    EXPECT_TRUE(Message("A_MIN,A_MAX\n1,2\n3,nan").starts_with("Malformed number"));
}

}  // namespace
}  // namespace game

/*
 * The table reader is tested for its lookup rules, its errors and the parsing of single cells, and
 * the writer by reading its output back. A lookup takes a row and a column, by name or index, and
 * the sample mode decides what a missing or empty cell yields. Without a mode the lookup climbs to
 * the nearest filled cell above.
 */
#include "core/csv_table.h"
#include "engine/base/errors.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using Mode = CSVTable::SampleMode;

const CSVTable& Rarities() {
    // Row 1 has an empty second cell and row 2 has no second cell, which are different cases for
    // the lookups below.
    static const CSVTable table("rarities", "Common,Rare\r\n1,2\r\n\r\n5,\n3\n");
    return table;
}

TEST(CSVTable, ClampRowRepeatsTheValueAbove) {
    const auto& table = Rarities();
    EXPECT_EQ(table.RowCount(), 3) << "CR LF and blank lines make no rows";
    EXPECT_EQ(table.GetInt("Rare", 0), 2);
    EXPECT_EQ(table.GetInt("Rare", 1, Mode::ClampRow, -1), 2);
    EXPECT_EQ(table.GetInt("Rare", 1, Mode::Default, -1), 0) << "the empty cell exists";
    // Climbs from the absent cell in row 2 past the empty one in row 1 to the 2 in row 0.
    EXPECT_EQ(table.GetInt("Rare", 2, Mode::ClampRow, -1), 2);
    EXPECT_EQ(table.GetInt("Rare", 2, Mode::Default, -1), -1);
    EXPECT_EQ(table.GetInt("Common", 10, Mode::ClampRow, -1), 3);
    EXPECT_EQ(table.GetInt("Common", 10, Mode::Default, -1), -1);
    // A negative row is clamped to row 0 in both of these modes, so the fallback -1 is not used.
    for (Mode mode : {Mode::ClampRow, Mode::Default})
        EXPECT_EQ(table.GetInt("Common", -5, mode, -1), 1);
    try {
        table.GetInt("Common", 10, Mode::AlwaysThrowException);
        FAIL();
    } catch (const engine::Error& error) {
        // The message counts rows from 1, so index 10 is reported as #11; the column message in
        // the next test counts from 0.
        EXPECT_STREQ(error.what(), "Row #11 is out of bounds for this table! (rarities)");
    }
    EXPECT_THROW(table.GetInt("Rare", 2, Mode::AlwaysThrowException), engine::Error);
    EXPECT_THROW(table.GetInt("Epic", 0), engine::Error);
    // Rows below 0 are clamped, but a column index below 0 throws.
    EXPECT_THROW(table.GetInt(0, -1), engine::IndexError);
    EXPECT_TRUE(table.HasColumn("Rare"));
    EXPECT_FALSE(table.HasColumn("rare"));
}

TEST(CSVTable, FaultsOfTheTableItself) {
    CSVTable headerOnly("only", "A,B\n");
    EXPECT_THROW(headerOnly.GetInt("A", 0), engine::Error);
    CSVTable gap("gap", "A,B\n1,\n");
    try {
        // Row 0 is empty in B and has nothing above it to climb to.
        gap.GetInt("B", 0);
        FAIL();
    } catch (const engine::Error& error) {
        EXPECT_STREQ(error.what(), "Column #1 is out of bounds for this table, no upwards value found (gap)");
    }
    // Without a header line both lines are data, and columns can be reached by index but not by
    // name.
    CSVTable bare("bare", "1,2\n3,4", false);
    EXPECT_FALSE(bare.HasColumn("1"));
    EXPECT_EQ(bare.GetInt(1, 1), 4);
    EXPECT_THROW(bare.GetInt("1", 0), engine::Error);
    EXPECT_THROW(CSVTable("broken", "A,B\n\"1\"x,2\n"), engine::FormatError);
    CSVTable empty("empty", "");
    EXPECT_THROW(empty.GetInt(0, 0), engine::Error);
}

TEST(CSVTable, CellsParseStrictly) {
    // The unquoted 1,5 splits at the comma, so its first cell is 1.
    CSVTable table("cells", "V\n50%\n-1.5\n TRUE \n1e3\n 12 \n1,5\n\"a\\\"b\"\n.5\n%\n99999999999\n");
    // Each kind is parsed separately from the same text. " 12 " is an integer but no real, "50%"
    // is the real 0.5 but no integer, and 99999999999 overflows the integer to 0 yet keeps its
    // real value.
    const struct {
        int row;
        int integer;
        float real;
        bool truth;
        // Tells a cell without a real from one whose real is 0.
        bool hasReal;
    } cases[] = {
        {0, 0, 0.5f, false, true},  {1, 0, 0, false, false},   {2, 0, 0, true, false},
        {3, 0, 0, false, false},    {4, 12, 0, false, false},  {5, 1, 1, false, true},
        {6, 0, 0, false, false},    {7, 0, 0.5f, false, true}, {8, 0, 0, false, false},
        {9, 0, 1e11f, false, true},
    };
    for (const auto& c : cases) {
        const auto* cell = table.GetCell(c.row, 0, Mode::Default);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->Integer, c.integer) << cell->RawData;
        EXPECT_EQ(cell->Float, c.real) << cell->RawData;
        EXPECT_EQ(cell->HasFloat, c.hasReal) << cell->RawData;
        EXPECT_EQ(cell->Bool, c.truth) << cell->RawData;
    }
    EXPECT_EQ(table.GetString("V", 6), "a\"b");
    EXPECT_EQ(table.GetDouble("V", 0), 0.5);
}

TEST(CSVUtil, WrittenTablesReadBack) {
    std::vector<std::vector<std::string>> rows{{"say \"hi\"", "back\\slash"}, {"a,b", ""}};
    CSVTable table("written", CSVUtil::Write({"Text", "Other"}, rows, ',', true));
    // The last argument of Write adds a "Num." column that counts rows from 1, so row 1 holds "2".
    EXPECT_EQ(table.GetString("Num.", 1), "2");
    EXPECT_EQ(table.GetString("Text", 0), "say \"hi\"");
    EXPECT_EQ(table.GetString("Other", 0), "back\\slash");
    EXPECT_EQ(table.GetString("Text", 1), "a,b");
}

}  // namespace
}  // namespace game

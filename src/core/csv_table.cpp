/*
 * Turns separated text into rows of cells parsed ahead of time, and answers typed reads by row and
 * column. The constructor splits the text and keeps the header as row 0 of the data, so every
 * later access shifts data rows by one when there is a header. All getters go through GetCell,
 * which applies the sample mode; the overloads that take a column name first resolve it with
 * ColumnIndex. CSVUtil writes text in the same form, and DataTableDescriptor delays the parsing
 * until a table is first asked for.
 */
#include "core/csv_table.h"

#include "engine/base/text.h"

#include "core/text/number_text.h"
#include "core/util.h"
#include "engine/base/errors.h"
#include "engine/content/content_root.h"

#include <fmt/format.h>

namespace game {
namespace {

using engine::IsBlank;
using engine::Trim;

// Lowers only the letters of a, and only ASCII ones, so b must already be in lower case: "TRUE"
// matches "true", but "true" would not match "TRUE".
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
        if (x != b[i]) return false;
    }
    return true;
}

}  // namespace

// Tries each kind independently of the others, so one cell can hold several: "true" sets only the
// Bool, a plain number several numeric fields. A kind that does not parse keeps its zero or false
// and its Has flag stays false.
CSVTable::Cell::Cell(std::string raw) : RawData(std::move(raw)) {
    HasAnyData = !RawData.empty();
    if (!HasAnyData) return;
    if (auto whole = numtext::ParseInt(RawData)) {
        Integer = *whole;
        HasInteger = true;
    }
    std::string_view real = RawData;
    // At least two characters are needed, so that a lone "%" is not cut down to nothing. With the
    // sign removed, "25%" parses as 25 and is stored as 0.25; the Integer above was tried on the
    // text with its sign.
    bool percent = real.size() >= 2 && real.back() == '%';
    if (percent) real.remove_suffix(1);
    if (auto value = numtext::ParseTableFloat(real)) {
        Float = percent ? *value / 100.0f : *value;
        HasFloat = true;
    }
    if (auto value = numtext::ParseTableDouble(real)) {
        Double = percent ? *value / 100.0 : *value;
        HasDouble = true;
    }
    std::string_view word = Trim(RawData);
    if (EqualsIgnoringCase(word, "true") || EqualsIgnoringCase(word, "false")) {
        Bool = EqualsIgnoringCase(word, "true");
        HasBool = true;
    }
}

// Lines are cut before the fields are split, so a quoted value cannot span two lines. Either
// line-break character ends a line, and the empty piece between the two of a CR LF pair is dropped
// along with blank lines.
CSVTable::CSVTable(std::string name, std::string_view rawData, bool hasHeader, char separator)
    : hasHeader(hasHeader), name(std::move(name)) {
    size_t start = 0;
    while (start <= rawData.size()) {
        size_t end = rawData.find_first_of("\r\n", start);
        std::string_view line =
            rawData.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!line.empty()) {
            std::vector<Cell> cells;
            for (auto& field : Util::FancySplit(line, separator))
                cells.emplace_back(std::move(field));
            data.push_back(std::move(cells));
        }
        // No break was left, so this was the last line. Otherwise start moves to at most the
        // text's size, where substr still gives an empty view instead of throwing.
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    if (hasHeader && !data.empty())
        for (const auto& cell : data[0])
            columnNames.push_back(cell.RawData);
}

// Works in two passes: first the lines wider than the header, then column by column, since whether
// a word is out of place depends on the other cells of its column.
std::vector<std::pair<int32_t, std::string>> CSVTable::Faults() const {
    std::vector<std::pair<int32_t, std::string>> faults;
    const std::size_t first = hasHeader ? 1 : 0;
    std::size_t width = 0;
    for (std::size_t line = first; line < data.size(); ++line)
        width = std::max(width, data[line].size());
    for (std::size_t line = first; hasHeader && line < data.size(); ++line)
        if (data[line].size() > columnNames.size())
            faults.emplace_back(static_cast<int32_t>(line + 1),
                                fmt::format("{} cells, but the header names {} columns", data[line].size(),
                                            columnNames.size()));
    for (std::size_t column = 0; column < width; ++column) {
        // A single number anywhere below the header makes the whole column numeric; percentages
        // count too, through HasDouble.
        bool numbers = false;
        for (std::size_t line = first; line < data.size() && !numbers; ++line)
            numbers =
                column < data[line].size() && (data[line][column].HasDouble || data[line][column].HasInteger);
        for (std::size_t line = first; line < data.size(); ++line) {
            if (column >= data[line].size()) continue;
            const Cell& cell = data[line][column];
            const std::string_view text = Trim(cell.RawData);
            // Digits with an optional leading minus. Testing for empty text first keeps text[0]
            // valid, and a bare "-" is excluded because nothing follows the sign.
            const bool whole =
                !text.empty() &&
                text.find_first_not_of("0123456789", text[0] == '-' ? 1 : 0) == std::string_view::npos &&
                text != "-";
            // Digits that gave no Integer are too large, as 3000000000 is against a maximum of
            // 2147483647. The else gives such a cell one fault at most, and empty cells are never
            // faults.
            if (whole && !cell.HasInteger)
                faults.emplace_back(static_cast<int32_t>(line + 1),
                                    fmt::format("'{}' is beyond a 32-bit whole number", cell.RawData));
            else if (numbers && cell.HasAnyData && !cell.HasDouble && !cell.HasInteger)
                faults.emplace_back(static_cast<int32_t>(line + 1),
                                    fmt::format("'{}' in column {} is no number, as the column's others are",
                                                cell.RawData, column + 1));
        }
    }
    // Faults were gathered by column. The stable sort orders them by line and keeps, within a
    // line, the width fault first and then the columns from left to right.
    std::stable_sort(faults.begin(), faults.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return faults;
}

bool CSVTable::HasColumn(std::string_view columnName) const {
    if (!hasHeader) return false;
    for (const auto& column : columnNames)
        if (column == columnName) return true;
    return false;
}

// A table without any line has no header to subtract, hence the floor at 0.
int32_t CSVTable::RowCount() const {
    auto lines = static_cast<int32_t>(data.size());
    return hasHeader ? std::max(lines - 1, 0) : lines;
}

// The returned pointer refers into the table's own data and lives as long as the table. A negative
// column or a table without data rows throws in every mode, Default included.
const CSVTable::Cell* CSVTable::GetCell(int32_t row, int32_t column, SampleMode mode) const {
    if (column < 0) throw engine::IndexError(fmt::format("Column #{} is out of range ({})", column, name));
    auto n = static_cast<int32_t>(data.size());
    if (n == 0 || (hasHeader && n < 2)) throw engine::Error("This table is empty! (" + name + ")");
    int32_t first = hasHeader ? 1 : 0;
    // Widened, so that the last row plus the header does not wrap.
    int64_t wide = static_cast<int64_t>(row) + first;
    if (mode == SampleMode::AlwaysThrowException) {
        if (wide < 0 || wide >= n)
            throw engine::Error(fmt::format("Row #{} is out of bounds for this table! ({})", wide, name));
        const auto& cells = data[static_cast<size_t>(wide)];
        if (column >= static_cast<int32_t>(cells.size()))
            throw engine::Error(fmt::format("Column #{} is out of bounds for row #{} of this table! ({})",
                                            column, wide, name));
        return &cells[static_cast<size_t>(column)];
    }
    // Both remaining modes raise a row that is too low to the first data row; only ClampRow also
    // lowers one that is too high. With a header and 3 data rows n is 4, so row 9 becomes 10 and
    // then 3, the last line.
    if (wide < first) wide = first;
    if (wide >= n) {
        if (mode == SampleMode::Default) return nullptr;
        wide = n - 1;
    }
    auto line = static_cast<int32_t>(wide);
    const auto& cells = data[static_cast<size_t>(line)];
    bool within = column < static_cast<int32_t>(cells.size());
    // Default accepts an empty cell as it is, while ClampRow goes on searching for one with data.
    if (within && (mode == SampleMode::Default || cells[static_cast<size_t>(column)].HasAnyData))
        return &cells[static_cast<size_t>(column)];
    if (!within && mode == SampleMode::Default) return nullptr;
    // Only ClampRow gets here. The search climbs from the line above and stops at the first data
    // row, so a header title is never returned as a value. Rows too short for the column are
    // passed over.
    for (int32_t earlier = line - 1; earlier >= first; --earlier) {
        const auto& above = data[static_cast<size_t>(earlier)];
        if (column < static_cast<int32_t>(above.size()) && above[static_cast<size_t>(column)].HasAnyData)
            return &above[static_cast<size_t>(column)];
    }
    throw engine::Error(
        fmt::format("Column #{} is out of bounds for this table, no upwards value found ({})", column, name));
}

// An unknown name throws whatever the sample mode, so a getter's fallback does not cover it. When
// two columns share a name, the leftmost is used.
int32_t CSVTable::ColumnIndex(std::string_view columnName) const {
    if (!hasHeader)
        throw engine::Error("Can't get by column name when this table doesn't have a header (" + name + ")");
    for (size_t i = 0; i < columnNames.size(); ++i)
        if (columnNames[i] == columnName) return static_cast<int32_t>(i);
    throw engine::Error(fmt::format("There's no column named '{}' in this table ({})", columnName, name));
}

std::string CSVTable::GetString(int32_t row, int32_t column, SampleMode mode, std::string fallback) const {
    const Cell* cell = GetCell(row, column, mode);
    return cell ? cell->RawData : fallback;
}
// The fallback stands in only for a missing cell, which only Default mode reports. A cell that
// exists but holds no whole number gives its Integer, 0. The other typed getters follow the same
// rule.
int32_t CSVTable::GetInt(int32_t row, int32_t column, SampleMode mode, int32_t fallback) const {
    const Cell* cell = GetCell(row, column, mode);
    return cell ? cell->Integer : fallback;
}
float CSVTable::GetFloat(int32_t row, int32_t column, SampleMode mode, float fallback) const {
    const Cell* cell = GetCell(row, column, mode);
    return cell ? cell->Float : fallback;
}
double CSVTable::GetDouble(int32_t row, int32_t column, SampleMode mode, double fallback) const {
    const Cell* cell = GetCell(row, column, mode);
    return cell ? cell->Double : fallback;
}
bool CSVTable::GetBool(int32_t row, int32_t column, SampleMode mode, bool fallback) const {
    const Cell* cell = GetCell(row, column, mode);
    return cell ? cell->Bool : fallback;
}

// The name overloads take the column before the row, the index overloads the row before the
// column; the arguments are swapped here.
std::string CSVTable::GetString(std::string_view column, int32_t row, SampleMode mode,
                                std::string fallback) const {
    return GetString(row, ColumnIndex(column), mode, std::move(fallback));
}
int32_t CSVTable::GetInt(std::string_view column, int32_t row, SampleMode mode, int32_t fallback) const {
    return GetInt(row, ColumnIndex(column), mode, fallback);
}
float CSVTable::GetFloat(std::string_view column, int32_t row, SampleMode mode, float fallback) const {
    return GetFloat(row, ColumnIndex(column), mode, fallback);
}
double CSVTable::GetDouble(std::string_view column, int32_t row, SampleMode mode, double fallback) const {
    return GetDouble(row, ColumnIndex(column), mode, fallback);
}
bool CSVTable::GetBool(std::string_view column, int32_t row, SampleMode mode, bool fallback) const {
    return GetBool(row, ColumnIndex(column), mode, fallback);
}

std::string CSVUtil::Join(const std::vector<std::string>& columns, char separator) {
    std::string line;
    for (size_t i = 0; i < columns.size(); ++i) {
        if (i > 0) line += separator;
        line += '"';
        for (char c : columns[i]) {
            // A backslash is escaped as well as a quote, so that one inside a value is not taken
            // for the start of an escape: a"b is written as "a\"b".
            if (c == '"' || c == '\\') line += '\\';
            line += c;
        }
        line += '"';
    }
    return line;
}

// Without titles no header line is written, even with prependID, and the text must then be read
// with hasHeader false.
std::string CSVUtil::Write(const std::vector<std::string>& columnTitles,
                           const std::vector<std::vector<std::string>>& rows, char separator,
                           bool prependID) {
    std::string text;
    if (!columnTitles.empty()) {
        std::vector<std::string> titles = columnTitles;
        // The title goes in front just as the numbers do below, which keeps titles and values
        // aligned.
        if (prependID) titles.insert(titles.begin(), "Num.");
        text += Join(titles, separator) + "\n";
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        std::vector<std::string> row = rows[i];
        if (prependID) row.insert(row.begin(), std::to_string(i + 1));
        text += Join(row, separator) + "\n";
    }
    return text;
}

// Text given directly wins over the file. Copies of a descriptor made after the first call share
// the parsed table through the shared pointer; changing the name, file or text afterwards has no
// effect while loadedTable is set.
const CSVTable& DataTableDescriptor::Table() const {
    if (!loadedTable) {
        std::string raw = text ? *text : engine::ReadContentText(file);
        loadedTable = std::make_shared<CSVTable>(name, raw, hasHeader, separator);
    }
    return *loadedTable;
}

}  // namespace game

#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace game {

/// A designer's spreadsheet shipped as comma-separated text: prices and card counts per level and
/// rarity, talent costs, chest drop chances, battle-pass rewards. Parsed once, every cell into all
/// its kinds, and then read by row and by column name or index. In `ClampRow` mode, the one the
/// game reads with, a row below the table reads the first row, one beyond it the last, and an
/// empty or missing cell repeats the nearest value above it.
class CSVTable {
public:
    enum class SampleMode { ClampRow = 0, Default = 1, AlwaysThrowException = 2 };

    /// One cell, parsed once into every kind.
    struct Cell {
        explicit Cell(std::string raw);
        std::string RawData;
        int32_t Integer = 0;
        float Float = 0;
        double Double = 0;
        bool Bool = false;
        bool HasAnyData = false;
        bool HasInteger = false, HasFloat = false, HasDouble = false, HasBool = false;
    };

    /// Parses the text; a malformed line throws `engine::FormatError`.
    CSVTable(std::string name, std::string_view rawData, bool hasHeader = true, char separator = ',');

    const std::string& UniqueTag() const { return name; }
    /// What a designer got wrong, by line (1 is the first line of the text): a line with more
    /// cells than the header names, a cell that is no number in a column of numbers, and a whole
    /// number beyond 32 bits. The game and `--check-content` refuse a table that has any.
    std::vector<std::pair<int32_t, std::string>> Faults() const;
    bool HasColumn(std::string_view columnName) const;
    const std::vector<std::string>& ColumnNames() const { return columnNames; }
    /// Data rows, the header not counted.
    int32_t RowCount() const;

    /// The cell behind every getter, or nullptr when the mode yields none. Faults throw
    /// `engine::Error` (or `engine::IndexError` for a negative column).
    const Cell* GetCell(int32_t row, int32_t column, SampleMode mode) const;

    std::string GetString(std::string_view column, int32_t row, SampleMode mode = SampleMode::ClampRow,
                          std::string fallback = {}) const;
    int32_t GetInt(std::string_view column, int32_t row, SampleMode mode = SampleMode::ClampRow,
                   int32_t fallback = 0) const;
    float GetFloat(std::string_view column, int32_t row, SampleMode mode = SampleMode::ClampRow,
                   float fallback = 0) const;
    double GetDouble(std::string_view column, int32_t row, SampleMode mode = SampleMode::ClampRow,
                     double fallback = 0) const;
    bool GetBool(std::string_view column, int32_t row, SampleMode mode = SampleMode::ClampRow,
                 bool fallback = false) const;

    std::string GetString(int32_t row, int32_t column, SampleMode mode = SampleMode::ClampRow,
                          std::string fallback = {}) const;
    int32_t GetInt(int32_t row, int32_t column, SampleMode mode = SampleMode::ClampRow,
                   int32_t fallback = 0) const;
    float GetFloat(int32_t row, int32_t column, SampleMode mode = SampleMode::ClampRow,
                   float fallback = 0) const;
    double GetDouble(int32_t row, int32_t column, SampleMode mode = SampleMode::ClampRow,
                     double fallback = 0) const;
    bool GetBool(int32_t row, int32_t column, SampleMode mode = SampleMode::ClampRow,
                 bool fallback = false) const;

private:
    int32_t ColumnIndex(std::string_view columnName) const;

    std::vector<std::string> columnNames;
    std::vector<std::vector<Cell>> data;
    bool hasHeader = true;
    std::string name;
};

/// Writes tables in the form that `CSVTable` reads: every value quoted, inner quotes escaped.
namespace CSVUtil {
std::string Join(const std::vector<std::string>& columns, char separator = ',');
/// The whole text of a table: an optional header line, then one line per row, each ended by a
/// line feed; with prependID a "Num." column numbers the rows from 1.
std::string Write(const std::vector<std::string>& columnTitles,
                  const std::vector<std::vector<std::string>>& rows, char separator = ',',
                  bool prependID = false);
}  // namespace CSVUtil

/// A named table of the game's data, parsed on first use and kept.
struct DataTableDescriptor {
    std::string name;
    std::string file;  ///< the content path of the text
    bool hasHeader = true;
    char separator = ',';

    const std::string& UniqueTag() const { return name; }
    /// The parsed table; a fault throws and leaves no table, so the next request reads again.
    const CSVTable& Table() const;
    bool Check() const {
        Table();
        return true;
    }

    /// The text, when it was given directly rather than by file.
    std::optional<std::string> text;
    mutable std::shared_ptr<CSVTable> loadedTable;
};

}  // namespace game

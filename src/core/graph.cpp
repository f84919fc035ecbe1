/*
 * Turns comma-separated text into curves of minimum and maximum values and answers lookups by
 * step. Loading splits the text into lines, builds one track from each pair of header cells, then
 * appends one span per track for each data line that isn't blank. The splitting and trimming
 * helpers return views into the loader's local copy of the text, so names are copied into strings
 * before it goes. Once loaded, the spans are read by clamped step, and whole graphs grow or shrink
 * one step at a time.
 */
#include "core/graph.h"

#include "core/text/number_text.h"
#include "engine/base/errors.h"

#include <fmt/format.h>

#include <algorithm>

namespace game {
namespace {

// Keeps empty parts: "a,,b" gives three and an empty text gives one empty part, so callers may
// read the first part unchecked. The parts are views and must not outlive the text.
std::vector<std::string_view> SplitAll(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        size_t found = text.find(separator, start);
        parts.push_back(
            text.substr(start, found == std::string_view::npos ? std::string_view::npos : found - start));
        if (found == std::string_view::npos) return parts;
        start = found + 1;
    }
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string_view TrimBlank(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string_view StripQuotes(std::string_view text) {
    while (!text.empty() && text.front() == '"')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == '"')
        text.remove_suffix(1);
    return text;
}

bool IsName(std::string_view text) {
    return !text.empty() && std::ranges::all_of(text, [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
}

[[noreturn]] void Fail(const std::string& message) {
    throw engine::FormatError(message);
}

// Checks and merges the two header cells of a curve; track 2 covers columns 3 and 4. After the
// name, parts split by '|' are metadata and must match in both cells: "HP_MIN|INT" with
// "HP_MAX|INT" gives an integer curve named HP.
std::shared_ptr<GraphTrack> ReadHeaderPair(std::string_view minHeader, std::string_view maxHeader,
                                           int track) {
    int column = 2 * track - 1;
    auto minParts = SplitAll(minHeader, '|');
    if (minParts[0].empty()) Fail(fmt::format("Header for column #{} is empty!", column));
    auto maxParts = SplitAll(maxHeader, '|');
    if (maxParts[0].empty()) Fail(fmt::format("Header for column #{} is empty!", column + 1));
    if (minParts.size() != maxParts.size()) Fail(fmt::format("Track #{} headers mismatch!", track));
    for (size_t i = 1; i < minParts.size(); ++i)
        if (minParts[i] != maxParts[i]) Fail(fmt::format("Track #{} header metadata mismatch!", track));
    std::string_view minName = minParts[0];
    if (!minName.ends_with("_MIN")) Fail(fmt::format("Column #{} name doesn't end with '_MIN'.", column));
    minName.remove_suffix(4);
    std::string_view maxName = maxParts[0];
    // Only the maximum's name is checked for characters and emptiness; the minimum's must equal it
    // below, so it passes the same rules.
    if (!IsName(maxName))
        Fail(fmt::format("Name for track #{} is invalid, only letters, numbers and underscores are allowed!",
                         track));
    if (!maxName.ends_with("_MAX")) Fail(fmt::format("Column #{} name doesn't end with '_MAX'.", column + 1));
    maxName.remove_suffix(4);
    if (maxName.empty()) Fail(fmt::format("Name for track #{} is empty!", track));
    if (minName != maxName)
        Fail(fmt::format("Track #{} name mismatch: '{}' vs '{}'", track, minName, maxName));
    auto made = std::make_shared<GraphTrack>();
    made->Name = std::string(minName);
    made->IntegerValue = std::find(minParts.begin() + 1, minParts.end(), "INT") != minParts.end();
    return made;
}

}  // namespace

GraphTrack::GraphTrack(std::string name, bool integerValue, double startingValue)
    : IntegerValue(integerValue), Name(std::move(name)), Spans{{0, startingValue, startingValue}} {}

// With three spans, step 7 reads index 2 and step -1 reads index 0. The empty case must leave
// first, since clamping to an upper bound of -1 is undefined.
const GraphSpan* GraphTrack::SpanAt(int32_t step) const {
    if (Spans.empty()) return nullptr;
    auto last = static_cast<int32_t>(Spans.size()) - 1;
    return &Spans[static_cast<size_t>(std::clamp(step, 0, last))];
}

// Cumulative adds the midpoint of each linked curve at the same step: a linked span of 2 to 4 adds
// 3 to the minimum and the maximum alike, so the width stays the same. Linked curves are read
// without their own links, which keeps the sum one level deep.
double GraphTrack::GetMinAt(int32_t step, bool cumulative) const {
    const GraphSpan* span = SpanAt(step);
    if (!span) return 0;
    double value = span->Min;
    if (cumulative)
        for (const auto& other : CumulativeTracks)
            if (other) value += (other->GetMinAt(step) + other->GetMaxAt(step)) * 0.5;
    return value;
}

double GraphTrack::GetMaxAt(int32_t step, bool cumulative) const {
    const GraphSpan* span = SpanAt(step);
    if (!span) return 0;
    double value = span->Max;
    if (cumulative)
        for (const auto& other : CumulativeTracks)
            if (other) value += (other->GetMinAt(step) + other->GetMaxAt(step)) * 0.5;
    return value;
}

// The ID is the size before the append, so it equals the new span's index. An empty curve gets a
// zero span. The returned reference holds only until the spans next change.
GraphSpan& GraphTrack::Extend() {
    GraphSpan next = Spans.empty() ? GraphSpan{} : Spans.back();
    next.ID = static_cast<int32_t>(Spans.size());
    return Spans.emplace_back(next);
}

void GraphTrack::Trim() {
    if (!Spans.empty()) Spans.pop_back();
}

std::string GraphTrack::ToString() const {
    return Name + (IntegerValue ? " [INT]" : "") + (Visible ? "" : "<(/)>");
}

Graph::Graph(std::string_view data) {
    LoadFromText(data);
}

void Graph::LoadFromText(std::string_view data) {
    // The text form is ASCII; anything else reads as a question mark.
    std::string ascii(data);
    for (char& c : ascii)
        if (static_cast<unsigned char>(c) >= 0x80) c = '?';
    auto lines = SplitAll(ascii, '\n');
    if (ascii.empty()) Fail("Invalid number of columns: 0");

    std::string_view header = lines[0];
    // With CRLF line ends the carriage return would stay on the last header cell and hide its
    // closing quote or "_MAX" ending.
    if (!header.empty() && header.back() == '\r') header.remove_suffix(1);
    auto columns = SplitAll(header, ',');
    if (columns.size() < 2 || columns.size() % 2 != 0)
        Fail(fmt::format("Invalid number of columns: {}", columns.size()));
    std::vector<std::shared_ptr<GraphTrack>> tracks;
    for (size_t t = 0; t < columns.size() / 2; ++t)
        tracks.push_back(ReadHeaderPair(StripQuotes(columns[2 * t]), StripQuotes(columns[2 * t + 1]),
                                        static_cast<int>(t) + 1));

    int32_t length = 0;
    for (size_t i = 1; i < lines.size(); ++i) {
        size_t lineNumber = i + 1;
        std::string_view line = TrimBlank(lines[i]);
        if (line.empty()) continue;
        auto cells = SplitAll(line, ',');
        if (cells.size() != columns.size())
            Fail(fmt::format("Wrong column count on line #{}, supposed to be {}, got {}", lineNumber,
                             columns.size(), cells.size()));
        for (size_t t = 0; t < tracks.size(); ++t) {
            double values[2];
            for (size_t k = 0; k < 2; ++k) {
                size_t column = 2 * t + k;
                auto parsed = numtext::ParseDouble(cells[column]);
                if (!parsed)
                    Fail(fmt::format("Malformed number in column #{} on line #{}: '{}' is not a number",
                                     column + 1, lineNumber, cells[column]));
                values[k] = *parsed;
            }
            auto& spans = tracks[t]->Spans;
            // The cells come minimum first but the span's fields are ID, maximum, minimum: cells
            // "3,7" on the first data line are stored as {0, 7, 3}.
            spans.push_back({static_cast<int32_t>(spans.size()), values[1], values[0]});
        }
        ++length;
    }
    if (length <= 1) Fail("Graph is shorter than 2 spans, this is unsupported.");
    // The members change only here, after every check, so a load that throws leaves the earlier
    // curves and length as they were.
    Tracks = std::move(tracks);
    Length = length;
}

const GraphTrack* Graph::GetTrack(std::string_view name) const {
    for (const auto& track : Tracks)
        if (track->Name == name) return track.get();
    return nullptr;
}

void Graph::Extend() {
    for (auto& track : Tracks)
        track->Extend();
    ++Length;
}

void Graph::Trim() {
    for (auto& track : Tracks)
        track->Trim();
    --Length;
}

}  // namespace game

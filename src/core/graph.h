#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace game {

/// The minimum and the maximum of one curve at one step.
struct GraphSpan {
    int32_t ID = 0;
    double Max = 0;
    double Min = 0;
};

/// One named curve of a graph: a minimum and a maximum per step of a world.
class GraphTrack {
public:
    GraphTrack() = default;
    GraphTrack(std::string name, bool integerValue, double startingValue);

    /// The value at the step, clamped to the first and last span; 0 for a curve without spans.
    double GetMinAt(int32_t step, bool cumulative = false) const;
    double GetMaxAt(int32_t step, bool cumulative = false) const;
    /// Adds a copy of the last span with the next ID.
    GraphSpan& Extend();
    void Trim();
    std::string ToString() const;

    std::vector<std::shared_ptr<GraphTrack>> CumulativeTracks;
    bool IntegerValue = false;
    std::string Name = "Track";
    std::vector<GraphSpan> Spans;
    bool Visible = true;

private:
    const GraphSpan* SpanAt(int32_t step) const;
};

/// A designer's table of named curves over the stages of a world: the number of chests, the count
/// of a zombie kind, the stage length. Written as comma-separated text with a NAME_MIN and NAME_MAX
/// column per curve and a line per stage; reading it checks everything and throws
/// `engine::FormatError` at the first fault.
class Graph {
public:
    Graph() = default;
    /// Reads the text form; a fault throws.
    explicit Graph(std::string_view data);

    void LoadFromText(std::string_view data);
    /// The first curve of exactly that name, or nullptr.
    const GraphTrack* GetTrack(std::string_view name) const;
    void Extend();
    void Trim();

    std::vector<std::shared_ptr<GraphTrack>> Tracks;
    int32_t Length = 1;
};

}  // namespace game

#pragma once
#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace engine {

/// Boxes by the squares of a flat grid that they cover, for the question a character's move asks
/// of the world every frame: which bodies stand in this box? A query reads the few squares that
/// the box covers, each a short list of boxes side by side, and finds every box that overlaps its
/// own once. Boxes too big for the squares are kept apart and tested on every query.
class BodyGrid {
public:
    struct Box {
        glm::vec3 min, max;
    };

    /// The side of a square. A crowd's walker covers one or two.
    static constexpr float squareSize = 4.0f;
    /// A box over more squares than this is tested on every query instead.
    static constexpr int mostSquares = 64;

    void Insert(std::uint32_t id, const Box& box);
    /// `was` is the box it was inserted or last moved with.
    void Move(std::uint32_t id, const Box& was, const Box& box);
    void Remove(std::uint32_t id, const Box& box);
    /// Appends the id of every box that overlaps `box` (touching counts), each once, in no
    /// particular order.
    void Query(const Box& box, std::vector<std::uint32_t>& out) const;

private:
    struct Entry {
        Box box;
        std::uint32_t id;
    };
    struct Square {
        std::int32_t x, z;
        std::vector<Entry> entries;
    };
    struct Span {
        std::int32_t x0, z0, x1, z1;
        bool operator==(const Span&) const = default;
        std::int64_t Count() const { return (std::int64_t(x1) - x0 + 1) * (std::int64_t(z1) - z0 + 1); }
        bool Large() const { return Count() > mostSquares; }
    };

    static std::int32_t SquareOf(float at);
    static Span SpanOf(const Box& box);
    /// The square at x, z, or -1.
    std::int32_t Find(std::int32_t x, std::int32_t z) const;
    Square& Make(std::int32_t x, std::int32_t z);
    void Grow();
    static void Take(std::vector<Entry>& entries, std::uint32_t id);

    std::vector<Square> squares;
    /// Open addressing by square position into `squares`; -1 is free. Never more than half full.
    std::vector<std::int32_t> table;
    std::vector<Entry> large;
};

}  // namespace engine

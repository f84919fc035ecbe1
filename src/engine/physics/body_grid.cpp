/*
 * Sorts boxes into squares on the x-z plane, hashed by square position, so that a query reads just
 * the squares under its own box. Insert, Move and Remove turn a box into the same span of squares,
 * or send it to one shared list when the span is large; they find an entry again by its id and the
 * box it was stored with. A caller must therefore pass the exact box last given, or the entry is
 * looked for in the wrong squares. Squares stay once made, even when their entries are gone, so
 * table slots remain valid.
 */
#include "engine/physics/body_grid.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

bool Overlaps(const BodyGrid::Box& a, const BodyGrid::Box& b) {
    return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y &&
           a.min.z <= b.max.z && b.min.z <= a.max.z;
}

// Packs both coordinates into one 64-bit key. The casts through uint32 keep a negative z from
// spreading its sign bits over x. The mask stands in for a modulo, so the table size must be a
// power of two.
std::size_t SlotOf(std::int32_t x, std::int32_t z, std::size_t mask) {
    std::uint64_t key = (std::uint64_t(std::uint32_t(x)) << 32) | std::uint32_t(z);
    key *= 0x9E3779B97F4A7C15ull;
    return std::size_t(key >> 32) & mask;
}

}  // namespace

std::int32_t BodyGrid::SquareOf(float at) {
    // Far out, every square is the last one: a body there is still found, only less quickly. A
    // coordinate that is no number stands nowhere; it takes the square at the origin, so that its
    // box leaves the squares it was put in (such a box overlaps nothing).
    constexpr float edge = float(1 << 30);
    const float square = at / squareSize;
    if (std::isnan(square)) return 0;
    // Floor rather than truncation keeps the squares beside zero apart: -0.5 / 4 is -0.125 and
    // gives square -1, while 0.5 gives 0. The clamp comes before the cast because converting a
    // float outside the integer's range is undefined.
    return std::int32_t(std::floor(std::clamp(square, -edge, edge)));
}

BodyGrid::Span BodyGrid::SpanOf(const Box& box) {
    return {SquareOf(box.min.x), SquareOf(box.min.z), SquareOf(box.max.x), SquareOf(box.max.z)};
}

// Probes onward until the square or a free slot turns up. The loop ends because the table is at
// most half full, and a free slot proves absence because slots are never freed.
std::int32_t BodyGrid::Find(std::int32_t x, std::int32_t z) const {
    if (table.empty()) return -1;
    const std::size_t mask = table.size() - 1;
    for (std::size_t slot = SlotOf(x, z, mask);; slot = (slot + 1) & mask) {
        const std::int32_t index = table[slot];
        if (index < 0) return -1;
        const Square& square = squares[std::size_t(index)];
        if (square.x == x && square.z == z) return index;
    }
}

// Sizes run 64, 128, 256 and so on. A new mask changes where squares hash to, so the table is
// rebuilt from `squares`, whose indices stay as they are.
void BodyGrid::Grow() {
    table.assign(std::max<std::size_t>(64, table.size() * 2), -1);
    const std::size_t mask = table.size() - 1;
    for (std::size_t index = 0; index < squares.size(); ++index) {
        std::size_t slot = SlotOf(squares[index].x, squares[index].z, mask);
        while (table[slot] >= 0)
            slot = (slot + 1) & mask;
        table[slot] = std::int32_t(index);
    }
}

// The reference holds until the next new square, since growing `squares` may move them all.
BodyGrid::Square& BodyGrid::Make(std::int32_t x, std::int32_t z) {
    if (const std::int32_t index = Find(x, z); index >= 0) return squares[std::size_t(index)];
    // Must come before the slot is chosen, as growing changes the mask. With 32 squares in 64
    // slots, 33 * 2 = 66 is over 64 and the table doubles.
    if ((squares.size() + 1) * 2 > table.size()) Grow();
    const std::size_t mask = table.size() - 1;
    std::size_t slot = SlotOf(x, z, mask);
    while (table[slot] >= 0)
        slot = (slot + 1) & mask;
    table[slot] = std::int32_t(squares.size());
    return squares.emplace_back(Square{x, z, {}});
}

// Fills the gap with the last entry instead of shifting the rest, so the order of entries is not
// kept. An absent id changes nothing.
void BodyGrid::Take(std::vector<Entry>& entries, std::uint32_t id) {
    auto it =
        std::find_if(entries.begin(), entries.end(), [&](const Entry& entry) { return entry.id == id; });
    if (it == entries.end()) return;
    *it = entries.back();
    entries.pop_back();
}

void BodyGrid::Insert(std::uint32_t id, const Box& box) {
    const Span span = SpanOf(box);
    // A span of 8 by 8 squares is 64 and still goes into the grid; 5 by 13 is 65 and goes to the
    // large list.
    if (span.Large()) {
        large.push_back({box, id});
        return;
    }
    for (std::int32_t x = span.x0; x <= span.x1; ++x)
        for (std::int32_t z = span.z0; z <= span.z1; ++z)
            Make(x, z).entries.push_back({box, id});
}

void BodyGrid::Move(std::uint32_t id, const Box& was, const Box& box) {
    const Span span = SpanOf(box);
    // While the span stays the same, the entries are already in the right lists and just their
    // boxes need rewriting, which spares most small steps the removal and insertion.
    if (!(SpanOf(was) == span)) {
        Remove(id, was);
        Insert(id, box);
        return;
    }
    auto update = [&](std::vector<Entry>& entries) {
        for (Entry& entry : entries)
            if (entry.id == id) {
                entry.box = box;
                return;
            }
    };
    if (span.Large()) {
        update(large);
        return;
    }
    for (std::int32_t x = span.x0; x <= span.x1; ++x)
        for (std::int32_t z = span.z0; z <= span.z1; ++z)
            if (const std::int32_t index = Find(x, z); index >= 0)
                update(squares[std::size_t(index)].entries);
}

void BodyGrid::Remove(std::uint32_t id, const Box& box) {
    const Span span = SpanOf(box);
    if (span.Large()) {
        Take(large, id);
        return;
    }
    for (std::int32_t x = span.x0; x <= span.x1; ++x)
        for (std::int32_t z = span.z0; z <= span.z1; ++z)
            if (const std::int32_t index = Find(x, z); index >= 0)
                Take(squares[std::size_t(index)].entries, id);
}

void BodyGrid::Query(const Box& box, std::vector<std::uint32_t>& out) const {
    for (const Entry& entry : large)
        if (Overlaps(entry.box, box)) out.push_back(entry.id);
    const Span span = SpanOf(box);
    auto visit = [&](const Square& square) {
        for (const Entry& entry : square.entries) {
            // For example, an entry from x 2 to 6 lies in squares 0 and 1. A query from 3 to 9
            // meets it in both, but the greater minimum is 3, in square 0, so square 1 skips it.
            if (!Overlaps(entry.box, box)) continue;
            // A box over several squares is met in each: the square of the overlap's least corner
            // alone names it.
            if (SquareOf(std::max(entry.box.min.x, box.min.x)) != square.x ||
                SquareOf(std::max(entry.box.min.z, box.min.z)) != square.z)
                continue;
            out.push_back(entry.id);
        }
    };
    if (span.Count() > std::int64_t(squares.size())) {
        // A query over more squares than there are: read the squares instead.
        for (const Square& square : squares)
            if (square.x >= span.x0 && square.x <= span.x1 && square.z >= span.z0 && square.z <= span.z1)
                visit(square);
        return;
    }
    for (std::int32_t x = span.x0; x <= span.x1; ++x)
        for (std::int32_t z = span.z0; z <= span.z1; ++z)
            if (const std::int32_t index = Find(x, z); index >= 0) visit(squares[std::size_t(index)]);
}

}  // namespace engine

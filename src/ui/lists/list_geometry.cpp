/*
 * Does the arithmetic that places list cells in a grid and turns scroll positions into item
 * indices and back. Placement goes from an index to a column and row, then to an anchored
 * position, and the content's size follows from the highest column and row reached. Snapping works
 * on one axis at a time: the methods pack cell, viewport, padding and gap into an Axis measured
 * from the left or the top, and the vertical ones flip the position with 1 minus it. Nothing is
 * cached, so results follow the fields and the ListAxes passed in.
 */
#include "ui/lists/list_geometry.h"

#include "engine/content/type_info.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

/// One axis of the snapping arithmetic.
struct Axis {
    float cell, view, padStart, padEnd, gap;
    int n;

    float Extent() const {
        return padStart + padEnd + static_cast<float>(n) * cell +
               gap * static_cast<float>(std::max(0, n - 1));
    }
    /// The target of item k, from the start of the axis, clamped to 0..1.
    float Target(int k) const {
        const float span = Extent() - view;
        if (span == 0) return 0;
        // Item k's middle less half the viewport, over the scrollable length. Five cells of 100
        // with gaps of 10 in a view of 300 leave 240 to scroll, so item 2 gives (270 - 150) / 240
        // = 0.5.
        const float q = (padStart + static_cast<float>(k) * (cell + gap) + cell / 2 - view / 2) / span;
        return std::clamp(q, 0.0f, 1.0f);
    }
    // The inverse of Target before its clamp: in the same example 0.5 gives (150 + 120 - 50) / 110
    // = 2.
    float At(float fromStart) const {
        if (n <= 1 || cell + gap == 0) return 0;
        return (view / 2 + (Extent() - view) * fromStart - (padStart + cell / 2)) / (cell + gap);
    }
    int Closest(float fromStart) const {
        // The upper bound stays at 0 for an empty axis, since clamp needs its low bound not above
        // its high one.
        return std::clamp(static_cast<int>(std::nearbyint(At(fromStart))), 0, std::max(0, n - 1));
    }
};

int AxisCount(int limit, int count) {
    return limit <= 0 ? count : std::min(count, limit - 1);
}

}  // namespace

void ListGeometry::Describe(engine::TypeInfo<ListGeometry>& type) {
    type.Field("rows", &ListGeometry::rows);
    type.Field("columns", &ListGeometry::columns);
    type.Field("paddingTop", &ListGeometry::paddingTop);
    type.Field("paddingBottom", &ListGeometry::paddingBottom);
    type.Field("paddingLeft", &ListGeometry::paddingLeft);
    type.Field("paddingRight", &ListGeometry::paddingRight);
    type.Field("hSpacing", &ListGeometry::hSpacing);
    type.Field("vSpacing", &ListGeometry::vSpacing);
}

// With 3 columns index 7 is column 1, row 2; with 0 columns and 2 rows index 5 is column 2, row 1.
glm::ivec2 ListGeometry::CellOf(int index) const {
    if (columns > 0 && rows >= 0) return {index % columns, index / columns};
    if (columns == 0 && rows > 0) return {index / rows, index % rows};
    return {0, index};
}

glm::vec2 ListGeometry::CellPosition(glm::ivec2 cell, glm::vec2 size, float scale, glm::vec2 pivot,
                                     glm::vec2 anchorMax) const {
    const float c = static_cast<float>(cell.x), r = static_cast<float>(cell.y);
    // Steps and gaps grow with the scale but the padding does not; y runs negative because rows go
    // down from the top.
    return {size.x * c * scale + paddingLeft + hSpacing * c * scale + size.x * (pivot.x - anchorMax.x),
            -paddingTop - size.y * r * scale - vSpacing * r * scale + size.y * (pivot.y - anchorMax.y)};
}

// `maxColumn` is an index, not a count: 2 means three cells and two gaps, and 0 still reserves one
// cell.
float ListGeometry::ContentWidth(float cellWidth, float scale, int maxColumn) const {
    const float c = static_cast<float>(maxColumn);
    return paddingLeft + paddingRight + cellWidth * (c + 1) * scale + scale * hSpacing * c;
}

float ListGeometry::ContentHeight(float cellHeight, float scale, int maxRow) const {
    const float r = static_cast<float>(maxRow);
    return paddingTop + paddingBottom + cellHeight * (r + 1) * scale + scale * vSpacing * r;
}

int ListGeometry::ColumnCount(const ListAxes& axes) const {
    return AxisCount(columns, axes.count);
}

int ListGeometry::RowCount(const ListAxes& axes) const {
    return AxisCount(rows, axes.count);
}

float ListGeometry::HorizontalTarget(int k, const ListAxes& axes) const {
    // Wraps an item index to its column; the test also avoids a modulo by zero.
    if (columns != 0) k %= columns;
    const Axis axis{axes.cell.x, axes.viewport.x, paddingLeft, paddingRight, hSpacing, ColumnCount(axes)};
    return axis.Target(k);
}

float ListGeometry::VerticalTarget(int k, const ListAxes& axes) const {
    if (rows != 0) k %= rows;
    const Axis axis{axes.cell.y, axes.viewport.y, paddingTop, paddingBottom, vSpacing, RowCount(axes)};
    // Axis measures from the top, while the vertical scroll position is 1 there and 0 at the
    // bottom.
    return 1 - axis.Target(k);
}

float ListGeometry::ColumnAt(float normalized, const ListAxes& axes) const {
    return Axis{axes.cell.x, axes.viewport.x, paddingLeft, paddingRight, hSpacing, ColumnCount(axes)}.At(
        normalized);
}

float ListGeometry::RowAt(float normalized, const ListAxes& axes) const {
    return Axis{axes.cell.y, axes.viewport.y, paddingTop, paddingBottom, vSpacing, RowCount(axes)}.At(
        1 - normalized);
}

int ListGeometry::ClosestColumn(float normalized, const ListAxes& axes) const {
    return Axis{axes.cell.x, axes.viewport.x, paddingLeft, paddingRight, hSpacing, ColumnCount(axes)}.Closest(
        normalized);
}

int ListGeometry::ClosestRow(float normalized, const ListAxes& axes) const {
    return Axis{axes.cell.y, axes.viewport.y, paddingTop, paddingBottom, vSpacing, RowCount(axes)}.Closest(
        1 - normalized);
}

int ListGeometry::ClosestIndex(glm::vec2 normalized, const ListAxes& axes) const {
    const int c = ClosestColumn(normalized.x, axes);
    const int r = ClosestRow(normalized.y, axes);
    if (rows > 0) return r + c * rows;
    if (columns > 0) return c + r * columns;
    return c;
}

}  // namespace game

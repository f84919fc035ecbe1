#pragma once
#include <glm/glm.hpp>

namespace engine {
template <typename T>
class TypeInfo;
}

namespace game {

/// What the snapping arithmetic knows of a list at a moment: the template's size, the viewport's
/// and the number of data items.
struct ListAxes {
    glm::vec2 cell{0};
    glm::vec2 viewport{0};
    int count = 0;
};

/// The layout of a list's cells and the arithmetic of scrolling to them. `columns` above 0 fills
/// rows left to right; otherwise `rows` above 0 fills columns top to bottom; otherwise it is one
/// column. The snapping arithmetic works in the template's unscaled size.
struct ListGeometry {
    static void Describe(engine::TypeInfo<ListGeometry>& type);

    int rows = 0;
    int columns = 0;
    float paddingTop = 0, paddingBottom = 0, paddingLeft = 0, paddingRight = 0;
    float hSpacing = 0, vSpacing = 0;

    /// The column (x) and row (y) of a cell.
    glm::ivec2 CellOf(int index) const;
    /// A view's anchored position in its cell; `pivot` and `anchorMax` are the view's own.
    glm::vec2 CellPosition(glm::ivec2 cell, glm::vec2 size, float scale, glm::vec2 pivot,
                           glm::vec2 anchorMax) const;
    float ContentWidth(float cellWidth, float scale, int maxColumn) const;
    float ContentHeight(float cellHeight, float scale, int maxRow) const;

    /// The number of items along each axis, as snapping counts them.
    int ColumnCount(const ListAxes& axes) const;
    int RowCount(const ListAxes& axes) const;
    /// The normalized scroll position that centres item k on each axis.
    float HorizontalTarget(int k, const ListAxes& axes) const;
    float VerticalTarget(int k, const ListAxes& axes) const;
    /// The fractional index under the viewport's middle for a normalized position.
    float ColumnAt(float normalized, const ListAxes& axes) const;
    float RowAt(float normalized, const ListAxes& axes) const;
    int ClosestColumn(float normalized, const ListAxes& axes) const;
    int ClosestRow(float normalized, const ListAxes& axes) const;
    int ClosestIndex(glm::vec2 normalized, const ListAxes& axes) const;
};

}  // namespace game

#pragma once
#include "engine/scene/component.h"

#include <vector>

namespace engine {
class RectTransform;
}

namespace game {

/// Puts content into a cell: parented to it, unscaled and stretched over it.
void FillCell(engine::RectTransform& cell, engine::RectTransform& content);

/// Cells in rows of a fixed number of columns, made at run time inside a container, which it can
/// make as tall as the rows need. Row 0 is at the top; the bottom padding stays free.
class SimpleGrid : public engine::Component {
public:
    static void Describe(engine::TypeInfo<SimpleGrid>& type);

    int MaxColumns = 0;
    int CellsCount = 0;
    float CellSpacing = 0;
    float CellHeight = 0;
    float CellAspect = 0;
    float BottomPadding = 0;
    engine::Ref<engine::RectTransform> gridContainer;
    engine::Ref<engine::RectTransform> resizeContainer;

    void Init(int maxColumns, int cellsCount, float spacing);
    void Clear();
    void SetCellContent(int cellIndex, const engine::Ref<engine::RectTransform>& content);
    const std::vector<engine::Ref<engine::RectTransform>>& Cells() const { return cells; }
    /// At least one, also for an empty grid.
    int Rows() const;

protected:
    void OnStart() override;

private:
    void MakeCell(int index, int rows);
    /// The columns that cells are laid out in: with no column count, the one row holds every cell.
    int Columns() const;

    std::vector<engine::Ref<engine::RectTransform>> cells;
    bool initialized = false;
};

/// One row of equal cells across its container; when the row is too low for them, the cells
/// take its height and the gaps go before the first and after the last one too.
class SimpleRow : public engine::Component {
public:
    static void Describe(engine::TypeInfo<SimpleRow>& type);

    int MaxElements = 0;
    int CellsCount = 0;
    /// The gap between cells, worked out by the layout; before the first layout, the width ratio.
    float CellSpacing = 0;
    float CellAspect = 1;
    engine::Ref<engine::RectTransform> gridContainer;

    void Init(int maxElements, int cellsCount, float widthRatio);
    void Clear();
    void SetCellContent(int cellIndex, const engine::Ref<engine::RectTransform>& content);
    const std::vector<engine::Ref<engine::RectTransform>>& Cells() const { return cells; }
    float CellWidth() const { return cellWidth; }
    float CellHeight() const { return cellHeight; }

protected:
    void OnStart() override;

private:
    void MakeCell(int index);

    std::vector<engine::Ref<engine::RectTransform>> cells;
    float cellWidth = 0, cellHeight = 0, maxWidth = 0, maxHeight = 0;
    bool moreSpacing = false;
    bool initialized = false;
};

/// Cells that already stand in the scene (the active children of `CellContainer` with a rect
/// transform, in sibling order), each filled with the prepared content of the same place.
class Simple3x3Grid : public engine::Component {
public:
    static void Describe(engine::TypeInfo<Simple3x3Grid>& type);

    engine::Ref<engine::Node> CellContainer;
    std::vector<engine::Ref<engine::RectTransform>> CellsContent;

    /// Puts content into a cell (and its place in `CellsContent`); an index past the cells is
    /// ignored.
    void SetCellContent(int cellIndex, const engine::Ref<engine::RectTransform>& content);
    const std::vector<engine::Ref<engine::RectTransform>>& Cells() const { return cells; }

protected:
    void OnCreate() override;

private:
    std::vector<engine::Ref<engine::RectTransform>> cells;
};

}  // namespace game

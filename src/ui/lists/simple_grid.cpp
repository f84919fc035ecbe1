/*
 * Lays out cells for UI content by giving them anchors as fractions of their container. The grid
 * and the row build their cells in Init, which first settles counts and sizes, then clears the old
 * cells and makes new ones from the stored values. OnStart runs Init from the described fields
 * unless that has already happened. The third component makes no cells and collects those standing
 * in the scene. SetCellContent has an effect only once the cells exist.
 */
#include "ui/lists/simple_grid.h"

#include "engine/content/content_use.h"
#include "engine/content/type_info.h"
#include "engine/gui/rect_transform.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"

#include <fmt/format.h>

#include <algorithm>

namespace game {

ENGINE_REGISTER(SimpleGrid, engine::Component);
ENGINE_REGISTER(SimpleRow, engine::Component);
ENGINE_REGISTER(Simple3x3Grid, engine::Component);
ENGINE_NOT_IN_THIS_GAME(Simple3x3Grid,
                        "no screen lays prepared content into nine fixed cells; grids build their own cells");

namespace {

// Zero size and position relative to the anchors make the cell cover just the area its anchors
// span, so MakeCell can place it through them.
engine::Ref<engine::RectTransform> NewCell(const engine::Ref<engine::RectTransform>& parent, int index) {
    auto node = parent->Owner().AddChild(fmt::format("cell{}", index));
    auto rect = node->AddComponent<engine::RectTransform>();
    node->SetLocalScale({1, 1, 0});
    rect->sizeDelta = {0, 0};
    rect->anchoredPosition = {0, 0};
    return rect;
}

}  // namespace

void FillCell(engine::RectTransform& cell, engine::RectTransform& content) {
    content.Owner().SetParent(cell.GetNode(), false);
    content.Owner().SetLocalScale({1, 1, 1});
    // Anchors on the cell's corners with zero offsets lay the content's edges on the cell's edges,
    // whatever size the cell takes.
    content.anchorMin = {0, 0};
    content.anchorMax = {1, 1};
    content.SetOffsetMin({0, 0});
    content.SetOffsetMax({0, 0});
}

void SimpleGrid::Describe(engine::TypeInfo<SimpleGrid>& type) {
    type.Field("MaxColumns", &SimpleGrid::MaxColumns);
    type.Field("CellsCount", &SimpleGrid::CellsCount);
    type.Field("CellSpacing", &SimpleGrid::CellSpacing);
    type.Field("CellHeight", &SimpleGrid::CellHeight);
    type.Field("CellAspect", &SimpleGrid::CellAspect);
    type.Field("BottomPadding", &SimpleGrid::BottomPadding);
    type.Field("gridContainer", &SimpleGrid::gridContainer).Required();
    type.Field("resizeContainer", &SimpleGrid::resizeContainer).Required();
}

void SimpleGrid::OnStart() {
    if (!initialized) Init(MaxColumns, CellsCount, CellSpacing);
}

int SimpleGrid::Columns() const {
    return MaxColumns > 0 ? MaxColumns : std::max(1, CellsCount);
}

int SimpleGrid::Rows() const {
    if (MaxColumns <= 0) return 1;
    // Rounds up: 7 cells in 3 columns give 6 / 3 + 1 = 3 rows. No cells in 1 column would give -1
    // / 1 + 1 = 0, which the lower bound lifts to 1.
    return std::max(1, (CellsCount - 1) / MaxColumns + 1);
}

void SimpleGrid::Init(int maxColumns, int cellsCount, float spacing) {
    // A column count of zero or less keeps the described MaxColumns, and a spacing already set
    // wins over the argument.
    if (maxColumns > 0) MaxColumns = maxColumns;
    CellsCount = cellsCount;
    if (CellSpacing <= 0) CellSpacing = spacing;
    const int rows = Rows();
    // This comes before the cells are made because MakeCell reads the new sizeDelta.y. With
    // CellHeight 100, spacing 10 and 3 rows the height is 300 + 20 = 320, plus the padding.
    if (CellHeight > 0 || (CellAspect != 0 && MaxColumns >= 1)) {
        const float r = static_cast<float>(rows);
        const float height = CellAspect == 0
                                 ? CellHeight * r + CellSpacing * static_cast<float>(std::max(0, rows - 1))
                                 : resizeContainer->Size().x / static_cast<float>(MaxColumns) * r;
        resizeContainer->sizeDelta = {0, height + BottomPadding};
    }
    Clear();
    for (int i = 0; i < cellsCount; ++i)
        MakeCell(i, rows);
    initialized = true;
}

void SimpleGrid::MakeCell(int index, int rows) {
    auto cell = NewCell(gridContainer, index);
    cell->Owner().SetLocalPosition({0, 0, 1});
    const int columns = Columns();
    const float height = resizeContainer->sizeDelta.y;
    // A container without a height of its own leaves the bottom padding no share.
    const float padding = height == 0 ? 0.0f : BottomPadding / height;
    // Rows share what the padding leaves. At height 200 with a padding of 20 and 2 rows, padding
    // is 0.1 and band 0.45, so row 0 spans 0.55 to 1 and row 1 spans 0.1 to 0.55.
    const float band = (1 - padding) / static_cast<float>(rows);
    const int c = index % columns, r = index / columns;
    cell->anchorMin = {static_cast<float>(c) / static_cast<float>(columns),
                       padding + band * static_cast<float>(rows - 1 - r)};
    cell->anchorMax = cell->anchorMin + glm::vec2(1 / static_cast<float>(columns), band);
    cell->sizeDelta = {0, 0};
    // The inset applies on every side of each cell, so neighbours stand twice CellSpacing apart.
    cell->SetOffsetMin({CellSpacing, CellSpacing});
    cell->SetOffsetMax({-CellSpacing, -CellSpacing});
    cells.insert(cells.begin() + std::min<std::ptrdiff_t>(index, static_cast<std::ptrdiff_t>(cells.size())),
                 cell);
}

void SimpleGrid::Clear() {
    for (auto& cell : cells)
        if (cell) engine::Destroy(cell->GetNode());
    cells.clear();
}

void SimpleGrid::SetCellContent(int cellIndex, const engine::Ref<engine::RectTransform>& content) {
    if (cellIndex < 0 || cellIndex >= static_cast<int>(cells.size()) || !content) return;
    FillCell(*cells[static_cast<std::size_t>(cellIndex)], *content);
}

void SimpleRow::Describe(engine::TypeInfo<SimpleRow>& type) {
    type.Field("MaxElements", &SimpleRow::MaxElements);
    type.Field("CellsCount", &SimpleRow::CellsCount);
    type.Field("CellSpacing", &SimpleRow::CellSpacing);
    // Init divides by the aspect when the row is too low for its cells.
    type.Field("CellAspect", &SimpleRow::CellAspect).NonZero();
    type.Field("gridContainer", &SimpleRow::gridContainer).Required();
}

void SimpleRow::OnStart() {
    // CellSpacing is the width ratio only until Init replaces it with the gap. Without this check,
    // a gap of 50 would be taken for a ratio.
    if (!initialized) Init(MaxElements, CellsCount, CellSpacing);
}

void SimpleRow::Init(int maxElements, int cellsCount, float widthRatio) {
    MaxElements = maxElements;
    CellsCount = cellsCount;
    moreSpacing = false;
    maxWidth = gridContainer->Size().x;
    maxHeight = gridContainer->Size().y;
    // With width 1000, 5 places, ratio 0.8 and aspect 1, cells are 160 wide and the gap is 200 / 4
    // = 50. If the container is only 80 high, cells shrink to 80 and the 600 left is shared by 6
    // gaps of 100.
    const float places = static_cast<float>(std::max(1, MaxElements));
    cellWidth = maxWidth / places * widthRatio;
    cellHeight = CellAspect * cellWidth;
    if (cellHeight > maxHeight) {
        cellWidth = maxHeight / CellAspect;
        cellHeight = maxHeight;
        moreSpacing = true;
        CellSpacing = (maxWidth - cellWidth * places) / (places + 1);
    } else {
        // A row of one place has no gap to share out.
        CellSpacing = MaxElements > 1 ? (maxWidth - cellWidth * places) / (places - 1) : 0.0f;
    }
    Clear();
    for (int i = 0; i < cellsCount; ++i)
        MakeCell(i);
    initialized = true;
}

void SimpleRow::MakeCell(int index) {
    auto cell = NewCell(gridContainer, index);
    const float i = static_cast<float>(index);
    // With gaps at the ends too, every cell moves one gap to the right: for width 1000, cells of
    // 80 and gaps of 100, cell 1 starts at (80 + 200) / 1000 = 0.28.
    const float m = moreSpacing ? 1.0f : 0.0f;
    const float width = maxWidth == 0 ? 0.0f : cellWidth / maxWidth;
    const float height = maxHeight == 0 ? 0.0f : cellHeight / maxHeight;
    cell->anchorMin = {maxWidth == 0 ? 0.0f : (cellWidth * i + CellSpacing * (i + m)) / maxWidth,
                       (1 - height) / 2};
    cell->anchorMax = cell->anchorMin + glm::vec2(width, height);
    cell->sizeDelta = {0, 0};
    cells.insert(cells.begin() + std::min<std::ptrdiff_t>(index, static_cast<std::ptrdiff_t>(cells.size())),
                 cell);
}

void SimpleRow::Clear() {
    for (auto& cell : cells)
        if (cell) engine::Destroy(cell->GetNode());
    cells.clear();
}

void SimpleRow::SetCellContent(int cellIndex, const engine::Ref<engine::RectTransform>& content) {
    if (cellIndex < 0 || cellIndex >= static_cast<int>(cells.size()) || !content) return;
    FillCell(*cells[static_cast<std::size_t>(cellIndex)], *content);
}

namespace {

/// Parents content to a cell without stretching it: it keeps its anchors, and its offsets go.
void PlaceInCell(engine::RectTransform& cell, engine::RectTransform& content) {
    content.Owner().SetParent(cell.GetNode(), false);
    // With zero offsets the content covers the part of the cell that its own anchors span.
    content.SetOffsetMin({0, 0});
    content.SetOffsetMax({0, 0});
    content.Owner().SetLocalScale({1, 1, 1});
}

}  // namespace

void Simple3x3Grid::Describe(engine::TypeInfo<Simple3x3Grid>& type) {
    type.Field("CellContainer", &Simple3x3Grid::CellContainer).Required();
    type.Field("CellsContent", &Simple3x3Grid::CellsContent);
}

void Simple3x3Grid::OnCreate() {
    for (std::size_t i = 0; i < CellContainer->ChildCount(); ++i) {
        auto child = CellContainer->Child(i);
        if (!child->ActiveSelf()) continue;
        auto rect = child->GetComponent<engine::RectTransform>();
        if (!rect) continue;
        // Counts the cells kept, not the children: if the second of three children is off, the
        // third becomes cell 1 and takes CellsContent[1].
        const std::size_t index = cells.size();
        cells.push_back(rect);
        if (index < CellsContent.size() && CellsContent[index]) PlaceInCell(*rect, *CellsContent[index]);
    }
}

void Simple3x3Grid::SetCellContent(int cellIndex, const engine::Ref<engine::RectTransform>& content) {
    if (cellIndex < 0 || static_cast<std::size_t>(cellIndex) >= cells.size() || !content) return;
    PlaceInCell(*cells[static_cast<std::size_t>(cellIndex)], *content);
    const auto at = std::min(CellsContent.size(), static_cast<std::size_t>(cellIndex));
    CellsContent.insert(CellsContent.begin() + static_cast<std::ptrdiff_t>(at), content);
}

}  // namespace game

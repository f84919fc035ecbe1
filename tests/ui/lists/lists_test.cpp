// Scrolling lists snap to their items and lay views out; grids and rows lay out cells.
#include "engine/gui/ui_fixture.h"
#include "ui/lists/list_geometry.h"
#include "ui/lists/simple_grid.h"

#include <gtest/gtest.h>

namespace {

using namespace game;

TEST(ListGeometry, CellsFillRowsOrColumnsAsAsked) {
    // A cell is given as column, then row. With 3 columns, index 7 lies at 7 % 3 = 1 and 7 / 3 =
    // 2. With 2 rows the cells run down first, so index 5 lies in column 5 / 2 = 2 and row 5 % 2 =
    // 1. With neither set, the items form a single column.
    const struct {
        int rows, columns, index;
        glm::ivec2 cell;
    } cases[] = {{0, 3, 7, {1, 2}}, {2, 0, 5, {2, 1}}, {0, 0, 4, {0, 4}}, {1, 0, 3, {3, 0}}};
    for (const auto& [rows, columns, index, cell] : cases) {
        ListGeometry geometry;
        geometry.rows = rows;
        geometry.columns = columns;
        EXPECT_EQ(geometry.CellOf(index), cell) << rows << " " << columns << " " << index;
    }
}

TEST(ListGeometry, ASlowingFlingPicksTheNearestColumnOrTheOneItMovesToward) {
    // One row of 10 items, 200 wide with 20 between, in a viewport of 400.
    ListGeometry geometry;
    geometry.rows = 1;
    geometry.hSpacing = 20;
    // The axes hold the item's size, the viewport's size and the number of items. The content is
    // 10 x 200 + 9 x 20 = 2180 wide, which leaves 1780 to scroll.
    const ListAxes axes{{200, 200}, {400, 200}, 10};
    // The step between two columns is measured on items 2 and 3, whose targets are free of the
    // clamping at the ends. Items 0 and 9 would give a step that is too short.
    const float step = geometry.HorizontalTarget(3, axes) - geometry.HorizontalTarget(2, axes);
    const float past = geometry.HorizontalTarget(2, axes) + 0.3f * step;
    EXPECT_NEAR(geometry.ColumnAt(past, axes), 2.3f, 1e-3);
    // A position 0.3 of a step past column 2 reads as 2.3 and rounds back to 2.
    EXPECT_EQ(geometry.ClosestColumn(past, axes), 2);
    EXPECT_EQ(geometry.ClosestIndex({geometry.HorizontalTarget(7, axes), 1}, axes), 7);
    // Targets stay inside the content: the first and last items cannot be centred.
    EXPECT_FLOAT_EQ(geometry.HorizontalTarget(0, axes), 0);
    EXPECT_FLOAT_EQ(geometry.HorizontalTarget(9, axes), 1);
    // A list as wide as its viewport has no room to scroll.
    const ListAxes fits{{200, 200}, {640, 200}, 3};
    // Three items and two gaps take 3 x 200 + 2 x 20 = 640, exactly the viewport. The target must
    // then be 0 and not a division by the missing room.
    EXPECT_FLOAT_EQ(geometry.HorizontalTarget(2, fits), 0);
    // An empty list answers 0 and not a negative index, so a caller still has to check the count
    // before using it.
    EXPECT_EQ(geometry.ClosestIndex({0.5f, 0.5f}, ListAxes{{200, 200}, {400, 200}, 0}), 0);
}

TEST(ListGeometry, AVerticalTargetCountsFromTheTop) {
    ListGeometry geometry;
    geometry.columns = 1;
    const ListAxes axes{{100, 100}, {100, 300}, 10};
    // The vertical position runs from 1 at the top to 0 at the foot, the reverse of the row
    // numbers, so the first row's target is 1.
    EXPECT_FLOAT_EQ(geometry.VerticalTarget(0, axes), 1);
    // A one-column list counts its axis one short, as the snapping always did.
    EXPECT_EQ(geometry.ColumnCount(axes), 0);
    EXPECT_EQ(geometry.RowCount(axes), 10);
}

struct GridFixture : test::UiFixture {
    engine::Ref<engine::Node> container;
    GridFixture() {
        container = Box(safe, "grid", {0, 0}, {300, 200});
        // Grids and rows work from the container's actual size, so the layout is settled before a
        // test adds one.
        engine::RebuildLayout();
    }
};

TEST(SimpleGrid, SevenCellsInThreeColumnsMakeThreeRows) {
    GridFixture ui;
    auto grid = ui.container->AddComponent<SimpleGrid>();
    // The rectangle that holds the cells is also the one whose height the grid sets, so the result
    // can be read from the container.
    grid->gridContainer = grid->resizeContainer = ui.container->GetComponent<engine::RectTransform>();
    grid->CellHeight = 50;
    grid->BottomPadding = 10;
    grid->Init(3, 7, 2);
    EXPECT_EQ(grid->Rows(), 3);
    EXPECT_EQ(grid->Cells().size(), 7u);
    // Three rows of 50, two gaps of 2 and the padding of 10 make 164. There is a gap between rows
    // but none after the last.
    EXPECT_FLOAT_EQ(ui.container->GetComponent<engine::RectTransform>()->sizeDelta.y, 50 * 3 + 2 * 2 + 10);
    // Index 6 is the first cell of the third row, so it starts at the left edge, and its anchor
    // lies lower than the first cell's because y grows upward.
    auto bottomLeft = grid->Cells()[6];
    EXPECT_FLOAT_EQ(bottomLeft->anchorMin.x, 0);
    EXPECT_LT(bottomLeft->anchorMin.y, grid->Cells()[0]->anchorMin.y);
    EXPECT_EQ(bottomLeft->Owner().name, "cell6");
}

TEST(SimpleGrid, EmptyAndColumnlessGridsStillMakeOneRow) {
    GridFixture ui;
    auto grid = ui.container->AddComponent<SimpleGrid>();
    grid->gridContainer = grid->resizeContainer = ui.container->GetComponent<engine::RectTransform>();
    grid->CellHeight = 40;
    grid->BottomPadding = 8;
    // No cells still count as one row, so the height is 40 + 8 = 48 and the box does not collapse
    // to its padding.
    grid->Init(1, 0, 0);
    EXPECT_EQ(grid->Rows(), 1);
    EXPECT_FLOAT_EQ(ui.container->GetComponent<engine::RectTransform>()->sizeDelta.y, 48);
    // No column count: the cells share one row. A container without a height gives the padding no share.
    auto flat = ui.Box(ui.safe, "flat", {0, 0}, {300, 0})->AddComponent<SimpleGrid>();
    flat->gridContainer = flat->resizeContainer = flat->GetNode()->GetComponent<engine::RectTransform>();
    flat->BottomPadding = 5;
    // A column count of 0 is replaced by the number of cells, so each takes a quarter of the width
    // and the last starts at 3 / 4. The padding of 5 would have to be divided by a height of 0, so
    // it is dropped and the cells span the full height.
    flat->Init(0, 4, 0);
    ASSERT_EQ(flat->Cells().size(), 4u);
    EXPECT_FLOAT_EQ(flat->Cells()[3]->anchorMin.x, 0.75f);
    EXPECT_FLOAT_EQ(flat->Cells()[3]->anchorMin.y, 0);
    EXPECT_FLOAT_EQ(flat->Cells()[3]->anchorMax.y, 1);
}

TEST(SimpleRow, CellsTakeTheRowsHeightWhenItIsTooLow) {
    // Five places in 500 are 100 wide, and 0.9 of that makes a cell of 90. A row 100 high has room
    // for it: the spare 50 goes into the 4 gaps between cells, 12.5 each, and the first cell
    // starts at 0. A row 80 high cuts the cells to 80: the spare 100 is shared by 6 gaps, both
    // ends included, so the first cell starts at 16.67 / 500.
    const struct {
        float height, cell, spacing, firstX;
    } cases[] = {{80, 80, 100.0f / 6, 100.0f / 6 / 500}, {100, 90, 12.5f, 0}};
    for (const auto& [height, cell, spacing, firstX] : cases) {
        GridFixture ui;
        auto box = ui.Box(ui.safe, "row", {0, 0}, {500, height});
        engine::RebuildLayout();
        auto row = box->AddComponent<SimpleRow>();
        row->gridContainer = box->GetComponent<engine::RectTransform>();
        row->Init(5, 5, 0.9f);
        EXPECT_FLOAT_EQ(row->CellWidth(), cell) << height;
        EXPECT_FLOAT_EQ(row->CellHeight(), cell) << height;
        EXPECT_NEAR(row->CellSpacing, spacing, 1e-4) << height;
        EXPECT_NEAR(row->Cells()[0]->anchorMin.x, firstX, 1e-5) << height;
    }
    // One place, not limited by the height: no gap, and no division by zero.
    GridFixture ui;
    auto box = ui.Box(ui.safe, "single", {0, 0}, {100, 500});
    engine::RebuildLayout();
    auto single = box->AddComponent<SimpleRow>();
    single->gridContainer = box->GetComponent<engine::RectTransform>();
    // The cell is 0.9 x 100 = 90, well under the height of 500, so the spare width would go
    // between cells. One cell has no such gap, so the spacing is set to 0.
    single->Init(1, 1, 0.9f);
    EXPECT_FLOAT_EQ(single->CellSpacing, 0);
    EXPECT_FLOAT_EQ(single->Cells()[0]->anchorMin.x, 0);
}

TEST(Simple3x3Grid, PutsEachPreparedContentIntoTheCellOfItsPlace) {
    test::UiFixture ui;
    auto holder = ui.Box(ui.safe, "holder", {0, 0}, {300, 300});
    auto cells = ui.Box(holder, "cells", {0, 0}, {300, 300});
    for (int i = 0; i < 9; ++i)
        ui.Box(cells, "c" + std::to_string(i), {0, 0}, {100, 100});
    // An inactive child is no cell.
    ui.Box(cells, "off", {0, 0}, {10, 10})->SetActive(false);
    std::vector<engine::Ref<engine::RectTransform>> contents;
    for (int i = 0; i < 3; ++i) {
        auto content = ui.Box(holder, "content" + std::to_string(i), {0, 0}, {40, 40});
        // The offset gives each content something to lose: placing it in a cell must bring its
        // lower corner back to zero.
        content->GetComponent<engine::RectTransform>()->SetOffsetMin({5, 5});
        contents.push_back(content->GetComponent<engine::RectTransform>());
    }
    // The holder is off while the grid gets its cells and contents, because the contents are moved
    // when it wakes.
    holder->SetActive(false);
    auto grid = holder->AddComponent<game::Simple3x3Grid>();
    grid->CellContainer = cells;
    grid->CellsContent = contents;
    holder->SetActive(true);
    // Ten children were made, and the inactive one is not counted.
    ASSERT_EQ(grid->Cells().size(), 9u);
    for (int i = 0; i < 3; ++i) {
        // Contents start as children of the holder and end up under the cell with the same index,
        // which changes their parent.
        EXPECT_EQ(contents[i]->Owner().Parent(), cells->Child(static_cast<std::size_t>(i)));
        EXPECT_EQ(contents[i]->OffsetMin(), glm::vec2(0, 0));
    }
    for (std::size_t i = 3; i < 9; ++i)
        EXPECT_EQ(cells->Child(i)->ChildCount(), 0u);
    EXPECT_EQ(grid->CellsContent.size(), 3u);
    // Later content goes into its cell and its place; an index past the cells is ignored.
    auto late = ui.Box(holder, "late", {0, 0}, {40, 40})->GetComponent<engine::RectTransform>();
    // Index 9 is the first one past the nine cells. The call leaves the content under its old
    // parent.
    grid->SetCellContent(9, late);
    EXPECT_EQ(late->Owner().Parent(), holder);
    grid->SetCellContent(4, late);
    EXPECT_EQ(late->Owner().Parent(), cells->Child(4));
    // The list grows from 3 to 4 although the content went into cell 4: the empty cell 3 gets no
    // entry, so a position in this list need not be a cell's index.
    EXPECT_EQ(grid->CellsContent.size(), 4u);
}

}  // namespace

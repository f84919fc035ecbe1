// Boxes, canvases, layout groups and the safe area: where things end up on the screen.
#include "engine/gui/layout.h"
#include "engine/gui/graphic.h"
#include "engine/gui/ui_fixture.h"
#include "support/log_guard.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

// Checks where boxes end up, first from RectIn with a parent rectangle handed in, then through
// whole canvases laid out by RebuildLayout or a fixture step. The tests set fields, have the
// layout run and only then read Size, WorldCenter or WorldCorners. Sizes and positions are in the
// canvas's reference units, while world corners and centres are in screen pixels. Corner 1 is the
// top left and corner 2 the top right, with y growing upwards.
TEST(RectTransform, AnchorsPivotAndOffsetsPlaceTheBox) {
    const UiRect parent{{-100, -50}, {200, 100}};
    // The size is the anchor span times the parent's size plus sizeDelta, and the pivot lands on
    // the anchor point plus the position. In the third row both anchors are the parent's top left
    // (-100, 50), which the position moves to (-90, 45). The pivot (0, 1) puts the box's top left
    // there, so its lower left is (-90, 15).
    const struct {
        glm::vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
        UiRect expected;
    } cases[] = {
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {40, 20}, {{-20, -10}, {40, 20}}},
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -10}, {{-90, -45}, {180, 90}}},
        {{0, 1}, {0, 1}, {0, 1}, {10, -5}, {30, 30}, {{-90, 15}, {30, 30}}},
        {{0, 0}, {1, 0}, {0.5f, 0}, {0, 8}, {0, 12}, {{-100, -42}, {200, 12}}},
    };
    for (const auto& c : cases) {
        Application app;
        auto node = app.ActiveScene().CreateNode("box");
        auto rect = node->AddComponent<RectTransform>();
        rect->anchorMin = c.anchorMin;
        rect->anchorMax = c.anchorMax;
        rect->pivot = c.pivot;
        rect->anchoredPosition = c.position;
        rect->sizeDelta = c.sizeDelta;
        EXPECT_EQ(rect->RectIn(parent), c.expected) << c.expected.min.x << "," << c.expected.min.y;
    }
}

TEST(RectTransform, OffsetsAndSizeDeltaAreOneSetting) {
    Application app;
    auto rect = app.ActiveScene().CreateNode("box")->AddComponent<RectTransform>();
    rect->Stretch();
    rect->SetOffsetMin({10, 20});
    rect->SetOffsetMax({-30, -40});
    // Read after both setters, to show that setting the far corner left the near one alone. In a
    // parent of 100 by 100 the corners are (10, 20) and (100 - 30, 100 - 40), which leaves 60 by
    // 40.
    EXPECT_EQ(rect->OffsetMin(), glm::vec2(10, 20));
    EXPECT_EQ(rect->OffsetMax(), glm::vec2(-30, -40));
    EXPECT_EQ(rect->RectIn({{0, 0}, {100, 100}}), (UiRect{{10, 20}, {60, 40}}));
}

TEST(CanvasScaler, FitsTheReferenceToTheScreen) {
    // A match of 0 takes the ratio of widths and 1 that of heights: 2048 / 1280 is 1.6. At 0.5 the
    // two are blended by their geometric mean: 1440 / 720 is 2 and 1280 / 1280 is 1, which gives
    // the root of 2, where a plain average would give 1.5.
    const struct {
        glm::vec2 screen;
        float match;
        float scale;
    } cases[] = {{{720, 1280}, 0, 1},     {{540, 960}, 0, 0.75f},  {{1080, 1920}, 0, 1.5f},
                 {{1080, 2340}, 0, 1.5f}, {{1536, 2048}, 1, 1.6f}, {{1440, 1280}, 0.5f, std::sqrt(2.0f)}};
    for (const auto& c : cases) {
        CanvasScaler scaler;
        scaler.matchWidthOrHeight = c.match;
        EXPECT_NEAR(scaler.ScaleFor(c.screen), c.scale, 1e-5f) << c.screen.x << "x" << c.screen.y;
    }
}

TEST(Canvas, CoversTheScreenInReferenceUnitsAtAnySize) {
    // The three screens have the same shape, so the canvas measures 720 by 1280 units on each and
    // only the scale differs.
    for (glm::ivec2 screen : {glm::ivec2(540, 960), glm::ivec2(1080, 1920), glm::ivec2(720, 1280)}) {
        test::UiFixture ui(screen);
        auto corner = ui.Box(ui.safe, "corner", {-50, -50}, {100, 100}, {1, 1});
        RebuildLayout();
        EXPECT_EQ(ui.safe->GetComponent<RectTransform>()->Size(), glm::vec2(720, 1280)) << screen.x;
        // The top right box's middle is 50 units in from the corner, in screen pixels.
        const float scale = static_cast<float>(screen.x) / 720.0f;
        const glm::vec2 center = corner->GetComponent<RectTransform>()->WorldCenter();
        EXPECT_NEAR(center.x, static_cast<float>(screen.x) - 50 * scale, 1e-3f);
        EXPECT_NEAR(center.y, static_cast<float>(screen.y) - 50 * scale, 1e-3f);
    }
}

TEST(SafeArea, KeepsPanelsOutOfTheNotch) {
    test::UiFixture ui({1080, 2340});
    // Leaves 90 pixels free at the bottom and 90 at the top, as 90 + 2160 is 2250 of 2340. The
    // fixture has already run a frame without it, so the next step has to take up the change.
    Screen::SetSafeArea(UiRect{{0, 90}, {1080, 2160}});
    // Its middle is 50 below the upper edge and it is 100 high, so its top lies exactly on the
    // safe area's.
    auto top = ui.Box(ui.safe, "top", {0, -50}, {720, 100}, {0.5f, 1});
    ui.Step();
    const auto corners = top->GetComponent<RectTransform>()->WorldCorners();
    EXPECT_NEAR(corners[1].y, 2250, 1e-2f);  // the safe area's top, not the screen's
    EXPECT_NEAR(ui.safe->GetComponent<RectTransform>()->Size().y, 2160 / 1.5f, 1e-2f);
}

TEST(LinearLayout, StacksChildrenAndFitsItsLength) {
    test::UiFixture ui;
    auto column = ui.Box(ui.safe, "column", {0, 0}, {400, 10}, {0.5f, 1});
    // Box puts the pivot in the middle. On the top edge it keeps the top in place while the fitted
    // length grows downwards.
    column->GetComponent<RectTransform>()->pivot = {0.5f, 1};
    auto layout = column->AddComponent<ColumnLayout>();
    // The two sides come first, then the top, then the bottom.
    layout->padding = {10, 10, 20, 30};
    layout->spacing = 5;
    // The rows' own width of 50 gives way to 400 - 10 - 10 = 380, while their height of 100 is
    // kept.
    layout->controlChildWidth = true;
    layout->fitContent = true;
    std::vector<Ref<Node>> rows;
    for (int i = 0; i < 3; ++i)
        rows.push_back(ui.Box(column, "row" + std::to_string(i), {0, 0}, {50, 100}));
    RebuildLayout();  // at once, without waiting for a frame
    EXPECT_FLOAT_EQ(column->GetComponent<RectTransform>()->Size().y, 20 + 3 * 100 + 2 * 5 + 30);
    const float top = column->GetComponent<RectTransform>()->WorldCorners()[1].y;
    for (int i = 0; i < 3; ++i) {
        const auto corners = rows[static_cast<std::size_t>(i)]->GetComponent<RectTransform>()->WorldCorners();
        // Each row starts 100 + 5 below the one before, so the third lies 20 + 210 under the
        // column's top.
        EXPECT_FLOAT_EQ(corners[1].y, top - 20 - static_cast<float>(i) * 105) << i;
        EXPECT_FLOAT_EQ(corners[2].x - corners[1].x, 380) << i;  // stretched across
    }
    // An inactive child takes no room.
    rows[1]->SetActive(false);
    RebuildLayout();
    // The hidden row takes its gap with it: two rows have one spacing of 5 between them, 255 in
    // all.
    EXPECT_FLOAT_EQ(column->GetComponent<RectTransform>()->Size().y, 20 + 2 * 100 + 5 + 30);
}

TEST(LinearLayout, SharesLeftoverRoomByFlexibility) {
    test::UiFixture ui;
    auto row = ui.Box(ui.safe, "row", {0, 0}, {600, 80});
    row->AddComponent<RowLayout>()->spacing = 0;
    auto fixed = ui.Box(row, "fixed", {0, 0}, {100, 80});
    auto wide = ui.Box(row, "wide", {0, 0}, {0, 80});
    auto narrow = ui.Box(row, "narrow", {0, 0}, {0, 80});
    // The fixed box keeps its 100, which leaves 500 of the 600. Shares of 3 and 1 make that 375
    // and 125; both boxes start at width 0, so all they get comes from the leftover.
    wide->AddComponent<LayoutElement>()->flexibleWidth = 3;
    narrow->AddComponent<LayoutElement>()->flexibleWidth = 1;
    RebuildLayout();
    EXPECT_FLOAT_EQ(fixed->GetComponent<RectTransform>()->Size().x, 100);
    EXPECT_FLOAT_EQ(wide->GetComponent<RectTransform>()->Size().x, 375);
    EXPECT_FLOAT_EQ(narrow->GetComponent<RectTransform>()->Size().x, 125);
}

TEST(GridLayout, FillsRowsFromTheTopLeft) {
    test::UiFixture ui;
    // Three cells need 3 * 100 + 2 * 10 = 320 of the 330, and a fourth would need 430.
    auto grid = ui.Box(ui.safe, "grid", {0, 0}, {330, 0});
    auto layout = grid->AddComponent<GridLayout>();
    layout->cellSize = {100, 50};
    layout->spacing = {10, 10};
    layout->fitContent = true;  // columns 0: as many as fit, here 3
    std::vector<Ref<Node>> cells;
    for (int i = 0; i < 7; ++i)
        cells.push_back(ui.Box(grid, "cell" + std::to_string(i), {0, 0}, {1, 1}));
    RebuildLayout();
    // Seven cells in rows of three take three rows, the last with a single cell, and the gaps
    // count only between rows. The cells' own size of 1 by 1 plays no part.
    EXPECT_FLOAT_EQ(grid->GetComponent<RectTransform>()->Size().y, 3 * 50 + 2 * 10);
    const auto first = cells[0]->GetComponent<RectTransform>()->WorldCorners();
    const auto fourth = cells[3]->GetComponent<RectTransform>()->WorldCorners();
    const auto third = cells[2]->GetComponent<RectTransform>()->WorldCorners();
    EXPECT_FLOAT_EQ(fourth[1].x, first[1].x);
    EXPECT_FLOAT_EQ(fourth[1].y, first[1].y - 60);
    EXPECT_FLOAT_EQ(third[1].x, first[1].x + 220);
}

TEST(Layout, TellsOfChangedSizesOnce) {
    test::UiFixture ui;
    auto box = ui.Box(ui.safe, "box", {0, 0}, {100, 100});
    int heard = 0;
    auto subscription = box->GetComponent<RectTransform>()->onResized.Subscribe([&] { ++heard; });
    // These are the first frames the box goes through, and getting its first size is not told as a
    // change.
    ui.Step(3);
    EXPECT_EQ(heard, 0);
    box->GetComponent<RectTransform>()->sizeDelta = {120, 100};
    // Three frames but one notice: the later two find the width already at 120.
    ui.Step(3);
    EXPECT_EQ(heard, 1);
}

}  // namespace

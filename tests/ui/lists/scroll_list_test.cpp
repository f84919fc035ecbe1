// A scrolling list answers soundly while it is empty.
#include "engine/content/content.h"
#include "engine/content/type_info.h"
#include "engine/gui/scroll_rect.h"
#include "engine/gui/ui_fixture.h"
#include "ui/lists/scroll_list_container.h"

#include <gtest/gtest.h>

namespace {

// Builds a horizontal list of ints and asks it for its closest row, first with no data and then
// with five numbers. NumberRow and NumberList are bare concrete types for the row and list
// templates. ListFixture joins them to a scroll rect and a row template, and the test then drives
// the list through Set, a few steps and a query.
class NumberRow : public game::ScrollListItem<int> {
public:
    static void Describe(engine::TypeInfo<NumberRow>&) {}

protected:
    void pullData() override {}
};
ENGINE_REGISTER(NumberRow, engine::Component);

class NumberList : public game::ScrollListContainer<int> {
public:
    static void Describe(engine::TypeInfo<NumberList>& type) { DescribeList(type); }
};
ENGINE_REGISTER(NumberList, engine::Component);

struct ListFixture : test::UiFixture {
    engine::Ref<NumberList> list;
    engine::Ref<engine::ScrollRect> scroller;
    engine::Ref<engine::RectTransform> content;

    ListFixture() {
        auto frame = Box(safe, "list", {0, 0}, {400, 120});
        // The frame stays off until scroller, panel and row template are all assigned, so it is
        // switched on with its wiring complete.
        frame->SetActive(false);
        auto viewport = engine::MakeBox(frame, "viewport");
        viewport->GetComponent<engine::RectTransform>()->Stretch();
        auto panel = engine::MakeBox(viewport, "content");
        content = panel->GetComponent<engine::RectTransform>();
        // Anchored to the left edge over the full height with no size of its own, the content
        // starts 0 wide and as tall as the viewport. With the pivot at x 0, added width extends to
        // the right.
        content->anchorMin = {0, 0};
        content->anchorMax = {0, 1};
        content->pivot = {0, 0.5f};
        content->sizeDelta = {0, 0};
        scroller = frame->AddComponent<engine::ScrollRect>();
        scroller->content = content;
        scroller->viewport = viewport->GetComponent<engine::RectTransform>();
        scroller->vertical = false;
        list = frame->AddComponent<NumberList>();
        list->contentPanel = panel;
        list->myScroller = scroller;
        list->geometry.rows = 1;
        list->setWidth = true;
        list->snapHorizontal = true;
        list->snapVertical = true;
        // A row is 100 by 100, so the five numbers of the test need at least 500 units, more than
        // the 400 the frame offers.
        list->listItemTemplate = engine::Content::ReadTemplate(
            {{"RectTransform", {{"sizeDelta", {100, 100}}}}, {"NumberRow", nlohmann::ordered_json::object()}},
            "number_row");
        frame->SetActive(true);
        Step();
    }
};

TEST(ScrollList, AnEmptyListHasNoClosestView) {
    ListFixture ui;
    ui.list->Set({});
    ui.Step(3);
    EXPECT_FALSE(ui.list->GetClosestControllerForCurrentPosition());
    ui.list->Set({1, 2, 3, 4, 5});
    ui.Step(3);
    // The same query must succeed once there is data; otherwise a list that never finds a row
    // would pass the check above.
    ASSERT_TRUE(ui.list->GetClosestControllerForCurrentPosition());
}

}  // namespace

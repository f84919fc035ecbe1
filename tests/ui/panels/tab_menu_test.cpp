// The tab menu template: its tabs slide their panels in.
#include "engine/gui/canvas.h"
#include "engine/gui/rect_transform.h"
#include "ui/dynamic_ui.h"
#include "ui/panels/tab_switcher.h"
#include "ui/ui_account_fixture.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using TabMenuTest = test::UiAccountTest;

TEST_F(TabMenuTest, ATappedTabSlidesItsPanelInAndTheCloseButtonHidesTheMenu) {
    auto menu = Make("ui/controls/tab_menu");
    auto tabs = menu->GetComponent<TabSwitcher>();
    // The menu hides its row of tabs when it starts, until the screen that holds it shows them.
    ui->Step();
    tabs->Show();
    ui->Step(30);
    ASSERT_EQ(tabs->ActivePanelIndex(), 0);
    auto base = menu->Find("footer/baseTab");
    ASSERT_TRUE(base->ActiveInHierarchy());
    const auto box = base->GetComponent<engine::RectTransform>();
    EXPECT_GT(box->Size().x, 100) << box->Size().x << " x " << box->Size().y;
    auto footer = menu->Find("footer");
    EXPECT_TRUE(footer->GetComponent<DynamicUI>()->IsShowingOrShown());
    EXPECT_GT(footer->GetComponent<engine::CanvasGroup>()->alpha, 0.9f);
    ui->Tap(base);
    ui->Step(3);
    EXPECT_TRUE(tabs->IsInTransition());
    ui->Step(30);
    EXPECT_EQ(tabs->ActivePanelIndex(), 1);
    EXPECT_TRUE(menu->Find("footer/baseTab/face/caption")->ActiveSelf());
    EXPECT_FALSE(menu->Find("footer/armouryTab/face/caption")->ActiveSelf());
    ui->Tap(menu->Find("close"));
    EXPECT_FALSE(menu->ActiveSelf());
}

}  // namespace
}  // namespace game

// Tabs inside one screen and the shop's switch button.
#include "ui/panels/mini_tabs.h"

#include "engine/gui/graphic.h"
#include "engine/gui/text.h"
#include "engine/scene/node.h"
#include "ui/ui_account_fixture.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using MiniTabsTest = test::UiAccountTest;

// Taps the tabs of a small switcher and the shop's switch button and compares what is shown before
// and after. Choosing a tab has to change its parent layer, scale, image colour and content
// together, and undo all four on the tab left behind. The button's two pictures and caption are
// compared as one state, which a second tap must restore.
TEST_F(MiniTabsTest, APressedTabLeavesExactlyItselfChosenAndThePressOfTheChosenOneDoesNothing) {
    auto root = Make("ui/controls/mini_tabs");
    auto tabs = root->GetComponent<MiniTabSwitcher>();
    ui->Step();
    const auto first = tabs->tabs[0], second = tabs->tabs[1], third = tabs->tabs[2];
    // The parent is read anew on each call, so the answer follows a tab that is moved between the
    // "chosen" and "idle" nodes.
    const auto layerOf = [](const engine::Ref<MiniTab>& tab) { return tab->Owner().Parent()->name; };
    ASSERT_EQ(tabs->ActiveTab(), first);
    EXPECT_EQ(layerOf(first), "chosen");
    EXPECT_EQ(first->Owner().LocalScale(), tabs->activeTabScale);
    EXPECT_TRUE(first->tabContent->ActiveSelf());
    EXPECT_EQ(first->tabImage->color, tabs->activeColor);

    ui->Tap(second->GetNode());
    EXPECT_EQ(tabs->ActiveTab(), second);
    EXPECT_EQ(layerOf(first), "idle");
    EXPECT_EQ(first->Owner().LocalScale(), glm::vec3(1));
    EXPECT_EQ(first->tabImage->color, tabs->unactiveColor);
    EXPECT_FALSE(first->tabContent->ActiveSelf());
    EXPECT_EQ(layerOf(second), "chosen");
    EXPECT_TRUE(second->tabContent->ActiveSelf());
    EXPECT_FALSE(third->tabContent->ActiveSelf());

    // A second tap on the same tab must not work as a toggle that closes its content.
    ui->Tap(second->GetNode());
    EXPECT_EQ(tabs->ActiveTab(), second);
    EXPECT_TRUE(second->tabContent->ActiveSelf());
    EXPECT_EQ(second->Owner().LocalScale(), tabs->activeTabScale);
}

TEST_F(MiniTabsTest, TwoPressesOfTheShopSwitchBringPicturesAndCaptionBack) {
    auto root = Make("ui/controls/shop_switch_button");
    auto shop = root->GetComponent<ShopSwitchButton>();
    ui->Step();
    // Each call copies the two flags and the caption into a new tuple, so the one kept in before
    // does not change with the button.
    const auto state = [&] {
        return std::make_tuple(shop->iapImage->ActiveSelf(), shop->equipmentImage->ActiveSelf(),
                               shop->text->text);
    };
    const auto before = state();
    EXPECT_EQ(std::get<2>(before), ShopSwitchButton::ToGems);
    ui->Tap(root);
    // One tap has to flip both pictures and the caption; comparing the whole tuple catches a
    // button that updates just some of them.
    EXPECT_EQ(state(), std::make_tuple(false, true, std::string(ShopSwitchButton::ToEquipment)));
    ui->Tap(root);
    EXPECT_EQ(state(), before);
}

}  // namespace
}  // namespace game

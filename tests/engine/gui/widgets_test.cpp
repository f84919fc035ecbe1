// The standard widgets come from content templates and take their look from the one theme.
#include "engine/content/content.h"
#include "engine/content/content_root.h"
#include "engine/gui/graphic.h"
#include "engine/gui/selectable.h"
#include "engine/gui/text.h"
#include "engine/gui/theme.h"
#include "engine/gui/theme_style.h"
#include "engine/gui/ui_fixture.h"
#include "support/log_guard.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace engine;

// Loads each template under ui/widgets and builds the standard widgets with the Make functions,
// then compares their colours, font sizes and heights with Theme::Current. The expected looks are
// read from the theme and not written out, so changing the theme needs no change here.
// ApplyThemeRole is also tried by itself with roles it must refuse, and the last test destroys a
// dialog from within a click on its own button.
TEST(Widgets, EveryStandardTemplateLoadsAndLooksAsTheThemeSays) {
    test::UiFixture ui;
    const auto files = ListContentFiles("ui/widgets", ".json");
    // Keeps the loop from passing with nothing to check should the listing come back empty.
    EXPECT_GE(files.size(), 10u);
    for (const auto& file : files) {
        // Templates are loaded by path without the ending, so the five characters of .json come
        // off.
        const std::string path = file.substr(0, file.size() - 5);
        auto copy = Instantiate(*Content::LoadTemplate(path), ui.safe);
        EXPECT_TRUE(copy->GetComponent<RectTransform>()) << path;
    }
    const Theme& theme = Theme::Current();
    const struct {
        ButtonKind kind;
        glm::vec4 face;
    } buttons[] = {{ButtonKind::Go, theme.go.face},
                   {ButtonKind::Buy, theme.buy.face},
                   {ButtonKind::Other, theme.other.face},
                   {ButtonKind::GiveUp, theme.giveUp.face}};
    for (const auto& [kind, face] : buttons) {
        auto button = MakeButton(ui.safe, "button", kind, "Caption");
        EXPECT_EQ(button->targetGraphic.As<UiImage>()->color, face);
        EXPECT_EQ(button->GetNode()->Find("face/caption")->GetComponent<UiText>()->style.fontSize,
                  theme.bodySize);
        // Touch targets are at least the theme's size.
        RebuildLayout();
        // The height counts after layout only, hence the rebuild first.
        EXPECT_GE(button->GetNode()->GetComponent<RectTransform>()->Size().y, theme.touchSize);
    }
    auto plate = MakeIconPlate(ui.safe, "plate", "gems", "epic");
    EXPECT_EQ(plate->GetComponent<UiImage>()->color, theme.rarity.epic);
    EXPECT_EQ(plate->Find("icon")->GetComponent<UiImage>()->icon, "gems");
    auto dialog = MakeDialogFrame(ui.safe, "dialog", "Title");
    EXPECT_EQ(dialog->Find("header/title")->GetComponent<UiText>()->style.fontSize, theme.titleSize);
}

TEST(Widgets, AnUnknownRoleNamesItsNode) {
    test::UiFixture ui;
    auto node = MakeBox(ui.safe, "odd");
    // Gives the node a graphic, so the throws below come from the role names and not from a
    // missing image.
    node->AddComponent<UiImage>();
    EXPECT_THROW(ApplyThemeRole(*node, "sparkly", Theme::Current()), KeyError);
    EXPECT_THROW(ApplyThemeRole(*node, "plate.mythic", Theme::Current()), KeyError);
    auto bare = MakeBox(ui.safe, "bare");
    try {
        // Here the box has no image for the role, and the error must give the node's whole path so
        // that it can be found in the tree.
        ApplyThemeRole(*bare, "panel", Theme::Current());
        ADD_FAILURE();
    } catch (const KeyError& error) {
        EXPECT_THAT(error.what(), testing::HasSubstr("canvas/safe/bare"));
    }
}

TEST(Widgets, ADialogClosedInsideItsOwnClickIsGoneAndNothingBreaks) {
    test::UiFixture ui;
    auto dialog = MakeDialogFrame(ui.safe, "dialog", "Quit?");
    dialog->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {600, 600});
    auto button = MakeButton(dialog->Find("body"), "close", ButtonKind::GiveUp, "Close");
    int clicks = 0;
    // The listener keeps a reference of its own to the dialog. The button sits inside that dialog,
    // so Destroy takes away the very object whose click is still running.
    const Ref<Node> held = dialog;
    button->onClick.listeners.SubscribeForever([&clicks, held] {
        ++clicks;
        Destroy(Ref<Object>(held.Get()));
    });
    ui.Tap(button->GetNode());
    ui.Step();
    EXPECT_EQ(clicks, 1);
    // Nobody reset this variable: a reference to a destroyed object reads as false, even while
    // another copy is held.
    EXPECT_FALSE(dialog);
    ui.Tap({360, 640});  // where the button was: nothing there now
    EXPECT_EQ(clicks, 1);
}

}  // namespace

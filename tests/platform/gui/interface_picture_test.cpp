// The interface drawn for real, offscreen: the standard widgets at a small and a large phone
// size, with the pictures kept for a person to look at.
#include "engine/content/content_root.h"
#include "engine/graphics/image.h"
#include "engine/gui/graphic.h"
#include "engine/gui/layout.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/scroll_rect.h"
#include "engine/gui/selectable.h"
#include "engine/gui/text.h"
#include "engine/gui/theme.h"
#include "engine/gui/widgets.h"
#include "engine/scene/application.h"
#include "engine/scene/input.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "platform/gui/interface.h"
#include "platform/gui/ui_atlas.h"
#include "platform/gui/ui_renderer.h"
#include "platform/window.h"
#include "support/log_guard.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace engine;

// Drops two path parts from the running executable's link: the program's name, then the folder it
// lies in, so /b/tests/run gives /b. The link under /proc exists on Linux, and read_symlink throws
// where it cannot be read.
std::filesystem::path BuildFolder() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
}

/// A sampler of the standard widgets, in the layout of a shop dialog.
struct Sampler {
    // Handles into the built tree, filled by the constructor, so that a test can ask a widget for
    // its corners or change its text without walking the tree by name.
    Ref<Node> canvas, title, go, plate, bar, symbols;

    explicit Sampler(Scene& scene) {
        const Theme& theme = Theme::Current();
        canvas = MakeScreenCanvas(scene, "sampler");
        auto dialog = MakeDialogFrame(canvas->Find("safe"), "dialog", "Zombie Shop");
        auto& box = *dialog->GetComponent<RectTransform>();
        box.Stretch();
        // The offsets inset the stretched frame: the lower corner moves in by plus the margin and
        // the upper one by minus it. A margin of 10 takes 20 off the width and 20 off the height.
        box.SetOffsetMin({theme.margin, theme.margin});
        box.SetOffsetMax({-theme.margin, -theme.margin});
        title = dialog->Find("header/title");
        auto body = dialog->Find("body");
        auto column = body->AddComponent<ColumnLayout>();
        column->spacing = 16;
        // The column hands out the widths, which is why its children below give 0 as their width
        // and set a height alone.
        column->controlChildWidth = true;

        auto plates = MakeBox(body, "plates");
        plates->GetComponent<RectTransform>()->sizeDelta = {0, 104};
        auto row = plates->AddComponent<RowLayout>();
        row->spacing = 16;
        row->childAlignment = TextAnchor::MiddleCenter;
        const char* rarities[] = {"common", "uncommon", "rare", "epic", "legendary"};
        const char* icons[] = {"pistol-gun", "shotgun", "crossbow", "grenade", "broadsword"};
        for (int i = 0; i < 5; ++i) {
            // Icon and rarity are paired by index, so both arrays must keep five entries. The
            // first plate is remembered because the picture test counts white pixels at its
            // centre.
            auto made = MakeIconPlate(plates, "plate" + std::to_string(i), icons[i], rarities[i]);
            if (i == 0) plate = made;
        }
        // The caption mixes ASCII with an arrow, an infinity sign, a euro sign and accented
        // letters. The kept-picture test later replaces this text to make the screen differ.
        auto text = MakeLabel(body, "symbols", "Damage → ∞ · 4,99 € · don´t ÉTÉ", theme.bodySize);
        text->GetNode()->GetComponent<RectTransform>()->sizeDelta = {0, 44};
        symbols = text->GetNode();
        auto wrapped =
            MakeLabel(body, "wrapped",
                      "A long description that wraps onto a <color=#ffc233ff>second line</color> and "
                      "shrinks when it must, never clipped.",
                      theme.bodySize);
        wrapped->GetNode()->GetComponent<RectTransform>()->sizeDelta = {0, 80};
        bar = MakeBar(body, "bar", theme.go.face, 0.6f);
        bar->GetComponent<RectTransform>()->sizeDelta = {0, 36};
        auto tabs = MakeTabStrip(body, "tabs", {"Weapons", "Perks", "Shop"});
        (void)tabs;
        auto list = MakeScrollList(body, "list", 10);
        list->GetNode()->GetComponent<RectTransform>()->sizeDelta = {0, 0};
        // With a height of 0 and a flexible share of 1, the list takes what the fixed rows leave
        // over, so the dialog fills a tall screen as well as a short one.
        list->GetNode()->AddComponent<LayoutElement>()->flexibleHeight = 1;
        for (int i = 0; i < 12; ++i) {
            auto listRow = MakeListRow(list->content->GetNode(), "row" + std::to_string(i),
                                       "Medkit " + std::to_string(i + 1), "Heals 50 health at once");
            // Twelve rows share five rarities by remainder: row 7 takes index 2, "rare".
            auto small = MakeIconPlate(listRow, "plate", "medical-pack", rarities[i % 5]);
            small->GetComponent<RectTransform>()->Place({0, 0.5f}, {12, 0}, {96, 96});
        }
        auto buttons = MakeBox(body, "buttons");
        // Room for two grid rows and the gap between them, in step with the cell height and
        // spacing set below. If touch size and lip came to 100, the box would be 2 * 100 + 16 =
        // 216 high. A third row of buttons would need this sum changed too.
        buttons->GetComponent<RectTransform>()->sizeDelta = {0, 2 * (theme.touchSize + theme.lip) + 16};
        auto grid = buttons->AddComponent<GridLayout>();
        grid->columns = 2;
        grid->cellSize = {304, theme.touchSize + theme.lip};
        grid->spacing = {16, 16};
        go = MakeButton(buttons, "go", ButtonKind::Go, "Play")->GetNode();
        MakeButton(buttons, "buy", ButtonKind::Buy, "Buy 250");
        MakeButton(buttons, "other", ButtonKind::Other, "Options");
        MakeButton(buttons, "giveUp", ButtonKind::GiveUp, "Give up");
    }
};

// Reads a pixel by interface coordinates, which count up from the bottom, while image rows count
// down from the top: in a picture 960 high, y 0 reads row 959. Fractions are cut off. The point
// must lie inside the picture, as y 960 would give row -1. Dividing by 255 puts the channels on
// the 0 to 1 scale of the theme's colours.
glm::vec4 At(const Image& image, glm::vec2 bottomUp) {
    const int x = static_cast<int>(bottomUp.x);
    const int y = image.height - 1 - static_cast<int>(bottomUp.y);
    return glm::vec4(image.At(x, y)) / 255.0f;
}

TEST(InterfacePicture, DrawsTheStandardWidgetsSharpAtTwoPhoneSizes) {
    std::string why;
    auto window =
        platform::Window::Open({.title = "interface", .width = 540, .height = 960, .resizable = false}, why);
    ASSERT_TRUE(window) << why;
    Application app;
    const auto icons = BuildFolder() / "icons";
    platform::Interface ui(ContentRoot(), icons);
    Sampler sampler(app.ActiveScene());
    const Theme& theme = Theme::Current();

    for (glm::ivec2 size : {glm::ivec2(540, 960), glm::ivec2(1080, 1920)}) {
        // The size is set before the step and the step comes before the drawing, so that the
        // corners read below belong to the picture just drawn.
        Input::SetScreenSize(size.x, size.y);
        app.Step(1.0 / 60);
        const Image picture = ui.DrawToImage(size.x, size.y);
        const auto file = BuildFolder() / fmt::format("interface_{}x{}.png", size.x, size.y);
        ASSERT_TRUE(picture.SavePng(file.string()));

        // The go button's face is its theme colour, beside its caption.
        const auto face = sampler.go->Find("face")->GetComponent<RectTransform>()->WorldCorners();
        // Corner 0 is the lower left one. The step inwards grows with the screen, (8, 20) pixels
        // at width 540 and (16, 40) at 1080, so both sizes sample the same spot of the button,
        // clear of the caption.
        const glm::vec4 green = At(picture, glm::vec2(face[0]) + glm::vec2(8, 20) * (size.x / 540.0f));
        EXPECT_NEAR(green.x, theme.go.face.x, 0.03f) << size.x;
        EXPECT_NEAR(green.y, theme.go.face.y, 0.03f) << size.x;
        // The title has white letters with a dark outline inside its band.
        const auto band = sampler.title->GetComponent<RectTransform>()->WorldCorners();
        int white = 0, dark = 0;
        // Corner 1 gives the top of the band and corner 3 its right side; both ends are left out
        // of the loops. Pixels between the two thresholds, such as smoothed letter edges, count as
        // neither white nor dark.
        for (int y = static_cast<int>(band[0].y); y < static_cast<int>(band[1].y); ++y)
            for (int x = static_cast<int>(band[0].x); x < static_cast<int>(band[3].x); ++x) {
                const glm::vec4 pixel = At(picture, {x, y});
                if (pixel.x > 0.95f && pixel.y > 0.95f && pixel.z > 0.95f) ++white;
                if (pixel.x < 0.15f && pixel.y < 0.15f && pixel.z < 0.2f) ++dark;
            }
        // The least count grows with the width, 40 at 540 and 80 at 1080. The lettering's area
        // grows faster than that, so this is a low floor and not a measure of the glyphs.
        EXPECT_GT(white, 40 * size.x / 540) << size.x;
        EXPECT_GT(dark, 40 * size.x / 540) << size.x;
        // The icon on the first plate is drawn in white over the plate.
        const glm::vec2 plateCenter = sampler.plate->GetComponent<RectTransform>()->WorldCenter();
        int iconPixels = 0;
        // A square of 41 by 41 pixels, 1681 in all, at both sizes. Red alone is tested, so a plate
        // colour with nearly full red would count as icon too.
        for (int dy = -20; dy <= 20; ++dy)
            for (int dx = -20; dx <= 20; ++dx)
                if (At(picture, plateCenter + glm::vec2(dx, dy)).x > 0.95f) ++iconPixels;
        EXPECT_GT(iconPixels, 100) << size.x;
    }
}

TEST(InterfacePicture, AnUnchangedScreenIsShownFromItsKeptPictureAndAChangeShows) {
    std::string why;
    auto window =
        platform::Window::Open({.title = "interface", .width = 540, .height = 960, .resizable = false}, why);
    ASSERT_TRUE(window) << why;
    Application app;
    platform::Interface ui(ContentRoot(), BuildFolder() / "icons");
    Sampler sampler(app.ActiveScene());
    Input::SetScreenSize(540, 960);
    app.Step(1.0 / 60);
    // The reference is drawn with keeping switched off, so that it cannot itself come from a kept
    // picture.
    ui.Renderer().keepUnchanged = false;
    const Image fresh = ui.DrawToImage(540, 960);
    ui.Renderer().keepUnchanged = true;
    // This drawing gives the renderer a picture to keep; the next one, with nothing changed in
    // between, is the one under test.
    ui.DrawToImage(540, 960);
    const Image kept = ui.DrawToImage(540, 960);
    EXPECT_EQ(ui.Renderer().LastDrawCalls(), 1);  // the kept picture alone
    EXPECT_LT(ImageDifference(fresh, kept, 2), 0.001f);
    // No step of the application follows, so the drawing itself has to notice the new text. A
    // stale kept picture would leave the difference near zero and fail the last check.
    sampler.symbols->GetComponent<UiText>()->text = "Changed";
    const Image changed = ui.DrawToImage(540, 960);
    EXPECT_GT(ImageDifference(kept, changed, 8), 0.001f);
}

TEST(InterfacePicture, EveryGlyphTheGameUsesHasAFont) {
    platform::FontLibrary fonts;
    fonts.AddStandardFaces(ContentRoot());
    // One family name is asked for Latin, Cyrillic, Greek and symbols alike. The cast makes a
    // failure print the character's number, 233 for é.
    for (char32_t c : {U'A', U'é', U'→', U'∞', U'€', U'´', U'Ж', U'Ω'})
        EXPECT_TRUE(fonts.HasGlyph("Lilita One", c)) << static_cast<std::uint32_t>(c);
    // Advances scale linearly, so that layout does not depend on the screen.
    EXPECT_GT(fonts.Advance("Lilita One", U'W'), fonts.Advance("Lilita One", U'i'));
    const auto small = fonts.Rasterise("Lilita One", U'W', 20, 0);
    const auto large = fonts.Rasterise("Lilita One", U'W', 40, 0);
    const auto outlined = fonts.Rasterise("Lilita One", U'W', 40, 3);
    ASSERT_TRUE(small && large && outlined);
    // Widths are whole pixels, so doubling the size need not double them exactly: 17 and 33 give
    // 1.94, well within the tolerance.
    EXPECT_NEAR(static_cast<float>(large->width) / static_cast<float>(small->width), 2.0f, 0.25f);
    // An outline of 3 pixels adds 3 on the left and 3 on the right.
    EXPECT_EQ(outlined->width, large->width + 6);
}

}  // namespace

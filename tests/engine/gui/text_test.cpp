// Setting text into boxes, its tags and its upper case.
#include "engine/gui/text.h"
#include "engine/gui/theme.h"
#include "engine/scene/application.h"
#include "support/log_guard.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace engine;

// Without a picture every glyph is 0.55 of the size wide and a space 0.3.
TEST(Text, WrapsAtSpacesAndBreaksWordsTooLongForALine) {
    Application app;
    TextStyle style;
    style.fontSize = 20;
    // At size 20 a glyph is 11 wide and a space 6. The first text is 94 wide, so at 50 its second
    // word goes to a new line. Ten letters at 33 go three to a line, exactly full, and leave one
    // for the fourth. The empty line between two breaks counts as well.
    const struct {
        const char* text;
        float width;
        int lines;
    } cases[] = {{"aaaa bbbb", 1000, 1}, {"aaaa bbbb", 50, 2}, {"aaaaaaaaaa", 33, 4}, {"a\nb\n\nc", 1000, 4}};
    for (const auto& c : cases) {
        const auto layout = LayOutText(c.text, style, {{0, 0}, {c.width, 1000}}, glm::vec4(1));
        EXPECT_EQ(layout.lines, c.lines) << c.text << " in " << c.width;
    }
}

TEST(Text, ShrinksToFitButNotBelowItsSmallest) {
    Application app;
    TextStyle style;
    style.fontSize = 40;
    // Without wrapping, the size is the one thing that can give way.
    style.wrap = false;
    style.shrinkToFit = true;
    style.minFontSize = 22;
    const auto fits = LayOutText("abcdefghij", style, {{0, 0}, {200, 100}}, glm::vec4(1));
    EXPECT_LE(fits.size.x, 200);
    EXPECT_FALSE(fits.overflows);
    // The limit is 200 / 5.5 = 36.4 and the size found is the whole number below it, as 37 would
    // need 203.5.
    EXPECT_EQ(fits.fontSize, 36);  // 10 glyphs x 0.55 x 36 = 198
    const auto tooLong = LayOutText("abcdefghijabcdefghij", style, {{0, 0}, {200, 100}}, glm::vec4(1));
    // Twenty glyphs would need a size near 18, below the smallest allowed. At 22 they are 242
    // wide, so the text is kept and marked as overflowing.
    EXPECT_EQ(tooLong.fontSize, 22);
    EXPECT_TRUE(tooLong.overflows);
}

TEST(Text, ColourTagsColourTheirGlyphsAndOtherTagsStay) {
    Application app;
    TextStyle style;
    const auto layout = LayOutText("a<color=#ff0000>b<color=#00ff0080>c</color>d</color>e<b>", style,
                                   {{0, 0}, {1000, 100}}, glm::vec4(1));
    ASSERT_EQ(layout.glyphs.size(), 8u);  // a b c d e < b >
    EXPECT_EQ(layout.glyphs[0].color, glm::vec4(1));
    EXPECT_EQ(layout.glyphs[1].color, glm::vec4(1, 0, 0, 1));
    // Eight digits carry the alpha last, here 0x80 or 128 of 255, while six digits mean fully
    // opaque.
    EXPECT_NEAR(layout.glyphs[2].color.w, 128.0f / 255, 1e-6f);
    // Closing the inner tag returns to the outer red and not to the base colour, so nested colours
    // have to be remembered in order.
    EXPECT_EQ(layout.glyphs[3].color, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(layout.glyphs[4].color, glm::vec4(1));
    EXPECT_EQ(layout.glyphs[5].codepoint, U'<');
}

TEST(Text, UpperCaseCoversMoreThanAscii) {
    // The capital of ÿ lies far from it in Unicode, so one fixed distance between the cases will
    // not do. Signs without a case must come back unchanged.
    const struct {
        const char* lower;
        const char* upper;
    } cases[] = {{"zombie", "ZOMBIE"},   {"été", "ÉTÉ"},     {"ÿ", "Ÿ"},
                 {"łódź", "ŁÓDŹ"},       {"ωμέγα", "ΩΜΈΓΑ"}, {"зомби", "ЗОМБИ"},
                 {"→ ∞ € ´", "→ ∞ € ´"}, {"3 × 4", "3 × 4"}};
    for (const auto& c : cases)
        EXPECT_EQ(ToUpperUtf8(c.lower), c.upper) << c.lower;
}

TEST(Text, AlignsItsInkInTheBox) {
    Application app;
    TextStyle style;
    style.fontSize = 20;
    style.alignment = TextAnchor::LowerRight;
    const auto layout = LayOutText("ab", style, {{0, 0}, {100, 100}}, glm::vec4(1));
    ASSERT_EQ(layout.glyphs.size(), 2u);
    // Two glyphs of 0.55 * 20 = 11 end at the right edge, so the first starts at 78.
    EXPECT_FLOAT_EQ(layout.glyphs[0].pen.x, 100 - 2 * 11);
    EXPECT_FLOAT_EQ(layout.glyphs[0].pen.y, 0.2f * 20);  // the descent above the bottom
}

TEST(Theme, ReadsTheGamesThemeAndNamesTheFaultsOfABrokenOne) {
    Application app;
    EXPECT_EQ(Theme::Current().titleSize, 56);
    EXPECT_EQ(Theme::Current().go.face, glm::vec4(0x5c, 0xc8, 0x4b, 0xff) / 255.0f);
    // Besides wrong types and bad colours, an unknown key and a size of 0 are refused too.
    const struct {
        const char* text;
        const char* fault;
    } broken[] = {{R"({"font": "x", "titleSize": "big"})", "ui/theme.json: /titleSize"},
                  {R"({"font": "x", "go": {"face": "#12"}})", "ui/theme.json: /go/face"},
                  {R"({"font": "x", "colour": "#ffffff"})", "colour"},
                  {R"({"font": "x", "bodySize": 0})", "bodySize"},
                  {R"({"font": )", "not JSON"}};
    for (const auto& c : broken) {
        try {
            // Parse gets the text directly and the path just to name it in the error, so no broken
            // file is needed.
            Theme::Parse(c.text, "ui/theme.json");
            // Reached when a broken theme was accepted. It fails the test but lets the remaining
            // rows run.
            ADD_FAILURE() << c.text;
        } catch (const ContentError& error) {
            EXPECT_THAT(error.what(), testing::HasSubstr(c.fault)) << c.text;
            EXPECT_EQ(error.file, "ui/theme.json");
        }
    }
}

}  // namespace

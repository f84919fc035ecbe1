#pragma once
#include "engine/gui/graphic.h"
#include "engine/gui/ui_resources.h"
#include "engine/gui/ui_types.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// How a text is set: its font, size and the rules for fitting it into a box.
struct TextStyle {
    static void Describe(TypeInfo<TextStyle>& type);
    std::string font = "Lilita One";
    float fontSize = 28;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;
    /// Shrinks the size, down to `minFontSize`, until the text fits its box.
    bool shrinkToFit = false;
    float minFontSize = 22;
    float lineSpacing = 1;
    bool upperCase = false;
    bool richText = true;
    bool operator==(const TextStyle&) const = default;
};

/// One placed glyph: its pen position on the baseline, in the box's space.
struct PlacedGlyph {
    char32_t codepoint = 0;
    glm::vec2 pen{0};
    glm::vec4 color{1};
};

/// A text set into a box.
struct TextLayout {
    std::vector<PlacedGlyph> glyphs;
    float fontSize = 0;
    int lines = 0;
    glm::vec2 size{0};       ///< the ink's extent: widest line, lines' height
    bool overflows = false;  ///< did not fit, even at the smallest size
};

/// Sets a text into a box (lower left corner and size). `<color=#rrggbb>` and `<color=#rrggbbaa>`
/// change the colour until `</color>`; other tags stay as they are.
TextLayout LayOutText(std::string_view text, const TextStyle& style, const UiRect& box, glm::vec4 color);

/// Upper case of UTF-8 text, for Latin, Greek and Cyrillic letters.
std::string ToUpperUtf8(std::string_view text);
/// The code points of UTF-8 text; broken bytes become U+FFFD.
std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view text);

/// A text of the interface, white with a dark outline by default.
class UiText : public Graphic {
public:
    static void Describe(TypeInfo<UiText>& type);

    std::string text;
    TextStyle style;
    float outlineWidth = 0;
    glm::vec4 outlineColor{0, 0, 0, 1};

    void Populate(UiMeshBuilder& builder, const UiRect& rect) override;
    /// The layout for its current box (from the last layout pass).
    TextLayout Layout() const;
    /// The size the text needs in one line at its font size, or wrapped at this width.
    glm::vec2 PreferredSize(float width = 0) const;
    /// Texts only catch pointers when asked to.
    UiText() { raycastTarget = false; }

private:
    /// The last layout and what it was made from: most texts stay the same from frame to frame.
    struct LaidOut {
        std::string text;
        TextStyle style;
        UiRect box;
        glm::vec4 color{0};
        const UiResources* resources = nullptr;
        TextLayout layout;
        bool valid = false;
    };
    LaidOut laidOut;
    const TextLayout& CurrentLayout(const UiRect& box);
};

}  // namespace engine

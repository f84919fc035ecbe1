/*
 * Turns UTF-8 text into placed glyphs and draws them as textured quads. LayOutText drives the
 * work: it decodes the bytes, strips colour tags into a colour for each character, applies upper
 * case, then breaks and places lines at one size, repeating at smaller sizes when shrinking is on.
 * UiText::Populate draws from a cached layout that is rebuilt when one of its inputs changes,
 * while Layout and PreferredSize compute theirs anew. Advances, metrics and glyph pictures come
 * from the current UiResources.
 */
#include "engine/gui/text.h"

#include "engine/content/type_info.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/ui_resources.h"
#include "engine/scene/node.h"

#include <cmath>

namespace engine {

ENGINE_REGISTER(UiText, Graphic);

void TextStyle::Describe(TypeInfo<TextStyle>& type) {
    type.Field("font", &TextStyle::font);
    type.Field("fontSize", &TextStyle::fontSize).NonZero();
    type.Field("alignment", &TextStyle::alignment);
    type.Field("wrap", &TextStyle::wrap);
    type.Field("shrinkToFit", &TextStyle::shrinkToFit);
    type.Field("minFontSize", &TextStyle::minFontSize);
    type.Field("lineSpacing", &TextStyle::lineSpacing);
    type.Field("upperCase", &TextStyle::upperCase);
    type.Field("richText", &TextStyle::richText);
}

void UiText::Describe(TypeInfo<UiText>& type) {
    type.Field("text", &UiText::text);
    type.Field("style", &UiText::style);
    type.Field("outlineWidth", &UiText::outlineWidth);
    type.Field("outlineColor", &UiText::outlineColor);
}

namespace {

// Maps one code point to exactly one, so the text keeps its length in characters and each
// character keeps its colour. Letters without a rule here, such as ß, come back unchanged.
char32_t UpperOf(char32_t c) {
    if (c >= 'a' && c <= 'z') return c - 32;
    if (c < 0x80) return c;
    // Latin-1: à..þ except ÷; ÿ becomes Ÿ.
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 32;
    if (c == 0xFF) return 0x178;
    if (c == 0xB5) return 0x39C;
    // Latin Extended-A pairs (even upper, odd lower), with the shifted runs around ı and ĸ.
    if (c >= 0x100 && c <= 0x137) return (c & 1) ? c - 1 : c;
    if (c == 0x131) return 'I';
    if (c >= 0x139 && c <= 0x148) return (c & 1) ? c : c - 1;
    if (c >= 0x14A && c <= 0x177) return (c & 1) ? c - 1 : c;
    if (c == 0x17A || c == 0x17C || c == 0x17E) return c - 1;
    if (c == 0x17F) return 'S';
    // Greek.
    if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return c - 32;
    // Final sigma shares its capital with the ordinary sigma; subtracting 32 would give 0x3A2,
    // which is not a letter.
    if (c == 0x3C2) return 0x3A3;
    if (c == 0x3AC) return 0x386;
    if (c >= 0x3AD && c <= 0x3AF) return c - 37;
    if (c == 0x3CC) return 0x38C;
    if (c == 0x3CD || c == 0x3CE) return c - 63;
    // Cyrillic.
    if (c >= 0x430 && c <= 0x44F) return c - 32;
    if (c >= 0x450 && c <= 0x45F) return c - 80;
    if (c >= 0x460 && c <= 0x4FF && (c & 1)) return c - 1;
    // Latin Extended Additional (Vietnamese and the like): pairs.
    if (c >= 0x1E00 && c <= 0x1EFF && (c & 1)) return c - 1;
    return c;
}

bool ParseHexColor(std::u32string_view hex, glm::vec4& color) {
    if (hex.size() != 6 && hex.size() != 8) return false;
    std::uint32_t value = 0;
    for (char32_t c : hex) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = static_cast<int>(c - '0');
        else if (c >= 'a' && c <= 'f')
            digit = static_cast<int>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            digit = static_cast<int>(c - 'A' + 10);
        else
            return false;
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    // Six digits mean an opaque colour: ff8000 becomes 0xff8000ff, which is (1, 0.502, 0, 1) after
    // the division.
    if (hex.size() == 6) value = (value << 8) | 0xff;
    color = glm::vec4((value >> 24) & 0xff, (value >> 16) & 0xff, (value >> 8) & 0xff, value & 0xff) / 255.0f;
    return true;
}

struct Styled {
    char32_t codepoint;
    glm::vec4 color;
};

// Pairs each character with the colour on top of a stack, so that closing a nested colour tag
// restores the outer colour. A '<' without a later '>', or a tag that is not a well-formed colour
// tag, falls through and is kept as ordinary characters.
std::vector<Styled> ApplyTags(const std::u32string& text, bool rich, glm::vec4 base) {
    std::vector<Styled> out;
    out.reserve(text.size());
    std::vector<glm::vec4> colors = {base};
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (rich && text[i] == '<') {
            const std::u32string_view rest(text.data() + i, text.size() - i);
            const auto close = rest.find('>');
            if (close != std::u32string_view::npos) {
                // For an opening tag with color=#ff0000, close is 14 and tag holds the 13
                // characters between the brackets; the digits start at index 7.
                const auto tag = rest.substr(1, close - 1);
                glm::vec4 color;
                if (tag.starts_with(U"color=#") && ParseHexColor(tag.substr(7), color)) {
                    // The base alpha multiplies the tag's own, so a faded text fades its coloured
                    // parts too.
                    colors.push_back(color * glm::vec4(1, 1, 1, base.w));
                    i += close;
                    continue;
                }
                if (tag == U"/color") {
                    // The base colour stays at the bottom, so colors.back() is valid even after a
                    // surplus closing tag, which is dropped from the text.
                    if (colors.size() > 1) colors.pop_back();
                    i += close;
                    continue;
                }
            }
        }
        out.push_back({text[i], colors.back()});
    }
    return out;
}

struct Line {
    std::size_t begin, end;  // in the styled text, without the break
    float width;
};

// Fills each line as far as it goes, then breaks at the last space or, failing that, inside the
// word. The result has at least one line, an empty one for empty text; SetAtSize relies on this
// when it subtracts one from the count. A newline ends a line whether or not wrap is on.
std::vector<Line> BreakLines(const std::vector<Styled>& styled, const std::vector<float>& advances,
                             float maxWidth, bool wrap) {
    std::vector<Line> lines;
    std::size_t begin = 0;
    float width = 0;
    std::size_t lastSpace = std::string::npos;
    float widthAtSpace = 0;
    for (std::size_t i = 0; i < styled.size(); ++i) {
        const char32_t c = styled[i].codepoint;
        if (c == '\n') {
            lines.push_back({begin, i, width});
            begin = i + 1;
            width = 0;
            lastSpace = std::string::npos;
            continue;
        }
        if (c == ' ') {
            lastSpace = i;
            widthAtSpace = width;
        }
        const float next = width + advances[i];
        // Spaces may hang past the edge without causing a break. Requiring i > begin gives every
        // wrapped line at least one character, so a box narrower than a glyph still makes
        // progress.
        if (wrap && next > maxWidth + 1e-3f && i > begin && c != ' ') {
            if (lastSpace != std::string::npos && lastSpace > begin) {
                // With letters 10 wide, a space of 5 and a maximum of 30, "aa aa" overflows at
                // index 3 with 35: the first line runs from 0 to 2 with width 20, and the next
                // begins at 3.
                lines.push_back({begin, lastSpace, widthAtSpace});
                begin = lastSpace + 1;
                width = 0;
                for (std::size_t j = begin; j <= i; ++j)
                    width += advances[j];
            } else {
                lines.push_back({begin, i, width});
                begin = i;
                width = advances[i];
            }
            lastSpace = std::string::npos;
            continue;
        }
        width = next;
    }
    lines.push_back({begin, styled.size(), width});
    // Spaces at a line's end take no room.
    for (auto& line : lines)
        while (line.end > line.begin && styled[line.end - 1].codepoint == ' ') {
            line.width -= advances[line.end - 1];
            --line.end;
        }
    return lines;
}

TextLayout SetAtSize(const std::vector<Styled>& styled, const TextStyle& style, const UiRect& box,
                     float size) {
    UiResources& resources = CurrentUiResources();
    const FontMetrics metrics = resources.Metrics(style.font);
    // Advances come for a font size of 1, hence the scaling; a newline takes no room and is not
    // looked up in the font.
    std::vector<float> advances(styled.size());
    for (std::size_t i = 0; i < styled.size(); ++i)
        advances[i] =
            styled[i].codepoint == '\n' ? 0.0f : resources.Advance(style.font, styled[i].codepoint) * size;
    const auto lines = BreakLines(styled, advances, box.size.x, style.wrap);

    TextLayout layout;
    layout.fontSize = size;
    layout.lines = static_cast<int>(lines.size());
    const float lineHeight = metrics.lineHeight * size * style.lineSpacing;
    // Line height counts only between baselines; one ascent and one descent close the block. With
    // a line height of 24 and ascent plus descent of 20, two lines make 44.
    const float inkHeight =
        lineHeight * static_cast<float>(lines.size() - 1) + (metrics.ascent + metrics.descent) * size;
    float widest = 0;
    for (const auto& line : lines)
        widest = std::max(widest, line.width);
    layout.size = {widest, inkHeight};
    layout.overflows = widest > box.size.x + 1e-3f || inkHeight > box.size.y + 1e-3f;

    const glm::vec2 anchor = AnchorFraction(style.alignment);
    // The anchor shares out the free height: in a box 100 high from y 0, ink of 44 with a fraction
    // of 0.5 has its top at 72, leaving 28 above and below. For text taller than the box the free
    // height is negative, so the ink sticks out.
    const float top = box.min.y + box.size.y - (box.size.y - inkHeight) * (1 - anchor.y);
    float baseline = top - metrics.ascent * size;
    for (const auto& line : lines) {
        float x = box.min.x + (box.size.x - line.width) * anchor.x;
        for (std::size_t i = line.begin; i < line.end; ++i) {
            if (styled[i].codepoint != ' ')
                layout.glyphs.push_back({styled[i].codepoint, {x, baseline}, styled[i].color});
            x += advances[i];
        }
        baseline -= lineHeight;
    }
    return layout;
}

}  // namespace

// A broken sequence costs one U+FFFD and one byte, so that decoding resumes at the very next byte:
// C3 41 gives U+FFFD and then A.
std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        int length = byte < 0x80         ? 1
                     : (byte >> 5) == 6  ? 2
                     : (byte >> 4) == 14 ? 3
                     : (byte >> 3) == 30 ? 4
                                         : 0;
        if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload: for C3 A9 it leaves 3, and the loop makes 3 * 64
        // + 0x29 = 0xE9, é.
        char32_t c = length == 1 ? byte : byte & (0x7F >> length);
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next >> 6) != 2) valid = false;
            c = (c << 6) | (next & 0x3F);
        }
        out.push_back(valid ? c : 0xFFFD);
        i += valid ? static_cast<std::size_t>(length) : 1;
    }
    return out;
}

// One to four bytes carry up to 7, 11, 16 and 21 bits; 0x20AC, for instance, becomes E2 82 AC.
std::string EncodeUtf8(std::u32string_view text) {
    std::string out;
    for (char32_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::string ToUpperUtf8(std::string_view text) {
    std::u32string decoded = DecodeUtf8(text);
    for (char32_t& c : decoded)
        c = UpperOf(c);
    return EncodeUtf8(decoded);
}

TextLayout LayOutText(std::string_view text, const TextStyle& style, const UiRect& box, glm::vec4 color) {
    std::u32string decoded = DecodeUtf8(text);
    // Tags are resolved before upper case is applied, because ApplyTags matches the word color in
    // lower case only.
    const auto styled = ApplyTags(decoded, style.richText, color);
    std::vector<Styled> cased = styled;
    if (style.upperCase)
        for (auto& entry : cased)
            entry.codepoint = UpperOf(entry.codepoint);
    float size = style.fontSize;
    TextLayout layout = SetAtSize(cased, style, box, size);
    // From 28 with a minimum of 22 this tries 27 down to 22, breaking the lines afresh at each
    // size, and stops at the first that fits. If none does, the last layout is returned with
    // overflows still set.
    if (style.shrinkToFit) {
        // Whole steps of one unit, so that a text's size does not flicker with its box.
        while (layout.overflows && size - 1 >= style.minFontSize) {
            size -= 1;
            layout = SetAtSize(cased, style, box, size);
        }
    }
    return layout;
}

TextLayout UiText::Layout() const {
    const auto rect = GetNode()->GetComponent<RectTransform>();
    return LayOutText(text, style, rect ? rect->Rect() : UiRect{}, DrawColor());
}

// Measures in a practically unbounded height with shrinking off, so the result is the need at the
// full font size. Newlines still break lines when width is 0.
glm::vec2 UiText::PreferredSize(float width) const {
    TextStyle single = style;
    single.shrinkToFit = false;
    single.wrap = width > 0;
    return LayOutText(text, single, {{0, 0}, {width > 0 ? width : 1e9f, 1e9f}}, color).size;
}

// The comparison has to cover every input of LayOutText and the resources behind it, or a stale
// layout would be drawn. The returned reference points into laidOut, so its contents change with
// the next rebuild.
const TextLayout& UiText::CurrentLayout(const UiRect& box) {
    const glm::vec4 drawColor = DrawColor();
    const UiResources* resources = &CurrentUiResources();
    if (!laidOut.valid || laidOut.text != text || laidOut.box != box || laidOut.color != drawColor ||
        laidOut.resources != resources || !(laidOut.style == style)) {
        laidOut.layout = LayOutText(text, style, box, drawColor);
        laidOut.text = text;
        laidOut.style = style;
        laidOut.box = box;
        laidOut.color = drawColor;
        laidOut.resources = resources;
        laidOut.valid = true;
    }
    return laidOut.layout;
}

void UiText::Populate(UiMeshBuilder& builder, const UiRect& rect) {
    if (text.empty()) return;
    const TextLayout& layout = CurrentLayout(rect);
    UiResources& resources = CurrentUiResources();
    const float pixelScale = builder.PixelScale();
    // Glyphs are rasterised at whole pixel sizes, and rasterScale below makes up for the rounding:
    // 28 at a scale of 1.3 is 36.4, taken from 36 and stretched by about 1.011.
    const int pixelSize = std::max(1, static_cast<int>(std::lround(layout.fontSize * pixelScale)));
    // A requested outline gets at least one pixel, so a thin one survives at small scales.
    const int outlinePixels =
        outlineWidth > 0 ? std::max(1, static_cast<int>(std::lround(outlineWidth * pixelScale))) : 0;
    const glm::mat4& matrix = builder.Matrix();
    // Pixels of the screen per rasterised pixel, and the glyph's axes on the screen.
    const glm::vec3 xAxis = glm::vec3(matrix[0]) / pixelScale;
    const glm::vec3 yAxis = glm::vec3(matrix[1]) / pixelScale;
    const float rasterScale = layout.fontSize * pixelScale / static_cast<float>(pixelSize);
    const bool upright = std::abs(matrix[0][1]) < 1e-6f && std::abs(matrix[1][0]) < 1e-6f &&
                         std::abs(glm::length(glm::vec2(matrix[0])) - pixelScale) < 1e-4f;

    const auto draw = [&](bool outline) {
        for (const auto& glyph : layout.glyphs) {
            const auto quad =
                resources.Glyph(style.font, glyph.codepoint, pixelSize, outline ? outlinePixels : 0);
            if (!quad || quad->size.x <= 0) continue;
            glm::vec3 origin = glm::vec3(matrix * glm::vec4(glyph.pen, 0, 1));
            // Unscaled, unturned text lands on whole pixels, so that it stays sharp.
            if (upright) origin = glm::vec3(std::round(origin.x), std::round(origin.y), origin.z);
            const glm::vec2 low = quad->offset * rasterScale,
                            high = (quad->offset + quad->size) * rasterScale;
            const std::array<glm::vec3, 4> corners = {
                origin + xAxis * low.x + yAxis * low.y, origin + xAxis * low.x + yAxis * high.y,
                origin + xAxis * high.x + yAxis * high.y, origin + xAxis * high.x + yAxis * low.y};
            // The outline takes on the glyph's alpha, so both fade together.
            glm::vec4 color = outline ? outlineColor * glm::vec4(1, 1, 1, glyph.color.w) : glyph.color;
            builder.ScreenQuad(corners, quad->uvMin, quad->uvMax, color, quad->texture);
        }
    };
    // All outlines go first; otherwise one letter's outline would cover the face of the letter
    // before it.
    if (outlinePixels > 0) draw(true);
    draw(false);
}

}  // namespace engine

/*
 * Measures and draws glyphs with FreeType. Each family is a list of faces searched in the order
 * they were added, so later faces fill in characters that earlier ones lack. `Metrics`, `Advance`
 * and `Rasterise` all go through `FindFamily`, and the latter two through `FaceFor`. Measurements
 * are in parts of the font size, while rasterising works in pixels.
 */
#include "platform/font/font_library.h"

#include "engine/base/log.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <cstdlib>

namespace platform {

namespace {
/// Faces are measured at this size and the results divided by it.
constexpr int kMeasureSize = 64;
const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}  // namespace

// The stroker was made from the FreeType handle, so it is released first.
struct FontLibrary::Library {
    FT_Library handle = nullptr;
    FT_Stroker stroker = nullptr;
    ~Library() {
        if (stroker) FT_Stroker_Done(stroker);
        if (handle) FT_Done_FreeType(handle);
    }
};

// A FreeType face has one current size, which measuring and rasterising share. Both must therefore
// call `SetSize` before they load a glyph.
struct FontLibrary::Face {
    FT_Face handle = nullptr;
    int pixelSize = 0;
    ~Face() {
        if (handle) FT_Done_Face(handle);
    }
    void SetSize(int size) {
        if (pixelSize == size) return;
        // A width of 0 tells FreeType to use the same value as the height.
        FT_Set_Pixel_Sizes(handle, 0, static_cast<FT_UInt>(size));
        pixelSize = size;
    }
};

FontLibrary::FontLibrary() : library(std::make_unique<Library>()) {
    if (FT_Init_FreeType(&library->handle) != 0) {
        engine::LogError("[FONT] FreeType did not start");
        // With a null handle `AddFace` refuses every file, so no family exists and the measuring
        // methods return their fixed fallback values.
        library->handle = nullptr;
        return;
    }
    FT_Stroker_New(library->handle, &library->stroker);
}

FontLibrary::~FontLibrary() {
    // Faces must close while FreeType is still running, as shutting it down would free them first.
    faces.clear();
}

bool FontLibrary::AddFace(const std::string& family, const std::filesystem::path& file) {
    if (!library->handle) return false;
    auto face = std::make_unique<Face>();
    if (FT_New_Face(library->handle, file.string().c_str(), 0, &face->handle) != 0) {
        face->handle = nullptr;
        engine::LogWarning("[FONT] cannot read {}", file.string());
        return false;
    }
    // The family only points to the face; `faces` owns it.
    families[family].faces.push_back(face.get());
    faces.push_back(std::move(face));
    return true;
}

// The first folder that holds the latin file is used and the rest are skipped; the folder from the
// environment is tried first.
void FontLibrary::AddStandardFaces(const std::filesystem::path& contentRoot) {
    std::vector<std::filesystem::path> modules;
    if (const char* fonts = std::getenv("DEADACRE_FONTS")) modules.emplace_back(fonts);
    modules.push_back(contentRoot / ".." / "node_modules" / "@fontsource" / "lilita-one" / "files");
    modules.push_back(std::filesystem::current_path() / "node_modules" / "@fontsource" / "lilita-one" /
                      "files");
    bool lilita = false;
    for (const auto& folder : modules) {
        const auto latin = folder / "lilita-one-latin-400-normal.woff";
        if (!std::filesystem::exists(latin)) continue;
        lilita = AddFace("Lilita One", latin);
        AddFace("Lilita One", folder / "lilita-one-latin-ext-400-normal.woff");
        break;
    }
    if (!lilita)
        engine::LogWarning("[FONT] Lilita One is not installed (run tools/setup.sh); using DejaVu Sans");
    // Added last, so it serves characters that Lilita One lacks, or the whole family when Lilita
    // One was not found.
    AddFace("Lilita One", kDejaVu);
    AddFace("DejaVu Sans", kDejaVu);
}

bool FontLibrary::HasFamily(std::string_view family) const {
    return families.contains(std::string(family));
}

// An unknown name falls back to Lilita One. A result that is not null has at least one face, which
// `FaceFor` and `Metrics` rely on.
FontLibrary::Family* FontLibrary::FindFamily(std::string_view name) {
    auto found = families.find(std::string(name));
    if (found == families.end()) found = families.find("Lilita One");
    if (found == families.end() || found->second.faces.empty()) return nullptr;
    return &found->second;
}

// Glyph index 0 is FreeType's missing glyph. When no face has the character, the first face's
// missing glyph is used.
std::pair<FontLibrary::Face*, unsigned> FontLibrary::FaceFor(Family& family, char32_t codepoint) {
    for (Face* face : family.faces)
        if (unsigned index = FT_Get_Char_Index(face->handle, codepoint)) return {face, index};
    return {family.faces.front(), 0};
}

glm::vec3 FontLibrary::Metrics(std::string_view name) {
    Family* family = FindFamily(name);
    if (!family) return {0.8f, 0.2f, 1.2f};
    // Only the first face counts, so line height does not change with characters taken from a
    // later one.
    FT_Face face = family->faces.front()->handle;
    const float units = static_cast<float>(face->units_per_EM);
    const float ascent = static_cast<float>(face->ascender) / units;
    const float descent = -static_cast<float>(face->descender) / units;
    // With 1000 units, ascender 800, descender -200 and height 900, the result is 0.8, 0.2 and
    // 1.0, because a line is never lower than ascent plus descent.
    const float height = std::max(static_cast<float>(face->height) / units, ascent + descent);
    return {ascent, descent, height};
}

float FontLibrary::Advance(std::string_view name, char32_t codepoint) {
    Family* family = FindFamily(name);
    if (!family) return 0.5f;
    // A code point fits in 21 bits, so the shift keeps the name's hash clear of it. Values stay
    // cached, so a face added later does not change characters already measured.
    const std::uint64_t key =
        (static_cast<std::uint64_t>(std::hash<std::string_view>()(name)) << 21) ^ codepoint;
    if (auto found = advances.find(key); found != advances.end()) return found->second;
    auto [face, index] = FaceFor(*family, codepoint);
    face->SetSize(kMeasureSize);
    float advance = 0.5f;
    // The advance is in 16.16 fixed point: 2097152 is 32 pixels, which at size 64 gives 0.5.
    if (FT_Load_Glyph(face->handle, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0)
        advance = static_cast<float>(face->handle->glyph->linearHoriAdvance) / 65536.0f / kMeasureSize;
    advances.emplace(key, advance);
    return advance;
}

bool FontLibrary::HasGlyph(std::string_view name, char32_t codepoint) {
    Family* family = FindFamily(name);
    return family && FaceFor(*family, codepoint).second != 0;
}

std::optional<GlyphBitmap> FontLibrary::Rasterise(std::string_view name, char32_t codepoint, int pixelSize,
                                                  int outlinePixels) {
    Family* family = FindFamily(name);
    if (!family) return std::nullopt;
    auto [face, index] = FaceFor(*family, codepoint);
    face->SetSize(pixelSize);
    if (FT_Load_Glyph(face->handle, index, FT_LOAD_TARGET_LIGHT) != 0) return std::nullopt;
    FT_Glyph glyph = nullptr;
    // This is a copy that the caller owns, so each way out below has to release it.
    if (FT_Get_Glyph(face->handle->glyph, &glyph) != 0) return std::nullopt;
    if (outlinePixels > 0 && glyph->format == FT_GLYPH_FORMAT_OUTLINE && library->stroker) {
        // The radius is in 64ths of a pixel: 2 pixels are 128. Without a stroker the glyph is
        // drawn with no outline.
        FT_Stroker_Set(library->stroker, outlinePixels * 64, FT_STROKER_LINECAP_ROUND,
                       FT_STROKER_LINEJOIN_ROUND, 0);
        FT_Glyph_StrokeBorder(&glyph, library->stroker, false, true);
    }
    if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, true) != 0) {
        FT_Done_Glyph(glyph);
        return std::nullopt;
    }
    auto* bitmapGlyph = reinterpret_cast<FT_BitmapGlyph>(glyph);
    const FT_Bitmap& bitmap = bitmapGlyph->bitmap;
    GlyphBitmap result;
    result.width = static_cast<int>(bitmap.width);
    result.height = static_cast<int>(bitmap.rows);
    // FreeType gives the top edge above the baseline; taking off the height gives the bottom edge.
    // A top of 10 and a height of 12 give -2.
    result.offset = {bitmapGlyph->left, bitmapGlyph->top - result.height};
    result.coverage.resize(static_cast<std::size_t>(result.width * result.height));
    // Rows are copied one by one because `pitch`, the step between rows in the bitmap, can be
    // larger than the width.
    for (int y = 0; y < result.height; ++y)
        for (int x = 0; x < result.width; ++x)
            result.coverage[static_cast<std::size_t>(y * result.width + x)] =
                bitmap.buffer[y * bitmap.pitch + x];
    FT_Done_Glyph(glyph);
    return result;
}

}  // namespace platform

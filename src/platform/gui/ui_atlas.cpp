/*
 * Rasterises glyphs and icons when first asked for, packs them into one RGBA page and remembers
 * the quad of each, so that later requests are plain lookups. Packing widens the span of changed
 * rows that the renderer collects; when the page is full it is wiped, the lookups are emptied and
 * the generation rises, which makes quads handed out earlier stale. Images and render textures
 * stay outside the page and only get ids, held by weak pointers.
 */
#include "platform/gui/ui_atlas.h"

#include "engine/base/log.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <cstring>

namespace platform {

namespace {
// Empty texels on every side of a bitmap, so that linear filtering at its border does not pick up
// a neighbour.
constexpr int kPadding = 2;

// Packs the code point above bit 32, the size into bits 16 to 31 and the outline into the low 16.
// Code point 65 at size 24 with outline 2 gives 0x4100180002. The masks keep one field from
// spilling into the next.
std::uint64_t GlyphKey(char32_t codepoint, int size, int outline) {
    return static_cast<std::uint64_t>(codepoint) << 32 | static_cast<std::uint64_t>(size & 0xffff) << 16 |
           static_cast<std::uint64_t>(outline & 0xffff);
}

/// Icons come at a few sizes, so that a growing plate does not fill the page. The steps are
/// close enough that an icon is never rasterised at much more than it is drawn: eight large
/// cards on a large screen would otherwise each take a 512-pixel square, and with the pictures
/// behind them fill more than the page in one frame.
int IconSize(int wanted) {
    // Rounds up to the next step: 100 gives 128, and anything above 384 gives 512.
    for (int size : {32, 48, 64, 96, 128, 192, 256, 384})
        if (wanted <= size) return size;
    return 512;
}
}  // namespace

std::filesystem::path DefaultIconFolder() {
    if (const char* folder = std::getenv("DEADACRE_ICONS")) return folder;
#ifdef DEADACRE_ICON_DIR
    if (std::filesystem::exists(DEADACRE_ICON_DIR)) return DEADACRE_ICON_DIR;
#endif
    // SDL allocates this string, so it is freed once the path has taken its copy.
    if (char* base = SDL_GetBasePath()) {
        std::filesystem::path folder = std::filesystem::path(base) / "icons";
        SDL_free(base);
        return folder;
    }
    return "icons";
}

UiAtlas::UiAtlas(const std::filesystem::path& contentRoot, std::filesystem::path iconFolder)
    : iconFolder(std::move(iconFolder)) {
    fonts.AddStandardFaces(contentRoot);
    page.width = page.height = kPageSize;
    Clear();
}

UiAtlas::~UiAtlas() = default;

// Zeroed pixels are transparent, which the padding between bitmaps relies on. The whole page is
// marked as changed. The external ids and the list of icons already reported missing outlive a
// clear.
void UiAtlas::Clear() {
    page.pixels.assign(static_cast<std::size_t>(kPageSize) * kPageSize * 4, 0);
    // A white corner for plain shapes drawn from the page.
    shelfX = shelfY = shelfHeight = 0;
    placed.clear();
    glyphs.clear();
    changedFrom = 0;
    changedTo = kPageSize;
    ++generation;
}

std::pair<int, int> UiAtlas::TakeChangedRows() {
    if (changedTo <= changedFrom) return {0, 0};
    const std::pair<int, int> rows{changedFrom, changedTo - changedFrom};
    // An empty span is stored back to front, so that the next min and max in Place set both ends.
    // Bitmaps on rows 2 to 31 and 40 to 59 come back as one span, {2, 58}.
    changedFrom = kPageSize;
    changedTo = 0;
    return rows;
}

// Packs bitmaps left to right on shelves as tall as their tallest bitmap. On a cleared page a 30
// by 20 bitmap lands at (2, 2) and moves shelfX to 34 and shelfHeight to 24. An empty bitmap, as a
// space may have, gives a quad of no size and takes no room; one too large even for an empty page
// gives nullopt.
std::optional<engine::AtlasQuad> UiAtlas::Place(int width, int height, const std::uint8_t* data,
                                                bool coverageOnly, glm::ivec2 offset) {
    if (width <= 0 || height <= 0) return engine::AtlasQuad{kAtlasTexture, {0, 0}, {0, 0}, offset, {0, 0}};
    if (width + 2 * kPadding > kPageSize || height + 2 * kPadding > kPageSize) return std::nullopt;
    if (shelfX + width + 2 * kPadding > kPageSize) {
        shelfY += shelfHeight;
        shelfX = 0;
        shelfHeight = 0;
    }
    if (shelfY + height + 2 * kPadding > kPageSize) {
        // Full: start over; whatever was placed is placed again when next asked for.
        Clear();
    }
    const int x = shelfX + kPadding, y = shelfY + kPadding;
    for (int row = 0; row < height; ++row) {
        std::uint8_t* out = &page.pixels[(static_cast<std::size_t>(y + row) * kPageSize + x) * 4];
        for (int column = 0; column < width; ++column) {
            // Coverage goes into alpha over white, so that the vertex colour alone tints a glyph;
            // icons keep their own colours.
            if (coverageOnly) {
                const std::uint8_t coverage = data[row * width + column];
                out[column * 4 + 0] = out[column * 4 + 1] = out[column * 4 + 2] = 255;
                out[column * 4 + 3] = coverage;
            } else {
                std::memcpy(&out[column * 4], &data[(row * width + column) * 4], 4);
            }
        }
    }
    shelfX += width + 2 * kPadding;
    shelfHeight = std::max(shelfHeight, height + 2 * kPadding);
    changedFrom = std::min(changedFrom, y);
    changedTo = std::max(changedTo, y + height);
    const float size = kPageSize;
    return engine::AtlasQuad{kAtlasTexture,
                             {static_cast<float>(x) / size, static_cast<float>(y) / size},
                             {static_cast<float>(x + width) / size, static_cast<float>(y + height) / size},
                             offset,
                             {static_cast<float>(width), static_cast<float>(height)}};
}

engine::FontMetrics UiAtlas::Metrics(std::string_view font) {
    const glm::vec3 metrics = fonts.Metrics(font);
    return {metrics.x, metrics.y, metrics.z};
}

float UiAtlas::Advance(std::string_view font, char32_t codepoint) {
    return fonts.Advance(font, codepoint);
}

// Failures are stored as nullopt too, so a glyph that cannot be rasterised is not tried again
// until the page is cleared. The entry is looked up anew for storing, because a clear inside Place
// would leave `fontGlyphs` dangling.
std::optional<engine::AtlasQuad> UiAtlas::Glyph(std::string_view font, char32_t codepoint, int pixelSize,
                                                int outlinePixels) {
    auto fontGlyphs = glyphs.find(font);
    if (fontGlyphs == glyphs.end()) fontGlyphs = glyphs.emplace(std::string(font), FontGlyphs{}).first;
    const std::uint64_t key = GlyphKey(codepoint, pixelSize, outlinePixels);
    if (auto found = fontGlyphs->second.find(key); found != fontGlyphs->second.end()) return found->second;
    std::optional<engine::AtlasQuad> quad;
    if (auto bitmap = fonts.Rasterise(font, codepoint, pixelSize, outlinePixels))
        quad = Place(bitmap->width, bitmap->height, bitmap->coverage.data(), true, bitmap->offset);
    // Placing may have filled the page and cleared what was placed.
    glyphs[std::string(font)][key] = quad;
    return quad;
}

std::optional<engine::AtlasQuad> UiAtlas::Icon(std::string_view name, int pixelSize) {
    // Content may name an icon by its path, "icons/medical-pack".
    if (name.starts_with("icons/")) name.remove_prefix(6);
    const int size = IconSize(pixelSize);
    const std::string key = fmt::format("i|{}|{}", name, size);
    if (auto found = placed.find(key); found != placed.end()) return found->second;
    const std::filesystem::path file = iconFolder / (std::string(name) + ".svg");
    std::optional<engine::AtlasQuad> quad;
    SDL_RWops* source = SDL_RWFromFile(file.string().c_str(), "rb");
    SDL_Surface* surface = source ? IMG_LoadSizedSVG_RW(source, size, size) : nullptr;
    if (source) SDL_RWclose(source);
    if (surface) {
        // On a little-endian machine this format lies in memory as R, G, B, A, the byte order of
        // the page.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0);
        SDL_FreeSurface(surface);
        if (rgba) {
            std::vector<std::uint8_t> pixels(static_cast<std::size_t>(rgba->w * rgba->h * 4));
            SDL_LockSurface(rgba);
            // Copied row by row, because the surface's pitch may be wider than its pixels while
            // Place expects rows without gaps.
            for (int row = 0; row < rgba->h; ++row)
                std::memcpy(&pixels[static_cast<std::size_t>(row * rgba->w * 4)],
                            static_cast<const std::uint8_t*>(rgba->pixels) + row * rgba->pitch,
                            static_cast<std::size_t>(rgba->w * 4));
            SDL_UnlockSurface(rgba);
            quad = Place(rgba->w, rgba->h, pixels.data(), false, {0, 0});
            SDL_FreeSurface(rgba);
        }
    } else if (!missingIcons[std::string(name)]) {
        // Reported once per name, whatever sizes are asked for.
        missingIcons[std::string(name)] = true;
        engine::LogError("[UI] no icon '{}' in {} (is it named in content, and was the build run?)", name,
                         iconFolder.string());
    }
    placed[key] = quad;
    return quad;
}

// Finds the id of an image or hands out the next one, dropping entries whose owner is gone as it
// passes them. Ids count up from 2 and are not used again; 0 stands for no texture and 1 for the
// atlas page.
int UiAtlas::Texture(const std::shared_ptr<const engine::Image>& image) {
    if (!image) return 0;
    for (auto it = externals.begin(); it != externals.end();) {
        if (it->second.image.expired() && it->second.render.expired()) {
            it = externals.erase(it);
            continue;
        }
        if (it->second.image.lock() == image) return it->first;
        ++it;
    }
    const int id = nextTexture++;
    externals[id].image = image;
    return id;
}

int UiAtlas::Texture(const std::shared_ptr<engine::RenderTexture>& texture) {
    if (!texture) return 0;
    for (const auto& [id, external] : externals)
        if (external.render.lock() == texture) return id;
    const int id = nextTexture++;
    externals[id].render = texture;
    return id;
}

}  // namespace platform

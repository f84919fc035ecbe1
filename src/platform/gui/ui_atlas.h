#pragma once
#include "engine/graphics/image.h"
#include "engine/gui/ui_resources.h"
#include "platform/font/font_library.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

namespace platform {

/// The interface's fonts and icons, rasterised on demand into one texture page: glyphs by font,
/// size and outline, icons (the build's extracted SVGs) at a few sizes. It knows no OpenGL; the
/// renderer uploads the page when it changed. A full page is cleared and filled again.
class UiAtlas final : public engine::UiResources {
public:
    static constexpr int kPageSize = 2048;
    static constexpr int kAtlasTexture = 1;

    UiAtlas(const std::filesystem::path& contentRoot, std::filesystem::path iconFolder);
    ~UiAtlas() override;

    engine::FontMetrics Metrics(std::string_view font) override;
    float Advance(std::string_view font, char32_t codepoint) override;
    std::optional<engine::AtlasQuad> Glyph(std::string_view font, char32_t codepoint, int pixelSize,
                                           int outlinePixels) override;
    std::optional<engine::AtlasQuad> Icon(std::string_view name, int pixelSize) override;
    int Texture(const std::shared_ptr<const engine::Image>& image) override;
    int Texture(const std::shared_ptr<engine::RenderTexture>& texture) override;

    const engine::Image& Page() const { return page; }
    /// Rows of the page changed since the last call (first row, row count); 0 rows when none.
    std::pair<int, int> TakeChangedRows();
    /// Raised when the page was cleared, so that everything drawn this frame is stale.
    int Generation() const { return generation; }

    /// Raw textures and camera pictures by the id handed out.
    struct External {
        std::weak_ptr<const engine::Image> image;
        std::weak_ptr<engine::RenderTexture> render;
    };
    const std::map<int, External>& Externals() const { return externals; }
    FontLibrary& Fonts() { return fonts; }
    /// The folder that icons are read from.
    const std::filesystem::path& IconFolder() const { return iconFolder; }

private:
    std::optional<engine::AtlasQuad> Place(int width, int height, const std::uint8_t* rgba, bool coverageOnly,
                                           glm::ivec2 offset);
    void Clear();

    FontLibrary fonts;
    std::filesystem::path iconFolder;
    engine::Image page;
    int shelfX = 0, shelfY = 0, shelfHeight = 0;
    int changedFrom = kPageSize, changedTo = 0;
    int generation = 0;
    std::unordered_map<std::string, std::optional<engine::AtlasQuad>> placed;  ///< icons
    /// A font's glyphs by code point, size and outline: asked for every letter of every frame,
    /// so found without making a key.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>()(name); }
    };
    using FontGlyphs = std::unordered_map<std::uint64_t, std::optional<engine::AtlasQuad>>;
    std::unordered_map<std::string, FontGlyphs, NameHash, std::equal_to<>> glyphs;
    std::map<std::string, bool> missingIcons;
    std::map<int, External> externals;
    int nextTexture = 2;
};

/// The folder with the build's extracted icons: $DEADACRE_ICONS, else the build's own, else
/// "icons" beside the program.
std::filesystem::path DefaultIconFolder();

}  // namespace platform

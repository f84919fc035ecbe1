#pragma once
#include <glm/glm.hpp>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform {

/// A glyph's coverage as FreeType rasterised it: one byte a pixel, the top row first, and where
/// it sits from the pen on the baseline to its lower left corner (y up).
struct GlyphBitmap {
    int width = 0, height = 0;
    glm::ivec2 offset{0};
    std::vector<std::uint8_t> coverage;
};

/// The fonts of the interface, by family name, each a chain of faces: a glyph comes from the
/// first face that has it. Lilita One comes from npm's @fontsource package (its Latin and
/// extended Latin subsets); DejaVu Sans fills in the arrows, symbols and other scripts.
class FontLibrary {
public:
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    /// Adds a face file to a family's chain; false with a logged warning when it cannot be read.
    bool AddFace(const std::string& family, const std::filesystem::path& file);
    /// The families that the game uses, from the usual places.
    void AddStandardFaces(const std::filesystem::path& contentRoot);
    bool HasFamily(std::string_view family) const;

    /// Ascent, descent and line height for a size of one unit.
    glm::vec3 Metrics(std::string_view family);
    /// The advance for a size of one unit, unhinted so that it scales exactly.
    float Advance(std::string_view family, char32_t codepoint);
    bool HasGlyph(std::string_view family, char32_t codepoint);
    /// The glyph at a pixel size; with an outline, the glyph grown by that many pixels.
    std::optional<GlyphBitmap> Rasterise(std::string_view family, char32_t codepoint, int pixelSize,
                                         int outlinePixels);

private:
    struct Face;
    struct Family {
        std::vector<Face*> faces;
    };
    Family* FindFamily(std::string_view family);
    /// The face of the chain that has the glyph (the first face when none has it), and its index.
    std::pair<Face*, unsigned> FaceFor(Family& family, char32_t codepoint);

    struct Library;
    std::unique_ptr<Library> library;
    std::vector<std::unique_ptr<Face>> faces;
    std::unordered_map<std::string, Family> families;
    std::unordered_map<std::uint64_t, float> advances;
};

}  // namespace platform

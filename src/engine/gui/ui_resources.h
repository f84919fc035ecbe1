#pragma once
#include <glm/glm.hpp>

#include <memory>
#include <optional>
#include <string_view>

namespace engine {

struct Image;
class RenderTexture;

/// A font's vertical measures for a size of one unit.
struct FontMetrics {
    float ascent = 0.8f;
    float descent = 0.2f;  ///< below the baseline, positive
    float lineHeight = 1.2f;
};

/// A rasterised glyph or icon in a texture: its texture coordinates and where its bitmap sits in
/// pixels, from the pen on the baseline to the bitmap's lower left corner.
struct AtlasQuad {
    int texture = 0;
    glm::vec2 uvMin{0}, uvMax{1};
    glm::vec2 offset{0};
    glm::vec2 size{0};
};

/// What the interface needs of fonts, icons and textures. Layout only measures, so it runs
/// without a picture; the platform rasterises. Without one the engine uses plain boxes of
/// fixed proportions, which are enough to lay out and hit-test.
class UiResources {
public:
    virtual ~UiResources() = default;
    virtual FontMetrics Metrics(std::string_view font) = 0;
    /// The pen's advance for a size of one unit; 0 for a glyph that no font has.
    virtual float Advance(std::string_view font, char32_t codepoint) = 0;
    virtual std::optional<AtlasQuad> Glyph(std::string_view font, char32_t codepoint, int pixelSize,
                                           int outlinePixels) = 0;
    /// An icon by name, rasterised at about this size.
    virtual std::optional<AtlasQuad> Icon(std::string_view name, int pixelSize) = 0;
    virtual int Texture(const std::shared_ptr<const Image>& image) = 0;
    virtual int Texture(const std::shared_ptr<RenderTexture>& texture) = 0;
};

/// The resources in use: the platform's, or the plain boxes.
UiResources& CurrentUiResources();
void SetUiResources(std::shared_ptr<UiResources> resources);

}  // namespace engine

/*
 * Gives the interface its source of fonts, icons and textures: the one set for the running
 * application, or built-in plain boxes when none is set or no application exists.
 */
#include "engine/gui/ui_resources.h"

#include "engine/scene/application.h"

namespace engine {

namespace {

/// Plain boxes of fixed proportions: enough to lay out and hit-test without a picture.
class BoxResources final : public UiResources {
public:
    FontMetrics Metrics(std::string_view) override { return {}; }
    float Advance(std::string_view, char32_t codepoint) override { return codepoint == ' ' ? 0.3f : 0.55f; }
    std::optional<AtlasQuad> Glyph(std::string_view, char32_t, int pixelSize, int outlinePixels) override {
        const float size = static_cast<float>(pixelSize);
        const float grow = static_cast<float>(outlinePixels);
        // Every character gets the same box: at size 20 with an outline of 2 it is 14 by 18,
        // starting 2 before the pen on both axes.
        return AtlasQuad{0, {0, 0}, {1, 1}, {-grow, -grow}, {size * 0.5f + 2 * grow, size * 0.7f + 2 * grow}};
    }
    std::optional<AtlasQuad> Icon(std::string_view, int) override { return AtlasQuad{}; }
    int Texture(const std::shared_ptr<const Image>&) override { return 0; }
    int Texture(const std::shared_ptr<RenderTexture>&) override { return 0; }
};

struct ResourceSlot {
    std::shared_ptr<UiResources> resources;
};

}  // namespace

UiResources& CurrentUiResources() {
    static BoxResources boxes;
    if (!Application::Exists()) return boxes;
    auto& held = AppStatic<ResourceSlot>().resources;
    return held ? *held : boxes;
}

// Passing null brings the boxes back, since CurrentUiResources tests the held pointer.
void SetUiResources(std::shared_ptr<UiResources> resources) {
    AppStatic<ResourceSlot>().resources = std::move(resources);
}

}  // namespace engine

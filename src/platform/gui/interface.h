#pragma once
#include "engine/base/event.h"
#include "engine/graphics/image.h"

#include <glm/glm.hpp>

#include <filesystem>
#include <memory>

namespace platform {

class Picture;
class UiAtlas;
class UiRenderer;

/// Joins the engine's interface to the picture: it hands the engine the fonts and icons and
/// draws the interface's triangles. Made once an OpenGL ES context is current; drawing goes
/// through the picture's overlay, after the 3D pass, into the bound framebuffer.
class Interface {
public:
    explicit Interface(const std::filesystem::path& contentRoot,
                       const std::filesystem::path& iconFolder = {});
    ~Interface();
    Interface(const Interface&) = delete;
    Interface& operator=(const Interface&) = delete;

    /// Draws the interface over the picture's 3D pass from now on, until this ends.
    void AttachTo(Picture& picture, int order = 100);
    /// Lays out and draws every canvas into the bound framebuffer, a picture of this size.
    void Draw(const glm::mat4& viewProjection, int width, int height);
    /// Draws the interface alone into a picture of its own and reads it back, for tests and
    /// benchmarks; `background` fills it first.
    engine::Image DrawToImage(int width, int height, glm::vec4 background = {0.1f, 0.1f, 0.12f, 1});
    /// Draws into that picture of its own and waits until the drawing is done, for benchmarks.
    void DrawOffscreen(int width, int height, glm::vec4 background = {0.1f, 0.1f, 0.12f, 1});
    UiRenderer& Renderer() { return *renderer; }
    UiAtlas& Atlas() { return *atlas; }

private:
    std::shared_ptr<UiAtlas> atlas;
    std::unique_ptr<UiRenderer> renderer;
    unsigned framebuffer = 0, color = 0;
    glm::ivec2 framebufferSize{0};
    engine::Subscription overlay;
};

}  // namespace platform

/*
 * Runs each interface frame through an atlas and a renderer owned here: the engine builds a draw
 * list, placing glyphs and icons in the atlas as it goes, then the renderer uploads the atlas and
 * draws the list. The picture's overlay and an offscreen framebuffer kept for reading back share
 * this path. The GL context has to be current from construction to destruction.
 */
#include "platform/gui/interface.h"

#include "engine/gui/ui_system.h"
#include "engine/scene/application.h"
#include "engine/scene/input.h"
#include "platform/gui/ui_atlas.h"
#include "platform/gui/ui_renderer.h"
#include "platform/picture.h"

#include <GLES3/gl3.h>

namespace platform {

// The member order matters: the atlas is declared first, so it exists when the renderer takes its
// share of it.
Interface::Interface(const std::filesystem::path& contentRoot, const std::filesystem::path& iconFolder)
    : atlas(std::make_shared<UiAtlas>(contentRoot, iconFolder.empty() ? DefaultIconFolder() : iconFolder)),
      renderer(std::make_unique<UiRenderer>(atlas)) {
    engine::SetUiResources(atlas);
}

Interface::~Interface() {
    // The overlay's callback holds `this`, so it ends before anything it draws with is torn down.
    overlay.Reset();
    if (engine::Application::Exists()) engine::SetUiResources(nullptr);
    renderer.reset();
    if (color) glDeleteTextures(1, &color);
    if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
}

void Interface::AttachTo(Picture& picture, int order) {
    // The lookup keeps a reference to the picture, which therefore has to outlive the drawing done
    // here.
    renderer->renderTextureLookup = [&picture](const engine::RenderTexture& texture) {
        return picture.TextureOf(texture);
    };
    overlay = picture.AddOverlay(order, [this](const glm::mat4& viewProjection, int width, int height) {
        Draw(viewProjection, width, height);
    });
}

void Interface::Draw(const glm::mat4& viewProjection, int width, int height) {
    if (engine::Input::ScreenSize() != glm::ivec2(width, height)) engine::Input::SetScreenSize(width, height);
    auto& system = engine::UiSystem::Get();
    // Remembered before the build, since glyphs are placed during it: 3 before and 4 after means
    // that the page was cleared midway.
    const int generation = atlas->Generation();
    const engine::UiDrawList* list = &system.BuildDrawList();
    // A page that filled up and was cleared while the list was made leaves stale corners in it.
    if (atlas->Generation() != generation) list = &system.BuildDrawList();
    renderer->Draw(*list, viewProjection, width, height);
}

void Interface::DrawOffscreen(int width, int height, glm::vec4 background) {
    // The texture and framebuffer are made again only when the size changes, so repeated drawing
    // at one size allocates nothing.
    if (framebufferSize != glm::ivec2(width, height)) {
        if (color) glDeleteTextures(1, &color);
        if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
        glGenTextures(1, &color);
        glBindTexture(GL_TEXTURE_2D, color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
        framebufferSize = {width, height};
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
    glClearColor(background.x, background.y, background.z, background.w);
    glClear(GL_COLOR_BUFFER_BIT);
    Draw(glm::mat4(1), width, height);
    glFinish();
}

engine::Image Interface::DrawToImage(int width, int height, glm::vec4 background) {
    DrawOffscreen(width, height, background);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    engine::Image image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<std::size_t>(width) * height * 4);
    std::vector<std::uint8_t> rows(image.pixels.size());
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL's rows run from the bottom.
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    // Turns the picture over: with a height of 4, row 0 of the image comes from GL's row 3.
    for (int y = 0; y < height; ++y)
        std::copy_n(&rows[static_cast<std::size_t>(height - 1 - y) * stride], stride,
                    &image.pixels[static_cast<std::size_t>(y) * stride]);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return image;
}

}  // namespace platform

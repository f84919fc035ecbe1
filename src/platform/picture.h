#pragma once
#include "engine/base/event.h"
#include "engine/graphics/frame.h"
#include "engine/graphics/renderer.h"

#include <glm/glm.hpp>

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
class Application;
}

namespace platform {

class GlRenderer;
class Window;

/// The game's picture: a portrait window, 540 x 960 at first, with OpenGL ES 3.0. The scene is
/// drawn into a framebuffer of the letterboxed part's own size, so that it stays sharp at any
/// window size, and is copied into the window pixel for pixel with black bars beside or above.
/// It turns the window's events into the application's events and the input API's pointers,
/// wheel and keys.
///
/// Each frame: `PumpEvents`, then the application's `Step`, then `Draw`.
class Picture {
public:
    using Overlay = std::function<void(const glm::mat4& viewProjection, int width, int height)>;

    /// Null with one clear line in `error` when there is no display or no OpenGL ES 3.0.
    static std::unique_ptr<Picture> Open(int width, int height, bool resizable, std::string& error);
    ~Picture();
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    /// Hands the window's events to the application; false once it was asked to quit (the window
    /// closed, or SIGINT or SIGTERM).
    bool PumpEvents(engine::Application& app);
    /// Draws the scene's cameras into the game's framebuffer, then the overlays, then shows it.
    void Draw(engine::Application& app);
    /// Writes the last drawn picture, overlays included; false with a logged error when it cannot.
    bool SaveFramePng(const std::string& path);
    engine::Image ReadFrame();
    /// The game's picture in pixels: the letterboxed part of the window.
    glm::ivec2 GameSize() const;
    /// The screen's refresh rate in hertz; 0 when it does not tell.
    int RefreshRate() const;

    /// Draws after the 3D pass, lowest order first, with the game's framebuffer bound and the
    /// viewport set, until the subscription ends. The matrix is the main camera's.
    [[nodiscard]] engine::Subscription AddOverlay(int order, Overlay overlay);

    /// Resizes the window, in points; the picture follows at once.
    void SetWindowSize(glm::ivec2 points);
    engine::Renderer& Renderer();
    /// The texture of a render texture, for the interface to show it.
    unsigned TextureOf(const engine::RenderTexture& texture);
    /// What the last camera drawn into the game's picture did.
    engine::RenderStats Stats() const { return lastStats; }

private:
    Picture() = default;
    struct OverlaySlots;
    void Fit();
    void FeedPointer(int pointerId, int phase, glm::vec2 windowPoints);
    /// Answers the game's requests for pictures of the textures drawn this frame.
    void ServeReadbacks(const std::vector<const engine::RenderTexture*>& drawn);
    int FingerId(std::int64_t finger);

    std::unique_ptr<Window> window;
    std::unique_ptr<GlRenderer> renderer;
    std::shared_ptr<OverlaySlots> overlays;
    engine::Frame frame;
    engine::RenderStats lastStats;
    glm::ivec4 box{0};
    bool mouseDown = false;
    bool minimised = false;
    std::unordered_map<std::int64_t, int> fingers;
};

}  // namespace platform

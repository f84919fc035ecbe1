#pragma once
#include <glm/glm.hpp>

#include <memory>
#include <string>

struct SDL_Window;

namespace platform {

struct WindowOptions {
    std::string title = "Deadacre";
    int width = 540;
    int height = 960;
    bool resizable = true;
};

/// The game's one window with its OpenGL ES 3.0 context. Under `SDL_VIDEODRIVER=offscreen` it
/// has no window on screen but draws all the same.
class Window {
public:
    /// Null with one clear line in `error` when there is no display or no OpenGL ES 3.0.
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// The window's size in pixels that it draws, which high-density screens make larger than its
    /// size in points.
    glm::ivec2 DrawableSize() const;
    /// The window's size in points, which pointer positions come in.
    glm::ivec2 PointSize() const;
    void SetSize(glm::ivec2 points);
    /// The refresh rate of the screen the window is on, in hertz; 0 when the screen does not tell.
    int RefreshRate() const;
    void Swap();
    SDL_Window* Handle() const { return window; }

private:
    Window() = default;
    SDL_Window* window = nullptr;
    void* context = nullptr;
};

/// The portrait picture's place inside a drawable of this size: x, y, width, height, with x and
/// y from the bottom left.
glm::ivec4 Letterbox(glm::ivec2 drawable, glm::vec2 aspect = {9, 16});

}  // namespace platform

/*
 * Opens the game's SDL window with an OpenGL ES context, answers questions about its size and
 * screen, and works out where the picture sits inside it. Window::Open goes strictly in order:
 * video subsystem, driver check, window, context, version check; the first step that fails fills
 * the error line and yields null. The other methods use the window handle without testing it,
 * which holds because Open hands out an object only once both handles are set. Letterbox is plain
 * arithmetic and needs no window.
 */
#include "platform/window.h"

#include "engine/base/log.h"

#include <GLES3/gl3.h>
#include <SDL.h>

#include <cmath>

namespace platform {

glm::ivec4 Letterbox(glm::ivec2 drawable, glm::vec2 aspect) {
    // A drawable of zero height would divide by zero below, so both sides count as at least one
    // pixel.
    drawable = glm::max(drawable, glm::ivec2(1));
    const float wide = static_cast<float>(drawable.x) / static_cast<float>(drawable.y);
    const float wanted = aspect.x / aspect.y;
    // One side stays whole and the other shrinks to the wanted ratio. For 1080 x 2400 at 9:16 the
    // ratio 0.45 is below 0.5625, so the height becomes 1920 and the result is {0, 240, 1080,
    // 1920}, with a bar of 240 above and below.
    glm::ivec2 size = drawable;
    if (wide > wanted)
        size.x = static_cast<int>(std::lround(static_cast<float>(drawable.y) * wanted));
    else
        size.y = static_cast<int>(std::lround(static_cast<float>(drawable.x) / wanted));
    // Rounding can reach 0 on a tiny drawable: one pixel high at 9:20 gives a width of 0.45, which
    // rounds to 0 and is raised to 1 here.
    size = glm::clamp(size, glm::ivec2(1), drawable);
    return {(drawable.x - size.x) / 2, (drawable.y - size.y) / 2, size.x, size.y};
}

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = fmt::format("No display: {}", SDL_GetError());
        return nullptr;
    }
    // Without a display SDL falls back to drawing nowhere; only an explicit request may do that.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && (std::string_view(driver) == "offscreen" || std::string_view(driver) == "dummy") &&
        !(asked && std::string_view(asked) == driver)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        error = "No display: set DISPLAY or WAYLAND_DISPLAY (SDL_VIDEODRIVER=offscreen draws without one)";
        return nullptr;
    }
    // From here on a failed step just returns: the destructor of `made` frees whatever was created
    // so far.
    std::unique_ptr<Window> made(new Window());
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    // Everything is drawn into the renderer's own framebuffer, so the window needs no depth.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    made->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    options.width, options.height, flags);
    if (!made->window) {
        error = fmt::format("No display: {}", SDL_GetError());
        return nullptr;
    }
    made->context = SDL_GL_CreateContext(made->window);
    if (!made->context) {
        error = fmt::format("No OpenGL ES 3.0: {}", SDL_GetError());
        return nullptr;
    }
    int major = 0;
    // An ES 2.0 context does not know this query and leaves `major` untouched, so its starting
    // value of 0 makes the check below fail as it should.
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    if (major < 3) {
        const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        error = fmt::format("No OpenGL ES 3.0: the driver offers {}", version ? version : "nothing");
        return nullptr;
    }
    // Pacing by the display would hide the frame's true cost in tests and benchmarks.
    SDL_GL_SetSwapInterval(0);
    engine::LogInfo("Picture: {} on {} ({})", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                    reinterpret_cast<const char*>(glGetString(GL_RENDERER)), SDL_GetCurrentVideoDriver());
    return made;
}

Window::~Window() {
    // The context goes before the window it was made for. Either may be null when Open gave up
    // halfway.
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    // SDL keeps its video driver loaded for the next window: unloading it would leave the
    // driver's own allocations to the leak checker as leaks of an unknown library.
}

glm::ivec2 Window::DrawableSize() const {
    glm::ivec2 size{0};
    SDL_GL_GetDrawableSize(window, &size.x, &size.y);
    // Never below one pixel a side, so a caller may divide by either side.
    return glm::max(size, glm::ivec2(1));
}

glm::ivec2 Window::PointSize() const {
    glm::ivec2 size{0};
    SDL_GetWindowSize(window, &size.x, &size.y);
    return glm::max(size, glm::ivec2(1));
}

void Window::SetSize(glm::ivec2 points) {
    SDL_SetWindowSize(window, points.x, points.y);
}

int Window::RefreshRate() const {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    return mode.refresh_rate;
}

void Window::Swap() {
    SDL_GL_SwapWindow(window);
}

}  // namespace platform

/*
 * Carries one frame between SDL, the game and the screen. PumpEvents turns queued window events
 * into application callbacks and pointer, key, wheel and text input; Draw then renders texture
 * cameras, screen cameras and overlays, and presents the result. Both halves share `box`, the
 * letterboxed area of the drawable in pixels as left, bottom, width and height, which Fit must
 * refresh after a size change, or input and drawing would disagree about where the picture lies.
 */
#include "platform/picture.h"

#include "engine/base/log.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/readback.h"
#include "engine/graphics/render_world.h"
#include "engine/scene/application.h"
#include "engine/scene/input.h"
#include "platform/gl/gl_renderer.h"
#include "platform/window.h"

#include <GLES3/gl3.h>
#include <SDL.h>

#include <algorithm>
#include <cctype>

namespace platform {

struct Picture::OverlaySlots final : engine::detail::EventSlotsBase {
    struct Entry {
        std::uint64_t id;
        int order;
        Overlay draw;
    };
    std::vector<Entry> entries;
    // Ids only rise and are not reused, so a late Remove of an ended overlay matches nothing; they
    // also break ties between equal orders.
    std::uint64_t nextId = 1;
    void Remove(std::uint64_t id) override {
        std::erase_if(entries, [id](const Entry& entry) { return entry.id == id; });
    }
};

namespace {

std::string KeyName(SDL_Keycode key) {
    std::string name = SDL_GetKeyName(key);
    // `tolower` needs a value in the range of unsigned char, and a plain char may be negative for
    // bytes of a non-ASCII name. "Left Shift" becomes "left shift".
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

}  // namespace

std::unique_ptr<Picture> Picture::Open(int width, int height, bool resizable, std::string& error) {
    std::unique_ptr<Picture> made(new Picture());
    made->window = Window::Open({"Deadacre", width, height, resizable}, error);
    if (!made->window) return nullptr;
    try {
        made->renderer = std::make_unique<GlRenderer>();
    } catch (const PlatformError& failure) {
        error = failure.what();
        return nullptr;
    }
    made->overlays = std::make_shared<OverlaySlots>();
    made->Fit();
    return made;
}

Picture::~Picture() {
    // The renderer goes first, while the window it draws into still exists.
    renderer.reset();
    window.reset();
}

void Picture::Fit() {
    box = Letterbox(window->DrawableSize());
    renderer->Resize({box.z, box.w});
    // Open may run before there is an application; PumpEvents and Draw set the camera's size
    // again, so skipping it here loses nothing.
    if (engine::Application::Exists()) engine::Camera::SetScreenSize(GameSize());
    engine::Input::SetScreenSize(box.z, box.w);
}

int Picture::RefreshRate() const {
    return window->RefreshRate();
}

glm::ivec2 Picture::GameSize() const {
    return {box.z, box.w};
}

void Picture::SetWindowSize(glm::ivec2 points) {
    window->SetSize(points);
    Fit();
}

engine::Renderer& Picture::Renderer() {
    return *renderer;
}

unsigned Picture::TextureOf(const engine::RenderTexture& texture) {
    return renderer->TextureOf(texture);
}

// Gives a held finger its id, or takes the lowest free one: with ids 1 and 3 in use, a new finger
// gets 2. The entry lives until PumpEvents erases it on the finger's release.
int Picture::FingerId(std::int64_t finger) {
    auto found = fingers.find(finger);
    if (found != fingers.end()) return found->second;
    // Ids stay small and are reused, so that the game sees finger 1, 2, ... as the mouse is 0.
    int id = 1;
    for (;; ++id) {
        const bool taken = std::any_of(fingers.begin(), fingers.end(),
                                       [id](const auto& entry) { return entry.second == id; });
        if (!taken) break;
    }
    fingers.emplace(finger, id);
    return id;
}

// Maps window points, with y downwards from the top, to game pixels, with y upwards from the
// bottom of the box. With a 1200 x 960 drawable, a window of 600 x 480 points and a box of {330,
// 0, 540, 960}, the point (300, 120) scales to (600, 240) and lands at (270, 720).
void Picture::FeedPointer(int pointerId, int phase, glm::vec2 windowPoints) {
    const glm::vec2 scale = glm::vec2(window->DrawableSize()) / glm::vec2(window->PointSize());
    const glm::vec2 pixels = windowPoints * scale;
    const float drawableHeight = static_cast<float>(window->DrawableSize().y);
    glm::vec2 game{pixels.x - static_cast<float>(box.x),
                   drawableHeight - pixels.y - static_cast<float>(box.y)};
    const auto pointerPhase = static_cast<engine::PointerPhase>(phase);
    // A press on the black bars beside a narrow column counts at the column's nearest edge, so
    // that the stick starts there too; a drag may leave the picture the same way.
    game = glm::clamp(game, glm::vec2(0), glm::vec2(box.z - 1, box.w - 1));
    engine::Input::FeedPointer(pointerId, pointerPhase, game);
}

// Empties SDL's queue even after a quit request, so the events behind it still reach the game, and
// reports the request only at the end.
bool Picture::PumpEvents(engine::Application& app) {
    using engine::PointerPhase;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
                app.RequestQuit();
                break;
            case SDL_WINDOWEVENT:
                // Windows closed before this one may still have events in SDL's queue.
                if (event.window.windowID != SDL_GetWindowID(window->Handle())) break;
                switch (event.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        Fit();
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        app.onFocus(true);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        app.onFocus(false);
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN:
                        // SDL may report both minimised and hidden for one change; the flag lets
                        // onPause through once for each real change of state.
                        if (!minimised) app.onPause(true);
                        minimised = true;
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_SHOWN:
                        if (minimised) app.onPause(false);
                        minimised = false;
                        break;
                    default:
                        break;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // SDL also turns touches into mouse events marked SDL_TOUCH_MOUSEID. They are
                // dropped, or one finger would arrive both as pointer 0 and under its own finger
                // id.
                if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
                mouseDown = event.type == SDL_MOUSEBUTTONDOWN;
                FeedPointer(0, static_cast<int>(mouseDown ? PointerPhase::Down : PointerPhase::Up),
                            {static_cast<float>(event.button.x), static_cast<float>(event.button.y)});
                break;
            case SDL_MOUSEMOTION:
                if (event.motion.which == SDL_TOUCH_MOUSEID) break;
                FeedPointer(0, static_cast<int>(PointerPhase::Move),
                            {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)});
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // SDL gives finger positions as fractions of the window, so 0.5 across a window
                // 600 points wide is 300 points, the unit FeedPointer expects.
                const glm::vec2 at =
                    glm::vec2(event.tfinger.x, event.tfinger.y) * glm::vec2(window->PointSize());
                const int id = FingerId(event.tfinger.fingerId);
                const PointerPhase phase = event.type == SDL_FINGERDOWN ? PointerPhase::Down
                                           : event.type == SDL_FINGERUP ? PointerPhase::Up
                                                                        : PointerPhase::Move;
                FeedPointer(id, static_cast<int>(phase), at);
                // Erased only after the release was fed, so that Up carries the same id as Down;
                // from here the id is free for the next finger.
                if (phase == PointerPhase::Up) fingers.erase(event.tfinger.fingerId);
                break;
            }
            case SDL_MOUSEWHEEL:
                engine::Input::FeedWheel(event.wheel.preciseY);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                if (event.key.repeat) break;
                engine::Input::FeedKey(KeyName(event.key.keysym.sym), event.type == SDL_KEYDOWN);
                break;
            case SDL_TEXTINPUT:
                engine::Input::FeedText(event.text.text);
                break;
            default:
                break;
        }
    }
    engine::Camera::SetScreenSize(GameSize());
    return !app.QuitRequested();
}

void Picture::Draw(engine::Application& app) {
    engine::Camera::SetScreenSize(GameSize());
    const auto cameras = engine::Camera::All();
    // Pictures in textures first, so that the game's cameras can show them.
    std::vector<const engine::RenderTexture*> drawnTextures;
    for (const auto& camera : cameras) {
        if (!camera->targetTexture) continue;
        engine::BuildFrame(*camera, glm::vec2(camera->targetTexture->Size()), frame);
        renderer->Render(frame, camera->targetTexture.get());
        drawnTextures.push_back(camera->targetTexture.get());
    }
    ServeReadbacks(drawnTextures);
    bool drewScreen = false;
    for (const auto& camera : cameras) {
        if (camera->targetTexture) continue;
        engine::BuildFrame(*camera, glm::vec2(GameSize()), frame);
        // A later screen camera that cleared would wipe out what the earlier ones drew, so only
        // the first may clear.
        if (drewScreen && frame.clear != engine::Frame::Clear::Nothing)
            frame.clear = engine::Frame::Clear::Nothing;
        renderer->Render(frame, nullptr);
        lastStats = renderer->Stats();
        drewScreen = true;
    }
    renderer->BindPicture();
    // With no screen camera, nothing has cleared the framebuffer in this frame, and an earlier
    // picture could still stand there.
    if (!drewScreen) {
        glClearColor(0.05f, 0.05f, 0.07f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glm::mat4 viewProjection{1};
    if (auto main = engine::Camera::Main())
        viewProjection = main->GetView(glm::vec2(GameSize())).ViewProjection();
    // Copied with their order: an overlay may add or end overlays while it draws.
    auto entries = overlays->entries;
    // Equal orders fall back to the id, so they draw in the order of adding: orders 10, 0, 10 with
    // ids 1, 2, 3 draw as 2, 1, 3.
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        return a.order != b.order ? a.order < b.order : a.id < b.id;
    });
    for (const auto& entry : entries) {
        // Bound again each time, since the overlay before may have left another framebuffer bound.
        renderer->BindPicture();
        try {
            entry.draw(viewProjection, box.z, box.w);
        } catch (const std::exception& error) {
            // One failing overlay costs only its own drawing; the others and the presentation go
            // on.
            engine::LogException(error, "an overlay");
        }
    }
    renderer->PresentTo(window->DrawableSize(), box);
    window->Swap();
    (void)app;
}

// Takes the whole queue, answers the requests whose texture is in `drawn`, matched by address, and
// puts the rest back to wait for a frame that draws theirs. When an answer throws, the error is
// logged and that request is not put back.
void Picture::ServeReadbacks(const std::vector<const engine::RenderTexture*>& drawn) {
    if (!engine::Readbacks::Pending()) return;
    std::vector<engine::Readbacks::Request> waiting;
    for (auto& request : engine::Readbacks::Take()) {
        if (std::find(drawn.begin(), drawn.end(), request.texture.get()) == drawn.end()) {
            waiting.push_back(std::move(request));
            continue;
        }
        try {
            request.done(renderer->ReadPixels(request.texture.get()));
        } catch (const std::exception& error) {
            engine::LogException(error, "a picture read back");
        }
    }
    engine::Readbacks::PutBack(std::move(waiting));
}

engine::Image Picture::ReadFrame() {
    return renderer->ReadPixels(nullptr);
}

bool Picture::SaveFramePng(const std::string& path) {
    return ReadFrame().SavePng(path);
}

engine::Subscription Picture::AddOverlay(int order, Overlay overlay) {
    const std::uint64_t id = overlays->nextId++;
    overlays->entries.push_back({id, order, std::move(overlay)});
    return engine::Subscription(overlays, id);
}

}  // namespace platform

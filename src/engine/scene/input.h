#pragma once
#include <glm/glm.hpp>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class PointerPhase { Down, Move, Up };

/// One pointer event as the window or a play script fed it, in game pixels: inside the
/// letterboxed game picture, origin at the bottom left, y up.
struct PointerEvent {
    int pointerId = 0;
    PointerPhase phase = PointerPhase::Down;
    glm::vec2 position{0};
};

/// A finger or the mouse while it is down.
struct Touch {
    int pointerId = 0;
    glm::vec2 position{0};
    glm::vec2 pressPosition{0};
    glm::vec2 delta{0};  ///< movement since the last frame
    bool began = false;  ///< went down this frame
    bool ended = false;  ///< went up this frame (it is then gone the next frame)
};

/// The player's keys, pointers and wheel. The window and play scripts feed events at any time;
/// they take effect together at the start of the next frame, so that a whole frame reads one
/// state; what is fed while no application runs is dropped. Key names are SDL's lowercased: "a", "left",
/// "space", "escape", "return".
class Input {
public:
    static void FeedPointer(int pointerId, PointerPhase phase, glm::vec2 gamePixels);
    static void FeedWheel(float delta);
    static void FeedKey(std::string_view keyName, bool down);
    /// Typed text (UTF-8), for the one-line text input.
    static void FeedText(std::string_view text);
    /// The size of the game picture in pixels, which pointer positions are given in. It belongs
    /// to the window, so it may be set before the application exists and outlives it.
    static void SetScreenSize(int width, int height);
    static glm::ivec2 ScreenSize();

    static bool GetKey(std::string_view keyName);
    static bool GetKeyDown(std::string_view keyName);
    static bool GetKeyUp(std::string_view keyName);
    /// -1..1: "Horizontal" on A/D and left/right, "Vertical" on S/W and down/up. "Mouse X" and
    /// "Mouse Y" are how far the first held pointer moved this frame, rightwards and upwards, in
    /// tenths of a pixel of a picture 540 pixels wide (so the same swipe reads the same at any
    /// size); 0 while nothing is held. Throws KeyError for any other axis.
    static float GetAxis(std::string_view axisName);
    static bool AnyKey();

    /// Where the mouse or the primary finger last was.
    static glm::vec2 MousePosition();
    /// Whether any pointer is held, went down or went up this frame.
    static bool GetMouseButton();
    static bool GetMouseButtonDown();
    static bool GetMouseButtonUp();
    static float WheelDelta();
    static std::span<const Touch> Touches();
    static int TouchCount() { return static_cast<int>(Touches().size()); }
    static const Touch& GetTouch(int index);

    /// This frame's pointer events in the order they were fed, for the interface.
    static std::span<const PointerEvent> PointerEvents();
    static const std::string& TextThisFrame();

    /// Applies what was fed since the last frame. The application calls it at the start of each
    /// frame; it only needs calling by hand where no frame runs.
    static void Advance();
};

}  // namespace engine

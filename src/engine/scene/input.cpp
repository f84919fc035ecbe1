/*
 * Buffers what the window feeds and turns it into one steady state per frame. The feed methods
 * only append to the pending fields; Advance, run in the Input phase, moves them into the fields
 * that the queries read. Held keys and open touches carry over between frames, while presses,
 * releases, wheel, text and movement last a single frame. All of it except the screen size lives
 * in an application slot and goes with the application.
 */
#include "engine/scene/input.h"

#include "engine/base/errors.h"
#include "engine/base/event.h"
#include "engine/scene/application.h"

#include <algorithm>
#include <set>
#include <utility>

namespace engine {

namespace {

struct KeyEvent {
    std::string name;
    bool down;
};

/// What the window fed since the last frame, and the state that the frame reads.
struct InputState {
    InputState() {
        // Runs first in every frame, before anything reads the input.
        advance = Application::Current().AddSystem(FramePhase::Input, [] { Input::Advance(); });
    }

    // Fed, waiting for the next frame.
    std::vector<PointerEvent> pendingPointers;
    std::vector<KeyEvent> pendingKeys;
    float pendingWheel = 0;
    std::string pendingText;

    // This frame.
    std::vector<PointerEvent> pointers;
    // A key tapped within one frame is in both pressed and released but not in held.
    std::set<std::string, std::less<>> held, pressed, released;
    float wheel = 0;
    std::string text;
    std::vector<Touch> touches;
    glm::vec2 mouse{0};
    bool anyDown = false, anyUp = false;
    Subscription advance;
};

// The first call builds the state and thereby registers Advance. It goes through the current
// application, which is why the feed methods check that one exists.
InputState& State() {
    return AppStatic<InputState>();
}

/// The picture's size belongs to the window, which may open before the application and outlives a
/// relaunch.
glm::ivec2 screenSize{720, 1280};

/// The picture width in whose pixels the pointer's axes count.
constexpr float ReferenceWidth = 540;

// Changes ASCII letters only and leaves other bytes alone. Feeds and queries both use it, so
// "Left" and "left" are the same key.
std::string Lowered(std::string_view name) {
    std::string lowered(name);
    for (char& c : lowered)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lowered;
}

// Ended touches are not matched, so a pointer that lifts and presses again within one frame gets a
// second touch with the same id, and the first still reports its end.
void ApplyPointer(InputState& state, const PointerEvent& event) {
    auto found = std::find_if(state.touches.begin(), state.touches.end(), [&](const Touch& touch) {
        return touch.pointerId == event.pointerId && !touch.ended;
    });
    // Set for every event, so a mouse that moves with no button down is followed too.
    state.mouse = event.position;
    switch (event.phase) {
        case PointerPhase::Down:
            // A second Down without an Up keeps the existing touch and its press position.
            if (found == state.touches.end()) {
                Touch touch;
                touch.pointerId = event.pointerId;
                touch.position = touch.pressPosition = event.position;
                touch.began = true;
                state.touches.push_back(touch);
            }
            state.anyDown = true;
            break;
        case PointerPhase::Move:
            if (found != state.touches.end()) {
                // Added up before position is overwritten: moves of 3 and then 4 pixels in one
                // frame give 7.
                found->delta += event.position - found->position;
                found->position = event.position;
            }
            break;
        case PointerPhase::Up:
            if (found != state.touches.end()) {
                found->delta += event.position - found->position;
                found->position = event.position;
                // Only marked here, so the frame can still read the touch; the next Advance
                // removes it. A quick tap has began and ended set together.
                found->ended = true;
            }
            state.anyUp = true;
            break;
    }
}

}  // namespace

void Input::FeedPointer(int pointerId, PointerPhase phase, glm::vec2 gamePixels) {
    // Without an application no frame would read it.
    if (!Application::Exists()) return;
    State().pendingPointers.push_back({pointerId, phase, gamePixels});
}

void Input::FeedWheel(float delta) {
    if (!Application::Exists()) return;
    State().pendingWheel += delta;
}

void Input::FeedKey(std::string_view keyName, bool down) {
    if (!Application::Exists()) return;
    State().pendingKeys.push_back({Lowered(keyName), down});
}

void Input::FeedText(std::string_view text) {
    if (!Application::Exists()) return;
    State().pendingText += text;
}

void Input::SetScreenSize(int width, int height) {
    // At least 1 each way, because GetAxis divides by a value derived from the width.
    screenSize = {std::max(1, width), std::max(1, height)};
}

glm::ivec2 Input::ScreenSize() {
    return screenSize;
}

void Input::Advance() {
    InputState& state = State();
    state.pressed.clear();
    state.released.clear();
    for (auto& key : state.pendingKeys) {
        if (key.down) {
            // Only a key that was not yet held counts as pressed, so the repeated downs of a held
            // key add nothing.
            if (state.held.insert(key.name).second) state.pressed.insert(key.name);
        } else if (state.held.erase(key.name)) {
            state.released.insert(key.name);
        }
    }
    state.pendingKeys.clear();

    // Old touches are cleaned up before the new events are applied; done afterwards, this would
    // wipe out the began, delta and ended marks of this very frame.
    std::erase_if(state.touches, [](const Touch& touch) { return touch.ended; });
    for (auto& touch : state.touches) {
        touch.began = false;
        touch.delta = {0, 0};
    }
    state.anyDown = state.anyUp = false;
    state.pointers = std::move(state.pendingPointers);
    // A moved-from vector has no promised content, so it is emptied explicitly; the same goes for
    // the text below.
    state.pendingPointers.clear();
    for (const auto& event : state.pointers)
        ApplyPointer(state, event);

    state.wheel = std::exchange(state.pendingWheel, 0.0f);
    state.text = std::move(state.pendingText);
    state.pendingText.clear();
}

bool Input::GetKey(std::string_view keyName) {
    return State().held.contains(Lowered(keyName));
}

bool Input::GetKeyDown(std::string_view keyName) {
    return State().pressed.contains(Lowered(keyName));
}

bool Input::GetKeyUp(std::string_view keyName) {
    return State().released.contains(Lowered(keyName));
}

bool Input::AnyKey() {
    // A touch that ended this frame still counts.
    return !State().held.empty() || !State().touches.empty();
}

float Input::GetAxis(std::string_view axisName) {
    // Two keys for the same direction still give 1, and opposite directions cancel to 0.
    const auto axis = [](std::string_view negativeA, std::string_view negativeB, std::string_view positiveA,
                         std::string_view positiveB) {
        float value = 0;
        if (GetKey(negativeA) || GetKey(negativeB)) value -= 1;
        if (GetKey(positiveA) || GetKey(positiveB)) value += 1;
        return value;
    };
    if (axisName == "Horizontal") return axis("a", "left", "d", "right");
    if (axisName == "Vertical") return axis("s", "down", "w", "up");
    if (axisName == "Mouse X" || axisName == "Mouse Y") {
        const auto& touches = State().touches;
        if (touches.empty()) return 0;
        // Touches stay in the order they went down, so the front one is the oldest.
        const glm::vec2 delta = touches.front().delta;
        // One unit is ten pixels of the reference width. At 720 wide that is 720 / 540 * 10 = 13.3
        // pixels, so a move of 40 reads as 3. The width scales both axes, which keeps diagonal
        // swipes in proportion.
        const float perUnit = static_cast<float>(screenSize.x) / ReferenceWidth * 10;
        return (axisName == "Mouse X" ? delta.x : delta.y) / perUnit;
    }
    throw KeyError("no input axis named '" + std::string(axisName) + "'");
}

glm::vec2 Input::MousePosition() {
    return State().mouse;
}

bool Input::GetMouseButton() {
    return !State().touches.empty();
}

bool Input::GetMouseButtonDown() {
    return State().anyDown;
}

bool Input::GetMouseButtonUp() {
    return State().anyUp;
}

float Input::WheelDelta() {
    return State().wheel;
}

std::span<const Touch> Input::Touches() {
    // A view of the live list, not a copy: the next Advance changes it, so callers must not keep
    // it across frames.
    return State().touches;
}

// The index is a place in this frame's list, not a pointer id, and it can shift when an earlier
// touch ends. The reference is good only until the next Advance.
const Touch& Input::GetTouch(int index) {
    auto& touches = State().touches;
    if (index < 0 || index >= static_cast<int>(touches.size()))
        throw IndexError("no touch " + std::to_string(index) + " of " + std::to_string(touches.size()));
    return touches[static_cast<std::size_t>(index)];
}

std::span<const PointerEvent> Input::PointerEvents() {
    // Includes moves that belong to no touch, which Touches does not show.
    return State().pointers;
}

const std::string& Input::TextThisFrame() {
    return State().text;
}

}  // namespace engine

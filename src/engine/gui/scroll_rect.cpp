/*
 * Moves content behind a view, and edits a line of text. Drags and the wheel work out a wanted
 * anchored position, CalculateOffset tells how far that would leave the view uncovered, and
 * SetContentPosition stores the result and raises the event. OnLateUpdate measures `velocity`
 * during a drag, then coasts or springs back with it afterwards. The text entry takes and drops
 * focus in its selection handlers, and typed edits pass through SetText, which applies the limit.
 */
#include "engine/gui/scroll_rect.h"

#include "engine/content/type_info.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/text.h"
#include "engine/gui/ui_system.h"
#include "engine/scene/input.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"

#include <cmath>

namespace engine {

ENGINE_REGISTER(ScrollRect, Component);
ENGINE_REGISTER(InputField, Selectable);

void ScrollRect::Describe(TypeInfo<ScrollRect>& type) {
    type.Field("content", &ScrollRect::content).Required();
    type.Field("viewport", &ScrollRect::viewport);
    type.Field("horizontal", &ScrollRect::horizontal);
    type.Field("vertical", &ScrollRect::vertical);
    type.Field("movementType", &ScrollRect::movementType);
    type.Field("elasticity", &ScrollRect::elasticity);
    type.Field("inertia", &ScrollRect::inertia);
    type.Field("decelerationRate", &ScrollRect::decelerationRate);
    type.Field("scrollSensitivity", &ScrollRect::scrollSensitivity);
}

namespace {

// Damps a pull past the edge: the result keeps the sign, grows ever more slowly and stays below
// the view's size. A pull of 100 in a view of 200 gives about 43.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    return (1 - 1 / (std::abs(overStretching) * 0.55f / viewSize + 1)) * viewSize *
           (overStretching < 0 ? -1.0f : 1.0f);
}

// A critically damped spring toward the target, with `decay` approximating exp(-x). `speed`
// carries over between calls, so the caller must keep it for the next frame.
float SmoothDamp(float current, float target, float& speed, float smoothTime, float deltaTime) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2 / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (speed + omega * change) * deltaTime;
    speed = (speed - omega * temp) * decay;
    float result = target + (change + temp) * decay;
    // True when the step passed the target or landed on it from above; stopping there prevents a
    // swing back and forth.
    if ((target - current > 0) == (result > target)) {
        result = target;
        speed = 0;
    }
    return result;
}

}  // namespace

// Without a viewport the scroll rect's own box is the view, so its node then needs a
// RectTransform.
RectTransform& ScrollRect::View() const {
    if (RectTransform* view = viewport.Get()) return *view;
    return *GetNode()->GetComponent<RectTransform>();
}

UiRect ScrollRect::ViewBounds() const {
    return View().Rect();
}

UiRect ScrollRect::ContentBounds(glm::vec2 shift) const {
    // Computed from the content's settings, not its last laid out box, so a position set earlier
    // in this frame already counts. The result is in the view's own space.
    UiRect bounds = content->RectIn(View().Rect());
    bounds.min += shift;
    // Content smaller than the view acts as if it filled it, from its top left.
    const UiRect view = ViewBounds();
    if (bounds.size.x < view.size.x) bounds.size.x = view.size.x;
    if (bounds.size.y < view.size.y) {
        // Growing downward keeps the top edge: content of height 100 from 50 to 150 in a view of
        // height 300 becomes -150 to 150.
        bounds.min.y -= view.size.y - bounds.size.y;
        bounds.size.y = view.size.y;
    }
    return bounds;
}

// The correction that makes the content cover the view again once it has moved by `delta` from its
// current position; 0 on an axis that is covered or locked. If the content's top would stand at
// 130 and the view's at 150, y is 20.
glm::vec2 ScrollRect::CalculateOffset(glm::vec2 delta) const {
    glm::vec2 offset(0);
    if (movementType == MovementType::Unrestricted) return offset;
    const UiRect view = ViewBounds();
    const UiRect bounds = ContentBounds(delta);
    if (horizontal) {
        if (bounds.min.x > view.min.x)
            offset.x = view.min.x - bounds.min.x;
        else if (bounds.Max().x < view.Max().x)
            offset.x = view.Max().x - bounds.Max().x;
    }
    if (vertical) {
        if (bounds.Max().y < view.Max().y)
            offset.y = view.Max().y - bounds.Max().y;
        else if (bounds.min.y > view.min.y)
            offset.y = view.min.y - bounds.min.y;
    }
    return offset;
}

void ScrollRect::SetContentPosition(glm::vec2 position) {
    RectTransform& rect = *content;
    if (!horizontal) position.x = rect.anchoredPosition.x;
    if (!vertical) position.y = rect.anchoredPosition.y;
    // Returning here keeps listeners quiet when nothing moved, as OnLateUpdate may ask for the
    // same place again.
    if (position == rect.anchoredPosition) return;
    rect.anchoredPosition = position;
    onValueChanged(NormalizedPosition());
}

glm::vec2 ScrollRect::NormalizedPosition() const {
    if (!content) return {0, 0};
    const UiRect view = ViewBounds(), bounds = ContentBounds();
    glm::vec2 position(0);
    for (int axis = 0; axis < 2; ++axis) {
        const float hidden = bounds.size[axis] - view.size[axis];
        // With content of 500 from -250 and a view of 300 from -150, 200 is hidden and 100 of it
        // lies below, which gives 0.5. An elastic pull can take the result outside 0 to 1.
        if (hidden > 1e-4f)
            position[axis] = (view.min[axis] - bounds.min[axis]) / hidden;
        else
            position[axis] = axis == 1 ? 1.0f : 0.0f;
    }
    return position;
}

void ScrollRect::SetNormalizedPosition(glm::vec2 position) {
    if (!content) return;
    const UiRect view = ViewBounds(), bounds = ContentBounds();
    glm::vec2 anchored = content->anchoredPosition;
    for (int axis = 0; axis < 2; ++axis) {
        const float hidden = bounds.size[axis] - view.size[axis];
        if (hidden <= 0) continue;
        const float wantedMin = view.min[axis] - std::clamp(position[axis], 0.0f, 1.0f) * hidden;
        anchored[axis] += wantedMin - bounds.min[axis];
    }
    // SetContentPosition holds locked axes still, so both are opened for this call: code may place
    // the content along an axis that the user can't drag.
    const bool wasH = horizontal, wasV = vertical;
    horizontal = vertical = true;
    SetContentPosition(anchored);
    horizontal = wasH;
    vertical = wasV;
    velocity = {0, 0};
}

void ScrollRect::OnInitializeDrag(PointerEventData&) {
    velocity = {0, 0};
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    if (!content) return;
    // Measured in the view's space, which stays put while the content moves; the content's own
    // space would shift under the pointer.
    const auto local = data.LocalPosition(View());
    if (!local) return;
    pointerStart = *local;
    contentStart = content->anchoredPosition;
    dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
    if (!dragging || !content) return;
    const auto local = data.LocalPosition(View());
    if (!local) return;
    // Taken from the start of the drag and not from the last event, so rounding and edge
    // corrections don't add up.
    glm::vec2 position = contentStart + (*local - pointerStart);
    const glm::vec2 offset = CalculateOffset(position - content->anchoredPosition);
    position += offset;
    if (movementType == MovementType::Elastic) {
        const UiRect view = ViewBounds();
        // The correction above put the content at the edge; this lets it back out by the damped
        // share of the pull.
        for (int axis = 0; axis < 2; ++axis)
            if (offset[axis] != 0) position[axis] -= RubberDelta(offset[axis], view.size[axis]);
    }
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    dragging = false;
}

void ScrollRect::OnScroll(PointerEventData& data) {
    if (!content) return;
    glm::vec2 delta = data.scrollDelta;
    // A wheel over a list that only runs across moves it across.
    if (horizontal && !vertical) delta = {-delta.y, 0};
    glm::vec2 position = content->anchoredPosition - delta * scrollSensitivity;
    if (movementType != MovementType::Unrestricted)
        position += CalculateOffset(position - content->anchoredPosition);
    velocity = {0, 0};
    SetContentPosition(position);
}

void ScrollRect::OnLateUpdate() {
    if (!content) return;
    const float delta = Time::UnscaledDelta();
    // The measured speed below divides by this.
    if (delta <= 0) return;
    const glm::vec2 offset = CalculateOffset({0, 0});
    if (!dragging && (offset != glm::vec2(0) || velocity != glm::vec2(0))) {
        glm::vec2 position = content->anchoredPosition;
        for (int axis = 0; axis < 2; ++axis) {
            if (movementType == MovementType::Elastic && offset[axis] != 0) {
                float speed = velocity[axis];
                const float target = position[axis] + offset[axis];
                position[axis] = SmoothDamp(position[axis], target, speed, elasticity, delta);
                if (std::abs(speed) < 1) speed = 0;
                // The spring would creep toward the end for ever; the last hundredth snaps.
                if (std::abs(position[axis] - target) < 0.01f) {
                    position[axis] = target;
                    speed = 0;
                }
                velocity[axis] = speed;
            } else if (inertia) {
                // The power makes the decay independent of the frame rate: at 0.135, a speed of
                // 1000 falls to 135 after one second, however many frames that takes.
                velocity[axis] *= std::pow(decelerationRate, delta);
                if (std::abs(velocity[axis]) < 1) velocity[axis] = 0;
                position[axis] += velocity[axis] * delta;
            } else {
                velocity[axis] = 0;
            }
        }
        if (movementType == MovementType::Clamped)
            position += CalculateOffset(position - content->anchoredPosition);
        SetContentPosition(position);
    }
    // The first frame has no earlier position to measure from.
    if (dragging && inertia && hasPrevious) {
        const glm::vec2 measured = (content->anchoredPosition - previousPosition) / delta;
        // Blends in a share of the new speed, 0.2 for a frame of 0.02 seconds, so one uneven frame
        // hardly changes the speed left at release.
        velocity += (measured - velocity) * std::min(1.0f, delta * 10);
    }
    previousPosition = content->anchoredPosition;
    hasPrevious = true;
}

// The text entry.

void InputField::Describe(TypeInfo<InputField>& type) {
    type.Field("textComponent", &InputField::textComponent);
    type.Field("placeholder", &InputField::placeholder);
    type.Field("text", &InputField::text);
    type.Field("characterLimit", &InputField::characterLimit);
}

void InputField::SetText(std::string value) {
    if (characterLimit > 0) {
        // The limit counts code points, not bytes, so a cut can't split a multi-byte character.
        auto decoded = DecodeUtf8(value);
        if (decoded.size() > static_cast<std::size_t>(characterLimit)) {
            decoded.resize(static_cast<std::size_t>(characterLimit));
            value = EncodeUtf8(decoded);
        }
    }
    if (value == text) return;
    text = std::move(value);
    Show();
    onValueChanged(text);
}

void InputField::OnPointerClick(PointerEventData&) {
    if (IsInteractable() && !focused) UiSystem::Get().SetSelected(GetNode());
}

void InputField::OnSelect() {
    Selectable::OnSelect();
    if (!IsInteractable()) return;
    focused = true;
    // Restarts the blink, so the caret shows as soon as the entry has focus.
    focusTime = Time::Realtime();
    Show();
}

void InputField::OnDeselect() {
    Selectable::OnDeselect();
    // An entry selected while not interactable never took focus, so it has no edit to end.
    if (!focused) return;
    focused = false;
    Show();
    onEndEdit(text);
}

void InputField::OnUpdate() {
    Selectable::OnUpdate();
    if (!focused) {
        Show();
        return;
    }
    std::string edited = text + Input::TextThisFrame();
    // Runs after this frame's typed text was added, so it removes the last code point of both
    // together.
    if (Input::GetKeyDown("backspace") && !edited.empty()) {
        auto decoded = DecodeUtf8(edited);
        decoded.pop_back();
        edited = EncodeUtf8(decoded);
    }
    SetText(std::move(edited));
    // Checked after SetText, so text typed in the same frame is kept. Escape keeps the edit as
    // well; it doesn't restore the old text.
    if (Input::GetKeyDown("return") || Input::GetKeyDown("escape")) {
        UiSystem::Get().SetSelected({});
        return;
    }
    Show();
}

void InputField::Show() {
    // The caret is lit for the first half of each second since focus. It is added to the shown
    // text only, never to `text`.
    const bool caret = focused && std::fmod(Time::Realtime() - focusTime, 1.0) < 0.5;
    if (UiText* shown = textComponent.Get()) shown->text = text + (caret ? "|" : "");
    if (UiText* hint = placeholder.Get()) hint->SetEnabled(text.empty() && !focused);
}

}  // namespace engine

/*
 * Keeps the state and look of controls and builds the button, toggle and slider on it. Pointer and
 * selection handlers set flags, CurrentState ranks them into one state, and Refresh applies the
 * look through DoStateTransition when that state differs from the one shown. Refresh also runs on
 * each update, since interactability can change without an event. The subclasses that override
 * OnEnable or OnPointerDown call the base version first, then add their own value and visuals.
 */
#include "engine/gui/selectable.h"

#include "engine/content/type_info.h"
#include "engine/gui/canvas.h"
#include "engine/gui/graphic.h"
#include "engine/gui/rect_transform.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"

#include <cmath>

namespace engine {

ENGINE_REGISTER(Selectable, Component);
ENGINE_REGISTER(Button, Selectable);
ENGINE_REGISTER(Toggle, Selectable);
ENGINE_REGISTER(Slider, Selectable);

void ColorBlock::Describe(TypeInfo<ColorBlock>& type) {
    type.Field("normal", &ColorBlock::normal);
    type.Field("highlighted", &ColorBlock::highlighted);
    type.Field("pressed", &ColorBlock::pressed);
    type.Field("selected", &ColorBlock::selected);
    type.Field("disabled", &ColorBlock::disabled);
}

glm::vec4 ColorBlock::For(SelectionState state) const {
    switch (state) {
        case SelectionState::Normal:
            return normal;
        case SelectionState::Highlighted:
            return highlighted;
        case SelectionState::Pressed:
            return pressed;
        case SelectionState::Selected:
            return selected;
        case SelectionState::Disabled:
            return disabled;
    }
    // Reached only by a value outside the enumeration.
    return normal;
}

void Selectable::Describe(TypeInfo<Selectable>& type) {
    type.Field("interactable", &Selectable::interactable);
    type.Field("targetGraphic", &Selectable::targetGraphic);
    type.Field("colors", &Selectable::colors);
    type.Field("pressedContent", &Selectable::pressedContent);
    type.Field("pressedOffset", &Selectable::pressedOffset);
}

// Walks from the control's own node to the root, and one enabled group that isn't interactable is
// enough to disable it. A group with `ignoreParentGroups` ends the walk only after the other
// groups on its node were looked at.
bool Selectable::IsInteractable() const {
    if (!interactable) return false;
    for (const Node* node = &Owner(); node; node = node->Parent().Get()) {
        bool stop = false;
        for (const auto& group : node->GetComponents<CanvasGroup>()) {
            if (!group->Enabled()) continue;
            if (!group->interactable) return false;
            stop = stop || group->ignoreParentGroups;
        }
        if (stop) break;
    }
    return true;
}

// The order of the tests is the ranking: disabled beats everything, and the pointer beats
// selection. A press dragged off the control shows as selected or normal until the pointer
// returns.
SelectionState Selectable::CurrentState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown && pointerInside) return SelectionState::Pressed;
    if (pointerInside) return SelectionState::Highlighted;
    if (hasSelection) return SelectionState::Selected;
    return SelectionState::Normal;
}

std::uint32_t Selectable::HandledEvents() const {
    return kUiPointerEnter | kUiPointerExit | kUiPointerDown | kUiPointerUp | kUiSelect | kUiDeselect;
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside = true;
    Refresh();
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside = false;
    Refresh();
}

void Selectable::OnPointerDown(PointerEventData&) {
    pointerDown = true;
    // A press counts as inside even if no enter event came before it.
    pointerInside = true;
    Refresh();
}

void Selectable::OnPointerUp(PointerEventData&) {
    // `pointerInside` stays set, so a release over the control goes back to highlighted.
    pointerDown = false;
    Refresh();
}

void Selectable::OnSelect() {
    hasSelection = true;
    Refresh();
}

void Selectable::OnDeselect() {
    hasSelection = false;
    Refresh();
}

void Selectable::DoStateTransition(SelectionState state, bool) {
    if (Graphic* graphic = targetGraphic.Get()) graphic->tint = colors.For(state);
    if (RectTransform* moved = pressedContent.Get()) {
        // The rest position is taken once, before the first move, and each later position is
        // computed from it. Adding the offset to the current position instead would let the
        // content sink further with each press.
        if (!contentRest) contentRest = moved->anchoredPosition;
        moved->anchoredPosition =
            *contentRest + (state == SelectionState::Pressed ? pressedOffset : glm::vec2(0));
    }
}

void Selectable::Refresh() {
    const SelectionState state = CurrentState();
    if (shown == state) return;
    // True only for the first look after OnEnable, which cleared `shown`.
    const bool instant = !shown.has_value();
    // Stored before the transition, so a Refresh called from within it finds the state already
    // shown and stops.
    shown = state;
    DoStateTransition(state, instant);
}

void Selectable::OnEnable() {
    // Clearing this forces the look to be applied even if the state is the same as before. The
    // pointer flags start afresh, while `hasSelection` is kept.
    shown.reset();
    pointerDown = pointerInside = false;
    Refresh();
}

void Selectable::OnUpdate() {
    // Catches changes of `interactable` and of the groups above.
    Refresh();
}

void Button::Describe(TypeInfo<Button>& type) {
    type.Field("onClick", &Button::onClick);
}

void Button::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) Press();
}

// Doesn't check IsInteractable; only the click handler does, so a call from code works on a
// disabled button too.
void Button::Press() {
    onClick.Invoke();
}

void Toggle::Describe(TypeInfo<Toggle>& type) {
    type.Field("isOn", &Toggle::isOn);
    type.Field("checkmark", &Toggle::checkmark);
}

void Toggle::SetIsOn(bool on, bool notify) {
    const bool changed = on != isOn;
    isOn = on;
    // Set even when the value is unchanged, which brings a checkmark that was switched elsewhere
    // back in line.
    if (Graphic* mark = checkmark.Get()) mark->SetEnabled(isOn);
    if (changed && notify) onValueChanged(isOn);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) SetIsOn(!isOn);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    // Shows the `isOn` that content loaded, without raising onValueChanged.
    if (Graphic* mark = checkmark.Get()) mark->SetEnabled(isOn);
}

void Slider::Describe(TypeInfo<Slider>& type) {
    type.Field("minValue", &Slider::minValue);
    type.Field("maxValue", &Slider::maxValue);
    type.Field("wholeNumbers", &Slider::wholeNumbers);
    type.Field("value", &Slider::value);
    type.Field("fillRect", &Slider::fillRect);
    type.Field("handleRect", &Slider::handleRect);
}

float Slider::NormalizedValue() const {
    // Equal ends would divide by zero. Reversed ends work: from 10 to 0, a value of 7.5 gives -2.5
    // / -10 = 0.25.
    if (maxValue == minValue) return 0;
    return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float normalized) {
    SetValue(minValue + (maxValue - minValue) * std::clamp(normalized, 0.0f, 1.0f));
}

void Slider::SetValue(float newValue, bool notify) {
    // std::clamp needs its lower bound first, and the ends may be reversed.
    const float low = std::min(minValue, maxValue), high = std::max(minValue, maxValue);
    float clamped = std::clamp(newValue, low, high);
    // In the default rounding mode halves go to the even number: 2.5 becomes 2 and 3.5 becomes 4.
    if (wholeNumbers) clamped = std::nearbyint(clamped);
    const bool changed = clamped != value;
    value = clamped;
    // Comes before the event, so listeners find both the value and the anchors up to date.
    UpdateVisuals();
    if (changed && notify) onValueChanged(value);
}

// Writes only the x anchors and leaves y to the content; the boxes follow at the next layout. At
// 0.25 the fill spans the first quarter of its parent and the handle's anchors meet at that point.
void Slider::UpdateVisuals() {
    const float normalized = NormalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        fill->anchorMin = {0, fill->anchorMin.y};
        fill->anchorMax = {normalized, fill->anchorMax.y};
    }
    if (RectTransform* handle = handleRect.Get()) {
        handle->anchorMin = {normalized, handle->anchorMin.y};
        handle->anchorMax = {normalized, handle->anchorMax.y};
    }
}

void Slider::FollowPointer(const PointerEventData& data) {
    // The track is the handle's parent, else the fill's, else the slider itself.
    RectTransform* track = nullptr;
    if (RectTransform* handle = handleRect.Get())
        track = handle->Owner().Parent()->GetComponent<RectTransform>().Get();
    if (!track)
        if (RectTransform* fill = fillRect.Get())
            track = fill->Owner().Parent()->GetComponent<RectTransform>().Get();
    if (!track) track = GetNode()->GetComponent<RectTransform>().Get();
    if (!track) return;
    const auto local = data.LocalPosition(*track);
    // A track without width, such as one not laid out yet, would divide by zero.
    if (!local || track->Rect().size.x <= 0) return;
    // On a track from -100 with width 200, a pointer at 50 gives 150 / 200 = 0.75. Positions
    // beyond the track are clamped to its ends by SetNormalizedValue.
    SetNormalizedValue((local->x - track->Rect().min.x) / track->Rect().size.x);
}

void Slider::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);
    // The value jumps to the pressed point at once, without waiting for a drag.
    if (IsInteractable()) FollowPointer(data);
}

// Doesn't ask whether the pointer is still inside, so a drag that strays off the slider keeps
// moving the value.
void Slider::OnDrag(PointerEventData& data) {
    if (IsInteractable()) FollowPointer(data);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // Brings a value loaded from content through the clamp and rounding and places the visuals,
    // without telling listeners.
    SetValue(value, false);
}

void Slider::OnLateUpdate() {
    // Keeps the fill right when `value` was changed by content or the ends moved.
    UpdateVisuals();
}

}  // namespace engine

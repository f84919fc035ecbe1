#pragma once
#include "engine/base/event.h"
#include "engine/content/handler_list.h"
#include "engine/gui/events.h"
#include "engine/scene/object.h"

#include <boost/describe/enum.hpp>
#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace engine {

class Graphic;
class RectTransform;

/// The five looks of a control.
enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };
BOOST_DESCRIBE_ENUM(SelectionState, Normal, Highlighted, Pressed, Selected, Disabled)

/// The tints of the five looks.
struct ColorBlock {
    static void Describe(TypeInfo<ColorBlock>& type);
    glm::vec4 normal{1};
    glm::vec4 highlighted{0.96f, 0.96f, 0.96f, 1};
    glm::vec4 pressed{0.78f, 0.78f, 0.78f, 1};
    glm::vec4 selected{1};
    glm::vec4 disabled{0.6f, 0.6f, 0.6f, 0.5f};
    glm::vec4 For(SelectionState state) const;
};

/// A control that a pointer presses: it keeps its look (normal, highlighted under the pointer,
/// pressed, selected, disabled) and tints its target graphic by it. It is disabled when it or a
/// canvas group above it is not interactable.
class Selectable : public UiBehaviour {
public:
    static void Describe(TypeInfo<Selectable>& type);

    bool interactable = true;
    Ref<Graphic> targetGraphic;
    ColorBlock colors;
    /// Moved by `pressedOffset` while pressed, so that a fat button sinks onto its lip.
    Ref<RectTransform> pressedContent;
    glm::vec2 pressedOffset{0, -6};

    bool IsInteractable() const;
    SelectionState CurrentState() const;
    bool IsPressed() const { return pointerDown && pointerInside; }

    std::uint32_t HandledEvents() const override;
    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;
    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnSelect() override;
    void OnDeselect() override;

    /// Applies the look of the current state; subclasses add to it.
    virtual void DoStateTransition(SelectionState state, bool instant);
    /// Looks again at the state, after `interactable` or a group changed.
    void Refresh();

protected:
    void OnEnable() override;
    void OnUpdate() override;

private:
    bool pointerInside = false, pointerDown = false, hasSelection = false;
    std::optional<SelectionState> shown;
    std::optional<glm::vec2> contentRest;
};

/// A button: a click while interactable calls what content bound to `onClick` ("node:Handler"),
/// then the listeners that code added.
class Button : public Selectable {
public:
    static void Describe(TypeInfo<Button>& type);

    HandlerList onClick;

    std::uint32_t HandledEvents() const override { return Selectable::HandledEvents() | kUiPointerClick; }
    void OnPointerClick(PointerEventData& data) override;
    /// What a click does, also from code.
    void Press();
};

/// A switch that a click turns on or off; its `checkmark` shows while it is on.
class Toggle : public Selectable {
public:
    static void Describe(TypeInfo<Toggle>& type);

    bool isOn = false;
    Ref<Graphic> checkmark;
    Event<bool> onValueChanged;

    void SetIsOn(bool on, bool notify = true);
    std::uint32_t HandledEvents() const override { return Selectable::HandledEvents() | kUiPointerClick; }
    void OnPointerClick(PointerEventData& data) override;

protected:
    void OnEnable() override;
};

/// A value between two ends that a pointer drags along a track from left to right. The fill's
/// box grows with the value; the handle moves to it.
class Slider : public Selectable {
public:
    static void Describe(TypeInfo<Slider>& type);

    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Event<float> onValueChanged;

    float Value() const { return value; }
    void SetValue(float newValue, bool notify = true);
    float NormalizedValue() const;
    void SetNormalizedValue(float normalized);

    std::uint32_t HandledEvents() const override {
        return Selectable::HandledEvents() | kUiInitializeDrag | kUiBeginDrag | kUiDrag;
    }
    void OnPointerDown(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;

protected:
    void OnEnable() override;
    void OnLateUpdate() override;

private:
    void FollowPointer(const PointerEventData& data);
    void UpdateVisuals();
    float value = 0;
};

}  // namespace engine

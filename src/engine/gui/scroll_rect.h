#pragma once
#include "engine/base/event.h"
#include "engine/gui/events.h"
#include "engine/gui/selectable.h"
#include "engine/gui/ui_types.h"

#include <boost/describe/enum.hpp>

namespace engine {

class RectTransform;
class UiText;

enum class MovementType { Unrestricted, Elastic, Clamped };
BOOST_DESCRIBE_ENUM(MovementType, Unrestricted, Elastic, Clamped)

/// A view onto content larger than itself, moved by dragging (with inertia and an elastic edge)
/// and by the wheel. `content` is a child of `viewport`, which is usually masked.
class ScrollRect : public UiBehaviour {
public:
    static void Describe(TypeInfo<ScrollRect>& type);

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = false;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    /// The share of its speed that the content keeps after a second.
    float decelerationRate = 0.135f;
    /// Units that one step of the wheel moves.
    float scrollSensitivity = 60;
    glm::vec2 velocity{0};
    Event<glm::vec2> onValueChanged;

    /// 0 at the left or bottom, 1 at the right or top.
    glm::vec2 NormalizedPosition() const;
    void SetNormalizedPosition(glm::vec2 position);
    bool IsDragging() const { return dragging; }
    void StopMovement() { velocity = {0, 0}; }

    std::uint32_t HandledEvents() const override {
        return kUiInitializeDrag | kUiBeginDrag | kUiDrag | kUiEndDrag | kUiScroll;
    }
    void OnInitializeDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void OnScroll(PointerEventData& data) override;

protected:
    void OnLateUpdate() override;

private:
    RectTransform& View() const;
    UiRect ViewBounds() const;
    UiRect ContentBounds(glm::vec2 shift = {0, 0}) const;
    glm::vec2 CalculateOffset(glm::vec2 delta) const;
    void SetContentPosition(glm::vec2 position);

    bool dragging = false;
    glm::vec2 pointerStart{0}, contentStart{0}, previousPosition{0};
    bool hasPrevious = false;
};

/// A one-line text entry: a tap focuses it, typed text and backspace edit it, return or a tap
/// elsewhere ends the edit.
class InputField : public Selectable {
public:
    static void Describe(TypeInfo<InputField>& type);

    Ref<UiText> textComponent;
    Ref<UiText> placeholder;
    std::string text;
    int characterLimit = 0;  ///< 0: none
    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;

    bool IsFocused() const { return focused; }
    void SetText(std::string value);

    std::uint32_t HandledEvents() const override { return Selectable::HandledEvents() | kUiPointerClick; }
    void OnPointerClick(PointerEventData& data) override;
    void OnSelect() override;
    void OnDeselect() override;

protected:
    void OnUpdate() override;

private:
    void Show();
    bool focused = false;
    double focusTime = 0;
};

}  // namespace engine

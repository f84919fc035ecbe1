#pragma once
#include "engine/base/event.h"
#include "engine/content/link.h"
#include "flow/manager/game_component.h"

#include <glm/vec2.hpp>

namespace engine {
class Canvas;
class EventTrigger;
class RectTransform;
class UiImage;
struct PointerEventData;
}  // namespace engine

namespace game {

class CameraFollower;
class IUIElement;

/// The floating movement stick: it appears where the finger (or the mouse) goes down and gives
/// an output of length at most 1 while the finger drags; a press on its special button takes the
/// shootable prop as the target instead. The finger leaving it releases the ability.
class TouchJoystick : public GameComponent {
public:
    static void Describe(engine::TypeInfo<TouchJoystick>& type);
    bool SingleInstance() const override { return true; }

    /// Drag length, in canvas units, that gives the full output.
    static constexpr float MaxOffset = 100;

    glm::vec2 Output() const { return output; }
    bool IsDragging() const { return dragging; }
    /// How many touches have begun on it: a press and its lift within one frame leave only this.
    int32_t Presses() const { return presses; }
    bool SpecialPressed() const { return specialPressed; }
    void ResetSpecial();
    /// Ends the touch that drags it, as a finger leaving would: the output goes back to zero.
    void Release() { PointerUp(activePointer); }
    void TurnOnOnboardingHints();
    void TurnOffOnboardingHints();

    // Touch handlers, in screen pixels.
    void PointerDown(int pointerId, glm::vec2 position, bool onSpecialButton);
    void PointerMove(int pointerId, glm::vec2 position);
    void PointerUp(int pointerId);

    engine::Ref<engine::Canvas> myCanvas;
    /// Where touches are taken: a screen-wide area under the interface.
    engine::Ref<engine::EventTrigger> touchArea;
    engine::Ref<engine::RectTransform> joystickContainer, joystickDot, specialButton, specialGlow, topAnchor,
        onboardingHints;
    bool ForceShow = false;

protected:
    void InternalAwake() override;
    void InternalUpdate() override;
    void OnDisable() override;

private:
    float ScaleFactor() const;

    glm::vec2 output{0};
    glm::vec2 origin{0};
    glm::vec2 originalPosition{0};
    bool dragging = false;
    int32_t presses = 0;
    bool specialPressed = false;
    /// The touch went down on the special button itself, which then hears its drag and lift.
    bool onSpecialTrigger = false;
    int activePointer = -1;
    float alpha = 0;
    engine::Subscription down, drag, up, specialDown, specialDrag, specialUp;
};

/// The button that floats over the player's secondary target (a shootable prop) and says that
/// pressing the special button takes it as the target.
class ShootableJoystick : public GameComponent {
public:
    static void Describe(engine::TypeInfo<ShootableJoystick>& type);
    bool SingleInstance() const override { return true; }
    void Reset();

    /// Brings the button in and out; without one the button is switched on and off.
    engine::Link<IUIElement> buttonVisual;
    engine::Ref<engine::UiImage> buttonIcon;
    engine::Ref<engine::RectTransform> rootElement, pointerElement;
    float radius = 225, angleLimit = 15;
    engine::Ref<TouchJoystick> joystick;

protected:
    void InternalAwake() override;
    void InternalUpdate() override;

private:
    void ShowButton(bool show, bool instant);
    bool shown = false;
};

}  // namespace game

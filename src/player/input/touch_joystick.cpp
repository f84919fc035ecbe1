/*
 * Turns touches into a movement stick and a special press, and keeps a floating button over the
 * player's secondary target. TouchJoystick feeds the events of its touch area and of the special
 * button into PointerDown, PointerMove and PointerUp, which share one drag owned by a single
 * finger. Its update fades the stick and ends a drag that can no longer finish by itself.
 * ShootableJoystick reads the stick's special press each update to hide or place its button. Both
 * attach themselves to the player character on awake, and the stick attaches itself again when the
 * character changes.
 */
#include "player/input/touch_joystick.h"

#include "engine/content/link_codec.h"
#include "engine/content/type_info.h"
#include "engine/graphics/camera.h"
#include "engine/gui/canvas.h"
#include "engine/gui/events.h"
#include "engine/gui/graphic.h"
#include "engine/gui/rect_transform.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "flow/camera/camera_follower.h"
#include "flow/manager/game_manager.h"
#include "flow/manager/game_speed.h"
#include "player/player_controller.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace game {

// `touchArea` is the one field marked as required. The others may stay unset, so code that uses a
// reference from this list must test it first.
void TouchJoystick::Describe(engine::TypeInfo<TouchJoystick>& type) {
    type.Field("myCanvas", &TouchJoystick::myCanvas);
    type.Field("touchArea", &TouchJoystick::touchArea).Required();
    type.Field("joystickContainer", &TouchJoystick::joystickContainer);
    type.Field("joystickDot", &TouchJoystick::joystickDot);
    type.Field("specialButton", &TouchJoystick::specialButton);
    type.Field("specialGlow", &TouchJoystick::specialGlow);
    type.Field("topAnchor", &TouchJoystick::topAnchor);
    type.Field("onboardingHints", &TouchJoystick::onboardingHints);
    type.Field("ForceShow", &TouchJoystick::ForceShow);
}

// Screen pixels per canvas unit. Callers divide by it, so a missing canvas or a scale of zero or
// less counts as 1.
float TouchJoystick::ScaleFactor() const {
    const float scale = myCanvas ? myCanvas->ScaleFactor() : 1;
    return scale > 0 ? scale : 1;
}

void TouchJoystick::InternalAwake() {
    // The resting place must be saved before any touch, since PointerDown moves the container and
    // PointerUp puts it back here.
    if (joystickContainer) originalPosition = joystickContainer->anchoredPosition;
    if (joystickContainer) joystickContainer->Owner().SetActive(false);
    if (onboardingHints) onboardingHints->Owner().SetActive(false);
    if (specialGlow) specialGlow->Owner().SetActive(false);
    if (GMgr)
        if (auto player = GMgr->PlayerCharacter()) player->touchJoystick = this;
    if (touchArea) {
        // The handlers hold a Ref and resolve it at each event, so an event for which it yields no
        // stick is ignored.
        const engine::Ref<TouchJoystick> self(this);
        down = touchArea->onPointerDown.Subscribe([self](engine::PointerEventData& data) {
            if (TouchJoystick* stick = self.Get()) stick->PointerDown(data.pointerId, data.position, false);
        });
        drag = touchArea->onDrag.Subscribe([self](engine::PointerEventData& data) {
            if (TouchJoystick* stick = self.Get()) stick->PointerMove(data.pointerId, data.position);
        });
        up = touchArea->onPointerUp.Subscribe([self](engine::PointerEventData& data) {
            if (TouchJoystick* stick = self.Get()) stick->PointerUp(data.pointerId);
        });
    }
    // The special button takes its own touches, so that a finger going down on it never starts
    // the stick; its drag and lift are the stick's all the same.
    if (auto button = specialButton ? specialButton->Owner().GetComponent<engine::EventTrigger>()
                                    : engine::Ref<engine::EventTrigger>()) {
        const engine::Ref<TouchJoystick> self(this);
        specialDown = button->onPointerDown.Subscribe([self](engine::PointerEventData& data) {
            TouchJoystick* stick = self.Get();
            // PointerDown would refuse a second finger by itself, but the flag below would still
            // be set. A drag begun on the touch area would then count as the button's, and the
            // update would end it once the button goes away.
            if (!stick || stick->dragging) return;
            stick->PointerDown(data.pointerId, data.position, true);
            stick->onSpecialTrigger = true;
        });
        specialDrag = button->onDrag.Subscribe([self](engine::PointerEventData& data) {
            if (TouchJoystick* stick = self.Get()) stick->PointerMove(data.pointerId, data.position);
        });
        specialUp = button->onPointerUp.Subscribe([self](engine::PointerEventData& data) {
            if (TouchJoystick* stick = self.Get()) stick->PointerUp(data.pointerId);
        });
    }
}

void TouchJoystick::InternalUpdate() {
    // A new player character does not know this stick yet, so the link is checked at every update
    // and not only on awake.
    if (GMgr)
        if (auto player = GMgr->PlayerCharacter(); player && player->touchJoystick.Get() != this)
            player->touchJoystick = this;
    const bool active = ForceShow || (Manager() && Manager()->IsStageActive());
    // A full fade takes half a second, at 2 per second. Unscaled time keeps it running while the
    // game is slowed or paused.
    const float step = 2 * engine::Time::UnscaledDelta();
    alpha = std::clamp(alpha + (active ? step : -step), 0.0f, 1.0f);
    if (auto fader = Owner().GetComponent<engine::CanvasGroup>()) {
        fader->alpha = alpha;
        // Touches are let through or blocked by the state and not by the fade: a stick that is
        // still fading out no longer takes them.
        fader->blocksRaycasts = active;
    }
    // Passing the stored pointer gets through PointerUp's owner check, so the drag ends as if that
    // finger had lifted.
    if (!active && dragging) PointerUp(activePointer);
    // A button that goes away under the finger (its barrel burst) never hears the finger lift.
    if (dragging && onSpecialTrigger && !(specialButton && specialButton->Owner().ActiveInHierarchy()))
        PointerUp(activePointer);
}

void TouchJoystick::OnDisable() {
    // A disabled stick must not keep its last output, so the drag is closed before the base class
    // does its part.
    if (dragging) PointerUp(activePointer);
    GameComponent::OnDisable();
}

void TouchJoystick::PointerDown(int pointerId, glm::vec2 position, bool onSpecialButton) {
    if (dragging) return;
    const bool specialShown = specialButton && specialButton->Owner().ActiveInHierarchy();
    // A touch that came through the touch area may still lie on the button, so the point is tested
    // in canvas units and then counts as a special press too.
    if (specialShown && !onSpecialButton)
        onSpecialButton = specialButton->ContainsWorldPoint(position / ScaleFactor());
    specialPressed = specialShown && onSpecialButton;
    if (specialGlow) specialGlow->Owner().SetActive(specialPressed);
    dragging = true;
    ++presses;
    activePointer = pointerId;
    output = glm::vec2(0);
    if (specialPressed) return;
    origin = position;
    if (joystickContainer) {
        joystickContainer->Owner().SetActive(true);
        // The container sits half its height below the finger and the dot half that height up
        // inside it, so the two offsets cancel. With a height of 200 and a touch at (300, 400),
        // the container goes to (300, 300) and the dot to (0, 100).
        joystickContainer->anchoredPosition =
            position / ScaleFactor() - glm::vec2(0, joystickContainer->sizeDelta.y * 0.5f);
    }
    if (joystickDot)
        joystickDot->anchoredPosition =
            glm::vec2(0, joystickContainer ? joystickContainer->sizeDelta.y * 0.5f : 0);
}

void TouchJoystick::PointerMove(int pointerId, glm::vec2 position) {
    if (!dragging || pointerId != activePointer) return;
    // The difference is taken in screen pixels and then scaled, so the reach of the stick is the
    // same on every screen density. Past MaxOffset the direction is kept and the length cut: if
    // MaxOffset were 100, an offset of (300, 400) would become (60, 80) and the output (0.6, 0.8).
    glm::vec2 offset = (position - origin) / ScaleFactor();
    const float length = glm::length(offset);
    if (length > MaxOffset) offset *= MaxOffset / length;
    output = offset / MaxOffset;
    if (joystickDot)
        joystickDot->anchoredPosition =
            offset + glm::vec2(0, joystickContainer ? joystickContainer->sizeDelta.y * 0.5f : 0);
}

void TouchJoystick::PointerUp(int pointerId) {
    // Only the finger that began the drag can end it. The check also makes a second call for the
    // same lift do nothing.
    if (!dragging || pointerId != activePointer) return;
    if (joystickContainer) {
        joystickContainer->anchoredPosition = originalPosition;
        joystickContainer->Owner().SetActive(false);
    }
    if (joystickDot) joystickDot->anchoredPosition = glm::vec2(0);
    dragging = false;
    specialPressed = false;
    onSpecialTrigger = false;
    activePointer = -1;
    output = glm::vec2(0);
    if (specialGlow) specialGlow->Owner().SetActive(false);
}

void TouchJoystick::ResetSpecial() {
    // Only the press and its glow are cleared. The drag and its finger stay, so no new touch is
    // taken until that finger lifts or the update ends the drag.
    specialPressed = false;
    if (specialGlow) specialGlow->Owner().SetActive(false);
}

void TouchJoystick::TurnOnOnboardingHints() {
    if (onboardingHints) onboardingHints->Owner().SetActive(true);
}

void TouchJoystick::TurnOffOnboardingHints() {
    if (onboardingHints) onboardingHints->Owner().SetActive(false);
}

void ShootableJoystick::Describe(engine::TypeInfo<ShootableJoystick>& type) {
    type.Field("buttonVisual", &ShootableJoystick::buttonVisual);
    type.Field("buttonIcon", &ShootableJoystick::buttonIcon);
    type.Field("rootElement", &ShootableJoystick::rootElement);
    type.Field("pointerElement", &ShootableJoystick::pointerElement);
    type.Field("radius", &ShootableJoystick::radius);
    type.Field("angleLimit", &ShootableJoystick::angleLimit);
    type.Field("joystick", &ShootableJoystick::joystick);
}

void ShootableJoystick::InternalAwake() {
    // A stick set in the content wins; otherwise the nearest one among the parents is used.
    if (!joystick) joystick = Owner().GetComponentInParent<TouchJoystick>();
    if (GMgr)
        if (auto player = GMgr->PlayerCharacter()) player->shootableJoystick = this;
    ShowButton(false, true);
}

void ShootableJoystick::ShowButton(bool show, bool instant) {
    // `shown` is recorded even when there is nothing to show or hide, so the update calls this
    // only on a change and not every frame.
    shown = show;
    if (buttonVisual)
        show ? buttonVisual->Show(instant) : buttonVisual->Hide(instant);
    else if (rootElement)
        rootElement->Owner().SetActive(show);
}

void ShootableJoystick::Reset() {
    ShowButton(false, true);
    if (joystick) joystick->ResetSpecial();
}

void ShootableJoystick::InternalUpdate() {
    auto player = GMgr ? GMgr->PlayerCharacter() : engine::Ref<PlayerController>{};
    const bool pressed = joystick && joystick->SpecialPressed();
    // The button needs a living link to both player and secondary target. Below the early return
    // `show` is true, which is why those two are used there without another test.
    const bool show = player && player->SecondaryTarget && !pressed;
    // A press on the special button takes the button away at once; otherwise it comes and goes.
    if (show != shown) ShowButton(show, pressed);
    if (!show || !rootElement || !GMgr || !GMgr->MainCamera) return;
    // Screen pixels to the units of the button's canvas, which is scaled to the screen.
    const auto canvas = rootElement->Owner().GetComponentInParent<engine::Canvas>();
    const float scale = canvas && canvas->ScaleFactor() > 0 ? canvas->ScaleFactor() : 1;
    const glm::vec2 screen =
        glm::vec2(GMgr->MainCamera->WorldToScreenPoint(player->SecondaryTarget->TargetingCenter)) / scale;
    // The safe area comes in pixels, so its corner and its size are both brought to canvas units,
    // the units of `screen`.
    engine::UiRect safe = engine::Screen::SafeArea();
    safe.min /= scale;
    safe.size /= scale;
    // The button with a little room round it stays wholly inside the safe area.
    const glm::vec2 at = safe.KeepInside(screen, 1.1f * rootElement->sizeDelta);
    rootElement->anchoredPosition = at;
    if (pointerElement) {
        glm::vec2 offset = screen - at;
        // When the button lies on its target there is no direction, and dividing by the length
        // would give no valid number, so the offset becomes zero.
        const float length = glm::length(offset);
        offset = length <= 1e-5f ? glm::vec2(0) : offset / length;
        // On its target the button points nowhere: its pointer shows once it is pushed aside.
        pointerElement->Owner().SetActive(length > 1);
        // The angle is counted from straight up, while atan2 counts from the right, hence the 90
        // degrees less. A target straight above gives 90 - 90 = 0 and leaves the pointer unturned;
        // one to the right gives -90, a quarter turn clockwise.
        const float angle = std::atan2(offset.y, offset.x) * 57.29578f - 90;
        pointerElement->Owner().SetLocalRotation(glm::angleAxis(glm::radians(angle), glm::vec3(0, 0, 1)));
    }
}

ENGINE_REGISTER(TouchJoystick, GameComponent);
ENGINE_REGISTER(ShootableJoystick, GameComponent);
GAME_REQUIRES(ShootableJoystick, "PlayerController", "CameraFollower");

}  // namespace game

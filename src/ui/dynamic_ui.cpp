/*
 * Drives one interface element between hidden and shown by moving a single `phase` from 0 to 1 or
 * back and applying curves to alpha, scale, position and spin. `Show` and `Hide` choose curves and
 * direction, and one routine, `Animate`, advances the phase until the matching finish method
 * settles the state and raises its event. Commands go through `CheckInit` first, because the
 * canvas group and the shown position are gathered there.
 */
#include "ui/dynamic_ui.h"

#include "engine/content/type_info.h"
#include "engine/gui/canvas.h"
#include "engine/gui/rect_transform.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "flow/manager/game_component.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>

namespace game {

ENGINE_REGISTER(DynamicUI, engine::Component);

void DynamicUI::Describe(engine::TypeInfo<DynamicUI>& type) {
    type.Requires<engine::RectTransform, engine::CanvasGroup>();
    type.Implements<IGameSpeedControl>();
    type.Implements<IUIElement>();
    type.Field("StartHidden", &DynamicUI::StartHidden);
    type.Field("OffsetInitialPosition", &DynamicUI::OffsetInitialPosition);
    type.Field("DeactivateOnFullHide", &DynamicUI::DeactivateOnFullHide);
    type.Field("RaycastsOnFullHide", &DynamicUI::RaycastsOnFullHide);
    type.Field("DefaultShowLength", &DynamicUI::DefaultShowLength);
    type.Field("DefaultHideLength", &DynamicUI::DefaultHideLength);
    type.Field("HideOffset", &DynamicUI::HideOffset);
    type.Field("AnimateAlpha", &DynamicUI::AnimateAlpha);
    type.Field("AnimateScale", &DynamicUI::AnimateScale);
    type.Field("AnimatePosition", &DynamicUI::AnimatePosition);
    type.Field("AnimateSpin", &DynamicUI::AnimateSpin);
    type.Field("ShowAlphaCurve", &DynamicUI::ShowAlphaCurve);
    type.Field("ShowScaleCurve", &DynamicUI::ShowScaleCurve);
    type.Field("ShowPositionCurve", &DynamicUI::ShowPositionCurve);
    type.Field("ShowSpinCurve", &DynamicUI::ShowSpinCurve);
    type.Field("HideAlphaCurve", &DynamicUI::HideAlphaCurve);
    type.Field("HideScaleCurve", &DynamicUI::HideScaleCurve);
    type.Field("HidePositionCurve", &DynamicUI::HidePositionCurve);
    type.Field("HideSpinCurve", &DynamicUI::HideSpinCurve);
    type.Field("StartShowing", &DynamicUI::StartShowing);
    type.Field("FullyShown", &DynamicUI::FullyShown);
    type.Field("StartHiding", &DynamicUI::StartHiding);
    type.Field("FullyHidden", &DynamicUI::FullyHidden);
    type.Field("AffectGameSpeed", &DynamicUI::AffectGameSpeed);
    type.Field("SmoothSpeedTransition", &DynamicUI::SmoothSpeedTransition);
    type.Field("flipCurve", &DynamicUI::flipCurve);
    type.Handler("Show", static_cast<void (DynamicUI::*)()>(&DynamicUI::Show));
    type.Handler("Hide", static_cast<void (DynamicUI::*)()>(&DynamicUI::Hide));
    type.Handler("InstantShow", &DynamicUI::InstantShow);
    type.Handler("InstantHide", &DynamicUI::InstantHide);
    type.Handler("Toggle", static_cast<void (DynamicUI::*)()>(&DynamicUI::Toggle));
}

// `initLock` lets the starting `Hide` call back into here without recursing, and it keeps `Raise`
// silent meanwhile, so handlers do not hear of the starting hide.
void DynamicUI::CheckInit() {
    if (initDone || initLock) return;
    initLock = true;
    cgroup = GetNode()->GetComponent<engine::CanvasGroup>();
    if (!cgroup) cgroup = GetNode()->AddComponent<engine::CanvasGroup>();
    myRect = GetNode()->GetComponent<engine::RectTransform>();
    // Read before the starting hide turns raycasts off, since `FinishShowing` puts this value
    // back.
    visibleRaycast = cgroup->blocksRaycasts;
    initialPosition = myRect ? myRect->anchoredPosition : glm::vec2(0);
    if (StartHidden) {
        // An element standing at (0, -200) with a `HideOffset` of (0, -200) gets (0, 0) as its
        // shown place; hiding adds the offset again and leaves it where it stood.
        if (OffsetInitialPosition && myRect) initialPosition = myRect->anchoredPosition - HideOffset;
        // The hide may switch the node off before a game component beside it woke.
        if (auto component = GetNode()->GetComponent<GameComponent>()) component->TriggerAwake();
        Hide(0.0f);
    } else {
        // A node that is switched off counts as hidden; otherwise the first `Show` would return
        // early and never switch it on.
        state = Owner().ActiveSelf() ? State::Shown : State::Hidden;
    }
    initDone = true;
    initLock = false;
}

// The state queries come through here and may be asked before the element woke. Being const, this
// works the answer out without initialising.
DynamicUI::State DynamicUI::CurrentState() const {
    if (initDone || initLock) return state;
    return StartHidden || !Owner().ActiveSelf() ? State::Hidden : State::Shown;
}

void DynamicUI::ReinitHideOffset() {
    CheckInit();
    if (!myRect) return;
    initialPosition = myRect->anchoredPosition;
    // The present place is read as the hidden one here, as in `CheckInit`. Call this at rest: in
    // the middle of a slide it would record a place in between.
    if (StartHidden && OffsetInitialPosition) initialPosition -= HideOffset;
}

void DynamicUI::Show(float length) {
    CheckInit();
    if (state == State::Showing || state == State::Shown) return;
    // A hide under way is only turned round: it keeps its curves and phase, so the element does
    // not jump. Fresh curves and a fresh phase are taken only from rest.
    if (!animating) {
        phase = 0;
        alphaCurve = AnimateAlpha ? &ShowAlphaCurve : nullptr;
        scaleCurve = AnimateScale ? &ShowScaleCurve : nullptr;
        positionCurve = AnimatePosition ? &ShowPositionCurve : nullptr;
        spinCurve = AnimateSpin ? &ShowSpinCurve : nullptr;
        intrinsicFlip = false;
    }
    BeginShowing();
    if (length <= 0) {
        ApplyAt(1);
        animating = false;
        FinishShowing();
        return;
    }
    // Phase per second: a length of 0.25 gives 4, so a full run takes 0.25 s and one turned round
    // at phase 0.4 needs only the remaining 0.15 s.
    delta = 1 / length;
    showing = true;
    animating = true;
    ApplyAt(phase);
    RunAnimation();
}

void DynamicUI::Hide(float length) {
    CheckInit();
    if (state == State::Hidden || state == State::Hiding) return;
    if (!animating) {
        phase = 1;
        alphaCurve = AnimateAlpha ? &HideAlphaCurve : nullptr;
        scaleCurve = AnimateScale ? &HideScaleCurve : nullptr;
        positionCurve = AnimatePosition ? &HidePositionCurve : nullptr;
        spinCurve = AnimateSpin ? &HideSpinCurve : nullptr;
        // Hide curves are drawn forwards in time while the phase falls from 1 to 0, so the time
        // has to be flipped: phase 1 reads the curve at 0, phase 0 reads it at 1.
        intrinsicFlip = true;
    }
    BeginHiding();
    if (length <= 0) {
        ApplyAt(0);
        animating = false;
        FinishHiding();
        return;
    }
    delta = 1 / length;
    showing = false;
    animating = true;
    ApplyAt(phase);
    RunAnimation();
}

void DynamicUI::Toggle() {
    CheckInit();
    if (state == State::Showing || state == State::Shown)
        Hide();
    else
        Show();
}

void DynamicUI::Toggle(float duration) {
    CheckInit();
    if (state == State::Showing || state == State::Shown)
        Hide(duration);
    else
        Show(duration);
}

bool DynamicUI::IsControllingGameSpeed() const {
    return AffectGameSpeed && !IsHidden() && Owner().ActiveSelf();
}

float DynamicUI::TargetedGameSpeed() const {
    // A show at phase 0.25 asks for speed 0.75. Without smoothing the speed stays 0 until the hide
    // has finished, then becomes 1.
    if (SmoothSpeedTransition && animating) return std::clamp(1 - phase, 0.0f, 1.0f);
    return IsHidden() ? 1.0f : 0.0f;
}

void DynamicUI::BeginShowing() {
    // The node may have been switched off by the last full hide, so it is switched on before the
    // `StartShowing` handlers run.
    if (!Owner().ActiveSelf()) Owner().SetActive(true);
    cgroup->blocksRaycasts = false;
    state = State::Showing;
    Raise(StartShowing);
}

void DynamicUI::FinishShowing() {
    cgroup->blocksRaycasts = visibleRaycast;
    state = State::Shown;
    Raise(FullyShown);
}

void DynamicUI::BeginHiding() {
    cgroup->blocksRaycasts = false;
    state = State::Hiding;
    Raise(StartHiding);
}

void DynamicUI::FinishHiding() {
    state = State::Hidden;
    Raise(FullyHidden);
    // A handler may have shown the element again or destroyed it.
    if (state != State::Hidden || IsDestroying()) return;
    cgroup->blocksRaycasts = RaycastsOnFullHide;
    // Comes last, so that the `FullyHidden` handlers still run on an active node.
    if (DeactivateOnFullHide && Owner().ActiveSelf()) Owner().SetActive(false);
}

void DynamicUI::Raise(engine::HandlerList& event) {
    if (!initLock) event.Invoke();
}

void DynamicUI::ApplyAt(float at) {
    // The last step usually overshoots, for example to 1.07; clamping lands it exactly on the end
    // of the curve.
    const float p = std::clamp(at, 0.0f, 1.0f);
    const float time = CurveFlipped() ? 1 - p : p;
    if (alphaCurve) cgroup->alpha = alphaCurve->Evaluate(time);
    if (scaleCurve) Owner().SetLocalScale(glm::vec3(scaleCurve->Evaluate(time)));
    // Curve value 1 is the shown place and 0 the full offset: with 0.25, three quarters of
    // `HideOffset` remain.
    if (positionCurve && myRect)
        myRect->anchoredPosition = initialPosition + HideOffset * (1 - positionCurve->Evaluate(time));
    if (spinCurve)
        Owner().SetLocalRotation(
            glm::angleAxis(glm::radians(spinCurve->Evaluate(time) * 90), glm::vec3(0, 0, 1)));
}

void DynamicUI::RunAnimation() {
    // A routine that is still running picks up the new direction and speed from the fields; a
    // second one would advance the phase twice per frame.
    if (!animation.IsRunning()) animation = StartRoutine(Animate());
}

engine::Routine DynamicUI::Animate() {
    // The command has already applied the starting phase for this frame.
    co_await engine::NextFrame();
    while (animating) {
        phase += engine::Time::UnscaledDelta() * delta * (showing ? 1.0f : -1.0f);
        ApplyAt(phase);
        if (showing && phase >= 1) {
            animating = false;
            FinishShowing();
        } else if (!showing && phase <= 0) {
            // Cleared before the handlers run, so that a `Show` from one of them starts afresh
            // with its own curves.
            animating = false;
            FinishHiding();
        }
        // Tested again because a handler may have started the next animation, which this same loop
        // then carries on.
        if (animating) co_await engine::NextFrame();
    }
}

}  // namespace game

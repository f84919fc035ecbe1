#pragma once
#include "engine/base/curve.h"
#include "engine/content/handler_list.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "flow/manager/game_speed.h"

#include <boost/describe/enum.hpp>
#include <glm/glm.hpp>

namespace engine {
class CanvasGroup;
class RectTransform;
}  // namespace engine

namespace game {

/// Shows and hides a piece of the interface with a short animation: it fades, scales, slides and
/// spins the element along its curves, keeps whether it is hidden, showing, shown or hiding, takes
/// no touches while it moves and can switch its node off once hidden. Every dialog, overlay,
/// picker and tooltip carries one. Its animations run on real time, so they play while the game
/// stands still behind a dialog.
class DynamicUI : public engine::Component, public IGameSpeedControl, public IUIElement {
public:
    enum class State { Hidden, Showing, Shown, Hiding };
    BOOST_DESCRIBE_NESTED_ENUM(State, Hidden, Showing, Shown, Hiding)
    static void Describe(engine::TypeInfo<DynamicUI>& type);

    bool StartHidden = false;
    /// With `StartHidden`: the element stands at its hidden place, and its shown place is that
    /// place minus `HideOffset`.
    bool OffsetInitialPosition = false;
    bool DeactivateOnFullHide = true;
    bool RaycastsOnFullHide = false;
    float DefaultShowLength = 0.25f;
    float DefaultHideLength = 0.15f;
    glm::vec2 HideOffset{0};
    bool AnimateAlpha = true;
    bool AnimateScale = true;
    bool AnimatePosition = false;
    bool AnimateSpin = false;
    engine::Curve ShowAlphaCurve = engine::Curve::EaseInOut(0, 0, 1, 1);
    engine::Curve ShowScaleCurve = engine::Curve::EaseInOut(0, 0, 1, 1);
    engine::Curve ShowPositionCurve = engine::Curve::EaseInOut(0, 0, 1, 1);
    engine::Curve ShowSpinCurve = engine::Curve::Linear(0, 0, 1, 0);
    engine::Curve HideAlphaCurve = engine::Curve::EaseInOut(0, 1, 1, 0);
    engine::Curve HideScaleCurve = engine::Curve::EaseInOut(0, 1, 1, 0);
    engine::Curve HidePositionCurve = engine::Curve::EaseInOut(0, 1, 1, 0);
    engine::Curve HideSpinCurve = engine::Curve::Linear(0, 0, 1, 0);
    engine::HandlerList StartShowing, FullyShown, StartHiding, FullyHidden;
    /// Whether a visible element asks the game to stand still behind it.
    bool AffectGameSpeed = true;
    /// Eases the speed asked for along the animation instead of switching it.
    bool SmoothSpeedTransition = false;
    bool flipCurve = false;

    /// Before it initialised, what initialising would find.
    State CurrentState() const;
    bool IsVisible() const override { return CurrentState() != State::Hidden; }
    bool IsShown() const { return CurrentState() == State::Shown; }
    bool IsShowing() const { return CurrentState() == State::Showing; }
    bool IsHiding() const override { return CurrentState() == State::Hiding; }
    bool IsShowingOrShown() const override { return IsShowing() || IsShown(); }
    bool IsHidden() const { return CurrentState() == State::Hidden; }
    bool IsAnimating() const { return animating; }
    bool CurveFlipped() const { return flipCurve != intrinsicFlip; }
    /// 0 fully hidden, 1 fully shown.
    float Phase() const { return phase; }

    /// Over `length` seconds; 0 shows at once.
    void Show(float length);
    void Show() { Show(DefaultShowLength); }
    void Show(bool instant) override { Show(instant ? 0.0f : DefaultShowLength); }
    void InstantShow() { Show(0.0f); }
    void Hide(float length);
    void Hide() { Hide(DefaultHideLength); }
    void Hide(bool instant) override { Hide(instant ? 0.0f : DefaultHideLength); }
    void InstantHide() { Hide(0.0f); }
    void ChangeState(bool shown) { shown ? Show() : Hide(); }
    void ChangeState(bool shown, float duration) { shown ? Show(duration) : Hide(duration); }
    void Toggle();
    void Toggle(float duration);

    /// Initialises once; every command calls it first, so an element may be commanded before it
    /// woke.
    void CheckInit();
    /// Takes the present place as the shown one again, for elements moved after they woke.
    void ReinitHideOffset();

    /// The game's speed control asks these of every element handed to it.
    bool IsControllingGameSpeed() const override;
    float TargetedGameSpeed() const override;

protected:
    void OnCreate() override { CheckInit(); }

private:
    void BeginShowing();
    void FinishShowing();
    void BeginHiding();
    void FinishHiding();
    void Raise(engine::HandlerList& event);
    void ApplyAt(float at);
    void RunAnimation();
    engine::Routine Animate();

    State state = State::Shown;
    bool animating = false;
    float phase = 1;
    float delta = 0;
    bool showing = false;
    bool intrinsicFlip = false;
    const engine::Curve* alphaCurve = nullptr;
    const engine::Curve* scaleCurve = nullptr;
    const engine::Curve* positionCurve = nullptr;
    const engine::Curve* spinCurve = nullptr;
    glm::vec2 initialPosition{0};
    bool visibleRaycast = true;
    engine::Ref<engine::CanvasGroup> cgroup;
    engine::Ref<engine::RectTransform> myRect;
    bool initDone = false;
    bool initLock = false;
    engine::RoutineHandle animation;
};

}  // namespace game

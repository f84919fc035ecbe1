/*
 * Moves, turns, scales and tints things over time by writing one interpolated value per frame. The
 * public functions are thin: they choose the start value, the curve and local or world space, then
 * call a helper for the kind of value. That helper wraps the target in a Writer and hands it to
 * Run, the one coroutine here, which owns the timing. Functions without a start argument read the
 * target's present value during the call, so the target must be alive then; later the writers look
 * it up again in each step and the routine ends quietly once it is gone.
 */
#include "core/animation_routines.h"

#include "engine/base/numeric.h"
#include "engine/gui/graphic.h"
#include "engine/gui/rect_transform.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"

namespace game::AnimationRoutines {
namespace {

/// Writes one value of the animation: the clamped curve value, or `true` for the end value.
/// Answers false once its target is gone, which ends the routine.
using Writer = std::function<bool(float c, bool atEnd)>;

/// The steps every animation shares: the start value at once, then the phase grows each frame
/// by the frame time over the duration, and the step that reaches 1 writes the end value and ends.
engine::Routine Run(Writer write, engine::Curve curve, float time, bool realTime) {
    // The writer and curve are taken by value, so the coroutine frame owns them while it waits
    // between frames. References would point at the caller's temporaries after the first
    // suspension.
    float phase = 0;
    // Clamping flattens a curve that overshoots: a value of 1.2 is written as 1, so bounce beyond
    // the end does not show. The start value passes through the curve as well, so a curve that
    // begins at 0.3 starts the animation 30 percent along.
    if (!write(engine::Clamp01(curve.Evaluate(phase)), false)) co_return;
    co_await engine::NextFrame();
    for (;;) {
        // Read after the wait, so it is the time of the frame now running. The unscaled clock
        // keeps an animation going at its own pace when game time is slowed or stopped.
        float delta = realTime ? engine::Time::UnscaledDelta() : engine::Time::Delta();
        // A duration of 0 ends in the second step whatever the frame took, even a frame of 0.
        phase = time > 0 ? phase + delta * (1.0f / time) : 1.0f;
        if (phase >= 1) {
            // The end step passes atEnd, so writers store the exact end value, free of rounding
            // and independent of where the curve finishes. A curve that returns to 0 at its end
            // still leaves the target at the end value.
            write(1, true);
            co_return;
        }
        if (!write(engine::Clamp01(curve.Evaluate(phase)), false)) co_return;
        co_await engine::NextFrame();
    }
}

// Plain linear blend for the vector types; 10 to 20 at 0.25 gives 12.5. Rotations do not go
// through here, since a component-wise blend would leave them with a length other than 1.
template <typename V>
V Mix(const V& start, const V& end, float c) {
    return start + (end - start) * c;
}

// An ordinary function, not a coroutine: it builds the writer and returns Run's routine. The
// lambda copies the target reference, start and end, so nothing of the caller's needs to stay
// alive. The world flag is fixed for the whole run; start and end must be given in the space it
// selects.
engine::Routine Position(NodeRef target, glm::vec3 start, glm::vec3 end, float time, engine::Curve curve,
                         bool realTime, bool world) {
    return Run(
        [=](float c, bool atEnd) {
            engine::Node* node = target.Get();
            if (!node) return false;
            glm::vec3 value = atEnd ? end : Mix(start, end, c);
            world ? node->SetWorldPosition(value) : node->SetLocalPosition(value);
            return true;
        },
        std::move(curve), time, realTime);
}

engine::Routine Rotation(NodeRef target, glm::quat start, glm::quat end, float time, engine::Curve curve,
                         bool realTime, bool world) {
    return Run(
        [=](float c, bool atEnd) {
            engine::Node* node = target.Get();
            if (!node) return false;
            glm::quat value = atEnd ? end : Nlerp(start, end, c);
            world ? node->SetWorldRotation(value) : node->SetLocalRotation(value);
            return true;
        },
        std::move(curve), time, realTime);
}

// Position and rotation share one writer, so they stay in step and end together, which two
// separate routines would not guarantee. Mind the argument order: the curve comes first and
// realTime stands before time. A bool and a float convert to each other silently, so swapping them
// still compiles.
engine::Routine Pose(engine::Curve curve, NodeRef target, glm::vec3 startPosition, glm::vec3 endPosition,
                     glm::quat startRotation, glm::quat endRotation, bool realTime, float time, bool world) {
    return Run(
        [=](float c, bool atEnd) {
            engine::Node* node = target.Get();
            if (!node) return false;
            glm::vec3 position = atEnd ? endPosition : Mix(startPosition, endPosition, c);
            glm::quat rotation = atEnd ? endRotation : Nlerp(startRotation, endRotation, c);
            if (world) {
                node->SetWorldPosition(position);
                node->SetWorldRotation(rotation);
            } else {
                node->SetLocalPose(position, rotation);
            }
            return true;
        },
        std::move(curve), time, realTime);
}

// These read through the reference without a test. The result is evaluated while the public
// function prepares its call, so it is the position at that moment, not at some later frame.
glm::vec3 LocalPositionOf(const NodeRef& target) {
    return target->LocalPosition();
}
glm::vec3 WorldPositionOf(const NodeRef& target) {
    return target->WorldPosition();
}

}  // namespace

// Built on first use and kept for the rest of the program. Callers hand it to by-value parameters,
// so routines work on copies of it.
const engine::Curve& Linear() {
    static const engine::Curve curve = engine::Curve::Linear(0, 0, 1, 1);
    return curve;
}

const engine::Curve& Smooth() {
    static const engine::Curve curve = engine::Curve::EaseInOut(0, 0, 1, 1);
    return curve;
}

// Blends two rotations component by component and scales the result back to length 1. This is
// cheaper than a spherical blend, at the price of a turning speed that is not quite even. From no
// turn to 90 degrees about z, t = 0.5 mixes to w 0.854 and z 0.354, with length 0.924; dividing
// gives 0.924 and 0.383, which is 45 degrees.
glm::quat Nlerp(const glm::quat& a, const glm::quat& b, float t) {
    t = engine::Clamp01(t);
    // A quaternion and its negative stand for the same rotation. Flipping b when the dot product
    // is negative makes the blend take the shorter way round.
    glm::quat to = glm::dot(a, b) < 0 ? -b : b;
    glm::quat mixed = a * (1.0f - t) + to * t;
    float length = glm::length(mixed);
    // After the flip, two unit rotations cannot cancel out, so a length of 0 comes from zero
    // input. Returning b then avoids a division by zero.
    return length > 0 ? mixed / length : b;
}

engine::Routine AnimateLocalPositionOnCurve(NodeRef target, glm::vec3 start, glm::vec3 end, float time,
                                            engine::Curve curve, bool realTime) {
    return Position(target, start, end, time, std::move(curve), realTime, false);
}
// Differs from the overload above by the missing start: the fourth argument is then the curve
// instead of the time. Starting from the present position lets a new animation take over from
// wherever an earlier one left the target.
engine::Routine AnimateLocalPositionOnCurve(NodeRef target, glm::vec3 end, float time, engine::Curve curve,
                                            bool realTime) {
    return Position(target, LocalPositionOf(target), end, time, std::move(curve), realTime, false);
}
engine::Routine AnimateLocalPosition(NodeRef target, glm::vec3 end, float time, bool realTime) {
    return Position(target, LocalPositionOf(target), end, time, Smooth(), realTime, false);
}

engine::Routine AnimateWorldPositionOnCurve(NodeRef target, glm::vec3 start, glm::vec3 end, float time,
                                            engine::Curve curve, bool realTime) {
    return Position(target, start, end, time, std::move(curve), realTime, true);
}
engine::Routine AnimateWorldPositionOnCurve(NodeRef target, glm::vec3 end, float time, engine::Curve curve,
                                            bool realTime) {
    return Position(target, WorldPositionOf(target), end, time, std::move(curve), realTime, true);
}
engine::Routine AnimateWorldPosition(NodeRef target, glm::vec3 end, float time, bool realTime) {
    return Position(target, WorldPositionOf(target), end, time, Smooth(), realTime, true);
}

// This form with explicit starts keeps the helper's order, curve first and time last, while the
// forms without starts put the time and curve after the end rotation. Check the order when
// changing a call from one form to the other.
engine::Routine AnimateLocalPositionAndRotationOnCurve(engine::Curve curve, NodeRef target,
                                                       glm::vec3 startPosition, glm::vec3 endPosition,
                                                       glm::quat startRotation, glm::quat endRotation,
                                                       bool realTime, float time) {
    return Pose(std::move(curve), target, startPosition, endPosition, startRotation, endRotation, realTime,
                time, false);
}
engine::Routine AnimateLocalPositionAndRotationOnCurve(NodeRef target, glm::vec3 endPosition,
                                                       glm::quat endRotation, float time, engine::Curve curve,
                                                       bool realTime) {
    return Pose(std::move(curve), target, target->LocalPosition(), endPosition, target->LocalRotation(),
                endRotation, realTime, time, false);
}
engine::Routine AnimateLocalAndRotationPosition(NodeRef target, glm::vec3 endPosition, glm::quat endRotation,
                                                float time, bool realTime) {
    return Pose(Smooth(), target, target->LocalPosition(), endPosition, target->LocalRotation(), endRotation,
                realTime, time, false);
}
engine::Routine AnimateWorldPositionAndRotationOnCurve(engine::Curve curve, NodeRef target,
                                                       glm::vec3 startPosition, glm::vec3 endPosition,
                                                       glm::quat startRotation, glm::quat endRotation,
                                                       bool realTime, float time) {
    return Pose(std::move(curve), target, startPosition, endPosition, startRotation, endRotation, realTime,
                time, true);
}
// Both starts are read in world space, matching the world flag passed at the end. Mixing a local
// start with a world end would make a target under a moved parent jump in its first step.
engine::Routine AnimateWorldPositionAndRotationOnCurve(NodeRef target, glm::vec3 endPosition,
                                                       glm::quat endRotation, float time, engine::Curve curve,
                                                       bool realTime) {
    return Pose(std::move(curve), target, target->WorldPosition(), endPosition, target->WorldRotation(),
                endRotation, realTime, time, true);
}
engine::Routine AnimateWorldAndRotationPosition(NodeRef target, glm::vec3 endPosition, glm::quat endRotation,
                                                float time, bool realTime) {
    return Pose(Smooth(), target, target->WorldPosition(), endPosition, target->WorldRotation(), endRotation,
                realTime, time, true);
}

namespace {
// Scale has no world variant here; start and end are relative to the parent. Values are blended
// per axis, so a uniform scale stays uniform throughout.
engine::Routine Scale(NodeRef target, glm::vec3 start, glm::vec3 end, float time, engine::Curve curve,
                      bool realTime) {
    return Run(
        [=](float c, bool atEnd) {
            engine::Node* node = target.Get();
            if (!node) return false;
            node->SetLocalScale(atEnd ? end : Mix(start, end, c));
            return true;
        },
        std::move(curve), time, realTime);
}
}  // namespace

engine::Routine AnimateLocalScaleOnCurve(NodeRef target, glm::vec3 start, glm::vec3 end, float time,
                                         engine::Curve curve, bool realTime) {
    return Scale(target, start, end, time, std::move(curve), realTime);
}
engine::Routine AnimateLocalScaleOnCurve(NodeRef target, glm::vec3 end, float time, engine::Curve curve,
                                         bool realTime) {
    return Scale(target, target->LocalScale(), end, time, std::move(curve), realTime);
}
engine::Routine AnimateLocalScale(NodeRef target, glm::vec3 end, float time, bool realTime) {
    return Scale(target, target->LocalScale(), end, time, Smooth(), realTime);
}

engine::Routine AnimateLocalRotationOnCurve(NodeRef target, glm::quat start, glm::quat end, float time,
                                            engine::Curve curve, bool realTime) {
    return Rotation(target, start, end, time, std::move(curve), realTime, false);
}
engine::Routine AnimateLocalRotationOnCurve(NodeRef target, glm::quat end, float time, engine::Curve curve,
                                            bool realTime) {
    return Rotation(target, target->LocalRotation(), end, time, std::move(curve), realTime, false);
}
engine::Routine AnimateLocalRotation(NodeRef target, glm::quat end, float time, bool realTime) {
    return Rotation(target, target->LocalRotation(), end, time, Smooth(), realTime, false);
}
engine::Routine AnimateWorldRotationOnCurve(NodeRef target, glm::quat start, glm::quat end, float time,
                                            engine::Curve curve, bool realTime) {
    return Rotation(target, start, end, time, std::move(curve), realTime, true);
}
engine::Routine AnimateWorldRotationOnCurve(NodeRef target, glm::quat end, float time, engine::Curve curve,
                                            bool realTime) {
    return Rotation(target, target->WorldRotation(), end, time, std::move(curve), realTime, true);
}
engine::Routine AnimateWorldRotation(NodeRef target, glm::quat end, float time, bool realTime) {
    return Rotation(target, target->WorldRotation(), end, time, Smooth(), realTime, true);
}

namespace {
// Writes the rect's anchoredPosition, the offset from its anchors, and not the node's position.
engine::Routine Anchored(engine::Ref<engine::RectTransform> target, glm::vec2 start, glm::vec2 end,
                         float time, engine::Curve curve, bool realTime) {
    return Run(
        [=](float c, bool atEnd) {
            engine::RectTransform* rect = target.Get();
            if (!rect) return false;
            rect->anchoredPosition = atEnd ? end : Mix(start, end, c);
            return true;
        },
        std::move(curve), time, realTime);
}
// Blends the four components together, so alpha is animated along with the colour. To fade without
// touching the tint, use Alpha.
engine::Routine Colour(engine::Ref<engine::Graphic> target, glm::vec4 start, glm::vec4 end, float time,
                       engine::Curve curve, bool realTime) {
    return Run(
        [=](float c, bool atEnd) {
            engine::Graphic* graphic = target.Get();
            if (!graphic) return false;
            graphic->color = atEnd ? end : Mix(start, end, c);
            return true;
        },
        std::move(curve), time, realTime);
}
// Writes the fourth component alone and leaves red, green and blue as they are. Another piece of
// code may therefore change the tint during a fade. Running it together with Colour on the same
// graphic makes both write alpha, and the later write in a frame wins.
engine::Routine Alpha(engine::Ref<engine::Graphic> target, float start, float end, float time,
                      engine::Curve curve, bool realTime) {
    return Run(
        [=](float c, bool atEnd) {
            engine::Graphic* graphic = target.Get();
            if (!graphic) return false;
            graphic->color.w = atEnd ? end : start + (end - start) * c;
            return true;
        },
        std::move(curve), time, realTime);
}
}  // namespace

engine::Routine AnimateAnchoredPositionOnCurve(engine::Ref<engine::RectTransform> target, glm::vec2 start,
                                               glm::vec2 end, float time, engine::Curve curve,
                                               bool realTime) {
    return Anchored(target, start, end, time, std::move(curve), realTime);
}
engine::Routine AnimateAnchoredPositionOnCurve(engine::Ref<engine::RectTransform> target, glm::vec2 end,
                                               float time, engine::Curve curve, bool realTime) {
    return Anchored(target, target->anchoredPosition, end, time, std::move(curve), realTime);
}
engine::Routine AnimateAnchoredPosition(engine::Ref<engine::RectTransform> target, glm::vec2 end, float time,
                                        bool realTime) {
    return Anchored(target, target->anchoredPosition, end, time, Smooth(), realTime);
}

engine::Routine AnimateColorOnCurve(engine::Ref<engine::Graphic> target, glm::vec4 start, glm::vec4 end,
                                    float time, engine::Curve curve, bool realTime) {
    return Colour(target, start, end, time, std::move(curve), realTime);
}
engine::Routine AnimateColorOnCurve(engine::Ref<engine::Graphic> target, glm::vec4 end, float time,
                                    engine::Curve curve, bool realTime) {
    return Colour(target, target->color, end, time, std::move(curve), realTime);
}
engine::Routine AnimateColor(engine::Ref<engine::Graphic> target, glm::vec4 end, float time, bool realTime) {
    return Colour(target, target->color, end, time, Smooth(), realTime);
}

// The two forms are told apart by the number of floats before the curve: three mean start, end and
// time, two mean end and time. Dropping one by accident still compiles and shifts the meaning of
// the others.
engine::Routine AnimateAlphaOnCurve(engine::Ref<engine::Graphic> target, float start, float end, float time,
                                    engine::Curve curve, bool realTime) {
    return Alpha(target, start, end, time, std::move(curve), realTime);
}
engine::Routine AnimateAlphaOnCurve(engine::Ref<engine::Graphic> target, float end, float time,
                                    engine::Curve curve, bool realTime) {
    return Alpha(target, target->color.w, end, time, std::move(curve), realTime);
}
engine::Routine AnimateAlpha(engine::Ref<engine::Graphic> target, float end, float time, bool realTime) {
    return Alpha(target, target->color.w, end, time, Smooth(), realTime);
}

// Eases a number and passes it to a callback instead of a scene target. There is no reference to
// watch, so the run cannot notice that the receiver is gone; whatever the callback captures has to
// stay valid until the end. An empty callback ends the routine in its first step.
engine::Routine ShadowDistance(std::function<void(float)> apply, float from, float to, float time,
                               bool realTime) {
    return Run(
        [=](float t, bool atEnd) {
            if (!apply) return false;
            // The straight curve hands over the plain phase, and the easing happens here: slow at
            // both ends, 0 at 0 and 1 at 1. From 40 to 80 at t = 0.25, s is 0.1875 - 0.03125 =
            // 0.15625 and the callback gets 46.25, where a straight blend would give 50.
            float s = 3 * t * t - 2 * t * t * t;
            apply(atEnd ? to : (1 - s) * from + s * to);
            return true;
        },
        Linear(), time, realTime);
}

}  // namespace game::AnimationRoutines

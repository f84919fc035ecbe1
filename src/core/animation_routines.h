#pragma once
#include "engine/base/curve.h"
#include "engine/scene/object.h"
#include "engine/scene/routine.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <functional>

namespace engine {
class Node;
class RectTransform;
class Graphic;
}  // namespace engine

namespace game {

/// Small routines that move one property of a scene object or an interface graphic from a start
/// to an end value over a time: hand one to a component's `StartRoutine`. The forms without a
/// start read the current value when they are made. The end value is written exactly in the step
/// in which the time is up; a curve that overshoots moves nothing beyond the end or before the start.
namespace AnimationRoutines {

const engine::Curve& Linear();
/// 3t^2 - 2t^3 from (0, 0) to (1, 1): the curve of the plain forms.
const engine::Curve& Smooth();

using NodeRef = engine::Ref<engine::Node>;

engine::Routine AnimateLocalPositionOnCurve(NodeRef target, glm::vec3 start, glm::vec3 end, float time,
                                            engine::Curve curve, bool realTime);
engine::Routine AnimateLocalPositionOnCurve(NodeRef target, glm::vec3 end, float time, engine::Curve curve,
                                            bool realTime = false);
engine::Routine AnimateLocalPosition(NodeRef target, glm::vec3 end, float time = 1, bool realTime = true);

engine::Routine AnimateWorldPositionOnCurve(NodeRef target, glm::vec3 start, glm::vec3 end, float time,
                                            engine::Curve curve, bool realTime);
engine::Routine AnimateWorldPositionOnCurve(NodeRef target, glm::vec3 end, float time, engine::Curve curve,
                                            bool realTime = false);
engine::Routine AnimateWorldPosition(NodeRef target, glm::vec3 end, float time = 1, bool realTime = true);

engine::Routine AnimateLocalPositionAndRotationOnCurve(engine::Curve curve, NodeRef target,
                                                       glm::vec3 startPosition, glm::vec3 endPosition,
                                                       glm::quat startRotation, glm::quat endRotation,
                                                       bool realTime, float time);
engine::Routine AnimateLocalPositionAndRotationOnCurve(NodeRef target, glm::vec3 endPosition,
                                                       glm::quat endRotation, float time, engine::Curve curve,
                                                       bool realTime = false);
engine::Routine AnimateLocalAndRotationPosition(NodeRef target, glm::vec3 endPosition, glm::quat endRotation,
                                                float time = 1, bool realTime = true);
engine::Routine AnimateWorldPositionAndRotationOnCurve(engine::Curve curve, NodeRef target,
                                                       glm::vec3 startPosition, glm::vec3 endPosition,
                                                       glm::quat startRotation, glm::quat endRotation,
                                                       bool realTime, float time);
engine::Routine AnimateWorldPositionAndRotationOnCurve(NodeRef target, glm::vec3 endPosition,
                                                       glm::quat endRotation, float time, engine::Curve curve,
                                                       bool realTime = false);
engine::Routine AnimateWorldAndRotationPosition(NodeRef target, glm::vec3 endPosition, glm::quat endRotation,
                                                float time = 1, bool realTime = true);

engine::Routine AnimateLocalScaleOnCurve(NodeRef target, glm::vec3 start, glm::vec3 end, float time,
                                         engine::Curve curve, bool realTime);
engine::Routine AnimateLocalScaleOnCurve(NodeRef target, glm::vec3 end, float time, engine::Curve curve,
                                         bool realTime = false);
engine::Routine AnimateLocalScale(NodeRef target, glm::vec3 end, float time = 1, bool realTime = true);

engine::Routine AnimateLocalRotationOnCurve(NodeRef target, glm::quat start, glm::quat end, float time,
                                            engine::Curve curve, bool realTime);
engine::Routine AnimateLocalRotationOnCurve(NodeRef target, glm::quat end, float time, engine::Curve curve,
                                            bool realTime = false);
engine::Routine AnimateLocalRotation(NodeRef target, glm::quat end, float time = 1, bool realTime = true);
engine::Routine AnimateWorldRotationOnCurve(NodeRef target, glm::quat start, glm::quat end, float time,
                                            engine::Curve curve, bool realTime);
engine::Routine AnimateWorldRotationOnCurve(NodeRef target, glm::quat end, float time, engine::Curve curve,
                                            bool realTime = false);
engine::Routine AnimateWorldRotation(NodeRef target, glm::quat end, float time = 1, bool realTime = true);

engine::Routine AnimateAnchoredPositionOnCurve(engine::Ref<engine::RectTransform> target, glm::vec2 start,
                                               glm::vec2 end, float time, engine::Curve curve, bool realTime);
engine::Routine AnimateAnchoredPositionOnCurve(engine::Ref<engine::RectTransform> target, glm::vec2 end,
                                               float time, engine::Curve curve, bool realTime = false);
engine::Routine AnimateAnchoredPosition(engine::Ref<engine::RectTransform> target, glm::vec2 end,
                                        float time = 1, bool realTime = true);

engine::Routine AnimateColorOnCurve(engine::Ref<engine::Graphic> target, glm::vec4 start, glm::vec4 end,
                                    float time, engine::Curve curve, bool realTime);
engine::Routine AnimateColorOnCurve(engine::Ref<engine::Graphic> target, glm::vec4 end, float time,
                                    engine::Curve curve, bool realTime = false);
engine::Routine AnimateColor(engine::Ref<engine::Graphic> target, glm::vec4 end, float time = 1,
                             bool realTime = true);

/// Only the alpha moves; red, green and blue are read again at every step and kept.
engine::Routine AnimateAlphaOnCurve(engine::Ref<engine::Graphic> target, float start, float end, float time,
                                    engine::Curve curve, bool realTime);
engine::Routine AnimateAlphaOnCurve(engine::Ref<engine::Graphic> target, float end, float time,
                                    engine::Curve curve, bool realTime = false);
engine::Routine AnimateAlpha(engine::Ref<engine::Graphic> target, float end, float time = 1,
                             bool realTime = true);

/// How far from the camera shadows are drawn, eased from one distance to another; `apply` sets it.
engine::Routine ShadowDistance(std::function<void(float)> apply, float from, float to, float time = 1,
                               bool realTime = false);

/// The normalised linear interpolation of two rotations, its parameter clamped to 0..1.
glm::quat Nlerp(const glm::quat& a, const glm::quat& b, float t);

}  // namespace AnimationRoutines
}  // namespace game

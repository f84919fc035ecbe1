/*
 * Moves the last child of a node between poses read from its other children. CheckInit reads those
 * poses once, and the calls that need them make sure of it first. The object then moves in one of
 * three ways: OnUpdate cycles through the targets, OnUpdate plays the single transition that
 * TransitionTo prepared for manual mode, or TransitionToTweened hands the motion to engine tweens.
 * Apply writes the pose for the first two and for the instant SetTo.
 */
#include "flow/level/position_slider.h"

#include "engine/base/log.h"
#include "engine/content/type_info.h"
#include "engine/gui/rect_transform.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "engine/scene/tween.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace game {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

/// The short way between two turns, normalised.
glm::quat Nlerp(const glm::quat& from, glm::quat to, float t) {
    // A quaternion and its negative are the same turn; flipping one when the dot product is
    // negative keeps the blend off the long way round.
    if (glm::dot(from, to) < 0) to = -to;
    return glm::normalize(from * (1 - t) + to * t);
}

int NextInstance() {
    static int count = 0;
    return ++count;
}

}  // namespace

void PositionSlider::Describe(engine::TypeInfo<PositionSlider>& type) {
    type.Field("manualMode", &PositionSlider::manualMode);
    type.Field("period", &PositionSlider::period);
    type.Field("phaseOffset", &PositionSlider::phaseOffset);
    type.Field("startingTarget", &PositionSlider::startingTarget);
    type.Field("animatePosition", &PositionSlider::animatePosition);
    type.Field("animateRotation", &PositionSlider::animateRotation);
    type.Field("animateScale", &PositionSlider::animateScale);
    type.Field("rectTransformMode", &PositionSlider::rectTransformMode);
    type.Field("forceManualPeriod", &PositionSlider::forceManualPeriod);
    type.Field("useTransitionCurve", &PositionSlider::useTransitionCurve);
    type.Field("transitionCurve", &PositionSlider::transitionCurve);
}
ENGINE_REGISTER(PositionSlider, engine::Component);

void PositionSlider::OnCreate() {
    instance = NextInstance();
    CheckInit();
}

// Runs its setup once; while there are too few children it fails, logs and disables the slider on
// each call.
bool PositionSlider::CheckInit() {
    if (initDone) return true;
    // Read before the slider can be disabled below, because SetToDefault restores this state.
    enabledOnAwake = Enabled();
    engine::Node& node = Owner();
    if (node.ChildCount() < 3) {
        engine::LogError("PositionSlider must have at least 3 children! (2 targets + animated object)");
        SetEnabled(false);
        return false;
    }
    targets.clear();
    targetMap.clear();
    // Stops one short of the last child, which is the animated object. With children A, B, C and
    // Box, the targets are A, B and C with IDs 0 to 2, and Box moves. An ID is thus also the index
    // into `targets`.
    for (size_t i = 0; i + 1 < node.ChildCount(); ++i) {
        Target target = ReadPose(*node.Child(i));
        target.ID = static_cast<int>(i);
        target.Name = node.Child(i)->name;
        // With two targets of the same name, emplace keeps the first, so lookups by name never
        // reach the second.
        targetMap.emplace(target.Name, target.ID);
        targets.push_back(std::move(target));
    }
    animatedObject = node.Child(node.ChildCount() - 1);
    currentID = 0;
    // The phase is in radians, and pi is one whole leg: an offset of pi / 2 starts halfway to the
    // next target.
    phase = phaseOffset;
    if (startingTarget) {
        // Matched by name among the targets; if none fits, there is no default and the calls that
        // go to it only log an error.
        auto found = std::ranges::find(targets, startingTarget->name, &Target::Name);
        if (found != targets.end()) {
            defaultTarget = found->ID;
            currentID = found->ID;
        }
    }
    currentPeriod = period;
    initDone = true;
    return true;
}

// In rect mode a node without a RectTransform leaves the anchor fields at their defaults; the
// local pose is read in both modes.
PositionSlider::Target PositionSlider::ReadPose(engine::Node& node) const {
    Target pose;
    if (rectTransformMode) {
        if (auto rect = node.GetComponent<engine::RectTransform>()) {
            pose.AnchoredPosition = rect->anchoredPosition;
            pose.AnchorMax = rect->anchorMax;
            pose.AnchorMin = rect->anchorMin;
            pose.SizeDelta = rect->sizeDelta;
        }
    }
    pose.Position = node.LocalPosition();
    pose.Rotation = node.LocalRotation();
    pose.Scale = node.LocalScale();
    return pose;
}

void PositionSlider::OnUpdate() {
    if (!initDone || targets.empty()) return;
    // One leg takes `currentPeriod` seconds of unscaled time, so slowed game time doesn't slow it.
    // With a period of 2, a frame of 0.5 s adds pi / 4.
    float step = engine::Time::UnscaledDelta() * kPi / currentPeriod;
    if (!manualMode) {
        phase += step;
        // A long frame may finish several legs. With a period of 2, 5 s from phase 0 add 2.5 pi:
        // two targets are passed and pi / 2 is left over, which gives a weight of 0.5.
        while (phase >= kPi) {
            phase -= kPi;
            currentID = (currentID + 1) % static_cast<int>(targets.size());
        }
        const Target& next = targets[static_cast<size_t>((currentID + 1) % static_cast<int>(targets.size()))];
        Apply(targets[static_cast<size_t>(currentID)], next, 0.5f - 0.5f * std::cos(phase));
        return;
    }
    if (!manualAnimating) return;
    phase += step;
    if (phase >= kPi) {
        // Held at the end so that the last frame still falls through to Apply and lands on the
        // target before updates go quiet.
        phase = kPi;
        manualAnimating = false;
    }
    float weight = useTransitionCurve ? transitionCurve.Evaluate(std::clamp(phase / kPi, 0.0f, 1.0f))
                                      : 0.5f - 0.5f * std::cos(phase);
    Apply(start, targets[static_cast<size_t>(manualTarget)], weight);
}

void PositionSlider::Apply(const Target& from, const Target& to, float weight) {
    if (!animatedObject) return;
    // Keeps a transition curve that overshoots from carrying the object past either pose.
    float a = std::clamp(weight, 0.0f, 1.0f);
    if (animatePosition) {
        if (rectTransformMode) {
            if (auto rect = animatedObject->GetComponent<engine::RectTransform>()) {
                rect->anchorMin = glm::mix(from.AnchorMin, to.AnchorMin, a);
                rect->anchorMax = glm::mix(from.AnchorMax, to.AnchorMax, a);
                rect->anchoredPosition = glm::mix(from.AnchoredPosition, to.AnchoredPosition, a);
                rect->sizeDelta = glm::mix(from.SizeDelta, to.SizeDelta, a);
            }
        } else {
            animatedObject->SetLocalPosition(glm::mix(from.Position, to.Position, a));
        }
    }
    if (animateScale) animatedObject->SetLocalScale(glm::mix(from.Scale, to.Scale, a));
    if (animateRotation) animatedObject->SetLocalRotation(Nlerp(from.Rotation, to.Rotation, a));
}

void PositionSlider::ApplyPose(const Target& pose) {
    // With the same pose on both ends nothing is blended, but the animate flags and rect mode
    // still decide what is written.
    Apply(pose, pose, 1);
}

const PositionSlider::Target* PositionSlider::Find(const std::string& targetName) const {
    auto found = targetMap.find(targetName);
    if (found == targetMap.end()) {
        engine::LogError("Target '{}' not found in this slider!", targetName);
        return nullptr;
    }
    return &targets[static_cast<size_t>(found->second)];
}

float PositionSlider::PeriodFor(float time) const {
    // A time of 0 or less means the slider's own period. With a period of 2, a time of 0.5 gives
    // 0.5, or 2 when forceManualPeriod is set.
    return time > 0 && !forceManualPeriod ? time : period;
}

void PositionSlider::SetTo(const std::string& targetName, bool resetManual) {
    if (!CheckInit()) return;
    const Target* target = Find(targetName);
    if (!target) return;
    if (resetManual) manualAnimating = false;
    ApplyPose(*target);
}

void PositionSlider::SetToDefault(bool resetManual) {
    if (!CheckInit()) return;
    if (!defaultTarget) {
        engine::LogError("This PositionSlider doesn't have a default state set!");
        return;
    }
    SetTo(targets[static_cast<size_t>(*defaultTarget)].Name, resetManual);
    // A full reset ends with the pose; otherwise the cycle also restarts at the first target and
    // the enabled state from setup returns.
    if (resetManual) return;
    currentID = 0;
    phase = phaseOffset;
    SetEnabled(enabledOnAwake);
}

void PositionSlider::TransitionTo(const std::string& targetName, float time) {
    if (!CheckInit()) return;
    const Target* target = Find(targetName);
    if (!target || !animatedObject) return;
    // Starting from the object's present pose lets a transition interrupt another without a jump.
    start = ReadPose(*animatedObject);
    phase = 0;
    currentPeriod = PeriodFor(time);
    manualAnimating = true;
    manualTarget = target->ID;
}

void PositionSlider::TransitionToDefault(float time) {
    if (!CheckInit()) return;
    if (!defaultTarget) {
        engine::LogError("This PositionSlider doesn't have a default state set!");
        return;
    }
    TransitionTo(targets[static_cast<size_t>(*defaultTarget)].Name, time);
}

// The instance number keeps sliders apart: for instance 3 the ID is "3position", so KillTweens
// stops this slider's tweens and not another's.
std::string PositionSlider::TweenId(const char* property) const {
    return fmt::format("{}{}", instance, property);
}

void PositionSlider::TransitionToTweened(const std::string& targetName, float time) {
    if (!CheckInit()) return;
    // Comes before the lookup, so even an unknown target name stops the running tweens. Without
    // it, old and new tweens would both write the same properties.
    KillTweens();
    const Target* target = Find(targetName);
    if (!target || !animatedObject) return;
    engine::LogDebug("{}", Owner().name);
    start = ReadPose(*animatedObject);
    manualTarget = target->ID;
    currentPeriod = PeriodFor(time);
    auto run = [&](const std::shared_ptr<engine::Tween>& tween, const char* property) {
        tween->SetUnscaled()->SetId(TweenId(property));
    };
    if (animatePosition) {
        // In rect mode an object without a RectTransform takes neither branch below, and its
        // position stays as it is.
        auto rect = rectTransformMode ? animatedObject->GetComponent<engine::RectTransform>() : nullptr;
        if (rect) {
            engine::Ref<engine::RectTransform> handle = rect;
            auto vec2 = [&](glm::vec2 engine::RectTransform::* field, glm::vec2 from, glm::vec2 to,
                            const char* id) {
                (*rect).*field = from;
                // The tween outlives this call, so its getter and setter hold copies of the handle
                // and field, not references to locals.
                run(engine::Tweens::To<glm::vec2>(
                        [handle, field] { return (*handle).*field; },
                        [handle, field](const glm::vec2& v) { (*handle).*field = v; }, to, currentPeriod,
                        handle),
                    id);
            };
            vec2(&engine::RectTransform::anchorMin, start.AnchorMin, target->AnchorMin, "anchorMin");
            vec2(&engine::RectTransform::anchorMax, start.AnchorMax, target->AnchorMax, "anchorMax");
            vec2(&engine::RectTransform::anchoredPosition, start.AnchoredPosition, target->AnchoredPosition,
                 "anchoredPosition");
        } else if (!rectTransformMode) {
            animatedObject->SetLocalPosition(start.Position);
            run(engine::Tweens::LocalMove(animatedObject, target->Position, currentPeriod), "position");
        }
    }
    if (animateRotation) {
        animatedObject->SetLocalRotation(start.Rotation);
        run(engine::Tweens::LocalRotate(animatedObject, target->Rotation, currentPeriod), "rotation");
    }
    if (animateScale) {
        animatedObject->SetLocalScale(start.Scale);
        run(engine::Tweens::Scale(animatedObject, target->Scale, currentPeriod), "scale");
    }
}

void PositionSlider::KillTweens() {
    // These names must match the ones TransitionToTweened passes to TweenId; a tween under a name
    // not listed here would keep running.
    for (const char* property :
         {"anchorMin", "anchorMax", "anchoredPosition", "position", "rotation", "scale"})
        engine::Tweens::Kill(TweenId(property));
}

// Unlike Find, logs nothing for an unknown name. If setup failed the map is empty and the answer
// is false.
bool PositionSlider::HasState(const std::string& stateName) {
    CheckInit();
    return targetMap.contains(stateName);
}

}  // namespace game

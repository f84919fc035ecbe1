#pragma once
#include "engine/base/curve.h"
#include "engine/scene/component.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string>

namespace engine {
class Graphic;
class UiImage;
class UiText;
}  // namespace engine

namespace game {

/// A flash that rises at once and fades over about a second: a counter that a coin lands on.
/// At rest it switches itself and its graphic off.
class GlowBlink : public engine::Component {
public:
    static void Describe(engine::TypeInfo<GlowBlink>& type);
    glm::vec4 baseColor{1, 1, 1, 1};
    float blink = 0;

    void Blink();
    int BlinkCount() const { return blinks; }

protected:
    void OnCreate() override { Awake(); }
    void OnUpdate() override;

private:
    void Awake();
    engine::Ref<engine::Graphic> myImage;
    bool awoken = false;
    int blinks = 0;
};

/// A soft endless pulse of the target's opacity, behind buttons that want attention.
class GlowPulse : public engine::Component {
public:
    static void Describe(engine::TypeInfo<GlowPulse>& type);
    engine::Ref<engine::Graphic> target;
    float alphaMin = 0.5f;
    float alphaMax = 1;
    float frequency = 1;
    bool startOscilating = true;

    void StartOscilating();
    void StopOscilating();
    bool IsOscilating() const { return isOscilating; }

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    bool isOscilating = false;
    float phase = 0;
};

/// Keeps its image's sheen moving: each frame it hands the image the real seconds since the
/// start, so that the band of light sweeps across it even while the game stands still.
class GlossUpdater : public engine::Component {
public:
    static void Describe(engine::TypeInfo<GlossUpdater>&) {}

protected:
    void OnCreate() override;
    void OnLateUpdate() override;

private:
    engine::Ref<engine::UiImage> component;
};

/// An attention wiggle: turns and grows under a slow envelope, and rests as it was when disabled.
class Wiggle : public engine::Component {
public:
    static void Describe(engine::TypeInfo<Wiggle>& type);
    float speed = 2;
    float wiggleSpeed = 0.35f;
    float wiggleAngle = 20;
    float scaleIncrease = 0.35f;

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDisable() override;

private:
    glm::quat originalRotation{1, 0, 0, 0};
    glm::vec3 originalScale{1};
    float phase = 0;
    float wigglePhase = 0;
};

/// A spinner that ticks round in eased steps.
class SegmentedSpinner : public engine::Component {
public:
    static void Describe(engine::TypeInfo<SegmentedSpinner>& type);
    float IncrementAngle = 60;
    float IncrementTime = 0.75f;
    engine::Curve StepCurve = engine::Curve::Linear(0, 0, 1, 1);
    /// Real time, so that it turns while the game stands still behind a waiting dialog.
    bool unscaled = false;

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    float currentAngle = 0;
    glm::vec3 currentEuler{0};
    float currentPhase = 0;
};

/// "LOADING" with one, two and three dots, half a second each.
class LoadingAnimator : public engine::Component {
public:
    static void Describe(engine::TypeInfo<LoadingAnimator>& type);
    engine::Ref<engine::UiText> LoaderText;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::string SequenceId() const;
};

}  // namespace game

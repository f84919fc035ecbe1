/*
 * Animates small interface effects: a flash, an opacity pulse, a moving gloss, a wiggle, a stepped
 * spinner and a loading text. Most of them advance a phase by the frame's time and turn it into a
 * colour, rotation or scale, while the loading text leaves its timing to a looping tween sequence.
 * The flash and the pulse switch off both themselves and their graphic when they stop, and their
 * start methods switch both on again.
 */
#include "ui/widgets/glow.h"

#include "engine/content/type_info.h"
#include "engine/gui/graphic.h"
#include "engine/gui/text.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "engine/scene/tween.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace game {

ENGINE_REGISTER(GlowBlink, engine::Component);
ENGINE_REGISTER(GlowPulse, engine::Component);
ENGINE_REGISTER(GlossUpdater, engine::Component);
ENGINE_REGISTER(Wiggle, engine::Component);
ENGINE_REGISTER(SegmentedSpinner, engine::Component);
ENGINE_REGISTER(LoadingAnimator, engine::Component);

void GlowBlink::Describe(engine::TypeInfo<GlowBlink>& type) {
    type.Requires<engine::Graphic>();
    type.Handler("Blink", &GlowBlink::Blink);
}

void GlowBlink::Awake() {
    // Reached from OnCreate and from every Blink, but it may act only once: a second run would
    // switch off a flash in progress and take its colour afresh.
    if (awoken) return;
    awoken = true;
    myImage = Owner().GetComponent<engine::Graphic>();
    baseColor = glm::vec4(glm::vec3(myImage->color), 0);
    myImage->color.w = 0;
    myImage->SetEnabled(false);
    SetEnabled(false);
}

void GlowBlink::Blink() {
    // Makes sure myImage is set even when a blink is asked for before OnCreate has run.
    Awake();
    ++blinks;
    blink = 1;
    myImage->SetEnabled(true);
    SetEnabled(true);
}

void GlowBlink::OnUpdate() {
    const float dt = engine::Time::UnscaledDelta();
    blink = std::clamp(blink - 4 * dt, 0.0f, 1.0f);
    // Two fades run together and the brighter wins: blink loses 4 per second, the alpha on screen
    // 1 per second. With dt 0.02 the first frame shows 0.92; in the next, blink is at 0.84 but the
    // old alpha only falls to 0.90, so the slow fade takes over.
    const float alpha = std::max(blink, std::clamp(myImage->color.w - dt, 0.0f, 1.0f));
    if (blink <= 0 && alpha <= 0) {
        myImage->color.w = 0;
        myImage->SetEnabled(false);
        SetEnabled(false);
        return;
    }
    myImage->color = glm::vec4(glm::vec3(baseColor), alpha);
}

void GlossUpdater::OnCreate() {
    component = Owner().GetComponent<engine::UiImage>();
    // Without an image there is nothing to drive, so the component turns itself off.
    if (!component) SetEnabled(false);
}

void GlossUpdater::OnLateUpdate() {
    if (component) component->gloss.time = engine::Time::Realtime();
}

void GlowPulse::Describe(engine::TypeInfo<GlowPulse>& type) {
    type.Field("target", &GlowPulse::target).Required();
    type.Field("alphaMin", &GlowPulse::alphaMin);
    type.Field("alphaMax", &GlowPulse::alphaMax);
    type.Field("frequency", &GlowPulse::frequency);
    type.Field("startOscilating", &GlowPulse::startOscilating);
    type.Handler("StartOscilating", &GlowPulse::StartOscilating);
    type.Handler("StopOscilating", &GlowPulse::StopOscilating);
}

void GlowPulse::OnCreate() {
    // The component and its target are switched together here and in the start and stop methods,
    // so a stopped pulse leaves no graphic standing at some half-way opacity.
    isOscilating = startOscilating;
    SetEnabled(isOscilating);
    target->SetEnabled(isOscilating);
}

void GlowPulse::StartOscilating() {
    isOscilating = true;
    SetEnabled(true);
    target->SetEnabled(true);
}

void GlowPulse::StopOscilating() {
    isOscilating = false;
    SetEnabled(false);
    target->SetEnabled(false);
}

void GlowPulse::OnUpdate() {
    if (!isOscilating) return StopOscilating();
    const float turn = glm::two_pi<float>();
    phase += engine::Time::UnscaledDelta() * frequency * turn;
    const float x = std::clamp(std::sin(phase) * 0.5f + 0.5f, 0.0f, 1.0f);
    // Smoothstep flattens the ends, so the pulse lingers near both limits: x 0.25 becomes about
    // 0.16. With alphaMin 0.5 and alphaMax 1 that gives an opacity of about 0.58.
    const float s = x * x * (3 - 2 * x);
    target->color.w = s * alphaMax + (1 - s) * alphaMin;
    // Dropping a whole turn leaves the sine unchanged and keeps phase small, where a float still
    // resolves a frame's step.
    if (phase > turn) phase -= turn;
}

void Wiggle::Describe(engine::TypeInfo<Wiggle>& type) {
    type.Field("speed", &Wiggle::speed);
    type.Field("wiggleSpeed", &Wiggle::wiggleSpeed);
    type.Field("wiggleAngle", &Wiggle::wiggleAngle);
    type.Field("scaleIncrease", &Wiggle::scaleIncrease);
}

void Wiggle::OnCreate() {
    // Taken before the first update overwrites them, since OnDisable puts these back.
    originalRotation = Owner().LocalRotation();
    originalScale = Owner().LocalScale();
}

void Wiggle::OnUpdate() {
    const float dt = engine::Time::UnscaledDelta();
    phase += dt * speed;
    const float envelope = std::sin(phase) * 0.5f + 0.5f;
    // The envelope drives the swing's speed as well as its size. At the default wiggleSpeed the
    // swing runs at 21 radians per second when the envelope is 1 and stands still when it is 0.
    wigglePhase += dt * 60 * wiggleSpeed * envelope;
    Owner().SetLocalRotation(
        glm::angleAxis(glm::radians(envelope * wiggleAngle * std::sin(wigglePhase)), glm::vec3(0, 0, 1)));
    Owner().SetLocalScale(glm::vec3(1 + envelope * scaleIncrease));
}

void Wiggle::OnDisable() {
    Owner().SetLocalRotation(originalRotation);
    Owner().SetLocalScale(originalScale);
}

void SegmentedSpinner::Describe(engine::TypeInfo<SegmentedSpinner>& type) {
    type.Field("IncrementAngle", &SegmentedSpinner::IncrementAngle);
    type.Field("IncrementTime", &SegmentedSpinner::IncrementTime).NonZero();
    type.Field("StepCurve", &SegmentedSpinner::StepCurve);
    type.Field("unscaled", &SegmentedSpinner::unscaled);
}

void SegmentedSpinner::OnCreate() {
    currentEuler = glm::degrees(glm::eulerAngles(Owner().LocalRotation()));
    // eulerAngles can give negative angles; they are moved up a full turn, so -90 becomes 270.
    for (int axis = 0; axis < 3; ++axis)
        if (currentEuler[axis] < 0) currentEuler[axis] += 360;
    currentAngle = currentEuler.z;
}

void SegmentedSpinner::OnUpdate() {
    // Divides by IncrementTime, which is why Describe marks that field NonZero.
    currentPhase += (unscaled ? engine::Time::UnscaledDelta() : engine::Time::Delta()) / IncrementTime;
    // A loop, because one long frame can span several steps: a phase of 2.5 adds two increments
    // and leaves 0.5.
    while (currentPhase > 1) {
        currentPhase -= 1;
        currentAngle += IncrementAngle;
    }
    // The curve eases the unfinished step. A curve ending at 1 meets the next step's start without
    // a jump.
    const float angle = currentAngle + IncrementAngle * StepCurve.Evaluate(currentPhase);
    Owner().SetLocalRotation(glm::quat(glm::radians(glm::vec3(currentEuler.x, currentEuler.y, -angle))));
}

void LoadingAnimator::Describe(engine::TypeInfo<LoadingAnimator>& type) {
    type.Field("LoaderText", &LoadingAnimator::LoaderText).Required();
}

std::string LoadingAnimator::SequenceId() const {
    // Enabling and disabling must build the same id, or Kill would miss the running sequence.
    return "LoadingAnim" + std::to_string(Slot());
}

void LoadingAnimator::OnEnable() {
    // Removes an earlier sequence first, as two running at once would both add dots.
    engine::Tweens::Kill(SequenceId());
    LoaderText->text = "LOADING";
    const engine::Ref<engine::UiText> text = LoaderText;
    auto sequence = engine::Tweens::NewSequence(engine::Ref<engine::Object>(this));
    // This callback sets the whole text where the next two append, so every loop starts again from
    // one dot. The bare word shows only during the first half second.
    sequence->AppendInterval(0.5f)->AppendCallback([text] { text->text = "LOADING."; });
    sequence->AppendInterval(0.5f)->AppendCallback([text] { text->text += "."; });
    sequence->AppendInterval(0.5f)->AppendCallback([text] { text->text += "."; });
    sequence->SetLoops(-1)->SetUnscaled()->SetId(SequenceId());
}

void LoadingAnimator::OnDisable() {
    engine::Tweens::Kill(SequenceId());
}

}  // namespace game

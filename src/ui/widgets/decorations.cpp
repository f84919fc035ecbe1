/*
 * Small decorative effects for interface nodes, which run on their own once their component is
 * enabled or told to play. The pulser, blinking text, spinner and pointer swap move on a little in
 * each update, by the frame's time. The shake, the scale pop and the bullet holes instead hand
 * their steps to the tween system and later find them again by a text id built from the
 * component's slot, which is how they are stopped. The pulser, the scale pop and the bullet holes
 * use unscaled time, so they go on while the game stands still; the blink and the spinner follow
 * game time.
 */
#include "ui/widgets/decorations.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/haptics.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/content/content.h"
#include "engine/content/content_use.h"
#include "engine/content/type_info.h"
#include "engine/gui/graphic.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/text.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "engine/scene/tween.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace game {

ENGINE_REGISTER(ShakeAnimation, engine::Component);
ENGINE_REGISTER(ScalePulser, engine::Component);
ENGINE_REGISTER(BlinkText, engine::Component);
ENGINE_REGISTER(UI_TweenScaleUnscaled, engine::Component);
ENGINE_REGISTER(RectSpinner, engine::Component);
ENGINE_REGISTER(LoaderBulletFX, engine::Component);
ENGINE_REGISTER(ZombiePointer, engine::Component);
ENGINE_REGISTER(GameplayTipImages, engine::Component);
ENGINE_NOT_IN_THIS_GAME(GameplayTipImages,
                        "nothing reads its pictures: no screen of a run shows a tip image");

namespace {

// A turn in the plane of the screen; positive degrees go counterclockwise with y up.
glm::quat About(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1));
}

}  // namespace

void ShakeAnimation::Describe(engine::TypeInfo<ShakeAnimation>& type) {
    type.Field("Loops", &ShakeAnimation::Loops);
    type.Field("RotateTime", &ShakeAnimation::RotateTime);
    type.Field("RotateValue", &ShakeAnimation::RotateValue);
    type.Field("StartDelay", &ShakeAnimation::StartDelay);
    type.Field("TimeGapAfterRotate", &ShakeAnimation::TimeGapAfterRotate);
}

std::string ShakeAnimation::Id(const char* name) const {
    return name + std::to_string(Slot());
}

// Clearing the old animation first keeps a second enable from stacking two waits or two shakes on
// one node.
void ShakeAnimation::OnEnable() {
    KillAnimation();
    // The callbacks hold a reference and test it before use, since the component may be gone by
    // the time the tween system calls them.
    const engine::Ref<ShakeAnimation> self(this);
    auto wait = engine::Tweens::NewSequence(self);
    wait->AppendInterval(StartDelay)->AppendCallback([self] {
        if (self) self->StartShake();
    });
    wait->SetUnscaled()->SetId(Id("NotifShakeAnim2"));
}

void ShakeAnimation::OnDisable() {
    KillAnimation();
}

// One round is five legs of equal time, then a rest. With the defaults each leg takes 0.5 / 5 =
// 0.1 s and the angle goes 0, -10, 10, -10, 10, 0; with the 0.2 s rest a round lasts 0.7 s.
void ShakeAnimation::StartShake() {
    const engine::Ref<engine::Node> node(&Owner());
    const engine::Ref<ShakeAnimation> self(this);
    auto shake = engine::Tweens::NewSequence(self);
    const float step = RotateTime / 5;
    float from = 0;
    for (float to : {-RotateValue, RotateValue, -RotateValue, RotateValue, 0.0f}) {
        shake->Append(engine::Tweens::Value(from, to, step, [node](float angle) {
            if (node) node->SetLocalRotation(About(angle));
        }));
        // Each leg starts where the last one ended, so the rotation never jumps.
        from = to;
    }
    shake->AppendInterval(TimeGapAfterRotate);
    // With Loops at -1 the sequence does not complete, so the component switches itself off only
    // after a finite number of rounds.
    shake->SetLoops(Loops)->SetId(Id("NotifShakeAnim"))->OnComplete([self] {
        if (self) self->SetEnabled(false);
    });
}

// Either the wait or the shake may be pending, so both ids are killed. While the application shuts
// down nothing is touched, as the node and the tween system may no longer be usable.
void ShakeAnimation::KillAnimation() {
    if (!engine::Application::Exists()) return;
    Owner().SetLocalRotation(glm::quat(1, 0, 0, 0));
    engine::Tweens::Kill(Id("NotifShakeAnim2"));
    engine::Tweens::Kill(Id("NotifShakeAnim"));
}

void ScalePulser::Describe(engine::TypeInfo<ScalePulser>& type) {
    type.Field("defaultScale", &ScalePulser::defaultScale);
    type.Field("minScale", &ScalePulser::minScale);
    type.Field("maxScale", &ScalePulser::maxScale);
    type.Field("speed", &ScalePulser::speed);
    type.Field("animating", &ScalePulser::animating);
}

void ScalePulser::OnUpdate() {
    if (!animating) return;
    phase += engine::Time::UnscaledDelta() * speed;
    // Wrapping at a full turn leaves the sine unchanged and keeps the phase small, so that float
    // steps stay precise.
    if (phase > glm::two_pi<float>()) phase -= glm::two_pi<float>();
    // Maps the sine from -1..1 to 0..1. At phase 0 it gives 0.5, so the default sizes 0.8 and 1.2
    // start at 1.0; at speed 5 one breath takes about 1.26 s.
    const float s = std::clamp(std::sin(phase) * 0.5f + 0.5f, 0.0f, 1.0f);
    Owner().SetLocalScale(minScale + (maxScale - minScale) * s);
}

void BlinkText::Describe(engine::TypeInfo<BlinkText>& type) {
    type.Requires<engine::UiText>();
    type.Field("blinkSpeed", &BlinkText::blinkSpeed);
}

void BlinkText::OnStart() {
    text = Owner().GetComponent<engine::UiText>();
    text->color.w = 0;
    increase = true;
}

// The direction turns when alpha has reached 0 or 1, tested before the step is added. At
// blinkSpeed 1 a fade takes about a second each way. While the text is disabled the fade holds
// where it is.
void BlinkText::OnUpdate() {
    if (!text || !text->Enabled()) return;
    float& alpha = text->color.w;
    if (alpha >= 1 && increase) increase = false;
    if (alpha <= 0 && !increase) increase = true;
    alpha += (increase ? 1 : -1) * blinkSpeed * engine::Time::Delta();
}

void UI_TweenScaleUnscaled::Describe(engine::TypeInfo<UI_TweenScaleUnscaled>& type) {
    type.Field("animCurve", &UI_TweenScaleUnscaled::animCurve);
    type.Field("speed", &UI_TweenScaleUnscaled::speed);
    type.Field("playAtAwake", &UI_TweenScaleUnscaled::playAtAwake);
    type.Handler("Play", &UI_TweenScaleUnscaled::Play);
    type.Handler("ResetTween", &UI_TweenScaleUnscaled::ResetTween);
}

std::string UI_TweenScaleUnscaled::Id() const {
    return "UI_TweenScaleUnscaled" + std::to_string(Slot());
}

void UI_TweenScaleUnscaled::OnCreate() {
    // The scale must be stored before Play, which starts from it, and ResetTween returns to it.
    initScale = Owner().LocalScale();
    if (playAtAwake) Play();
}

// A call during a running tween is ignored, so the pop does not restart midway; after it has
// ended, a new call plays it again from the initial scale. Only the curve's last point is used:
// its value is the target scale and its time, multiplied by speed, the duration. A curve that ends
// at 0.5 s with speed 2 takes 1 s, so a larger speed is slower.
void UI_TweenScaleUnscaled::Play() {
    if (engine::Tweens::IsTweening(Id())) return;
    Owner().SetLocalScale(initScale);
    const float end = animCurve.EndTime();
    const float value = animCurve.Evaluate(end);
    engine::Tweens::Scale(engine::Ref<engine::Node>(&Owner()), glm::vec3(value), end * speed)
        ->SetUnscaled()
        ->SetId(Id());
}

void UI_TweenScaleUnscaled::ResetTween() {
    // The tween goes first, or its next step would overwrite the restored scale.
    engine::Tweens::Kill(Id());
    Owner().SetLocalScale(initScale);
}

void RectSpinner::Describe(engine::TypeInfo<RectSpinner>& type) {
    type.Requires<engine::RectTransform>();
    type.Field("speed", &RectSpinner::speed);
}

void RectSpinner::OnUpdate() {
    // The small turn is multiplied onto the current rotation, so a tilt set elsewhere is kept; the
    // minus sign makes it clockwise.
    Owner().SetLocalRotation(Owner().LocalRotation() * About(-speed * engine::Time::Delta()));
}

void LoaderBulletFX::Describe(engine::TypeInfo<LoaderBulletFX>& type) {
    // OnEnable and SpawnHole use these references without a null test and rely on them being set.
    type.Field("Container", &LoaderBulletFX::Container).Required();
    type.Field("BulletTemplate", &LoaderBulletFX::BulletTemplate).Required();
    type.Field("TimeGap", &LoaderBulletFX::TimeGap);
    type.Field("StartDelay", &LoaderBulletFX::StartDelay);
    type.Field("BulletsToSpawn", &LoaderBulletFX::BulletsToSpawn);
    type.Field("BulletSprites", &LoaderBulletFX::BulletSprites);
    type.Field("BulletsContainer", &LoaderBulletFX::BulletsContainer).Required();
    type.Field("shotSoundSource", &LoaderBulletFX::shotSoundSource);
    type.Field("shotSounds", &LoaderBulletFX::shotSounds);
}

std::string LoaderBulletFX::Id() const {
    return "BulletFX" + std::to_string(Slot());
}

namespace {

// One generator shared by all instances; each OnEnable seeds it anew from the clock, so the holes
// differ from run to run.
engine::Random& HoleRandom() {
    static engine::Random random;
    return random;
}

}  // namespace

void LoaderBulletFX::OnEnable() {
    BulletTemplate->SetActive(false);
    DestroyFX();
    HoleRandom().Seed(
        static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    const engine::Ref<LoaderBulletFX> self(this);
    auto shots = engine::Tweens::NewSequence(self);
    // Shot number i, counted from 0, falls at StartDelay + i * TimeGap: with a delay of 1 s and a
    // gap of 0.1 s, seven shots fall from 1.0 to 1.6 s.
    for (int i = 0; i < BulletsToSpawn; ++i) {
        shots->AppendCallback([self] {
            if (self) self->SpawnHole();
        });
        shots->AppendInterval(TimeGap);
    }
    shots->SetUnscaled()->SetDelay(StartDelay)->SetId(Id());
}

void LoaderBulletFX::OnDisable() {
    if (!engine::Application::Exists()) return;
    engine::Tweens::Kill(Id());
    DestroyFX();
}

// Goes from the last child to the first, so that removing one cannot shift those still to be
// visited. The template may itself be a child of the container and is spared, as later holes are
// copied from it.
void LoaderBulletFX::DestroyFX() {
    if (!BulletsContainer) return;
    for (std::size_t i = BulletsContainer->ChildCount(); i-- > 0;) {
        auto child = BulletsContainer->Child(i);
        if (child != BulletTemplate) engine::Destroy(child);
    }
}

void LoaderBulletFX::SpawnHole() {
    auto hole = engine::CopyNode(*BulletTemplate, BulletsContainer);
    // With no sprites listed, the copy keeps the template's icon.
    if (auto image = hole->GetComponent<engine::UiImage>(); image && !BulletSprites.empty())
        image->icon = BulletSprites[static_cast<std::size_t>(
            HoleRandom().Range(0, static_cast<std::int32_t>(BulletSprites.size())))];
    // The point is picked in Container's own rectangle but applied as an anchored position under
    // BulletsContainer, so the two need to line up on screen.
    const engine::UiRect area = Container->Rect();
    if (auto box = hole->GetComponent<engine::RectTransform>())
        box->anchoredPosition = {HoleRandom().Range(area.min.x, area.Max().x),
                                 HoleRandom().Range(area.min.y, area.Max().y)};
    // The copy comes from a template that OnEnable switched off, so it must be switched on, and
    // only once its icon and place are set.
    hole->SetActive(true);
    // Ends the previous shot's tick before the new one starts; the sound below does the same.
    engine::Haptics::Stop();
    engine::Haptics::Play(engine::HapticPreset::Selection);
    if (shotSoundSource && !shotSounds.empty()) {
        engine::LogDebug("Playing Shot");
        shotSoundSource->Stop();
        shotSoundSource->PlayOneShot(shotSounds[static_cast<std::size_t>(
            HoleRandom().Range(0, static_cast<std::int32_t>(shotSounds.size())))]);
    }
}

void ZombiePointer::Describe(engine::TypeInfo<ZombiePointer>& type) {
    type.Field("pointer1", &ZombiePointer::pointer1);
    type.Field("pointer2", &ZombiePointer::pointer2);
    type.Field("pointerImg", &ZombiePointer::pointerImg).Required();
    type.Field("updateTime", &ZombiePointer::updateTime);
    type.Field("realtime", &ZombiePointer::realtime);
}

void ZombiePointer::OnUpdate() {
    // An icon that is neither picture turns into pointer1 at the first swap. The phase restarts
    // from zero, so each picture stays for at least updateTime.
    if (phase > updateTime) {
        pointerImg->icon = pointerImg->icon == pointer1 ? pointer2 : pointer1;
        phase = 0;
    }
    phase += realtime ? engine::Time::UnscaledDelta() : engine::Time::Delta();
}

void GameplayTipImages::Describe(engine::TypeInfo<GameplayTipImages>& type) {
    type.Field("StageEnd", &GameplayTipImages::StageEnd);
    type.Field("GemConversion", &GameplayTipImages::GemConversion);
    type.Field("ChestOpen", &GameplayTipImages::ChestOpen);
    type.Field("GiftBox", &GameplayTipImages::GiftBox);
    type.Field("PowerupPickup", &GameplayTipImages::PowerupPickup);
    type.Field("PowerupActivation", &GameplayTipImages::PowerupActivation);
    type.Field("ChestCollect", &GameplayTipImages::ChestCollect);
}

}  // namespace game

#pragma once
#include "engine/base/curve.h"
#include "engine/scene/component.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

namespace engine {
class AudioClip;
class AudioSource;
class RectTransform;
class UiImage;
class UiText;
}  // namespace engine

namespace game {

/// A notification's shake: after a short wait it rocks to either side twice and back, rests a
/// moment and does it again, `Loops` times (-1: until disabled). It rests upright when disabled.
class ShakeAnimation : public engine::Component {
public:
    static void Describe(engine::TypeInfo<ShakeAnimation>& type);
    int Loops = -1;
    float RotateTime = 0.5f;
    float RotateValue = 10;
    float StartDelay = 0.2f;
    float TimeGapAfterRotate = 0.2f;

    void KillAnimation();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void StartShake();
    std::string Id(const char* name) const;
};

/// Breathes its scale between two sizes, on real time.
class ScalePulser : public engine::Component {
public:
    static void Describe(engine::TypeInfo<ScalePulser>& type);
    glm::vec3 defaultScale{1};
    glm::vec3 minScale{0.8f};
    glm::vec3 maxScale{1.2f};
    /// Radians a second.
    float speed = 5;
    bool animating = true;

protected:
    void OnUpdate() override;

private:
    float phase = 0;
};

/// A text that fades in and out without end (a "tap to continue").
class BlinkText : public engine::Component {
public:
    static void Describe(engine::TypeInfo<BlinkText>& type);
    /// Alpha a second, on game time.
    float blinkSpeed = 1;

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    engine::Ref<engine::UiText> text;
    bool increase = true;
};

/// Grows (or shrinks) along a curve over the curve's length times `speed`, on real time: a
/// reward's pop while the game stands still.
class UI_TweenScaleUnscaled : public engine::Component {
public:
    static void Describe(engine::TypeInfo<UI_TweenScaleUnscaled>& type);
    engine::Curve animCurve = engine::Curve::Linear(0, 1, 1, 1);
    float speed = 1;
    bool playAtAwake = false;

    void Play();
    void ResetTween();

protected:
    void OnCreate() override;

private:
    std::string Id() const;
    glm::vec3 initScale{1};
};

/// Turns clockwise without end, on game time.
class RectSpinner : public engine::Component {
public:
    static void Describe(engine::TypeInfo<RectSpinner>& type);
    /// Degrees a second.
    float speed = 2;

protected:
    void OnUpdate() override;
};

/// The loading screen's bullet holes: after a wait they are shot one by one at random places of
/// their area, each with a tick of the phone and a shot.
class LoaderBulletFX : public engine::Component {
public:
    static void Describe(engine::TypeInfo<LoaderBulletFX>& type);
    engine::Ref<engine::RectTransform> Container;
    engine::Ref<engine::Node> BulletTemplate;
    float TimeGap = 0;
    float StartDelay = 1;
    int BulletsToSpawn = 7;
    std::vector<std::string> BulletSprites;
    engine::Ref<engine::Node> BulletsContainer;
    engine::Ref<engine::AudioSource> shotSoundSource;
    std::vector<std::shared_ptr<engine::AudioClip>> shotSounds;

    /// Takes the holes away.
    void DestroyFX();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void SpawnHole();
    std::string Id() const;
};

/// A pointer of two pictures that swap every `updateTime` seconds.
class ZombiePointer : public engine::Component {
public:
    static void Describe(engine::TypeInfo<ZombiePointer>& type);
    std::string pointer1, pointer2;
    engine::Ref<engine::UiImage> pointerImg;
    float updateTime = 0.5f;
    bool realtime = false;

protected:
    void OnUpdate() override;

private:
    float phase = 0;
};

/// The pictures of the gameplay tips that the game manager hands to its tips.
class GameplayTipImages : public engine::Component {
public:
    static void Describe(engine::TypeInfo<GameplayTipImages>& type);
    std::string StageEnd, GemConversion, ChestOpen, GiftBox, PowerupPickup, PowerupActivation, ChestCollect;
};

}  // namespace game

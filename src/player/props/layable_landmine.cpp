#include "player/props/layable_landmine.h"
#include "flow/feedback/feedback.h"

#include "actors/core/actor.h"
#include "core/random/util_random.h"
#include "enemies/crowd_control.h"
#include "engine/audio/audio_source.h"
#include "engine/content/type_info.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "flow/feedback/pooled_particle_effect.h"
#include "flow/manager/game_registry.h"

#include <algorithm>
#include <cmath>

namespace game {

void LayableLandmine::Describe(engine::TypeInfo<LayableLandmine>& type) {
    type.Field("DamageTag", &LayableLandmine::DamageTag);
    type.Field("Countdown", &LayableLandmine::Countdown);
    type.Field("PreCountdown", &LayableLandmine::PreCountdown);
    type.Field("Damage", &LayableLandmine::Damage);
    type.Field("Radius", &LayableLandmine::Radius).NonZero();
    type.Field("Falloff", &LayableLandmine::Falloff);
    type.Field("PushForce", &LayableLandmine::PushForce);
    type.Field("RadiusMarker", &LayableLandmine::RadiusMarker);
    type.Field("TriggerSound", &LayableLandmine::TriggerSound);
    type.Field("ExplosionSound", &LayableLandmine::ExplosionSound);
    type.Field("BeeperSource", &LayableLandmine::BeeperSource);
    type.Field("Tickers", &LayableLandmine::Tickers);
}

void LayableLandmine::OnTriggerEnter(engine::Collider& other) {
    if (triggered || !IsTileActive() || !IsRunning) return;
    if (!other.Owner().GetComponent<Actor>()) return;
    const glm::vec3 at = Owner().WorldPosition();
    if (GMgr && !TriggerSound.clips.empty()) GMgr->View().Play(&TriggerSound, at, 1);
    triggered = true;
    countdown = Countdown;
    preCountdown = PreCountdown;
    if (RadiusMarker) {
        RadiusMarker->SetLocalScale(glm::vec3(Radius));
        RadiusMarker->SetActive(true);
    }
}

bool LayableLandmine::BlinkOn(float countdownLeft) {
    const float period = countdownLeft > 1 ? 0.5f : 0.25f;
    const float threshold = countdownLeft > 1 ? 0.45f : 0.2f;
    const float phase = std::clamp(countdownLeft - std::floor(countdownLeft / period) * period, 0.0f, period);
    return phase > threshold;
}

void LayableLandmine::InternalUpdate() {
    ActorProp::InternalUpdate();
    if (!triggered || countdown <= 0) return;
    const float dt = engine::Time::Delta();
    if (preCountdown > 0) {
        preCountdown -= dt;
        return;
    }
    if (const bool on = BlinkOn(countdown); on != flashOn) {
        for (const auto& ticker : Tickers)
            if (ticker) ticker->SetActive(on);
        if (on && BeeperSource) BeeperSource->Play();
        flashOn = on;
    }
    countdown -= dt;
    if (countdown <= 0) Explode();
}

void LayableLandmine::Explode() {
    const glm::vec3 at = Owner().WorldPosition();
    if (GMgr) {
        if (auto crowd = GMgr->Crowd<CrowdControl>())
            crowd->Explosion(at, Radius, Damage, DamageOrigin::Environment, DamageTag, PushForce, Falloff,
                             Team::Neutral, nullptr, nullptr, true, false, cameraShakeDefinition);
        if (ParticleEffectPool* pool = GMgr->MineExplosionPool.Get())
            if (auto effect = pool->Spawn(at, false))
                effect->Owner().SetLocalScale(glm::vec3(1.5f));  // a pooled burst is reused: no growing
        Feedback& view = GMgr->View();
        if (!ExplosionSound.clips.empty()) view.Play(&ExplosionSound, at, 1);
        view.Scorch(at, 2);
        view.Chunks(at, 0.1f, Util::EngineRange(5, 10));
    }
    engine::Destroy(engine::Ref<engine::Object>(&Owner()));
}

ENGINE_REGISTER(LayableLandmine, ActorProp);

}  // namespace game

/*
 * Takes a mine from the step that arms it to the blast that removes it. The trigger callback arms
 * the fuse, the frame update burns it, and the frame in which the fuse reports its end sets off
 * the blast and destroys the mine's node. Fuse and blast hold no rule about who may arm a mine;
 * that is left to the class that owns them.
 */
#include "player/props/landmine.h"

#include "actors/core/actor.h"
#include "core/random/util_random.h"
#include "enemies/crowd_control.h"
#include "engine/audio/audio_source.h"
#include "engine/content/type_info.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "flow/feedback/feedback.h"
#include "flow/feedback/pooled_particle_effect.h"
#include "flow/manager/game_registry.h"

#include <algorithm>
#include <cmath>

namespace game {

// The crowd and the burst pool are each optional: without one of them the rest of the blast still
// plays. A null registry drops the whole blast, its damage included.
void MineBlast::At(GameRegistry* registry, glm::vec3 at) const {
    if (!registry) return;
    if (auto crowd = registry->Crowd<CrowdControl>())
        crowd->Explosion(at, radius, damage, DamageOrigin::Environment, damageTag, pushForce, falloff, team,
                         nullptr, nullptr, true, false, cameraShake);
    if (ParticleEffectPool* pool = registry->MineExplosionPool.Get())
        if (auto effect = pool->Spawn(at, false))
            effect->Owner().SetLocalScale(glm::vec3(1.5f));  // a pooled burst is reused: no growing
    Feedback& view = registry->View();
    if (!sound.clips.empty()) view.Play(&sound, at, 1);
    view.Scorch(at, 2);
    view.Chunks(at, 0.1f, Util::EngineRange(5, 10));
}

bool MineBlinkOn(float countdownLeft) {
    const float period = countdownLeft > 1 ? 0.5f : 0.25f;
    const float threshold = countdownLeft > 1 ? 0.45f : 0.2f;
    // The time left falls, so the part of a period above the threshold is its beginning. With 1.98
    // s left the phase is 1.98 - 1.5 = 0.48, above 0.45, and the lights are on; with 1.9 s left it
    // is 0.4 and they are off.
    const float phase = std::clamp(countdownLeft - std::floor(countdownLeft / period) * period, 0.0f, period);
    return phase > threshold;
}

void MineFuse::Arm(float countdownTime, float preCountdownTime, float radius,
                   const engine::Ref<engine::Node>& radiusMarker) {
    triggered = true;
    countdown = countdownTime;
    preCountdown = preCountdownTime;
    if (radiusMarker) {
        radiusMarker->SetLocalScale(glm::vec3(radius));
        radiusMarker->SetActive(true);
    }
}

bool MineFuse::Burn(float dt, const std::vector<engine::Ref<engine::Node>>& tickers,
                    const engine::Ref<engine::AudioSource>& beeper) {
    // A burnt-out fuse stops here, so true comes back in one frame only, even if updates go on
    // after the blast.
    if (!triggered || countdown <= 0) return false;
    // Time left over when the wait ends is not carried into the countdown, which starts in the
    // next frame.
    if (preCountdown > 0) {
        preCountdown -= dt;
        return false;
    }
    // Acts on a change alone: the beep starts when the lights go on, not again in each frame they
    // stay on.
    if (const bool on = MineBlinkOn(countdown); on != flashOn) {
        for (const auto& ticker : tickers)
            if (ticker) ticker->SetActive(on);
        if (on && beeper) beeper->Play();
        flashOn = on;
    }
    countdown -= dt;
    return countdown <= 0;
}

void Landmine::Describe(engine::TypeInfo<Landmine>& type) {
    type.Field("DamageTag", &Landmine::DamageTag);
    type.Field("Damage", &Landmine::Damage);
    type.Field("damageTeam", &Landmine::damageTeam);
    type.Field("Countdown", &Landmine::Countdown);
    type.Field("PreCountdown", &Landmine::PreCountdown);
    type.Field("Radius", &Landmine::Radius).NonZero();
    type.Field("Falloff", &Landmine::Falloff);
    type.Field("PushForce", &Landmine::PushForce);
    type.Field("RadiusMarker", &Landmine::RadiusMarker);
    type.Field("TriggerSound", &Landmine::TriggerSound);
    type.Field("ExplosionSound", &Landmine::ExplosionSound);
    type.Field("BeeperSource", &Landmine::BeeperSource);
    type.Field("Tickers", &Landmine::Tickers);
}

void Landmine::OnTriggerEnter(engine::Collider& other) {
    // Arming a second time would restart the countdown.
    if (fuse.triggered || !IsTileActive()) return;
    const engine::Ref<Actor> actor = other.Owner().GetComponent<Actor>();
    if (!actor || actor->GetTeam() == damageTeam) return;
    const glm::vec3 at = Owner().WorldPosition();
    if (GMgr && !TriggerSound.clips.empty()) GMgr->View().Play(&TriggerSound, at, 1);
    fuse.Arm(Countdown, PreCountdown, Radius, RadiusMarker);
}

void Landmine::InternalUpdate() {
    WorldComponent::InternalUpdate();
    if (fuse.Burn(engine::Time::Delta(), Tickers, BeeperSource)) Explode();
}

void Landmine::Explode() {
    // The blast holds references to this mine's fields, so it has to be done before the node is
    // destroyed.
    MineBlast{Damage,        DamageTag, Radius, Falloff, PushForce, damageTeam, cameraShakeDefinition,
              ExplosionSound}
        .At(GMgr.Get(), Owner().WorldPosition());
    engine::Destroy(engine::Ref<engine::Object>(&Owner()));
}

ENGINE_REGISTER(Landmine, WorldComponent);

}  // namespace game

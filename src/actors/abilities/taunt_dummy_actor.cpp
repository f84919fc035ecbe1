#include "actors/abilities/taunt_dummy_actor.h"

#include "enemies/crowd_control.h"
#include "engine/content/type_info.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "flow/feedback/feedback.h"
#include "flow/feedback/pooled_particle_effect.h"
#include "flow/manager/game_registry.h"

namespace game {

namespace {

/// How long an armed decoy stands, hidden, after it blew up.
constexpr float AfterExplosionSeconds = 1.5f;
/// Where `phase` is parked once the lifetime ran out, so that it never runs out again.
constexpr float SpentPhase = -1000;

}  // namespace

void TauntDummyActor::Describe(engine::TypeInfo<TauntDummyActor>& type) {
    type.Field("dummyLifetime", &TauntDummyActor::dummyLifetime);
    type.Field("explodeOnDeath", &TauntDummyActor::explodeOnDeath);
    type.Field("deathDamage", &TauntDummyActor::deathDamage);
    type.Field("radius", &TauntDummyActor::radius);
    type.Field("pushForce", &TauntDummyActor::pushForce);
    type.Field("falloff", &TauntDummyActor::falloff);
    type.Field("explosionSound", &TauntDummyActor::explosionSound);
    type.Field("bodyObj", &TauntDummyActor::bodyObj);
    type.Field("explosionEffect", &TauntDummyActor::explosionEffect);
}

void TauntDummyActor::ArmDummy(const DamageBlock& damage, float pradius, float ppushForce, float lifetime) {
    deathDamage = damage;
    radius = pradius;
    pushForce = ppushForce;
    dummyLifetime = lifetime;
    explodeOnDeath = true;
}

void TauntDummyActor::InternalUpdate() {
    Actor::InternalUpdate();
    if (phase >= dummyLifetime) {
        HandleDeath();
        phase = SpentPhase;
    }
    phase += engine::Time::Delta();
}

// A decoy whose time ran out waits a moment before it is gone; a kill in that moment must not
// blow it up a second time, so its death is handled once and it can no longer be hurt.
void TauntDummyActor::HandleDeath() {
    if (died) return;
    died = true;
    Health = 0;
    Actor::HandleDeath();
    StartRoutine(DeathRoutine());
}

void TauntDummyActor::Explode() {
    if (bodyObj) bodyObj->SetActive(false);
    if (radius > 0) {
        if (CrowdControl* crowd = Crowd.Get())
            crowd->Explosion(Owner().WorldPosition(), radius, deathDamage, DamageOrigin::DeathExplosion,
                             "dummy-death", pushForce, falloff, Team::Good, nullptr, nullptr, true, false,
                             cameraShakeDefinition);
        if (explosionEffect) {
            explosionEffect->PoolInitialize();
            explosionEffect->PoolStart();
        }
        Feedback::Of(GMgr).Play(&explosionSound, Owner().WorldPosition(), 1);
    }
}

engine::Routine TauntDummyActor::DeathRoutine() {
    if (explodeOnDeath) {
        Explode();
        IsValidTarget = false;
        co_await engine::Seconds(AfterExplosionSeconds);
    } else {
        co_await engine::NextFrame();
    }
    engine::Destroy(GetNode());
}

ENGINE_REGISTER(TauntDummyActor, Actor);

}  // namespace game

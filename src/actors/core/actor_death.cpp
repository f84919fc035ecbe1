// How an actor's life ends and comes back: the kill with its counters and its ways to leave the
// screen, the silent removal, healing, and resurrection.
#include "actors/core/actor.h"
#include "actors/core/actor_detail.h"
#include "core/physics_layers.h"
#include "enemies/crowd_control.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_system.h"
#include "engine/base/numeric.h"
#include "engine/base/random.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/particles.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/falling_body.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "flow/feedback/feedback.h"
#include "flow/feedback/pooled_particle_effect.h"
#include "flow/manager/game_registry.h"
#include "flow/session/current_run.h"
#include "flow/session/play_session.h"
#include "player/player_controller.h"
#include "player/weapons/weapon_controller.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>

namespace game {
namespace {

// Ends an actor's life, decides what becomes of its body, and restores health or life. Deaths by
// damage and by KillBy run through InternalKill, which does the bookkeeping and then lets Depart
// shatter, burn, burst or ragdoll the body from the hit data gathered earlier; Suicide takes a
// shorter path without counters or Depart. Healing over time and poison wait in two queues that
// death clears. Resurrect turns back on what death switched off. InsideUnitSphere supplies the
// ragdoll scatter by drawing points in a cube until one lies within the sphere.
glm::vec3 InsideUnitSphere() {
    for (;;) {
        const float x = actor_detail::SharedRandom().Range(-1.0f, 1.0f);
        const float y = actor_detail::SharedRandom().Range(-1.0f, 1.0f);
        const float z = actor_detail::SharedRandom().Range(-1.0f, 1.0f);
        if (x * x + y * y + z * z <= 1) return {x, y, z};
    }
}

/// The burst of a body that shatters or falls to cinders, at its feet and as big as the body: the
/// directional one flies along a blow that has a horizontal direction, the plain one otherwise.
void PlayDepartureBurst(const engine::Ref<ParticleEffectPool>& plain,
                        const engine::Ref<ParticleEffectPool>& along, glm::vec3 ground, float scale,
                        glm::vec3 blow) {
    const glm::vec3 flat(blow.x, 0, blow.z);
    // The squared length is compared, so the horizontal part must be longer than 1. That also
    // guarantees a non-zero vector for the normalize below.
    const bool directional = glm::dot(flat, flat) > 1;
    ParticleEffectPool* pool = directional ? along.Get() : plain.Get();
    if (!pool) return;
    engine::Ref<PooledParticleEffect> effect = pool->Spawn(ground, false);
    if (!effect) return;
    effect->Owner().SetLocalScale(glm::vec3(scale));
    if (directional)
        effect->Owner().SetLocalRotation(glm::quatLookAtLH(glm::normalize(flat), glm::vec3(0, 1, 0)));
}

}  // namespace

// Callers have already established that the actor dies here. The order matters: the body may be
// destroyed in Depart, so counters, crowd and registry are dealt with before it.
void Actor::InternalKill(Actor* shooter, DamageOrigin origin, DamageSource source,
                         const std::string& damageTag) {
    // A deadly hit can leave Health negative; it is set to 0 before the callback, so the shooter's
    // code sees a dead actor and a nested KillBy returns at once.
    Health = 0;
    if (shooter) shooter->KillCallback(*this);
    SetTarget(nullptr);
    SetSecondaryTarget(nullptr);
    if (characterController) characterController->SetEnabled(false);
    if (type != ActorType::Player)
        if (auto crowd = Crowd.Get()) crowd->Unregister(*this);
    actor_detail::StopEmitting(onFireEffect, false);
    // Wakes a disabled animator first, because HandleDeath is about to start the death animation
    // on it.
    AnimatorDeath();
    HandleDeath();
    if (PlaySession* session = RunSession()) {
        CountInAccount(session->CounterKillPrefix + BaseTag + "." + DamageOriginName(origin) + "." +
                       damageTag);
        if (origin == DamageOrigin::WeaponDirect) session->RegisterFirstZombieKill();
    }
    if (type != ActorType::Player) {
        Unregister();
    } else if (auto* player = dynamic_cast<PlayerController*>(this)) {
        player->KilledBy = damageTag;
    }
    Depart(source);
    // Shattered and combusted bodies have played their own sound and set hasExploded, so the death
    // sounds are left to the other endings.
    if (!hasExploded) Feedback::Of(GMgr).Play(&deathSounds, TargetingCenter);
}

// Picks one ending, in the order frozen, burning, blown apart, ragdoll. Frozen and burning bodies
// return early and never reach the last two.
void Actor::Depart(DamageSource source) {
    const bool destroyable = instantDestroyable && type != ActorType::DestructableProp;
    if (IsFrozen()) {
        if (destroyable) {
            const float height = ActorSizeUtils::HeightScale(sizeClass);
            if (GMgr) {
                PlayDepartureBurst(GMgr->IceShatterEffect, GMgr->DirectionalIceShatterEffect,
                                   GroundPosition(), height, damageVector);
                GMgr->View().Dust(GroundPosition() + glm::vec3(0, 0.05f, 0), height * 3, IceShatterColor);
            }
            Feedback::Of(GMgr).PlayVaried(StockSound::Shatter, TargetingCenter, 0.85f, 1.0f);
            if (const PlaySession* session = RunSession())
                CountInAccount(session->CounterSpecialPrefix + "shatter." + BaseTag);
            hasExploded = true;
            RemoveBody();
        } else {
            // A body that can't be shattered is thawed instead, and AnimatorDeath is tried again
            // now that the freeze no longer holds the animator.
            frozenOverride = false;
            freezeLength = 0;
            AnimatorDeath();
        }
        return;
    }
    if (IsOnFire()) {
        if (destroyable) {
            if (GMgr)
                PlayDepartureBurst(GMgr->FireCinderEffect, GMgr->DirectionalCinderEffect, GroundPosition(),
                                   ActorSizeUtils::HeightScale(sizeClass), damageVector);
            Feedback::Of(GMgr).PlayVaried(StockSound::Combust, TargetingCenter, 0.4f, 0.5f);
            if (const PlaySession* session = RunSession())
                CountInAccount(session->CounterSpecialPrefix + "combust." + BaseTag);
            hasExploded = true;
            RemoveBody();
        }
        return;
    }
    // The damage gathered over the actor's life counts, not just the last hit: with a threshold of
    // 0.5 and 200 maximum health, the body bursts from 100 points on.
    if (destroyable &&
        static_cast<float>(damageAccumulator) >= explodeThreshold * static_cast<float>(MaxHealth())) {
        // A body blown apart: a burst of blood, with gibs, along the blow, and a stain below it.
        const float height = ActorSizeUtils::HeightScale(sizeClass);
        const glm::vec3 flat(damageVector.x, 0, damageVector.z);
        const glm::vec3 direction = glm::dot(flat, flat) > 1 ? glm::normalize(flat) : glm::vec3(0);
        if (GMgr) {
            GMgr->View().SplatterBurst(TargetingCenter, gibsOnExplode, direction, height * 2);
            // The stain's size lies halfway between the body's height and 1, doubled, so small
            // bodies still leave a visible mark: height 0.5 gives 1.5 and height 2 gives 3.
            GMgr->View().Stain(TargetingCenter, (height + (1 - height) * 0.5f) * 2);
        }
        RemoveBody();
        return;
    }
    if (ragdollBodies.empty()) return;
    // damageVector stays zero if no hit had a push force; the direction of the last hit is used
    // then.
    const glm::vec3 force =
        glm::dot(damageVector, damageVector) < 1e-10f ? lastDamageDirection : damageVector;
    const float boost =
        source == DamageSource::Explosion ? actor_detail::SharedRandom().Range(5.0f, 15.0f) : 0;
    DoStuff(lastDamagePoint, force, boost);
}

// A player's node has to survive for a resurrection, so only its renderers are hidden, and
// Resurrect shows them again. Other actors are destroyed with their node.
void Actor::RemoveBody() {
    if (type != ActorType::Player) {
        engine::Destroy(GetNode());
        return;
    }
    for (const auto& renderer : renderers)
        if (renderer) renderer->SetEnabled(false);
}

void Actor::KillBy(Actor* killer, DamageOrigin origin, DamageSource source, const std::string& damageTag) {
    // Keeps a dead actor from being killed, and counted, a second time.
    if (Health <= 0) return;
    Health = 0;
    InternalKill(killer, origin, source, damageTag);
}

void Actor::NeutralKill() {
    KillBy(nullptr, DamageOrigin::Environment, DamageSource::Self, "neutral-kill");
}

// Removes the actor without a killer: there is no callback, kill counter, death sound or Depart,
// so the body neither bursts nor turns into a ragdoll here.
void Actor::Suicide() {
    if (Health <= 0) return;
    Health = 0;
    if (characterController) characterController->SetEnabled(false);
    if (type != ActorType::Player)
        if (auto crowd = Crowd.Get()) crowd->Unregister(*this);
    AnimatorDeath();
    HandleDeath();
    if (type != ActorType::Player) Unregister();
}

// Only switches a disabled animator back on. Resurrect uses it as well, for an animator that was
// stopped while the actor was frozen.
void Actor::AnimatorDeath() {
    if (modelAnimator && !modelAnimator->Enabled() && IsAnimated()) modelAnimator->SetEnabled(true);
}

// The cleanup shared by InternalKill and Suicide. The queues go first, so healing still waiting
// can't be paid out to a dead actor.
void Actor::HandleDeath() {
    ClearHealthQueues();
    if (!speech.empty()) Feedback::Of(GMgr).EndSpeech(Owner());
    speech.clear();
    tooltipDelay = 0;
    previouslyVisible = true;
    if (silhouetteRenderer) silhouetteRenderer->SetEnabled(false);
    SetTarget(nullptr);
    SetSecondaryTarget(nullptr);
    // Only actors with a death animation are handed to the crowd for decay.
    if (animHasDead) {
        PlayDeathAnimation();
        if (auto crowd = Crowd.Get()) crowd->StartDecay(*this);
    }
    for (const auto& collider : additionalColliders)
        if (collider) collider->SetEnabled(false);
}

void Actor::PlayDeathAnimation() {
    if (!modelAnimator) return;
    // A list of death states takes precedence, with one picked at random; the bool parameter is
    // the fallback. Resurrect resets that parameter.
    if (apDeadStates && !apDeadStates->empty()) {
        const auto& states = *apDeadStates;
        const int32_t which = actor_detail::SharedRandom().Range(0, static_cast<int32_t>(states.size()));
        modelAnimator->CrossFade(states[static_cast<std::size_t>(which)], 0.15f, 0);
    } else if (HasParameter(apDead)) {
        modelAnimator->SetBool(apDead, true);
    }
}

// Turns the body into a ragdoll: animator and controller are switched off first so they no longer
// drive it, then the colliders and bodies are released and pushed.
void Actor::DoStuff(glm::vec3 point, glm::vec3 force, float explosionBoost) {
    ragdollStarted = true;
    if (modelAnimator) modelAnimator->SetEnabled(false);
    if (characterController) characterController->SetEnabled(false);
    // Caps the length of the force at 10 and keeps its direction: (30, 0, 40) has length 50 and
    // becomes (6, 0, 8). Weaker forces pass unchanged.
    if (glm::dot(force, force) > 100) force = glm::normalize(force) * 10.0f;
    (void)point;
    const int32_t ragdollLayer = RuntimeConstants::Layers().RagdollLayer;
    for (const auto& collider : ragdollColliders) {
        if (!collider) continue;
        collider->Owner().layer = ragdollLayer;
        collider->SetEnabled(true);
    }
    for (const auto& body : ragdollBodies) {
        if (!body) continue;
        body->isKinematic = false;
        body->SetEnabled(true);
        // The random part is drawn anew for each body, so the limbs don't all fly the same way. An
        // explosion adds an upward push below.
        body->AddImpulse(force + InsideUnitSphere() * 2.0f);
        if (explosionBoost > 0) body->AddImpulse(glm::vec3(0, explosionBoost, 0));
    }
}

// Instant healing changes Health now and is counted in the session; healing over time only fills
// HealingQueue and isn't counted here.
void Actor::Heal(int32_t hp, bool overtime, bool showVFX) {
    if (hp <= 0 || !Alive()) return;
    const int32_t maxHealth = MaxHealth();
    if (!overtime) {
        if (Health < maxHealth && healingEffect && showVFX) healingEffect->Emit(10);
        const int32_t before = Health;
        Health = std::min(Health + hp, maxHealth);
        if (PlaySession* session = RunSession())
            session->IncrementHealingDone(std::min(hp, maxHealth - before));
        return;
    }
    HealingQueue += hp;
    // The queue never promises more than is missing: at 70 of 100 health with 20 queued, adding 30
    // leaves 30 in the queue, not 50.
    if (Health + HealingQueue > maxHealth) HealingQueue = maxHealth - Health;
    if (healingEffect && HealingQueue > 0 && showVFX) {
        actor_detail::StartEmitting(healingEffect, true);
        healingEffect->Emit(10);
    }
}

// Gives back only health that poison took: with 8 in the queue, healing 5 restores 5 and leaves 3,
// while healing 20 restores 8.
void Actor::HealPoison(int32_t hp) {
    if (hp <= 0 || Health <= 0 || PoisonQueue <= 0) return;
    const int32_t back = std::min(hp, PoisonQueue);
    PoisonQueue -= back;
    Health = std::min(Health + back, MaxHealth());
}

void Actor::FlushHealthQueues() {
    // Pays out both queues at once, up to the maximum: 40 health with 10 healing and 20 poison
    // waiting becomes 70. The queues must be emptied afterwards, or they would be paid twice.
    Health = std::min(MaxHealth(), Health + HealingQueue + PoisonQueue);
    ClearHealthQueues();
}

void Actor::ClearHealthQueues() {
    HealingQueue = 0;
    PoisonQueue = 0;
    actor_detail::StopEmitting(healingEffect, true);
}

// Can't kill: a fraction of 0 still leaves 1 health. The fraction is clamped to 0 to 1, and dead
// actors are ignored.
void Actor::SetHealthFraction(float fraction) {
    if (!Alive()) return;
    Health =
        std::max(1, engine::RoundToInt(std::clamp(fraction, 0.0f, 1.0f) * static_cast<float>(MaxHealth())));
}

void Actor::Resurrect(float timedInvul, float healthFraction) {
    // The stats must exist before MaxHealth is used on the next line.
    if (!CurrentStats) RecalculateStats(true);
    Health = engine::ToInt32(static_cast<float>(MaxHealth()) * healthFraction);
    fireDmgMax = 0;
    fireDmgMin = 0;
    fireCooldown = 0;
    actor_detail::StopEmitting(onFireEffect, false);
    iceDamageCumulative = 0;
    freezeLength = 0;
    // Called after the ice values are reset, so the freeze no longer stands in the way of
    // restarting the animator.
    AnimatorDeath();
    if (characterController) characterController->SetEnabled(true);
    for (const auto& renderer : renderers)
        if (renderer) renderer->SetEnabled(true);
    if (timedInvul > 0) {
        invulnerable = true;
        timedInvulnerability = timedInvul;
    }
    if (modelAnimator && HasParameter(apDead)) modelAnimator->SetBool(apDead, false);
    // Movement is blocked from here, with resurrectionMoveCooldown holding the length of the
    // block.
    specialMovementBlock = true;
    resurrectionMoveCooldown = resurrectionBlockTime;
    if (generalDamagable)
        if (auto crowd = Crowd.Get()) crowd->RegisterHealthBarFor(*this);
    if (weapon) weapon->Interrupt();
    // Runs last, so the hook finds health, controller, renderers and weapon already restored.
    InternalResurrect();
}

// Only x and z of the target are used; the actor is always placed at height 0.
void Actor::TeleportTo(glm::vec3 position) {
    // Both states are remembered because either component may already be off, as the controller of
    // a dead actor is; teleporting must not switch it on.
    const bool controllerOn = characterController && characterController->Enabled();
    const bool animatorOn = modelAnimator && modelAnimator->Enabled();
    if (characterController) characterController->SetEnabled(false);
    if (modelAnimator) modelAnimator->SetEnabled(false);
    const glm::vec3 placed{position.x, 0, position.z};
    Owner().SetWorldPosition(placed);
    // Kept equal to the new position, so the jump doesn't appear as a distance covered since the
    // last stored position.
    lastCharacterPosition = placed;
    UpdateMarkers();
    UpdateTiling(true);
    if (characterController) characterController->SetEnabled(controllerOn);
    if (modelAnimator) modelAnimator->SetEnabled(animatorOn);
}

}  // namespace game

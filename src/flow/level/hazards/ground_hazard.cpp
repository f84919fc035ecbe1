/*
 * Hurts actors in ticks and gives an effect to those who step in, until the hazard fades out and
 * destroys its node. With myCollider set, the trigger events keep the list of actors that Tick
 * hurts; without it, Tick scans the crowd by radius. InternalUpdate drives the lifetime, the
 * growth and the ticks. Once neutralized is set, ticks and new effects stop. Each applied effect
 * is kept with its actor, so that leaving, fading or destruction can cancel it.
 */
#include "flow/level/hazards/ground_hazard.h"
#include "engine/audio/audio_system.h"
#include "flow/feedback/feedback.h"

#include "actors/core/actor.h"
#include "core/random/util_random.h"
#include "effects/actor_effect.h"
#include "enemies/crowd_control.h"
#include "enemies/zombie_ai.h"
#include "enemies/zombie_controller.h"
#include "engine/audio/audio_clip.h"
#include "engine/camera/impulse.h"
#include "engine/content/type_info.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/particles.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "flow/manager/game_registry.h"
#include "flow/session/current_run.h"

#include <algorithm>

namespace game {
namespace {

/// Crowd scans find the good and the bad side, never the neutral one.
constexpr int32_t kGoodAndBad = 1;
/// Where the fade starts and ends: the surfaces are whole up to 0 and gone from 1.
constexpr float kFadeStart = -0.1f;
constexpr float kFadeEnd = 1.1f;
/// How long one hit keeps the hazard's mess flying: a little over a tick, so that a body held in it
/// keeps it going.
constexpr float kEmissionTime = 0.4f;

/// A surface's own colour with its alpha scaled for the fade's phase.
void FadeSurface(engine::MeshRenderer* surface, glm::vec4 color, float phase) {
    if (!surface) return;
    // The colour is a copy of the unfaded one, so calls do not build on each other: alpha 0.8 at
    // phase 0.25 becomes 0.6. Phases below 0 leave it whole.
    color.w *= 1 - std::clamp(phase, 0.0f, 1.0f);
    surface->MaterialInstance().SetColor("color", color);
}

}  // namespace

void GroundHazardController::Describe(engine::TypeInfo<GroundHazardController>& type) {
    type.Field("startRadius", &GroundHazardController::startRadius);
    type.Field("myCollider", &GroundHazardController::myCollider);
    type.Field("damageEnabled", &GroundHazardController::damageEnabled);
    type.Field("damageMin", &GroundHazardController::damageMin);
    type.Field("damageMax", &GroundHazardController::damageMax);
    type.Field("damageType", &GroundHazardController::damageType);
    type.Field("damageOrigin", &GroundHazardController::damageOrigin);
    type.Field("source", &GroundHazardController::source);
    type.Field("damageTag", &GroundHazardController::damageTag);
    type.Field("damageInterval", &GroundHazardController::damageInterval);
    type.Field("intervalFuzz", &GroundHazardController::intervalFuzz);
    type.Field("damageTeam", &GroundHazardController::damageTeam);
    type.Field("damageHeight", &GroundHazardController::damageHeight);
    type.Field("givenEffect", &GroundHazardController::givenEffect);
    type.Field("effectTeam", &GroundHazardController::effectTeam);
    type.Field("mainParticleEffect", &GroundHazardController::mainParticleEffect);
    type.Field("auxParticleEffect", &GroundHazardController::auxParticleEffect);
    type.Field("damageEffect", &GroundHazardController::damageEffect);
    type.Field("burnSounds", &GroundHazardController::burnSounds);
    type.Field("outerRing", &GroundHazardController::outerRing);
    type.Field("innerSurface", &GroundHazardController::innerSurface);
    type.Field("innerOpaque", &GroundHazardController::innerOpaque);
    type.Field("innerMasked", &GroundHazardController::innerMasked);
    type.Field("particlesToStopEmitting", &GroundHazardController::particlesToStopEmitting);
    type.Field("fadeOutTime", &GroundHazardController::fadeOutTime);
    type.Field("additionalDestructionDelay", &GroundHazardController::additionalDestructionDelay);
    type.Field("cameraShakeDefinition", &GroundHazardController::cameraShakeDefinition);
}

void GroundHazardController::ScaleUp(float time) {
    scaleFactor = 0;
    Owner().SetLocalScale(glm::vec3(0));
    // A time of 2 grows the scale by 0.5 a second. A time of 0 or less gives a rate so high that
    // the next ordinary frame completes the growth, with no division by zero.
    upscaleSpeed = time > 0 ? 1 / time : 1e6f;
    // Restarts the lifetime. With fadeOutTime at 0 the hazard never fades by itself.
    fadeOutCountdown = fadeOutTime;
    if (damageEffect) damageEffect->Clear();
}

void GroundHazardController::OnTriggerEnter(engine::Collider& other) {
    engine::Ref<Actor> actor = other.Owner().GetComponent<Actor>();
    if (!actor) return;
    // Listed once however often it enters, so that a tick hurts it once. This comes before the
    // effect's tests because damage has its own switch and its own team.
    if (std::find(actorsInside.begin(), actorsInside.end(), actor) == actorsInside.end())
        actorsInside.push_back(actor);
    // effectTeam is the side that is spared, not the one that receives the effect; damageTeam
    // works the same way in Tick.
    if (!givenEffect || actor->team == effectTeam || neutralized) return;
    // Stepping in again replaces the effect of the last time: the effects never stack.
    auto earlier = std::find_if(appliedEffects.begin(), appliedEffects.end(),
                                [&](const auto& applied) { return applied.first == actor; });
    if (earlier != appliedEffects.end()) {
        // Copied out first, because erasing destroys the pair that holds the pointer. The entry is
        // gone before the cancel, so whatever the cancel sets off finds the list in order.
        const std::shared_ptr<ActorEffect> effect = earlier->second;
        appliedEffects.erase(earlier);
        CancelIfActive(effect);
    }
    appliedEffects.emplace_back(actor,
                                actor->ApplyEffect(givenEffect, 0, true, nullptr, glm::vec3(0, 1, 0), 1, 1));
    // Reached only after an effect was applied, so a hazard without givenEffect does not shake the
    // camera here.
    if (actor->type == ActorType::Player && cameraShakeDefinition && GMgr)
        GMgr->View().Shake(cameraShakeDefinition);
}

void GroundHazardController::OnTriggerExit(engine::Collider& other) {
    engine::Ref<Actor> actor = other.Owner().GetComponent<Actor>();
    if (!actor) return;
    std::erase(actorsInside, actor);
    if (!givenEffect) return;
    auto applied = std::find_if(appliedEffects.begin(), appliedEffects.end(),
                                [&](const auto& each) { return each.first == actor; });
    if (applied == appliedEffects.end()) return;
    const std::shared_ptr<ActorEffect> effect = applied->second;
    appliedEffects.erase(applied);
    CancelIfActive(effect);
}

void GroundHazardController::CancelIfActive(const std::shared_ptr<ActorEffect>& effect) {
    // A copy that ran out has stopped already: cancelling it would run its stop hook again, with
    // nobody to undo it on.
    if (effect && effect->IsActive) effect->CancelEffect();
}

void GroundHazardController::CancelAppliedEffects() {
    // Taken into a local list first: if a cancel led back into the trigger events, they would
    // otherwise change the list under this loop. The clear is needed because a moved-from vector
    // has no promised content.
    const auto applied = std::move(appliedEffects);
    appliedEffects.clear();
    for (const auto& [actor, effect] : applied)
        if (actor && actor->Alive()) CancelIfActive(effect);
}

void GroundHazardController::InternalUpdate() {
    if (!Enabled() || neutralized) return;
    const float dt = engine::Time::Delta();
    if (fadeOutTime > 0 && fadeOutCountdown > 0) {
        fadeOutCountdown -= dt;
        if (fadeOutCountdown <= 0) {
            // Set before the effects are cancelled, so that nobody stepping in now gets a new one.
            // It also makes the next update return at the top, so the fade starts only once.
            neutralized = true;
            CancelAppliedEffects();
            StartRoutine(FadeOutRoutine());
            return;
        }
    }
    // Both timers run ahead of the early returns below, so they keep counting while the hazard
    // grows or cools down.
    if (soundTimeout > 0) soundTimeout -= dt;
    if (emissionCountdown > 0) emissionCountdown -= dt;
    if (scaleFactor < 1) {
        // The clamp ends on exactly 1, which the tests for a finished pool depend on.
        scaleFactor = std::clamp(scaleFactor + dt * upscaleSpeed, 0.0f, 1.0f);
        Owner().SetLocalScale(glm::vec3(scaleFactor));
    }
    // The frame that uses up the cooldown does not tick; the next one does. With 0.01 left and a
    // frame of 0.016 the rest is -0.006, which is dropped when the next cooldown is drawn.
    if (cooldown > 0) {
        cooldown -= dt;
        return;
    }
    // No hurt while the pool grows: the first tick comes in the frame it is whole.
    if (scaleFactor < 1) return;
    Tick();
    // With an interval of 0.5 and a fuzz of 0.1, the next cooldown lies between 0.4 and 0.6
    // seconds, so hazards that start together drift apart.
    cooldown = Util::EngineRange(damageInterval - intervalFuzz, damageInterval + intervalFuzz);
}

void GroundHazardController::Tick() {
    if (myCollider) {
        for (std::size_t i = 0; i < actorsInside.size();) {
            Actor* actor = actorsInside[i].Get();
            // Gone and dead actors leave the list here, without waiting for an exit event. The
            // index stays put after an erase, because the next actor has moved into the same slot.
            if (!actor || !actor->Alive()) {
                actorsInside.erase(actorsInside.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            if (damageEnabled && actor->team != damageTeam) Hurt(*actor);
            ++i;
        }
        return;
    }
    if (!damageEnabled || !GMgr) return;
    auto crowd = GMgr->Crowd();
    if (!crowd) return;
    const glm::vec3 center = Owner().WorldPosition();
    // Only the first `found` entries of the cache belong to this scan.
    const int32_t found = crowd->ActorScan(center, startRadius, actorCache, kGoodAndBad);
    // A hit must also lie within startRadius of the feet, measured in all three axes. The warning
    // reaches further: with a radius of 3, actors are hurt below 3 while companions are warned
    // about 5.
    for (int32_t i = 0; i < found; ++i) {
        Actor* actor = actorCache[static_cast<std::size_t>(i)].Get();
        if (!actor) continue;
        if (actor->team != damageTeam && actor->Alive() &&
            glm::distance(center, actor->GroundPosition()) < startRadius)
            Hurt(*actor);
        // The player's companions keep out of it, hurt or not.
        if (auto* zombie = dynamic_cast<ZombieController*>(actor); zombie && zombie->team == Team::Good)
            if (ZombieAI* ai = zombie->AI()) ai->DangerWarningSphere(nullptr, center, startRadius + 2);
    }
}

void GroundHazardController::Hurt(Actor& actor) {
    const glm::vec3 feet = actor.GroundPosition();
    // The hit point takes x and z from the feet, but its height is damageHeight itself, not an
    // offset from the feet.
    actor.Damage(glm::vec3(feet.x, damageHeight, feet.z), glm::vec3(0, 1, 0), nullptr, &actor, Team::Neutral,
                 Util::EngineRange(damageMin, damageMax), false, damageType, source, damageOrigin, damageTag,
                 0);
    // Set rather than added to, so several hits in one tick still leave 0.4 seconds.
    emissionCountdown = kEmissionTime;
    if (damageEffect) {
        engine::EmitParams at;
        at.position = feet;
        damageEffect->Emit(at, 3);
    }
    // One timer serves all the actors: five hurt in the same tick make one sound. The wait comes
    // from the sounds' own generator, so it does not disturb the game's random.
    if (soundTimeout <= 0 && !burnSounds.empty()) {
        soundTimeout = engine::AudioSystem::Get().SoundRandom().Range(0.4f, 0.6f);
        if (GMgr) GMgr->View().Play(burnSounds, Owner().WorldPosition(), 1);
    }
}

engine::Routine GroundHazardController::FadeOutRoutine() {
    // Both colours are read once, before the loop overwrites them; reading them again each frame
    // would fade an already faded colour.
    const glm::vec4 innerColor =
        innerSurface ? innerSurface->MaterialInstance().GetColor("color") : glm::vec4(1);
    const glm::vec4 ringColor = outerRing ? outerRing->MaterialInstance().GetColor("color") : glm::vec4(1);
    static const std::string MaskThreshold = "_MaskThreshold";
    const auto mask = [this](float phase) {
        if (!fadeOutInstance) return;
        fadeOutInstance->MaterialInstance().SetFloat(MaskThreshold, phase);
        if (outerRing) outerRing->MaterialInstance().SetFloat(MaskThreshold, phase);
    };
    // Must be set before the first call of mask, which does nothing without it. Without an
    // innerSurface the ring's threshold stays untouched too, though its alpha still fades.
    fadeOutInstance = innerSurface;
    mask(kFadeStart);
    if (innerOpaque) innerOpaque->SetActive(false);
    if (innerMasked) innerMasked->SetActive(true);
    for (const auto& system : {mainParticleEffect, auxParticleEffect})
        if (system) system->SetEmissionEnabled(false);
    for (const auto& system : particlesToStopEmitting)
        if (system) system->SetEmissionEnabled(false);
    // The phase runs from -0.1 to 1.1 at half a unit a second, so the fade takes about 2.4
    // seconds.
    for (float phase = kFadeStart; phase <= kFadeEnd;) {
        // The threshold masks the surface away in shaders that read it; the others fade it out.
        mask(phase);
        FadeSurface(innerSurface.Get(), innerColor, phase);
        FadeSurface(outerRing.Get(), ringColor, phase);
        co_await engine::NextFrame();
        // Added after the wait, so that it uses the length of the frame just begun.
        phase += engine::Time::Delta() * 0.5f;
    }
    if (additionalDestructionDelay > 0) co_await engine::Seconds(additionalDestructionDelay);
    engine::Destroy(GetNode());
}

void GroundHazardController::InternalDestroy() {
    // Covers a hazard destroyed before it faded, whose list of effects to cancel would be lost
    // with it. After a fade the list is already empty and this does nothing.
    CancelAppliedEffects();
}

ENGINE_REGISTER(GroundHazardController, GameComponent);

}  // namespace game

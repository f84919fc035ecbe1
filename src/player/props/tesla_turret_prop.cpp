/*
 * Strikes a target directly, without a projectile, and lets the strike jump to actors around it.
 * Each frame the update runs the clocks, refreshes the target while the prop runs, shoots once
 * both clocks are out, then fades the flash and the light. A shot restarts the clocks, scans
 * around the target and delivers the jumps before the main strike, because the main strike may
 * take in the jumps that found nobody.
 */
#include "player/props/tesla_turret_prop.h"
#include "flow/feedback/feedback.h"

#include "actors/core/actor.h"
#include "core/random/util_random.h"
#include "effects/actor_effect.h"
#include "enemies/crowd_control.h"
#include "engine/audio/audio_source.h"
#include "engine/content/type_info.h"
#include "engine/graphics/light.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "flow/manager/game_registry.h"
#include "player/projectiles/bullet_hell.h"

#include <algorithm>

namespace game {

namespace {

/// The scan's team mask that lets both sides through: the owner's side is left out by hand.
constexpr int32_t BothSides = 1;

// Two actors at the same point give a zero direction instead of a division by zero.
glm::vec3 Normalized(glm::vec3 v) {
    const float length = glm::length(v);
    return length <= 0.00001f ? glm::vec3(0) : v / length;
}

}  // namespace

void TeslaTurretProp::Describe(engine::TypeInfo<TeslaTurretProp>& type) {
    type.Field("secondaryRadius", &TeslaTurretProp::secondaryRadius);
    type.Field("maxSecondaryArcs", &TeslaTurretProp::maxSecondaryArcs);
    type.Field("concentrateArcs", &TeslaTurretProp::concentrateArcs);
    type.Field("muzzleLight", &TeslaTurretProp::muzzleLight).Required();
    type.Field("arcingSource", &TeslaTurretProp::arcingSource);
    type.Field("arcingSounds", &TeslaTurretProp::arcingSounds);
}

void TeslaTurretProp::InternalUpdate() {
    // Calls the prop's update, not the gun turret's: targeting, firing and fading are all done
    // here instead.
    ActorProp::InternalUpdate();
    // The flash stays on and shrinks: no muzzle countdown.
    UpdateClocks();
    if (IsRunning) UpdateTargeting(Owner().WorldPosition(), targetingRadius);
    Actor* target = currentTarget.Get();
    if (target && IsRunning && recoilPhase <= 0 && cooldown <= 0 && autoShoot && GMgr)
        Shoot(PropOwner.Get(), target->TargetingCenter, target,
              GMgr->BulletHellComponent<BulletHell>().Get());
    const float dt = engine::Time::Delta();
    // At 0.02 s a frame the flash keeps 0.9 of its size each time. The clamp stops a frame longer
    // than 0.2 s from turning the scale negative.
    if (muzzleFlash)
        muzzleFlash->SetLocalScale(muzzleFlash->LocalScale() * std::clamp(1 - 5 * dt, 0.0f, 1.0f));
    // From the 3 that a shot sets, the light is out after 0.25 s and is then disabled.
    lightIntensity = std::max(0.0f, lightIntensity - 12 * dt);
    if (muzzleLight) {
        muzzleLight->intensity = lightIntensity;
        muzzleLight->SetEnabled(lightIntensity > 0);
    }
}

void TeslaTurretProp::Shoot(Actor* shooter, glm::vec3 targetPoint, Actor* targetActor, BulletHell*) {
    if (!targetActor) return;
    lastDeliveredArcs = 0;
    cooldown = Util::EngineRange(CooldownMin(), CooldownMax());
    recoilPhase = 1;
    const glm::vec3 p = MuzzlePosition();
    if (muzzleFlash) {
        muzzleFlash->SetActive(true);
        muzzleCountdown = muzzleFlashFrames;
    }
    const engine::Ref<Actor> struck(targetActor);
    // Limits the drawing of the main bolt, not the damage. With shots 0.1 s apart, the next one
    // draws nothing and the one after it, 0.2 s since the last bolt, draws again.
    if (const double now = engine::Time::UnscaledNow(); now - lastArc > ArcRedrawInterval) {
        lastArc = now;
        Zap(bulletTip ? bulletTip : engine::Ref<engine::Node>(&Owner()), struck);
    }
    if (muzzleFlash) muzzleFlash->SetLocalScale(glm::vec3(1));
    lightIntensity = 3;
    int32_t found = 0;
    if (GMgr)
        if (auto crowd = GMgr->Crowd<CrowdControl>())
            found = crowd->ActorScan(targetPoint, secondaryRadius, sphereCheck, BothSides,
                                     static_cast<int32_t>(sphereCheck.size()));
    // Cleared first so that a shot without a shooter cannot run the effects of an earlier one.
    for (auto& callback : callbacks)
        callback = nullptr;
    if (shooter) shooter->FillUpHitCallbackEffects(callbacks);
    const Team team = shooter ? shooter->team : Team::Good;
    const glm::vec3 center = targetActor->TargetingCenter;
    const WeaponStats& stats = CurrentStats();
    // A scan that finds nobody (a lone barrel for a target) leaves out the jumps, not the strike.
    if (maxSecondaryArcs >= 1 && found > 0) {
        int32_t tries = 0;
        // Picks are random and may repeat, so one actor can be struck twice, and a pick of the
        // target or of the shooter's side is spent for nothing. The count of tries ends the loop
        // even if the target is all the scan found: for 3 jumps it makes at most 6 picks.
        do {
            const engine::Ref<Actor> picked =
                sphereCheck[static_cast<std::size_t>(Util::EngineRange(0, found))];
            Actor* other = picked.Get();
            if (other && other->team != team && other != targetActor) {
                const glm::vec3 at = other->TargetingCenter;
                for (const DamageStat& stat : stats.Damages().Damages) {
                    // Halves are whole points: a roll of 5 deals 2, and a roll of 1 is left out
                    // because it would deal 0. The jump counts as delivered either way.
                    const int32_t roll = stat.Roll();
                    if (roll >= 2)
                        other->Damage(at, Normalized(at - center), shooter, targetActor, team, roll / 2,
                                      false, stat.Type, DamageSource::Channel, DamageOrigin::PetChannel,
                                      uniqueTag, 0);
                }
                Zap(struck, picked);
                for (const auto& callback : callbacks)
                    if (auto* capability = dynamic_cast<IAE_HitCallback*>(callback.get()))
                        capability->OnActorHitCallback(*other, at, Normalized(at - p));
                ++lastDeliveredArcs;
            }
        } while (lastDeliveredArcs < maxSecondaryArcs && ++tries < 2 * maxSecondaryArcs);
    }
    for (auto& entry : sphereCheck)
        entry = {};
    for (const DamageStat& stat : stats.Damages().Damages) {
        int32_t points = stat.Roll();
        // Each jump not delivered adds half of a fresh roll. With 3 jumps allowed and 1 delivered,
        // rolls of 10, 8 and 7 make 10 + 4 + 3 = 17 points.
        if (concentrateArcs)
            for (int32_t arc = lastDeliveredArcs; arc < maxSecondaryArcs; ++arc)
                points += stat.Roll() / 2;
        if (points > 0)
            targetActor->Damage(center, Normalized(center - p), shooter, targetActor, team, points, false,
                                stat.Type, DamageSource::Channel, DamageOrigin::PetChannel, uniqueTag, 0);
    }
    for (const auto& callback : callbacks)
        if (auto* capability = dynamic_cast<IAE_HitCallback*>(callback.get()))
            capability->OnActorHitCallback(*targetActor, center, Normalized(center - p));
    if (GMgr) {
        if (!shotSounds.clips.empty()) GMgr->View().Play(Util::PickClip(shotSounds.clips), p, 1);
        if (!arcingSounds.clips.empty()) {
            if (arcingSource)
                arcingSource->PlayOneShot(arcingSounds.GetRandom());
            else
                GMgr->View().Play(&arcingSounds, p, 1);
        }
    }
}

// Only draws: without a pool the strike still deals its damage.
void TeslaTurretProp::Zap(const ArcEnd& from, const engine::Ref<Actor>& to) {
    if (GMgr && GMgr->ArcPool) GMgr->ArcPool->Bolt(from, to, ArcSeconds, false, true);
}

ENGINE_REGISTER(TeslaTurretProp, GunTurretProp);

}  // namespace game

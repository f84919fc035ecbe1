/*
 * Aims and fires a placed gun, in steps that the flying gun drone reuses. Each update advances the
 * flash and shot clocks, looks after currentTarget while the prop runs, turns the model towards it
 * and shoots once recoil and cooldown have both run out. AfterShot then restarts those clocks.
 * Shots use the stats cached in currentStats, so a change of level, owner or multiplier has no
 * effect on them until RecalculateStats runs.
 */
#include "player/props/gun_turret_prop.h"

#include "core/object_copier.h"
#include "flow/feedback/feedback.h"

#include "actors/core/actor.h"
#include "core/random/util_random.h"
#include "enemies/crowd_control.h"
#include "engine/content/type_info.h"
#include "engine/graphics/particles.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "flow/manager/game_manager.h"
#include "player/projectiles/bullet_hell.h"
#include "player/weapons/shot_spread.h"

#include <algorithm>
#include <cmath>

namespace game {

void GunTurretProp::Describe(engine::TypeInfo<GunTurretProp>& type) {
    type.Field("mainModel", &GunTurretProp::mainModel);
    type.Field("muzzleFlash", &GunTurretProp::muzzleFlash);
    type.Field("shellEjection", &GunTurretProp::shellEjection);
    type.Field("projectileDescriptor", &GunTurretProp::projectileDescriptor);
    type.Field("targetingRadius", &GunTurretProp::targetingRadius);
    type.Field("radiusMarker", &GunTurretProp::radiusMarker);
    type.Field("autoShoot", &GunTurretProp::autoShoot);
    type.Field("recoilTimeWeight", &GunTurretProp::recoilTimeWeight);
    type.Field("cooldownMinWeight", &GunTurretProp::cooldownMinWeight);
    type.Field("cooldownMaxWeight", &GunTurretProp::cooldownMaxWeight);
    type.Field("bulletTip", &GunTurretProp::bulletTip);
    type.Field("muzzleFlashFrames", &GunTurretProp::muzzleFlashFrames);
    type.Field("baseStats", &GunTurretProp::baseStats);
    type.Field("statsLevelIncrement", &GunTurretProp::statsLevelIncrement);
    type.Field("maxLevel", &GunTurretProp::maxLevel);
    type.Field("turnSpeed", &GunTurretProp::turnSpeed);
    type.Field("shotSounds", &GunTurretProp::shotSounds);
}

namespace {

glm::vec3 Horizontal(glm::vec3 vector) {
    vector.y = 0;
    return vector;
}

}  // namespace

// A vector of almost no length gives zero instead of a division by zero, whose NaN would spread
// into rotations and velocities.
glm::vec3 GunTurretProp::Unit(glm::vec3 vector) {
    const float length = glm::length(vector);
    return length > 1e-5f ? vector / length : glm::vec3(0);
}

// Works on a clone, because Modify changes what it is given and baseStats must stay the starting
// point for every level. The level is held within 0 and maxLevel: with a maxLevel of 10, level 15
// counts as 10.
WeaponStats GunTurretProp::StatsAt(int32_t atLevel) const {
    WeaponStats stats = ObjectCopier::Clone(baseStats);
    stats.Damages().EnsureCompleteness();
    statsLevelIncrement.Modify(stats, std::clamp(atLevel, 0, maxLevel));
    return stats;
}

const WeaponStats& GunTurretProp::CurrentStats() const {
    return currentStats ? *currentStats : baseStats;
}

// Starts from the base each time, so repeated calls don't multiply the scales up. A base damage of
// 10 with an owner's scale of 1.5 and a strength of 2 gives 30. The owner's scales are taken as
// they are now; later changes need another call. Without an owner the strength isn't applied
// either.
void GunTurretProp::RecalculateStats() {
    WeaponStats stats = StatsAt(level);
    if (Actor* owner = PropOwner.Get()) {
        stats.Damages().Scale(owner->DamageScale());
        stats.fireRate *= owner->AttackSpeedScale();
        stats.Damages().Scale(StrengthMultiplier());
    }
    currentStats = std::move(stats);
}

void GunTurretProp::InternalAwake() {
    ActorProp::InternalAwake();
    // Keeps stats already worked out if the spawner set a level or multiplier before the prop
    // awoke.
    if (!currentStats) RecalculateStats();
}

void GunTurretProp::CustomActivate() {
    // A short wait before the first shot, also when the prop is activated again.
    cooldown = 0.5f;
    muzzleCountdown = 0;
    recoilPhase = 0;
    if (radiusMarker) {
        // The radius is used directly as the scale, so a marker fits the range if it is modelled
        // with a radius of 1.
        radiusMarker->SetLocalScale(glm::vec3(targetingRadius));
        radiusMarker->SetActive(true);
    }
}

void GunTurretProp::CustomDeactivate() {
    if (radiusMarker) radiusMarker->SetActive(false);
}

void GunTurretProp::ScaleToLevel(int32_t newLevel) {
    level = std::clamp(newLevel, 0, maxLevel);
    RecalculateStats();
}

void GunTurretProp::ScaleToMultiplier(float multiplier) {
    internalScale = multiplier;
    RecalculateStats();
}

glm::vec3 GunTurretProp::ScanCentre() const {
    return Owner().WorldPosition();
}

// Filters the scanned actors into targetCandidates, then takes the one with the lowest distance
// divided by importance. One 8 away with importance 2 scores 4 and beats one 5 away with
// importance 1. The result is null without a crowd, without a candidate, or when the winner isn't
// nearer than range; no runner-up is tried.
Actor* GunTurretProp::FindTarget(int32_t /*queries*/, float range) {
    GameManager* manager = Manager().Get();
    CrowdControl* crowd = manager ? manager->Crowd<CrowdControl>().Get() : nullptr;
    Actor* owner = PropOwner.Get();
    if (!crowd) return nullptr;
    const int32_t count = crowd->ActorScan(ScanCentre(), range, targetsCache, 1);
    const glm::vec3 from = Owner().WorldPosition();
    // A prop without an owner fights on the Good side.
    const Team ownTeam = owner ? owner->GetTeam() : Team::Good;
    std::size_t candidates = 0;
    for (int32_t i = 0; i < count; ++i) {
        Actor* candidate = targetsCache[static_cast<std::size_t>(i)].Get();
        // Each slot is emptied once read, so the cache keeps no references to actors after the
        // scan.
        targetsCache[static_cast<std::size_t>(i)] = {};
        if (!candidate || candidate->GetTeam() == ownTeam || !candidate->Alive() || !candidate->IsVisible() ||
            !candidate->IsValidTarget)
            continue;
        // Packs the accepted actors to the front; both arrays share the index, so they must be
        // filled together.
        targetCandidates[candidates] = engine::Ref<Actor>(candidate);
        targetPositions[candidates] = candidate->GroundPosition();
        ++candidates;
    }
    Actor* best = nullptr;
    float bestDistance = 0, bestScore = 0;
    for (std::size_t i = 0; i < candidates; ++i) {
        Actor* candidate = targetCandidates[i].Get();
        targetCandidates[i] = {};
        if (!candidate || (best && (!candidate->Alive() || !candidate->IsVisible()))) continue;
        const float distance = glm::distance(from, targetPositions[i]);
        const float score = distance / candidate->targetImportance;
        if (!best || score < bestScore) {
            best = candidate;
            bestDistance = distance;
            bestScore = score;
        }
    }
    if (best && bestDistance < range && best->Alive() && best->IsVisible() && best->IsValidTarget)
        return best;
    return nullptr;
}

// A change of target brings a delay of at least 0.2 but doesn't shorten a longer one: a cooldown
// of 0.05 becomes 0.2, while 0.6 stays. Setting the same target again must return early, or the
// repeated delay would hold back the gun.
void GunTurretProp::SetTarget(Actor* newTarget) {
    if (currentTarget.Get() == newTarget) return;
    currentTarget = engine::Ref<Actor>(newTarget);
    cooldown = std::max(cooldown, 0.2f);
}

void GunTurretProp::UpdateFireCycle() {
    // The flash is counted in updates, not seconds. The decrement reaches 0 once, so the node is
    // switched off a single time per flash.
    if (muzzleCountdown > 0 && --muzzleCountdown == 0 && muzzleFlash) muzzleFlash->SetActive(false);
    UpdateClocks();
}

void GunTurretProp::UpdateClocks() {
    const float delta = engine::Time::Delta();
    // The clocks run one after the other: cooldown waits until the recoil has gone from 1 to 0. A
    // recoil time of 0.3 and a cooldown of 0.5 therefore put about 0.8 between shots.
    if (recoilPhase > 0) {
        const float recoil = RecoilTime();
        // A recoil time of 0 ends the recoil at once, also in a paused frame.
        recoilPhase =
            recoil > 0 && std::isfinite(recoil) ? std::clamp(recoilPhase - delta / recoil, 0.0f, 1.0f) : 0;
    } else if (cooldown > 0) {
        cooldown -= delta;
    }
}

// searchRadius applies when there is no target yet; a held target is dropped when it dies or
// leaves targetingRadius. The margin asked of a replacement keeps the gun from flicking between
// two targets at nearly the same distance.
void GunTurretProp::UpdateTargeting(glm::vec3 from, float searchRadius) {
    if (Actor* target = currentTarget.Get()) {
        const float distance = glm::distance(from, target->GroundPosition());
        if (distance > targetingRadius || !target->Alive()) currentTarget = {};
        // A target that scores better and stands more than 15 % nearer takes over.
        Actor* better = FindTarget(1, 0.85f * distance);
        if (better && better != currentTarget.Get()) SetTarget(better);
    } else {
        SetTarget(FindTarget(1, searchRadius));
    }
}

void GunTurretProp::TurnTowards(glm::vec3 direction, float factor) {
    engine::Node* model = mainModel ? mainModel.Get() : &Owner();
    // The factor is capped at 1 so that a long frame ends on the direction instead of turning past
    // it.
    const glm::vec3 blended = glm::mix(model->Forward(), direction, std::clamp(factor, 0.0f, 1.0f));
    // Opposite directions can cancel out: forward (0, 0, 1) and (0, 0, -1) at a factor of 0.5
    // blend to zero. There is no heading to look along then, so the model keeps its rotation for
    // this frame.
    if (glm::dot(blended, blended) > 1e-8f) model->SetWorldRotation(LookAlong(blended));
}

glm::vec3 GunTurretProp::MuzzlePosition() const {
    return bulletTip ? bulletTip->WorldPosition() : Owner().WorldPosition();
}

void GunTurretProp::InternalUpdate() {
    // Comes first, since the base may end the run in this frame and the tests of IsRunning below
    // must see that.
    ActorProp::InternalUpdate();
    UpdateFireCycle();
    if (IsRunning) UpdateTargeting(Owner().WorldPosition(), targetingRadius);
    Actor* target = currentTarget.Get();
    if (!target) return;
    // Stands outside the IsRunning test, so a prop that has stopped still turns towards a target
    // it holds.
    TurnTowards(Unit(Horizontal(target->GroundPosition() - Owner().WorldPosition())),
                turnSpeed * engine::Time::Delta());
    if (IsRunning && recoilPhase <= 0 && cooldown <= 0 && autoShoot && GMgr)
        Shoot(PropOwner.Get(), target->TargetingCenter, target,
              GMgr->BulletHellComponent<BulletHell>().Get());
}

void GunTurretProp::Shoot(Actor* shooter, glm::vec3 targetPoint, Actor* targetActor, BulletHell* bulletHell) {
    if (!CanShoot()) return;
    const glm::vec3 muzzle = MuzzlePosition();
    // The turret always fires level.
    glm::vec3 aim(targetPoint.x - muzzle.x, 0, targetPoint.z - muzzle.z);
    // Within 1 of the muzzle on the ground the direction is unreliable or zero, so the shot
    // follows the model's facing.
    if (glm::length(aim) < 1) aim = (mainModel ? *mainModel : Owner()).Forward();
    FireVolley(shooter, muzzle, Unit(aim), glm::vec3(0), bulletHell);
}

// Fires all projectiles of one shot from the cached stats. aim has to be of unit length, or the
// spread would weigh differently against it. Without a bullet hell or a descriptor nothing flies,
// yet AfterShot still runs and the gun waits as after a real shot.
void GunTurretProp::FireVolley(Actor* shooter, glm::vec3 muzzle, glm::vec3 aim, glm::vec3 gravity,
                               BulletHell* bulletHell) {
    if (shooter) shooter->FillUpHitCallbackEffects(callbacks);
    const WeaponStats& stats = CurrentStats();
    const CoreWeaponStats& core = stats.coreStats;
    for (int32_t i = 0; i < core.projectiles; ++i) {
        const glm::vec3 u = InsideUnitSphere();
        const float s = core.projectileSpread;
        // The random offset is halved in height: a spread of 0.2 shifts the aim by up to 0.2
        // sideways and 0.1 up or down. Making the sum a unit vector again gives each projectile
        // the same speed whatever its offset.
        const glm::vec3 velocity =
            Unit(aim + glm::vec3(u.x * s, u.y * 0.5f * s, u.z * s)) * core.projectileSpeed;
        if (bulletHell && projectileDescriptor)
            bulletHell->Fire(shooter, DamageOrigin::PetProjectile, uniqueTag, *projectileDescriptor,
                             stats.Damages(), false, muzzle, velocity, gravity, core.piercingChance,
                             core.projectileRicochet, core.explodeAtDeath, true, 1, &callbacks, nullptr,
                             nullptr, 0, nullptr);
    }
    AfterShot(muzzle);
}

void GunTurretProp::AfterShot(glm::vec3 muzzle) {
    if (!shotSounds.clips.empty() && GMgr) GMgr->View().Play(Util::PickClip(shotSounds.clips), muzzle, 1);
    // Drawn anew for each shot, so the rhythm varies between the two limits. It starts to run down
    // once the recoil set below is over.
    cooldown = Util::EngineRange(CooldownMin(), CooldownMax());
    recoilPhase = 1;
    if (muzzleFlash) {
        muzzleFlash->SetActive(true);
        // A shot fired while the flash is still lit starts the count again, which keeps it lit for
        // the full number of frames.
        muzzleCountdown = muzzleFlashFrames;
    }
    if (shellEjection && shellEjection->Owner().ActiveInHierarchy()) shellEjection->Emit(1);
}

ENGINE_REGISTER(GunTurretProp, ActorProp);

}  // namespace game

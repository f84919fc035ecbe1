// What a zombie's body and a drone share: the move target, steering along the six probes, the
// clear-shot test and the death explosion that follows a moment after death.
#include "enemies/steered_actor.h"

#include "core/physics_layers.h"
#include "core/util.h"
#include "enemies/crowd_control.h"
#include "engine/base/maths.h"
#include "engine/content/content.h"
#include "engine/content/type_info.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "flow/feedback/pooled_particle_effect.h"
#include "flow/level/hazards/ground_hazard.h"
#include "flow/manager/game_registry.h"
#include "player/weapons/weapon_controller.h"

#include <algorithm>

namespace game {
namespace {

glm::vec3 NormalizedOrZero(glm::vec3 v) {
    const float length = glm::length(v);
    // The cut-off avoids dividing by a length near zero. The result is then exactly zero, which
    // UpdateNavRays tests for.
    return length < 0.00001f ? glm::vec3(0) : v / length;
}

}  // namespace

// The vectors have unit length (0.5² + 0.866² is about 1), so the dot product in UpdateNavigation
// is a plain cosine and the probes' scores can be compared. Probe i uses entry i - 1, because
// probe 0 aims at the target instead.
const std::array<glm::vec3, 5> SteeredActor::RayLocalAngles = {
    glm::vec3(0, 0, 1), glm::vec3(-0.5f, 0, 0.866f), glm::vec3(0.5f, 0, 0.866f), glm::vec3(0.866f, 0, 0.5f),
    glm::vec3(-0.866f, 0, 0.5f)};

void SteeredActor::Describe(engine::TypeInfo<SteeredActor>& type) {
    type.Field("nonViolent", &SteeredActor::nonViolent);
    type.Field("wantsToExit", &SteeredActor::wantsToExit);
    type.Field("targetNoticeRange", &SteeredActor::targetNoticeRange);
    type.Field("targetLoseRange", &SteeredActor::targetLoseRange);
    type.Field("activeTargetSearching", &SteeredActor::activeTargetSearching);
    type.Field("actionTimeoutMin", &SteeredActor::actionTimeoutMin);
    type.Field("actionTimeoutMax", &SteeredActor::actionTimeoutMax);
    type.Field("suicideOnContact", &SteeredActor::suicideOnContact);
    type.Field("deathExplosionType", &SteeredActor::deathExplosionType);
    type.Field("deathExplosionMin", &SteeredActor::deathExplosionMin);
    type.Field("deathExplosionMax", &SteeredActor::deathExplosionMax);
    type.Field("deathExplosionRadius", &SteeredActor::deathExplosionRadius);
    type.Field("deathExplosionDelay", &SteeredActor::deathExplosionDelay);
    type.Field("deathExplosionForce", &SteeredActor::deathExplosionForce);
    type.Field("explodeEffect", &SteeredActor::explodeEffect);
    type.Field("explosionSpill", &SteeredActor::explosionSpill);
    type.Field("dashedMarker", &SteeredActor::dashedMarker);
}
ENGINE_REGISTER(SteeredActor, Actor);

SteeredActor::SteeredActor() {
    // Probes that have not been cast yet count as free over their whole length. Their direction is
    // still zero, so they score 0 and cannot be chosen.
    navRayLengths.fill(ProbeLength);
}

// Steering.

void SteeredActor::SetCurrentMoveTarget(glm::vec3 target, float reachRange) {
    moveTarget = target;
    // A range of 0 is never reached, because UpdateNavigation compares with a strict "less than";
    // such a target stays until it is replaced or cleared.
    moveTargetRange = reachRange;
    hasMoveTarget = true;
}

void SteeredActor::ClearMoveTarget() {
    moveTarget = worldSpaceGroundPosition;
    moveTargetRange = 0;
    hasMoveTarget = false;
    currentMovementCourse = glm::vec3(0);
    // During an action the current movement is left alone, so that clearing the target does not
    // stop the action's own motion.
    if (!IsPerformingAction()) moveDelta = glm::vec3(0);
}

void SteeredActor::UpdateNavigation() {
    // Comes before the early returns, so a body that stands still keeps its clear-shot flags up to
    // date.
    UpdateTargetClearance();
    if (!hasMoveTarget) {
        currentMovementCourse = glm::vec3(0);
        return;
    }
    const glm::vec3 toTarget = moveTarget - worldSpaceGroundPosition;
    // The reach test includes height, whereas the steering direction below is flattened to the
    // ground plane.
    if (glm::dot(toTarget, toTarget) < moveTargetRange * moveTargetRange) {
        hasMoveTarget = false;
        currentMovementCourse = glm::vec3(0);
        return;
    }
    // Casts only one probe per call. The scores below mix its fresh result with remembered ones up
    // to five calls old, which saves five sphere casts each time.
    UpdateNavRays(moveTarget);
    const glm::vec3 dir = NormalizedOrZero(glm::vec3(toTarget.x, 0, toTarget.z));
    int best = -1;
    float bestScore = 0;
    for (int i = 0; i < ProbeCount; ++i) {
        // The score is the cosine to the target times the free length. If the way straight ahead
        // is blocked at 2, it scores 1 × 2 = 2, while a free probe 30 degrees aside scores 0.866 ×
        // 10 = 8.66 and wins.
        const float score = glm::dot(dir, worldRayDirections[static_cast<std::size_t>(i)]) *
                            navRayLengths[static_cast<std::size_t>(i)];
        // Starting from 0 rules out probes that point sideways or away from the target. On a tie
        // the lower index stays, which favours probe 0, the direct line.
        if (score > bestScore) {
            bestScore = score;
            best = i;
        }
    }
    // With no positive score the body heads straight for the target rather than stopping.
    currentMovementCourse = best >= 0 ? worldRayDirections[static_cast<std::size_t>(best)] : dir;
}

void SteeredActor::UpdateNavRays(glm::vec3 target) {
    const int i = navRobin;
    navRobin = (i + 1) % ProbeCount;
    engine::Node& node = Owner();
    glm::vec3 start = worldSpaceGroundPosition;
    start.y = 0.1f;
    glm::vec3 direction;
    if (i == 0)
        direction = NormalizedOrZero(target - node.WorldPosition());
    else
        direction = node.WorldRotation() * RayLocalAngles[static_cast<std::size_t>(i - 1)];
    worldRayDirections[static_cast<std::size_t>(i)] = direction;
    navRays[static_cast<std::size_t>(i)] = {start, direction};
    // The cast is as wide as the scaled body, so a gap too narrow for it reads as blocked.
    const float radius =
        (characterController ? characterController->Radius() : SphereRadius) * node.LossyScale().x;
    // A zero direction, as when the body is at the target, cannot be cast. It is recorded as free,
    // but its score is 0 anyway.
    if (direction == glm::vec3(0)) {
        navRayLengths[static_cast<std::size_t>(i)] = ProbeLength;
        return;
    }
    auto hit =
        engine::Physics::SphereCast(start, radius, direction, ProbeLength,
                                    RuntimeConstants::Layers().ActorMoveCheck, engine::QueryTriggers::Ignore);
    navRayLengths[static_cast<std::size_t>(i)] = hit ? hit->distance : ProbeLength;
}

void SteeredActor::UpdateTargetClearance() {
    const WeaponController* held = weapon.Get();
    const bool shootingWeapon = held && (held->throwable || held->ConventionalWeapon());
    // Bodies that cannot shoot skip the casts, and their flags keep their last values.
    if (!hasNativeRangedAttack && !shootingWeapon) return;
    auto clearTowards = [this](const Actor& other) {
        glm::vec3 from = TargetingCenter, to = other.TargetingCenter;
        // The sphere has radius 1, so a centre at 1.1 or higher keeps its underside at least 0.1
        // above y = 0 and low actors do not make the floor block the shot.
        from.y = std::max(from.y, 1.1f);
        to.y = std::max(to.y, 1.1f);
        const glm::vec3 span = to - from;
        const float length = glm::length(span);
        // Two centres at one point count as clear, which also avoids the division by zero below.
        if (length <= 0) return true;
        return !engine::Physics::SphereCast(from, 1, span / length, length,
                                            RuntimeConstants::Layers().ClearShotCheck,
                                            engine::QueryTriggers::Ignore);
    };
    // Without a target the flag is not touched, so it is meaningful only while CurrentTarget is
    // set.
    if (Actor* target = CurrentTarget.Get()) hasClearShot = clearTowards(*target);
    if (Actor* secondary = SecondaryTarget.Get(); secondary && shootingWeapon)
        hasSecondaryClearShot = clearTowards(*secondary);
}

void SteeredActor::SmoothMovement(float smoothTime, float dt) {
    // movementVelocity is the damping's memory between calls and must not be changed elsewhere
    // without reason.
    moveDelta = engine::SmoothDamp(moveDelta, targetMovementDelta, movementVelocity, smoothTime, dt);
    // Damping only approaches zero, so below a length of 0.1 (0.01 squared) the body is stopped
    // outright. The velocity is cleared too, or the next call would carry on from it.
    if (glm::dot(moveDelta, moveDelta) < 0.01f && targetMovementDelta == glm::vec3(0)) {
        moveDelta = glm::vec3(0);
        movementVelocity = glm::vec3(0);
    }
}

bool SteeredActor::SpecialPriorityAttack(bool userInitiated, bool considerClearShot, bool& clearShotIssue) {
    clearShotIssue = false;
    // Contact means a spacing below 1. Returning true reports the attack as done, so the actor's
    // own attack is not tried.
    if (Alive() && suicideOnContact && TargetSpacing < 1) {
        Suicide();
        return true;
    }
    return Actor::SpecialPriorityAttack(userInitiated, considerClearShot, clearShotIssue);
}

// The death explosion.

bool SteeredActor::UpdateExplosionCountdown(float dt) {
    // Zero means that no explosion is pending.
    if (explosionCountdown <= 0) return false;
    // The marker switches every four frames: on for frames 0 to 3, off for 4 to 7. The blink
    // follows the frame count, the countdown follows dt.
    if (dashedMarker) dashedMarker->SetActive((engine::Time::Frame() / 4) % 2 == 0);
    explosionCountdown -= dt;
    if (explosionCountdown > 0) return false;
    Explode();
    // True lets the caller stop, since the explosion may have removed the body.
    return true;
}

void SteeredActor::ArmDeathExplosion() {
    if (deathExplosionMax <= 0) return;
    explosionCountdown = deathExplosionDelay;
    if (dashedMarker) {
        const float scale = Owner().LocalScale().x;
        // Dividing by the body's scale cancels the scale a child marker inherits: radius 3 on a
        // body scaled 1.5 gives 2, which shows as 3 in the world.
        dashedMarker->SetLocalScale(
            glm::vec3(scale != 0 ? deathExplosionRadius / scale : deathExplosionRadius));
    }
    // Set when the countdown starts, so it means that the explosion is committed, not that the
    // blast has happened.
    hasExploded = true;
    // The warned circle reaches 2 beyond the blast.
    if (team == Team::Bad && Crowd)
        Crowd->WarnAISphere(this, worldSpaceGroundPosition, deathExplosionRadius + 2, Team::Good);
}

void SteeredActor::ExplodeAt(glm::vec3 epicenter, Team sourceTeam) {
    // Clearing the countdown keeps UpdateExplosionCountdown from setting off a second blast when
    // this one came early.
    explosionCountdown = 0;
    if (Crowd && deathExplosionMax > 0 && deathExplosionRadius > 0) {
        // A body without stats deals its plain damage numbers.
        const float scale = CurrentStats ? DamageScale() : 1;
        Crowd->Explosion(epicenter, deathExplosionRadius, deathExplosionType,
                         Util::RoundToInt(static_cast<double>(deathExplosionMin) * scale),
                         Util::RoundToInt(static_cast<double>(deathExplosionMax) * scale),
                         DamageOrigin::DeathExplosion, BaseTag, deathExplosionForce, 0.5f, sourceTeam,
                         nullptr, nullptr, true, false, cameraShakeDefinition);
    }
    if (dashedMarker) dashedMarker->SetActive(false);
}

void SteeredActor::SpillAt(glm::vec3 epicenter, const std::shared_ptr<engine::Template>& spill) {
    if (!spill) return;
    engine::Ref<engine::Node> pool =
        engine::Instantiate(*spill, glm::vec3(epicenter.x, 0.02f, epicenter.z), glm::quat(1, 0, 0, 0));
    // The pool grows in over half a second.
    if (auto hazard = pool->GetComponent<GroundHazardController>()) hazard->ScaleUp(0.5f);
}

void SteeredActor::ExplodeHere(Team sourceTeam) {
    ExplodeAt(TargetingCenter, sourceTeam);
    SpillAt(TargetingCenter, explosionSpill);
    if (explodeEffect && GMgr)
        if (auto effects = GMgr->GetGameComponent<EffectsContainer>())
            effects->Spawn(explodeEffect, TargetingCenter, false);
    // Comes last, because the steps above still read the body's centre and its templates.
    engine::Destroy(GetNode());
}

}  // namespace game

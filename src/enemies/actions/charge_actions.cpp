/*
 * Runs two attacks that carry an actor across the ground towards its target: a charge that runs
 * until something stops it, and a leap to a point fixed at take-off. Both take their direction and
 * scaled damage once, when the action starts, so a target that moves away afterwards is not
 * followed. The charge goes from wind-up to running at the animation cusp and is then driven by
 * the frame update, which measures distance and handles bumps. The leap ignores the cusp and times
 * its flight as fractions of the action's duration. Each holds the performer's orientation, and
 * the leap also its controller, until released.
 */
#include "enemies/actions/charge_actions.h"

#include "actors/core/actor.h"
#include "core/physics_layers.h"
#include "core/random/util_random.h"
#include "enemies/actions/action_kit.h"
#include "enemies/crowd_control.h"
#include "enemies/zombie_controller.h"
#include "engine/animation/animator.h"
#include "engine/content/type_info.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "flow/feedback/feedback.h"
#include "flow/manager/game_manager.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>

namespace game {
namespace {

/// Teams `Good` and `Bad`, for the scans of the crowd.
constexpr int32_t kFightingTeams = 1;
/// A charge is stuck when it ran less than this after its first fifth of a second.
constexpr float kStuckDistance = 0.2f;
// Compared with running time only: the clock advances in Run, so a long wind-up cannot make a
// charge count as stuck.
constexpr float kStuckTime = 0.2f;
/// Bumps count only once the charge is under way.
constexpr float kBumpFreeDistance = 0.5f;

// Gates the line announcer, which is shown and hidden only for performers of this class, whatever
// showAnnouncer says.
bool IsZombie(const Actor& actor) {
    return dynamic_cast<const ZombieController*>(&actor) != nullptr;
}

// Does nothing for an actor that has no character controller, so callers need not check.
void SetController(Actor& actor, bool enabled) {
    if (auto controller = actor.CharacterController()) controller->SetEnabled(enabled);
}

}  // namespace

void BullRush::Describe(engine::TypeInfo<BullRush>& type) {
    type.Field("speedMultiplier", &BullRush::speedMultiplier);
    type.Field("maxDistance", &BullRush::maxDistance);
    type.Field("hitEffectSelf", &BullRush::hitEffectSelf);
    type.Field("painSelfAtHit", &BullRush::painSelfAtHit);
    type.Field("minDistance", &BullRush::minDistance);
    type.Field("showAnnouncer", &BullRush::showAnnouncer);
    type.Field("bumpRadius", &BullRush::bumpRadius);
    type.Field("friendlyFire", &BullRush::friendlyFire);
    type.Field("stopOnFriendly", &BullRush::stopOnFriendly);
    type.Field("inflictedEffect", &BullRush::inflictedEffect);
    type.Field("pushForce", &BullRush::pushForce);
    type.Field("damageFriendlies", &BullRush::damageFriendlies);
    type.Field("damageDealt", &BullRush::damageDealt);
    type.Field("painTargetAtHit", &BullRush::painTargetAtHit);
    type.Field("runningBoolParam", &BullRush::runningBoolParam);
    type.Field("runningFloatParam", &BullRush::runningFloatParam);
    type.Field("hitActorSound", &BullRush::hitActorSound);
    type.Field("hitEnvironmentSound", &BullRush::hitEnvironmentSound);
    type.Field("exhaustDistanceSound", &BullRush::exhaustDistanceSound);
}

// Resets all state left by an earlier charge, since the same action object can be performed again.
// Without a performer or a target it returns false before changing anything.
bool BullRush::InternalPerform(float scale) {
    Actor* performer = Performer.Get();
    if (!performer || !performer->HasTarget()) return false;
    hitActors.clear();
    direction = action_kit::GroundDirection(*performer, *performer->CurrentTarget);
    runningTime = 0;
    distanceTraveled = 0;
    previousPosition = performer->GroundPosition();
    performer->ForceOrientation(direction);
    // -1 stands for "no parameter configured", and SetRunningParameters skips it.
    apRunningBool = runningBoolParam.empty() ? -1 : engine::Animator::StringToHash(runningBoolParam);
    apRunningFloat = runningFloatParam.empty() ? -1 : engine::Animator::StringToHash(runningFloatParam);
    windupPhase = true;
    runningPhase = false;
    // The damage is fixed here for the whole charge: a DamageScale of 1.5 with a scale of 2
    // triples damageDealt, and later changes to the performer's scale have no effect on it.
    scaledDamage.CopyFrom(damageDealt, performer->DamageScale() * scale);
    // With no animation there is no cusp to wait for, so the cusp is called directly and the run
    // starts without a wind-up. The phase flags must already be set by then, because the cusp is
    // ignored outside the wind-up.
    if (AnimationName.empty()) {
        TriggerID = 0;
        OnAnimationCusp();
    } else if (showAnnouncer && IsZombie(*performer)) {
        performer->ShowLineAnnouncer();
    }
    return true;
}

// Turns the wind-up into the run. The windupPhase test makes a repeated cusp, or one arriving
// after an interrupt, harmless to the charge.
void BullRush::OnAnimationCusp() {
    ActorAction::OnAnimationCusp();
    Actor* performer = Performer.Get();
    if (!performer || !windupPhase) return;
    windupPhase = false;
    runningPhase = true;
    // Taken again so that any movement during the wind-up does not count towards the distance run.
    previousPosition = performer->GroundPosition();
    performer->SetAnimatedMovement(glm::vec3(0));
    SetRunningParameters(*performer, true);
    if (showAnnouncer && IsZombie(*performer)) performer->HideLineAnnouncer();
}

// Sets whichever of the two parameters is configured and present on the animator; the float serves
// as a switch, 1 while running and 0 otherwise.
void BullRush::SetRunningParameters(Actor& performer, bool running) {
    engine::Animator* animator = performer.Animator().Get();
    if (!animator) return;
    if (apRunningBool != -1 && animator->HasParameter(apRunningBool))
        animator->SetBool(apRunningBool, running);
    if (apRunningFloat != -1 && animator->HasParameter(apRunningFloat))
        animator->SetFloat(apRunningFloat, running ? 1.0f : 0.0f);
}

void BullRush::InternalUpdate() {
    // A stopping bump interrupts the charge, which lets go of its performer, and a hit's thorns
    // may do the same among the hits: the rest of the frame still belongs to the charger.
    const engine::Ref<Actor> performerRef = Performer;
    Actor* performer = performerRef.Get();
    if (!performer) return;
    // Movement is zeroed on every frame of the wind-up, so the performer stands still until the
    // cusp.
    if (windupPhase) {
        performer->SetAnimatedMovement(glm::vec3(0));
        return;
    }
    if (runningPhase) Run(*performer);
}

// One frame of the run. The tests come in order: distance used up, then a bump, then being stuck,
// and the first that applies ends the frame's work.
void BullRush::Run(Actor& performer) {
    performer.SetAnimatedMovement(direction, speedMultiplier);
    const float delta = engine::Time::Delta();
    runningTime += delta;
    // Adds the ground really covered rather than speed times time, so a charger pressed against an
    // obstacle gains almost nothing, which is what the stuck test relies on.
    distanceTraveled += glm::distance(previousPosition, performer.GroundPosition());
    previousPosition = performer.GroundPosition();
    // Tested before bumps, so a bump on the frame that reaches maxDistance hits nobody.
    if (distanceTraveled >= maxDistance) {
        StopRunning(performer);
        action_kit::Play(GMgr, exhaustDistanceSound, performer.TargetingCenter, 1);
        return;
    }
    if (distanceTraveled > kBumpFreeDistance && delta > 0) {
        if (!performer.HasBumpedSideways()) return;
        // A bump between kBumpFreeDistance and minDistance still ends the charge, but without
        // hits, self effect or pain. With a minDistance of 2, a bump at 1.2 just plays the
        // environment sound and interrupts.
        const bool underWay = distanceTraveled > minDistance;
        bool hit = false;
        bool hitEnemy = false;
        if (underWay) HitAtBump(performer, hit, hitEnemy);
        // The charge runs on only if this bump struck friendlies and no enemy, and stopOnFriendly
        // is off. One enemy among several friendlies is enough to stop it.
        const bool ploughOn = hit && !hitEnemy && !stopOnFriendly;
        if (!ploughOn && underWay && hitEffectSelf)
            performer.ApplyEffect(hitEffectSelf, 0, true, nullptr, glm::vec3(0), 1, 1);
        action_kit::Play(GMgr, hit ? hitActorSound : hitEnvironmentSound, performer.TargetingCenter, 1);
        if (ploughOn) return;
        Interrupt();
        // The performer is checked for life because the hits and the self effect come before this.
        if (underWay && painSelfAtHit && performer.Alive()) performer.StartThePain();
        return;
    }
    // Reached only within the first 0.5 units of the run. At 0.25 seconds with 0.1 units covered
    // the charge is given up; with 0.3 covered it goes on.
    if (runningTime > kStuckTime && distanceTraveled < kStuckDistance) Interrupt();
}

// Strikes the actors within bumpRadius of the performer's centre. It only ever raises the two
// flags, so the caller must pass them in as false.
void BullRush::HitAtBump(Actor& performer, bool& hit, bool& hitEnemy) {
    if (!performer.Crowd) return;
    const int32_t found =
        performer.Crowd->ActorScan(performer.TargetingCenter, bumpRadius, collisionCache, kFightingTeams);
    const engine::Ref<Actor> self(&performer);
    for (int32_t i = 0; i < found; ++i) {
        const engine::Ref<Actor> actorRef = collisionCache[static_cast<std::size_t>(i)];
        Actor* actor = actorRef.Get();
        if (!actor || actor == &performer) continue;
        const bool friendly = actor->team == performer.team;
        if (friendly && !friendlyFire) continue;
        // Each actor is struck at most once per charge; the list is cleared when the next one
        // starts. The entry is added before the damage is dealt.
        if (std::ranges::find(hitActors, actorRef) != hitActors.end()) continue;
        hitActors.push_back(actorRef);
        hit = true;
        hitEnemy = hitEnemy || !friendly;
        // A friendly let through by friendlyFire but not by damageFriendlies takes no damage and
        // no push, yet still counts as a hit and can receive the effect and the pain below.
        if (scaledDamage.AnyValues() && (damageFriendlies || !friendly))
            actor->Damage(actor->TargetingCenter,
                          action_kit::NormalizedOrZero(actor->GroundPosition() - performer.GroundPosition()),
                          &performer, actor, performer.team, scaledDamage, false, DamageSource::Melee,
                          DamageOrigin::Melee, "bull-rush", pushForce);
        // Checked after the damage, which may have taken the actor out of play.
        if (!actor->IsUnregistered() && inflictedEffect)
            actor->ApplyEffect(
                inflictedEffect, 0, true, &performer,
                action_kit::NormalizedOrZero(actor->GroundPosition() - performer.GroundPosition()), 1, 1);
        if (painTargetAtHit && actor->Alive()) actor->StartThePain();
    }
}

// With runningPhase off, later updates no longer call Run, and a late cusp cannot restart it
// because windupPhase is already false.
void BullRush::StopRunning(Actor& performer) {
    runningPhase = false;
    SetRunningParameters(performer, false);
}

// Undoes what the start and the cusp set up, from either phase. The flags are cleared before the
// performer is looked up, so the charge stops even if the performer is gone.
void BullRush::InternalInterrupt() {
    runningPhase = false;
    windupPhase = false;
    Actor* performer = Performer.Get();
    if (!performer) return;
    performer->SetAnimatedMovement(glm::vec3(0));
    SetRunningParameters(*performer, false);
    performer->UnforceOrientation();
    if (showAnnouncer && IsZombie(*performer)) performer->HideLineAnnouncer();
}

void LeapAction::Describe(engine::TypeInfo<LeapAction>& type) {
    type.Field("MaxDistance", &LeapAction::MaxDistance);
    type.Field("GroundClearance", &LeapAction::GroundClearance);
    type.Field("CastRadius", &LeapAction::CastRadius);
    type.Field("Falloff", &LeapAction::Falloff);
    type.Field("FlyingCurve", &LeapAction::FlyingCurve);
    type.Field("AnnounceLanding", &LeapAction::AnnounceLanding);
    type.Field("ScreenShake", &LeapAction::ScreenShake);
    type.Field("SplashRadius", &LeapAction::SplashRadius);
    type.Field("SplashDamage", &LeapAction::SplashDamage);
    type.Field("InflictedEffect", &LeapAction::InflictedEffect);
    type.Field("LandingDust", &LeapAction::LandingDust);
    type.Field("DustColor", &LeapAction::DustColor);
    type.Field("DustSize", &LeapAction::DustSize);
    type.Field("LandingSoundVolume", &LeapAction::LandingSoundVolume);
    type.Field("LandingSound", &LeapAction::LandingSound);
    type.Field("LeapStartTime", &LeapAction::LeapStartTime);
    type.Field("LeapEndTime", &LeapAction::LeapEndTime);
    type.Field("AnimateY", &LeapAction::AnimateY);
}

// Settles the whole flight in advance: the target's position, cut to MaxDistance, then pulled back
// from obstacles, then tested for room. Every refusal comes before the controller is disabled or
// the orientation forced, so a failed start leaves nothing to undo.
bool LeapAction::InternalPerform(float scale) {
    Actor* performer = Performer.Get();
    if (!performer || !performer->IsMobile() || !performer->HasTarget()) return false;
    takeoffPosition = performer->GroundPosition();
    landingPosition = performer->CurrentTarget->GroundPosition();
    const glm::vec3 toward = action_kit::NormalizedOrZero(landingPosition - takeoffPosition);
    float distance = glm::distance(takeoffPosition, landingPosition);
    scaledDamage.CopyFrom(SplashDamage, performer->DamageScale() * scale);
    if (distance > MaxDistance) {
        landingPosition = takeoffPosition + toward * MaxDistance;
        distance = MaxDistance;
    }
    const auto& layers = RuntimeConstants::Layers();
    if (const auto hit = engine::Physics::SphereCast(takeoffPosition + glm::vec3(0, GroundClearance, 0),
                                                     CastRadius, toward, distance, layers.ActorFlyCheck)) {
        // Stops the landing short of the obstacle by slightly more than the cast radius. Leaping
        // along +x with a CastRadius of 0.5, a hit at x = 4 gives a landing at 3.45. The height is
        // left as it was.
        landingPosition.x = hit->point.x - toward.x * CastRadius * 1.1f;
        landingPosition.z = hit->point.z - toward.z * CastRadius * 1.1f;
    }
    // The sphere's underside sits 0.1 above the landing point, so level ground there does not
    // count as an obstruction.
    if (engine::Physics::CheckSphere(landingPosition + glm::vec3(0, CastRadius + 0.1f, 0), CastRadius,
                                     layers.ActorMoveCheck))
        return false;
    leapTime = 0;
    leaping = true;
    // The flight writes the node's position directly, so the controller stays off until Release.
    SetController(*performer, false);
    performer->ForceOrientation(toward);
    if (AnnounceLanding && SplashRadius > 0 && performer->Crowd && performer->Crowd->explosionMarkers)
        // The ring lasts until the landing, which comes at that fraction of the action's time.
        performer->Crowd->explosionMarkers->ShowBlast(landingPosition, SplashRadius, glm::vec4(1, 0, 0, 1),
                                                      LeapEndTime * Duration);
    return true;
}

void LeapAction::InternalUpdate() {
    if (!leaping) return;
    const engine::Ref<Actor> performerRef = Performer;
    Actor* performer = performerRef.Get();
    if (!performer) return;
    leapTime += engine::Time::Delta();
    // With a Duration of 2, a start of 0.25 and an end of 0.75, the performer is in the air from
    // 0.5 to 1.5 seconds.
    const float start = LeapStartTime * Duration;
    const float end = LeapEndTime * Duration;
    if (leapTime < start) return;
    if (leapTime < end) {
        // The divisor is positive here, since leapTime is at least start and below end. If the two
        // are equal, the code goes straight to Land.
        const float f = FlyingCurve.Evaluate((leapTime - start) / (end - start));
        // Clamped so that a curve overshooting 0 or 1 cannot carry the performer beyond either end
        // of the path.
        const float p = std::clamp(f, 0.0f, 1.0f);
        glm::vec3 position = takeoffPosition + p * (landingPosition - takeoffPosition);
        // The arc peaks at GroundClearance when the curve gives 0.5, and is back to zero at 0 and
        // 1.
        if (AnimateY) position.y += std::sin(f * glm::pi<float>()) * GroundClearance;
        performer->Owner().SetWorldPosition(position);
        return;
    }
    Land(*performer);
}

void LeapAction::Land(Actor& performer) {
    // Cleared first, so the landing happens once per leap.
    leaping = false;
    // Puts the performer exactly on the landing point before the controller is enabled again, as
    // the last flight frame falls short of it.
    performer.Owner().SetWorldPosition(landingPosition);
    Release();
    action_kit::Shake(GMgr, ScreenShake);
    if (SplashRadius > 0 && performer.Crowd) {
        if (SplashDamage.MaxDamage() > 0)
            performer.Crowd->Explosion(landingPosition, SplashRadius, scaledDamage,
                                       DamageOrigin::NativeEffect, "leap-stomp", 0, Falloff, performer.team,
                                       &performer, nullptr, true, false, cameraShakeDefinition);
        // Independent of the damage above: a leap with no splash damage can still spread its
        // effect.
        if (InflictedEffect)
            performer.Crowd->SplashEffect(landingPosition, SplashRadius, InflictedEffect, 1, 0, 8, &performer,
                                          false, false, true, true, cameraShakeDefinition);
    }
    if (LandingDust && GMgr) {
        Feedback& view = Feedback::Of(GMgr);
        const float height = ActorSizeUtils::HeightScale(performer.sizeClass);
        view.Dust(landingPosition + glm::vec3(0, 0.2f, 0), DustSize, DustColor);
        view.Chunks(landingPosition + glm::vec3(0, 0.1f, 0), 0.5f * height, Util::EngineRange(7, 10));
        view.Scorch(landingPosition, 2);
    }
    action_kit::Play(GMgr, LandingSound, landingPosition, LandingSoundVolume);
}

// Runs at the landing and again when the action ends, so it must stay harmless to repeat.
void LeapAction::Release() {
    Actor* performer = Performer.Get();
    if (!performer) return;
    SetController(*performer, true);
    performer->UnforceOrientation();
}

// A leap cut short in the air leaves the performer where it is, with no landing blast, dust or
// sound.
void LeapAction::InternalInterrupt() {
    leaping = false;
    Release();
}

// Land is called only from the update while leaping, so a landing needs its end time to be reached
// before the action completes.
void LeapAction::InternalComplete() {
    leaping = false;
    Release();
}

ENGINE_REGISTER(BullRush, ActorAction);
ENGINE_REGISTER(LeapAction, ActorAction);

}  // namespace game

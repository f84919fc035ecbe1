/*
 * Carries out the melee and ranged attacks an actor makes without a held weapon. InternalPerform
 * checks target, range and animations, sets the timing and starts the animation; InternalUpdate
 * keeps the performer turned to its target; the cusp deals the damage or fires the projectile. The
 * attackInProgress flag ties these together: it is set at the start and cleared by the last
 * strike, the shot or the end of the attack, and a cusp that finds it cleared does no harm. The
 * custom attacks bring their own ranges, effects and points and fall back on the actor's points.
 */
#include "actors/actions/unarmed_attacks.h"
#include "flow/feedback/feedback.h"

#include "actors/core/actor_detail.h"
#include "core/physics_layers.h"
#include "enemies/crowd_control.h"
#include "engine/animation/animator.h"
#include "engine/base/random.h"
#include "engine/content/content_use.h"
#include "engine/content/type_info.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/physics/physics.h"
#include "engine/scene/node.h"
#include "flow/feedback/pooled_particle_effect.h"
#include "flow/manager/game_manager.h"
#include "player/projectiles/bullet_hell.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>

namespace game {
namespace {

/// The swing length and the whole duration of an attack at the performer's speed.
float TimeAttack(ActorAction& action, Actor& performer, float attackRate, float cooldown,
                 float& mainDuration) {
    // The rate shortens swing and rest alike. With a multiplier of 1, an attackRate of 2 and a
    // cooldown of 1, the swing takes 0.5 seconds and the rest 0.45 to 0.55, so the action lasts
    // 0.95 to 1.05. The rate must be above zero, as both parts are divided by it.
    const float rate = performer.CurrentStats->attackSpeedMultiplier * attackRate;
    mainDuration = 1 / rate;
    const float rest = actor_detail::SharedRandom().Range(0.9f, 1.1f) * cooldown;
    action.OverrideDuration(mainDuration + rest / rate);
    return rate;
}

/// Height of an attack's burst that sits on the ground.
constexpr float kGroundedEffectHeight = 0.015f;

/// An attack's sound at `point`, at full volume, when it has one.
void PlayAttackSound(const engine::Ref<GameManager>& gmgr, const SoundGroup& sound, glm::vec3 point) {
    if (sound.clips.empty() || !gmgr) return;
    Feedback::Of(gmgr).Play(&sound, point, 1);
}

/// An attack's sound and burst from the scene's effect pools at `point`, the burst turned to face
/// `direction`.
void PlayAttackEffect(const engine::Ref<GameManager>& gmgr, const SoundGroup& sound,
                      const std::shared_ptr<engine::Template>& effect, glm::vec3 point, glm::vec3 direction,
                      bool grounded) {
    // This is an absolute world height that replaces the point's own. It is set before the sound
    // is played, so sound and burst share the lowered point.
    if (grounded) point.y = kGroundedEffectHeight;
    // The sound comes before the checks on the burst, so an attack without an effect, or a scene
    // without effect pools, is still heard.
    PlayAttackSound(gmgr, sound, point);
    if (!effect || !gmgr) return;
    auto effects = gmgr->GetGameComponent<EffectsContainer>();
    if (!effects) return;
    auto spawned = effects->Spawn(effect, point, false);
    // A direction of almost no length cannot be normalized; the burst then keeps the rotation it
    // was spawned with.
    if (spawned && glm::length(direction) > 1e-5f)
        spawned->Owner().SetLocalRotation(glm::quatLookAtLH(glm::normalize(direction), glm::vec3(0, 1, 0)));
}

void StandStill(Actor& performer) {
    // Zeroes the movement input and the animated movement as well, so that no direction set
    // earlier is left in either.
    performer.StopMoving();
    performer.SetMovementInput(glm::vec3(0));
    performer.SetAnimatedMovement(glm::vec3(0));
}

void PlayAttackAnimation(Actor& performer, std::string_view speedParameter, float mainDuration,
                         std::string_view state, int32_t layer) {
    engine::Animator* animator = performer.Animator().Get();
    if (!animator) return;
    // A swing of 0.5 seconds gives a speed of 2, at which a one-second clip fills the swing
    // exactly. An animator without the parameter still gets the cross-fade.
    if (animator->HasParameter(speedParameter)) animator->SetFloat(speedParameter, 1 / mainDuration);
    // The blend is a tenth of the swing, capped: 0.05 for a swing of 0.5 seconds, and 0.15 instead
    // of 0.2 for one of 2 seconds.
    animator->CrossFade(state, std::min(mainDuration * 0.1f, 0.15f), layer, 0);
}

glm::vec3 GroundDirection(const Actor& from, const Actor& to) {
    // Gives zero instead of a direction when both actors stand on the same spot, so callers must
    // cope with a zero vector.
    return actor_detail::NormalizedOrZero(to.GroundPosition() - from.GroundPosition());
}

}  // namespace

// Asks the actor and not the action's UsingAimingLayer setting; without a performer the layer is
// off.
bool UnarmedAttack::AimingLayerActive() const {
    const Actor* performer = Performer.Get();
    return performer && performer->useAimingLayer;
}

void UnarmedAttack::InternalPrepare() {
    NeedsTarget = true;
    UserInterruptable = true;
    PreventsMovement = false;
    StopOnDeath = true;
}

// Holds for the swing only, not for the rest after it. With a swing of 0.5 in a duration of 1, it
// turns false once TimeRemaining drops below 0.5, and the actor may walk while it waits out the
// cooldown.
bool UnarmedAttack::IsMovementOverridden() {
    return standing && IsActive && mainDuration >= Duration - TimeRemaining;
}

bool UnarmedAttack::CheckForAnimations(Actor& performer) {
    return !Animations(performer).empty();
}

const std::vector<std::string>& UnarmedAttack::Animations(Actor& performer) {
    return Native(performer).animations;
}

// Needs a list that is not empty. Both InternalPerform methods make sure of that with
// CheckForAnimations before they call Animate.
const std::string& UnarmedAttack::PickAnimation(Actor& performer) {
    const auto& list = Animations(performer);
    return list[static_cast<std::size_t>(
        actor_detail::SharedRandom().Range(0, static_cast<int32_t>(list.size())))];
}

bool UnarmedAttack::IsStationary(Actor& performer) {
    return Native(performer).stationary;
}

// Hands out the block itself, not a copy. The cusps therefore scale a copy in damageCache; scaling
// this one would make the damage grow from strike to strike.
DamageBlock& UnarmedAttack::GetBaseDamage(Actor& performer) {
    return Native(performer).damage;
}

float UnarmedAttack::GetPushForce(Actor& performer) {
    return Native(performer).pushForce;
}

void UnarmedAttack::PlayAttackEffects(Actor& performer, glm::vec3 point, glm::vec3 direction) {
    const NativeAttack& native = Native(performer);
    PlayAttackEffect(GMgr, native.hitSFX, native.effect, point, direction, native.groundedEffect);
}

void UnarmedAttack::PlaySwingEffect(Actor& performer) {
    PlayAttackSound(GMgr, Native(performer).swingSFX, performer.TargetingCenter);
}

// Has to run before Animate, which divides by the mainDuration set here. Whether the performer
// stands still is read once and kept in standing, so it does not change in the middle of an
// attack.
void UnarmedAttack::Begin(Actor& performer) {
    const NativeAttack& native = Native(performer);
    TimeAttack(*this, performer, native.attackRate, native.attackCooldown, mainDuration);
    standing = IsStationary(performer);
    if (standing) StandStill(performer);
}

void UnarmedAttack::Animate(Actor& performer, std::string_view speedParameter) {
    PlayAttackAnimation(performer, speedParameter, mainDuration, PickAnimation(performer),
                        Native(performer).attackLayer);
}

void ActorMeleeUnarmedAttack::Describe(engine::TypeInfo<ActorMeleeUnarmedAttack>&) {}

// A standing attacker may still move during the swing when it has an adjustment speed, since
// InternalUpdate then steers it toward its target.
bool ActorMeleeUnarmedAttack::CanMove() {
    const Actor* performer = Performer.Get();
    return !IsMovementOverridden() || (performer && performer->nativeMeleeAdjustmentSpeed > 0);
}

// Besides the spacing, a ray between the two targeting centres must hit nothing on the
// ClearShotCheck layers, so no blow starts through an obstacle on them.
bool ActorMeleeUnarmedAttack::CheckCapabilityAndRange(Actor& performer) {
    if (!performer.CurrentTarget || !performer.hasNativeMeleeAttack) return false;
    if (performer.TargetSpacing > performer.nativeMeleeRangeStart) return false;
    const glm::vec3 from = performer.TargetingCenter;
    const glm::vec3 to = performer.CurrentTarget->TargetingCenter;
    const float distance = glm::distance(from, to);
    // Two centres on one point leave no direction for the ray and would divide by zero; that
    // counts as a clear path.
    if (distance <= 0) return true;
    return !engine::Physics::Raycast(from, (to - from) / distance, distance,
                                     RuntimeConstants::Layers().ClearShotCheck);
}

float ActorMeleeUnarmedAttack::GetRadius(Actor& performer) {
    return performer.nativeMeleeSplashRadius;
}

float ActorMeleeUnarmedAttack::GetShake(Actor& performer) {
    return performer.nativeMeleeScreenShake;
}

glm::vec3 ActorMeleeUnarmedAttack::GetImpactPoint(Actor& performer, Actor& target) {
    if (performer.nativeMelee.marker) return performer.nativeMelee.marker->WorldPosition();
    const glm::vec3 aim = target.TargetingCenter;
    const glm::vec3 toward = actor_detail::NormalizedOrZero(aim - performer.TargetingCenter);
    const glm::vec3 start = performer.TargetingCenter + toward * performer.SphereRadius;
    if (glm::distance(start, aim) > performer.nativeMeleeRangeComplete)
        return start + toward * performer.nativeMeleeRangeComplete;
    return aim;
}

bool ActorMeleeUnarmedAttack::InternalPerform(float) {
    Actor* performer = Performer.Get();
    // All refusals come before the first change to the performer, so a refused attack neither
    // stops nor turns it.
    if (!performer || !CheckCapabilityAndRange(*performer) || !CheckForAnimations(*performer)) return false;
    Begin(*performer);
    Animate(*performer, "MeleeAttackSpeed");
    PlaySwingEffect(*performer);
    // Only a performer of the Bad team gives this warning, and it covers the full reach of the
    // blow around it.
    if (performer->team == Team::Bad && performer->Crowd)
        performer->Crowd->WarnAISphere(performer, performer->GroundPosition(),
                                       performer->nativeMeleeRangeComplete,
                                       TeamUtil::Opposite(performer->team));
    attackInProgress = true;
    stoppedAdjusting = false;
    return true;
}

void ActorMeleeUnarmedAttack::InternalUpdate() {
    Actor* performer = Performer.Get();
    if (!performer || !performer->Alive()) return;
    Actor* target = performer->CurrentTarget.Get();
    // Losing the target ends the whole action, even during the rest after the last strike.
    if (!target) {
        Interrupt();
        return;
    }
    const glm::vec3 direction = GroundDirection(*performer, *target);
    if (attackInProgress) {
        // The facing follows the target until the last strike. After that it is no longer updated,
        // and InternalInterrupt releases it when the action ends.
        performer->ForceOrientation(direction);
        if (!standing) return;
        // A standing attacker closes in until it is a little inside its reach: with a reach of 2
        // it walks while the spacing is above 1.9. The cusp asks for a spacing below the full
        // reach, so the margin helps the blow to land.
        if (performer->nativeMeleeAdjustmentSpeed > 0 &&
            performer->TargetSpacing > 0.95f * performer->nativeMeleeRangeComplete)
            performer->SetAnimatedMovement(direction, performer->nativeMeleeAdjustmentSpeed);
        else
            performer->StopMoving();
    } else if (standing && performer->nativeMeleeAdjustmentSpeed > 0 && !stoppedAdjusting) {
        // Ends the closing-in once, after the last strike. Without stoppedAdjusting this would
        // stop the performer on each frame of the rest, when it may already be walking again.
        performer->StopMoving();
        stoppedAdjusting = true;
    }
}

// Also serves InternalComplete, so the forced facing is released however the attack ends. The base
// calls both hooks before it clears Performer.
void ActorMeleeUnarmedAttack::InternalInterrupt() {
    attackInProgress = false;
    if (Actor* performer = Performer.Get()) performer->UnforceOrientation();
}

void ActorMeleeUnarmedAttack::InternalComplete() {
    InternalInterrupt();
}

void ActorMeleeUnarmedAttack::OnAnimationCusp() {
    ActorAction::OnAnimationCusp();
    // The strike finishes with the performer it began with, even when a reflected hit pains it
    // and ends the attack on the way.
    const engine::Ref<Actor> performerRef = Performer;
    Actor* performer = performerRef.Get();
    // The base call above has already counted this cusp and played its sound; only the strike
    // itself is skipped.
    if (!attackInProgress || !performer || !performer->Alive()) return;
    const engine::Ref<Actor> targetRef = performer->CurrentTarget;
    Actor* target = targetRef.Get();
    if (!target || !target->Alive()) return;
    const int32_t strike = TriggerID;
    const float radius = GetRadius(*performer);
    const glm::vec3 direction = GroundDirection(*performer, *target);
    // A direct hit needs the target within reach and within about 45 degrees of straight ahead, as
    // the cosine must exceed 0.7. Actors on the same spot give a zero direction, hence no direct
    // hit.
    const bool direct = performer->TargetSpacing < performer->nativeMeleeRangeComplete &&
                        glm::dot(direction, performer->Owner().Forward()) > 0.7f;
    // A blow with a splash radius goes off even when the target has stepped out of reach; one
    // without it then does nothing, not even its effects.
    if (radius > 0 || direct) {
        damageCache.CopyFrom(GetBaseDamage(*performer), performer->DamageScale());
        const glm::vec3 impact = GetImpactPoint(*performer, *target);
        PlayAttackEffects(*performer, impact, direction);
        if (direct)
            target->Damage(impact, direction, performer, target, performer->team, damageCache, false,
                           DamageSource::Melee, DamageOrigin::Melee, performer->BaseTag,
                           GetPushForce(*performer));
        // The explosion uses the same scaled damage but no push of its own, and it is told which
        // target the direct hit has already struck.
        if (radius > 0 && performer->Crowd)
            performer->Crowd->Explosion(impact, radius, damageCache, DamageOrigin::Melee, performer->BaseTag,
                                        0, 1, performer->team, performer, direct ? target : nullptr, true,
                                        false, nullptr);
        if (const float shake = GetShake(*performer); shake > 0 && GMgr) Feedback::Of(GMgr).Shake(shake);
    }
    // Strikes count from 0, so with a StrikeCount of 2 the cusp numbered 1 is the last. A strike
    // that misses counts too. Later cusps in the same animation then do no damage.
    if (strike >= StrikeCount() - 1) attackInProgress = false;
}

void ActorRangedUnarmedAttack::Describe(engine::TypeInfo<ActorRangedUnarmedAttack>&) {}

bool ActorRangedUnarmedAttack::CanMove() {
    return !IsMovementOverridden();
}

// Compares squares to save the root: a range of 10 admits a squared distance up to 100. Unlike the
// melee check, it casts no ray, so an obstacle does not prevent the start.
bool ActorRangedUnarmedAttack::CheckCapabilityAndRange(Actor& performer) {
    if (!performer.CurrentTarget || !performer.hasNativeRangedAttack) return false;
    const glm::vec3 between = performer.CurrentTarget->GroundPosition() - performer.GroundPosition();
    return glm::dot(between, between) <= performer.nativeRangedRangeStart * performer.nativeRangedRangeStart;
}

const ProjectileDescriptor* ActorRangedUnarmedAttack::GetProjectile(Actor& performer) {
    return performer.nativeRangedProjectile.get();
}

// Without a marker the point is an offset in the performer's own space, so it turns along with the
// performer.
glm::vec3 ActorRangedUnarmedAttack::GetShootPoint(Actor& performer) {
    if (performer.nativeRanged.marker) return performer.nativeRanged.marker->WorldPosition();
    return performer.Owner().TransformPoint(performer.nativeRangedProjectilePoint);
}

void ActorRangedUnarmedAttack::Aim(Actor& performer) {
    const Actor* target = performer.CurrentTarget.Get();
    if (!target) return;
    rangedTarget =
        (performer.nativeProjectileAimAtFeet ? target->GroundPosition() : target->TargetingCenter) +
        glm::vec3(performer.nativeProjectileOvershot);
    glm::vec3 flat = rangedTarget - performer.GroundPosition();
    // The height is dropped so that a target above or below only turns the performer and does not
    // tilt it.
    flat.y = 0;
    performer.ForceOrientation(actor_detail::NormalizedOrZero(flat));
}

bool ActorRangedUnarmedAttack::InternalPerform(float) {
    Actor* performer = Performer.Get();
    if (!performer || !CheckCapabilityAndRange(*performer) || !CheckForAnimations(*performer)) return false;
    Begin(*performer);
    // Sets rangedTarget right away, so that a cusp arriving before the first update has a point to
    // shoot at.
    Aim(*performer);
    Animate(*performer, "RangedAttackSpeed");
    // The aiming line in the colour of what flies, paled halfway to white.
    if (performer->projectileAnnouncer) {
        // Stays white when there is no simulator to name a colour. Pure red becomes (1, 0.5, 0.5),
        // and the alpha is then fixed at 0.5.
        glm::vec4 color(1);
        if (auto simulator = GMgr ? GMgr->BulletHellComponent() : engine::Ref<BulletHell>())
            color = simulator->GetColorFor(GetBaseDamage(*performer));
        color = glm::mix(color, glm::vec4(1), 0.5f);
        color.w = 0.5f;
        performer->ShowLineAnnouncer(color);
    }
    PlaySwingEffect(*performer);
    if (performer->team == Team::Bad && performer->Crowd)
        if (Actor* target = performer->CurrentTarget.Get())
            performer->Crowd->WarnAICapsule(performer, performer->GroundPosition(), target->GroundPosition(),
                                            2, TeamUtil::Opposite(performer->team));
    attackInProgress = true;
    return true;
}

void ActorRangedUnarmedAttack::InternalUpdate() {
    Actor* performer = Performer.Get();
    if (!performer || !performer->Alive()) return;
    if (!performer->CurrentTarget) {
        Interrupt();
        return;
    }
    // Once the shot is out, the performer is neither turned nor held any longer. Until then Aim
    // runs each frame, so the shot goes to where the target was at the last update.
    if (!attackInProgress) return;
    Aim(*performer);
    if (standing) performer->StopMoving();
}

void ActorRangedUnarmedAttack::InternalInterrupt() {
    attackInProgress = false;
    if (Actor* performer = Performer.Get()) {
        performer->UnforceOrientation();
        // The cusp hides the line as well; this covers an attack that ends before it has fired.
        if (performer->projectileAnnouncer) performer->HideLineAnnouncer();
    }
}

void ActorRangedUnarmedAttack::InternalComplete() {
    InternalInterrupt();
}

void ActorRangedUnarmedAttack::OnAnimationCusp() {
    ActorAction::OnAnimationCusp();
    const engine::Ref<Actor> performerRef = Performer;
    Actor* performer = performerRef.Get();
    if (!attackInProgress || !performer || !performer->Alive()) return;
    Actor* target = performer->CurrentTarget.Get();
    if (!target || !target->Alive()) return;
    // Copies the base block before scaling, so the performer's own damage stays as it is.
    damageCache.CopyFrom(GetBaseDamage(*performer), performer->DamageScale());
    const ProjectileDescriptor* projectile = GetProjectile(*performer);
    const float speed = performer->nativeRangedProjectileSpeed *
                        (performer->CurrentStats ? performer->CurrentStats->projectileSpeedMultiplier : 1);
    const float gravity = projectile ? projectile->projectileGravityMultiplier : 0;
    const glm::vec3 shoot = GetShootPoint(*performer);
    const float distance = glm::distance(performer->GroundPosition(), target->GroundPosition());
    // A distance of 10 at speed 20 gives a flight of 0.5 seconds; a speed of zero gives 0 instead
    // of a division by zero.
    const float flight = speed > 0 ? distance / speed : 0;
    // Aimed above the target by what gravity takes off the flight; without gravity it flies level.
    glm::vec3 aim = rangedTarget - shoot + glm::vec3(0, flight * gravity, 0);
    aim.y *= gravity;
    const float aimLength = glm::length(aim);
    const glm::vec3 direction = aimLength < 1e-5f ? glm::vec3(0) : aim / aimLength;
    // The burst is turned along the ground line between the actors, not along the raised flight
    // direction.
    const glm::vec3 facing =
        distance > 0 ? (target->GroundPosition() - performer->GroundPosition()) / distance : glm::vec3(0);
    PlayAttackEffects(*performer, shoot, facing);
    if (performer->projectileAnnouncer) performer->HideLineAnnouncer();
    // Without a projectile or a simulator the effects have played, but nothing flies.
    if (projectile)
        if (auto simulator = GMgr ? GMgr->BulletHellComponent() : engine::Ref<BulletHell>())
            simulator->Fire(performer, DamageOrigin::NativeProjectile, performer->BaseTag, *projectile,
                            damageCache, false, shoot, direction * speed, glm::vec3(0, -gravity, 0), 0, false,
                            false, false, 1, nullptr, target, nullptr, GetPushForce(*performer), nullptr);
    // One shot for each attack: further cusps of the same animation stop at the check above.
    attackInProgress = false;
}

void CustomMeleeAttack::Describe(engine::TypeInfo<CustomMeleeAttack>& type) {
    type.Field("rangeStart", &CustomMeleeAttack::rangeStart);
    type.Field("strikeCount", &CustomMeleeAttack::strikeCount);
    type.Field("stationary", &CustomMeleeAttack::stationary);
    type.Field("animations", &CustomMeleeAttack::animations);
    type.Field("baseDamage", &CustomMeleeAttack::baseDamage);
    type.Field("splashRadius", &CustomMeleeAttack::splashRadius);
    type.Field("screenShake", &CustomMeleeAttack::screenShake);
    type.Field("pushForce", &CustomMeleeAttack::pushForce);
    type.Field("useCustomImpactPoint", &CustomMeleeAttack::useCustomImpactPoint);
    type.Field("impactPoint", &CustomMeleeAttack::impactPoint);
    type.Field("impactVFX", &CustomMeleeAttack::impactVFX);
    type.Field("groundedEffect", &CustomMeleeAttack::groundedEffect);
    type.Field("swingSFX", &CustomMeleeAttack::swingSFX);
    type.Field("impactSFX", &CustomMeleeAttack::impactSFX);
}

// Prepares the pool for the same template that PlayAttackEffects spawns from later.
void CustomMeleeAttack::PrewarmEffects(EffectsContainer* effects) {
    if (effects && impactVFX) effects->PreparePool(impactVFX);
}

// Takes sound and burst from this asset's fields instead of the actor's native attack, so the
// performer is not needed.
void CustomMeleeAttack::PlayAttackEffects(Actor&, glm::vec3 point, glm::vec3 direction) {
    PlayAttackEffect(GMgr, impactSFX, impactVFX, point, direction, groundedEffect);
}

void CustomMeleeAttack::PlaySwingEffect(Actor& performer) {
    PlayAttackSound(GMgr, swingSFX, performer.TargetingCenter);
}

// Does not ask for hasNativeMeleeAttack, so an actor without a native blow can perform this one.
// The rangeStart field decides only about the start; the melee cusp above measures its direct hit
// by the actor's nativeMeleeRangeComplete.
bool CustomMeleeAttack::CheckCapabilityAndRange(Actor& performer) {
    if (!performer.CurrentTarget || performer.TargetSpacing > rangeStart) return false;
    const glm::vec3 from = performer.TargetingCenter;
    const glm::vec3 to = performer.CurrentTarget->TargetingCenter;
    const float distance = glm::distance(from, to);
    if (distance <= 0) return true;
    return !engine::Physics::Raycast(from, (to - from) / distance, distance,
                                     RuntimeConstants::Layers().ClearShotCheck);
}

glm::vec3 CustomMeleeAttack::GetImpactPoint(Actor& performer, Actor& target) {
    if (!useCustomImpactPoint || impactPoint.empty())
        return ActorMeleeUnarmedAttack::GetImpactPoint(performer, target);
    // Each strike has its own marker name, and strikes beyond the list reuse the last: with two
    // names, cusps 0, 1 and 2 take markers 0, 1 and 1. The lower bound covers a TriggerID of -1,
    // before the first cusp.
    const auto index =
        static_cast<std::size_t>(std::clamp(TriggerID, 0, static_cast<int32_t>(impactPoint.size()) - 1));
    const engine::Ref<engine::Node> marker = performer.GetMarker(impactPoint[index]);
    // A name the actor has no marker for falls back to the usual impact point.
    return marker ? marker->WorldPosition() : ActorMeleeUnarmedAttack::GetImpactPoint(performer, target);
}

void CustomRangedAttack::Describe(engine::TypeInfo<CustomRangedAttack>& type) {
    type.Field("rangeStart", &CustomRangedAttack::rangeStart);
    type.Field("stationary", &CustomRangedAttack::stationary);
    type.Field("animations", &CustomRangedAttack::animations);
    type.Field("baseDamage", &CustomRangedAttack::baseDamage);
    type.Field("projectile", &CustomRangedAttack::projectile);
    type.Field("pushForce", &CustomRangedAttack::pushForce);
    type.Field("useCustomShootPoint", &CustomRangedAttack::useCustomShootPoint);
    type.Field("shootPoint", &CustomRangedAttack::shootPoint);
    type.Field("shootVFX", &CustomRangedAttack::shootVFX);
    type.Field("swingSFX", &CustomRangedAttack::swingSFX);
    type.Field("shootSFX", &CustomRangedAttack::shootSFX);
}

void CustomRangedAttack::PrewarmEffects(EffectsContainer* effects) {
    if (effects && shootVFX) effects->PreparePool(shootVFX);
}

void CustomRangedAttack::PlayAttackEffects(Actor&, glm::vec3 point, glm::vec3 direction) {
    PlayAttackEffect(GMgr, shootSFX, shootVFX, point, direction, false);
}

void CustomRangedAttack::PlaySwingEffect(Actor& performer) {
    PlayAttackSound(GMgr, swingSFX, performer.TargetingCenter);
}

// Goes by TargetSpacing alone, with no native ranged attack required and no test for obstacles.
bool CustomRangedAttack::CheckCapabilityAndRange(Actor& performer) {
    return performer.CurrentTarget && performer.TargetSpacing <= rangeStart;
}

glm::vec3 CustomRangedAttack::GetShootPoint(Actor& performer) {
    // A marker that cannot be found is no error: the shot then leaves from the actor's native
    // point.
    if (useCustomShootPoint)
        if (const engine::Ref<engine::Node> marker = performer.GetMarker(shootPoint))
            return marker->WorldPosition();
    return ActorRangedUnarmedAttack::GetShootPoint(performer);
}

ENGINE_REGISTER(UnarmedAttack, ActorAction);
ENGINE_REGISTER(ActorMeleeUnarmedAttack, UnarmedAttack);
ENGINE_REGISTER(ActorRangedUnarmedAttack, UnarmedAttack);
ENGINE_MADE_IN_CODE(ActorRangedUnarmedAttack, "every actor makes its own");
ENGINE_REGISTER(CustomMeleeAttack, ActorMeleeUnarmedAttack);
ENGINE_REGISTER(CustomRangedAttack, ActorRangedUnarmedAttack);

}  // namespace game

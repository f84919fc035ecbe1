/*
 * Turns the actions of an enemy into aimed shots, mortar shells, rings and fans of projectiles,
 * and lightning strikes. InternalPerform scales the configured damage into a separate copy and
 * resets the state of the run, so it has to come before OnAnimationCusp and InternalUpdate, which
 * read both. Single shots leave at the perform or at the cusp; the ring and the fan are spread
 * over frames by InternalUpdate, with the cusp at most opening the gate. Projectiles go to the
 * bullet simulator of the game manager, which carries them from there, while lightning deals its
 * damage directly to the actors it reaches.
 */
#include "enemies/actions/projectile_actions.h"

#include "core/random/util_random.h"
#include "enemies/actions/action_kit.h"
#include "enemies/crowd_control.h"
#include "enemies/drone_controller.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/base/log.h"
#include "engine/content/type_info.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "flow/feedback/feedback.h"
#include "flow/manager/game_manager.h"
#include "player/projectiles/bullet_hell.h"
#include "player/weapons/ballistics.h"

#include <fmt/format.h>
#include <glm/gtc/constants.hpp>

#include <cmath>

namespace game {
namespace {

constexpr int32_t kFightingTeams = 1;
// Radians in one degree. The angles in the data are degrees and OnGround takes radians, so 90 *
// kDegrees gives about 1.57.
constexpr float kDegrees = glm::pi<float>() / 180;

// Null when there is no game manager as well as when it has no simulator, so callers need only the
// one check.
BulletHell* Simulator(const engine::Ref<GameManager>& gmgr) {
    return gmgr ? gmgr->BulletHellComponent().Get() : nullptr;
}

// Angles run from +x towards +z: 0 gives (1, 0, 0) and a quarter turn gives (0, 0, 1). The wave's
// atan2(z, x) relies on the same convention. The vector has length 1, so multiplying it by a speed
// gives a level velocity of that speed.
glm::vec3 OnGround(float radians) {
    return {std::cos(radians), 0, std::sin(radians)};
}

/// A shot of the enemies' plain kind: explodes when it runs out, moves in the frame it leaves,
/// with no impact effects, no homing and no push.
void FirePlain(const engine::Ref<GameManager>& gmgr, Actor& shooter, DamageOrigin origin,
               const std::string& tag, const ProjectileDescriptor* projectile, const DamageBlock& damage,
               glm::vec3 from, glm::vec3 velocity, glm::vec3 gravity, float piercing, bool ricochet) {
    BulletHell* simulator = Simulator(gmgr);
    // Without a simulator or a descriptor the shot is dropped silently. The callers are not told,
    // so a volley or wavefront still counts as fired and their timing runs on.
    if (!simulator || !projectile) return;
    simulator->Fire(&shooter, origin, tag, *projectile, damage, false, from, velocity, gravity, piercing,
                    ricochet, true, true, 1, nullptr, nullptr, nullptr, 0, nullptr);
}

}  // namespace

// The strings are the names the fields are registered under, separate from the C++ identifiers.
// Renaming a member leaves its registered name alone, while changing a string changes the name
// that data must use.
void SpecialProjectileAction::Describe(engine::TypeInfo<SpecialProjectileAction>& type) {
    type.Field("damageTag", &SpecialProjectileAction::damageTag);
    type.Field("damageOrigin", &SpecialProjectileAction::damageOrigin);
    type.Field("damage", &SpecialProjectileAction::damage);
    type.Field("projectileDescriptor", &SpecialProjectileAction::projectileDescriptor);
    type.Field("useArc", &SpecialProjectileAction::useArc);
    type.Field("gravity", &SpecialProjectileAction::gravity);
    type.Field("projectileSpeed", &SpecialProjectileAction::projectileSpeed).NonZero();
    type.Field("aimAtFeet", &SpecialProjectileAction::aimAtFeet);
    type.Field("maxArcScale", &SpecialProjectileAction::maxArcScale);
    type.Field("useBodyMarker", &SpecialProjectileAction::useBodyMarker);
    type.Field("bodyMarker", &SpecialProjectileAction::bodyMarker);
    type.Field("firingOffset", &SpecialProjectileAction::firingOffset);
    type.Field("pushForce", &SpecialProjectileAction::pushForce);
    type.Field("attackSource", &SpecialProjectileAction::attackSource);
    type.Field("rangedThrowSounds", &SpecialProjectileAction::rangedThrowSounds);
}

// Shows the configured damage, before the performer's scale or that of the perform is applied.
std::string SpecialProjectileAction::GenerateInfoText() {
    return "Fires a projectile that deals " + damage.ToString();
}

// Refuses to start without a target or when Compute finds no way to shoot. The scaling reads
// damage and writes scaledDamage, so performing again starts from the configured value and does
// not compound.
bool SpecialProjectileAction::InternalPerform(float scale) {
    Actor* performer = Performer.Get();
    if (!performer || !performer->HasTarget()) return false;
    scaledDamage.CopyFrom(damage, performer->DamageScale() * scale);
    rangedProjectileOrigin = performer->TargetingCenter + action_kit::InOwnAxes(*performer, firingOffset);
    if (!Compute()) return false;
    // With no animation named, an arcing shot goes off within the perform itself, and a straight
    // one does too if CuspAtOnceWhenStraight agrees. Origin, velocity and damage must therefore be
    // ready before this point.
    if (AnimationName.empty() && (useArc || CuspAtOnceWhenStraight())) {
        TriggerID = 0;
        OnAnimationCusp();
    }
    return true;
}

// Works out velocity and computedGravity from rangedProjectileOrigin to the current target, so the
// origin has to be set first. It returns false with no target, or when the arc solver finds no
// solution; a straight shot at a target always succeeds.
bool SpecialProjectileAction::Compute() {
    const Actor* performer = Performer.Get();
    const Actor* target = performer ? performer->CurrentTarget.Get() : nullptr;
    if (!target) return false;
    const glm::vec3 aim = aimAtFeet ? target->GroundPosition() : target->TargetingCenter;
    const float distance = glm::distance(rangedProjectileOrigin, aim);
    if (useArc) {
        // Both results are overwritten before the solver runs, so a failed solve leaves them
        // unusable. OnAnimationCusp saves the old pair before it calls this again for that reason.
        velocity = glm::vec3(0);
        computedGravity = 1;
        return Ballistics::LateralArc(rangedProjectileOrigin, projectileSpeed, aim,
                                      distance * 0.5f * maxArcScale, velocity, computedGravity);
    }
    computedGravity = 0;
    // The aim point is moved against gravity by gravity times the flight time, then the direction
    // is scaled back to projectileSpeed. At distance 10 and speed 20 the flight is 0.5, so a
    // gravity of (0, -10, 0) raises the aim by 5. A speed of zero skips the division and yields a
    // zero velocity.
    const float flight = projectileSpeed > 0 ? distance / projectileSpeed : 0;
    velocity =
        action_kit::NormalizedOrZero(aim - rangedProjectileOrigin - gravity * flight) * projectileSpeed;
    return true;
}

// Fires the shot prepared by InternalPerform. A performer that is gone or no longer alive by now
// fires nothing.
void SpecialProjectileAction::OnAnimationCusp() {
    ActorAction::OnAnimationCusp();
    const engine::Ref<Actor> performerRef = Performer;
    Actor* performer = performerRef.Get();
    if (!performer || !performer->Alive()) return;
    // computedGravity is a magnitude, so it is negated to point down. An arc must fly under the
    // gravity the solver returned with its velocity, as the two belong together; a straight shot
    // uses the configured vector.
    glm::vec3 shotGravity = useArc ? glm::vec3(0, -computedGravity, 0) : gravity;
    if (useBodyMarker)
        if (const engine::Ref<engine::Node> marker = performer->GetMarker(bodyMarker)) {
            // Here firingOffset is read in the marker's space, where InternalPerform read it in
            // the performer's own axes. If the marker is not found, the origin from the perform
            // stays in use.
            rangedProjectileOrigin = marker->TransformPoint(firingOffset);
            // From the hand towards the target where it stands now; with the target gone, the
            // shot keeps the aim it took at the start.
            const glm::vec3 keptVelocity = velocity;
            const float keptGravity = computedGravity;
            // A shot that carries hit callbacks is not aimed again: it leaves from the marker with
            // the velocity worked out at the perform. The target check comes before Compute so
            // that a lost target does not even start a new solve.
            if (!HitCallbacks(*performer) && performer->HasTarget() && Compute()) {
                shotGravity = useArc ? glm::vec3(0, -computedGravity, 0) : gravity;
            } else {
                // Also reached when Compute fails, which for an arc may have left a zero velocity
                // behind. Putting back both values keeps velocity and gravity a matching pair.
                velocity = keptVelocity;
                computedGravity = keptGravity;
            }
        }
    if (useArc) gravity = shotGravity;
    engine::LogInfo("Fire Projectile");
    if (BulletHell* simulator = Simulator(GMgr); simulator && projectileDescriptor)
        simulator->Fire(performer, damageOrigin, damageTag, *projectileDescriptor, scaledDamage, false,
                        rangedProjectileOrigin, velocity, shotGravity, 0, false, false, false, 1,
                        HitCallbacks(*performer), performer->CurrentTarget.Get(), nullptr, pushForce,
                        cameraShakeDefinition);
    if (attackSource && !rangedThrowSounds.empty())
        attackSource->PlayOneShot(Util::PickAtRandom(rangedThrowSounds));
}

// Names just the field this class adds; its parent is given where it is registered below.
void InflictEffectProjectileAction::Describe(engine::TypeInfo<InflictEffectProjectileAction>& type) {
    type.Field("hitEfffects", &InflictEffectProjectileAction::hitEfffects);
}

// Starts each effect that is set, with the performer as the actor passed, and hands out the first
// four for the projectile. The result points to a member that the next call overwrites, and it is
// non-null even when no effect is set, which is what keeps OnAnimationCusp from aiming again.
const std::array<std::shared_ptr<ActorEffect>, 4>* InflictEffectProjectileAction::HitCallbacks(
    Actor& performer) {
    // Fewer than four entries leave the rest of the projectile's callbacks empty.
    callbacks = {};
    // A null entry is skipped but keeps its place: with effects at 0 and 2, slot 1 stays empty.
    // Entries from the fifth on are started too, yet have no slot on the projectile.
    for (std::size_t i = 0; i < hitEfffects.size(); ++i) {
        const auto& effect = hitEfffects[i];
        if (!effect) continue;
        effect->StartEffect(GMgr, &performer, true, 0, nullptr, glm::vec3(0));
        if (i < callbacks.size()) callbacks[i] = effect;
    }
    return &callbacks;
}

void MortarAttackAction::Describe(engine::TypeInfo<MortarAttackAction>& type) {
    type.Field("projectilePrefab", &MortarAttackAction::projectilePrefab);
    type.Field("damageOrigin", &MortarAttackAction::damageOrigin);
    type.Field("damage", &MortarAttackAction::damage);
    type.Field("accuracyRadius", &MortarAttackAction::accuracyRadius);
    type.Field("projectileSpeed", &MortarAttackAction::projectileSpeed);
    type.Field("maxArcScale", &MortarAttackAction::maxArcScale);
    type.Field("gravity", &MortarAttackAction::gravity);
    type.Field("bounce", &MortarAttackAction::bounce);
}

// One shell leaves at once and another at the animation cusp, both with the damage scaled here.
// The perform succeeds even without a target, in which case FireGrenade sends nothing.
bool MortarAttackAction::InternalPerform(float) {
    Actor* performer = Performer.Get();
    if (!performer) return false;
    scaledDamage.CopyFrom(damage, performer->DamageScale());
    FireGrenade();
    return true;
}

void MortarAttackAction::OnAnimationCusp() {
    ActorAction::OnAnimationCusp();
    FireGrenade();
}

void MortarAttackAction::FireGrenade() {
    Actor* performer = Performer.Get();
    const Actor* target = performer ? performer->CurrentTarget.Get() : nullptr;
    // A shell needs somewhere to land; a target that is gone by the cusp takes this one with it.
    if (!target) return;
    // Scatters the landing point around the target's feet by a random distance and a random
    // bearing. As the distance is drawn directly, an even draw puts half the shells within half of
    // accuracyRadius, which is only a quarter of the circle. A radius of 0 lands on the target's
    // ground position.
    const float r = Util::EngineRange(0.0f, accuracyRadius);
    const float theta = Util::EngineRange(0.0f, glm::two_pi<float>());
    const glm::vec3 aim = target->GroundPosition() + glm::vec3(r * std::cos(theta), 0, r * std::sin(theta));
    const glm::vec3 from = performer->TargetingCenter;
    // The straight line to the landing point is the fallback, used when the solver finds no arc.
    // Either way only the direction counts, since the velocity is normalized and given
    // projectileSpeed below.
    glm::vec3 direction = aim - from;
    glm::vec3 arc(0);
    float arcGravity = 0;
    if (Ballistics::LateralArc(from, projectileSpeed, aim, 0.5f * glm::length(aim - from) * maxArcScale, arc,
                               arcGravity))
        direction = arc;
    // Other kinds of actor can perform this action as well; only a drone has the flash to switch
    // on.
    if (auto* drone = dynamic_cast<DroneController*>(performer)) drone->ActivateMuzzleFlash();
    FirePlain(GMgr, *performer, damageOrigin, "mortar_drone", projectilePrefab.get(), scaledDamage, from,
              action_kit::NormalizedOrZero(direction) * projectileSpeed, gravity, 0, bounce);
}

void ProjectileSpreadAction::Describe(engine::TypeInfo<ProjectileSpreadAction>& type) {
    type.Field("damageTag", &ProjectileSpreadAction::damageTag);
    type.Field("damageOrigin", &ProjectileSpreadAction::damageOrigin);
    type.Field("damage", &ProjectileSpreadAction::damage);
    type.Field("projectileDescriptor", &ProjectileSpreadAction::projectileDescriptor);
    type.Field("gravity", &ProjectileSpreadAction::gravity);
    type.Field("piercingChance", &ProjectileSpreadAction::piercingChance);
    type.Field("bounce", &ProjectileSpreadAction::bounce);
    type.Field("performOnCusp", &ProjectileSpreadAction::performOnCusp);
    type.Field("additionalDelay", &ProjectileSpreadAction::additionalDelay);
    type.Field("stepCooldown", &ProjectileSpreadAction::stepCooldown);
    type.Field("speed", &ProjectileSpreadAction::speed);
    type.Field("angleSegments", &ProjectileSpreadAction::angleSegments).NonZero();
    type.Field("angleStepDivision", &ProjectileSpreadAction::angleStepDivision).NonZero();
    type.Field("angleStepCount", &ProjectileSpreadAction::angleStepCount);
    type.Field("angleStepInitialOffset", &ProjectileSpreadAction::angleStepInitialOffset);
    type.Field("startingDistance", &ProjectileSpreadAction::startingDistance);
}

// Each volley sends one shot per segment, so 3 steps of 4 segments read as 12 projectiles. The
// damage shown is the unscaled one.
std::string ProjectileSpreadAction::GenerateInfoText() {
    return fmt::format("Fire {} projectiles with {} each", angleStepCount * angleSegments, damage.ToString());
}

// Sets up a turning ring. With 4 segments and a division of 36, shots are 90 degrees apart and
// each volley is turned 10 degrees from the last: 0, 90, 180, 270, then 10, 100, 190, 280. The
// division sets only the turn; angleStepCount sets how many volleys there are.
bool ProjectileSpreadAction::InternalPerform(float scale) {
    Actor* performer = Performer.Get();
    if (!performer) return false;
    volleyStep = 360.0f / static_cast<float>(std::max(angleStepDivision, 1));
    segmentAngle = 360.0f / static_cast<float>(std::max(angleSegments, 1));
    currentOffset = angleStepInitialOffset;
    volleysRemaining = angleStepCount;
    // Zero lets the first volley go in the first update after firing is set, with no cooldown
    // before it.
    fireCountdown = 0;
    // Reserves one cooldown more than there are volleys: 3 volleys at 0.5 with an additional delay
    // of 1 last 1 + 0.5 * 4 = 3.
    OverrideDuration(additionalDelay + stepCooldown * static_cast<float>(angleStepCount + 1));
    firing = !performOnCusp;
    scaledDamage.CopyFrom(damage, performer->DamageScale() * scale);
    return true;
}

void ProjectileSpreadAction::OnAnimationCusp() {
    ActorAction::OnAnimationCusp();
    if (performOnCusp) firing = true;
}

// Fires at most one volley per update, however long the frame was. The countdown moves only while
// firing is set, so time spent waiting for the cusp does not use it up.
void ProjectileSpreadAction::InternalUpdate() {
    const engine::Ref<Actor> performerRef = Performer;
    Actor* performer = performerRef.Get();
    if (!performer || !firing || volleysRemaining <= 0) return;
    fireCountdown -= engine::Time::Delta();
    if (fireCountdown > 0) return;
    FireVolley(*performer);
}

// Bearings are fixed to the world axes and ignore where the performer faces. Shots start on a
// circle of startingDistance around its targeting center and fly outwards, and since that center
// is read for each volley, the ring follows a moving performer.
void ProjectileSpreadAction::FireVolley(Actor& performer) {
    for (int32_t i = 0; i < angleSegments; ++i) {
        const glm::vec3 along = OnGround((currentOffset + segmentAngle * static_cast<float>(i)) * kDegrees);
        FirePlain(GMgr, performer, damageOrigin, damageTag, projectileDescriptor.get(), scaledDamage,
                  performer.TargetingCenter + startingDistance * along, speed * along, gravity,
                  piercingChance, bounce);
    }
    --volleysRemaining;
    currentOffset += volleyStep;
    // Set afresh instead of added to, so any overshoot of a long frame is dropped and volleys are
    // never closer than stepCooldown.
    fireCountdown = stepCooldown;
}

void ProjectileWaveAction::Describe(engine::TypeInfo<ProjectileWaveAction>& type) {
    type.Field("performOnCusp", &ProjectileWaveAction::performOnCusp);
    type.Field("useMarker", &ProjectileWaveAction::useMarker);
    type.Field("originMarker", &ProjectileWaveAction::originMarker);
    type.Field("repetitions", &ProjectileWaveAction::repetitions);
    type.Field("repetitionDelay", &ProjectileWaveAction::repetitionDelay);
    type.Field("orientTowardsTarget", &ProjectileWaveAction::orientTowardsTarget);
    type.Field("angleOffset", &ProjectileWaveAction::angleOffset);
    type.Field("fullAngle", &ProjectileWaveAction::fullAngle);
    type.Field("wavefronts", &ProjectileWaveAction::wavefronts).NonZero();
    type.Field("wavefrontDelay", &ProjectileWaveAction::wavefrontDelay);
    type.Field("projectilesPerWavefront", &ProjectileWaveAction::projectilesPerWavefront).NonZero();
    type.Field("wavefrontSpreadAngle", &ProjectileWaveAction::wavefrontSpreadAngle);
    type.Field("projectileSpeed", &ProjectileWaveAction::projectileSpeed);
    type.Field("postfinalRepetitionCooldown", &ProjectileWaveAction::postfinalRepetitionCooldown);
    type.Field("damageTag", &ProjectileWaveAction::damageTag);
    type.Field("damageOrigin", &ProjectileWaveAction::damageOrigin);
    type.Field("damage", &ProjectileWaveAction::damage);
    type.Field("projectileDescriptor", &ProjectileWaveAction::projectileDescriptor);
    type.Field("gravity", &ProjectileWaveAction::gravity);
    type.Field("piercingChance", &ProjectileWaveAction::piercingChance);
    type.Field("bounce", &ProjectileWaveAction::bounce);
}

// Resets the two nested counters: wave counts the wavefronts inside a repetition, and repetition
// counts full sweeps. No target is required; without one the sweep is centered on the +x axis plus
// angleOffset.
bool ProjectileWaveAction::InternalPerform(float) {
    Actor* performer = Performer.Get();
    if (!performer) return false;
    performing = !performOnCusp;
    repetition = 0;
    wave = 0;
    finalCountdown = 0;
    scaledDamage.CopyFrom(damage, performer->DamageScale());
    return true;
}

void ProjectileWaveAction::OnAnimationCusp() {
    ActorAction::OnAnimationCusp();
    if (performOnCusp) performing = true;
}

// Goes through the sweep one wavefront at a time, waiting between them, then holds for the final
// cooldown and completes the action itself. A performer that is not alive neither fires nor
// advances any countdown.
void ProjectileWaveAction::InternalUpdate() {
    const engine::Ref<Actor> performerRef = Performer;
    Actor* performer = performerRef.Get();
    if (!performer || !performer->Alive() || !performing) return;
    const float delta = engine::Time::Delta();
    // Checked before the wait, so once the last repetition is out only postfinalRepetitionCooldown
    // delays the end. With repetitions at 0 the action goes straight to this cooldown without a
    // shot.
    if (repetition >= repetitions) {
        if (finalCountdown < postfinalRepetitionCooldown)
            finalCountdown += delta;
        else
            Complete();
        return;
    }
    if (waitCountdown > 0) {
        waitCountdown -= delta;
        return;
    }
    glm::vec3 origin = performer->TargetingCenter;
    if (useMarker)
        if (const engine::Ref<engine::Node> marker = performer->GetMarker(originMarker))
            origin = marker->WorldPosition();
    float base = 0;
    if (orientTowardsTarget)
        if (const Actor* target = performer->CurrentTarget.Get()) {
            // The bearing is taken between the two ground positions even when the shots start at a
            // marker. It is measured again in each firing update, so the sweep follows a target
            // that moves.
            const glm::vec3 between = target->GroundPosition() - performer->GroundPosition();
            base = std::atan2(between.z, between.x);
        }
    base += angleOffset * kDegrees;
    const int32_t fronts = std::max(wavefronts, 1);
    // Delays of zero keep the loop going, so several wavefronts, or all repetitions, can leave in
    // one frame. The first positive wait ends it until a later update.
    while (repetition < repetitions) {
        // Centers start at minus half of fullAngle and advance by an equal share: 180 degrees over
        // 3 wavefronts gives -90, -30 and 30 around the base. The far edge is left out, so a full
        // 360 does not fire the same bearing twice.
        const float center =
            base +
            (fullAngle / static_cast<float>(fronts) * static_cast<float>(wave) - fullAngle / 2) * kDegrees;
        FireWavefront(*performer, origin, center);
        if (++wave < fronts) {
            waitCountdown += wavefrontDelay;
        } else {
            // The last wavefront of a sweep waits repetitionDelay in place of wavefrontDelay, not
            // both.
            wave = 0;
            ++repetition;
            waitCountdown += repetitionDelay;
        }
        if (waitCountdown > 0) break;
    }
}

// Sends one fan around center, which is in radians while the spread is in degrees. A spread of 60
// with 3 projectiles gives -30, -10 and 10 degrees from the center.
void ProjectileWaveAction::FireWavefront(Actor& performer, glm::vec3 origin, float center) {
    const int32_t count = std::max(projectilesPerWavefront, 1);
    for (int32_t i = 0; i < count; ++i) {
        // The fan starts half its spread to one side and stops a step short of the other.
        const float angle =
            center + (wavefrontSpreadAngle / static_cast<float>(count) * static_cast<float>(i) -
                      wavefrontSpreadAngle / 2) *
                         kDegrees;
        FirePlain(GMgr, performer, damageOrigin, damageTag, projectileDescriptor.get(), scaledDamage, origin,
                  projectileSpeed * OnGround(angle), gravity, piercingChance, bounce);
    }
}

void ThunderAction::Describe(engine::TypeInfo<ThunderAction>& type) {
    type.Field("radius", &ThunderAction::radius);
    type.Field("damageMin", &ThunderAction::damageMin);
    type.Field("damageMax", &ThunderAction::damageMax);
    type.Field("damageOrigin", &ThunderAction::damageOrigin);
    type.Field("damageTag", &ThunderAction::damageTag);
    type.Field("arcingSounds", &ThunderAction::arcingSounds);
    type.Field("secondaryPushForce", &ThunderAction::secondaryPushForce);
    type.Field("performOnCusp", &ThunderAction::performOnCusp);
    type.Field("strikeRadius", &ThunderAction::strikeRadius);
    type.Field("WarningTime", &ThunderAction::WarningTime);
}

std::string ThunderAction::GenerateInfoText() {
    return fmt::format("Thunder strikes the target dealing {}-{} electricity damage, with secondary arcs",
                       damageMin, damageMax);
}

// Strikes at once, or marks the ground under the target and leaves the blow to the cusp. The
// target and the spot are both fixed here, so a later change of the performer's target does not
// redirect the lightning.
bool ThunderAction::InternalPerform(float scale) {
    const engine::Ref<Actor> performerRef = Performer;
    Actor* performer = performerRef.Get();
    if (!performer || !performer->HasTarget()) return false;
    const float factor = performer->DamageScale() * scale;
    // Rounded to whole points, with halves going to the even number under the default rounding
    // mode: 5 at a factor of 0.5 is 2.5 and becomes 2.
    scaledMin = static_cast<int32_t>(std::nearbyint(static_cast<float>(damageMin) * factor));
    scaledMax = static_cast<int32_t>(std::nearbyint(static_cast<float>(damageMax) * factor));
    marked = performer->CurrentTarget;
    struck = false;
    if (!performOnCusp) {
        // Set before the strike so that an animation cusp arriving later finds the work done and
        // does not strike a second time.
        struck = true;
        Strike(*performer, marked);
        return true;
    }
    strikeSpot = marked->GroundPosition();
    if (WarningTime > 0) {
        if (performer->Crowd && performer->Crowd->explosionMarkers)
            performer->Crowd->explosionMarkers->ShowBlast(strikeSpot, strikeRadius, glm::vec4(1, 0, 0, 1),
                                                          WarningTime);
        action_kit::ChargeLightning(GMgr, *performer, WarningTime);
    }
    if (AnimationName.empty()) OnAnimationCusp();
    return true;
}

// Settles a marked strike: the target is hit only if it is alive and still near the marked spot.
// The struck flag makes this happen once per perform, however often the cusp arrives.
void ThunderAction::OnAnimationCusp() {
    ActorAction::OnAnimationCusp();
    const engine::Ref<Actor> performerRef = Performer;
    Actor* performer = performerRef.Get();
    if (struck || !performer) return;
    struck = true;
    const glm::vec3 ground(strikeSpot.x, 0, strikeSpot.z);
    if (const Actor* target = marked.Get(); target && target->Alive()) {
        const glm::vec3 feet = target->GroundPosition();
        // Height is ignored, so a target above the spot is still hit. The edge counts as inside:
        // with a strikeRadius of 2, a target exactly 2 away is struck.
        if (glm::distance(glm::vec2(feet.x, feet.z), glm::vec2(ground.x, ground.z)) <= strikeRadius) {
            Strike(*performer, marked);
            return;
        }
    }
    // The target got clear: the lightning strikes the empty ground.
    if (GMgr && GMgr->ArcPool) GMgr->ArcPool->Bolt(ground + glm::vec3(0, 10, 0), ground, 0.35f, false, true);
    action_kit::Play(GMgr, arcingSounds, performer->TargetingCenter, 1);
    if (GMgr) Feedback::Of(GMgr).Scorch(glm::vec3(ground.x, 0.01f, ground.z), 0.5f);
}

// Hits the target, then arcs to enemies of the performer around it. The target reference must be
// valid, as it is followed without a check; both callers make sure of it first.
void ThunderAction::Strike(Actor& performer, const engine::Ref<Actor>& targetRef) {
    Actor& target = *targetRef;
    if (GMgr && GMgr->ArcPool)
        GMgr->ArcPool->Bolt(target.TargetingCenter + glm::vec3(0, 10, 0), targetRef, 0.35f, false, true);
    const int32_t points = Util::EngineRange(scaledMin, scaledMax);
    // Taken before the damage is dealt, so the scan and the push directions do not depend on what
    // the blow does to the target.
    const glm::vec3 center = target.TargetingCenter;
    if (points >= 1)
        target.Damage(center, glm::vec3(0, -1, 0), &performer, &target, performer.team, points, false,
                      DamageType::Electricity, DamageSource::Channel, damageOrigin, damageTag, 0);
    action_kit::Play(GMgr, arcingSounds, performer.TargetingCenter, 1);
    // Arcs carry half the points in whole numbers, so a blow of 7 passes on 3, and a blow of 1
    // would pass on 0 and stops here.
    if (points < 2 || !performer.Crowd) return;
    const int32_t found = performer.Crowd->ActorScan(center, radius, scanCache, kFightingTeams, 8);
    for (int32_t i = 0; i < found; ++i) {
        const engine::Ref<Actor> otherRef = scanCache[static_cast<std::size_t>(i)];
        Actor* other = otherRef.Get();
        // The scan can return the struck target itself and the performer's own team; both are left
        // out, so nobody takes the main blow and an arc from the same strike.
        if (!other || otherRef == targetRef || other->team == performer.team) continue;
        if (GMgr && GMgr->ArcPool) GMgr->ArcPool->Bolt(targetRef, otherRef, 0.25f, false, true);
        // The push points away from the struck target, and the arc names that target as the one it
        // came through while the performer stays the attacker.
        other->Damage(other->TargetingCenter, action_kit::NormalizedOrZero(other->TargetingCenter - center),
                      &performer, &target, performer.team, points / 2, false, DamageType::Electricity,
                      DamageSource::Channel, damageOrigin, damageTag, secondaryPushForce);
    }
}

// Each action is registered with its direct parent, which for InflictEffectProjectileAction is the
// projectile action it builds on and not ActorAction.
ENGINE_REGISTER(SpecialProjectileAction, ActorAction);
ENGINE_REGISTER(InflictEffectProjectileAction, SpecialProjectileAction);
ENGINE_REGISTER(MortarAttackAction, ActorAction);
ENGINE_REGISTER(ProjectileSpreadAction, ActorAction);
ENGINE_REGISTER(ProjectileWaveAction, ActorAction);
ENGINE_REGISTER(ThunderAction, ActorAction);

}  // namespace game

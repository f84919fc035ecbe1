/*
 * Runs two area attacks: a channelled cone that strikes sphere by sphere, and a burst that puts an
 * effect or damage on the actors around the performer. Both check their conditions and scale their
 * damage in InternalPerform, then act from OnAnimationCusp. The cone's cusp only fixes its line
 * and opens the channel, and InternalUpdate then strikes at intervals until the time is up. The
 * burst does all its work in the cusp itself, which InternalPerform calls directly when there is
 * no animation.
 */
#include "enemies/actions/area_actions.h"

#include <fmt/format.h>
#include "actors/core/actor.h"
#include "core/physics_layers.h"
#include "core/random/util_random.h"
#include "enemies/actions/action_kit.h"
#include "enemies/crowd_control.h"
#include "engine/content/content.h"
#include "engine/content/type_info.h"
#include "engine/physics/physics.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "flow/feedback/feedback.h"
#include "flow/manager/game_manager.h"
#include "levelgen/level_tile.h"
#include "levelgen/room_generator.h"

#include <algorithm>

namespace game {
namespace {

constexpr int32_t kFightingTeams = 1;

// Unique enemies count as bosses too, so excludeBosses spares both kinds.
bool IsBoss(const Actor& actor) {
    return actor.GetActorType() == ActorType::BossEnemy || actor.GetActorType() == ActorType::UniqueEnemy;
}

}  // namespace

void ConeAttackAction::Describe(engine::TypeInfo<ConeAttackAction>& type) {
    type.Field("coneOrigin", &ConeAttackAction::coneOrigin);
    type.Field("originRadius", &ConeAttackAction::originRadius);
    // A zero axis would put every sphere on the mouth and leave the reach test probing the start
    // point itself.
    type.Field("coneDirection", &ConeAttackAction::coneDirection).NonZero();
    type.Field("endRadius", &ConeAttackAction::endRadius);
    type.Field("damage", &ConeAttackAction::damage);
    type.Field("hitInterval", &ConeAttackAction::hitInterval);
    type.Field("performLength", &ConeAttackAction::performLength);
    type.Field("sphereSegments", &ConeAttackAction::sphereSegments);
    type.Field("damageSameTeam", &ConeAttackAction::damageSameTeam);
    type.Field("pushForce", &ConeAttackAction::pushForce);
    type.Field("visualEffect", &ConeAttackAction::visualEffect);
    type.Field("effectOffset", &ConeAttackAction::effectOffset);
    type.Field("doSplatter", &ConeAttackAction::doSplatter);
}

glm::vec3 ConeAttackAction::StartPoint(const Actor& performer) const {
    return performer.GroundPosition() + action_kit::InOwnAxes(performer, coneOrigin);
}

// Refuses to start unless the whole reach is open. With an axis of (0, 0, 4) and an endRadius of
// 1.5, the probe lies 5.5 ahead of the mouth. The heading is forced only after every refusal, so a
// failed start leaves the performer's orientation alone.
bool ConeAttackAction::InternalPerform(float scale) {
    Actor* performer = Performer.Get();
    if (!performer) return false;
    startPoint = StartPoint(*performer);
    // The cone reaches as far as its last sphere's rim: that far must be open ground.
    const glm::vec3 probe =
        startPoint + action_kit::InOwnAxes(
                         *performer, coneDirection + action_kit::NormalizedOrZero(coneDirection) * endRadius);
    RoomGenerator* generator = GMgr ? GMgr->Generator().Get() : nullptr;
    if (!generator || generator->GetTile(probe).Type == TileType::Void) return false;
    if (engine::Physics::Linecast(startPoint, probe, RuntimeConstants::Layers().ClearShotCheck)) return false;
    performer->ForceOrientation(action_kit::Flat(performer->Owner().Forward()));
    scaledDamage.CopyFrom(damage, scale);
    return true;
}

// Opens the channel. The line from startPoint to endPoint is measured afresh here and then stays
// fixed in the world, so later movement of the performer does not carry the cone along. The timers
// and coneRobin go back to zero so that a repeated action begins at the mouth again.
void ConeAttackAction::OnAnimationCusp() {
    ActorAction::OnAnimationCusp();
    Actor* performer = Performer.Get();
    if (!performer) return;
    // An effect still held from an earlier cusp is kept, so one channel never shows two.
    if (visualEffect && !spawnedEffect)
        spawnedEffect = engine::Instantiate(
            *visualEffect, performer->GroundPosition() + action_kit::InOwnAxes(*performer, effectOffset),
            performer->Owner().WorldRotation());
    startPoint = StartPoint(*performer);
    endPoint = startPoint + action_kit::InOwnAxes(*performer, coneDirection);
    channeling = true;
    intervalTimer = 0;
    performTime = 0;
    coneRobin = 0;
}

void ConeAttackAction::InternalUpdate() {
    if (!channeling) return;
    const engine::Ref<Actor> performerRef = Performer;
    Actor* performer = performerRef.Get();
    if (!performer) return;
    const float delta = engine::Time::Delta();
    performTime += delta;
    intervalTimer += delta;
    // Running out of time stops only the strikes. The visual effect and the forced heading last
    // until Release.
    if (performTime > performLength) {
        channeling = false;
        return;
    }
    if (intervalTimer <= hitInterval) return;
    // Subtracting the interval instead of zeroing the timer carries the excess into the next wait,
    // so the average rate holds. At most one strike falls per frame, even after a long one.
    intervalTimer -= hitInterval;
    Strike(*performer);
}

// Hits one sphere of the cone, placed and sized by its share of the way to the end. With the
// default radii and three segments, f runs 0, 0.5, 1 and the radius 0.2, 0.85, 1.5. With one
// segment or fewer f stays 0, which avoids dividing by zero and strikes only the mouth. No record
// is kept of who was hit, so an actor inside several spheres is hurt by each.
void ConeAttackAction::Strike(Actor& performer) {
    const float f =
        sphereSegments > 1
            ? std::clamp(static_cast<float>(coneRobin) / static_cast<float>(sphereSegments - 1), 0.0f, 1.0f)
            : 0.0f;
    const glm::vec3 center = startPoint + f * (endPoint - startPoint);
    const float sphereRadius = originRadius + f * (endRadius - originRadius);
    if (performer.Crowd) {
        const int32_t found =
            performer.Crowd->ActorScan(center, sphereRadius, collisionCache, kFightingTeams);
        for (int32_t i = 0; i < found; ++i) {
            const engine::Ref<Actor> actorRef = collisionCache[static_cast<std::size_t>(i)];
            Actor* actor = actorRef.Get();
            // The performer stands near the mouth and may be found by its own scan, so it is left
            // out even when damageSameTeam is on.
            if (!actor || actor == &performer) continue;
            if (actor->team == performer.team && !damageSameTeam) continue;
            actor->Damage(performer.TargetingCenter,
                          action_kit::NormalizedOrZero(actor->TargetingCenter - startPoint), &performer,
                          performer.CurrentTarget.Get(), performer.team, scaledDamage, false,
                          DamageSource::Channel, DamageOrigin::NativeEffect, "cone-attack", pushForce);
        }
    }
    // Returns to the mouth after the last sphere. The floor of 1 keeps the modulo from dividing by
    // zero.
    coneRobin = (coneRobin + 1) % std::max(sphereSegments, 1);
    if (doSplatter && GMgr && Util::EngineRange(0.0f, 1.0f) > 0.25f) Feedback::Of(GMgr).Stain(center, 1);
}

// Serves both interruption and completion, so it must work at any stage, including before the
// cusp, when no effect exists yet. Clearing spawnedEffect lets the next cusp create a new one.
void ConeAttackAction::Release() {
    channeling = false;
    if (Actor* performer = Performer.Get()) performer->UnforceOrientation();
    if (spawnedEffect) engine::Destroy(spawnedEffect);
    spawnedEffect = {};
}

void InflictEffectAction::Describe(engine::TypeInfo<InflictEffectAction>& type) {
    type.Field("radius", &InflictEffectAction::radius);
    type.Field("maxActors", &InflictEffectAction::maxActors);
    type.Field("performerInvulnerable", &InflictEffectAction::performerInvulnerable);
    type.Field("effect", &InflictEffectAction::effect);
    type.Field("durationOverride", &InflictEffectAction::durationOverride);
    type.Field("chance", &InflictEffectAction::chance);
    type.Field("self", &InflictEffectAction::self);
    type.Field("sameTeam", &InflictEffectAction::sameTeam);
    type.Field("otherTeams", &InflictEffectAction::otherTeams);
    type.Field("excludeBosses", &InflictEffectAction::excludeBosses);
    type.Field("inflictDamage", &InflictEffectAction::inflictDamage);
    type.Field("damage", &InflictEffectAction::damage);
    type.Field("damageSource", &InflictEffectAction::damageSource);
    type.Field("damageOrigin", &InflictEffectAction::damageOrigin);
    type.Field("damageTag", &InflictEffectAction::damageTag);
    type.Field("showRadius", &InflictEffectAction::showRadius);
    type.Field("radiusColor", &InflictEffectAction::radiusColor);
    type.Field("screenShake", &InflictEffectAction::screenShake);
    type.Field("WarningTime", &InflictEffectAction::WarningTime);
}

// A chance of 0.25 and a radius of 3 read as "25% chance" and "3m radius". The brackets stay empty
// without an effect.
std::string InflictEffectAction::GenerateInfoText() {
    return fmt::format("{}% chance to inflict effect [{}] in {}m radius", chance * 100,
                       effect ? effect->Info() : std::string(), radius);
}

bool InflictEffectAction::InternalPerform(float scale) {
    Actor* performer = Performer.Get();
    if (!performer) return false;
    if (inflictDamage) scaledDamage.CopyFrom(damage, performer->DamageScale() * scale);
    if (!performer->IsMobile()) return false;
    // Set only after the refusals, because IsVulnerable reads it: a performer marked
    // performerInvulnerable is protected from here until the cusp has done its work.
    running = true;
    // From above, a boss's wind-up hides in its own outline: the ground shows the reach coming.
    if (WarningTime > 0 && performer->Crowd && performer->Crowd->explosionMarkers)
        performer->Crowd->explosionMarkers->ShowBlast(performer->GroundPosition(), radius,
                                                      glm::vec4(1, 0, 0, 1), WarningTime);
    // No animation will bring the cusp, so it is run at once. The effect has then landed, and
    // running is false again, before this method returns.
    if (AnimationName.empty()) {
        TriggerID = 0;
        OnAnimationCusp();
    }
    return true;
}

void InflictEffectAction::OnAnimationCusp() {
    ActorAction::OnAnimationCusp();
    const engine::Ref<Actor> performerRef = Performer;
    Actor* performer = performerRef.Get();
    if (!performer) return;
    const glm::vec3 origin = performer->GroundPosition();
    // The performer alone needs no scan. This path also passes over chance, maxActors and
    // excludeBosses, which apply only to InflictAround.
    if (self && !sameTeam && !otherTeams)
        InflictOnSelf(*performer);
    else
        InflictAround(*performer, origin);
    if (showRadius && performer->Crowd && performer->Crowd->explosionMarkers)
        performer->Crowd->explosionMarkers->ShowBlast(origin + glm::vec3(0, 0.03f, 0), radius, radiusColor,
                                                      0.5f);
    // The shake is tied to this one tag; on an action with another tag, screenShake has no effect
    // here.
    if (Tag == "powerup_adrenaline_action") action_kit::Shake(GMgr, screenShake);
    running = false;
}

void InflictEffectAction::InflictOnSelf(Actor& performer) {
    const glm::vec3 forward = performer.Owner().Forward();
    if (effect) performer.ApplyEffect(effect, durationOverride, true, &performer, forward, 0, Scale);
    if (inflictDamage)
        performer.Damage(performer.TargetingCenter, forward, &performer, &performer, performer.team,
                         scaledDamage, false, damageSource, damageOrigin, damageTag, 0);
}

// The team tests treat the performer as a member of its own team. To be reached by the scan it
// therefore needs sameTeam as well as self.
bool InflictEffectAction::Skips(const Actor& performer, const Actor& actor) const {
    if (actor.team == performer.team && !sameTeam) return true;
    if (&actor == &performer && !self) return true;
    if (actor.team != performer.team && !otherTeams) return true;
    return excludeBosses && IsBoss(actor);
}

void InflictEffectAction::InflictAround(Actor& performer, glm::vec3 origin) {
    if (!performer.Crowd) return;
    int32_t found = performer.Crowd->ActorScan(origin, radius, sphereCheck, kFightingTeams);
    // Each step swaps a random entry from the first n into place n - 1, so every order is equally
    // likely. Without it the scan's own order would decide who is spared: of 10 found with
    // maxActors at 8, the last two would be passed over each time.
    if (found > maxActors) {
        // A random choice among more than may be affected.
        for (int32_t n = found; n > 1; --n)
            std::swap(sphereCheck[static_cast<std::size_t>(Util::EngineRange(0, n))],
                      sphereCheck[static_cast<std::size_t>(n - 1)]);
    }
    int32_t affected = 0;
    for (int32_t i = 0; i < found && affected < maxActors; ++i) {
        const engine::Ref<Actor> actorRef = sphereCheck[static_cast<std::size_t>(i)];
        Actor* actor = actorRef.Get();
        if (!actor || Skips(performer, *actor)) continue;
        // A draw above chance misses, so a chance of 1 affects everyone who is not skipped.
        if (Util::EngineRange(0.0f, 1.0f) > chance) continue;
        if (effect)
            actor->ApplyEffect(effect, durationOverride, true, &performer, actor->TargetingCenter - origin, 0,
                               Scale);
        if (inflictDamage)
            actor->Damage(actor->TargetingCenter,
                          action_kit::NormalizedOrZero(actor->TargetingCenter - performer.TargetingCenter),
                          &performer, actor, performer.team, scaledDamage, false, damageSource, damageOrigin,
                          damageTag, 0);
        // Only actors really affected use up a place. Those skipped or missed by chance leave room
        // for later ones in the list.
        ++affected;
    }
}

ENGINE_REGISTER(ConeAttackAction, ActorAction);
ENGINE_REGISTER(InflictEffectAction, ActorAction);

}  // namespace game

/*
 * Decides what a hit, a death or an enemy's touch does to a prop. PostprocessDamage settles
 * whether damage counts, HandleHit passes the news of a shot to another object, and HandleDeath
 * pays out dukats before it may call Explode. ShootablePropTrigger reaches Explode by its own
 * path, without HandleDeath and so without dukats. Both paths meet in the exploded flag, which
 * lets one blast through. They also share IsValidTarget, which SetDelayShootable clears for a
 * while and the trigger waits for.
 */
#include "flow/level/hazards/shootable_prop.h"

#include "core/data/worlds.h"
#include "core/random/util_random.h"
#include "core/util.h"
#include "effects/pickups/pickup_pools.h"
#include "enemies/crowd_control.h"
#include "enemies/zombie_controller.h"
#include "engine/audio/haptics.h"
#include "engine/camera/impulse.h"
#include "engine/content/content.h"
#include "engine/content/type_info.h"
#include "engine/scene/node.h"
#include "flow/feedback/pooled_particle_effect.h"
#include "flow/level/hazards/ground_hazard.h"
#include "flow/manager/game_registry.h"
#include "flow/session/current_run.h"
#include "flow/session/play_session.h"

#include <cmath>

namespace game {

void ShootableProp::Describe(engine::TypeInfo<ShootableProp>& type) {
    type.Field("triggerShotsOnly", &ShootableProp::triggerShotsOnly);
    type.Field("triggerTarget", &ShootableProp::triggerTarget);
    type.Field("triggerMessage", &ShootableProp::triggerMessage);
    type.Field("hasDeathExplosion", &ShootableProp::hasDeathExplosion);
    type.Field("deathExplosionType", &ShootableProp::deathExplosionType);
    type.Field("deathExplosionMin", &ShootableProp::deathExplosionMin);
    type.Field("deathExplosionMax", &ShootableProp::deathExplosionMax);
    type.Field("deathExplosionRadius", &ShootableProp::deathExplosionRadius);
    type.Field("deathExplosionForce", &ShootableProp::deathExplosionForce);
    type.Field("explodeEffect", &ShootableProp::explodeEffect);
    type.Field("explosionSpill", &ShootableProp::explosionSpill);
    type.Field("cameraShakeDefinition", &ShootableProp::cameraShakeDefinition);
    type.Field("dashedMarker", &ShootableProp::dashedMarker);
    type.Field("dukatsMin", &ShootableProp::dukatsMin);
    type.Field("dukatsMax", &ShootableProp::dukatsMax);
}

// With triggerShotsOnly set, a hit aimed at another actor or at none is worth 0 points: 12 points
// with a null target become 0, while 12 aimed at this prop stay 12.
int32_t ShootableProp::PostprocessDamage(int32_t pts, Actor*, Actor* target, Team, bool, DamageSource,
                                         DamageOrigin, const std::string&) {
    return !triggerShotsOnly || target == this ? pts : 0;
}

void ShootableProp::HandleHit(glm::vec3 position, glm::vec3 direction, Actor* shooter, Actor* target,
                              int32_t damage, DamageType type, DamageSource source, DamageOrigin origin) {
    Actor::HandleHit(position, direction, shooter, target, damage, type, source, origin);
    // The message depends on the aim alone; neither the damage nor triggerShotsOnly is looked at
    // here.
    if (target != this || !triggerTarget || triggerMessage.empty()) return;
    // Every component of the target that has a handler of that name hears of the shot.
    engine::Node& told = *triggerTarget;
    // The count is read again on each pass, because a handler may change the target's list of
    // components while the loop runs.
    for (std::size_t i = 0; i < told.ComponentCount(); ++i) {
        engine::Ref<engine::Component> component = told.ComponentAt(i);
        if (!component) continue;
        if (const engine::TypeRecord* record = engine::Types::Of(*component))
            if (const auto* handler = record->FindHandler(triggerMessage)) (*handler)(*component);
    }
}

void ShootableProp::HandleDeath() {
    Actor::HandleDeath();
    // The drop comes before the blast, since Explode ends by destroying the prop's node.
    DropDukats();
    if (hasDeathExplosion) Explode();
}

void ShootableProp::DropDukats() {
    float amount = static_cast<float>(Util::EngineRange(dukatsMin, std::max(dukatsMin, dukatsMax)));
    // An empty or reversed range gives the minimum: 5 and 0 drop 5, while 3 and 6 drop 3, 4 or 5.
    if (dukatsMax <= dukatsMin) amount = static_cast<float>(dukatsMin);
    // The shooter's multiplier, with the fraction it carries from earlier drops.
    if (Actor* shooter = LastPlayerAttacker.Get(); shooter && shooter->CurrentStats) {
        // Whole dukats drop and the fraction waits for the next drop: 3 at a multiplier of 1.5
        // with 0.25 carried makes 4.75, so 4 drop and 0.75 is stored.
        amount = amount * shooter->CurrentStats->softCurrencyDropMultiplier + shooter->SoftCurrencyDebt();
        shooter->SetSoftCurrencyDebt(amount - std::trunc(amount));
    }
    const auto count = static_cast<int32_t>(std::floor(amount));
    const PlaySession* session = RunSession();
    // A missing session or world does not forbid the drop; only a world that says so does.
    const WorldDescriptor* world = session ? session->World : nullptr;
    if (count <= 0 || (world && !world->CanDropSoftCurrency) || !GMgr) return;
    if (auto* pool = GMgr->DukatPool.Get()) pool->SpawnDukats(TargetingCenter, count);
}

void ShootableProp::Explode() {
    // The prop lasts until the frame ends: a trigger, a timer and a killing hit may all come first.
    if (exploded) return;
    // Set before the blast is dealt, so that a further call made while the blast runs returns at
    // once.
    exploded = true;
    engine::Haptics::Play(engine::HapticPreset::HeavyImpact);
    const glm::vec3 center = TargetingCenter;
    if (Crowd) {
        // A prop without stats deals its plain range. With a scale of 1.2, a minimum of 7 becomes
        // 8.4 and is rounded to 8.
        const float scale = CurrentStats ? DamageScale() : 1;
        Crowd->Explosion(center, deathExplosionRadius, deathExplosionType,
                         Util::RoundToInt(static_cast<double>(deathExplosionMin) * scale),
                         Util::RoundToInt(static_cast<double>(deathExplosionMax) * scale),
                         DamageOrigin::DeathExplosion, BaseTag, deathExplosionForce, 0.5f, Team::Neutral,
                         nullptr, actorException.Get(), true, false, cameraShakeDefinition);
    }
    if (dashedMarker) dashedMarker->SetActive(false);
    if (explodeEffect && GMgr)
        if (auto effects = GMgr->GetGameComponent<EffectsContainer>())
            effects->Spawn(explodeEffect, center, false);
    if (explosionSpill) {
        // The pool takes x and z from the prop but a fixed height of 0.02, so a prop with a high
        // centre still leaves it at floor level. ScaleUp then starts its life, growing over half a
        // second.
        engine::Ref<engine::Node> spill =
            engine::Instantiate(*explosionSpill, glm::vec3(center.x, 0.02f, center.z), glm::quat(1, 0, 0, 0));
        if (auto hazard = spill->GetComponent<GroundHazardController>()) hazard->ScaleUp(0.5f);
    }
    engine::Destroy(GetNode());
}

void ShootableProp::SetDelayShootable(float duration) {
    IsValidTarget = false;
    // The earlier wait must end first, or it would make the prop a target too soon: 5 seconds
    // asked at time 0 and 4 more asked at time 3 should open it at 7, not at 5.
    delay.Stop();
    delay = StartRoutine(ShootableAfter(duration));
}

engine::Routine ShootableProp::ShootableAfter(float duration) {
    co_await engine::Seconds(duration);
    IsValidTarget = true;
}

void ShootablePropTrigger::Describe(engine::TypeInfo<ShootablePropTrigger>&) {}

// The prop is looked for once, on the direct parent only. If there is none, the trigger stays
// idle.
void ShootablePropTrigger::OnCreate() {
    if (engine::Ref<engine::Node> parent = Owner().Parent())
        shootable = parent->GetComponent<ShootableProp>();
}

void ShootablePropTrigger::OnTriggerEnter(engine::Collider& other) {
    if (!shootable) return;
    auto zombie = other.Owner().GetComponent<ZombieController>();
    // Entering only arms the trigger. Nothing here disarms it, so an enemy that has walked out
    // again still sets the prop off.
    if (zombie && zombie->team == Team::Bad) canExplode = true;
}

void ShootablePropTrigger::OnUpdate() {
    // Checked on every update because the prop may not be a target yet: with a delay ending at
    // second 2, an enemy entering at second 1 causes the blast on the first update after second 2.
    if (canExplode && shootable && shootable->IsValidTarget) shootable->Explode();
}

ENGINE_REGISTER(ShootableProp, Actor);
ENGINE_REGISTER(ShootablePropTrigger, engine::Component);

}  // namespace game

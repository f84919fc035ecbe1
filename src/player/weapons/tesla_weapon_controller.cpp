/*
 * Delivers an instant lightning shot: Shoot checks readiness and the line to the aimed actor,
 * starts the cooldown, draws the bolt, then deals the jumps to nearby actors before the main hit.
 * That order matters, because StrikeTarget reads the number of jumps that DeliverSecondaryArcs
 * counted to know how many went unused. Both walk the callback list that Shoot fills beforehand.
 * Sounds and ammunition follow the damage, while CustomUpdate fades the muzzle light and shrinks
 * the flash frame by frame.
 */
#include "player/weapons/tesla_weapon_controller.h"
#include "flow/feedback/feedback.h"

#include "actors/core/actor.h"
#include "core/physics_layers.h"
#include "core/random/util_random.h"
#include "effects/actor_effect.h"
#include "enemies/crowd_control.h"
#include "engine/audio/audio_source.h"
#include "engine/base/numeric.h"
#include "engine/content/type_info.h"
#include "engine/graphics/light.h"
#include "engine/physics/physics.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "flow/manager/game_manager.h"

#include <algorithm>

namespace game {

namespace {

/// The scan's team mask that lets both sides through: the shooter's own side is left out by hand.
constexpr int32_t BothSides = 1;
constexpr float MuzzleLightIntensity = 3;
constexpr float MuzzleLightFade = 12;
constexpr float MuzzleFlashShrink = 5;

// A vector of almost no length gives zero instead of a division by zero, so a hit between two
// coinciding points carries no direction rather than NaN.
glm::vec3 Normalized(glm::vec3 v) {
    const float length = glm::length(v);
    return length <= 0.00001f ? glm::vec3(0) : v / length;
}

bool LineBlocked(glm::vec3 from, glm::vec3 to) {
    return engine::Physics::Linecast(from, to, RuntimeConstants::Layers().MagicCheck).has_value();
}

// The shooter's manager comes first and the holder's is the fallback. The result is null when
// neither is there, so callers have to check it before use.
GameManager* ManagerOf(Actor* shooter, Actor* holder) {
    if (shooter && shooter->Manager()) return shooter->Manager().Get();
    return holder ? holder->Manager().Get() : nullptr;
}

}  // namespace

void TeslaWeaponController::Describe(engine::TypeInfo<TeslaWeaponController>& type) {
    type.Field("muzzleLight", &TeslaWeaponController::muzzleLight);
    type.Field("arcingSource", &TeslaWeaponController::arcingSource);
    type.Field("arcingSounds", &TeslaWeaponController::arcingSounds);
}

bool TeslaWeaponController::Shoot(Actor* shooter, glm::vec3 target, Actor* targetActor, BulletHell*) {
    // The refusals here and at the blocked line come before any state changes, so a refused shot
    // costs no cooldown, round or flash.
    if (!CanShoot() || !targetActor) return false;
    const glm::vec3 origin = bulletTip ? bulletTip->WorldPosition() : Owner().WorldPosition();
    if (LineBlocked(origin, targetActor->TargetingCenter)) return false;
    // Cleared for each strike, since the scan may find nobody and skip the jumps. StrikeTarget
    // would then read the previous strike's count.
    lastDeliveredArcs = 0;
    StartCooldown(Util::EngineRange(CooldownMin(), CooldownMax()));
    recoilPhase = 1;
    float speed = 1;
    const float movement = MovementOf(shooter, speed);
    // Moving lowers the critical chance: at half speed the factor is 1 - 1.2 * 0.5 = 0.4, and from
    // five sixths of full speed it is 0. A speed of 0 counts as standing still.
    const float criticalModulator = std::clamp(1 - 1.2f * (speed > 0 ? movement / speed : 0), 0.0f, 1.0f);
    ShowMuzzleFlash(false);
    const engine::Ref<Actor> struck(targetActor);
    // Only the drawing of the main bolt is throttled; the damage below is dealt either way. The
    // time is stored just when a bolt is drawn, so a steady stream of quick shots still shows one
    // now and then.
    if (const double now = engine::Time::UnscaledNow(); now - lastArc > ArcRedrawInterval) {
        lastArc = now;
        Zap(bulletTip ? bulletTip : engine::Ref<engine::Node>(&Owner()), struck, shooter);
    }
    // CustomUpdate keeps shrinking this node, so each shot has to restore its full size or the
    // next flash would stay tiny.
    if (muzzleFlash) muzzleFlash->SetLocalScale(glm::vec3(1));
    lightIntensity = MuzzleLightIntensity;
    Actor* carrier = holder.Get();
    const float damageScale = carrier && carrier->CurrentStats ? carrier->DamageScale() : 1;
    int32_t found = 0;
    if (GameManager* manager = ManagerOf(shooter, carrier))
        if (auto crowd = manager->Crowd())
            found = crowd->ActorScan(target, secondaryRadius, sphereCheck, BothSides,
                                     static_cast<int32_t>(sphereCheck.size()));
    // Has to come before the jumps and the main hit, as both go through the callbacks filled here.
    FillCallbacks(shooter, false);
    // A scan that finds nobody (a lone barrel for a target) leaves out the jumps, not the strike.
    if (maxSecondaryArcs > 0 && found > 0)
        DeliverSecondaryArcs(shooter, *targetActor, origin, found, damageScale);
    StrikeTarget(shooter, *targetActor, origin, criticalModulator, damageScale);
    PlayStrikeSounds(shooter, origin);
    notFiringTime = 0;
    SpendRound();
    return true;
}

void TeslaWeaponController::DeliverSecondaryArcs(Actor* shooter, Actor& targetActor, glm::vec3 origin,
                                                 int32_t found, float damageScale) {
    const Team team = shooter ? shooter->team : Team::Neutral;
    const glm::vec3 from = targetActor.TargetingCenter;
    const glm::vec3 shooterCenter = shooter ? shooter->TargetingCenter : origin;
    const float pushForce = currentStats->pushForce * 0.5f;
    // Picks may land on the same zombie again: a crowd of two can take every jump between them.
    for (int32_t picks = 0; lastDeliveredArcs < maxSecondaryArcs && picks < 2 * maxSecondaryArcs; ++picks) {
        // The range's upper end must stay exclusive, because only the first `found` entries belong
        // to this scan; later ones may be left from an earlier strike.
        const engine::Ref<Actor> picked = sphereCheck[static_cast<std::size_t>(Util::EngineRange(0, found))];
        Actor* actor = picked.Get();
        // These skips use up a pick without counting as a jump. The limit of twice the jump count
        // therefore ends the loop even when no entry qualifies.
        if (!actor || actor->team == team || actor == &targetActor) continue;
        const glm::vec3 center = actor->TargetingCenter;
        if (LineBlocked(from, center)) continue;
        for (const DamageStat& stat : Damages().Damages) {
            // Each damage stat is rolled anew for each jump: a roll of 8 with a damage scale of
            // 1.5 gives 4 * 1.5 = 6 points. Results of 0 are not sent as damage.
            const int32_t points = engine::RoundToInt(static_cast<float>(stat.Roll() / 2) * damageScale);
            if (points > 0)
                actor->Damage(center, Normalized(center - shooterCenter), shooter, &targetActor, team, points,
                              false, stat.Type, DamageSource::Channel, DamageOrigin::WeaponIndirect,
                              uniqueTag, pushForce);
        }
        Zap(engine::Ref<Actor>(&targetActor), picked, shooter);
        // An empty slot is harmless here, since dynamic_cast of a null pointer yields null.
        for (const auto& callback : callbacks)
            if (auto* capability = dynamic_cast<IAE_HitCallback*>(callback.get()))
                capability->OnActorHitCallback(*actor, center, Normalized(center - origin));
        ++lastDeliveredArcs;
    }
}

void TeslaWeaponController::StrikeTarget(Actor* shooter, Actor& targetActor, glm::vec3 origin,
                                         float criticalModulator, float damageScale) {
    const Team team = shooter ? shooter->team : Team::Neutral;
    // One roll covers the whole strike, so its damage stats are critical together or not at all.
    const bool critical = RollForCritical(criticalModulator);
    const float multiplier = critical ? CriticalDamageMultiplier : 1;
    const glm::vec3 center = targetActor.TargetingCenter;
    const glm::vec3 tip = bulletTip ? bulletTip->WorldPosition() : Owner().WorldPosition();
    for (const DamageStat& stat : Damages().Damages) {
        int32_t sum = stat.Roll();
        // Each jump not delivered adds another half roll. With 4 jumps allowed, 1 delivered and
        // rolls of 10, the sum is 10 + 3 * 5 = 25, and a critical multiplier of 2 makes it 50 at a
        // damage scale of 1.
        if (concentrateArcs)
            for (int32_t arc = lastDeliveredArcs; arc < maxSecondaryArcs; ++arc)
                sum += stat.Roll() / 2;
        const int32_t points = engine::RoundToInt(multiplier * (damageScale * static_cast<float>(sum)));
        if (points > 0)
            targetActor.Damage(center, Normalized(center - tip), shooter, &targetActor, team, points,
                               critical, stat.Type, DamageSource::Channel, DamageOrigin::WeaponDirect,
                               uniqueTag, currentStats->pushForce);
    }
    for (const auto& callback : callbacks)
        if (auto* capability = dynamic_cast<IAE_HitCallback*>(callback.get()))
            capability->OnActorHitCallback(targetActor, center, Normalized(center - origin));
}

void TeslaWeaponController::Zap(const ArcEnd& from, const engine::Ref<Actor>& to, Actor* shooter) {
    // Without a manager or a pool just the picture is missing; damage does not depend on the bolt.
    if (GameManager* manager = ManagerOf(shooter, holder.Get()); manager && manager->ArcPool)
        manager->ArcPool->Bolt(from, to, ArcSeconds, false, true);
}

void TeslaWeaponController::PlayStrikeSounds(Actor* shooter, glm::vec3 origin) {
    Feedback& view = Feedback::Of(ManagerOf(shooter, holder.Get()));
    if (!shotSounds.clips.empty()) view.Play(&shotSounds, origin, 1);
    if (arcingSounds.clips.empty()) return;
    if (arcingSource)
        arcingSource->PlayOneShot(arcingSounds.GetRandom());
    else
        view.Play(&arcingSounds, origin, 1);
}

void TeslaWeaponController::SpendRound() {
    if (!HasAmmo()) return;
    // The last round of a magazine starts the reload at once. A reserve of -1 stands for unlimited
    // and also reloads, while a reserve of 0 reports to the holder that it has run out.
    magazineAmmoCount -= 1;
    if (magazineAmmoCount > 0) return;
    if (totalAmmoCount > 0 || totalAmmoCount == -1)
        ReloadMagazine();
    else if (Actor* carrier = holder.Get())
        carrier->NoWeaponAmmo();
}

void TeslaWeaponController::CustomUpdate() {
    const float dt = engine::Time::Delta();
    if (muzzleFlash)
        muzzleFlash->SetLocalScale(muzzleFlash->LocalScale() *
                                   std::clamp(1 - MuzzleFlashShrink * dt, 0.0f, 1.0f));
    // Starting at 3 and losing 12 a second, the light is dark after a quarter of a second. The
    // floor at 0 keeps the intensity from going negative on a long frame.
    lightIntensity = std::max(0.0f, lightIntensity - MuzzleLightFade * dt);
    if (muzzleLight) {
        muzzleLight->intensity = lightIntensity;
        // A dark light still costs every batch it reaches.
        muzzleLight->SetEnabled(lightIntensity > 0);
    }
}

ENGINE_REGISTER(TeslaWeaponController, WeaponController);

}  // namespace game

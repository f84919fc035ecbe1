// What a zombie leaves when it dies: experience and kill counts, its loot, and the death
// explosion that may follow a moment later.
#include "enemies/zombie_controller.h"

#include "core/data/worlds.h"
#include "core/random/util_random.h"
#include "core/util.h"
#include "enemies/crowd_control.h"
#include "enemies/zombie_ai.h"
#include "engine/base/log.h"
#include "engine/content/content.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "flow/manager/game_manager.h"
#include "flow/session/play_session.h"
#include "presentation/camera/camera_follower.h"
#include "presentation/effects/pooled_particle_effect.h"
#include "presentation/popups/popup_spawner.h"

#include <cmath>

namespace game {

void ZombieController::HandleDeath() {
    Actor::HandleDeath();
    SetTarget(nullptr);
    HideLineAnnouncer();
    PlaySession* session = RunSession();
    if (xpReward > 0 && session) {
        const int awarded = session->AwardXP(xpReward, false);
        session->AwardWeaponXP(weaponXPReward);
        if (auto popups = GMgr ? GMgr->Popups() : engine::Ref<PopupSpawner>())
            popups->ShowXP(TargetingCenter, awarded);
        session->IncrementKillCounter();
        if (type != ActorType::BasicEnemy && type != ActorType::DestructableProp)
            session->IncrementSpecialKillCounter();
    }
    DropLoot();
    if (deathExplosionMax > 0) {
        explosionCountdown = deathExplosionDelay;
        if (dashedMarker) {
            const float scale = Owner().LocalScale().x;
            dashedMarker->SetLocalScale(
                glm::vec3(scale != 0 ? deathExplosionRadius / scale : deathExplosionRadius));
        }
        hasExploded = true;
        if (team == Team::Bad && Crowd)
            Crowd->WarnAISphere(this, worldSpaceGroundPosition, deathExplosionRadius + 2, Team::Good);
    }
    if (!animHasDead) {
        PlayDeathAnimation();
        if (Crowd) Crowd->StartDecay(*this);
    }
}

void ZombieController::DropLoot() {
    PlaySession* session = RunSession();
    const WorldDescriptor* world = session ? session->World : nullptr;
    Actor* attacker = LastPlayerAttacker.IsAlive() ? LastPlayerAttacker.Get() : nullptr;
    // Dukats: a fixed amount or a roll, times the killer's multiplier; the fraction carries over.
    bool dukats = true;
    float amount = 0;
    if (dukatsFixedReward >= 0)
        amount = static_cast<float>(dukatsFixedReward);
    else if (Util::EngineRandom().Value() < dukatsChance)
        amount = static_cast<float>(Util::EngineRange(dukatsMin, dukatsMax));
    else
        dukats = false;
    if (dukats) {
        if (attacker && attacker->CurrentStats) {
            amount =
                amount * attacker->CurrentStats->softCurrencyDropMultiplier + attacker->SoftCurrencyDebt();
            attacker->SetSoftCurrencyDebt(amount - std::trunc(amount));
        }
        const int32_t count = static_cast<int32_t>(std::floor(amount));
        if ((!world || world->CanDropSoftCurrency) && count > 0) {
            // TODO(DukatPickupPool): SpawnDukats(TargetingCenter, count).
        }
    }
    // TODO(ZBDPickupPool): zbdFixedReward coins where the world and the account allow them.
    // TODO(GemPickupPool): gemsFixedReward gems where the world drops hard currency.
    // TODO(ItemPickupPool), TODO(ShardPickupPool), TODO(ChestPickupPool), TODO(CardPickupPool): the
    // fixed items, shards, chests and cards, each reported as a drop.
    // TODO(PowerupPickupPool): powerupsReward, or a random one with the automatic-powerup switch.
    if (attacker && attacker->CurrentStats && attacker->CurrentStats->healthDropChance > 0 &&
        attacker->CurrentStats->healthDropChance >= Util::EngineRandom().Value()) {
        // TODO(HealthPickupPool): SpawnHealth(TargetingCenter, 1, healthDropHealAmount).
    }
}

void ZombieController::Explode() {
    ExplodeAt(TargetingCenter);
    SpillAt(TargetingCenter, explosionSpill);
    if (explodeEffect && GMgr)
        if (auto effects = GMgr->GetGameComponent<EffectsContainer>())
            effects->Spawn(explodeEffect, TargetingCenter, false);
    engine::Destroy(GetNode());
}

void ZombieController::ExplodeAt(glm::vec3 epicenter) {
    explosionCountdown = 0;
    if (Crowd && deathExplosionMax > 0 && deathExplosionRadius > 0) {
        const float scale = CurrentStats ? DamageScale() : 1;
        Crowd->Explosion(epicenter, deathExplosionRadius, deathExplosionType,
                         Util::RoundToInt(static_cast<double>(deathExplosionMin) * scale),
                         Util::RoundToInt(static_cast<double>(deathExplosionMax) * scale),
                         DamageOrigin::DeathExplosion, BaseTag, deathExplosionForce, 0.5f, Team::Neutral,
                         nullptr, nullptr, true, false, cameraShakeDefinition);
    }
    if (dashedMarker) dashedMarker->SetActive(false);
}

void ZombieController::SpillAt(glm::vec3 epicenter, const std::shared_ptr<engine::Template>& spill) {
    if (!spill) return;
    // TODO(GroundHazardController): the hazard grows over half a second.
    engine::Instantiate(*spill, glm::vec3(epicenter.x, 0.02f, epicenter.z), glm::quat(1, 0, 0, 0));
}

}  // namespace game

// What a zombie leaves when it dies: experience and kill counts, its loot, and the death
// explosion that may follow a moment later.
#include "enemies/zombie_controller.h"
#include "flow/feedback/feedback.h"

#include "core/data/characters.h"
#include "core/data/data_manager.h"
#include "core/data/equipment.h"
#include "core/data/items.h"
#include "core/data/worlds.h"
#include "core/random/util_random.h"
#include "core/util.h"
#include "effects/pickups/pickup_pools.h"
#include "effects/powerups/powerup.h"
#include "effects/powerups/powerup_pickup.h"
#include "enemies/crowd_control.h"
#include "enemies/zombie_ai.h"
#include "engine/base/log.h"
#include "engine/content/content.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"
#include "flow/feedback/pooled_particle_effect.h"
#include "flow/level/hazards/ground_hazard.h"
#include "flow/manager/game_manager.h"
#include "flow/session/play_session.h"
#include "player/player_controller.h"
#include "services/analytics.h"

#include <boost/describe/enum_to_string.hpp>

#include <cmath>

namespace game {

// Settles a death in a fixed order: the base class first, then the target and the line announcer
// are let go, the session is paid, the loot dropped and the explosion armed. The body's decay
// comes last.
void ZombieController::HandleDeath() {
    Actor::HandleDeath();
    SetTarget(nullptr);
    HideLineAnnouncer();
    PlaySession* session = RunSession();
    // The kill counters sit under the same condition as the experience, so a body worth 0
    // experience raises neither of them and gives no weapon experience.
    if (xpReward > 0 && session) {
        // The popup shows the amount the session returns, which need not equal the template's
        // reward.
        const int awarded = session->AwardXP(xpReward, false);
        session->AwardWeaponXP(weaponXPReward);
        Feedback::Of(GMgr).ShowPopup(PopupKind::XP, TargetingCenter, awarded);
        session->IncrementKillCounter();
        // A special kill is counted in addition to the ordinary one. Basic enemies and
        // destructible props are not special.
        if (type != ActorType::BasicEnemy && type != ActorType::DestructableProp)
            session->IncrementSpecialKillCounter();
    }
    DropLoot();
    ArmDeathExplosion();
    if (!animHasDead) {
        PlayDeathAnimation();
        if (Crowd) Crowd->StartDecay(*this);
    }
}

namespace {

/// The pickup pool of a kind that the game manager holds, else the scene's, found once and kept.
template <typename Pool>
Pool* ScenePool(const engine::Ref<Pool>& held, const engine::Node& near) {
    // Tried in order of cost: the manager's pool, the one remembered from an earlier search, then
    // a walk over the scene's roots. The cache is a local type of the template, so each kind of
    // pool has its own.
    if (Pool* known = held.Get()) return known;
    struct Cache {
        engine::Ref<Pool> pool;
    };
    Cache& cache = engine::AppStatic<Cache>();
    if (Pool* known = cache.pool.Get()) return known;
    engine::Scene& scene = near.GetScene();
    for (std::size_t i = 0; i < scene.RootCount(); ++i)
        if (auto root = scene.Root(i))
            if (auto found = root->GetComponentInChildren<Pool>(true)) {
                cache.pool = found;
                return found.Get();
            }
    // A failed search is not remembered, so the next drop of that kind looks through the scene
    // again. Callers must expect null and then spawn nothing.
    return nullptr;
}

/// A special drop, for the analytics of the run; runs with cheats report none.
void ReportDrop(const char* dropType, const std::string& dropID) {
    if (const PlaySession* session = GameManager::Session())
        AnalyticsManager::EV_GameDrop(session->GMgr.Get(), *session, dropType, dropID);
}

}  // namespace

// Drops each kind of loot on its own, so one that is missing or not allowed does not hold up the
// rest. All of it appears at the body's targeting centre.
void ZombieController::DropLoot() {
    PlaySession* session = RunSession();
    // Without a session or a world no kind of drop is forbidden; the checks below read a null
    // world as permission.
    const WorldDescriptor* world = session ? session->World : nullptr;
    // Only a player attacker who is still alive counts. Otherwise the dukat multiplier and the
    // chance of health do not apply.
    Actor* attacker = LastPlayerAttacker.IsAlive() ? LastPlayerAttacker.Get() : nullptr;
    const engine::Node& node = Owner();
    const glm::vec3 origin = TargetingCenter;
    // Dukats: a fixed amount or a roll, times the killer's multiplier; the fraction carries over.
    bool dukats = true;
    float amount = 0;
    // A fixed reward of 0 or more, 0 included, takes the place of the roll; the default of -1
    // leaves it to chance.
    if (dukatsFixedReward >= 0)
        amount = static_cast<float>(dukatsFixedReward);
    else if (Util::EngineRandom().Value() < dukatsChance)
        amount = static_cast<float>(Util::EngineRange(dukatsMin, dukatsMax));
    else
        dukats = false;
    if (dukats) {
        // With a rolled amount of 5, a multiplier of 1.5 and 0.25 left over from before, the sum
        // is 7.75: 7 dukats drop and 0.75 is kept on the attacker for the next kill. The leftover
        // is added after the multiplier, so it is not scaled twice.
        if (attacker && attacker->CurrentStats) {
            amount =
                amount * attacker->CurrentStats->softCurrencyDropMultiplier + attacker->SoftCurrencyDebt();
            attacker->SetSoftCurrencyDebt(amount - std::trunc(amount));
        }
        const int32_t count = static_cast<int32_t>(std::floor(amount));
        if ((!world || world->CanDropSoftCurrency) && count > 0)
            if (auto* pool =
                    ScenePool<DukatPickupPool>(GMgr ? GMgr->DukatPool : engine::Ref<DukatPickupPool>(), node))
                pool->SpawnDukats(origin, count);
    }
    // TODO(ZBDClaim): satoshi coins (zbdFixedReward, ZBDPickupPool) once the online side tells the
    // account whether the satoshi reward is enabled for it.
    if (gemsFixedReward >= 0 && (!world || world->CanDropHardCurrency))
        if (auto* pool = ScenePool<GemPickupPool>(GMgr ? GMgr->GemPool : engine::Ref<GemPickupPool>(), node))
            pool->SpawnGems(origin, gemsFixedReward);
    DataManager& data = DataManager::Instance();
    if (!itemFixedReward.empty() && (!world || world->CanDropItems)) {
        // The list has one entry for each tag, and an entry may be null, which the reporting loop
        // below skips.
        std::vector<std::shared_ptr<GameItem>> items;
        for (const auto& tag : itemFixedReward)
            items.push_back(data.Items().GetItem(tag, false));
        if (auto* pool =
                ScenePool<ItemPickupPool>(GMgr ? GMgr->ItemPool : engine::Ref<ItemPickupPool>(), node))
            pool->SpawnItems(origin, items, 1);
        for (const auto& item : items)
            if (item) ReportDrop("item", item->id);
    }
    // The world's switches cover dukats, gems and items. Shards and the kinds after them drop
    // whatever the world says.
    if (!characterShardsFixedReward.empty()) {
        std::vector<std::shared_ptr<CharacterItem>> shards;
        for (const auto& tag : characterShardsFixedReward)
            shards.push_back(data.Characters().Get(tag));
        if (auto* pool =
                ScenePool<ShardPickupPool>(GMgr ? GMgr->ShardsPool : engine::Ref<ShardPickupPool>(), node))
            pool->SpawnShard(origin, shards, 1);
        for (const auto& shard : shards)
            if (shard) ReportDrop("item", shard->uniqueTag);
    }
    // Cards are spawned one by one, each with its own call, where items and shards go to their
    // pool as one list.
    for (const auto& tag : cardFixedReward) {
        auto card = data.Equipment().Get(tag);
        if (auto* pool =
                ScenePool<CardPickupPool>(GMgr ? GMgr->CardPool : engine::Ref<CardPickupPool>(), node))
            pool->SpawnCard(origin, card, 1);
        if (card) ReportDrop("equipment_card", card->uniqueTag);
    }
    if (!gifts.empty()) {
        if (auto* pool =
                ScenePool<GiftPickupPool>(GMgr ? GMgr->GiftPool : engine::Ref<GiftPickupPool>(), node))
            pool->SpawnGifts(origin, gifts);
        // The reported name is the gift type's enumerator, a space and the tag. A type value
        // without an enumerator yields an empty first part.
        for (const auto& gift : gifts)
            ReportDrop("gift",
                       std::string(boost::describe::enum_to_string(gift.GiftType, "")) + " " + gift.TagData);
    }
    for (const auto& chest : chestFixedReward) {
        if (auto* pool =
                ScenePool<ChestPickupPool>(GMgr ? GMgr->ChestPool : engine::Ref<ChestPickupPool>(), node))
            pool->SpawnChest(origin, chest);
        ReportDrop("chest_key", chest.SpecialTag);
    }
    // The developer switch replaces the template's powerup; a body never drops both.
    const bool autoPowerups = Manager() && Manager()->DBG_AutoGeneratePowerups;
    if (autoPowerups) {
        auto player = GMgr->PlayerCharacter();
        // Real time keeps the 3 seconds between two generated powerups independent of the game's
        // clock. The stored moment starts at -1000, so the first one need not wait.
        const double now = engine::Time::Realtime();
        // Only while the player carries no powerup.
        if (player && !player->HasPowerup() && now - dbg_lastGeneratedPowerup() > 3) {
            dbg_lastGeneratedPowerup() = now;
            if (auto* pool = ScenePool<PowerupPickupPool>(
                    GMgr ? GMgr->PowerupPool : engine::Ref<PowerupPickupPool>(), node))
                pool->SpawnPowerup(origin, nullptr, 0);
        }
    } else if (!powerupsReward.empty()) {
        // A tag the index does not know drops nothing and reports nothing.
        if (auto powerup = PowerupIndex::Instance().GetPowerup(powerupsReward)) {
            if (auto* pool = ScenePool<PowerupPickupPool>(
                    GMgr ? GMgr->PowerupPool : engine::Ref<PowerupPickupPool>(), node))
                pool->SpawnPowerup(origin, powerup, 0);
            ReportDrop("powerup", powerupsReward);
        }
    }
    // A chance of 0 has to be ruled out first, because a draw of exactly 0 would pass the
    // comparison. The draw comes last, so it is made only when there is a living attacker with a
    // chance above 0.
    if (attacker && attacker->CurrentStats && attacker->CurrentStats->healthDropChance > 0 &&
        attacker->CurrentStats->healthDropChance >= Util::EngineRandom().Value()) {
        // One pickup carries the whole healing amount of the attacker's stats.
        const int32_t heal = attacker->CurrentStats->healthDropHealAmount;
        if (auto* pool =
                ScenePool<HealthPickupPool>(GMgr ? GMgr->HealthPool : engine::Ref<HealthPickupPool>(), node))
            pool->SpawnHealth(origin, 1, heal);
        ReportDrop("health", std::to_string(heal));
    }
}

// Explodes for the neutral team, not for the body's own.
void ZombieController::Explode() {
    ExplodeHere(Team::Neutral);
}

}  // namespace game

#include "flow/level/interactables/loot_chest.h"

#include "core/data/data_manager.h"
#include "core/data/worlds.h"
#include "core/random/util_random.h"
#include "effects/pickups/pickup_pools.h"
#include "effects/powerups/powerup.h"
#include "effects/powerups/powerup_pickup.h"
#include "engine/animation/animator.h"
#include "engine/content/type_info.h"
#include "engine/scene/node.h"
#include "flow/manager/game_manager.h"
#include "flow/session/play_session.h"

namespace game {

ENGINE_REGISTER(LootChest, InteractableObject);
ENGINE_REGISTER(PowerUpChest, LootChest);
ENGINE_REGISTER(WeaponChest, LootChest);
ENGINE_REGISTER(AmmoChest, LootChest);

void LootChest::Describe(engine::TypeInfo<LootChest>& type) {
    type.Field("lidAnimator", &LootChest::lidAnimator);
    type.Field("itemSpawnOrigin", &LootChest::itemSpawnOrigin);
    type.Field("dropDukats", &LootChest::dropDukats);
    type.Field("dropGems", &LootChest::dropGems);
    type.Field("dropHealth", &LootChest::dropHealth);
}

void PowerUpChest::Describe(engine::TypeInfo<PowerUpChest>& type) {
    type.Field("forced", &PowerUpChest::forced);
    type.Field("forcedPowerup", &PowerUpChest::forcedPowerup);
}

void WeaponChest::Describe(engine::TypeInfo<WeaponChest>&) {}
void AmmoChest::Describe(engine::TypeInfo<AmmoChest>&) {}

void LootChest::SetDrops(const std::vector<ItemIndex::Item>* items,
                         const std::vector<std::shared_ptr<QuestItem>>* questItems, int32_t dukats,
                         int32_t gems, int32_t health) {
    manualDrops = true;
    dropItems.clear();
    dropQuestItems.clear();
    AppendDrops(items, questItems, 0, 0, 0);
    dropDukats = dukats;
    dropGems = gems;
    dropHealth = health;
}

void LootChest::AppendDrops(const std::vector<ItemIndex::Item>* items,
                            const std::vector<std::shared_ptr<QuestItem>>* questItems, int32_t dukats,
                            int32_t gems, int32_t health) {
    manualDrops = true;
    if (items) dropItems.insert(dropItems.end(), items->begin(), items->end());
    if (questItems) dropQuestItems.insert(dropQuestItems.end(), questItems->begin(), questItems->end());
    dropDukats += dukats;
    dropGems += gems;
    dropHealth += health;
}

void LootChest::InternalActivate(PlayerController&) {
    if (lidAnimator) lidAnimator->SetBool("Open", true);
    DropItems();
}

glm::vec3 LootChest::SpawnOrigin() const {
    return itemSpawnOrigin ? itemSpawnOrigin->WorldPosition()
                           : Owner().WorldPosition() + glm::vec3(0, 0.8f, 0);
}

glm::vec3 LootChest::ThrowDirection() const {
    return 1.25f * (itemSpawnOrigin ? itemSpawnOrigin->Forward() : Owner().Forward());
}

void LootChest::DropItems() {
    GameManager* manager = GMgr.Get();
    if (!manager) return;
    const PlaySession* session = GameManager::Session();
    const WorldDescriptor* world = session ? session->World : nullptr;
    const bool softCurrency = !world || world->CanDropSoftCurrency;
    const bool hardCurrency = !world || world->CanDropHardCurrency;
    const bool itemsAllowed = !world || world->CanDropItems;
    const glm::vec3 origin = SpawnOrigin();
    const glm::vec3 direction = ThrowDirection();
    if (!manualDrops) {
        if (softCurrency && manager->DukatPool)
            manager->DukatPool->SpawnDukats(origin, Util::EngineRange(5, 10), direction, false, {});
        if (itemsAllowed && manager->ItemPool) {
            const auto all = DataManager::Instance().Items().AllItems(false);
            if (!all.empty()) manager->ItemPool->SpawnItem(origin, Util::PickAtRandom(all), 1, direction);
        }
        return;
    }
    if (dropDukats >= 1 && softCurrency && manager->DukatPool)
        manager->DukatPool->SpawnDukats(origin, dropDukats, direction, false, {});
    if (dropGems >= 1 && hardCurrency && manager->GemPool)
        manager->GemPool->SpawnGems(origin, dropGems, direction, false, {});
    if (dropHealth >= 1 && manager->HealthPool)
        manager->HealthPool->SpawnHealth(origin, dropHealth, 1, direction);
    if (itemsAllowed && manager->ItemPool)
        for (const auto& item : dropItems)
            if (item) manager->ItemPool->SpawnItem(origin, item, 1, direction);
    if (manager->QuestPickupPool)
        for (const auto& item : dropQuestItems)
            if (item) manager->QuestPickupPool->SpawnQuestItem(origin, item, 1, direction);
}

void PowerUpChest::DropItems() {
    GameManager* manager = GMgr.Get();
    if (!manager || !manager->PowerupPool) return;
    std::shared_ptr<Powerup> powerup = forced ? PowerupIndex::Instance().GetPowerup(forcedPowerup) : nullptr;
    manager->PowerupPool->SpawnPowerup(SpawnOrigin(), powerup, 0);
}

}  // namespace game

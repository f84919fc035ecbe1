/*
 * Gives a pickup its powerup and shows the look that matches it, and places such pickups through a
 * pool.
 */
#include "effects/powerups/powerup_pickup.h"

#include "effects/powerups/powerup.h"
#include "engine/content/type_info.h"
#include "engine/scene/node.h"

namespace game {

void PowerupPickup::Describe(engine::TypeInfo<PowerupPickup>& type) {
    type.Field("looks", &PowerupPickup::looks);
}

void PowerupPickup::SetPowerup(const std::shared_ptr<Powerup>& value) {
    powerup = value;
    // If two looks bear the same tag, the later one wins. A null powerup matches none and so gets
    // the first look.
    engine::Ref<engine::Node> shown;
    for (const auto& look : looks)
        if (look && value && look->name == value->uniqueTag) shown = look;
    if (!shown && !looks.empty()) shown = looks.front();
    // Every look is set, not just the chosen one, so the look of an earlier powerup is hidden
    // again.
    for (const auto& look : looks)
        if (look) look->SetActive(look == shown);
}

void PowerupPickupPool::Describe(engine::TypeInfo<PowerupPickupPool>& type) {
    type.Field<engine::Ref<PowerupPickup>>("templateComponent", &PowerupPickupPool::templateComponent)
        .Required();
    type.Field<int32_t>("prewarmCount", &PowerupPickupPool::prewarmCount);
    type.Field<PoolingMode>("mode", &PowerupPickupPool::mode);
}

engine::Ref<PowerupPickup> PowerupPickupPool::SpawnPowerup(glm::vec3 origin, std::shared_ptr<Powerup> powerup,
                                                           int32_t amountOverride) {
    if (!powerup) powerup = PowerupIndex::Instance().GetRandomPowerup();
    // The index can itself give null, so the test is repeated after the random pick.
    if (!powerup) return nullptr;
    engine::Ref<PowerupPickup> pickup = Place(origin, PickupType::Powerup, amountOverride, {});
    if (!pickup) return pickup;
    // A pickup reused from the pool may still bear the flag from its last drop, so it is cleared
    // on each spawn.
    pickup->droppedBySwap = false;
    pickup->SetPowerup(powerup);
    return pickup;
}

ENGINE_REGISTER(PowerupPickup, PickupObject);
ENGINE_REGISTER(PowerupPickupPool, engine::Component);

}  // namespace game

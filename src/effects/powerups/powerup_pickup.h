#pragma once
#include "effects/pickups/pickup_pools.h"

#include <memory>
#include <vector>

namespace game {

class Powerup;

/// A powerup lying in the level. It shows the look named after its powerup (a grenade, a
/// crate) and is worth the powerup's uses, or `amount` of them when that is above 0.
class PowerupPickup : public PickupObject {
public:
    static void Describe(engine::TypeInfo<PowerupPickup>& type);
    void SetPowerup(const std::shared_ptr<Powerup>& value);
    std::shared_ptr<Powerup> powerup;
    /// Dropped by the player when another powerup replaced it: it gives back exactly its uses.
    bool droppedBySwap = false;
    /// The looks of the pickup: the one named after the powerup's tag is shown, else the first.
    std::vector<engine::Ref<engine::Node>> looks;
};

/// The pool of powerup pickups that zombies, chests and swaps drop.
class PowerupPickupPool : public PickupPool<PowerupPickup> {
public:
    static void Describe(engine::TypeInfo<PowerupPickupPool>& type);
    /// Without a powerup a random one of the index; nothing when that gives none. An amount of
    /// 0 stands for the powerup's own uses.
    engine::Ref<PowerupPickup> SpawnPowerup(glm::vec3 origin, std::shared_ptr<Powerup> powerup,
                                            int32_t amountOverride = 0);
};

}  // namespace game

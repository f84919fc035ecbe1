#pragma once
#include "core/data/items.h"
#include "flow/level/interactables/interactable_object.h"

#include <memory>
#include <vector>

namespace engine {
class Animator;
class Node;
}  // namespace engine

namespace game {

class Powerup;

/// A chest on a stage tile that the player opens by standing at it. The stage's loot step decides
/// whether it stands there at all and, by `SetDrops`, what it holds; a chest nobody filled gives a
/// few dukats and one random item.
class LootChest : public InteractableObject {
public:
    static void Describe(engine::TypeInfo<LootChest>& type);

    /// Replaces the loot: the lists (none for a missing one) and the amounts.
    void SetDrops(const std::vector<ItemIndex::Item>* items,
                  const std::vector<std::shared_ptr<QuestItem>>* questItems, int32_t dukats, int32_t gems,
                  int32_t health);
    /// Adds to the loot, as a stage event does when it hides keys in the chest.
    void AppendDrops(const std::vector<ItemIndex::Item>* items,
                     const std::vector<std::shared_ptr<QuestItem>>* questItems, int32_t dukats, int32_t gems,
                     int32_t health);
    void InternalActivate(PlayerController& player) override;
    /// Throws the loot out of `itemSpawnOrigin` through the scene's pickup pools.
    virtual void DropItems();

    const std::vector<ItemIndex::Item>& DropItemList() const { return dropItems; }
    const std::vector<std::shared_ptr<QuestItem>>& DropQuestItems() const { return dropQuestItems; }
    int32_t DropDukats() const { return dropDukats; }
    int32_t DropGems() const { return dropGems; }
    int32_t DropHealth() const { return dropHealth; }
    bool ManualDrops() const { return manualDrops; }

    /// Plays the lid's opening (its bool "Open") when the chest is used.
    engine::Ref<engine::Animator> lidAnimator;
    engine::Ref<engine::Node> itemSpawnOrigin;

protected:
    glm::vec3 SpawnOrigin() const;
    glm::vec3 ThrowDirection() const;

    int32_t dropDukats = 0, dropGems = 0, dropHealth = 0;
    std::vector<ItemIndex::Item> dropItems;
    std::vector<std::shared_ptr<QuestItem>> dropQuestItems;
    bool manualDrops = false;
};

/// Drops one powerup: the forced one, or a random one of the index.
class PowerUpChest : public LootChest {
public:
    static void Describe(engine::TypeInfo<PowerUpChest>& type);
    void DropItems() override;

    bool forced = false;
    std::string forcedPowerup;
};

/// Holds a weapon for the player to swap with the one in hand.
// TODO(WeaponPicker): the offer and the swap; until then it opens like a plain chest.
class WeaponChest : public LootChest {
public:
    static void Describe(engine::TypeInfo<WeaponChest>& type);
};

/// Refills the ammunition of the weapon in hand.
// TODO(WeaponController): the refill; until then it opens like a plain chest.
class AmmoChest : public LootChest {
public:
    static void Describe(engine::TypeInfo<AmmoChest>& type);
};

}  // namespace game

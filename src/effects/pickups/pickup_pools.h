#pragma once
#include "account/gifts/meta_chest.h"
#include "core/object_pool.h"
#include "effects/pickups/pickup_object.h"
#include "engine/scene/routine.h"
#include "flow/manager/game_speed.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class Material;
}

namespace game {

namespace pickup_launch {
/// A direction this close to zero (squared length) counts as none: a low random toss.
inline constexpr float kNoDirection = 1e-10f;
/// The starting velocity of a pickup: a low random toss without a direction, else a throw along
/// it, spread by a random point `r` inside the unit sphere.
glm::vec3 Velocity(glm::vec3 direction, glm::vec3 r);
/// A random point inside the unit sphere (the engine's random).
glm::vec3 InsideUnitSphere();
}  // namespace pickup_launch

/// The pool of one kind of pickup, a component of the gameplay scene that the game manager holds.
/// Whoever drops loot asks the pool of its kind to spawn at a point: the pool takes copies, fills
/// in kind, amount and payload and throws them out. Pickups that nobody collects are reused once
/// every copy lies on the ground, so the scene's pools grow as needed instead of taking back loot
/// that is still waiting.
template <typename T>
class PickupPool : public ObjectPool<T> {
public:
    /// A copy placed at `origin`, tiled, enabled and thrown along `direction` (or tossed).
    engine::Ref<T> Place(glm::vec3 origin, PickupType kind, int32_t amount, glm::vec3 direction,
                         bool alwaysToss = false);
};

/// Coins that merge into fewer, bigger ones for large drops; what does not fill a big coin waits
/// for the pool's next drop.
template <typename T>
class CoinPool : public PickupPool<T> {
public:
    int32_t BigModeThreshold = 10;
    int32_t BigModeMultiplier = 5;
    glm::vec3 BigScale{1.5f};
    /// Coins owed to the next drop of this stage.
    int32_t remainder = 0;

protected:
    /// Spawns `count` coins of that kind (plus the remainder); returns the first, or null.
    engine::Ref<T> SpawnCoins(PickupType kind, glm::vec3 origin, int32_t count, glm::vec3 direction,
                              bool jump, glm::vec3 jumpTarget);
};

class DukatPickupPool : public CoinPool<PickupObject> {
public:
    static void Describe(engine::TypeInfo<DukatPickupPool>& type);
    void SpawnDukats(glm::vec3 origin, int32_t count, glm::vec3 direction, bool jump, glm::vec3 jumpTarget);
    void SpawnDukats(glm::vec3 origin, int32_t count) { SpawnDukats(origin, count, {}, false, {}); }
};

/// Satoshi coins. Until the player has finished or declined the satoshi introduction, every drop
/// stops the game for a moment and points the camera at the first coin.
class ZBDPickupPool : public CoinPool<PickupObject>, public IGameSpeedControl {
public:
    static void Describe(engine::TypeInfo<ZBDPickupPool>& type);
    static constexpr float IntroductionSeconds = 2.5f;
    static constexpr float ReturnSeconds = 0.5f;

    void SpawnZBDCoins(glm::vec3 origin, int32_t count, glm::vec3 direction, bool jump, glm::vec3 jumpTarget);
    void SpawnZBDCoins(glm::vec3 origin, int32_t count) { SpawnZBDCoins(origin, count, {}, false, {}); }

    bool IsControllingGameSpeed() const override { return controllingGameSpeed; }
    float TargetedGameSpeed() const override { return 0; }

private:
    engine::Routine Introduce(engine::Ref<PickupObject> coin);
    bool controllingGameSpeed = false;
};

class GemPickupPool : public CoinPool<PickupObject> {
public:
    static void Describe(engine::TypeInfo<GemPickupPool>& type);
    void SpawnGems(glm::vec3 origin, int32_t count, glm::vec3 direction, bool jump, glm::vec3 jumpTarget);
    void SpawnGems(glm::vec3 origin, int32_t count) { SpawnGems(origin, count, {}, false, {}); }
};

class HealthPickupPool : public PickupPool<PickupObject> {
public:
    static void Describe(engine::TypeInfo<HealthPickupPool>& type);
    /// `count` packs, each healing `amount`.
    void SpawnHealth(glm::vec3 origin, int32_t count, int32_t amount, glm::vec3 direction = glm::vec3(0));
};

/// One gift box per gift, each kept for 30 days from the drop.
class GiftPickupPool : public PickupPool<PickupObject> {
public:
    static void Describe(engine::TypeInfo<GiftPickupPool>& type);
    static constexpr int kExpiryDays = 30;
    void SpawnGifts(glm::vec3 origin, const std::vector<GiftItem>& gifts);
    void SpawnGift(glm::vec3 origin, const GiftItem& gift, glm::vec3 direction);
};

/// A meta-chest key in the colour of its chest.
class ChestPickupPool : public PickupPool<PickupObject> {
public:
    static void Describe(engine::TypeInfo<ChestPickupPool>& type);
    void SpawnChest(glm::vec3 origin, const MetaChest& chest, glm::vec3 direction = glm::vec3(0));
    /// One per chest type, in type order.
    std::vector<std::shared_ptr<const engine::Material>> ChestTypeMaterials;
};

/// The home base's corn, one cob a pickup, springing out of a harvested plot.
class CropsPickupPool : public PickupPool<PickupObject> {
public:
    static void Describe(engine::TypeInfo<CropsPickupPool>& type);
    void SpawnCrops(glm::vec3 origin, int32_t count, glm::vec3 direction = glm::vec3(0));
};

class ItemPickupPool : public PickupPool<ItemPickup> {
public:
    static void Describe(engine::TypeInfo<ItemPickupPool>& type);
    /// Nothing for a missing item or an amount of 0 or less.
    void SpawnItem(glm::vec3 origin, const std::shared_ptr<GameItem>& item, int32_t amount,
                   glm::vec3 direction = glm::vec3(0));
    void SpawnItems(glm::vec3 origin, const std::vector<std::shared_ptr<GameItem>>& items, int32_t amount);
};

class QuestPickupPool : public PickupPool<QuestItemPickup> {
public:
    static void Describe(engine::TypeInfo<QuestPickupPool>& type);
    void SpawnQuestItem(glm::vec3 origin, const std::shared_ptr<QuestItem>& item) {
        SpawnQuestItem(origin, item, 1, {});
    }
    void SpawnQuestItem(glm::vec3 origin, const std::shared_ptr<QuestItem>& item, int32_t amount,
                        glm::vec3 direction);
    /// One per quest-item type, in type order.
    std::vector<std::shared_ptr<const engine::Material>> QuestTypeMaterials;
};

/// Character shards; a missing character becomes a random one the account owns.
class ShardPickupPool : public PickupPool<ShardPickup> {
public:
    static void Describe(engine::TypeInfo<ShardPickupPool>& type);
    void SpawnShard(glm::vec3 origin, const std::vector<std::shared_ptr<CharacterItem>>& characters,
                    int32_t amount);
    void SpawnShard(glm::vec3 origin, const std::shared_ptr<CharacterItem>& character, int32_t amount);
};

class CardPickupPool : public PickupPool<CardPickup> {
public:
    static void Describe(engine::TypeInfo<CardPickupPool>& type);
    /// Nothing for a missing item or an amount of 0 or less.
    void SpawnCard(glm::vec3 origin, const std::shared_ptr<EquipmentItem>& item, int32_t amount,
                   glm::vec3 direction = glm::vec3(0));
    void SpawnCards(glm::vec3 origin, const std::vector<std::shared_ptr<EquipmentItem>>& items,
                    int32_t amount);
};

}  // namespace game

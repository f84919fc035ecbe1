/*
 * Turns loot requests into pickups that are placed, filled and thrown. The Spawn methods go
 * through Place, which takes a copy from the pool, sets its kind and amount and launches it; the
 * payload is attached right after, in the same call, so it is there before the pickup lands and
 * shows its name. Coin pools add SpawnCoins in between, which merges large drops and carries a
 * remainder from one drop to the next. Place can return null, so callers check the result before
 * they touch it.
 */
#include "effects/pickups/pickup_pools.h"

#include "account/account.h"
#include "core/data/characters.h"
#include "core/data/data_manager.h"
#include "core/data/equipment.h"
#include "core/data/items.h"
#include "core/fast_random.h"
#include "core/random/util_random.h"
#include "core/util_time.h"
#include "effects/powerups/powerup_pickup.h"
#include "engine/content/type_info.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/shape_renderers.h"
#include "engine/scene/node.h"
#include "engine/scene/tween.h"

#include <algorithm>

namespace game {

// Draws points in the cube around the sphere until one falls inside, which succeeds about 52% of
// the time, so roughly two rounds on average. For example (0.9, 0.9, 0) has a squared length of
// 1.62 and is drawn again.
glm::vec3 pickup_launch::InsideUnitSphere() {
    // Rejection keeps the points uniform; each draw is its own statement.
    for (;;) {
        const float x = Util::EngineRange(-1.0f, 1.0f);
        const float y = Util::EngineRange(-1.0f, 1.0f);
        const float z = Util::EngineRange(-1.0f, 1.0f);
        const glm::vec3 point{x, y, z};
        if (glm::dot(point, point) <= 1) return point;
    }
}

glm::vec3 pickup_launch::Velocity(glm::vec3 direction, glm::vec3 r) {
    // Sideways speed reaches 3 at most, and the upward part runs from -0.375 to 1.125. With `r` =
    // (0.5, 0.5, 0) the toss is (1.5, 0.75, 0).
    if (glm::dot(direction, direction) < kNoDirection) return {3 * r.x, 0.75f * (r.y + 0.5f), 3 * r.z};
    // The length counts twice, once as a factor and once in `direction` itself, so speed grows
    // with its square: length 1 throws at about 3, length 2 at about 12. The spread grows only in
    // step with the length, so stronger throws scatter less in angle.
    return 3 * glm::length(direction) * (direction + 0.3f * r);
}

// Returns null when the pool has no copy to give. It does not touch the payload, which is the
// caller's part.
template <typename T>
engine::Ref<T> PickupPool<T>::Place(glm::vec3 origin, PickupType kind, int32_t amount, glm::vec3 direction,
                                    bool alwaysToss) {
    engine::Ref<T> pickup = this->Get();
    if (!pickup) return pickup;
    pickup->Owner().SetWorldPosition(origin);
    // Must follow the move, or the trail would draw a streak from where the copy last lay to
    // `origin`.
    if (pickup->trailRenderer) pickup->trailRenderer->Clear();
    pickup->UpdateTiling(false);
    pickup->SetEnabled(true);
    pickup->valueType = kind;
    pickup->amount = amount;
    const glm::vec3 r = pickup_launch::InsideUnitSphere();
    // PoolStart zeroes the velocity, so the launch comes after the copy has been taken.
    // `alwaysToss` swaps in a zero direction, which Velocity turns into the low random toss.
    pickup->Launch(pickup_launch::Velocity(alwaysToss ? glm::vec3(0) : direction, r));
    return pickup;
}

// With the defaults, a drop of 12 gives two big coins worth 5 and keeps 2 back. A following drop
// of 3 then counts as 5, stays below the threshold of 10, and comes out as five coins worth 1 with
// nothing kept.
template <typename T>
engine::Ref<T> CoinPool<T>::SpawnCoins(PickupType kind, glm::vec3 origin, int32_t count, glm::vec3 direction,
                                       bool jump, glm::vec3 jumpTarget) {
    // The remainder counts towards the threshold, so 8 coins with 2 owed already make a big drop.
    count += remainder;
    if (count <= 0) return nullptr;
    const bool big = count >= BigModeThreshold;
    // At least one coin even when the multiplier exceeds the count: 12 with a multiplier of 20
    // divides to 0, and the single coin is then worth the 12 that `left` still holds.
    const int32_t coins = big ? std::max(count / BigModeMultiplier, 1) : count;
    int32_t left = count;
    engine::Ref<T> first;
    for (int32_t i = 0; i < coins; ++i) {
        const int32_t worth = big ? std::min(left, BigModeMultiplier) : 1;
        left -= worth;
        engine::Ref<T> coin = this->Place(origin, kind, worth, direction);
        if (!coin) continue;
        // Set for small coins too, because a reused copy may still have the big scale from an
        // earlier drop.
        coin->Owner().SetLocalScale(big ? BigScale : glm::vec3(1));
        if (jump) engine::Tweens::LocalJump(coin->GetNode(), jumpTarget, 1, 1, 0.5f);
        if (!first) first = coin;
    }
    // A small drop pays out everything in single coins, so nothing is owed after it.
    remainder = big ? left : 0;
    return first;
}

// The template bodies live in this source file, so code elsewhere can link only against the types
// instantiated here. A pool for a new pickup type needs its own line.
template class PickupPool<PickupObject>;
template class PickupPool<ItemPickup>;
template class PickupPool<QuestItemPickup>;
template class PickupPool<ShardPickup>;
template class PickupPool<CardPickup>;
template class PickupPool<PowerupPickup>;
template class CoinPool<PickupObject>;

namespace {

// Describes the fields all pools share. The pickup type is read off `templateComponent` without
// running anything, so callers pass only the pool's type info.
template <typename Pool>
void DescribePool(engine::TypeInfo<Pool>& type) {
    using Item = std::remove_cvref_t<decltype(*std::declval<Pool&>().templateComponent.Get())>;
    type.template Field<engine::Ref<Item>>("templateComponent", &Pool::templateComponent).Required();
    type.template Field<int32_t>("prewarmCount", &Pool::prewarmCount);
    type.template Field<PoolingMode>("mode", &Pool::mode);
}

template <typename Pool>
void DescribeCoins(engine::TypeInfo<Pool>& type) {
    DescribePool(type);
    type.template Field<int32_t>("BigModeThreshold", &Pool::BigModeThreshold);
    // SpawnCoins divides by this value.
    type.template Field<int32_t>("BigModeMultiplier", &Pool::BigModeMultiplier).NonZero();
    type.template Field<glm::vec3>("BigScale", &Pool::BigScale);
}

}  // namespace

void DukatPickupPool::Describe(engine::TypeInfo<DukatPickupPool>& type) {
    DescribeCoins(type);
}

void DukatPickupPool::SpawnDukats(glm::vec3 origin, int32_t count, glm::vec3 direction, bool jump,
                                  glm::vec3 jumpTarget) {
    SpawnCoins(PickupType::Dukats, origin, count, direction, jump, jumpTarget);
}

void ZBDPickupPool::Describe(engine::TypeInfo<ZBDPickupPool>& type) {
    DescribeCoins(type);
}

void ZBDPickupPool::SpawnZBDCoins(glm::vec3 origin, int32_t count, glm::vec3 direction, bool jump,
                                  glm::vec3 jumpTarget) {
    // `first` is null when the drop produced no coin, and then no routine starts.
    engine::Ref<PickupObject> first = SpawnCoins(PickupType::ZBD, origin, count, direction, jump, jumpTarget);
    if (first) StartRoutine(Introduce(first));
}

engine::Routine ZBDPickupPool::Introduce(engine::Ref<PickupObject> coin) {
    // TODO(ZBDClaim): introduce the satoshi coins (stop the game, hide the joystick, point the camera
    // at the coin for 2.5 s of real time) until the player has finished or declined that introduction.
    (void)coin;
    co_return;
}

// Registers only the shared pool fields, not the merge settings, so gems use the defaults of
// CoinPool: from 10 on they merge into fives at 1.5 times the size.
void GemPickupPool::Describe(engine::TypeInfo<GemPickupPool>& type) {
    DescribePool(type);
}

void GemPickupPool::SpawnGems(glm::vec3 origin, int32_t count, glm::vec3 direction, bool jump,
                              glm::vec3 jumpTarget) {
    SpawnCoins(PickupType::Gems, origin, count, direction, jump, jumpTarget);
}

void HealthPickupPool::Describe(engine::TypeInfo<HealthPickupPool>& type) {
    DescribePool(type);
}

// The packs share one direction, but Place draws a new random point for each, so they spread out.
// A count of 0 or less spawns nothing.
void HealthPickupPool::SpawnHealth(glm::vec3 origin, int32_t count, int32_t amount, glm::vec3 direction) {
    for (int32_t i = 0; i < count; ++i)
        Place(origin, PickupType::Health, amount, direction);
}

void GiftPickupPool::Describe(engine::TypeInfo<GiftPickupPool>& type) {
    DescribePool(type);
}

// The empty direction gives each box the low random toss.
void GiftPickupPool::SpawnGifts(glm::vec3 origin, const std::vector<GiftItem>& gifts) {
    for (const GiftItem& gift : gifts)
        SpawnGift(origin, gift, {});
}

void GiftPickupPool::SpawnGift(glm::vec3 origin, const GiftItem& gift, glm::vec3 direction) {
    engine::Ref<PickupObject> box = Place(origin, PickupType::GiftBox, 1, direction);
    if (!box) return;
    // Works on a copy, so the caller's gift keeps its own date. Whatever expiry the gift came with
    // is replaced by one counted from now.
    GiftItem kept = gift;
    kept.ExpirationDate = Util::UTCTime().AddDays(kExpiryDays);
    // Replaces the whole list, so gifts from the box's previous use do not stay in it.
    box->gifts = {kept};
}

void ChestPickupPool::Describe(engine::TypeInfo<ChestPickupPool>& type) {
    DescribePool(type);
    type.Field("ChestTypeMaterials", &ChestPickupPool::ChestTypeMaterials);
}

void ChestPickupPool::SpawnChest(glm::vec3 origin, const MetaChest& chest, glm::vec3 direction) {
    engine::Ref<PickupObject> key = Place(origin, PickupType::MetaChest, 1, direction);
    if (!key) return;
    // The pickup gets its own copy, so the caller's chest may change or go away while the key lies
    // on the ground.
    key->chest = std::make_shared<MetaChest>(chest);
    // The chest type serves as the index, so the order of the materials matters. A negative type
    // would turn into a huge index and fail the size check, which leaves the material as it is.
    const auto type = static_cast<size_t>(chest.Type);
    if (key->mainRenderer && type < ChestTypeMaterials.size())
        key->mainRenderer->material = ChestTypeMaterials[type];
}

void CropsPickupPool::Describe(engine::TypeInfo<CropsPickupPool>& type) {
    DescribePool(type);
}

// Each unit is a pickup of its own: a count of 4 gives four pickups worth 1.
void CropsPickupPool::SpawnCrops(glm::vec3 origin, int32_t count, glm::vec3 direction) {
    for (int32_t i = 0; i < count; ++i)
        Place(origin, PickupType::Crops, 1, direction);
}

void ItemPickupPool::Describe(engine::TypeInfo<ItemPickupPool>& type) {
    DescribePool(type);
}

void ItemPickupPool::SpawnItem(glm::vec3 origin, const std::shared_ptr<GameItem>& item, int32_t amount,
                               glm::vec3 direction) {
    // Checked before Place, so a refused request takes no copy from the pool.
    if (!item || amount <= 0) return;
    // The amount goes into a single pickup: 3 of an item is one pickup worth 3, not three pickups.
    engine::Ref<ItemPickup> pickup = Place(origin, PickupType::Item, amount, direction);
    if (pickup) pickup->SetItem(item);
}

// Every item gets the full `amount`; it is not shared out among them. Null entries are skipped by
// SpawnItem.
void ItemPickupPool::SpawnItems(glm::vec3 origin, const std::vector<std::shared_ptr<GameItem>>& items,
                                int32_t amount) {
    for (const auto& item : items)
        SpawnItem(origin, item, amount);
}

void QuestPickupPool::Describe(engine::TypeInfo<QuestPickupPool>& type) {
    DescribePool(type);
    type.Field("QuestTypeMaterials", &QuestPickupPool::QuestTypeMaterials);
}

void QuestPickupPool::SpawnQuestItem(glm::vec3 origin, const std::shared_ptr<QuestItem>& item, int32_t amount,
                                     glm::vec3 direction) {
    engine::Ref<QuestItemPickup> pickup = Place(origin, PickupType::QuestItem, amount, direction);
    if (!pickup) return;
    pickup->SetQuestItem(item);
    // A missing item still spawns a pickup, with the material at index 0; its landing popup is
    // then left out because there is no name to show.
    const auto type = item ? static_cast<size_t>(item->type) : 0;
    if (pickup->mainRenderer && type < QuestTypeMaterials.size())
        pickup->mainRenderer->material = QuestTypeMaterials[type];
}

void ShardPickupPool::Describe(engine::TypeInfo<ShardPickupPool>& type) {
    DescribePool(type);
}

// A null entry gets its own random character, while an empty list spawns nothing.
void ShardPickupPool::SpawnShard(glm::vec3 origin,
                                 const std::vector<std::shared_ptr<CharacterItem>>& characters,
                                 int32_t amount) {
    for (const auto& character : characters)
        SpawnShard(origin, character, amount);
}

void ShardPickupPool::SpawnShard(glm::vec3 origin, const std::shared_ptr<CharacterItem>& character,
                                 int32_t amount) {
    std::shared_ptr<CharacterItem> chosen = character;
    if (!chosen) {
        FastRandom clock;
        // The choice is made at the drop, so the shard's character is fixed before anyone collects
        // it.
        chosen = DataManager::Instance().Characters().GetRandomCharacter(Account::MyAccount(), &clock);
    }
    // Shards take no direction and are always tossed at random.
    engine::Ref<ShardPickup> pickup = Place(origin, PickupType::CharacterShard, amount, {}, true);
    if (pickup) pickup->SetCharacter(chosen);
}

void CardPickupPool::Describe(engine::TypeInfo<CardPickupPool>& type) {
    DescribePool(type);
}

// Follows the same rules as SpawnItem: nothing is taken from the pool for a bad request, and one
// card pickup carries the whole amount.
void CardPickupPool::SpawnCard(glm::vec3 origin, const std::shared_ptr<EquipmentItem>& item, int32_t amount,
                               glm::vec3 direction) {
    if (!item || amount <= 0) return;
    // The kind has to be right here, because CardPickup::SetItem does not set it.
    engine::Ref<CardPickup> pickup = Place(origin, PickupType::Card, amount, direction);
    if (pickup) pickup->SetItem(item);
}

void CardPickupPool::SpawnCards(glm::vec3 origin, const std::vector<std::shared_ptr<EquipmentItem>>& items,
                                int32_t amount) {
    for (const auto& item : items)
        SpawnCard(origin, item, amount);
}

// The pools name engine::Component as their base, not the templates in between, and each Describe
// lists the inherited pool fields itself.
ENGINE_REGISTER(DukatPickupPool, engine::Component);
ENGINE_REGISTER(ZBDPickupPool, engine::Component);
ENGINE_REGISTER(GemPickupPool, engine::Component);
ENGINE_REGISTER(HealthPickupPool, engine::Component);
ENGINE_REGISTER(CropsPickupPool, engine::Component);
ENGINE_REGISTER(GiftPickupPool, engine::Component);
ENGINE_REGISTER(ChestPickupPool, engine::Component);
ENGINE_REGISTER(ItemPickupPool, engine::Component);
ENGINE_REGISTER(QuestPickupPool, engine::Component);
ENGINE_REGISTER(ShardPickupPool, engine::Component);
ENGINE_REGISTER(CardPickupPool, engine::Component);

}  // namespace game

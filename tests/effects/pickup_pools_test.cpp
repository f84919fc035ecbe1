/*
 * Drives the pools that turn loot into pickups on the ground. Each test but the last builds a
 * PoolArena, asks its pool for a drop and checks which pickups became active and what they hold.
 * Amounts takes the pickups off the ground as it lists them, so one arena can serve several drops
 * in a row, while the coin pool's remainder carries over from one drop to the next. The last test
 * calls the launch velocity function directly, with no scene.
 */
#include "effects/pickups/pickup_pools.h"

#include "core/data/items.h"
#include "core/util_time.h"
#include "effects/powerups/powerup.h"
#include "effects/powerups/powerup_pickup.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace game {
namespace {

/// A pool of the given kind with a dormant pickup of its own to copy.
template <typename Pool, typename Pickup = PickupObject>
class PoolArena {
public:
    PoolArena() {
        auto holder = app.ActiveScene().CreateNode("pool");
        auto original = holder->AddChild("pickup");
        original->SetActive(false);
        auto pickup = original->template AddComponent<Pickup>();
        pool = holder->template AddComponent<Pool>();
        pool->templateComponent = pickup;
        pool->mode = PoolingMode::ExpandAsNeeded;
        // Fewer than the larger drops need, so nine or eighteen pickups force the pool to grow.
        pool->prewarmCount = 4;
    }

    /// The worth of every pickup on the ground.
    std::vector<int32_t> Amounts() const {
        std::vector<int32_t> amounts;
        // Switching each pickup off is what ends this loop, since GetFirstActive would otherwise
        // keep finding one.
        for (auto pickup = pool->GetFirstActive(); pickup; pickup = pool->GetFirstActive()) {
            amounts.push_back(pickup->amount);
            scales.push_back(pickup->Owner().LocalScale().x);
            pickup->SetActive(false);
        }
        return amounts;
    }

    // Declared before the pool reference, so it is built first and destroyed last.
    engine::Application app;
    engine::Ref<Pool> pool;
    // Filled by Amounts, which is const, and not cleared between calls.
    mutable std::vector<float> scales;
};

// 23 makes four coins of 5 and leaves 3; those 3 and the next 7 make 10, which is two more coins
// with nothing over.
TEST(PickupPools, BigDropsMergeIntoBigCoinsAndCarryTheRest) {
    PoolArena<DukatPickupPool> arena;
    arena.pool->SpawnDukats({0, 1, 0}, 23);
    EXPECT_EQ(arena.Amounts(), (std::vector<int32_t>{5, 5, 5, 5}));
    EXPECT_TRUE(std::ranges::all_of(arena.scales, [](float s) { return s == 1.5f; }));
    EXPECT_EQ(arena.pool->remainder, 3);
    arena.pool->SpawnDukats({0, 1, 0}, 7);
    EXPECT_EQ(arena.Amounts(), (std::vector<int32_t>{5, 5}));
    EXPECT_EQ(arena.pool->remainder, 0);
}

// A drop of 0 still pays out the 3 held back, as single coins.
TEST(PickupPools, SmallDropsAreSingleCoinsAndTakeTheRemainder) {
    PoolArena<DukatPickupPool> arena;
    arena.pool->remainder = 3;
    arena.pool->SpawnDukats({0, 1, 0}, 0);
    EXPECT_EQ(arena.Amounts(), (std::vector<int32_t>{1, 1, 1}));
    EXPECT_EQ(arena.pool->remainder, 0);
    arena.pool->SpawnDukats({0, 1, 0}, -2);
    EXPECT_TRUE(arena.Amounts().empty());
}

TEST(PickupPools, GemsMergeFromTen) {
    PoolArena<GemPickupPool> arena;
    arena.pool->SpawnGems({0, 1, 0}, 9);
    EXPECT_EQ(arena.Amounts(), std::vector<int32_t>(9, 1));
    arena.pool->SpawnGems({0, 1, 0}, 10);
    EXPECT_EQ(arena.Amounts(), (std::vector<int32_t>{5, 5}));
}

TEST(PickupPools, UncollectedLootStaysAndThePoolGrows) {
    PoolArena<DukatPickupPool> arena;
    arena.pool->SpawnDukats({0, 1, 0}, 9);
    arena.pool->SpawnDukats({0, 1, 0}, 9);
    EXPECT_EQ(arena.pool->GetActiveCount(), 18);
    EXPECT_GE(arena.pool->Count(), 18);
}

TEST(PickupPools, EachGiftGetsItsOwnBoxForThirtyDays) {
    PoolArena<GiftPickupPool> arena;
    // Read before the spawn, while the upper bound below reads the clock after it, so the expiry
    // must fall between the two.
    const engine::DateTime before = Util::UTCTime();
    arena.pool->SpawnGifts({0, 1, 0},
                           {GiftItem(GiftItem::Type::Gems, "", 5), GiftItem(GiftItem::Type::Gems, "", 7)});
    std::vector<int32_t> quantities;
    for (auto box = arena.pool->GetFirstActive(); box; box = arena.pool->GetFirstActive()) {
        EXPECT_EQ(box->valueType, PickupType::GiftBox);
        EXPECT_EQ(box->amount, 1);
        // Stops the test before gifts[0] is read from an empty list. The box itself counts as 1,
        // and the gift inside keeps its quantity of 5 or 7.
        ASSERT_EQ(box->gifts.size(), 1u);
        quantities.push_back(box->gifts[0].Quantity);
        EXPECT_GE(box->gifts[0].ExpirationDate, before.AddDays(30));
        EXPECT_LE(box->gifts[0].ExpirationDate, Util::UTCTime().AddDays(30));
        box->SetActive(false);
    }
    EXPECT_EQ(quantities, (std::vector<int32_t>{5, 7}));
}

TEST(PickupPools, AnItemDropNeedsAnItemAndAPositiveAmount) {
    PoolArena<ItemPickupPool, ItemPickup> arena;
    auto item = std::make_shared<GameItem>();
    arena.pool->SpawnItem({0, 1, 0}, item, 0);
    arena.pool->SpawnItem({0, 1, 0}, nullptr, 1);
    EXPECT_EQ(arena.pool->GetActiveCount(), 0);
    arena.pool->SpawnItem({0, 1, 0}, item, 1);
    auto pickup = arena.pool->GetFirstActive();
    ASSERT_TRUE(pickup);
    EXPECT_EQ(pickup->item, item);
    EXPECT_EQ(pickup->valueType, PickupType::Item);
}

TEST(PickupPools, AnUnknownSpecificPowerupSpawnsNothing) {
    PoolArena<PowerupPickupPool, PowerupPickup> arena;
    // This is the shared index, so the picking mode is put back to Random at the end.
    PowerupIndex& index = PowerupIndex::Instance();
    index.pickingMode = PowerupIndex::PickingMode::Specific;
    index.specificPick = "no-such-powerup";
    EXPECT_FALSE(arena.pool->SpawnPowerup({0, 1, 0}, nullptr));
    index.specificPick = "frag-grenade";
    auto pickup = arena.pool->SpawnPowerup({0, 1, 0}, nullptr);
    ASSERT_TRUE(pickup);
    EXPECT_EQ(pickup->powerup->uniqueTag, "frag-grenade");
    EXPECT_EQ(pickup->valueType, PickupType::Powerup);
    EXPECT_EQ(pickup->amount, 0);
    index.pickingMode = PowerupIndex::PickingMode::Random;
}

TEST(PickupPools, LootIsTossedLowWithoutADirectionAndThrownAlongOne) {
    const glm::vec3 r{0.5f, -0.2f, 0.1f};
    const glm::vec3 toss = pickup_launch::Velocity(glm::vec3(0), r);
    EXPECT_FLOAT_EQ(toss.x, 1.5f);
    EXPECT_FLOAT_EQ(toss.y, 0.75f * 0.3f);
    EXPECT_FLOAT_EQ(toss.z, 0.3f);
    // The direction is not normalized: its length of 2 stays in, and r adds three tenths of
    // itself, so z is 6 * (2 + 0.3 * 0.1) = 12.18.
    const glm::vec3 thrown = pickup_launch::Velocity({0, 0, 2}, r);
    EXPECT_FLOAT_EQ(thrown.z, 6 * (2 + 0.03f));
    EXPECT_FLOAT_EQ(thrown.x, 6 * 0.15f);
}

}  // namespace
}  // namespace game

/*
 * Tests two keyed containers and a random pool that avoids repeats. HashList and GenericDataIndex
 * both take an element's key from its UniqueTag(), the first keeping its keys up to date on every
 * change, the second building them at the first lookup. The pool keeps a bias per element, which a
 * pick lowers.
 */
#include "core/hash_list.h"
#include "core/random/balancing_random_pool.h"
#include "support/log_guard.h"

#include <gtest/gtest.h>

namespace game {
namespace {

struct Tagged {
    std::string tag;
    int value = 0;
    std::string UniqueTag() const { return tag; }
};

TEST(HashList, KeepsListAndKeysInStep) {
    HashList<Tagged> list;
    list.Add({"a", 1});
    list.Add({"b", 2});
    list.Add({"c", 3});
    // Removing "b" moves "c" from index 2 to 1, so the stored positions behind the gap must be
    // shifted as well.
    EXPECT_TRUE(list.RemoveKey("b"));
    EXPECT_FALSE(list.RemoveKey("b"));
    EXPECT_EQ(list[0].tag, "a");
    EXPECT_EQ(list[1].tag, "c");
    EXPECT_EQ(list.IndexOfKey("c"), 1);
    // Adding a key that is already held replaces the element in its place, so the count stays 2
    // and "a" keeps index 0.
    list.Add({"a", 9});
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list[0].value, 9);
    EXPECT_EQ(list.At("a").value, 9);
    list.Set(1, {"c", 7});
    EXPECT_EQ(list.At("c").value, 7);
    // Writing another key to an index must also forget the old one, or "c" would still lead to
    // this slot.
    list.Set(1, {"d", 8});
    EXPECT_FALSE(list.ContainsKey("c"));
    EXPECT_EQ(list.IndexOfKey("d"), 1);
    // "a" already sits at index 0; a second copy at index 1 would leave one key with two
    // positions.
    EXPECT_THROW(list.Set(1, {"a", 0}), engine::Error);
    // When the key isn't found the element is appended under its own tag "e", not under the key
    // that was passed.
    list.Set("missing", {"e", 5});
    EXPECT_FALSE(list.ContainsKey("missing"));
    EXPECT_EQ(list.IndexOfKey("e"), 2);
    EXPECT_EQ(list.Find("zzz"), nullptr);
    EXPECT_EQ(list.GetValueOrDefault("zzz").value, 0);
    EXPECT_THROW(list.At("zzz"), engine::KeyError);
    // The list now holds a, d and e, so 3 is the first index past the end.
    EXPECT_THROW(list[3], engine::IndexError);
    EXPECT_THROW(list[-1], engine::IndexError);
    HashList<Tagged> empty;
    EXPECT_THROW(empty.Last(), engine::IndexError);
    UniqueLevelOf<Tagged> pistol;
    pistol.Item = {"pistol"};
    EXPECT_EQ(pistol.UniqueTag(), "pistol");
}

TEST(GenericDataIndex, BuildsItsMapOnFirstUseAndRefusesDuplicates) {
    GenericDataIndex<std::shared_ptr<Tagged>> index;
    index.ItemList = {std::make_shared<Tagged>(Tagged{"x", 1}), std::make_shared<Tagged>(Tagged{"y", 2})};
    EXPECT_EQ(index.Get("y")->value, 2);
    EXPECT_EQ(index.Get("nope"), nullptr);
    GenericDataIndex<std::shared_ptr<Tagged>> twice;
    twice.ItemList = {std::make_shared<Tagged>(Tagged{"x", 1}), std::make_shared<Tagged>(Tagged{"x", 2})};
    // The list can be filled with duplicates unnoticed; they come to light when the first lookup
    // builds the map.
    EXPECT_THROW(twice.Has("x"), engine::Error);
}

struct Tile : IRandomFrequency {
    explicit Tile(float weight) : weight(weight) {}
    float RelativeFrequency() const override { return weight; }
    float weight;
};

TEST(BalancingRandomPool, PickedTilesLoseTheirBias) {
    auto a = std::make_shared<Tile>(1), b = std::make_shared<Tile>(1), c = std::make_shared<Tile>(1);
    auto rnd = std::make_shared<FastRandom>(4);
    BalancingRandomPool<std::shared_ptr<Tile>> pool({a, b, c}, 1, 0.5f, rnd);
    auto first = pool.PickFrom({a, b, c});
    EXPECT_EQ(pool.RecordOf(first).Bias, 0);
    for (const auto& other : {a, b, c})
        if (other != first) EXPECT_EQ(pool.RecordOf(other).Bias, 1);
    // Each round compares with the pick just before it, as first is overwritten: an element picked
    // last has bias 0 and so can't come up twice in a row.
    for (int i = 0; i < 50; ++i) {
        auto picked = pool.PickFrom({a, b, c});
        EXPECT_NE(picked, first) << "a zero weight is reached only by a zero draw";
        first = picked;
    }
    auto state = rnd->GetState();
    EXPECT_EQ(pool.PickFrom({a}), a);
    EXPECT_NE(rnd->GetState(), state) << "a one-element pick still draws";
    // With 0 as the third argument a lost bias doesn't come back. The first two picks use up a and
    // b, one each, and the third finds no weight left.
    BalancingRandomPool<std::shared_ptr<Tile>> zero({a, b}, 1, 0, rnd);
    zero.PickFrom({a, b});
    zero.PickFrom({a, b});
    EXPECT_EQ(zero.PickFrom({a, b}), a) << "all biases 0: the first of the subset";
    EXPECT_EQ(pool.PickFrom({}), nullptr);
    // Equal weight isn't enough: the pool looks elements up by pointer, and this tile isn't one of
    // its own.
    EXPECT_THROW(pool.PickFrom({std::make_shared<Tile>(1)}), engine::KeyError);
}

TEST(BalancingRandomPool, SkipsAbsentElements) {
    auto a = std::make_shared<Tile>(1);
    BalancingRandomPool<std::shared_ptr<Tile>> pool({nullptr, a, nullptr}, 1, 0.5f);
    EXPECT_EQ(pool.PickAny(), a);
    EXPECT_THROW((BalancingRandomPool<std::shared_ptr<Tile>>({a, a}, 1, 0.5f)), engine::Error);
}

}  // namespace
}  // namespace game

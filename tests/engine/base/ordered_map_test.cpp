/*
 * Checks a map that is walked in the order its keys arrived, whatever their sort order. Erasing
 * has to keep both that order and the lookup by key right for the entries that stay, so the tests
 * erase from the middle and then look at keys, values and lookups.
 */
#include "engine/base/ordered_map.h"
#include "engine/base/errors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

TEST(OrderedMap, KeepsInsertionOrderThroughErasesAndReplacements) {
    OrderedMap<std::string, int> map;
    // The right side of an assignment is evaluated first (since C++17), so Size is read before the
    // key is added: zebra gets 0 and kiwi 3.
    for (const char* key : {"zebra", "apple", "mango", "kiwi"})
        map[key] = static_cast<int>(map.Size());
    map.Insert("apple", 10);  // replaced in place
    EXPECT_TRUE(map.Erase("mango"));
    EXPECT_FALSE(map.Erase("mango"));
    // Goes to the end, not into the gap that mango left.
    map["fig"] = 5;
    EXPECT_EQ(map.Keys(), (std::vector<std::string>{"zebra", "apple", "kiwi", "fig"}));
    EXPECT_EQ(map.Values(), (std::vector<int>{0, 10, 3, 5}));
    std::vector<std::string> walked;
    for (const auto& [key, value] : map)
        walked.push_back(key);
    EXPECT_EQ(walked, map.Keys());
}

TEST(OrderedMap, LooksUpWithoutInserting) {
    OrderedMap<std::string, int> map{{"a", 1}, {"b", 2}};
    EXPECT_EQ(map.At("b"), 2);
    EXPECT_THROW(map.At("c"), KeyError);
    EXPECT_EQ(map.Find("c"), nullptr);
    EXPECT_EQ(map.GetOr("c", 7), 7);
    EXPECT_FALSE(map.Contains("c"));
    EXPECT_EQ(map.Size(), 2u);
    ASSERT_NE(map.Find("a"), nullptr);
    *map.Find("a") = 9;
    EXPECT_EQ(map.At("a"), 9);
    EXPECT_EQ(map["c"], 0);  // operator[] adds a default
    EXPECT_EQ(map.Size(), 3u);
}

TEST(OrderedMap, ErasesWhileWalkingAndCopiesIndependently) {
    OrderedMap<int, int> map;
    // i * 7 % 6 is i again, so the keys run from 0 to 5 and each value equals its key.
    for (int i = 0; i < 6; ++i)
        map[i * 7 % 6] = i;
    // Erase returns the entry after the erased one, so the loop steps on by itself only when it
    // erased nothing; doing both would skip entries.
    for (auto it = map.begin(); it != map.end();)
        it = it->second % 2 == 0 ? map.Erase(it) : std::next(it);
    EXPECT_EQ(map.Keys(), (std::vector<int>{1, 3, 5}));

    OrderedMap<int, int> copy = map;
    copy[1] = 100;
    copy.Erase(3);
    EXPECT_EQ(map.At(1), 1);
    EXPECT_TRUE(map.Contains(3));
    EXPECT_EQ(copy.Keys(), (std::vector<int>{1, 5}));
    EXPECT_EQ(copy.At(5), 5);  // the copy's own index finds its own entries
    OrderedMap<int, int> moved = std::move(copy);
    EXPECT_EQ(moved.At(1), 100);
    EXPECT_FALSE(map == moved);
}

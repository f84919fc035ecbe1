/*
 * Checks named counters that form a tree along the dots in their names, where a value put on one
 * name also reaches its prefixes. Two trees are linked: what goes into the lifetime tree is passed
 * on to the daily one, which can be cleared on its own. Each tree reads its JSON store when it is
 * built, and changes reach the store with WriteBack. The tests cover combining, resetting,
 * reloading and what happens to stored properties that cannot be used.
 */
#include "account/progress/counters.h"

#include "engine/base/errors.h"

#include "support/log_guard.h"

#include <gtest/gtest.h>

namespace {

using game::Counters;
using game::Json;

// Member order matters: members are initialised as declared, so both stores exist before the trees
// that use them, and daily exists before lifetime takes its address. The trees keep referring to
// these members, so a copied or moved Trees would still point into the old one.
struct Trees {
    explicit Trees(Json lifetimeStore = Json::object())
        : lifetimeStore(std::move(lifetimeStore)),
          daily(dailyStore, true, nullptr, {"NORMAL"}, {"graveyard"}),
          lifetime(this->lifetimeStore, false, &daily, {"NORMAL"}, {"graveyard"}) {}
    Json dailyStore = Json::object();
    Json lifetimeStore;
    Counters daily;
    Counters lifetime;
};

TEST(Counters, EveryPrefixCombinesWhatIsPutBelowIt) {
    Trees trees;
    // A single increment of 2 on the deepest name has to be visible from "a" down. Patterns take a
    // star or a set of choices for one part, and a name with no counter sums to 0.
    trees.lifetime.IncrementIntCounter("a.b.c", 2);
    const struct {
        const char* expression;
        int sum;
    } cases[] = {{"a", 2},         {"a.*", 2}, {"a.b.*", 2},  {"*.*.c", 2},
                 {"a.[b|x].c", 2}, {"a.x", 0}, {"a.b.c.d", 0}};
    for (const auto& [expression, sum] : cases)
        EXPECT_EQ(trees.lifetime.EvaluateSum(expression), sum) << expression;
    // Values travel upwards and not down: "a" becomes 2 + 1 = 3, while "a.b.c" keeps its 2. The
    // daily tree got both increments through the lifetime tree.
    trees.lifetime.IncrementIntCounter("a.b", 1);
    EXPECT_EQ(trees.lifetime.GetCounter("a")->IntValue(), 3);
    EXPECT_EQ(trees.lifetime.GetCounter("a.b.c")->IntValue(), 2);
    EXPECT_EQ(trees.daily.GetCounter("a")->IntValue(), 3);
    // Patterns work in sums but do not name a counter.
    EXPECT_EQ(trees.lifetime.GetCounter("*.b", false), nullptr);
}

TEST(Counters, AFreshTreeHoldsOnlyEmptyWorldTimes) {
    Trees trees;
    // The three are worldTime, worldTime.normal and worldTime.normal.graveyard, built from the
    // names given to the constructor. Passing true to GetCounter leaves out counters that hold no
    // value yet, and WriteBack leaves them out too.
    EXPECT_EQ(trees.lifetime.Size(), 3u);
    EXPECT_NE(trees.lifetime.GetCounter("worldTime.normal.graveyard"), nullptr);
    EXPECT_EQ(trees.lifetime.GetCounter("worldTime.normal.graveyard", true), nullptr);
    trees.lifetime.WriteBack();
    EXPECT_EQ(trees.lifetimeStore, Json::object());
}

TEST(Counters, DailyResetZeroesStoredCountersAndForgetsBestTimes) {
    Trees trees;
    trees.lifetime.IncrementIntCounter("sessions.count", 4);
    trees.lifetime.PutNewTime("worldTime.normal.graveyard.shotgun", 80);
    // The lower time wins, so 95 does not replace 80. The time also reaches the world's own
    // counter, one level up.
    trees.lifetime.PutNewTime("worldTime.normal.graveyard.shotgun", 95);
    EXPECT_EQ(trees.daily.GetCounter("worldTime.normal.graveyard")->FloatValue(), 80);
    // Writing before the reset fills the stores, so the second write must overwrite the old count
    // with 0 and take the old time's key away.
    trees.lifetime.WriteBack();
    trees.daily.Clear();
    trees.lifetime.WriteBack();
    EXPECT_EQ(trees.lifetime.GetCounter("sessions.count")->IntValue(), 4);
    EXPECT_EQ(trees.daily.GetCounter("sessions.count", true)->IntValue(), 0);
    EXPECT_EQ(trees.dailyStore["0|0|1|sessions.count"], 0);
    // A best time of 0 could never be beaten again.
    EXPECT_EQ(trees.daily.GetCounter("worldTime.normal.graveyard", true), nullptr);
    EXPECT_FALSE(trees.dailyStore.contains("1|1|2|worldTime.normal.graveyard"));
    // With the day's best forgotten, 120 counts as a new daily best, while the lifetime tree still
    // holds the better 80.
    trees.lifetime.PutNewTime("worldTime.normal.graveyard.shotgun", 120);
    EXPECT_EQ(trees.daily.GetCounter("worldTime.normal.graveyard")->FloatValue(), 120);
    EXPECT_EQ(trees.lifetime.GetCounter("worldTime.normal.graveyard")->FloatValue(), 80);
}

TEST(Counters, StoredCountersReloadUnderTheSameNames) {
    Trees trees(Json{{"0|0|1|x", 5}, {"2|0|1|flag", true}});
    EXPECT_EQ(trees.lifetime.GetCounter("x")->IntValue(), 5);
    // Putting a value combines it with the one that is there: true put on a true flag gives false.
    trees.lifetime.GetCounter("flag")->PutValue(true);
    EXPECT_FALSE(trees.lifetime.GetCounter("flag")->BoolValue());
    trees.lifetime.WriteBack();
    EXPECT_EQ(trees.lifetimeStore["0|0|1|x"], 5);
    // A counter keeps the kind it was loaded with, so an int counter refuses to be read as a float
    // or to take a time.
    EXPECT_THROW(trees.lifetime.GetCounter("x")->FloatValue(), engine::Error);
    EXPECT_THROW(trees.lifetime.PutNewTime("x", 1.0f), engine::Error);
}

TEST(Counters, DamagedStoresAreRefusedOrSkipped) {
    // A name with too few or too many parts, a letter in place of a number, or a number out of
    // range stops the load. A bad value under a good name is merely logged and skipped, as the
    // next case shows.
    for (const char* name : {"0|0|x", "a|0|1|x", "7|0|1|x", "0|9|1|x", "0|0|1|x|y"})
        EXPECT_THROW(Trees(Json{{name, 1}}), engine::FormatError) << name;
    test::ExpectLoggedError expected("counter couldn't be loaded");
    Trees trees(Json{{"0|0|1|x", "five"}, {"0|0|1|y", 1e300}});
    EXPECT_EQ(trees.lifetime.GetCounter("x", true), nullptr);
    EXPECT_EQ(trees.lifetime.GetCounter("y", true), nullptr);
    EXPECT_EQ(expected.Count(), 2);
    trees.lifetime.WriteBack();
    // The skipped property stays in the store as it was, so writing back does not destroy data
    // that could not be read.
    EXPECT_EQ(trees.lifetimeStore["0|0|1|x"], "five");
}

}  // namespace

namespace {

TEST(Counters, PropertiesThatNoCounterTookSurviveAWriteBack) {
    // "x" is stored under two kinds, and "y" is stored after a child of another kind made it.
    Json stored = {{"0|0|1|x", 5}, {"1|1|2|x", 3.5}, {"1|1|2|y.z", 2.0}, {"0|0|1|y", 4}};
    Trees trees(stored);
    EXPECT_EQ(trees.lifetime.GetCounter("x")->IntValue(), 5);
    trees.lifetime.IncrementIntCounter("x", 1);
    // WriteBack has to merge into the store and not rebuild it: 5 + 1 is written under the key the
    // counter came from, and the three other keys keep their stored values.
    trees.lifetime.WriteBack();
    EXPECT_EQ(trees.lifetimeStore["0|0|1|x"], 6);
    for (const char* name : {"1|1|2|x", "1|1|2|y.z", "0|0|1|y"})
        EXPECT_EQ(trees.lifetimeStore[name], stored[name]) << name;
}

}  // namespace

/*
 * Checks that a stage director hands out its fixed loot and powerups by index, and which colliders
 * a trigger notifier counts. Each test adds its component to a new node in the fixture's active
 * scene and fills the public fields directly. The loot test depends on the order of its calls,
 * because a second draw for the same chest has to come out differently from the first.
 */
#include "enemies/stage_director.h"

#include "actors/core/actor.h"
#include "core/data/data_manager.h"
#include "core/fast_random.h"
#include "engine/physics/collider.h"
#include "flow/flow_fixture.h"

#include <gtest/gtest.h>

namespace game {
namespace {

class Director : public test::FlowTest {
protected:
    engine::Ref<StageDirector> Make() {
        auto node = app->ActiveScene().CreateNode("director");
        return node->AddComponent<StageDirector>();
    }
};

TEST_F(Director, GivesEachChestItsFixedItemForItsFirstDrawOnly) {
    auto director = Make();
    // The list is indexed by the chest number, the fourth argument of GetLootFor: chest 0 has the
    // medkit, chest 1 an unknown tag and chest 2 the bandage. Chest 3 lies past the end and so
    // draws by rarity.
    director->customItems = {"medkit", "no-such-item", "bandage"};
    FastRandom rnd(3);
    EXPECT_EQ(director->GetLootFor({}, ItemRarity::Common, &rnd, 0, 5)->id, "medkit");
    auto second = director->GetLootFor({}, ItemRarity::Rare, &rnd, 0, 5);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->rarity, ItemRarity::Rare) << "the chest's later draws are random picks of their rarity";
    EXPECT_EQ(director->GetLootFor({}, ItemRarity::Common, &rnd, 1, 5), nullptr)
        << "an unknown tag gives nothing";
    EXPECT_EQ(director->GetLootFor({}, ItemRarity::Common, &rnd, 2, 5)->id, "bandage");
    EXPECT_EQ(director->lastGeneratedItemID, 2);
    EXPECT_EQ(director->GetLootFor({}, ItemRarity::Legendary, &rnd, 3, 5)->rarity, ItemRarity::Legendary);
}

TEST_F(Director, HandsOutFixedPowerupsInOrder) {
    auto director = Make();
    director->customPowerups = {"magnet", "rage"};
    EXPECT_EQ(director->FixedPowerupFor(0), "magnet");
    EXPECT_EQ(director->FixedPowerupFor(1), "rage");
    // Index 2 is one past the two entries; it yields an empty tag instead of wrapping round to the
    // first powerup.
    EXPECT_EQ(director->FixedPowerupFor(2), "");
}

TEST_F(Director, ATriggerNoticeCountsTheActorsOfTheFirstFlagSet) {
    auto body = [&](Team team) -> engine::Collider& {
        auto node = app->ActiveScene().CreateNode("actor");
        node->AddComponent<Actor>()->team = team;
        return *node->AddComponent<engine::BoxCollider>();
    };
    engine::Collider& good = body(Team::Good);
    engine::Collider& bad = body(Team::Bad);
    engine::Collider& neutral = body(Team::Neutral);
    engine::Collider& wall = *app->ActiveScene().CreateNode("wall")->AddComponent<engine::BoxCollider>();
    // The first four flags are set on the notifier; the last three are the expected answers for
    // the good, bad and neutral bodies.
    struct Case {
        bool player, teamGood, teamBad, teamNeutral;
        bool good, bad, neutral;
    };
    // In the first case the player flag hides the bad-team flag, and none of the bodies is the
    // player, so nobody counts. In the third, bad comes before neutral, so the neutral body is
    // left out although its flag is set.
    for (const Case& c : {Case{true, false, true, false, false, false, false},
                          Case{false, true, false, false, true, false, false},
                          Case{false, false, true, true, false, true, false},
                          Case{false, false, false, true, false, false, true},
                          Case{false, false, false, false, false, false, false}}) {
        auto notifier = app->ActiveScene().CreateNode("notifier")->AddComponent<DirectorTriggerNotifier>();
        notifier->Player = c.player;
        notifier->TeamGood = c.teamGood;
        notifier->TeamBad = c.teamBad;
        notifier->TeamNeutral = c.teamNeutral;
        SCOPED_TRACE(testing::Message() << c.player << c.teamGood << c.teamBad << c.teamNeutral);
        EXPECT_EQ(notifier->Counts(good), c.good);
        EXPECT_EQ(notifier->Counts(bad), c.bad);
        EXPECT_EQ(notifier->Counts(neutral), c.neutral);
        EXPECT_FALSE(notifier->Counts(wall)) << "only actors count";
    }
}

}  // namespace
}  // namespace game

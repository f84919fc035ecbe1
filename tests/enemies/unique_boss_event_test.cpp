/*
 * Follows a unique boss event from the choice of a stage to the reward on the boss. FillInData
 * draws a stage for each known world and stores it in the event instance, WantsStage reads that
 * entry back, and a BossGeneratorTask places the boss in a generated stage and sets its rewards.
 * The tests take these steps separately, so the placement tests work on instances that never went
 * through FillInData.
 */
#include "enemies/unique_boss_event.h"

#include "core/data/data_manager.h"
#include "core/data/worlds.h"
#include "enemies/boss_controller.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "flow/session/difficulty_scaling.h"
#include "levelgen/level_tile.h"
#include "levelgen/stage_fixture.h"
#include "levelgen/tile_descriptor.h"
#include "support/log_guard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace game {
namespace {

// The event tag and the template name differ on purpose in value: the placement test expects the
// first on the boss's bound event and the second as its unique tag, so a mix-up of the two would
// show.
std::shared_ptr<UniqueBossEvent> GravekeeperEvent() {
    auto event = std::make_shared<UniqueBossEvent>();
    event->Tag = "test-keeper";
    event->BossTemplate = "zombie_gravekeeper";
    return event;
}

std::shared_ptr<WorldDescriptor> WorldOf(const std::string& tag, int32_t stages) {
    auto world = std::make_shared<WorldDescriptor>();
    world->Tag = tag;
    world->BaseStageCount = {stages};
    return world;
}

// Collects the bosses that are bound to an event. The cast comes back empty for ordinary zombies,
// and the check of BoundEvent leaves out a boss that the stage generated without an event.
std::vector<engine::Ref<BossController>> EventBosses(const RoomGenerator& gen) {
    std::vector<engine::Ref<BossController>> bosses;
    for (const auto& zombie : gen.GeneratedZombies)
        if (auto boss = zombie.As<BossController>(); boss && boss->BoundEvent) bosses.push_back(boss);
    return bosses;
}

TEST(UniqueBossEvent, EachWorldGetsAStageInItsSecondHalfAndAnUnknownWorldNone) {
    engine::Application app;
    auto& worlds = DataManager::Instance().Worlds();
    worlds.SetWorlds({WorldOf("five", 5), WorldOf("one", 1)});
    auto event = GravekeeperEvent();
    std::set<int> fiveStages;
    // The stage is drawn at random, so one draw proves little. If the three stages are equally
    // likely, the chance that 200 draws miss one of them is about 3 * (2/3)^200, which is
    // practically nil.
    for (int draw = 0; draw < 200; ++draw) {
        SpecialEventInstance instance(event->Tag, engine::DateTime::UtcNow(),
                                      engine::DateTime::UtcNow().AddDays(1), {"five", "one", "gone"});
        event->FillInData(instance);
        ASSERT_EQ(instance.IntegerData.size(), 2u) << "a world the game lacks gets no entry";
        fiveStages.insert(instance.IntegerData.at("five_stage"));
        // A world with one stage has just index 0 to offer, so half of its length must round down
        // to 0.
        EXPECT_EQ(instance.IntegerData.at("one_stage"), 0);
    }
    // Stages count from 0: for five of them the second half starts at 5 / 2 = 2 and runs to 4.
    EXPECT_EQ(fiveStages, (std::set<int>{2, 3, 4}));
    // The worlds were set on a shared instance, so it is reset here to keep them from reaching the
    // tests that follow.
    DataManager::Reset();
}

TEST(UniqueBossEvent, TheBossStandsInTheSecondHalfBoundAndWithoutEffects) {
    for (int32_t seed : {2, 5, 9}) {
        test::GeneratedStage stage(seed, 3);
        ASSERT_TRUE(stage.built);
        RoomGenerator& gen = *stage.gen;
        auto event = GravekeeperEvent();
        const SpecialEventInstance instance(event->Tag, engine::DateTime::UtcNow(),
                                            engine::DateTime::UtcNow().AddDays(1), {"graveyard"});
        BossGeneratorTask task(event, instance, event->Boss());
        task.Perform(gen);
        const auto bosses = EventBosses(gen);
        ASSERT_EQ(bosses.size(), 1u) << seed;
        const BossController& boss = *bosses.front();
        EXPECT_EQ(boss.uniqueTag, "zombie_gravekeeper");
        EXPECT_TRUE(boss.Effects().empty());
        EXPECT_EQ(boss.DisplayedName(), "Gravekeeper") << "the boss keeps its own name";
        EXPECT_EQ(boss.BoundEvent->EventTag, "test-keeper");
        // The boss's tile is looked up from its world position, so this checks where the body
        // really stands and not what the task meant to choose.
        const LevelTile& tile = gen.GetTile(gen.WorldToTile(boss.Owner().WorldPosition()));
        EXPECT_GE(tile.PathStepID, gen.PathLength() / 2) << seed;
    }
}

TEST(UniqueBossEvent, RewardsAreTheEventsScaledByTheDifficulty) {
    test::GeneratedStage stage(4, 3);
    ASSERT_TRUE(stage.built);
    DifficultyScaling difficulty;
    difficulty.Dukat = 150;
    difficulty.Gem = 200;
    struct Case {
        int32_t dukats, gems, bossGems, wantDukats, wantGems;
    };
    // The difficulty values are percentages. 100 dukats at 150 give 150, and 33 give 49.5, rounded
    // to 50. Three event gems at 200 give 6, replacing the boss's own 1. With -1 the event sets no
    // amount: the boss's own 2 gems are doubled to 4, its 0 stays 0, and a -1 on both sides stays
    // -1 without being scaled.
    for (const Case& c : {Case{100, 3, 1, 150, 6}, Case{33, -1, -1, 50, -1}, Case{-1, -1, 2, -1, 4},
                          Case{-1, -1, 0, -1, 0}}) {
        auto event = GravekeeperEvent();
        event->DukatCount = c.dukats;
        event->GemCount = c.gems;
        event->PossibleChests = {MetaChest::ChestType::Rare};
        event->PossibleGifts = {GiftItem(GiftItem::Type::Currency, "gem", 20),
                                GiftItem(GiftItem::Type::MetaChest, "Epic", 1)};
        // GiveRewards is called directly below, without Perform, so the instance needs neither
        // dates nor worlds.
        BossGeneratorTask task(event, SpecialEventInstance(event->Tag, {}, {}, {}), event->Boss());
        // GiveRewards writes into the boss, so each case starts from a new copy of the template.
        auto node = engine::Instantiate(*event->Boss());
        auto boss = node->GetComponent<BossController>();
        boss->gemsFixedReward = c.bossGems;
        task.GiveRewards(*boss, difficulty, *stage.gen);
        EXPECT_EQ(boss->dukatsFixedReward, c.wantDukats) << c.dukats;
        EXPECT_EQ(boss->gemsFixedReward, c.wantGems) << c.gems << " " << c.bossGems;
        ASSERT_EQ(boss->chestFixedReward.size(), 1u);
        EXPECT_EQ(boss->chestFixedReward.front().Type, MetaChest::ChestType::Rare);
        // One of the possible gifts, alone.
        ASSERT_EQ(boss->gifts.size(), 1u);
        EXPECT_TRUE(boss->gifts.front().TagData == "gem" || boss->gifts.front().TagData == "Epic");
        engine::Destroy(node);
    }
}

TEST(UniqueBossEvent, AStageWithoutAFreeBigSpotFarOnGetsNoBossAndOneWarning) {
    test::GeneratedStage stage(6, 3);
    ASSERT_TRUE(stage.built);
    RoomGenerator& gen = *stage.gen;
    // Uses up the big spawn spots of the queued tiles before the task runs. Each take lowers the
    // count, which is what ends the inner loop.
    for (LevelTile* tile : gen.VisibleEnemyFillQueue)
        while (tile->TileObject && tile->TileObject->BigSpawnSpotsCount() > 0)
            tile->TileObject->TakeBigSpawnSpot();
    auto event = GravekeeperEvent();
    BossGeneratorTask task(event, SpecialEventInstance(event->Tag, {}, {}, {}), event->Boss());
    // Building the stage may have logged lines already; counting from here on leaves just those
    // written during Perform.
    const auto before = test::LoggedLines().size();
    task.Perform(gen);
    EXPECT_TRUE(EventBosses(gen).empty());
    const auto lines = test::LoggedLines();
    EXPECT_EQ(std::count_if(lines.begin() + static_cast<std::ptrdiff_t>(before), lines.end(),
                            [](const std::string& line) {
                                return line.find("No place to put the special actor!") != std::string::npos;
                            }),
              1);
}

TEST(UniqueBossEvent, OnlyTheChosenStageOfAnOngoingEventWantsTheBoss) {
    const auto now = engine::DateTime::UtcNow();
    SpecialEventInstance ongoing("test-keeper", now.AddDays(-1), now.AddDays(1), {"graveyard"});
    // The key is the world tag followed by "_stage", the same form in which FillInData stores its
    // draw.
    ongoing.IntegerData["graveyard_stage"] = 2;
    EXPECT_TRUE(UniqueBossEvent::WantsStage(ongoing, "graveyard", 2));
    EXPECT_FALSE(UniqueBossEvent::WantsStage(ongoing, "graveyard", 3)) << "another stage";
    EXPECT_FALSE(UniqueBossEvent::WantsStage(ongoing, "desert", 2)) << "another world";
    // Same world and same stage entry as the ongoing event, so the end date in the past is what
    // turns the answer to false.
    SpecialEventInstance over("test-keeper", now.AddDays(-2), now.AddDays(-1), {"graveyard"});
    over.IntegerData["graveyard_stage"] = 2;
    EXPECT_FALSE(UniqueBossEvent::WantsStage(over, "graveyard", 2)) << "the event has ended";
    // Set last because the same instance gave true for this world and stage above; the flag is the
    // one thing that has changed.
    ongoing.IsCompleted = true;
    EXPECT_FALSE(UniqueBossEvent::WantsStage(ongoing, "graveyard", 2)) << "the boss is dead";
}

}  // namespace
}  // namespace game

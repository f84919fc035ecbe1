// The developer's enemy test: with "cheat.zombieTest.actor" set, a stage is three tiles with the
// chosen zombies standing on the open one in the middle.
#include "account/storage/user_data.h"
#include "enemies/boss_controller.h"
#include "enemies/zombie_controller.h"
#include "engine/scene/node.h"
#include "levelgen/stage_fixture.h"
#include "levelgen/tile_descriptor.h"
#include "support/log_guard.h"

#include <gtest/gtest.h>

#include <string>

namespace game {
namespace {

class ZombieTestSwitch : public testing::Test {
protected:
    // The switches live in the static user data, not in the fixture, so a key left behind would
    // change the stages that later tests generate.
    void TearDown() override {
        for (const char* key :
             {"cheat.zombieTest.actor", "cheat.zombieTest.count", "cheat.zombieTest.appendix"})
            UserData::ClearKey(key);
    }
};

TEST_F(ZombieTestSwitch, PutsTheAskedZombiesOnTheOpenTileBetweenStartAndExit) {
    struct Case {
        int32_t asked;
        int32_t placed;
    };
    // The count is held between 1 and 10: asking for 0 still places one zombie, and asking for 25
    // places ten.
    for (const Case c : {Case{3, 3}, Case{0, 1}, Case{25, 10}}) {
        SCOPED_TRACE(c.asked);
        UserData::SetString("cheat.zombieTest.actor", "zombie_runner");
        UserData::SetInt("cheat.zombieTest.count", c.asked);
        test::GeneratedStage stage(77, 2);
        ASSERT_TRUE(stage.built);
        const RoomGenerator& gen = *stage.gen;
        // A script is present only when the switch has taken over the stage; the tests that fall
        // back to the seed's stage expect null here.
        ASSERT_NE(gen.Script(), nullptr);
        ASSERT_TRUE(gen.StartTile && gen.EndTile);
        const int x = gen.StartTile->TileX(), y = gen.StartTile->TileY();
        // The three tiles stand in one column: start at y, the open tile at y + 1 and the exit at
        // y + 2.
        const LevelTile& middle = gen.Map(x, y + 1);
        EXPECT_EQ(gen.EndTile, &gen.Map(x, y + 2));
        ASSERT_TRUE(middle.TileObject);
        EXPECT_NE(middle.TileObject->UniqueTag().find("graveyard_empty"), std::string::npos);
        EXPECT_EQ(gen.AllTiles.size(), 3u) << "and nothing else";
        ASSERT_EQ(gen.GeneratedZombies.size(), static_cast<size_t>(c.placed)) << "and no others";
        // The tile's own count must agree with the list of zombies, since both are filled for the
        // same spawn.
        EXPECT_EQ(middle.EnemyCount, c.placed);
        for (const auto& zombie : gen.GeneratedZombies) {
            EXPECT_EQ(zombie->uniqueTag, "zombie_runner");
            // The position is turned back into a tile, so a zombie counted for the middle but
            // standing elsewhere fails.
            EXPECT_EQ(gen.WorldToTile(zombie->Owner().WorldPosition()), glm::ivec2(x, y + 1));
        }
    }
}

TEST_F(ZombieTestSwitch, TheAppendixEndsTheSpawnLine) {
    UserData::SetString("cheat.zombieTest.actor", "$MINIBOSS");
    UserData::SetInt("cheat.zombieTest.count", 1);
    UserData::SetString("cheat.zombieTest.appendix", "hp:900");
    test::GeneratedStage stage(77, 2);
    ASSERT_TRUE(stage.built);
    // The size is asserted first because the next line indexes the list.
    ASSERT_EQ(stage.gen->GeneratedZombies.size(), 1u);
    // The tag here is a selector and not an actor's name, so the test checks the controller's type
    // instead of a tag.
    EXPECT_NE(dynamic_cast<BossController*>(stage.gen->GeneratedZombies[0].Get()), nullptr);
}

TEST_F(ZombieTestSwitch, WithoutAnActorTheStageIsTheSeedsOwn) {
    // The hash is taken before the switches are set, from the same seed and arguments, so that it
    // can serve as the measure for the stage below.
    const size_t usual = test::StageHash(*test::GeneratedStage(77, 2).gen);
    UserData::SetString("cheat.zombieTest.actor", "");
    UserData::SetInt("cheat.zombieTest.count", 5);
    UserData::SetString("cheat.zombieTest.appendix", "hp:900");
    test::GeneratedStage stage(77, 2);
    ASSERT_TRUE(stage.built);
    EXPECT_EQ(stage.gen->Script(), nullptr);
    EXPECT_EQ(test::StageHash(*stage.gen), usual);
}

TEST_F(ZombieTestSwitch, AnActorTheIndexLacksIsReportedAndTheStageIsTheSeedsOwn) {
    const size_t usual = test::StageHash(*test::GeneratedStage(77, 2).gen);
    UserData::SetString("cheat.zombieTest.actor", "zombie_dancer");
    // The guard has to exist before the stage is built, because the error is logged during
    // generation.
    test::ExpectLoggedError error(
        "[PANIC!] There is no actor with tag 'zombie_dancer' in the index, check the tag for "
        "'cheat.zombieTest.actor'!");
    test::GeneratedStage stage(77, 2);
    ASSERT_TRUE(stage.built);
    // One bad tag gives one report, however many places in the stage might have used it.
    EXPECT_EQ(error.Count(), 1);
    EXPECT_EQ(stage.gen->Script(), nullptr);
    // An unknown tag must leave no trace in the layout: the hash equals that of the stage built
    // before the switch was set.
    EXPECT_EQ(test::StageHash(*stage.gen), usual);
}

}  // namespace
}  // namespace game

/*
 * Generates whole stages and checks which bosses end up in them, where they stand and what they
 * carry. Bosses that the stage graph or an end boss stage asks for are found among the generator's
 * zombies through `BossesOf`. Those placed by a `SingleBossSpawner` are handed only to its
 * callback, so that test gathers them itself and checks that the generator's list has not grown.
 */
#include "enemies/boss_spawner_task.h"

#include "actors/core/actor_index.h"
#include "enemies/boss_controller.h"
#include "engine/content/content.h"
#include "engine/scene/node.h"
#include "levelgen/level_tile.h"
#include "levelgen/stage_fixture.h"
#include "levelgen/tile_descriptor.h"

#include <gtest/gtest.h>

#include <vector>

namespace game {
namespace {

// The cast gives an empty reference for a zombie that is no boss, which drops it. The bosses keep
// the order of the generator's list.
std::vector<engine::Ref<BossController>> BossesOf(const RoomGenerator& gen) {
    std::vector<engine::Ref<BossController>> bosses;
    for (const auto& zombie : gen.GeneratedZombies)
        if (auto boss = zombie.As<BossController>()) bosses.push_back(boss);
    return bosses;
}

TEST(BossSpawnerTask, TheGraphsBossesStandFarAlongThePathWithTheirStagesHealthAndEffects) {
    // The first world's graph gives one boss on its third stage half of the time, with up to one
    // effect.
    int stagesWithABoss = 0;
    for (int32_t seed = 1; seed <= 12; ++seed) {
        // Stages count from zero here, so 2 is the world's third stage.
        test::GeneratedStage stage(seed, 2);
        ASSERT_TRUE(stage.built);
        const auto bosses = BossesOf(*stage.gen);
        ASSERT_LE(bosses.size(), 1u);
        if (bosses.empty()) continue;
        ++stagesWithABoss;
        const BossController& boss = *bosses.front();
        EXPECT_LE(boss.Effects().size(), 1u);
        EXPECT_EQ(boss.Health, boss.MaxHealth()) << "a boss starts at full health";
        const LevelTile* tile = &stage.gen->GetTile(stage.gen->WorldToTile(boss.Owner().WorldPosition()));
        // The boss must stand at least a third of the way along, rounded down: with 20 entries in
        // the queue, at path step 6 or later.
        EXPECT_GE(tile->PathStepID, static_cast<int32_t>(stage.gen->VisibleEnemyFillQueue.size()) / 3);
        EXPECT_FALSE(tile->TileObject->safeTile);
    }
    // The seeds are fixed, so the outcome repeats from run to run. The two bounds only ask that
    // the chance falls both ways within the twelve seeds.
    EXPECT_GT(stagesWithABoss, 0);
    EXPECT_LT(stagesWithABoss, 12);
}

TEST(BossSpawnerTask, AKindOutsideTheKitsBossesLeavesThePickToTheBoss) {
    // The templates are blank and alike, so the checks below tell them apart by pointer.
    const std::vector<std::shared_ptr<engine::Template>> bosses{std::make_shared<engine::Template>(),
                                                                std::make_shared<engine::Template>()};
    EXPECT_EQ(BossSpawnerTask::BossOfKind(bosses, 0), bosses[0]);
    EXPECT_EQ(BossSpawnerTask::BossOfKind(bosses, 1), bosses[1]);
    // 2 is the first index past the end of a list of two. Null is the answer that leaves the
    // choice open, so callers have to expect it.
    for (int32_t kind : {-1, 2, 7})
        EXPECT_EQ(BossSpawnerTask::BossOfKind(bosses, kind), nullptr) << kind;
    EXPECT_EQ(BossSpawnerTask::BossOfKind({}, 0), nullptr);
}

TEST(BossSpawnerTask, TheEndBossStageHoldsTheWorldsBossWithoutEffectsAndWithItsReward) {
    auto world = test::GraveyardWorld();
    // The world has to be changed before generation, so this test sets up the application, the
    // hooks and the generator by hand.
    world->HasEndBoss = true;
    world->EndBossTemplate = "zombie_boss";
    engine::Application app;
    game::InstallCoreHooks();
    auto gen = app.ActiveScene().CreateNode("Room Generator")->AddComponent<RoomGenerator>();
    StageInputs inputs;
    inputs.SessionSeed = 5;
    inputs.Stage = 4;
    inputs.IsEndBossStage = true;
    inputs.RootWorld = world;
    ASSERT_TRUE(gen->Generate(inputs));
    const auto bosses = BossesOf(*gen);
    ASSERT_GE(bosses.size(), 1u);
    const BossController& boss = *bosses.front();
    EXPECT_EQ(boss.uniqueTag, "zombie_boss");
    EXPECT_TRUE(boss.Effects().empty());
    EXPECT_EQ(boss.Health, boss.MaxHealth());
    EXPECT_GE(boss.dukatsFixedReward, 0) << "the end boss's dukats are fixed";
}

TEST(BossSpawnerTask, AnEnrichersSingleBossStandsWhereItAskedAtFullHealthAndIsToldOnlyToIt) {
    test::GeneratedStage stage(3, 1);
    ASSERT_TRUE(stage.built);
    RoomGenerator& gen = *stage.gen;
    LevelTile* far = gen.TilePath.back();
    ASSERT_TRUE(far);
    const auto zombiesBefore = gen.GeneratedZombies.size();
    std::vector<engine::Ref<BossController>> told;
    const auto remember = [&](BossController& boss) { told.emplace_back(&boss); };
    // The first spawner is given a tile and an item, the second an exact point on the ground and
    // no item, so both ways of placing a boss are covered.
    SingleBossSpawner onTile(far, ActorIndex::Instance().GetActor("zombie_boss"), "bandage", remember, false,
                             std::nullopt, MetaChest::ChestType::Common);
    onTile.Perform(gen);
    const glm::vec3 point = gen.TilePath.front()->Center;
    SingleBossSpawner atPoint(point, ActorIndex::Instance().GetActor("zombie_boss"), "", remember, false,
                              std::nullopt, MetaChest::ChestType::Common);
    atPoint.Perform(gen);
    ASSERT_EQ(told.size(), 2u);
    ASSERT_TRUE(told[0] && told[1]);
    // Comparing addresses works because the generator hands out references to its own tiles: the
    // same address means the same tile.
    EXPECT_EQ(&gen.GetTile(gen.WorldToTile(told[0]->Owner().WorldPosition())), far);
    // Only x and z are compared, so the height at which the boss stands doesn't matter.
    EXPECT_LT(glm::distance(glm::vec2(told[1]->Owner().WorldPosition().x, told[1]->Owner().WorldPosition().z),
                            glm::vec2(point.x, point.z)),
              0.01f);
    for (const auto& boss : told) {
        EXPECT_EQ(boss->Health, boss->MaxHealth());
        EXPECT_TRUE(boss->Effects().empty()) << "a boss asked for by name carries no boss effects";
    }
    EXPECT_EQ(told[0]->itemFixedReward, std::vector<std::string>{"bandage"});
    EXPECT_TRUE(told[1]->itemFixedReward.empty());
    EXPECT_TRUE(told[0]->chestFixedReward.empty()) << "no chest was asked for";
    EXPECT_EQ(gen.GeneratedZombies.size(), zombiesBefore) << "whoever asked keeps the boss, not the stage";
}

}  // namespace
}  // namespace game

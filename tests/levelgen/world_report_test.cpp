/*
 * Builds the written report of a three-stage graveyard world and reads its figures back with a
 * regular expression, checking that they never fall from one stage to the next. It then compares
 * the enemy kinds named in a stage's entry with the tracks of the spawning graph. A separate test
 * checks the arithmetic of the boss health boost.
 */
#include "levelgen/world_report.h"
#include "actors/core/actor.h"
#include "actors/core/actor_index.h"
#include "core/graph.h"
#include "enemies/boss_spawner_task.h"
#include "stage_fixture.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

/// The first number after `label` in a stage's entry (a range sum's minimum).
int Minimum(const std::string& entry, const std::string& label) {
    // The label goes into the pattern as it stands, so a label with regex characters would need
    // escaping.
    std::smatch found;
    EXPECT_TRUE(std::regex_search(entry, found, std::regex(label + ": (-?\\d+) / "))) << label << " in\n"
                                                                                      << entry;
    // A missing label has already failed the expectation; zero just lets the caller finish its
    // loop.
    return found.empty() ? 0 : std::stoi(found[1]);
}

TEST(WorldReport, AThreeStageWorldWritesItsLineAndThreeStagesWhoseFiguresOnlyGrow) {
    engine::Application app;
    // The enemy templates name the actors' collision layer.
    game::InstallCoreHooks();
    auto world = test::GraveyardWorld();
    world->BaseStageCount = {3};
    auto entries = game::WorldReport::Entries(*world);
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0], "WORLD Graveyard");
    EXPECT_TRUE(entries[3].starts_with("STAGE 3 / 3\n")) << entries[3];
    // Entry 0 is the world's line, so the comparison starts with entry 2 against entry 1. Equal
    // figures pass.
    for (const char* label : {"Dukats", "Chests", "Total zombies", "Total enemy HP", "Total XP"})
        for (size_t s = 2; s < entries.size(); ++s)
            EXPECT_GE(Minimum(entries[s], label), Minimum(entries[s - 1], label))
                << label << " at stage " << s;
    if (game::ActorIndex::Instance().GetTeam(game::Team::Bad).empty())
        GTEST_SKIP() << "the actor index holds no enemy kinds yet";
    EXPECT_GT(Minimum(entries[3], "Total zombies"), 0);

    // Only the enemy kinds that the spawning graph has a track for are in the report.
    game::Graph spawning = game::WorldDescriptor::LoadGraph(world->EnemySpawning, 0);
    size_t kinds = 0;
    for (const auto& prefab : game::ActorIndex::Instance().GetTeam(game::Team::Bad))
        if (const auto* actor = prefab ? game::ActorIndex::ActorOf(*prefab) : nullptr) {
            // Checked both ways: a tracked kind must have its line, and an untracked one must not.
            bool tracked = spawning.GetTrack(actor->uniqueTag) != nullptr;
            EXPECT_EQ(entries[1].find("Z|" + actor->uniqueTag + ": ") != std::string::npos, tracked)
                << actor->uniqueTag;
            kinds += tracked;
        }
    // Without this, a graph with no tracks could pass the loop.
    EXPECT_GT(kinds, 0u);
}

TEST(WorldReport, BossesGainThirtyAStageBeyondTheFifthAndFortyAWorld) {
    EXPECT_EQ(game::BossSpawnerTask::GetBossHealthBoostFor(5, 0), 0);
    // Stage 8 is three past the fifth and adds 90, world 2 adds 80, so 170 in all.
    EXPECT_EQ(game::BossSpawnerTask::GetBossHealthBoostFor(8, 2), 3 * 30 + 2 * 40);
    // Low stages and negative worlds take nothing away.
    EXPECT_EQ(game::BossSpawnerTask::GetBossHealthBoostFor(2, -3), 0);
}

}  // namespace

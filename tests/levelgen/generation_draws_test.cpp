// The order of random draws is part of a stage: each step of generation must take its draws in
// turn, so that one seed always gives the same stage.
#include "enemies/boss_effects.h"
#include "levelgen/generation_task.h"
#include "levelgen/stage_fixture.h"

#include <gtest/gtest.h>

namespace game {
namespace {

/// Notes how many steps of the stage's random each step of generation took, by replaying the
/// seed until it reaches the generator's state.
struct DrawRecorder {
    FastRandom replay;
    std::vector<std::pair<std::string, int>> steps;

    explicit DrawRecorder(int32_t levelSeed) : replay(levelSeed) {}
    int Catch(const FastRandom& stage) {
        int taken = 0;
        for (; replay.GetState() != stage.GetState() && taken < 1000000; ++taken)
            replay.NextUInt();
        return taken;
    }
    void Note(const FastRandom& stage, const IStageGenerationTask* task) {
        steps.emplace_back(task ? task->Name() : "set-up", Catch(stage));
    }
};

/// How many draws the reshuffle of the boss effects takes from a fresh generator.
int BossShuffleDraws(int32_t levelSeed) {
    FastRandom shuffled(levelSeed);
    BossEffectIndex::Instance().ShuffleWith(shuffled, true);
    return DrawRecorder(levelSeed).Catch(shuffled);
}

/// A short stage with nothing but its path: the values the graph would draw are fixed.
std::vector<std::pair<std::string, int>> RecordDraws(int32_t seed, int* bossDraws = nullptr) {
    engine::Application app;
    InstallCoreHooks();
    if (bossDraws) *bossDraws = BossShuffleDraws(seed);
    auto gen = app.ActiveScene().CreateNode("Room Generator")->AddComponent<RoomGenerator>();
    StageInputs inputs;
    inputs.SessionSeed = seed;
    inputs.RootWorld = test::GraveyardWorld();
    inputs.StageGraphOverrides = {{"stage_length", 4}, {"stage_width", 4}, {"box_hubs", 0},
                                  {"side_rooms", 0},   {"shop_count", 0},  {"vending_machine_count", 0}};
    DrawRecorder recorder(seed);
    gen->OnStepDone = [&](const IStageGenerationTask* task) { recorder.Note(*gen->Randomizer, task); };
    EXPECT_TRUE(gen->Generate(inputs));
    return recorder.steps;
}

TEST(GenerationDraws, EachStepTakesItsDrawsInTurn) {
    int bossDraws = 0;
    const auto steps = RecordDraws(31337, &bossDraws);
    ASSERT_GE(steps.size(), 8u);
    EXPECT_GT(bossDraws, 0);
    const std::vector<std::pair<std::string, int>> first(steps.begin(), steps.begin() + 7);
    // The set-up reshuffles the boss effects first, then draws the powerup vendors and the safe
    // tiles; the path draws whether it may turn back and then one order of directions for each of
    // its three steps; the rest is fixed.
    EXPECT_EQ(first, (std::vector<std::pair<std::string, int>>{{"set-up", bossDraws + 2},
                                                               {"Main path generation", 4},
                                                               {"Block hubs generator", 0},
                                                               {"Side rooms generator", 0},
                                                               {"Tile enumeration", 0},
                                                               {"Shop tile picker", 0},
                                                               {"Vending machine tile picker", 0}}));
    EXPECT_EQ(steps[7].first, "Main tile filler");
    EXPECT_GT(steps[7].second, 4);  // at least a rotation for each of the four tiles
    EXPECT_EQ(RecordDraws(31337), steps);
}

}  // namespace
}  // namespace game

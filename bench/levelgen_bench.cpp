// A stage is built inside the scene's first frames, from its seed to the last placed object.
#include "core/core_hooks.h"
#include "core/data/data_manager.h"
#include "core/data/worlds.h"
#include "engine/base/log.h"
#include "engine/content/content.h"
#include "engine/content/content_root.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "levelgen/room_generator.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

namespace {

std::shared_ptr<game::WorldDescriptor> Graveyard() {
    auto world = std::make_shared<game::WorldDescriptor>();
    world->Tag = "graveyard";
    world->Kit = "templates/kits/graveyard";
    world->BaseStageCount = {5};
    // Every graph of the first world, so that the stage gets its zombies, chests and rewards too.
    world->StageGeneration = {"graphs/realistic-warped/stage.csv"};
    world->WeaponsGeneration = {"graphs/realistic-warped/weapons.csv"};
    world->EnemySpawning = {"graphs/realistic-warped/spawning.csv"};
    world->EnemySpawners = {"graphs/realistic-warped/spawners.csv"};
    world->BossSpawning = {"graphs/realistic-warped/boss.csv"};
    world->CurrencyDrops = {"graphs/realistic-warped/currency.csv"};
    world->LootGeneration = {"graphs/realistic-warped/loot.csv"};
    return world;
}

/// A stage of `range(0)` main path tiles, a new seed each time.
void GenerateStage(benchmark::State& state) {
    engine::SetContentRoot(DEADACRE_SOURCE_CONTENT);
    engine::Log::SetThreshold(engine::LogLevel::Error);
    engine::Application app;
    game::InstallCoreHooks();
    const auto world = Graveyard();
    int32_t seed = 1;
    // The kit's templates load once per application, before the first stage.
    engine::Content::LoadTemplate(world->Kit);
    for (auto _ : state) {
        state.PauseTiming();
        auto node = app.ActiveScene().CreateNode("Room Generator");
        auto gen = node->AddComponent<game::RoomGenerator>();
        game::StageInputs inputs;
        inputs.SessionSeed = seed++ * 7919;
        inputs.RootWorld = world;
        inputs.StageGraphOverrides = {{"stage_length", static_cast<int32_t>(state.range(0))},
                                      {"stage_width", 4}};
        state.ResumeTiming();
        benchmark::DoNotOptimize(gen->Generate(inputs));
        state.PauseTiming();
        engine::Destroy(engine::Ref<engine::Object>(node.Get()));
        app.Step(1.0 / 60);
        state.ResumeTiming();
    }
    engine::Log::SetThreshold(engine::LogLevel::Info);
}
BENCHMARK(GenerateStage)->Arg(12)->Unit(benchmark::kMillisecond);

/// A stage of a shipped world as a run of it builds one: the world's own kit, script and graphs
/// and the length they draw, with every zombie, chest, trap and prop placed. Each round builds the
/// world's next stage with a new seed, its last (boss) stage among them.
void GenerateWorldStage(benchmark::State& state, const std::string& tag) {
    engine::SetContentRoot(DEADACRE_SOURCE_CONTENT);
    engine::Log::SetThreshold(engine::LogLevel::Error);
    engine::Application app;
    game::InstallCoreHooks();
    const auto& worlds = game::DataManager::Instance().AllWorlds();
    if (!worlds.ContainsKey(tag)) {
        state.SkipWithError(("there is no world " + tag).c_str());
        return;
    }
    const auto world = worlds.At(tag);
    const int32_t stages = std::max(1, world->BaseStageCount.empty() ? 1 : world->BaseStageCount.front());
    engine::Content::LoadTemplate(world->Kit);
    int32_t round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto node = app.ActiveScene().CreateNode("Room Generator");
        auto gen = node->AddComponent<game::RoomGenerator>();
        game::StageInputs inputs;
        inputs.SessionSeed = (round + 1) * 7919;
        inputs.Stage = round % stages;
        inputs.IsEndBossStage = world->HasEndBoss && inputs.Stage == stages - 1;
        inputs.RootWorld = world;
        ++round;
        state.ResumeTiming();
        const bool built = gen->Generate(inputs);
        state.PauseTiming();
        if (!built) state.SkipWithError(("a stage of " + tag + " was not built").c_str());
        engine::Destroy(engine::Ref<engine::Object>(node.Get()));
        app.Step(1.0 / 60);
        state.ResumeTiming();
        if (!built) break;
    }
    engine::Log::SetThreshold(engine::LogLevel::Info);
}
// One world of each kit; the second graveyard and the newcomer's farm share their kits.
BENCHMARK_CAPTURE(GenerateWorldStage, realistic - warped, std::string("realistic-warped"))
    ->Name("GenerateStage/realistic-warped")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(GenerateWorldStage, graveyard, std::string("graveyard"))
    ->Name("GenerateStage/graveyard")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(GenerateWorldStage, desert, std::string("desert"))
    ->Name("GenerateStage/desert")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(GenerateWorldStage, camp, std::string("camp"))
    ->Name("GenerateStage/camp")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(GenerateWorldStage, rooftops, std::string("rooftops"))
    ->Name("GenerateStage/rooftops")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(GenerateWorldStage, golf, std::string("golf"))
    ->Name("GenerateStage/golf")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(GenerateWorldStage, warp, std::string("warp"))
    ->Name("GenerateStage/warp")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(GenerateWorldStage, realistic_intro, std::string("realistic_intro"))
    ->Name("GenerateStage/realistic_intro")
    ->Unit(benchmark::kMillisecond);

/// The ground light of a built stage of `range(0)` main path tiles, baked once the stage stands.
void BakeStageLight(benchmark::State& state) {
    engine::SetContentRoot(DEADACRE_SOURCE_CONTENT);
    engine::Log::SetThreshold(engine::LogLevel::Error);
    engine::Application app;
    game::InstallCoreHooks();
    auto gen = app.ActiveScene().CreateNode("Room Generator")->AddComponent<game::RoomGenerator>();
    game::StageInputs inputs;
    inputs.SessionSeed = 7919;
    inputs.RootWorld = Graveyard();
    inputs.StageGraphOverrides = {{"stage_length", static_cast<int32_t>(state.range(0))}, {"stage_width", 4}};
    if (!gen->Generate(inputs)) state.SkipWithError("the stage was not built");
    for (auto _ : state)
        gen->BakeLighting();
    engine::Log::SetThreshold(engine::LogLevel::Info);
}
BENCHMARK(BakeStageLight)->Arg(12)->Unit(benchmark::kMillisecond);

}  // namespace

// A stage is built inside the scene's first frames, from its seed to the last placed object.
#include "core/core_hooks.h"
#include "core/data/worlds.h"
#include "engine/base/log.h"
#include "engine/content/content.h"
#include "engine/content/content_root.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "levelgen/room_generator.h"

#include <benchmark/benchmark.h>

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

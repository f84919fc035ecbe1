// The core's hot paths: stage generation draws from FastRandom throughout, picks weighted tiles
// and reads its graphs; every text of the interface goes through LocMan.
#include "core/fast_random.h"
#include "core/graph.h"
#include "core/localization/loc_man.h"
#include "core/random/balancing_random_pool.h"
#include "core/random/util_random.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// Times four small operations, each in a benchmark that shares nothing with the others. The random
// draws start from fixed seeds, so runs can be compared. Inputs are built ahead of the timed
// loops, which leaves only the operation itself in the figures.
void FastRandomNext(benchmark::State& state) {
    game::FastRandom rnd(47);
    for (auto _ : state)
        benchmark::DoNotOptimize(rnd.Next(100));
}
BENCHMARK(FastRandomNext);

struct Tile : game::IRandomFrequency {
    explicit Tile(float weight) : weight(weight) {}
    float RelativeFrequency() const override { return weight; }
    float weight;
};

/// A stage's tile kit: picks from subsets of the tiles that fit a place.
void BalancingPick(benchmark::State& state) {
    std::vector<std::shared_ptr<Tile>> tiles;
    // Weights cycle from 1 to 5: tile 7 gets 1 + 7 % 5 = 3.
    for (int i = 0; i < state.range(0); ++i)
        tiles.push_back(std::make_shared<Tile>(1.0f + static_cast<float>(i % 5)));
    game::BalancingRandomPool<std::shared_ptr<Tile>> pool(tiles, 1, 0.5f,
                                                          std::make_shared<game::FastRandom>(3));
    // Every pick offers the pool's whole list, the largest choice it can be given.
    for (auto _ : state)
        benchmark::DoNotOptimize(pool.PickFrom(tiles));
}
BENCHMARK(BalancingPick)->Arg(8)->Arg(64);

void GraphRead(benchmark::State& state) {
    std::string text = "SPAWN_MIN|INT,SPAWN_MAX|INT,GEMS_MIN,GEMS_MAX\n";
    // Stage 7, the one looked up below, gives the row "7,10,0.5,7".
    for (int stage = 0; stage < 20; ++stage)
        text +=
            std::to_string(stage) + "," + std::to_string(stage + 3) + ",0.5," + std::to_string(stage) + "\n";
    for (auto _ : state) {
        // Built inside the loop on purpose: parsing the header and 20 rows is timed together with
        // the lookup.
        game::Graph graph(text);
        benchmark::DoNotOptimize(graph.GetTrack("GEMS")->GetMaxAt(7));
    }
}
BENCHMARK(GraphRead);

void LocFormat(benchmark::State& state) {
    game::LanguageEntry entry{"en_US", "English",
                              game::PluralForm::R01_Germanic_FinnoUgric_Greek_Semitic_Romanic, ""};
    game::LocMan manager({entry}, "");
    manager.LoadLanguageText(entry, "COIN,coin|coins\nREWARD,You got ${COIN|I} and ${|S} in stage ${|I}.\n");
    // In the order of the placeholders in REWARD, with matching types: a number, a string, a
    // number.
    std::vector<game::LocArgument> args{12, std::string("a medkit"), 3};
    for (auto _ : state)
        benchmark::DoNotOptimize(manager.InstFormat("REWARD", args));
}
BENCHMARK(LocFormat);

}  // namespace

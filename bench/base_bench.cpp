// Interface animation runs hundreds of tweens at once (cards, counters, flying coins), and the
// heads-up display formats numbers every frame: both must cost little of a frame.
#include "engine/base/number_format.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/scene/tween.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

/// One frame of N nodes, each moving, scaling and in a looping sequence.
void Tweening(benchmark::State& state) {
    Application app;
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        Ref<Node> node = app.ActiveScene().CreateNode("coin");
        Tweens::LocalMove(node, {static_cast<float>(i), 1, 0}, 1000)->SetLoops(-1, LoopType::Yoyo);
        Tweens::Scale(node, 2, 1000)->SetEase(Ease::OutBack);
        auto pulse = Tweens::NewSequence(node);
        pulse->Append(Tweens::Scale(node, 1.5f, 0.5f))
            ->AppendCallback([] {})
            ->AppendInterval(0.5f)
            ->SetLoops(-1);
    }
    for (auto _ : state)
        app.Tweens().Step(1.0f / 60, 1.0f / 60);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(Tweening)->Name("Tweens")->Arg(300)->Unit(benchmark::kMicrosecond);

void NumberText(benchmark::State& state) {
    float value = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FormatNumber(value, "0.0"));
        benchmark::DoNotOptimize(FormatFloat(value));
        value += 0.37f;
    }
}
BENCHMARK(NumberText)->Name("NumberFormat/0.0");

}  // namespace

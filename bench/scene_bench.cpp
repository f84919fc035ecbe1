// The cost of the frame itself: copying templates and carrying idle components.
#include "engine/content/content.h"
#include "engine/content/type_info.h"
#include "engine/scene/application.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"

#include <benchmark/benchmark.h>

namespace {

using namespace engine;

/// A component with a few fields and a reference, as a typical part of an actor.
class BenchPart : public Component {
public:
    static void Describe(TypeInfo<BenchPart>& type) {
        type.Field("speed", &BenchPart::speed);
        type.Field("label", &BenchPart::label);
        type.Field("target", &BenchPart::target);
    }
    float speed = 1;
    std::string label = "part";
    Ref<Node> target;
};
ENGINE_REGISTER(BenchPart, Component);

/// A template of 30 nodes: a root with five limbs of five nodes each and a few extra.
nlohmann::ordered_json ThirtyNodes() {
    nlohmann::ordered_json limb = {{"BenchPart", {{"speed", 2}, {"target", "."}}}};
    for (int depth = 0; depth < 4; ++depth)
        limb = {{"BenchPart", {{"speed", depth}}}, {"children", {{"bone", limb}}}};
    nlohmann::ordered_json root = {{"BenchPart", {{"target", "limb0/bone"}}},
                                   {"children", nlohmann::ordered_json::object()}};
    for (int i = 0; i < 5; ++i)
        root["children"]["limb" + std::to_string(i)] = limb;
    for (int i = 0; i < 4; ++i)
        root["children"]["extra" + std::to_string(i)] = nlohmann::ordered_json::object();
    return root;
}

void TemplateCopy(benchmark::State& state) {
    Application app;
    auto original = Content::ReadTemplate(ThirtyNodes(), "bench/thirty");
    for (auto _ : state) {
        auto copy = Instantiate(*original);
        benchmark::DoNotOptimize(copy);
        state.PauseTiming();
        app.Destroy(*copy);
        app.FlushDestruction();
        state.ResumeTiming();
    }
}
BENCHMARK(TemplateCopy)->Name("TemplateCopy/30")->Unit(benchmark::kMicrosecond);

/// The frame with 10,000 components that do nothing each frame, against an empty frame.
void IdleComponents(benchmark::State& state) {
    Application app;
    constexpr int count = 10000;
    for (int i = 0; i < count; ++i)
        app.ActiveScene().CreateNode("idle")->AddComponent<BenchPart>();
    app.Step(1.0 / 60);
    app.Step(1.0 / 60);
    for (auto _ : state)
        app.Step(1.0 / 60);
}
BENCHMARK(IdleComponents)->Name("IdleComponents/10000")->Unit(benchmark::kMicrosecond);

void EmptyFrame(benchmark::State& state) {
    Application app;
    for (auto _ : state)
        app.Step(1.0 / 60);
}
BENCHMARK(EmptyFrame)->Name("IdleComponents/0")->Unit(benchmark::kMicrosecond);

}  // namespace

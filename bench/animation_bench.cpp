// Animation: a crowd of humanoids walking, attacking and aiming under the content's controller.
#include "engine/animation/animator.h"
#include "engine/content/content_root.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace engine;

namespace {

/// The humanoid skeleton that the content's clips key, below the node of a model.
void AddSkeleton(Node& body) {
    auto hips = body.AddChild("model")->AddChild("hips");
    auto spine = hips->AddChild("spine");
    spine->AddChild("head");
    for (const char* side : {"Left", "Right"}) {
        auto arm = spine->AddChild(std::string("arm") + side);
        arm->AddChild(std::string("forearm") + side)->AddChild(std::string("hand") + side);
        hips->AddChild(std::string("leg") + side)->AddChild(std::string("shin") + side);
    }
}

/// One frame of 300 animators: most walk, every tenth swings, every third aims with its arms.
void Crowd(benchmark::State& state) {
    SetContentRoot(DEADACRE_SOURCE_CONTENT);
    Application app;
    std::vector<Ref<Animator>> animators;
    for (int i = 0; i < 300; ++i) {
        auto body = app.ActiveScene().CreateNode("walker");
        AddSkeleton(*body);
        auto animator = body->AddComponent<Animator>();
        animator->SetController(AnimatorController::Load("humanoid"));
        animator->SetBool("Moving", i % 10 != 0);
        animator->SetLayerWeight(1, i % 3 == 0 ? 1.0f : 0.0f);
        animator->Play("Walk", 0, static_cast<float>(i % 17) / 17);
        animators.push_back(animator);
    }
    int frame = 0;
    for (auto _ : state) {
        if (++frame % 30 == 0)
            for (std::size_t i = 0; i < animators.size(); i += 10)
                animators[i]->SetTrigger("Attack");
        app.Step(1.0 / 60);
    }
}
BENCHMARK(Crowd)->Name("Animation/300")->Unit(benchmark::kMillisecond);

}  // namespace

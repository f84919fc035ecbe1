// A small rig to animate: a body with hips, a spine, a head and a right arm, an animator on it,
// and a component that writes down every event it hears.
#pragma once
#include "engine/animation/animator.h"
#include "engine/animation/clip.h"
#include "engine/animation/controller.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace anim_test {

using namespace engine;

/// Hears events by name ("Hit", "Step") and every event through the receiver interface.
class AnimEventLog : public Component, public AnimationEventReceiver {
public:
    static void Describe(TypeInfo<AnimEventLog>& type);
    void Hit() { named.push_back("Hit@" + std::to_string(Application::Current().frame)); }
    void Step() { named.push_back("Step@" + std::to_string(Application::Current().frame)); }
    void OnAnimationEvent(Animator&, const AnimationEvent& event) override {
        heard.push_back(std::string(event.name));
        if (onHeard) onHeard(event);
    }

    std::vector<std::string> named;
    std::vector<std::string> heard;
    std::function<void(const AnimationEvent&)> onHeard;
};

inline std::shared_ptr<AnimatorController> ParseController(std::string_view text) {
    return AnimatorController::Parse(text, "test", "test.animator.json");
}

struct Rig {
    Application app;
    Ref<Node> body, hips, spine, head, arm, forearm, hand;
    Ref<Animator> animator;
    Ref<AnimEventLog> log;

    explicit Rig(std::string_view controller) {
        body = app.ActiveScene().CreateNode("zombie");
        hips = body->AddChild("hips");
        spine = hips->AddChild("spine");
        head = spine->AddChild("head");
        arm = spine->AddChild("arm_r");
        forearm = arm->AddChild("forearm_r");
        hand = forearm->AddChild("hand_r");
        hips->SetLocalPosition({0, 1, 0});
        spine->SetLocalPosition({0, 0.3f, 0});
        head->SetLocalPosition({0, 0.4f, 0});
        arm->SetLocalPosition({0.2f, 0.3f, 0});
        forearm->SetLocalPosition({0, -0.3f, 0});
        hand->SetLocalPosition({0, -0.3f, 0});
        log = body->AddComponent<AnimEventLog>();
        animator = body->AddComponent<Animator>();
        animator->SetController(ParseController(controller));
    }
    /// Frames of 1/60 s (or of `step`) for about `seconds`.
    void Run(float seconds, double step = 1.0 / 60) {
        const int frames = static_cast<int>(seconds / step + 0.5);
        for (int i = 0; i < frames; ++i)
            app.Step(step);
    }
};

inline void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace anim_test

// The content's humanoid: it walks, swings and dies as the game drives it.
#include "animation_fixture.h"

namespace anim_test {
namespace {

/// A body with the skeleton that the humanoid's clips key.
struct Humanoid {
    Application app;
    Ref<Node> body, hips;
    Ref<AnimEventLog> log;
    Ref<Animator> animator;

    Humanoid() {
        body = app.ActiveScene().CreateNode("walker");
        hips = body->AddChild("hips");
        auto spine = hips->AddChild("spine");
        spine->AddChild("head");
        for (const char* side : {"l", "r"}) {
            spine->AddChild(std::string("arm_") + side)
                ->AddChild(std::string("forearm_") + side)
                ->AddChild(std::string("hand_") + side);
            hips->AddChild(std::string("leg_") + side)->AddChild(std::string("shin_") + side);
        }
        log = body->AddComponent<AnimEventLog>();
        animator = body->AddComponent<Animator>();
        animator->SetController(AnimatorController::Load("humanoid"));
    }
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i)
            app.Step(1.0 / 60);
    }
    std::size_t Count(std::string_view name) const {
        return static_cast<std::size_t>(std::count(log->heard.begin(), log->heard.end(), name));
    }
};

TEST(Humanoid, WalksSwingsAndFallsAsItsParametersSay) {
    Humanoid walker;
    walker.Run(0.5f);
    EXPECT_EQ(walker.animator->CurrentState(0).name, "Idle");
    EXPECT_TRUE(walker.log->heard.empty());

    walker.animator->SetBool("Moving", true);
    walker.Run(1.7f);  // two strides and a bit: a footstep each 0.4 s
    EXPECT_EQ(walker.animator->CurrentState(0).name, "Walk");
    EXPECT_EQ(walker.Count("Footstep"), 4u);

    walker.log->heard.clear();
    walker.animator->SetTrigger("Attack");
    walker.Run(1.2f);                           // the swing, and back to standing once it is over
    std::erase(walker.log->heard, "Footstep");  // from the walk that follows
    EXPECT_EQ(walker.log->heard, (std::vector<std::string>{"AttackStartTrigger", "ActionTrigger",
                                                           "AttackEndTrigger", "ActionCompleted"}));
    EXPECT_EQ(walker.animator->CurrentState(0).name, "Walk");  // still moving: Idle passed it on

    walker.animator->SetBool("Dead", true);
    walker.Run(2);
    EXPECT_EQ(walker.animator->CurrentState(0).name, "Dead");
    EXPECT_EQ(walker.Count("BodyLanded"), 1u);
    EXPECT_NEAR(walker.hips->LocalPosition().y, 0.15f, 1e-3f);  // lying on the ground
    walker.animator->SetTrigger("Attack");                      // the dead do not swing
    walker.Run(0.5f);
    EXPECT_EQ(walker.animator->CurrentState(0).name, "Dead");
}

}  // namespace
}  // namespace anim_test

// The content's people: Martin and the zombies walk, swing, throw and die as the game drives
// them, on the bones of their own models.
#include "animation_fixture.h"
#include "engine/graphics/mesh_renderer.h"

namespace anim_test {
namespace {

/// A model from content with its controller beside it, on the node of the model.
struct Humanoid {
    Application app;
    Ref<Model> model;
    Ref<Node> hips;
    Ref<AnimEventLog> log;
    Ref<Animator> animator;

    explicit Humanoid(const char* path = "models/actors/player_martin", const char* controller = "humanoid") {
        auto body = app.ActiveScene().CreateNode("body");
        model = body->AddComponent<Model>();
        model->model = path;
        model->Build();
        hips = model->Bone("hips");
        log = body->AddComponent<AnimEventLog>();
        animator = body->AddComponent<Animator>();
        animator->SetController(AnimatorController::Load(controller));
    }
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i)
            app.Step(1.0 / 60);
    }
    std::size_t Count(std::string_view name) const {
        return static_cast<std::size_t>(std::count(log->heard.begin(), log->heard.end(), name));
    }
    float HandHeight() const { return model->Bone("handRight")->WorldPosition().y; }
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

// Melee and thrown weapons and the zombies' blows do nothing without their events: each attack
// state raises its arm before the blow, sends its events in order, and stands again after.
TEST(Humanoid, AttacksWindUpAndSendTheirEventsInOrder) {
    const std::vector<std::string> swing{"AttackStartTrigger", "ActionTrigger", "AttackEndTrigger",
                                         "ActionCompleted"};
    const struct {
        const char* model;
        const char* controller;
        const char* state;
        const char* speed;
        std::vector<std::string> events;
        float windUp;  ///< how far the right hand rises before the blow
    } cases[] = {
        {"models/actors/player_martin", "humanoid", "Swing", "AttackSpeed", swing, 0.3f},
        {"models/actors/player_martin",
         "humanoid",
         "Throw",
         "AttackSpeed",
         {"AttackStartTrigger", "AttackEndTrigger", "ActionCompleted"},
         0.5f},
        {"models/zombie_walker", "zombie", "Attack", "MeleeAttackSpeed", swing, 0.3f},
        {"models/actors/zombie_brute", "zombie", "Attack", "MeleeAttackSpeed", swing, 0.3f},
        {"models/actors/zombie_runner", "zombie_runner", "Attack", "MeleeAttackSpeed", swing, 0.3f},
        // The spitter rears back its head, not its hands.
        {"models/actors/zombie_spitter",
         "zombie_spitter",
         "Attack",
         "MeleeAttackSpeed",
         {"ActionTrigger", "ActionCompleted"},
         0},
    };
    for (const auto& test : cases) {
        Humanoid body(test.model, test.controller);
        body.Run(0.3f);
        const float resting = body.HandHeight();
        // Twice as fast: the whole attack takes half a second.
        body.animator->SetFloat(test.speed, 2);
        body.animator->CrossFade(test.state, 0.05f);
        float highest = resting, atBlow = 0;
        body.log->onHeard = [&](const AnimationEvent& event) {
            if (event.name == "ActionTrigger" || (event.name == "AttackStartTrigger" && atBlow == 0))
                atBlow = body.HandHeight();
        };
        for (int frame = 0; frame < 30; ++frame) {
            body.Run(1.0f / 60);
            if (body.log->heard.empty()) highest = std::max(highest, body.HandHeight());
        }
        EXPECT_EQ(body.log->heard, test.events) << test.model << " " << test.state;
        if (test.windUp > 0) {
            EXPECT_GT(highest, resting + test.windUp) << test.model << " " << test.state << ": no wind-up";
            EXPECT_LT(atBlow, highest) << test.model << " " << test.state;
        }
        body.Run(0.3f);
        EXPECT_EQ(body.animator->CurrentState(0).name, "Idle") << test.model << " " << test.state;
    }
}

}  // namespace
}  // namespace anim_test

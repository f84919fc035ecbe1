// Aiming over the animated pose: a bone turned toward a target, the head's look-at and the hands
// that reach for their goals.
#include "animation_fixture.h"

#include "engine/animation/bone_aim.h"
#include "engine/content/type_info.h"

namespace anim_test {

/// Places the look-at point and the right hand's goal in the animator's inverse-kinematics step.
class AnimTestAimer : public Component, public AnimatorIKReceiver {
public:
    void OnAnimatorIK(Animator& animator, int layer) override {
        layers.push_back(layer);
        animator.SetLookAtPosition(look);
        animator.SetLookAtWeight(weight);
        animator.SetIKPosition(IKGoal::RightHand, grip);
        animator.SetIKPositionWeight(IKGoal::RightHand, weight);
        animator.SetIKRotation(IKGoal::RightHand, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
        animator.SetIKRotationWeight(IKGoal::RightHand, weight);
        if (hint) animator.SetIKHintPosition(IKGoal::RightHand, *hint);
    }
    std::vector<int> layers;
    glm::vec3 look{0}, grip{0};
    std::optional<glm::vec3> hint;
    float weight = 1;
};

}  // namespace anim_test

using anim_test::AnimTestAimer;
ENGINE_REGISTER(AnimTestAimer, engine::Component);

namespace anim_test {
namespace {

TEST(BoneAims, TurnTheBoneTowardItsTargetByTheWeightAndNoFurtherThanTheLimit) {
    Application app;
    auto turret = app.ActiveScene().CreateNode("turret");
    auto barrel = turret->AddChild("barrel");
    auto target = app.ActiveScene().CreateNode("target");
    target->SetLocalPosition({10, 0, 0});
    auto aim = turret->AddComponent<BoneAim>();
    aim->bone = barrel;
    aim->target = target;
    const struct {
        float weight, maxAngle, degrees;
    } cases[] = {{1, 180, 90}, {0.5f, 180, 45}, {1, 30, 30}, {0, 180, 0}};
    for (const auto& [weight, maxAngle, degrees] : cases) {
        barrel->SetLocalRotation({1, 0, 0, 0});
        aim->weight = weight;
        aim->maxAngle = maxAngle;
        aim->Apply();
        const float radians = glm::radians(degrees);
        ExpectNear(barrel->Forward(), {std::sin(radians), 0, std::cos(radians)});
    }
    aim->weight = 1;
    aim->maxAngle = 180;
    aim->target = {};
    aim->point = {0, 0, -5};  // straight behind: a half turn
    app.Step(1.0 / 60);       // the frame aims it
    ExpectNear(barrel->Forward(), {0, 0, -1});
}

constexpr const char* kAimingRig = R"({"layers": [
    {"states": {"Stand": {}}},
    {"name": "Aim", "ik": true, "states": {"Hold": {}}}
]})";

struct AimingRig : Rig {
    Ref<AnimTestAimer> aimer;
    AimingRig() : Rig(kAimingRig) {
        animator->lookAtBone = "hips/spine/head";
        animator->rightHandBone = "hips/spine/arm_r/forearm_r/hand_r";
        animator->Rebind();
        aimer = body->AddComponent<AnimTestAimer>();
    }
};

TEST(AnimatorAiming, TheHeadLooksAtThePointWithinItsLimit) {
    AimingRig rig;
    const glm::vec3 head = rig.head->WorldPosition();
    rig.aimer->look = head + glm::vec3(1, 0, 1);
    rig.aimer->grip = rig.hand->WorldPosition();
    rig.aimer->weight = 0;
    rig.animator->Update(0.1f);
    ExpectNear(rig.head->Forward(), {0, 0, 1});         // no weight, no turn
    EXPECT_EQ(rig.aimer->layers, std::vector<int>{1});  // only the layer that asked for the step

    rig.aimer->weight = 1;
    rig.animator->Update(0.1f);
    ExpectNear(rig.head->Forward(), glm::normalize(glm::vec3(1, 0, 1)));
    rig.head->SetLocalRotation({1, 0, 0, 0});
    rig.aimer->look = head + glm::vec3(0, 0, -1);  // behind: the neck turns no more than 80 degrees
    rig.animator->Update(0.1f);
    EXPECT_NEAR(glm::degrees(std::acos(glm::dot(rig.head->Forward(), glm::vec3(0, 0, 1)))), 80, 0.01f);
}

TEST(AnimatorAiming, AHandReachesItsGoalWithTheElbowTowardTheHint) {
    AimingRig rig;
    const glm::vec3 shoulder = rig.arm->WorldPosition();  // the arm hangs 0.3 + 0.3 down from here
    const struct {
        glm::vec3 grip, reached;
        bool bent;
    } cases[] = {
        {shoulder + glm::vec3(0, -0.3f, 0.4f), shoulder + glm::vec3(0, -0.3f, 0.4f), true},
        {shoulder + glm::vec3(0.3f, 0, 0.3f), shoulder + glm::vec3(0.3f, 0, 0.3f), true},
        {shoulder + glm::vec3(0, 0, 2), shoulder + glm::vec3(0, 0, 0.6f),
         false},  // out of reach: straight at it
    };
    for (const auto& [grip, reached, bent] : cases) {
        for (auto node : {rig.arm, rig.forearm, rig.hand})
            node->SetLocalRotation({1, 0, 0, 0});
        rig.aimer->grip = grip;
        rig.aimer->hint = shoulder + glm::vec3(1, -0.3f, 0);
        rig.animator->Update(0.1f);
        ExpectNear(rig.hand->WorldPosition(), reached, 2e-3f);
        ExpectNear(rig.hand->Forward(), {1, 0, 0});  // the goal's rotation
        if (bent) EXPECT_GT(rig.forearm->WorldPosition().x, shoulder.x + 0.01f) << grip.x;  // toward the hint
    }
}

}  // namespace
}  // namespace anim_test

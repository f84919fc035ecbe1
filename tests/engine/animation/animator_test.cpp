// Animators: states, parameters, transitions, fades, layers, rebinding and the state hooks.
#include "animation_fixture.h"
#include "support/log_guard.h"

#include "engine/animation/property_access.h"
#include "engine/content/type_info.h"

#include <fmt/format.h>

namespace anim_test {

/// Counts the plays of the states that list it.
class AnimTestBehaviour : public StateBehaviour {
public:
    // One list shared by every instance and kept from test to test, so a test that checks it
    // clears it at the point from which it wants to count.
    static inline std::vector<std::string> seen;
    void OnStateEnter(Animator& animator, int layer) override {
        seen.push_back("enter " + std::string(animator.CurrentState(layer).name));
    }
    // When a fade ends, the current state is already the incoming one, so looking up the name here
    // would give the wrong state. The entry holds the layer instead.
    void OnStateExit(Animator&, int layer) override {
        seen.push_back("exit on layer " + std::to_string(layer));
    }
};

/// A lamp whose glow a clip keys through its field list, and whose flicker it keys directly.
class AnimTestLamp : public Component {
public:
    // These names must match the "field" entries in the clip of
    // NumberFieldsOfComponentsFollowTheirKeys. The flicker field is absent from the list, so its
    // key depends on the AnimatableFloat object further down.
    static void Describe(TypeInfo<AnimTestLamp>& type) {
        type.Field("glow", &AnimTestLamp::glow);
        type.Field("count", &AnimTestLamp::count);
    }
    float glow = 0;
    float flicker = 0;
    int count = 0;
};

}  // namespace anim_test

using anim_test::AnimTestBehaviour;
using anim_test::AnimTestLamp;
// The controllers' JSON refers to these two classes by name, as a behaviour's "type" and a
// property's "component", so the spelling here and there must agree.
ENGINE_REGISTER(AnimTestBehaviour, engine::StateBehaviour);
ENGINE_REGISTER(AnimTestLamp, engine::Component);

namespace anim_test {
namespace {

// No test mentions this object, yet it is needed: it ties the name "flicker" to the member, which
// Describe does not list.
const AnimatableFloat<AnimTestLamp> flicker("flicker", &AnimTestLamp::flicker);

/// Idle holds the hips at height 1; Walk slides them from x 0 to 1 each second; Attack turns
/// the spine once; the Aim layer raises the right arm.
constexpr const char* kWalker = R"({
    "parameters": {"Moving": "bool", "Attack": "trigger", "Speed": {"float": 1}, "Pose": "int"},
    "layers": [
        {
            "name": "Base", "default": "Idle",
            "states": {
                "Idle": {"clip": {"length": 1, "loop": true, "bones": {"hips": {"position": [[0, [0, 1, 0]]]}}},
                         "behaviours": [{"type": "AnimTestBehaviour"}]},
                "Walk": {"clip": {"length": 1, "loop": true,
                                  "bones": {"hips": {"position": [[0, [0, 0, 0]], [1, [1, 0, 0]]]}}},
                         "speedParameter": "Speed"},
                "Attack": {"clip": {"length": 0.5,
                                    "bones": {"hips/spine": {"rotation": [[0, [0, 0, 0]], [0.5, [90, 0, 0]]]}}}},
                "Lie": {}
            },
            "transitions": [
                {"from": "Idle", "to": "Walk", "when": ["Moving"], "fade": 0},
                {"from": "Walk", "to": "Idle", "when": ["!Moving"], "fade": 0.5},
                {"from": "any", "to": "Attack", "when": ["Attack"], "fade": 0},
                {"from": "Attack", "to": "Idle", "exitTime": 1, "fade": 0},
                {"from": "any", "to": "Lie", "when": ["Pose == 3"], "fade": 0}
            ]
        },
        {
            "name": "Aim", "weight": 0, "mask": ["hips/spine/arm_r"],
            "states": {"Raise": {"clip": {"length": 1, "loop": true, "bones": {
                "hips/spine/arm_r": {"rotation": [[0, [-90, 0, 0]]]},
                "hips/spine": {"rotation": [[0, [0, 0, 45]]]}}}}}
        }
    ]
})";

constexpr float kFrame = 1.0f / 60;

// Steps the animator directly, without running application frames. The added half rounds to the
// nearest count: 0.3 s is 18 frames, where plain truncation could give 17 if the division came out
// just below 18.
void Frames(Animator& animator, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i)
        animator.Update(kFrame);
}

TEST(Animators, TakeTransitionsAsTheirParametersChange) {
    Rig rig(kWalker);
    Animator& animator = *rig.animator;
    animator.Update(kFrame);
    EXPECT_EQ(animator.CurrentState(0).name, "Idle");
    ExpectNear(rig.hips->LocalPosition(), {0, 1, 0});

    animator.SetBool("Moving", true);
    // A step of zero seconds still takes transitions. Walk therefore starts at time 0, and the
    // next 0.25 s puts the hips at x 0.25 with no part of a frame to account for.
    animator.Update(0);
    EXPECT_EQ(animator.CurrentState(0).name, "Walk");
    animator.Update(0.25f);
    ExpectNear(rig.hips->LocalPosition(), {0.25f, 0, 0});
    animator.SetFloat("Speed", 2);  // speed by parameter
    animator.Update(0.25f);
    // The walk stood at 0.25 and ran 0.25 s at double speed: 0.25 + 0.25 * 2 = 0.75.
    ExpectNear(rig.hips->LocalPosition(), {0.75f, 0, 0});

    animator.SetBool("Moving", false);
    animator.Update(0);
    // During a fade the incoming state already counts as the current one, although Walk still
    // contributes to the pose until the 0.5 s are over.
    EXPECT_EQ(animator.CurrentState(0).name, "Idle");
    EXPECT_TRUE(animator.IsInTransition(0));
    animator.SetFloat("Speed", 0);  // the walk stands still while it fades out
    animator.Update(0.25f);         // half way: half walk at x 0.75, half idle at height 1
    ExpectNear(rig.hips->LocalPosition(), {0.375f, 0.5f, 0});
    animator.Update(0.25f);
    EXPECT_FALSE(animator.IsInTransition(0));
    ExpectNear(rig.hips->LocalPosition(), {0, 1, 0});

    // The transition to Lie asks for exactly 3, so 2 must leave the layer where it is.
    animator.SetInteger("Pose", 2);
    animator.Update(kFrame);
    EXPECT_EQ(animator.CurrentState(0).name, "Idle");
    animator.SetInteger("Pose", 3);
    animator.Update(kFrame);
    EXPECT_EQ(animator.CurrentState(0).name, "Lie");
}

TEST(Animators, AControllerWithManyParametersAndLayersKeepsEachValueAndPlay) {
    // More parameters and layers than most controllers have: each keeps its own value and play,
    // the last ones as well as the first, and a rebind starts them all afresh.
    std::string parameters, layers;
    for (int i = 0; i < 20; ++i)
        parameters += (i ? ", " : "") + fmt::format(R"("P{}": {{"float": {}}})", i, i);
    // Layer i watches parameter 17 + i, so the three layers depend on P17, P18 and P19, the last
    // of the twenty. Doubled braces are literal ones to fmt.
    for (int i = 0; i < 3; ++i)
        layers += (i ? ", " : "") +
                  fmt::format(R"({{"name": "L{0}", "default": "Rest", "states": {{"Rest": {{}}, "Go": {{}}}},
                                 "transitions": [{{"from": "Rest", "to": "Go", "when": ["P{1} > 100"]}}]}})",
                              i, 17 + i);
    Rig rig(fmt::format(R"({{"parameters": {{{}}}, "layers": [{}]}})", parameters, layers));
    Animator& animator = *rig.animator;
    ASSERT_EQ(animator.LayerCount(), 3);
    // Each parameter's default is its own index, so a value stored in the wrong slot shows up as a
    // wrong number.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(animator.GetFloat(fmt::format("P{}", i)), static_cast<float>(i));
    animator.SetLayerWeight(2, 0.5f);
    // P18 belongs to layer 1, and 101 is over its limit of 100. The other two layers still see 17
    // and 19 and must stay in Rest.
    animator.SetFloat("P18", 101);
    animator.SetFloat("P0", -1);
    animator.Update(kFrame);
    EXPECT_EQ(animator.CurrentState(0).name, "Rest");
    EXPECT_EQ(animator.CurrentState(1).name, "Go");
    EXPECT_EQ(animator.CurrentState(2).name, "Rest");
    EXPECT_EQ(animator.GetLayerWeight(2), 0.5f);
    EXPECT_EQ(animator.GetFloat("P0"), -1);
    EXPECT_EQ(animator.GetFloat("P19"), 19);
    animator.Rebind();
    EXPECT_EQ(animator.GetFloat("P18"), 18);
    // The JSON gives no layer weight, and the expected value after the rebind is the full weight
    // of 1, not the 0.5 set above.
    EXPECT_EQ(animator.GetLayerWeight(2), 1);
    animator.Update(kFrame);
    EXPECT_EQ(animator.CurrentState(1).name, "Rest");
}

TEST(Animators, ATriggerStaysSetUntilATransitionTakesIt) {
    Rig rig(kWalker);
    Animator& animator = *rig.animator;
    animator.SetTrigger("Attack");
    EXPECT_TRUE(animator.GetBool("Attack"));
    animator.Update(kFrame);
    EXPECT_EQ(animator.CurrentState(0).name, "Attack");
    EXPECT_FALSE(animator.GetBool("Attack"));  // consumed

    animator.SetTrigger("Attack");  // the attack does not interrupt itself: the trigger waits
    // The attack's clip lasts 0.5 s, so after 0.3 s it is still the first one that plays.
    Frames(animator, 0.3f);
    EXPECT_EQ(animator.CurrentState(0).name, "Attack");
    EXPECT_TRUE(animator.GetBool("Attack"));
    Frames(animator, 0.3f);  // the first ends at its exit time, and the waiting trigger starts another
    EXPECT_EQ(animator.CurrentState(0).name, "Attack");
    EXPECT_FALSE(animator.GetBool("Attack"));
    // The second attack began when the first ended, around 0.1 s ago or less. Another 0.6 s takes
    // it past its own 0.5 s, and with no trigger waiting the layer rests in Idle.
    Frames(animator, 0.6f);
    EXPECT_EQ(animator.CurrentState(0).name, "Idle");

    animator.SetTrigger("Attack");
    // No update runs between the two calls, so the trigger is withdrawn before a transition could
    // see it.
    animator.ResetTrigger("Attack");
    animator.Update(kFrame);
    EXPECT_EQ(animator.CurrentState(0).name, "Idle");
}

TEST(Animators, CrossFadeBlendsOverFixedSecondsAndPlayStartsAtANormalizedTime) {
    Rig rig(kWalker);
    Animator& animator = *rig.animator;
    // Enters Idle before the fade is asked for, so that there is a pose at height 1 to blend from.
    animator.Update(0);
    animator.SetBool("Moving", true);  // so that the walk stays once its fade is over
    animator.CrossFade("Walk", 0.5f);
    animator.Update(0.25f);  // half way: idle's (0, 1, 0) and walk's (0.25, 0, 0)
    ExpectNear(rig.hips->LocalPosition(), {0.125f, 0.5f, 0});
    EXPECT_TRUE(animator.IsInTransition(0));
    animator.Update(0.25f);
    EXPECT_FALSE(animator.IsInTransition(0));
    // The walk's clock ran through the whole fade: 0.5 s of a one-second clip that slides by 1
    // gives x 0.5, now without any share of Idle.
    ExpectNear(rig.hips->LocalPosition(), {0.5f, 0, 0});

    // Normalized time counts whole plays as well as the part of the current one. 2.25 means two
    // finished loops and a quarter of the third, so the pose is that of 0.25 while the reported
    // time is not wrapped.
    animator.Play("Walk", 0, 2.25f);
    animator.Update(0);
    EXPECT_FLOAT_EQ(animator.CurrentState(0).normalizedTime, 2.25f);
    ExpectNear(rig.hips->LocalPosition(), {0.25f, 0, 0});
    animator.Update(1);
    EXPECT_FLOAT_EQ(animator.CurrentState(0).normalizedTime, 3.25f);

    animator.Play("Attack", 0, 0.5f);
    animator.Update(0);
    EXPECT_FLOAT_EQ(animator.CurrentState(0).normalizedTime, 0.5f);
    // Half of the attack is 45 of its 90 degrees about x, which tips the forward axis down to (0,
    // -0.707, 0.707).
    ExpectNear(rig.spine->LocalRotation() * glm::vec3(0, 0, 1), {0, -std::sqrt(0.5f), std::sqrt(0.5f)});
    // Moving is still true here, but the expected state shows that this one step gets no further
    // than Idle, however long it is.
    animator.Update(5);  // a state that does not loop stops at its end, and leaves at its exit time
    EXPECT_EQ(animator.CurrentState(0).name, "Idle");
}

// On a loop an exit time is a point to pass, not a threshold to be beyond, and the condition must
// hold in the step that passes it. With 0.5 the points are 0.5, 1.5, 2.5 and so on. A threshold
// would let the layer leave at 0.9, the first step in which Ready is set.
TEST(Animators, ALoopPassesAnExitTimeOnceEveryCycle) {
    // The layer names no default, and the test counts on it starting in Swing, the state listed
    // first.
    Rig rig(R"({"parameters": {"Ready": "bool"}, "layers": [{
        "states": {"Swing": {"clip": {"length": 1, "loop": true}}, "Rest": {}},
        "transitions": [{"from": "Swing", "to": "Rest", "when": ["Ready"], "exitTime": 0.5, "fade": 0}]}]})");
    Animator& animator = *rig.animator;
    animator.Update(0.6f);  // passes 0.5 while not ready
    animator.SetBool("Ready", true);
    for (const float step : {0.3f, 0.5f}) {  // to 0.9 and 1.4: ready, but between the exit points
        animator.Update(step);
        EXPECT_EQ(animator.CurrentState(0).name, "Swing") << step;
    }
    animator.Update(0.2f);  // passes 1.5
    EXPECT_EQ(animator.CurrentState(0).name, "Rest");
}

TEST(Animators, AnyStepLengthOrSpeedIsSafe) {
    Rig rig(kWalker);
    Animator& animator = *rig.animator;
    animator.SetBool("Moving", true);
    animator.Update(kFrame);
    const float inf = std::numeric_limits<float>::infinity();
    // Negative speeds run the clip backwards and must still wrap into the cycle: from time 0, -2.5
    // over 0.5 s is -1.25 cycles, which is the pose at 0.75.
    for (const float speed : {-1e30f, -2.5f, 1e30f, inf, -inf, std::nanf("")}) {
        animator.SetFloat("Speed", speed);
        animator.Update(0.5f);
        const float x = rig.hips->LocalPosition().x;
        // Both comparisons are false for a NaN, so a pose that is not a number fails here too.
        EXPECT_TRUE(x >= 0 && x <= 1) << speed;  // a point of the walk's cycle
    }
    for (const float seconds : {inf, -inf, std::nanf(""), 1e30f})
        animator.Update(seconds);
    // Moving is still set and nothing else asks for a change, so the state must outlast all of
    // these steps.
    EXPECT_EQ(animator.CurrentState(0).name, "Walk");
}

TEST(Animators, RefuseAControllerMadeInCodeThatNamesWhatItLacks) {
    Rig rig(kWalker);
    // The changes go into a copy, since the rig's animator goes on using the original and the last
    // check reads its state.
    auto broken = std::make_shared<AnimatorController>(*rig.animator->Controller());
    // Transitions refer to states by index. The Base layer has four, 0 to 3, so 9 points past the
    // end.
    broken->layers[0].transitions[0].to = 9;
    EXPECT_THROW(rig.animator->SetController(broken), Error);
    broken->layers[0].states.clear();
    EXPECT_THROW(rig.animator->SetController(broken), Error);
    // No update has run in this test: a controller's default state is reported as current as soon
    // as it is set.
    EXPECT_EQ(rig.animator->CurrentState(0).name, "Idle");  // the old one plays on
}

TEST(Animators, ALayerCoversOnlyTheBonesOfItsMaskByItsWeight) {
    Rig rig(kWalker);
    Animator& animator = *rig.animator;
    ASSERT_EQ(animator.LayerIndex("Aim"), 1);
    animator.Update(kFrame);
    // The Aim layer starts at weight 0, so the arm still hangs straight down. The vector tested is
    // the arm's own down axis.
    ExpectNear(rig.arm->LocalRotation() * glm::vec3(0, -1, 0), {0, -1, 0});
    animator.SetLayerWeight(1, 1);
    animator.Update(kFrame);
    ExpectNear(rig.arm->LocalRotation() * glm::vec3(0, -1, 0), {0, 0, 1});   // raised forward
    // Raise also keys the spine, by 45 degrees about z. Without the mask the spine's x axis would
    // have turned with it.
    ExpectNear(rig.spine->LocalRotation() * glm::vec3(1, 0, 0), {1, 0, 0});  // outside the mask
    animator.SetLayerWeight(1, 0.5f);
    animator.Update(kFrame);
    const float half = std::sqrt(0.5f);
    // Half the weight gives half the turn: 45 of the 90 degrees, midway between down and forward.
    ExpectNear(rig.arm->LocalRotation() * glm::vec3(0, -1, 0), {0, -half, half});
    // Weights are clamped to at most 1, so 7 reads back as 1.
    animator.SetLayerWeight(1, 7);
    EXPECT_EQ(animator.GetLayerWeight(1), 1);
}

TEST(Animators, NumberFieldsOfComponentsFollowTheirKeys) {
    Rig rig(R"({"layers": [{"states": {"Glow": {"clip": {"length": 1, "properties": [
        {"path": "hips/spine/head", "component": "AnimTestLamp", "field": "glow", "keys": [[0, 0], [1, 4]]},
        {"path": "hips/spine/head", "component": "AnimTestLamp", "field": "flicker", "keys": [[0, 1], [1, 0]]},
        {"path": "hips/spine/head", "component": "AnimTestLamp", "field": "count", "keys": [[0, 0], [1, 10]]}
    ]}}}}]})");
    auto lamp = rig.head->AddComponent<AnimTestLamp>();
    // The lamp joined the head after the Rig constructor had set the controller. The rebind has
    // the animator look up its targets with the lamp in place.
    rig.animator->Rebind();
    // A quarter of the way along, glow is 0 + 0.25 * 4 = 1, flicker is 1 - 0.25 = 0.75 and count
    // would be 2.5.
    rig.animator->Update(0.25f);
    EXPECT_FLOAT_EQ(lamp->glow, 1);         // through its field list
    EXPECT_FLOAT_EQ(lamp->flicker, 0.75f);  // directly
    EXPECT_EQ(lamp->count, 2);              // a whole number truncates
}

TEST(Animators, BonesThatComeBackAreFoundAgainAndRebindStartsAfresh) {
    Rig rig(kWalker);
    Animator& animator = *rig.animator;
    animator.SetLayerWeight(1, 1);
    animator.SetBool("Moving", true);
    animator.Update(0.5f);
    Destroy(Ref<Object>(rig.arm.Get()));
    animator.Update(kFrame);  // the arm is gone: nothing to move, no fault
    auto newArm = rig.spine->AddChild("arm_r");
    // Without a rebind the new arm has two updates in which to be found and posed. The next test
    // is stricter: after a rebind it must be posed in the first.
    animator.Update(kFrame);
    animator.Update(kFrame);
    ExpectNear(newArm->LocalRotation() * glm::vec3(0, -1, 0), {0, 0, 1});
    EXPECT_EQ(animator.CurrentState(0).name, "Walk");  // the play went on

    // Cleared just before the rebind, so that the list holds only what the fresh start writes.
    // Walk lists no behaviour and adds nothing of its own.
    AnimTestBehaviour::seen.clear();
    animator.Rebind();
    EXPECT_FALSE(animator.GetBool("Moving"));
    // The weight returns to the 0 given in the JSON, not to the 1 set at the top of the test.
    EXPECT_EQ(animator.GetLayerWeight(1), 0);
    animator.Update(0);
    EXPECT_EQ(animator.CurrentState(0).name, "Idle");
    EXPECT_EQ(AnimTestBehaviour::seen, std::vector<std::string>{"enter Idle"});
}

TEST(Animators, ARebindTakesABoneReplacedUnderItsPathInTheNextFrame) {
    Rig rig(kWalker);
    Animator& animator = *rig.animator;
    animator.Update(kFrame);
    // The same nodes: the binding is kept, and the raised arm still follows its layer.
    animator.Rebind();
    // The rebind put the Aim layer back to weight 0. Unless the weight is set again before the
    // update, the arm would hang and the check would fail.
    animator.SetLayerWeight(1, 1);
    animator.Update(kFrame);
    ExpectNear(rig.arm->LocalRotation() * glm::vec3(0, -1, 0), {0, 0, 1});
    // A new arm in the old one's place is posed in the first frame after the rebind.
    Destroy(Ref<Object>(rig.arm.Get()));
    auto newArm = rig.spine->AddChild("arm_r");
    animator.Rebind();
    animator.SetLayerWeight(1, 1);
    animator.Update(kFrame);
    ExpectNear(newArm->LocalRotation() * glm::vec3(0, -1, 0), {0, 0, 1});
}

TEST(Animators, ABoneFreedWhileTheAnimatorRestedIsLeftAloneAndItsSuccessorFound) {
    Rig rig(kWalker);
    Animator& animator = *rig.animator;
    animator.SetLayerWeight(1, 1);
    rig.Run(0.1f);
    const Pin<Node> oldArm(rig.arm);  // its memory stays readable once it is freed
    animator.SetEnabled(false);
    Destroy(Ref<Object>(rig.arm.Get()));
    rig.Run(0.05f);  // the arm is freed while nothing poses it
    ASSERT_FALSE(oldArm.IsAlive());
    // The raised rotation is noted, then overwritten with a marker on the freed node. If the
    // animator still wrote through its old binding, the marker would be gone at the end.
    const glm::quat leftAs = oldArm->LocalRotation();
    oldArm->SetLocalRotation(glm::quat(1, 0, 0, 0));
    auto newArm = rig.spine->AddChild("arm_r");
    animator.SetEnabled(true);
    rig.Run(0.05f);
    ExpectNear(newArm->LocalRotation() * glm::vec3(0, -1, 0), {0, 0, 1});
    EXPECT_EQ(oldArm->LocalRotation(), glm::quat(1, 0, 0, 0));
    // Proves that the marker differs from what the animator had written; otherwise the check above
    // it would pass whatever happened.
    EXPECT_NE(leftAs, glm::quat(1, 0, 0, 0));
}

// The clip keys the animator's own node as "." and its parent as "..", so its bindings lead back
// to the nodes that own it.
TEST(Animators, AnAnimatorThatPosesItsOwnNodeAndItsParentIsFreedWithThem) {
    Application app;
    auto parent = app.ActiveScene().CreateNode("cart");
    auto wheel = parent->AddChild("wheel");
    wheel->AddChild("spoke");
    auto animator = wheel->AddComponent<Animator>();
    animator->SetController(ParseController(R"({"layers": [{"states": {"Roll": {"clip": {
        "length": 1, "loop": true, "bones": {
            ".": {"rotation": [[0, [0, 0, 0]], [1, [0, 0, 90]]]},
            "..": {"position": [[0, [0, 0, 0]], [1, [1, 0, 0]]]},
            "spoke": {"rotation": [[0, [0, 0, 0]], [1, [90, 0, 0]]]}}}}}}]})"));
    // A few frames run first, so that the bindings exist and have been used before the nodes go.
    // The two checks that follow confirm it.
    for (int i = 0; i < 6; ++i)
        app.Step(1.0 / 60);
    EXPECT_GT(parent->LocalPosition().x, 0);
    EXPECT_NE(wheel->LocalRotation(), glm::quat(1, 0, 0, 0));
    // Weak pointers watch the nodes without keeping them alive. If a binding held a strong
    // reference to either one, it would not have expired one frame after the destroy.
    const std::weak_ptr<Object> cart = parent->shared_from_this(), rim = wheel->shared_from_this();
    Destroy(Ref<Object>(parent.Get()));
    app.Step(1.0 / 60);
    EXPECT_TRUE(cart.expired());
    EXPECT_TRUE(rim.expired());
}

TEST(Animators, SkeletonsSteppedInOneFrameFadeBackToTheirOwnRestPoses) {
    // The walker keys the hips' position and turns its spine; its twin plays the same controller
    // on a spine that rests bent; the crow beside them tips its hips, which rest turned and
    // raised, and lets them go again.
    Rig rig(kWalker);
    auto twin = rig.app.ActiveScene().CreateNode("twin");
    auto twinSpine = twin->AddChild("hips")->AddChild("spine");
    const glm::quat bent = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 0, 1));
    // The bent spine and the crow's raised hips are set before their animators exist, so these are
    // the poses found there before anything is animated.
    twinSpine->SetLocalRotation(bent);
    auto twinAnimator = twin->AddComponent<Animator>();
    twinAnimator->SetController(rig.animator->Controller());
    auto crow = rig.app.ActiveScene().CreateNode("crow");
    auto crowHips = crow->AddChild("hips");
    const glm::quat rest = glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0));
    crowHips->SetLocalPose({0, 2, 0}, rest);
    auto tipping = crow->AddComponent<Animator>();
    tipping->SetController(ParseController(R"({"layers": [{"states": {
        "Tip": {"clip": {"length": 1, "loop": true, "bones": {"hips": {"rotation": [[0, [90, 0, 0]]]}}}},
        "Still": {}
    }}]})"));
    // Both walkers swing in the same frames with one shared controller, so a rest pose stored per
    // controller instead of per animator would show up in one of the spines.
    rig.animator->SetTrigger("Attack");
    twinAnimator->SetTrigger("Attack");
    rig.Run(0.1f);
    EXPECT_NE(crowHips->LocalRotation(), rest);   // tipped
    EXPECT_NE(twinSpine->LocalRotation(), bent);  // swinging
    // Still has no clip, so the fade has only the rest pose to lead to.
    tipping->CrossFade("Still", 0.5f);
    // One second outlasts both the crow's 0.5 s fade and the 0.4 s or so left of the attacks.
    rig.Run(1);
    // Compared exactly, not with a tolerance: a bone that is let go must get its own rest values
    // back without rounding from the blend.
    EXPECT_EQ(crowHips->LocalRotation(), rest);
    EXPECT_EQ(crowHips->LocalPosition(), glm::vec3(0, 2, 0));
    EXPECT_EQ(rig.spine->LocalRotation(), glm::quat(1, 0, 0, 0));
    EXPECT_EQ(twinSpine->LocalRotation(), bent);
    ExpectNear(rig.hips->LocalPosition(), {0, 1, 0});
}

TEST(Animators, StateHooksReportEachStartAndStop) {
    AnimTestBehaviour::seen.clear();
    Rig rig(kWalker);
    Animator& animator = *rig.animator;
    std::vector<std::string> changes;
    // The controller was set in the Rig constructor, before this subscription, yet "+Idle" is
    // expected: the first state is announced by the first update. Both subscriptions stay in named
    // variables for the whole test.
    auto entered = animator.onStateEnter.Subscribe(
        [&](const AnimatorStateChange& change) { changes.push_back("+" + std::string(change.state)); });
    auto left = animator.onStateExit.Subscribe(
        [&](const AnimatorStateChange& change) { changes.push_back("-" + std::string(change.state)); });
    animator.Update(kFrame);
    animator.SetBool("Moving", true);
    animator.Update(kFrame);
    animator.SetBool("Moving", false);
    animator.Update(kFrame);  // a fade of 0.5 s: Walk stops when it is over
    // Raise is reported although its layer has weight 0. A change without a fade stops the old
    // state before the new one starts, while a fade starts Idle with no "-Walk" yet.
    EXPECT_EQ(changes, (std::vector<std::string>{"+Idle", "+Raise", "-Idle", "+Walk", "+Idle"}));
    Frames(animator, 0.5f);
    EXPECT_EQ(changes.back(), "-Walk");
    // Only Idle lists the behaviour, so Walk and Raise leave no entry: Idle starts, stops for the
    // walk, and starts again with the fade.
    EXPECT_EQ(AnimTestBehaviour::seen,
              (std::vector<std::string>{"enter Idle", "exit on layer 0", "enter Idle"}));
}

TEST(Animators, ADisabledAnimatorStandsStill) {
    Rig rig(kWalker);
    Animator& animator = *rig.animator;
    animator.SetBool("Moving", true);
    rig.Run(0.25f);
    const glm::vec3 stood = rig.hips->LocalPosition();
    animator.SetEnabled(false);
    rig.Run(0.5f);
    // A direct update must be ignored as well, not only the application's frames.
    animator.Update(1);
    ExpectNear(rig.hips->LocalPosition(), stood);
    // Walk moves x by 1 over a clip of one second, so the hips' x and the normalized time are the
    // same number. The clock must have stopped with the pose.
    EXPECT_EQ(animator.CurrentState(0).normalizedTime, std::fmod(stood.x, 1.0f));
    animator.SetEnabled(true);
    animator.StartPlayback();  // nothing was recorded: it holds its pose as well
    rig.Run(0.5f);
    ExpectNear(rig.hips->LocalPosition(), stood);
    animator.StopPlayback();
    rig.Run(0.25f);
    // The walk goes on from where it stood, with none of the time spent disabled or in playback
    // added. The tolerance is wider because the quarter second is a sum of fifteen frames.
    ExpectNear(rig.hips->LocalPosition(), stood + glm::vec3(0.25f, 0, 0), 1e-3f);
}

TEST(Animators, FollowGameTimeOrRealTime) {
    Rig rig(kWalker);
    auto other = rig.app.ActiveScene().CreateNode("menu");
    auto hips = other->AddChild("hips");
    auto unscaled = other->AddComponent<Animator>();
    unscaled->unscaledTime = true;
    unscaled->SetController(rig.animator->Controller());
    rig.animator->SetBool("Moving", true);
    unscaled->SetBool("Moving", true);
    rig.Run(0.1f);
    // From here game time stands still. The first animator stays at the 5 of its 6 frames that
    // moved it, x 0.083, while the unscaled one reaches 17 of 18, x 0.283.
    rig.app.timeScale = 0;
    rig.Run(0.2f);
    EXPECT_NEAR(rig.hips->LocalPosition().x, 0.1f - kFrame, 1e-3f);  // the first frame took the transition
    EXPECT_NEAR(hips->LocalPosition().x, 0.3f - kFrame, 1e-3f);
}

TEST(Animators, TheSameInputGivesTheSamePoseBitForBit) {
    // Each call builds its own application and rig, so the two runs share no state and can differ
    // only if the animation itself does.
    auto pose = [] {
        Rig rig(kWalker);
        std::vector<float> values;
        for (int frame = 0; frame < 200; ++frame) {
            // The inputs change at different periods, 50, 7, 40 and 10 frames, so that fades,
            // speed changes, attacks and partial layer weights overlap in many combinations.
            rig.animator->SetBool("Moving", frame % 50 < 30);
            rig.animator->SetFloat("Speed", 0.5f + static_cast<float>(frame % 7) * 0.3f);
            if (frame % 40 == 0) rig.animator->SetTrigger("Attack");
            rig.animator->SetLayerWeight(1, static_cast<float>(frame % 10) / 10);
            rig.app.Step(1.0 / 60);
            for (const auto& node : {rig.hips, rig.spine, rig.arm}) {
                values.push_back(node->LocalPosition().x);
                values.push_back(node->LocalRotation().x);
                values.push_back(node->LocalRotation().w);
            }
        }
        return values;
    };
    // Compares 200 frames * 3 bones * 3 numbers = 1800 floats for exact equality. A tolerance here
    // would hide small differences between runs.
    EXPECT_EQ(pose(), pose());
}

TEST(Animators, UnknownParametersAndStatesAreWarningsThatCanBeSilenced) {
    Rig rig(kWalker);
    Animator& animator = *rig.animator;
    EXPECT_FALSE(animator.HasParameter("Sit"));
    EXPECT_TRUE(animator.HasParameter(Animator::StringToHash("Moving")));
    EXPECT_EQ(animator.ParameterIds().size(), 4u);
    // The log also holds lines from before this point, so the checks count from here.
    const auto before = test::LoggedLines().size();
    animator.SetTrigger("Sit");
    animator.SetFloat("Moving", 1);  // of the wrong kind
    animator.Play("Fly");
    // One warning for each of the three calls: an unknown trigger, a float given to a bool, and an
    // unknown state.
    EXPECT_EQ(test::LoggedLines().size(), before + 3);
    EXPECT_NE(test::LoggedLines()[before].find("'Sit'"), std::string::npos) << test::LoggedLines()[before];
    animator.SetTrigger("Sit");  // asked again every frame: warned once
    EXPECT_EQ(test::LoggedLines().size(), before + 3);
    animator.logWarnings = false;
    animator.SetTrigger("Sit");
    // Both the state and layer 5 are unknown to this controller of two layers. With warnings off
    // the call must be ignored without a line.
    animator.CrossFade("Fly", 0.1f, 5);
    EXPECT_EQ(test::LoggedLines().size(), before + 3);
    // The refused SetFloat left the bool at its default, and the refused Play and CrossFade left
    // the layer in Idle.
    EXPECT_FALSE(animator.GetBool("Moving"));
    EXPECT_EQ(animator.CurrentState(0).name, "Idle");
}

}  // namespace
}  // namespace anim_test

// Clip events: each fires exactly once, in order, whatever the length of the frame, again on each
// loop, never while the animator is disabled, and a handler may undo its own animator.
#include "animation_fixture.h"
#include "support/log_guard.h"

namespace anim_test {
namespace {

/// "Once" plays A, B and C once; "Loop" fires Top at its start and Mid half way, every 0.5 s.
constexpr const char* kEvents = R"({
    "parameters": {"Go": "trigger"},
    "layers": [{
        "default": "Once",
        "states": {
            "Once": {"clip": {"length": 1, "events": [
                {"time": 0.1, "name": "A"}, {"time": 0.2, "name": "B"}, {"time": 0.3, "name": "C"},
                {"time": 1, "name": "End"}]}},
            "Loop": {"clip": {"length": 0.5, "loop": true, "events": [
                {"time": 0, "name": "Top"}, {"time": 0.25, "name": "Mid"}]}},
            "Strike": {"clip": {"length": 0.5, "events": [{"time": 0.21, "name": "Hit"}, {"time": 0.31, "name": "Step"}]}}
        },
        "transitions": [{"from": "any", "to": "Strike", "when": ["Go"], "fade": 0, "toSelf": true}]
    }]
})";

using Names = std::vector<std::string>;

TEST(AnimationEvents, FireOnceEachAlsoWhenOneLongStepPassesSeveral) {
    for (const float step : {1.0f / 60, 0.25f, 5.0f}) {
        Rig rig(kEvents);
        for (int i = 0; i < 100; ++i)
            rig.animator->Update(step);
        EXPECT_EQ(rig.log->heard, (Names{"A", "B", "C", "End"})) << step;  // the end's own once
    }
}

TEST(AnimationEvents, ALoopFiresItsEventsAgainOnEveryCycleInOrder) {
    Rig rig(kEvents);
    rig.animator->Play("Loop");
    for (int i = 0; i < 54; ++i)
        rig.animator->Update(1.0f / 60);  // 0.9 s: cycles at 0 and 0.5
    EXPECT_EQ(rig.log->heard, (Names{"Top", "Mid", "Top", "Mid"}));
    rig.log->heard.clear();
    rig.animator->Update(2);  // from 0.9 to 2.9: four more cycles in one step
    EXPECT_EQ(rig.log->heard, (Names{"Top", "Mid", "Top", "Mid", "Top", "Mid", "Top", "Mid"}));
}

TEST(AnimationEvents, AStateThatLoopsAClipOfOnePlayFiresItsEndOnEveryCycle) {
    Rig rig(R"({"layers": [{"states": {"Sway": {"loop": true, "clip": {"length": 0.5, "events": [
        {"time": 0, "name": "Top"}, {"time": 0.5, "name": "End"}]}}}}]})");
    for (const float step : {1.0f / 60, 0.3f}) {
        rig.animator->Rebind();
        rig.log->heard.clear();
        for (float played = 0; played < 1.1f; played += step)
            rig.animator->Update(step);
        EXPECT_EQ(rig.log->heard, (Names{"Top", "End", "Top", "End", "Top"})) << step;
    }
}

TEST(AnimationEvents, NoneFireWhileTheAnimatorIsDisabledOrItsNodeInactive) {
    Rig rig(kEvents);
    rig.animator->SetEnabled(false);
    rig.Run(0.5f);
    rig.animator->Update(0.5f);
    rig.animator->SetEnabled(true);
    rig.body->SetActive(false);
    rig.Run(0.5f);
    rig.animator->Update(0.5f);
    EXPECT_TRUE(rig.log->heard.empty());
    rig.body->SetActive(true);
    rig.Run(0.25f);  // the clip stood at its start all along
    EXPECT_EQ(rig.log->heard, (Names{"A", "B"}));

    // A handler that disables its animator stops the rest of its step, for good.
    rig.animator->Play("Once");
    rig.log->heard.clear();
    rig.log->onHeard = [&](const AnimationEvent& event) {
        if (event.name == "A") rig.animator->SetEnabled(false);
    };
    rig.animator->Update(0.5f);
    rig.animator->SetEnabled(true);
    rig.animator->Update(0.5f);
    EXPECT_EQ(rig.log->heard, (Names{"A", "End"}));
}

TEST(AnimationEvents, AHandlerMayRebindItsAnimator) {
    Rig rig(kEvents);
    rig.log->onHeard = [&](const AnimationEvent& event) {
        if (event.name == "A") rig.animator->Rebind();
    };
    rig.animator->Update(0.5f);  // B and C belonged to the play that the rebind ended
    EXPECT_EQ(rig.log->heard, (Names{"A"}));
    rig.log->onHeard = nullptr;
    rig.animator->Update(0.5f);  // the default state from its start
    EXPECT_EQ(rig.log->heard, (Names{"A", "A", "B", "C"}));
}

TEST(AnimationEvents, AHandlerMayDestroyItsAnimatorOrItsNode) {
    for (const bool wholeNode : {false, true}) {
        Rig rig(kEvents);
        rig.log->onHeard = [&](const AnimationEvent& event) {
            if (event.name != "A") return;
            if (wholeNode)
                Destroy(Ref<Object>(rig.body.Get()));
            else
                Destroy(Ref<Object>(rig.animator.Get()));
        };
        for (int i = 0; i < 40; ++i)
            rig.app.Step(0.1);
        EXPECT_FALSE(rig.animator);
        EXPECT_EQ(static_cast<bool>(rig.body), !wholeNode);
        if (!wholeNode) EXPECT_EQ(rig.log->heard, (Names{"A"}));
    }
}

TEST(AnimationEvents, AHandlerThatPlaysAnotherStateEndsTheOldOnesEvents) {
    Rig rig(kEvents);
    rig.log->onHeard = [&](const AnimationEvent& event) {
        if (event.name == "A") rig.animator->Play("Strike");
    };
    rig.animator->Update(0.5f);
    EXPECT_EQ(rig.log->heard, (Names{"A"}));
    rig.animator->Update(0.5f);
    EXPECT_EQ(rig.log->heard, (Names{"A", "Hit", "Step"}));

    // A fade keeps the old state playing while it fades out, and its events with it.
    rig.log->heard.clear();
    rig.log->onHeard = [&](const AnimationEvent& event) {
        if (event.name == "Hit") rig.animator->CrossFade("Once", 0.3f);
    };
    rig.animator->Play("Strike");
    rig.animator->Update(0.25f);
    rig.animator->Update(0.25f);
    EXPECT_EQ(rig.log->heard, (Names{"Hit", "Step", "A", "B"}));
}

TEST(AnimationEvents, ReachHandlersByNameOnTheAnimatorsNodeAndItsEvent) {
    Rig rig(kEvents);
    auto elsewhere = rig.hips->AddComponent<AnimEventLog>();
    Names raised;
    auto subscription = rig.animator->onEvent.Subscribe(
        [&](const AnimationEvent& event) { raised.push_back(std::string(event.name)); });
    rig.animator->SetTrigger("Go");
    rig.Run(0.5f);  // frames 1 to 30: the trigger is taken in the first; the hit lands at 0.21 s
    EXPECT_EQ(rig.log->named, (Names{"Hit@14", "Step@20"}));
    EXPECT_EQ(raised, (Names{"Hit", "Step"}));
    EXPECT_TRUE(elsewhere->heard.empty());  // only the animator's own node hears them

    rig.log->SetEnabled(false);
    rig.animator->SetTrigger("Go");
    rig.Run(0.5f);
    EXPECT_EQ(rig.log->named.size(), 2u);  // a disabled component hears nothing
    EXPECT_EQ(raised.size(), 4u);
}

TEST(AnimationEvents, AHandlerThatThrowsIsLoggedAndTheOthersGoOn) {
    Rig rig(kEvents);
    test::ExpectLoggedError expected("the hit went wrong");
    rig.log->onHeard = [&](const AnimationEvent& event) {
        if (event.name == "A") throw Error("the hit went wrong");
    };
    rig.animator->Update(0.5f);
    EXPECT_EQ(rig.log->heard, (Names{"A", "B", "C"}));
    EXPECT_EQ(expected.Count(), 1);
}

}  // namespace
}  // namespace anim_test

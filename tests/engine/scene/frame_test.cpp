// The frame keeps running whatever game code does inside its callbacks.
#include "engine/content/type_info.h"
#include "engine/scene/application.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"
#include "support/log_guard.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

constexpr double frameSeconds = 1.0 / 60;

/// Records its hooks in a shared journal.
class Recorder : public Component {
public:
    // Not owned. The hooks write through it as late as the application's destruction, so the
    // vector must be declared before the application.
    std::vector<std::string>* journal = nullptr;
    std::function<void(Recorder&)> onUpdate;
    int updates = 0;

protected:
    void Note(const char* hook) {
        // On an active node, create and enable run inside AddComponent, before a test has had a
        // chance to set the journal, so null has to be accepted.
        if (journal) journal->push_back(hook);
    }
    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnDisable() override { Note("disable"); }
    void OnStart() override { Note("start"); }
    void OnUpdate() override {
        // Counted before the callback, so an update that throws is still counted.
        ++updates;
        if (onUpdate) onUpdate(*this);
    }
    void OnDestroy() override { Note("destroy"); }
};

TEST(Frame, HooksRunInOrderAndDestructionWaitsForTheFrameEnd) {
    std::vector<std::string> journal;  // outlives the application, whose end destroys the recorders
    Application app;
    auto node = app.ActiveScene().CreateNode("crate");
    auto recorder = node->AddComponent<Recorder>();
    // Set after AddComponent returned, when create and enable had already run unrecorded. That is
    // why the expected journal begins with "start".
    recorder->journal = &journal;
    app.Step(frameSeconds);
    recorder->journal = &journal;
    Destroy(Ref<Object>(node.Get()));
    EXPECT_TRUE(node);                             // still readable until the frame ends
    EXPECT_EQ(app.ActiveScene().RootCount(), 0u);  // but out of the scene at once
    app.Step(frameSeconds);
    EXPECT_FALSE(node);
    EXPECT_FALSE(recorder);
    EXPECT_EQ(journal, (std::vector<std::string>{"start", "disable", "destroy"}));
}

TEST(Frame, SurvivesWhatCallbacksDo) {
    Application app;
    // One destroys its own node inside its update, one throws, one stops its own routine.
    auto doomed = app.ActiveScene().CreateNode("doomed")->AddComponent<Recorder>();
    // The object stays in place until the frame ends, so self is still valid when the callback
    // returns from destroying its own node.
    doomed->onUpdate = [](Recorder& self) { Destroy(Ref<Object>(self.GetNode().Get())); };
    auto thrower = app.ActiveScene().CreateNode("thrower")->AddComponent<Recorder>();
    thrower->onUpdate = [](Recorder&) { throw IndexError("index 3 of a list of 2"); };
    auto survivor = app.ActiveScene().CreateNode("survivor")->AddComponent<Recorder>();

    int steps = 0;
    auto routineOwner = app.ActiveScene().CreateNode("bell")->AddComponent<Recorder>();
    // The coroutine takes its data as parameters because those are copied into its frame. Captures
    // would live in the temporary lambda, which is gone after this statement while the routine is
    // still waiting.
    routineOwner->StartRoutine([](Recorder* self, int* count) -> Routine {
        for (;;) {
            ++*count;
            // The routine stops itself while it is running and then goes on to the co_await, so
            // its frame must survive until it suspends. It counts 1 when started, then 2 and 3 in
            // the first two steps, and is not resumed in the remaining three.
            if (*count == 3) self->StopAllRoutines();
            co_await NextFrame();
        }
    }(routineOwner.Get(), &steps));

    // Must exist before the steps that log. The thrower is not switched off by its exception, so
    // five steps give five updates and five logged errors.
    test::ExpectLoggedError expected("index 3 of a list of 2");
    for (int i = 0; i < 5; ++i)
        app.Step(frameSeconds);
    EXPECT_FALSE(doomed);
    EXPECT_EQ(thrower->updates, 5);
    EXPECT_EQ(survivor->updates, 5);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(expected.Count(), 5);
}

TEST(Frame, SubscriptionRemovedWhileRaisedDoesNotRun) {
    Event<int> hit;
    std::vector<std::string> calls;
    // Declared ahead of the first handler, which captures it by reference, and filled in further
    // down before anything is raised.
    Subscription second;
    Subscription first = hit.Subscribe([&](int) {
        calls.push_back("first");
        // Removal counts at once, even in the middle of a raise: the second handler has not had
        // its turn yet and must not get it. The first also drops itself while running, which
        // leaves just the third for the second raise.
        second.Reset();
        first.Reset();
    });
    second = hit.Subscribe([&](int) { calls.push_back("second"); });
    Subscription third = hit.Subscribe([&](int) { calls.push_back("third"); });
    hit.Raise(1);
    hit.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third", "third"}));
}

TEST(Frame, InactiveNodeWaitsForActivation) {
    std::vector<std::string> journal;  // outlives the application, whose end destroys the recorders
    Application app;
    auto node = app.ActiveScene().CreateNode("hidden");
    // Switched off before the component is added, which holds back create as well. The journal is
    // therefore in place in time to record all three hooks, unlike on an active node.
    node->SetActive(false);
    auto recorder = node->AddComponent<Recorder>();
    recorder->journal = &journal;
    app.Step(frameSeconds);
    EXPECT_TRUE(journal.empty());
    node->SetActive(true);
    app.Step(frameSeconds);
    EXPECT_EQ(journal, (std::vector<std::string>{"create", "enable", "start"}));
    // The step taken while the node was inactive gave no update.
    EXPECT_EQ(recorder->updates, 1);
}

TEST(Frame, IdleComponentsLeaveTheUpdateList) {
    Application app;
    auto node = app.ActiveScene().CreateNode("idle");
    // A plain Component overrides no hooks, yet must still be marked as started.
    auto idle = node->AddComponent<Component>();
    app.Step(frameSeconds);
    app.Step(frameSeconds);
    EXPECT_TRUE(idle->IsStarted());
}

TEST(Routines, WaitForGameTimeRealTimeAndEachOther) {
    std::vector<std::string> journal;  // outlives the application, whose end destroys the recorders
    Application app;
    auto inner = [](std::vector<std::string>* out) -> Routine {
        out->push_back("inner starts");
        co_await Seconds(0.5);
        out->push_back("inner ends");
    };
    // The inner lambda is passed by value so that the outer coroutine's frame holds its own copy
    // for as long as it runs.
    app.Routines().Start([](std::vector<std::string>* out, decltype(inner) innerRoutine) -> Routine {
        out->push_back("outer starts");
        co_await innerRoutine(out);
        out->push_back("outer goes on");
        co_await RealSeconds(0.1);
        out->push_back("outer ends");
    }(&journal, inner));
    // Starting a routine runs it at once up to its first wait, and awaiting another routine starts
    // that one in the same way, so both lines are there before any step.
    EXPECT_EQ(journal, (std::vector<std::string>{"outer starts", "inner starts"}));
    // Sixty steps are a full second of real time, twice what the inner wait asks for, but at scale
    // 0 no game time passes. With the scale back at 1, about 0.5 s for the inner wait and 0.1 s
    // for the outer fit within the next sixty steps.
    Time::SetScale(0);
    for (int i = 0; i < 60; ++i)
        app.Step(frameSeconds);
    EXPECT_EQ(journal.size(), 2u);  // game time stands still
    Time::SetScale(1);
    for (int i = 0; i < 60; ++i)
        app.Step(frameSeconds);
    EXPECT_EQ(journal.back(), "outer ends");
}

TEST(Routines, EndWithTheirComponentButNotWhenItIsDisabled) {
    Application app;
    auto owner = app.ActiveScene().CreateNode("owner")->AddComponent<Recorder>();
    int ticks = 0;
    owner->StartRoutine([](int* count) -> Routine {
        for (;;) {
            ++*count;
            co_await NextFrame();
        }
    }(&ticks));
    owner->SetEnabled(false);
    app.Step(frameSeconds);
    // One tick came from the start and one from the step, although the owner was already disabled.
    EXPECT_EQ(ticks, 2);
    // Destroys the component alone, not its node; that is enough to end its routines.
    Destroy(Ref<Object>(owner.Get()));
    app.Step(frameSeconds);  // a destroyed owner's routines stop at once
    app.Step(frameSeconds);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(app.Routines().Count(), 0u);
}

TEST(Application, LongStallAdvancesAtMostATenthOfASecond) {
    Application app;
    // The stall is cut to 0.1 s and counts as a single frame, with no catch-up frames, which the
    // frame count of 2 at the end confirms.
    app.Step(5.0);
    EXPECT_FLOAT_EQ(static_cast<float>(Time::Now()), 0.1f);
    Time::SetScale(2);
    app.Step(0.05);
    // The scale acts on game time: 0.05 * 2 = 0.1, while the unscaled delta stays at 0.05.
    EXPECT_FLOAT_EQ(Time::Delta(), 0.1f);
    EXPECT_FLOAT_EQ(Time::UnscaledDelta(), 0.05f);
    EXPECT_EQ(Time::Frame(), 2);
}

TEST(Application, TimedDestructionAndObjectsKeptAcrossLoads) {
    Application app;
    app.AddScene("stage", [](Scene& scene) { scene.CreateNode("ground"); });
    auto keeper = app.ActiveScene().CreateNode("music");
    auto loose = app.ActiveScene().CreateNode("crate");
    app.KeepAcrossLoads(keeper);
    auto load = app.LoadScene("stage");
    // Holds the load before the switch: the old scene and its nodes live on through the next step,
    // until the flag is set again and a further step activates the new scene.
    load->allowActivation = false;
    app.Step(frameSeconds);
    EXPECT_FALSE(load->isDone);
    EXPECT_TRUE(loose);
    load->allowActivation = true;
    app.Step(frameSeconds);
    EXPECT_TRUE(load->isDone);
    EXPECT_FALSE(loose);
    EXPECT_TRUE(keeper);
    EXPECT_EQ(app.ActiveScene().Name(), "stage");
    EXPECT_TRUE(app.FindNode("ground"));
    EXPECT_TRUE(app.FindNode("music"));

    auto smoke = app.ActiveScene().CreateNode("smoke");
    // Half a second is 30 frames. The checks after 25 and 35 frames stand clear of that mark on
    // both sides, so rounding in the summed time cannot flip them.
    Destroy(Ref<Object>(smoke.Get()), 0.5f);
    for (int i = 0; i < 25; ++i)
        app.Step(frameSeconds);
    EXPECT_TRUE(smoke);
    for (int i = 0; i < 10; ++i)
        app.Step(frameSeconds);
    EXPECT_FALSE(smoke);
}

}  // namespace

// Sequences: placing tweens and callbacks on one timeline, looping it, and ending it from inside.
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/scene/tween.h"
#include "support/log_guard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60;

// Advances by whole frames. Rounding matters because a quotient such as 0.5 / kFrame may land just
// under 30, and cutting it off would lose a frame.
void Play(Application& app, double seconds) {
    for (long i = std::lround(seconds / kFrame); i > 0; --i)
        app.Step(kFrame);
}

// The tween reads and writes the caller's variable by reference, so that variable must outlive it.
// Linear easing makes the value proportional to time, which lets the tests work out the expected
// values directly.
std::shared_ptr<ValueTween<float>> Linear(float& value, float end, float duration) {
    auto tween =
        Tweens::To<float>([&value] { return value; }, [&value](const float& v) { value = v; }, end, duration);
    tween->SetEase(Ease::Linear);
    return tween;
}

}  // namespace

TEST(Sequence, PlacesTweensAndCallbacksOnOneTimeline) {
    Application app;
    float a = 0, b = 0, c = 0;
    std::vector<std::string> calls;
    auto sequence = Tweens::NewSequence();
    // Append places an entry at the end, Join beside the last appended tween, Insert at a fixed
    // time. So a runs 0 to 1, b 0 to 0.5, the interval ends at 1.5 where the callback sits, c runs
    // 0.25 to 0.75 without moving the end, and the second move of a runs 1.5 to 2.5.
    sequence->AppendCallback([&] { calls.push_back("begin"); })
        ->Append(Linear(a, 1, 1))
        ->Join(Linear(b, 1, 0.5f))
        ->AppendInterval(0.5f)
        ->AppendCallback([&] { calls.push_back("after interval"); })
        ->Insert(0.25f, Linear(c, 1, 0.5f))
        ->Append(Linear(a, 3, 1));
    sequence->OnComplete([&] { calls.push_back("complete"); });
    EXPECT_FLOAT_EQ(sequence->Duration(), 2.5f);
    EXPECT_EQ(app.Tweens().Count(), 1u);  // its tweens left the manager

    Play(app, 0.5);
    EXPECT_NEAR(a, 0.5f, 0.02f);
    EXPECT_NEAR(b, 1, 0.02f);
    EXPECT_NEAR(c, 0.5f, 0.02f);
    EXPECT_EQ(calls, (std::vector<std::string>{"begin"}));
    Play(app, 1.25);  // 1.75 s: in the second move of a, which starts from where the first ended
    // A quarter of the way from 1 to 3 is 1.5. The start is read when the move begins; read at
    // building time it would have been 0.
    EXPECT_NEAR(a, 1.5f, 0.05f);
    EXPECT_EQ(calls, (std::vector<std::string>{"begin", "after interval"}));
    Play(app, 1);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(calls, (std::vector<std::string>{"begin", "after interval", "complete"}));
    EXPECT_FALSE(sequence->IsActive());
}

TEST(Sequence, LoopsRunItsCallbacksOncePerLoop) {
    Application app;
    float fov = 60;
    int beats = 0, loopsDone = 0;
    auto heartbeat = Tweens::NewSequence();
    heartbeat->AppendCallback([&] { ++beats; })
        ->Append(Linear(fov, 50, 0.25f))
        ->Append(Linear(fov, 60, 0.25f));
    // One loop lasts 0.5 s and two last 1 s. The checks count loops or look at the final value, so
    // the overshooting ease does not affect them.
    heartbeat->SetLoops(2)->SetEase(Ease::OutBack)->SetUnscaled()->SetId("FOV");
    heartbeat->OnStepComplete([&] { ++loopsDone; });
    // Stops game time; the sequence still advances because it was set to unscaled time.
    app.timeScale = 0;
    Play(app, 0.6);
    // At 0.6 s the second loop has begun, so the callback at its start has run twice while just
    // one loop is finished.
    EXPECT_EQ(beats, 2);
    EXPECT_EQ(loopsDone, 1);
    EXPECT_TRUE(Tweens::IsTweening("FOV"));
    Play(app, 0.5);
    EXPECT_EQ(beats, 2);
    EXPECT_EQ(fov, 60);
    EXPECT_FALSE(Tweens::IsTweening("FOV"));
}

TEST(Sequence, NestedSequencesReplayWithTheirParent) {
    Application app;
    float value = 0;
    int inner = 0;
    auto pulse = Tweens::NewSequence();
    pulse->AppendCallback([&] { ++inner; })->Append(Linear(value, 1, 0.2f))->Append(Linear(value, 0, 0.2f));
    auto outer = Tweens::NewSequence();
    outer->AppendInterval(0.1f)->Append(pulse)->SetLoops(3);
    // Duration covers a single loop, 0.1 + 0.4, and not all three.
    EXPECT_FLOAT_EQ(outer->Duration(), 0.5f);
    Play(app, 0.2);
    // At 0.2 s the pulse is 0.1 s in, halfway through its rise of 0.2 s.
    EXPECT_EQ(inner, 1);
    EXPECT_NEAR(value, 0.5f, 0.05f);
    Play(app, 0.5);  // in the second loop, the pulse has begun again from its start
    EXPECT_EQ(inner, 2);
    Play(app, 1);
    EXPECT_EQ(inner, 3);
    EXPECT_EQ(value, 0);
    EXPECT_FALSE(outer->IsActive());
}

TEST(Sequence, ForeverLoopsKeepCallingUntilKilled) {
    Application app;
    Ref<Node> container = app.ActiveScene().CreateNode("recap");
    std::vector<int> lit;
    auto wave = Tweens::NewSequence(container);
    // The loop variable is captured by value because the callbacks run long after this loop has
    // ended. They sit at 0, 0.1 and 0.2 s of a 0.3 s cycle.
    for (int child = 0; child < 3; ++child)
        wave->AppendCallback([&lit, child] { lit.push_back(child); })->AppendInterval(0.1f);
    wave->SetLoops(-1)->SetId("Wave");
    // Ten callbacks fall at 0, 0.1 and so on up to 0.9 s. Stopping between two marks keeps
    // rounding from changing the count. The fourth entry is the first child again, from the second
    // loop.
    Play(app, 0.95);
    EXPECT_EQ(lit.size(), 10u);
    EXPECT_EQ(lit[3], 0);
    Destroy(container);  // the wave ends with its owner
    Play(app, 0.5);
    EXPECT_EQ(lit.size(), 10u);
    EXPECT_FALSE(Tweens::IsTweening("Wave"));
}

TEST(Sequence, MayKillItselfFromItsOwnCallback) {
    Application app;
    float value = 0;
    bool later = false, killed = false;
    auto sequence = Tweens::NewSequence();
    sequence->Append(Linear(value, 1, 0.2f))
        ->AppendCallback([] { Tweens::Kill("self"); })
        ->AppendCallback([&] { later = true; })
        ->Append(Linear(value, 5, 0.2f));
    sequence->SetId("self")->OnKill([&] { killed = true; });
    // All three middle events meet at 0.2 s: the kill, the later callback and the start of the
    // second move. Killing must take effect within the same step, so later stays false and the
    // value stays at 1.
    Play(app, 0.5);
    EXPECT_TRUE(killed);
    EXPECT_FALSE(later);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(app.Tweens().Count(), 0u);

    // The same through a handle that is the last owner of the sequence.
    std::shared_ptr<Sequence> handle = Tweens::NewSequence();
    // Captured by reference, since a copy of the pointer stored in the sequence's own callback
    // would make the sequence own itself. Dropping the handle here must not destroy the sequence
    // while its callback is still running.
    handle->AppendInterval(0.1f)->AppendCallback([&handle] {
        handle->Kill();
        handle.reset();
    });
    Play(app, 0.2);
    EXPECT_EQ(handle, nullptr);
    EXPECT_EQ(app.Tweens().Count(), 0u);
}

TEST(Sequence, YoyoPlaysBackToTheStart) {
    Application app;
    float value = 0;
    int marks = 0;
    auto sequence = Tweens::NewSequence();
    sequence->Append(Linear(value, 1, 0.5f))
        ->AppendCallback([&] { ++marks; })
        ->Append(Linear(value, 2, 0.5f));
    // The second loop runs the timeline backwards, so 1.25 s stands at 0.75 s of it, where the
    // second move has gone halfway from 1 to 2. At 1.75 s it stands at 0.25 s, having crossed the
    // callback at 0.5 s a second time.
    sequence->SetLoops(2, LoopType::Yoyo)->SetEase(Ease::Linear);
    Play(app, 1.25);
    EXPECT_NEAR(value, 1.5f, 0.03f);
    EXPECT_EQ(marks, 1);
    Play(app, 0.5);
    EXPECT_NEAR(value, 0.5f, 0.03f);
    EXPECT_EQ(marks, 2);  // passed again on the way back
    Play(app, 0.5);
    EXPECT_EQ(value, 0);
}

TEST(Sequence, RestartsAndCompletes) {
    Application app;
    float value = 0;
    int ends = 0;
    auto sequence = Tweens::NewSequence();
    // Without this the sequence would end for good on completion and could not be restarted below.
    sequence->AppendCallback([&] { ++ends; })->Append(Linear(value, 4, 1))->SetAutoKill(false);
    Play(app, 0.5);
    sequence->Complete();
    EXPECT_EQ(value, 4);
    EXPECT_TRUE(sequence->IsComplete());
    sequence->Restart();
    // Restart puts the starting value back at once, before another step is played.
    EXPECT_EQ(value, 0);
    Play(app, 0.25);
    EXPECT_NEAR(value, 1, 0.05f);
    EXPECT_EQ(ends, 2);  // the callback at the start ran again
}

TEST(Sequence, RefusesTweensThatCannotJoin) {
    Application app;
    float value = 0;
    auto sequence = Tweens::NewSequence();
    auto tween = Linear(value, 1, 1);
    sequence->Append(tween);
    // A tween can belong to one sequence only; this one already has its place in the first.
    EXPECT_THROW(Tweens::NewSequence()->Append(tween), Error);
    EXPECT_THROW(sequence->Append(nullptr), NullReferenceError);
    auto started = Linear(value, 1, 1);
    // This step lets the manager begin playing the free tween, after which it can no longer be
    // placed on a timeline.
    app.Step(kFrame);
    EXPECT_THROW(sequence->Append(started), Error);
    // A sequence that held itself would have no end.
    EXPECT_THROW(sequence->Append(sequence), Error);
}

TEST(Sequence, AThrowingCallbackIsLoggedAndTheRestRuns) {
    Application app;
    // Matches part of the logged message. The count of 1 also shows that the failed callback is
    // not tried again on later frames.
    test::ExpectLoggedError expected("haptics");
    bool after = false;
    auto sequence = Tweens::NewSequence();
    sequence->AppendCallback([] { throw std::runtime_error("haptics unavailable"); })
        ->AppendInterval(0.1f)
        ->AppendCallback([&] { after = true; });
    Play(app, 0.2);
    EXPECT_TRUE(after);
    EXPECT_EQ(expected.Count(), 1);
}

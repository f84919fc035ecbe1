// Tweens of values and nodes: timing, delays, targets, control and callbacks.
#include "engine/scene/tween.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "support/log_guard.h"

#include <gtest/gtest.h>
#include <boost/describe/enumerators.hpp>
#include <boost/mp11/algorithm.hpp>

#include <cmath>
#include <stdexcept>

using namespace engine;

namespace {

// One step of a 60 Hz screen. A sixtieth is not exact in binary, so summed steps may land a hair
// off a round time; that is why checks of an end play a few frames past it.
constexpr double kFrame = 1.0 / 60;

void Frames(Application& app, int count) {
    for (int i = 0; i < count; ++i)
        app.Step(kFrame);
}
/// Runs whole frames for about this long.
void Play(Application& app, double seconds) {
    // Rounds rather than truncates, since the division may come out just under a whole number:
    // 0.55 s must give 33 frames, not 32.
    Frames(app, static_cast<int>(std::lround(seconds / kFrame)));
}

/// A plain value with a tween's getter and setter.
struct Value {
    // The getter and setter reach this field through `this`, so a Value must neither move nor go
    // out of scope while the application still steps a tween made from it.
    float value = 0;
    std::shared_ptr<ValueTween<float>> To(float end, float duration) {
        return Tweens::To<float>([this] { return value; }, [this](const float& v) { value = v; }, end,
                                 duration);
    }
};

}  // namespace

TEST(Tween, ReachesItsEndOnceWithCallbacksInOrder) {
    Application app;
    Value x;
    std::vector<std::string> calls;
    int updates = 0;
    x.To(10, 1)
        ->SetEase(Ease::Linear)
        ->OnStart([&] { calls.push_back("start"); })
        ->OnUpdate([&] { ++updates; })
        ->OnComplete([&] { calls.push_back("complete"); })
        ->OnKill([&] { calls.push_back("kill"); });
    // 30 frames are half of the linear second, so the value stands near 5.
    Play(app, 0.5);
    EXPECT_NEAR(x.value, 5, 0.01f);
    // Six frames beyond the end. The end value is compared exactly, and the three calls must each
    // have come once, the kill last because a tween that completes is killed by default.
    Play(app, 0.6);
    EXPECT_EQ(x.value, 10);
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "complete", "kill"}));
    // Exactly on the end, whatever the rounding: -82.99 + (65.92 - -82.99) is not 65.92 in floats.
    x.value = -82.9911575f;
    x.To(65.9206696f, 0.1f);
    // The value must land on the given end itself, so the last step cannot be computed as start
    // plus difference.
    Play(app, 0.2);
    EXPECT_EQ(x.value, 65.9206696f);
    // The counter belongs to the first tween, which lives one second and so updates on about 60
    // frames; the second tween has no callbacks.
    EXPECT_GE(updates, 60);
    EXPECT_EQ(app.Tweens().Count(), 0u);
}

TEST(Tween, ADelayedTweenCountsAsRunningAndReadsItsStartWhenTheDelayEnds) {
    Application app;
    Value x;
    x.To(10, 1)->SetDelay(0.5f)->SetId("fade")->SetEase(Ease::Linear);
    Play(app, 0.25);
    EXPECT_TRUE(Tweens::IsTweening("fade"));
    EXPECT_EQ(x.value, 0);
    x.value = 6;  // set while waiting: the tween starts from here
    // One second has passed in all: 0.5 s of delay and half of the tween. From 6 to 10 that gives
    // 8; a start read when the tween was made would give 5 instead.
    Play(app, 0.75);
    EXPECT_NEAR(x.value, 8, 0.05f);
    Play(app, 1);
    EXPECT_EQ(x.value, 10);
    EXPECT_FALSE(Tweens::IsTweening("fade"));
}

TEST(Tween, LengthZeroAppliesAtOnce) {
    Application app;
    Value x;
    int completed = 0;
    x.To(4, 0)->OnComplete([&] { ++completed; });
    // At scale zero a step brings no scaled time, so the tween must complete without any time
    // passing.
    app.timeScale = 0;
    app.Step(kFrame);
    EXPECT_EQ(x.value, 4);
    EXPECT_EQ(completed, 1);
    // The delay below runs on scaled time, so the clock has to go again.
    app.timeScale = 1;
    EXPECT_EQ(app.Tweens().Count(), 0u);
    // With a delay it waits like any other.
    x.To(9, 0)->SetDelay(0.1f);
    // No frame has run yet, and the delay keeps even a tween of length zero from setting its
    // value.
    EXPECT_EQ(x.value, 4);
    Play(app, 0.2);
    EXPECT_EQ(x.value, 9);
}

TEST(Tween, EndsWithItsTarget) {
    Application app;
    Ref<Node> crate = app.ActiveScene().CreateNode("crate");
    bool completed = false, killed = false;
    // A destroyed target kills the tween without completing it: the kill callback is heard, the
    // completion callback is not.
    Tweens::LocalMove(crate, {0, 0, 10}, 1)->OnComplete([&] { completed = true; })->OnKill([&] {
        killed = true;
    });
    Value other;
    // The getter and setter of this tween know nothing of the crate; the target alone ties its
    // life to the node.
    other.To(1, 1)->SetTarget(crate);  // a plain value owned by the node
    Play(app, 0.5);
    EXPECT_TRUE(Tweens::IsTweening(crate));
    Destroy(crate);
    app.Step(kFrame);
    EXPECT_FALSE(crate);
    // Long enough for both tweens to have ended had they gone on. The value staying below 1 shows
    // that the second one stopped midway.
    Play(app, 1);
    EXPECT_FALSE(completed);
    EXPECT_TRUE(killed);
    EXPECT_LT(other.value, 1);
    EXPECT_EQ(app.Tweens().Count(), 0u);
}

TEST(Tween, ACallbackMayDestroyItsOwnTarget) {
    Application app;
    Ref<Node> coin = app.ActiveScene().CreateNode("coin");
    int spins = 0;
    Tweens::LocalRotateEuler(coin, {0, 360, 0}, 2)->OnUpdate([&] { ++spins; });
    // The shared pointer keeps the tween object readable after the manager has dropped it, which
    // the IsActive check below needs.
    auto fly = Tweens::LocalMove(coin, {0, 5, 0}, 0.2f);
    fly->OnComplete([coin] { Destroy(coin); });
    Play(app, 0.5);
    EXPECT_FALSE(coin);
    EXPECT_FALSE(fly->IsActive());
    // The move lasts 0.2 s, or 12 frames, and two more are allowed for rounding and for the order
    // of the tweens within a frame. A spin that outlived the coin would reach about 30 updates in
    // this half second.
    EXPECT_LE(spins, 14);  // the spin ended with the coin
    EXPECT_EQ(app.Tweens().Count(), 0u);
}

TEST(Tween, ACallbackMayReplaceItselfWhileItRuns) {
    // What the running callback holds must live until it returns.
    struct Sentinel {
        // The flag lies outside the sentinel, so it can still be read after the sentinel is
        // destroyed.
        explicit Sentinel(bool* gone) : gone(gone) {}
        ~Sentinel() { *gone = true; }
        bool* gone;
    };
    Application app;
    Value chest;
    auto open = chest.To(1, 0.1f);
    // Starts as true so that the test also fails when the callback never runs.
    bool gone = false, goneWhileRunning = true;
    // The closure carries the sentinel, so the flag tells when the last copy of the closure is
    // gone. The tween is captured as a plain pointer: a shared one would make the tween own itself
    // through its own callback.
    open->OnComplete(
        [sentinel = std::make_shared<Sentinel>(&gone), tween = open.get(), &gone, &goneWhileRunning] {
            // Both addresses are copied to the stack first. The captures live inside the closure,
            // and reading them after the replacement would be invalid if the replacement destroyed
            // it.
            bool* flag = &gone;
            bool* seen = &goneWhileRunning;
            tween->OnComplete({});
            *seen = *flag;
        });
    Play(app, 0.2);
    EXPECT_FALSE(goneWhileRunning);
    EXPECT_TRUE(gone);
}

TEST(Tween, IsFoundAndKilledByIdOrTarget) {
    Application app;
    Ref<Node> door = app.ActiveScene().CreateNode("door");
    Ref<Node> gate = app.ActiveScene().CreateNode("gate");
    Value x;
    // Two tweens may share an id, and even the same value; killing by id takes both and returns
    // how many it ended.
    x.To(1, 1)->SetId("pulse");
    x.To(1, 1)->SetId("pulse");
    // This tween can be found by its id and by its node. Killing it through the node must make the
    // id read as gone too.
    Tweens::Scale(door, 2, 1)->SetId("grow");
    Tweens::Scale(gate, 2, 1);
    EXPECT_TRUE(Tweens::IsTweening(door));
    EXPECT_EQ(Tweens::Kill("pulse"), 2);
    EXPECT_FALSE(Tweens::IsTweening("pulse"));
    // No frame runs between this call and the check, so the jump to scale 2 happens inside the
    // kill.
    EXPECT_EQ(Tweens::KillTarget(door, true), 1);  // completing: the scale jumps to its end
    EXPECT_EQ(door->LocalScale(), glm::vec3(2));
    EXPECT_FALSE(Tweens::IsTweening("grow"));
    EXPECT_TRUE(Tweens::IsTweening(gate));
    EXPECT_EQ(Tweens::Kill("nothing"), 0);
    // The gate's tween had neither the id nor the target that was killed, so it still runs to its
    // end.
    Play(app, 1.1);
    EXPECT_EQ(gate->LocalScale(), glm::vec3(2));
}

TEST(Tween, PausesRestartsAndCompletes) {
    Application app;
    Value x;
    int completed = 0;
    auto tween = x.To(10, 1);
    // Without turning auto kill off the tween would be killed on reaching its end, and the restart
    // below would have nothing to restart.
    tween->SetEase(Ease::Linear)->SetAutoKill(false)->OnComplete([&] { ++completed; });
    Play(app, 0.5);
    tween->Pause();
    const float paused = x.value;
    // The paused second must not count: after Play the tween still needs its remaining half
    // second, which the next 0.6 s covers.
    Play(app, 1);
    EXPECT_EQ(x.value, paused);
    EXPECT_TRUE(tween->IsActive());
    tween->Play();
    Play(app, 0.6);
    EXPECT_EQ(x.value, 10);
    EXPECT_TRUE(tween->IsComplete());
    EXPECT_TRUE(tween->IsActive());  // kept: no auto kill
    // The value returns to the start within the call, before any frame. A quarter of the linear
    // second then gives 2.5.
    tween->Restart();
    EXPECT_EQ(x.value, 0);
    Play(app, 0.25);
    EXPECT_NEAR(x.value, 2.5f, 0.1f);
    tween->Complete(false);
    EXPECT_EQ(x.value, 10);
    EXPECT_EQ(completed, 1);  // the second completion asked for no callbacks
    tween->Kill();
    EXPECT_FALSE(tween->IsActive());
}

TEST(Tween, ScaledTimeStopsAtScaleZeroAndUnscaledGoesOn) {
    Application app;
    Value scaled, unscaled;
    scaled.To(1, 1)->SetEase(Ease::Linear);
    unscaled.To(1, 1)->SetEase(Ease::Linear)->SetUnscaled();
    app.timeScale = 0;
    // With no scaled time one tween stays at 0, while the unscaled one gets its half second.
    Play(app, 0.5);
    EXPECT_EQ(scaled.value, 0);
    EXPECT_NEAR(unscaled.value, 0.5f, 0.02f);
    app.timeScale = 2;
    // A quarter second at double speed is half a second of tween time, so the scaled value reaches
    // 0.5 although it stood still before.
    Play(app, 0.25);
    EXPECT_NEAR(scaled.value, 0.5f, 0.02f);
}

TEST(Tween, LoopsRestartYoyoAndAddUp) {
    Application app;
    Value restart, yoyo, incremental, forever;
    int steps = 0;
    restart.To(1, 1)->SetEase(Ease::Linear)->SetLoops(2)->OnStepComplete([&] { ++steps; });
    yoyo.To(1, 1)->SetEase(Ease::Linear)->SetLoops(2, LoopType::Yoyo);
    incremental.To(1, 1)->SetEase(Ease::Linear)->SetLoops(3, LoopType::Incremental);
    forever.To(1, 0.5f)->SetLoops(-1)->SetId("forever");
    // Each tween is halfway through its second loop: one again up from 0 to 0.5, one back down
    // from 1 to 0.5, and one up from 1, where its first loop ended, to 1.5.
    Play(app, 1.5);
    EXPECT_NEAR(restart.value, 0.5f, 0.02f);
    EXPECT_NEAR(yoyo.value, 0.5f, 0.02f);
    EXPECT_NEAR(incremental.value, 1.5f, 0.02f);
    Play(app, 1.6);
    EXPECT_EQ(restart.value, 1);
    // Two loops give one step callback: it marks the change to a next loop, and the end of the
    // last loop does not count as one.
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(yoyo.value, 0);
    EXPECT_EQ(incremental.value, 3);
    // A loop count of -1 has no end: after 13.1 s, about 26 rounds of half a second, the tween
    // still runs and has to be killed.
    Play(app, 10);
    EXPECT_TRUE(Tweens::IsTweening("forever"));
    Tweens::Kill("forever");
    EXPECT_FALSE(Tweens::IsTweening("forever"));
}

TEST(Tween, AThrowingCallbackIsLoggedAndTheTweenGoesOn) {
    Application app;
    test::ExpectLoggedError expected("kaboom");
    Value x;
    bool completed = false;
    // An exception from a callback is logged and the tween still completes. The number of log
    // entries depends on how many updates ran, so the check asks for at least one.
    x.To(1, 0.1f)->OnUpdate([] { throw std::runtime_error("kaboom"); })->OnComplete([&] {
        completed = true;
    });
    Play(app, 0.2);
    EXPECT_TRUE(completed);
    EXPECT_GT(expected.Count(), 0);
}

TEST(Tween, ATweenWhoseWorkThrowsIsLoggedAndKilled) {
    Application app;
    test::ExpectLoggedError expected("no such slider");
    int sets = 0;
    // Here the setter throws, not a callback. The tween cannot do its work, so it is killed at the
    // first failure: one set and one log entry, although 30 frames are played.
    Tweens::To<float>([] { return 0.0f; },
                      [&](const float&) {
                          ++sets;
                          throw std::runtime_error("no such slider");
                      },
                      1, 1);
    Play(app, 0.5);
    EXPECT_EQ(sets, 1);
    EXPECT_EQ(expected.Count(), 1);
    EXPECT_EQ(app.Tweens().Count(), 0u);
}

TEST(Tween, EasesStartAtZeroAndEndAtOne) {
    // Walks the described enumerators at compile time, so an ease added to that description is
    // tested without a change here.
    boost::mp11::mp_for_each<boost::describe::describe_enumerators<Ease>>([](auto entry) {
        EXPECT_EQ(Evaluate(entry.value, 0), 0) << entry.name;
        EXPECT_EQ(Evaluate(entry.value, 1), 1) << entry.name;
        // Values just inside the ends must lie near them too. This catches a curve that jumps at
        // its ends, which the two exact checks above would let through.
        EXPECT_NEAR(Evaluate(entry.value, 0.001f), 0, 0.05f) << entry.name;
        EXPECT_NEAR(Evaluate(entry.value, 0.999f), 1, 0.05f) << entry.name;
    });
    // The back eases leave the range from 0 to 1 on purpose, so code that takes an eased value
    // must not rely on that range.
    EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1);
    EXPECT_LT(Evaluate(Ease::InBack, 0.2f), 0);
    EXPECT_FLOAT_EQ(Evaluate(Ease::InOutQuad, 0.5f), 0.5f);
    EXPECT_LT(Evaluate(Ease::InQuad, 0.5f), Evaluate(Ease::Linear, 0.5f));

    Application app;
    Value x;
    // The curve already reaches 1 at half time, so the value is near 10 there, where a linear ease
    // would give 5.
    x.To(10, 1)->SetEase(Curve({{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 1, 0, 0}}));
    Play(app, 0.5);
    EXPECT_NEAR(x.value, 10, 0.1f);
}

TEST(Tween, NodeTweensMoveTurnAndScale) {
    Application app;
    Ref<Node> parent = app.ActiveScene().CreateNode("parent");
    // The offset makes world and local space differ: the world target (0, 0, 5) is (-100, 0, 5)
    // locally, so a mix-up of the two would show.
    parent->SetLocalPosition({100, 0, 0});
    Ref<Node> node = parent->AddChild("node");
    Tweens::Move(node, {0, 0, 5}, 0.5f);
    Tweens::Scale(node, {1, 2, 3}, 0.5f);
    // A turn of 360 degrees ends in the rotation it began with. Blending from one rotation to the
    // other would not move at all, so the angles themselves have to be tweened.
    Tweens::LocalRotateEuler(node, {0, 360, 0}, 1)->SetEase(Ease::Linear);
    Play(app, 0.5);
    EXPECT_NEAR(glm::length(node->WorldPosition() - glm::vec3(0, 0, 5)), 0, 1e-3f);
    EXPECT_EQ(node->LocalScale(), glm::vec3(1, 2, 3));
    // Halfway through a whole turn it faces backward.
    EXPECT_NEAR(glm::length(node->Forward() - glm::vec3(0, 0, -1)), 0, 0.05f);
    Play(app, 0.6);
    EXPECT_NEAR(glm::length(node->Forward() - glm::vec3(0, 0, 1)), 0, 1e-3f);
    // A quarter turn about the y axis takes forward from +z to +x.
    Tweens::LocalRotate(node, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)), 0.5f);
    Play(app, 0.6);
    EXPECT_NEAR(glm::length(node->Forward() - glm::vec3(1, 0, 0)), 0, 1e-3f);
}

TEST(Tween, PunchAndShakeEndWhereTheyBegan) {
    Application app;
    Ref<Node> icon = app.ActiveScene().CreateNode("icon");
    icon->SetLocalScale(glm::vec3(1));
    icon->SetLocalPosition({1, 2, 3});
    float largest = 0;
    // Three tweens share the node, one for each channel, and must not disturb each other.
    Tweens::Punch(icon, Tweens::Channel::Scale, glm::vec3(0.1f), 0.5f, 2, 0.5f)->OnUpdate([&] {
        largest = std::max(largest, icon->LocalScale().x);
    });
    Tweens::Shake(icon, Tweens::Channel::Position, 0.5f, glm::vec3(1, 0, 1), 10, 90)->OnUpdate([&] {
        // The strength is zero on y, so that coordinate must stay exactly 2 on each update.
        EXPECT_EQ(icon->LocalPosition().y, 2);  // only the shaken axes move
    });
    Tweens::Shake(icon, Tweens::Channel::Rotation, 0.5f, {0, 0, 5}, 5, 0);
    Play(app, 0.25);
    EXPECT_NE(icon->LocalPosition(), glm::vec3(1, 2, 3));
    Play(app, 0.3);
    EXPECT_GT(largest, 1.03f);
    // Compared exactly: the end has to restore the starting values, not merely fade close to them.
    EXPECT_EQ(icon->LocalScale(), glm::vec3(1));
    EXPECT_EQ(icon->LocalPosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(icon->LocalRotation(), glm::quat(1, 0, 0, 0));
}

TEST(Tween, PathsAndJumpsArriveAtTheirLastPoint) {
    Application app;
    Ref<Node> crocodile = app.ActiveScene().CreateNode("crocodile");
    const std::vector<glm::vec3> points{{10, 0, 0}, {10, 0, 10}, {0, 0, 10}};
    // The node starts at the origin, so the path has three stretches of about 10. At a steady
    // speed 1.5 of 3 s covers about 15, which is near (10, 0, 5); the wide tolerance below allows
    // for the curve's rounded corners.
    Tweens::LocalPath(crocodile, points, 3, PathType::CatmullRom, 0.01f)->SetEase(Ease::Linear);
    Play(app, 1.5);
    // Halfway along by length: in the middle of the second stretch, heading along it.
    EXPECT_LT(glm::length(crocodile->LocalPosition() - glm::vec3(10, 0, 5)), 2.0f);
    EXPECT_GT(glm::dot(crocodile->Forward(), glm::vec3(0, 0, 1)), 0.3f);
    Play(app, 1.6);
    EXPECT_EQ(crocodile->LocalPosition(), glm::vec3(0, 0, 10));

    Ref<Node> coin = app.ActiveScene().CreateNode("coin");
    float highest = 0;
    // The top of the jump falls at 0.25 s, which is frame 15, so looking once per frame still
    // catches a height close to 1.
    Tweens::LocalJump(coin, {4, 0, 0}, 1, 1, 0.5f)->SetEase(Ease::Linear)->OnUpdate([&] {
        highest = std::max(highest, coin->LocalPosition().y);
    });
    Play(app, 0.6);
    EXPECT_NEAR(highest, 1, 0.01f);
    EXPECT_EQ(coin->LocalPosition(), glm::vec3(4, 0, 0));
}

TEST(Tween, TextTypesCharactersAndKeepsTagsWhole) {
    Application app;
    std::string label = "xxxxxx";
    auto get = [&] { return label; };
    auto set = [&](const std::string& text) { label = text; };
    Tweens::Text(get, set, "<b>Héllo</b>!", 1)->SetEase(Ease::Linear);
    // At 0.55 of the time 3.3 of six characters are due, so three are shown. The tag is not
    // counted, and the é counts once although it takes two bytes in UTF-8.
    Play(app, 0.55);
    EXPECT_EQ(label, "<b>Hélxxx");  // three of six characters typed, the old text beyond
    Play(app, 0.5);
    EXPECT_EQ(label, "<b>Héllo</b>!");

    label = "";
    Tweens::TextOptions digits;
    digits.scramble = "0123456789";
    Tweens::Text(get, set, "12:30", 1, digits)->SetEase(Ease::Linear);
    // Two of five characters are due. The text already has its full length, and since the filler
    // past them is not fixed, the check asks just for some digit there.
    Play(app, 0.4);
    ASSERT_EQ(label.size(), 5u);
    EXPECT_EQ(label.substr(0, 2), "12");
    EXPECT_NE(label.find_first_of("0123456789", 2), std::string::npos);
    Play(app, 0.7);
    EXPECT_EQ(label, "12:30");
}

// The camera rig: virtual cameras by priority, blends in unscaled time, follow and look-at,
// noise and impulses, and timelines.
#include "engine/camera/camera_brain.h"
#include "engine/camera/impulse.h"
#include "engine/camera/timeline.h"
#include "engine/camera/virtual_camera.h"
#include "engine/graphics/camera.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"
#include "support/log_guard.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

// Drives a whole Application in fixed steps of a sixtieth of a second and checks where a camera
// brain puts the main camera. The tests place virtual cameras through the fixture, change
// priorities, targets, noise or timelines, then step the app and read the main camera's own node.
// Expected positions are worked out from the number of steps taken, so an added or dropped step
// shifts them. The two tests that pause the game do it through the static time scale and put it
// back to 1 before they end.
constexpr double kFrame = 1.0 / 60;

/// A main camera with a brain, and virtual cameras placed where a test wants them.
class Rig : public testing::Test {
protected:
    // The blend is linear and lasts one second, so the share of the way covered equals the seconds
    // elapsed and positions in mid-blend can be worked out by hand.
    void SetUp() override {
        auto node = app.ActiveScene().CreateNode("Main Camera");
        camera = node->AddComponent<Camera>();
        brain = node->AddComponent<CameraBrain>();
        brain->defaultBlend = 1;
        brain->blendStyle = BlendStyle::Linear;
    }
    Ref<VirtualCamera> Add(const char* name, glm::vec3 at, int priority) {
        auto node = app.ActiveScene().CreateNode(name);
        node->SetLocalPosition(at);
        auto virtualCamera = node->AddComponent<VirtualCamera>();
        virtualCamera->priority = priority;
        return virtualCamera;
    }
    // Takes whole frames only: 0.5 gives 30 steps. The 1e-9 keeps rounding in the summed t from
    // adding one more step when the sum lands just short of the end.
    void Run(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += kFrame)
            app.Step(kFrame);
    }
    // Reads the node of the real camera, which the brain moves, and not that of a virtual camera,
    // so it also shows positions in the middle of a blend.
    glm::vec3 Shown() const { return camera->Owner().WorldPosition(); }

    // Declared before the two references, so it is destroyed after them. Each test gets a new
    // fixture and with it a new Application.
    Application app;
    Ref<Camera> camera;
    Ref<CameraBrain> brain;
};

TEST_F(Rig, ShowsTheHighestPriorityAndTheLatestAmongEquals) {
    auto low = Add("low", {0, 0, 0}, 5);
    auto high = Add("high", {10, 0, 0}, 10);
    app.Step(kFrame);
    EXPECT_EQ(brain->ActiveVirtualCamera(), high);
    EXPECT_EQ(Shown(), glm::vec3(10, 0, 0));  // the first camera is cut to, not blended
    EXPECT_TRUE(high->IsLive());
    EXPECT_FALSE(low->IsLive());
    // Equal to high in priority but added later, which is what makes it win.
    auto twin = Add("twin", {20, 0, 0}, 10);
    app.Step(kFrame);
    EXPECT_EQ(brain->ActiveVirtualCamera(), twin);
    high->MoveToTopOfPrioritySubqueue();
    app.Step(kFrame);
    EXPECT_EQ(brain->ActiveVirtualCamera(), high);
    // Two ways to drop out of the choice: one camera has its component disabled, the other its
    // node made inactive. Only the lowest priority is left.
    high->SetEnabled(false);
    twin->Owner().SetActive(false);
    app.Step(kFrame);
    EXPECT_EQ(brain->ActiveVirtualCamera(), low);
}

TEST_F(Rig, BlendsOverTheDefaultTimeAlsoWhileTheGameIsPaused) {
    Add("from", {0, 0, 0}, 10);
    app.Step(kFrame);
    Time::SetScale(0);
    auto to = Add("to", {12, 0, 0}, 20);
    app.Step(kFrame);
    EXPECT_TRUE(brain->IsBlending());
    Run(0.5);
    // The step that started the blend counts as well: 31 frames of 60 over 12 units give 6.2. The
    // tolerance is a little more than one frame's travel of 0.2.
    EXPECT_NEAR(Shown().x, 6.2f, 0.25f);
    Run(0.5);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_EQ(Shown(), glm::vec3(12, 0, 0));
    // A brain in game time waits for the game.
    brain->ignoreTimeScale = false;
    to->priority = 0;
    // The scale is still 0, so the blend back begins but gains no time, and the picture stays
    // exactly at 12.
    Run(1);
    EXPECT_TRUE(brain->IsBlending());
    EXPECT_EQ(Shown(), glm::vec3(12, 0, 0));
    Time::SetScale(1);
    Run(1.05);
    EXPECT_EQ(Shown(), glm::vec3(0, 0, 0));
}

TEST_F(Rig, ABlendCutShortStartsFromWhereTheCameraIs) {
    auto a = Add("a", {0, 0, 0}, 10);
    app.Step(kFrame);
    auto b = Add("b", {10, 0, 0}, 20);
    Run(0.5);
    const glm::vec3 halfway = Shown();
    b->priority = 0;  // back to a before the blend is done
    app.Step(kFrame);
    // About 5 units of the way are covered by now. A new linear blend moves under 0.1 in its first
    // frame, while one that started from b itself would jump by about 5.
    EXPECT_LT(glm::distance(Shown(), halfway), 0.3f);
    Run(1);
    EXPECT_EQ(Shown(), glm::vec3(0, 0, 0));
    EXPECT_EQ(brain->ActiveVirtualCamera(), a);
    // A cut jumps at once.
    brain->blendStyle = BlendStyle::Cut;
    b->priority = 30;
    app.Step(kFrame);
    EXPECT_EQ(Shown(), glm::vec3(10, 0, 0));
}

TEST_F(Rig, FollowsWithItsOffsetAndLooksAtItsTarget) {
    auto player = app.ActiveScene().CreateNode("player");
    player->SetLocalPosition({2, 0, 3});
    auto follow = Add("follow", {0, 0, 0}, 10);
    follow->follow = player;
    follow->lookAt = player;
    follow->followOffset = {0, 12, -8};
    follow->fieldOfView = 35;
    app.Step(kFrame);
    // Player position plus offset: (2, 0, 3) + (0, 12, -8). The direction back to the player is
    // then (0, -12, 8), which the next check normalizes.
    EXPECT_EQ(Shown(), glm::vec3(2, 12, -5));
    EXPECT_NEAR(glm::dot(camera->Owner().Forward(), glm::normalize(glm::vec3(0, -12, 8))), 1, 1e-5f);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 35);
    const glm::vec3 screen = camera->WorldToScreenPoint(player->WorldPosition());
    // A target looked at straight on falls in the middle of the default 540 by 960 picture.
    EXPECT_NEAR(screen.x, 270, 0.05f);
    EXPECT_NEAR(screen.y, 480, 0.05f);
    // With damping it catches up over time instead of at once.
    follow->followDamping = 0.3f;
    player->SetLocalPosition({6, 0, 3});
    app.Step(kFrame);
    // The goal has moved 4 units along x, and one damped frame may cover less than a quarter of
    // that.
    EXPECT_GT(Shown().x, 2);
    EXPECT_LT(Shown().x, 3);
    Run(3);
    EXPECT_NEAR(Shown().x, 6, 0.01f);
}

TEST_F(Rig, NoiseShakesByItsGainAndStopsAtZero) {
    auto still = Add("still", {0, 5, 0}, 10);
    Run(0.2);
    EXPECT_EQ(Shown(), glm::vec3(0, 5, 0));
    still->noise.amplitudeGain = 5;
    float largest = 0;
    for (int i = 0; i < 30; ++i) {
        app.Step(kFrame);
        largest = std::max(largest, glm::distance(Shown(), glm::vec3(0, 5, 0)));
        // An upper bound that grows with the gain: 5 * 0.3 allows at most 1.5 units from the
        // resting place.
        EXPECT_LT(glm::distance(Shown(), glm::vec3(0, 5, 0)), 5 * 0.3f);
    }
    EXPECT_GT(largest, 0.05f);
    still->noise.amplitudeGain = 0;
    app.Step(kFrame);
    // Exact equality after a single step: the shake is laid over the resting position and leaves
    // no drift behind.
    EXPECT_EQ(Shown(), glm::vec3(0, 5, 0));
}

TEST_F(Rig, ImpulsesNeedARawSignalAndFadeOut) {
    Add("still", {0, 5, 0}, 10);
    app.Step(kFrame);
    auto source = app.ActiveScene().CreateNode("explosion")->AddComponent<ImpulseSource>();
    source->GenerateImpulse(1);  // no definition
    auto definition = std::make_shared<ImpulseDefinition>();
    source->definition = definition;
    source->GenerateImpulse(1);  // no signal
    // Both calls so far are dropped without an error, since an impulse needs a definition and that
    // definition needs a raw signal.
    EXPECT_EQ(Impulses::Count(), 0u);
    definition->rawSignal = std::make_shared<NoiseProfile>();
    source->GenerateImpulse(2);
    EXPECT_EQ(Impulses::Count(), 1u);
    float largest = 0;
    for (int i = 0; i < 10; ++i) {
        app.Step(kFrame);
        largest = std::max(largest, glm::distance(Shown(), glm::vec3(0, 5, 0)));
    }
    EXPECT_GT(largest, 0.01f);
    // Ten frames have already passed, so a full duration more is sure to run beyond the impulse's
    // end.
    Run(definition->Duration());
    EXPECT_EQ(Impulses::Count(), 0u);
    EXPECT_EQ(Shown(), glm::vec3(0, 5, 0));
    EXPECT_FLOAT_EQ(definition->Envelope(-1), 0);
    EXPECT_FLOAT_EQ(definition->Envelope(definition->attack + 0.01f), 1);
}

TEST_F(Rig, TimelinesSwitchCamerasAndMoveThemOnUnscaledTime) {
    Add("follow", {0, 10, 0}, 10);
    auto director = app.ActiveScene().CreateNode("Intro")->AddComponent<TimelineDirector>();
    auto shot = director->Owner().AddChild("shot");
    shot->AddComponent<VirtualCamera>()->priority = 50;
    shot->SetActive(false);
    auto timeline = std::make_shared<Timeline>();
    // Tracks find their node by name, here the director's child. It is to be active from second 0
    // to second 2, while the keys below carry it from x 0 to 8 and turn it from 0 to 90 degrees.
    timeline->activations = {{"shot", 0, 2}};
    timeline->transforms = {{"shot", {{0, {0, 2, 0}, {0, 0, 0}}, {2, {8, 2, 0}, {0, 90, 0}}}}};
    director->playableAsset = timeline;
    // With the one-second blend, the return to the follow camera would still be under way a tenth
    // of a second after the timeline ends, when its position is checked.
    brain->blendStyle = BlendStyle::Cut;
    int stops = 0;
    auto watch = director->stopped.Subscribe([&] { ++stops; });
    app.Step(kFrame);
    Time::SetScale(0);
    director->Play();
    // Play applies the start of the timeline at once; no step has run in between.
    EXPECT_TRUE(shot->ActiveSelf());
    Run(1);
    // Halfway through the two seconds: x is 4 of 8 and the turn 45 of 90 degrees, though the time
    // scale is 0.
    EXPECT_NEAR(Shown().x, 4, 0.2f);
    EXPECT_NEAR(glm::degrees(glm::eulerAngles(camera->Owner().WorldRotation()).y), 45, 3);
    Run(1.1);
    EXPECT_FALSE(director->IsPlaying());
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(shot->ActiveSelf());
    EXPECT_EQ(Shown(), glm::vec3(0, 10, 0));
    // In game time a paused game holds the timeline where it is.
    director->timeUpdate = DirectorTime::Game;
    director->wrap = DirectorWrap::Hold;
    director->Play();
    Run(0.5);
    EXPECT_DOUBLE_EQ(director->Time(), 0);
    Time::SetScale(1);
    Run(3);
    EXPECT_TRUE(director->IsPlaying());
    // Holding stays at the end time, 2, however long it runs on, and still counts as playing. So
    // the stopped event waits for Stop, and a second Stop raises nothing.
    EXPECT_DOUBLE_EQ(director->Time(), 2);
    director->Stop();
    EXPECT_EQ(stops, 2);
    director->Stop();
    EXPECT_EQ(stops, 2);
}

}  // namespace

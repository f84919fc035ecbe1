// The game camera over the rig: shakes, the edge of the map, the death spin and its pulsing lens,
// looks and flights, and what stops them.
#include "flow/camera/camera_follower.h"

#include "engine/camera/camera_brain.h"
#include "engine/camera/timeline.h"
#include "engine/camera/virtual_camera.h"
#include "engine/graphics/camera.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"

#include "presentation/presentation_fixture.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using engine::Ref;
using engine::VirtualCamera;
// Sets up a follower with a brain, a rendering camera and a set of virtual cameras, then calls it
// and steps frames to see what the brain shows. Shakes, spins, looks, flights and cut scenes share
// these cameras, the brain's default blend and a single animation mode, so much of the checking is
// about handing them back. The time scale is set to 0 to tell effects in game time from those in
// unscaled time. Callbacks are counted with local integers, which shows both that they came and
// that they did not come twice.
constexpr double kFrame = 1.0 / 60;

struct CameraStage {
    engine::Application app;
    Ref<engine::Node> player;
    Ref<CameraFollower> camera;
    Ref<VirtualCamera> main, spin, poi;

    explicit CameraStage(int animationCameras = 3) {
        auto& scene = app.ActiveScene();
        player = scene.CreateNode("player");
        auto rendering = scene.CreateNode("Main Camera");
        auto brain = rendering->AddComponent<engine::CameraBrain>();
        auto lens = rendering->AddComponent<engine::Camera>();
        main = VirtualCam("follow", 1);
        spin = VirtualCam("spin", 0);
        spin->fieldOfView = 35;
        poi = VirtualCam("poi", 20);
        // The point-of-interest camera has the highest priority on the stage, 20 against the
        // follow camera's 1. It is kept inactive so that it does not take the view before a look
        // asks for it.
        poi->Owner().SetActive(false);
        auto node = scene.CreateNode("Camera");
        // The follower takes the spin camera's lens when it awakes, so the 35 and the references
        // must be set before the node is activated.
        node->SetActive(false);
        camera = node->AddComponent<CameraFollower>();
        camera->useRemoteConfig = false;
        camera->camBrain = brain;
        camera->cameraComponent = lens;
        camera->mainVCam = main;
        camera->spinVCam = spin;
        camera->POICamera = poi;
        camera->target = player;
        // A flight uses one of these cameras for its keyframe, the first keyframe taking index 0.
        for (int i = 0; i < animationCameras; ++i)
            camera->animationCameras.push_back(VirtualCam("keyframe " + std::to_string(i), 1));
        node->SetActive(true);
        test::Drive(app, {camera});
    }
    Ref<VirtualCamera> VirtualCam(const std::string& name, int priority) {
        auto vcam = app.ActiveScene().CreateNode(name)->AddComponent<VirtualCamera>();
        vcam->priority = priority;
        return vcam;
    }
    void Run(double seconds) {
        for (double run = 0; run < seconds - 1e-9; run += kFrame)
            app.Step(kFrame);
    }
    // Reads what the brain shows, not what the follower asked for. Tests step at least one frame
    // after a request before they compare it.
    Ref<VirtualCamera> Live() const { return camera->camBrain->ActiveVirtualCamera(); }
};

TEST(CameraFollower, TheLongestShakeWinsAndFadesInGameTime) {
    CameraStage stage;
    stage.camera->Shake(0.3f);
    stage.camera->Shake(0.5f);
    // Shakes do not add up: 0.3 and then 0.5 leave 0.5, not 0.8.
    EXPECT_FLOAT_EQ(stage.camera->ShakeLeft(), 0.5f);
    stage.Run(kFrame);
    EXPECT_NEAR(stage.main->noise.amplitudeGain, 2.5f, 0.1f);
    engine::Time::SetScale(0);
    stage.Run(1);
    EXPECT_NEAR(stage.main->noise.amplitudeGain, 2.5f, 0.1f) << "a paused game does not fade the shake";
    engine::Time::SetScale(1);
    // With the frame stepped at the start this makes a little more than 0.5 s of game time, so the
    // gain must be back at exactly 0. The paused second in between does not count.
    stage.Run(0.5);
    EXPECT_FLOAT_EQ(stage.main->noise.amplitudeGain, 0);
}

TEST(CameraFollower, DrawsBackFromTheVoidBesideTheTile) {
    CameraStage stage;
    stage.camera->startingOffset = {0, 14, -9};
    const struct {
        float localX;
        bool voidBeside;
        float offsetX;
    } cases[] = {{3, true, -1}, {3, false, 0}, {-1.5f, true, 0.5f}};
    // The offset leans away from the void by a third of localX: 3 gives -1 and -1.5 gives 0.5,
    // each reached to 99 percent, so -0.99 and 0.495. Without a void beside the tile there is no
    // lean, and the height of 14 is not touched.
    for (const auto& [localX, voidBeside, offsetX] : cases) {
        const glm::vec3 offset = stage.camera->DesiredOffset({localX, 10, voidBeside});
        EXPECT_NEAR(offset.x, offsetX * 0.99f, 0.02f) << localX;
        EXPECT_EQ(offset.y, 14);
    }
    // The probe is replaced by a fixed answer, so the whole path from probe to follow camera can
    // be checked in one frame without a map. It gives the first case again: 3 beside a void ends
    // as -0.99 on the virtual camera itself.
    stage.camera->edgeProbe = [](const engine::Node&) {
        return std::optional(CameraFollower::EdgeProbe{3, 10, true});
    };
    stage.Run(kFrame);
    EXPECT_NEAR(stage.main->followOffset.x, -0.99f, 1e-4f);
}

TEST(CameraFollower, SpinsAtDeathInUnscaledTimeAndPulsesItsLensBackExactly) {
    CameraStage stage;
    stage.Run(kFrame);
    stage.camera->StartCloseupSpin();
    engine::Time::SetScale(0);
    // Three pulses of 0.5 s end after 1.5 s, so the lens is still moving at 1 s and at rest at
    // 1.55 s.
    stage.camera->StartPulsating(10, 0.5f, engine::Curve::Linear(0, 0, 1, 1), 3);
    stage.Run(1);
    EXPECT_NEAR(stage.camera->SpinAngle(), 45, 1);
    EXPECT_TRUE(stage.camera->IsPulsating());
    EXPECT_NE(stage.spin->fieldOfView, 35);
    stage.Run(0.55);
    EXPECT_FALSE(stage.camera->IsPulsating());
    // An exact comparison: the end of the pulse has to write the original lens back, since the
    // last computed step could miss 35 by a rounding error.
    EXPECT_EQ(stage.spin->fieldOfView, 35);
    // Brings the total to 8 s. At 45 degrees a second that is one full turn.
    stage.Run(8 - 1.55);
    EXPECT_NEAR(stage.camera->SpinAngle(), 360, 1);
    EXPECT_EQ(stage.Live(), stage.spin);
}

TEST(CameraFollower, RestoringAfterDeathGivesTheSpinCameraItsOwnLensBack) {
    CameraStage stage;
    stage.Run(kFrame);
    stage.camera->StartCloseupSpin();
    stage.Run(1);
    stage.camera->RestoreFromCloseup();
    // Checked before another frame runs: the restore sets the lens at once, while the return to
    // the follow camera is given 2.5 s.
    EXPECT_EQ(stage.spin->fieldOfView, 35) << "not 0: the lens was taken when the camera awoke";
    stage.Run(2.5);
    EXPECT_FALSE(stage.camera->IsCloseupSpinning());
    EXPECT_EQ(stage.Live(), stage.main);
}

TEST(CameraFollower, StopNormalAnimationEndsOnlyWhatMayBeStopped) {
    CameraStage stage;
    const struct {
        CameraAnimationMode mode;
        CameraAnimationMode after;
    } cases[] = {{CameraAnimationMode::CUTSCENE, CameraAnimationMode::CUTSCENE},
                 {CameraAnimationMode::STOPABLE_CUTSCENE, CameraAnimationMode::NONE},
                 {CameraAnimationMode::NORMAL, CameraAnimationMode::NONE}};
    // The stage is shared by the cases. The cut scene survives the stop, and the next
    // SetAnimationMode replaces it. The result is read without a step, so the mode must change
    // within the call.
    for (const auto& [mode, after] : cases) {
        stage.camera->SetAnimationMode(mode);
        stage.camera->StopNormalAnimation(0, false);
        EXPECT_EQ(stage.camera->AnimationMode(), after);
    }
}

TEST(CameraFollower, AFlightRestsAtItsKeyframeAndReturnsToTheFollowCamera) {
    CameraStage stage;
    int completed = 0, ended = 0;
    stage.camera->Animate(
        {{{0, 5, 0}, {60, 0, 0}, 1}}, false, false, 0.5f, 1, [&] { ++completed; },
        CameraAnimationMode::CUTSCENE, [&] { ++ended; });
    EXPECT_TRUE(stage.camera->IsCutsceneAnimating());
    // The stay at the keyframe ends 1.5 s into the flight: at 1.45 s the ended callback has not
    // come, at 1.55 s it has. The way back takes up to another second, and completed is read after
    // that.
    stage.Run(0.5 + 1 - 0.05);
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(stage.Live(), stage.camera->animationCameras[0]);
    stage.Run(0.1);
    EXPECT_EQ(ended, 1);
    stage.Run(0.1 + 1);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(stage.camera->AnimationMode(), CameraAnimationMode::NONE);
    EXPECT_EQ(stage.Live(), stage.main);
}

TEST(CameraFollower, AFlightInGameTimeWaitsWhileTheGameIsPaused) {
    const struct {
        bool realtime;
        CameraAnimationMode after;
    } cases[] = {{false, CameraAnimationMode::NORMAL}, {true, CameraAnimationMode::NONE}};
    for (const auto& [realtime, after] : cases) {
        CameraStage stage;
        engine::Time::SetScale(0);
        stage.camera->Animate({{{0, 5, 0}, {60, 0, 0}, 1}}, false, realtime, 0.5f, 0.5f, {},
                              CameraAnimationMode::NORMAL);
        // Three seconds are more than the whole flight needs, so the flight in unscaled time is
        // over. The one in game time has not moved on and keeps its mode.
        stage.Run(3);
        EXPECT_EQ(stage.camera->AnimationMode(), after) << realtime;
    }
}

TEST(CameraFollower, ANewFlightOrARestoreDropsTheRunningFlightsCallbacks) {
    CameraStage stage;
    int first = 0, second = 0;
    stage.camera->Animate(
        {{{0, 5, 0}, {}, 1}}, false, true, 0.5f, 0.5f, [&] { ++first; }, CameraAnimationMode::CUTSCENE);
    stage.Run(0.3);
    // Starts while the first flight is still under way. The first flight's callback is dropped,
    // not called early, so code waiting on a replaced flight gets no signal.
    stage.camera->Animate(
        {{{0, 5, 0}, {}, 1}}, false, true, 0.5f, 0.5f, [&] { ++second; }, CameraAnimationMode::CUTSCENE);
    stage.Run(3);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);

    // Counts into first again, which must still be 0 at the end: a restore drops the callback just
    // as a new flight does.
    stage.camera->Animate(
        {{{0, 5, 0}, {}, 1}}, false, true, 0.5f, 0.5f, [&] { ++first; }, CameraAnimationMode::CUTSCENE);
    stage.Run(0.3);
    stage.camera->RestoreFromCloseup();
    // The mode is cleared inside the restore call. Since the callback never comes, nothing else
    // would release what the cut scene was holding.
    EXPECT_EQ(stage.camera->AnimationMode(), CameraAnimationMode::NONE) << "nothing stays held";
    stage.Run(3);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(stage.Live(), stage.main);
}

TEST(CameraFollower, LooksAtAPointOfInterestAndGivesTheBlendBackAfterACutScene) {
    CameraStage stage;
    stage.camera->camBrain->defaultBlend = 0.7f;
    auto chest = stage.app.ActiveScene().CreateNode("chest");
    stage.camera->LookAtObject(chest, CameraAnimationMode::STOPABLE_CUTSCENE, 0.5f);
    // The blend is a setting of the brain, shared by its camera changes. The look overwrites it
    // with 0.5 and must put 0.7 back, or later changes would blend at the look's pace.
    EXPECT_EQ(stage.camera->camBrain->defaultBlend, 0.5f);
    stage.Run(kFrame);
    EXPECT_EQ(stage.Live(), stage.poi);
    // No director was playing, yet the same call also ends a look and returns the mode to NONE.
    stage.camera->StopPlayable({}, {}, 0);
    EXPECT_EQ(stage.camera->camBrain->defaultBlend, 0.7f);
    EXPECT_EQ(stage.camera->AnimationMode(), CameraAnimationMode::NONE);
}

TEST(CameraFollower, FindsAStagesIntroductionByItsPlainNumber) {
    CameraStage stage;
    auto root = stage.app.ActiveScene().CreateNode("Cutscenes");
    auto world = root->AddChild("graveyard");
    // Both children get a timeline of the same length, so the choice between them can rest on the
    // name alone. Stage 3 must find "3", the second child, and leave "03" inactive.
    for (const char* name : {"03", "3"}) {
        auto director = world->AddChild(name)->AddComponent<engine::TimelineDirector>();
        director->playableAsset = std::make_shared<engine::Timeline>();
        director->playableAsset->duration = 1;
    }
    stage.camera->CutSceneObject = root;
    // An unknown world, or a known one without that stage, gives false, so the caller can tell
    // that no introduction will play.
    EXPECT_FALSE(stage.camera->AnimateStageIntro("desert", 3, 1, {}, CameraAnimationMode::CUTSCENE, true, 0));
    EXPECT_FALSE(
        stage.camera->AnimateStageIntro("graveyard", 2, 1, {}, CameraAnimationMode::CUTSCENE, true, 0));
    int done = 0;
    EXPECT_TRUE(stage.camera->AnimateStageIntro(
        "graveyard", 3, 1, [&] { ++done; }, CameraAnimationMode::CUTSCENE, true, 0.5f));
    EXPECT_TRUE(world->Child(1)->ActiveSelf());
    EXPECT_FALSE(world->Child(0)->ActiveSelf());
    // The timeline lasts 1 s and the mode is free by 1.1 s. The callback has an end delay of 0.5
    // s, so it is due at about 1.5 s and read at 1.7 s.
    stage.Run(1.1);
    EXPECT_EQ(stage.camera->AnimationMode(), CameraAnimationMode::NONE);
    stage.Run(0.6);
    EXPECT_EQ(done, 1);
}

TEST(CameraFollower, ACutSceneKeepsItsTimeWhileTheGameIsPausedAndHandsBackWhatItBorrowed) {
    // Stopped by the camera after its second, or left running for its caller to stop.
    for (const bool stopAfterDuration : {true, false}) {
        SCOPED_TRACE(stopAfterDuration);
        CameraStage stage;
        stage.camera->camBrain->defaultBlend = 0.7f;
        // A priority of 3 and a blend of 0.7 differ from what the stage sets up and from the 0.3
        // passed below, so the later checks can tell a real restore from a reset to some fixed
        // value. The shot's priority of 10 lies above the follow camera's.
        stage.main->priority = 3;
        auto node = stage.app.ActiveScene().CreateNode("intro");
        auto shot = node->AddChild("shot");
        shot->AddComponent<VirtualCamera>()->priority = 10;
        node->SetActive(false);
        auto director = node->AddComponent<engine::TimelineDirector>();
        director->playableAsset = std::make_shared<engine::Timeline>();
        director->playableAsset->duration = 1;
        engine::Time::SetScale(0);
        int done = 0;
        stage.camera->AnimatePlayableDirector(
            director, 0.3f, [&] { ++done; }, CameraAnimationMode::CUTSCENE, stopAfterDuration, 0.5f);
        EXPECT_TRUE(node->ActiveSelf() && shot->ActiveSelf());
        EXPECT_EQ(stage.camera->camBrain->defaultBlend, 0.3f);
        stage.Run(0.9);
        EXPECT_EQ(stage.Live()->Owner().name, "shot");
        EXPECT_EQ(done, 0);
        stage.Run(0.2);
        if (stopAfterDuration) {
            EXPECT_EQ(stage.camera->AnimationMode(), CameraAnimationMode::NONE);
            EXPECT_FALSE(node->ActiveSelf() || shot->ActiveSelf());
            EXPECT_EQ(stage.camera->camBrain->defaultBlend, 0.7f);
            EXPECT_EQ(stage.main->priority, 3);
            EXPECT_EQ(done, 0) << "the callback waits for the end delay";
            stage.Run(0.5);
            EXPECT_EQ(done, 1);
        } else {
            // Without the stop the end delay does not apply: the callback comes as soon as the
            // timeline's second is over, and the mode stays CUTSCENE until the caller ends it.
            EXPECT_EQ(done, 1);
            EXPECT_TRUE(stage.camera->IsCutsceneAnimating()) << "the caller ends it";
        }
        engine::Time::SetScale(1);
    }
}

TEST(CameraFollower, ShowsNoAttachmentBeforeOneIsSet) {
    CameraStage stage;
    auto pivot = stage.app.ActiveScene().CreateNode("pivot");
    pivot->SetActive(false);
    stage.camera->skyboxAttachmentPivot = pivot;
    // A pivot alone is not enough: with no attachment set, the call leaves it inactive.
    stage.camera->ShowAttachment();
    EXPECT_FALSE(pivot->ActiveSelf());
}

}  // namespace
}  // namespace game

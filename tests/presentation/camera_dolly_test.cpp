// The developer's camera dolly: B flies its mount along the waypoints in unscaled time with the
// main camera, the interface and the listener off, and gives them back at the end or at a second B.
#include "presentation/camera/camera_dolly.h"

#include "engine/audio/audio_source.h"
#include "engine/graphics/camera.h"
#include "engine/gui/canvas.h"
#include "engine/scene/application.h"
#include "engine/scene/input.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"

#include <gtest/gtest.h>

namespace game {
namespace {

constexpr double kFrame = 1.0 / 60;

struct DollyStage {
    engine::Application app;
    engine::Ref<engine::Node> mainCamera, mount;
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::AudioListener> listener;
    engine::Ref<CameraDolly> dolly;

    DollyStage() {
        auto& scene = app.ActiveScene();
        mainCamera = scene.CreateNode("Main Camera");
        mainCamera->tag = "MainCamera";
        mainCamera->AddComponent<engine::Camera>();
        canvas = scene.CreateNode("Canvas")->AddComponent<engine::Canvas>();
        auto path = scene.CreateNode("Dolly");
        // Three waypoints 10 and 20 apart, the mount last.
        for (float z : {0.0f, 10.0f, 30.0f})
            path->AddChild("waypoint")->SetLocalPosition({0, 5, z});
        mount = path->AddChild("mount");
        mount->AddComponent<engine::Camera>();
        listener = mount->AddComponent<engine::AudioListener>();
        mount->SetActive(false);
        dolly = path->AddComponent<CameraDolly>();
        dolly->totalTime = 3;
        dolly->listenAlways = true;
        app.Step(kFrame);
    }
    void PressB() {
        engine::Input::FeedKey("b", true);
        app.Step(kFrame);
        engine::Input::FeedKey("b", false);
    }
};

TEST(CameraDolly, FliesAlongThePathInUnscaledTimeAndGivesTheViewBack) {
    DollyStage stage;
    engine::Time::SetScale(0);  // the game may stand still: the flight goes on
    stage.PressB();
    ASSERT_TRUE(stage.dolly->Running());
    ASSERT_EQ(stage.dolly->Points().size(), 3u);
    EXPECT_FLOAT_EQ(stage.dolly->Points()[0].Distance, 10);
    EXPECT_FLOAT_EQ(stage.dolly->Points()[2].Distance, 0);
    EXPECT_FLOAT_EQ(stage.dolly->TotalDistance(), 30);
    EXPECT_TRUE(stage.mount->ActiveSelf());
    EXPECT_FALSE(stage.mainCamera->ActiveSelf());
    EXPECT_FALSE(stage.canvas->Enabled());
    EXPECT_FALSE(stage.listener->Enabled());
    // 30 along the path in 3 s: after 1.5 s it is halfway along the second segment.
    for (int i = 1; i < 90; ++i)
        stage.app.Step(kFrame);
    EXPECT_NEAR(stage.mount->WorldPosition().z, 15, 0.6f);
    for (int i = 0; i < 100; ++i)
        stage.app.Step(kFrame);
    EXPECT_FALSE(stage.dolly->Running());
    EXPECT_FALSE(stage.mount->ActiveSelf());
    EXPECT_TRUE(stage.mainCamera->ActiveSelf());
    EXPECT_TRUE(stage.canvas->Enabled());
    EXPECT_TRUE(stage.listener->Enabled());
    engine::Time::SetScale(1);
}

TEST(CameraDolly, ASecondPressEndsTheFlightAndWithoutTheHotkeysBDoesNothing) {
    DollyStage stage;
    stage.PressB();
    for (int i = 0; i < 30; ++i)
        stage.app.Step(kFrame);
    stage.PressB();
    EXPECT_FALSE(stage.dolly->Running());
    EXPECT_TRUE(stage.mainCamera->ActiveSelf());

    stage.dolly->listenAlways = false;  // no game manager, so no developer hotkeys
    stage.PressB();
    EXPECT_FALSE(stage.dolly->Running());
}

}  // namespace
}  // namespace game

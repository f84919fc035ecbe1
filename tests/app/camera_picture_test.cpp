// The game camera in the graveyard, drawn offscreen: following the walker, shaken by a blow, and
// circling it in close-up at death while the game stands still. The pictures are kept in the
// test's folder for a person to look at; the test checks that each move shows.
#include "app/demo_scene.h"
#include "engine/camera/camera_brain.h"
#include "engine/camera/virtual_camera.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/image.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"
#include "flow/camera/camera_follower.h"
#include "platform/picture.h"
#include "presentation/camera/camera_dolly.h"
#include "presentation/presentation_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace {

// Plays the demo graveyard in fixed steps of 1/60 s and compares pictures taken between the runs.
// CameraScene holds the picture, the application and a hand-driven clock; Open builds the scene
// and wires the follower, and must succeed before Run or Shot is used. Run moves the clock and the
// application on together, while Shot draws the state that the last run left, with no step of its
// own. One test takes the follower through a shake and a spin, the other lets a dolly take over
// the view and hand it back.
constexpr double kFrame = 1.0 / 60;

struct CameraScene {
    std::unique_ptr<platform::Picture> picture;
    // Declared after the picture and so destroyed before it, since members go in reverse order.
    engine::Application app;
    double clock = 0;
    engine::Ref<game::CameraFollower> follower;
    engine::Ref<engine::Node> walker;

    bool Open(std::string& error) {
        picture = platform::Picture::Open(540, 960, true, error);
        if (!picture) return false;
        app.SetHasPicture(true);
        // The function holds a pointer to this object, so a CameraScene has to stay where it was
        // opened: a copy would leave its application reading the first one's clock.
        app.SetClock([this] { return clock; });
        auto& scene = app.ActiveScene();
        app::BuildDemoScene(scene);
        walker = scene.FindDeep("Zombie Walker");
        auto rendering = scene.FindDeep("Main Camera");
        // The demo's own follow camera gives way to the game's.
        scene.FindDeep("Follow Camera")->SetActive(false);
        auto vcam = [&](const char* name, int priority) {
            auto camera = scene.CreateNode(name)->AddComponent<engine::VirtualCamera>();
            camera->priority = priority;
            camera->fieldOfView = 40;
            return camera;
        };
        auto node = scene.CreateNode("Camera Controller");
        // Kept off until the fields below are set, so that the follower does not become active
        // half wired.
        node->SetActive(false);
        follower = node->AddComponent<game::CameraFollower>();
        follower->useRemoteConfig = false;
        follower->camBrain = rendering->GetComponent<engine::CameraBrain>();
        follower->cameraComponent = rendering->GetComponent<engine::Camera>();
        follower->mainVCam = vcam("Follow", 1);
        follower->mainVCam->lookAt = walker;
        follower->spinVCam = vcam("Close-up", 0);
        follower->spinVCam->followOffset = {0, 5.5f, 0};
        follower->spinVCam->fieldOfView = 50;
        follower->target = walker;
        constexpr float kDistance = 24.0f, kPitch = 55.0f;
        // At 24 units and 55 degrees this is about (0, 19.7, -13.8): high above the target and
        // back along -z.
        follower->startingOffset = {0, kDistance * std::sin(glm::radians(kPitch)),
                                    -kDistance * std::cos(glm::radians(kPitch))};
        node->SetActive(true);
        test::Drive(app, {follower});
        follower->CatchUp();
        return true;
    }
    void Run(double seconds) {
        // The sum of many 1/60 steps can end a hair below the asked time, and the small margin
        // keeps that from adding a frame: 0.2 s is 12 steps, not 13.
        for (double run = 0; run < seconds - 1e-9; run += kFrame) {
            picture->PumpEvents(app);
            clock += kFrame;
            app.Step(kFrame);
        }
    }
    engine::Image Shot(const char* name) {
        picture->Draw(app);
        engine::Image drawn = picture->ReadFrame();
        const auto folder = std::filesystem::path(testing::TempDir()) / "camera_pictures";
        std::filesystem::create_directories(folder);
        const auto out = folder / name;
        // An EXPECT, because an ASSERT returns without a value and would not compile in a function
        // that returns an image.
        EXPECT_TRUE(drawn.SavePng(out.string()));
        return drawn;
    }
};

TEST(CameraPicture, FollowsShakesAndSpinsAtDeathWhileTheGameStandsStill) {
    CameraScene scene;
    std::string error;
    ASSERT_TRUE(scene.Open(error)) << error;
    scene.Run(0.7);
    const glm::vec3 before = scene.walker->WorldPosition();
    const engine::Image following = scene.Shot("camera_follow.png");
    scene.Run(1.5);
    const engine::Image later = scene.Shot("camera_follow_later.png");
    // The 90 frames between the two pictures must carry the walker more than one unit, or a change
    // in the picture would say nothing about following.
    EXPECT_GT(glm::distance(before, scene.walker->WorldPosition()), 1.0f);
    // The walker stays in the middle while the graveyard passes by.
    EXPECT_GT(engine::ImageDifference(following, later, 24), 0.05f);

    scene.follower->Shake(1.0f);
    scene.Run(0.2);
    EXPECT_GT(scene.follower->mainVCam->noise.amplitudeGain, 3.5f);
    const engine::Image shaken = scene.Shot("camera_shake.png");

    scene.Run(1);
    scene.follower->StartCloseupSpin();
    // Run still steps the application by 1/60 s at scale 0, so the spin has to advance on time
    // that the scale does not touch.
    engine::Time::SetScale(0);
    // Read after the scale is zero and before the next frame, which lets the check below ask for
    // exactly the same position.
    const glm::vec3 stopped = scene.walker->WorldPosition();
    scene.Run(2);
    const engine::Image spin1 = scene.Shot("camera_death_spin_1.png");
    scene.Run(2);
    const engine::Image spin2 = scene.Shot("camera_death_spin_2.png");
    EXPECT_EQ(scene.walker->WorldPosition(), stopped) << "the game stands still";
    // The two runs make 4 s, so half a circle means 45 degrees a second, or 0.75 a frame; the
    // tolerance of 2 allows for under three frames.
    EXPECT_NEAR(scene.follower->SpinAngle(), 180, 2);
    EXPECT_GT(engine::ImageDifference(spin1, spin2, 24), 0.05f) << "the camera circles the body";
    EXPECT_GT(engine::ImageDifference(shaken, spin1, 24), 0.05f);
}

TEST(CameraPicture, TheDollyFliesPastTheWalkerAndGivesTheViewBack) {
    CameraScene scene;
    std::string error;
    ASSERT_TRUE(scene.Open(error)) << error;
    scene.Run(0.5);
    const engine::Image following = scene.Shot("camera_dolly_before.png");
    // A fly-by low past the walker, from its right round to its left.
    const glm::vec3 at = scene.walker->WorldPosition();
    auto path = scene.app.ActiveScene().CreateNode("Dolly");
    // Each pair is an offset from the walker and its pitch, yaw and roll in degrees. The first
    // yaw, -40, turns +z to about (-0.64, 0, 0.77), so from x = 8 it points back towards the
    // walker. The position is read once: the path stays put while the walker goes on.
    const std::pair<glm::vec3, glm::vec3> points[] = {
        {{8, 6, -10}, {20, -40, 0}}, {{2, 3, -8}, {15, 0, 0}}, {{-8, 6, -10}, {20, 40, 0}}};
    for (const auto& [offset, angles] : points) {
        auto waypoint = path->AddChild("waypoint");
        waypoint->SetWorldPosition(at + offset);
        waypoint->SetWorldRotation(glm::quat(glm::radians(angles)));
    }
    auto mount = path->AddChild("mount");
    mount->AddComponent<engine::Camera>()->fieldOfView = 45;
    // Switched off so that this second camera does not draw before the flight begins.
    mount->SetActive(false);
    auto dolly = path->AddComponent<game::CameraDolly>();
    dolly->totalTime = 4;
    dolly->StartFlight();
    scene.Run(2);
    // Half of the 4 s flight is over here, so the picture below falls near the middle of the path.
    ASSERT_TRUE(dolly->Running());
    const engine::Image flying = scene.Shot("camera_dolly_flight.png");
    EXPECT_GT(engine::ImageDifference(following, flying, 24), 0.05f) << "the dolly's camera draws";
    // Brings the total to 4.2 s, 12 frames past the flight's end, so that rounding in the last
    // step cannot leave the dolly running.
    scene.Run(2.2);
    EXPECT_FALSE(dolly->Running());
    EXPECT_TRUE(scene.app.ActiveScene().FindDeep("Main Camera")->ActiveSelf());
    scene.Shot("camera_dolly_after.png");
}

}  // namespace

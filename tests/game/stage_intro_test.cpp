// A stage with an introduction opens on a cut-scene: the camera sweeps over the stage in the
// showcase look while the player, untouchable, looks around; then the camera hands the stage
// back, the HUD returns and the stage starts as any other. The player stays untouchable until
// the HUD and the stick are back, and a second longer.
#include "account/account.h"
#include "actors/core/actor.h"
#include "engine/camera/camera_brain.h"
#include "engine/camera/virtual_camera.h"
#include "engine/scene/node.h"
#include "flow/camera/camera_follower.h"
#include "flow/flow_fixture.h"
#include "flow/manager/game_manager.h"
#include "flow/manager/game_speed.h"
#include "flow/session/difficulty_scaling.h"
#include "flow/session/play_session.h"
#include "flow/startup/game_constants.h"
#include "flow/startup/game_scenes.h"
#include "player/player_controller.h"

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <utility>

namespace game {
namespace {

class StageIntroTest : public test::FlowTest {
protected:
    /// Starts the gameplay scene on that stage of the first world and steps until its vital kinds
    /// are up.
    engine::Ref<GameManager> Enter(int stage, bool preStart = false) {
        run = std::make_shared<PlaySession>("realistic-warped", *DifficultyScaling::Levels()[0], 100, false,
                                            4242, Account::MyAccount(), nullptr, false,
                                            GameConstants::StartingPowerup);
        run->Stage = stage;
        return EnterGameplay(run, preStart);
    }
    void Run(double seconds) { Step(static_cast<int>(seconds * 60 + 0.5)); }

    /// A hit of 10 points from a zombie; whether it took any health.
    static bool Hurts(Actor& player) {
        const int before = player.Health;
        player.Damage(player.Owner().WorldPosition(), {0, 0, 1}, nullptr, &player, Team::Bad, 10, false,
                      DamageType::Claw, DamageSource::Projectile, DamageOrigin::Melee, "", 0);
        return player.Health < before;
    }

    /// How many of the HUD's parts are on screen, of how many.
    static std::pair<int, int> HudShown(const GameManager& manager) {
        int shown = 0;
        for (const auto& element : manager.hudElements)
            if (auto* ui = dynamic_cast<IUIElement*>(element.Get()); ui && ui->IsVisible()) ++shown;
        return {shown, static_cast<int>(manager.hudElements.size())};
    }

    std::shared_ptr<PlaySession> run;
};

TEST_F(StageIntroTest, TheFirstStageOpensOnItsSweepAndThenHandsTheStageBack) {
    auto manager = Enter(0);
    ASSERT_TRUE(manager);
    auto camera = manager->CameraController();
    ASSERT_TRUE(camera);
    Step();
    // The sweep: the showcase look, no HUD, the player untouchable in its close-up form.
    EXPECT_TRUE(camera->IsCutsceneAnimating());
    EXPECT_TRUE(manager->beautyShotMode);
    EXPECT_FALSE(manager->HUDVisible);
    EXPECT_EQ(HudShown(*manager), std::make_pair(0, 2));
    for (const auto& overlay : manager->hudOverlays)
        EXPECT_FALSE(overlay->ActiveSelf()) << overlay->name;
    EXPECT_TRUE(run->FreshStart) << "the stage waits for the introduction";
    Run(2);
    auto live = camera->camBrain->ActiveVirtualCamera();
    ASSERT_TRUE(live);
    EXPECT_EQ(live->Owner().name, "Sweep");
    auto player = manager->PlayerCharacter<Actor>();
    ASSERT_TRUE(player);
    EXPECT_TRUE(player->Owner().FindDeep("model")) << "a character without a close-up model shows its own";
    EXPECT_LT(glm::distance(live->Owner().Parent()->WorldPosition(), player->Owner().WorldPosition()), 0.01f)
        << "the sweep circles the player where the stage starts";
    EXPECT_FALSE(Hurts(*player));

    // The camera hands back: the stage starts while the player is still shown in close-up.
    Run(3);
    EXPECT_EQ(camera->AnimationMode(), CameraAnimationMode::NONE);
    EXPECT_FALSE(run->FreshStart);
    EXPECT_EQ(camera->camBrain->ActiveVirtualCamera(), camera->mainVCam);
    EXPECT_FALSE(manager->HUDVisible);
    EXPECT_FALSE(Hurts(*player)) << "nothing hurts the player before the stick is back";

    // A second and a half later the ordinary look and the HUD are back, with a second's grace.
    Run(1.5);
    EXPECT_FALSE(manager->beautyShotMode);
    EXPECT_TRUE(manager->HUDVisible);
    EXPECT_EQ(HudShown(*manager), std::make_pair(2, 2));
    for (const auto& overlay : manager->hudOverlays)
        EXPECT_TRUE(overlay->ActiveSelf()) << overlay->name;
    player = manager->PlayerCharacter<Actor>();
    ASSERT_TRUE(player);
    EXPECT_TRUE(player->Owner().FindDeep("model")) << "the ordinary model is back";
    EXPECT_FALSE(Hurts(*player));
    Run(1.1);
    EXPECT_TRUE(Hurts(*player));
}

TEST_F(StageIntroTest, AStageWithoutAnIntroductionStartsAtOnce) {
    auto manager = Enter(1);
    ASSERT_TRUE(manager);
    Step(3);
    auto camera = manager->CameraController();
    ASSERT_TRUE(camera);
    EXPECT_EQ(camera->AnimationMode(), CameraAnimationMode::NONE);
    EXPECT_FALSE(manager->beautyShotMode);
    EXPECT_TRUE(manager->HUDVisible);
    EXPECT_EQ(HudShown(*manager), std::make_pair(2, 2));
    EXPECT_FALSE(run->FreshStart);
}

TEST_F(StageIntroTest, ARunThatStillAwaitsItsPreStartKeepsTheHudHiddenAfterTheIntroduction) {
    auto manager = Enter(0, true);
    ASSERT_TRUE(manager);
    Run(7);
    EXPECT_FALSE(manager->beautyShotMode);
    EXPECT_TRUE(manager->IsInPreStartPhase()) << "the pre-start panel waits for the player";
    EXPECT_FALSE(manager->HUDVisible);
}

}  // namespace
}  // namespace game

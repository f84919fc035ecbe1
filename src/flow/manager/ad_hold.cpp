// While an advertisement is on, the picture's camera is off, and during gameplay the game stands
// still.
#include "engine/graphics/camera.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "flow/camera/camera_follower.h"
#include "flow/manager/game_manager.h"
#include "flow/manager/game_speed.h"
#include "flow/startup/lifecycle.h"
#include "services/ad_manager.h"

#include <memory>
#include <vector>

namespace game {
namespace {

class AdSpeedHold : public IGameSpeedControl {
public:
    bool IsControllingGameSpeed() const override { return holding; }
    float TargetedGameSpeed() const override { return 0; }
    bool holding = true;
};

/// What the advertisements on screen hold, for the application they show in.
struct AdHolds {
    std::vector<std::shared_ptr<AdSpeedHold>> speeds;
    /// The picture's camera that the first advertisement switched off, switched on again when the
    /// last one ends.
    engine::Ref<engine::Node> camera;
};

/// Ends the camera's looks and flights at once, so that none goes on unseen behind the
/// advertisement, then switches the picture's camera off.
void SwitchCameraOff(AdHolds& holds) {
    if (GameManager::Initialized())
        if (auto manager = GameManager::GetInstance())
            if (auto follower = manager->CameraController()) follower->StopNormalAnimation(0, false);
    auto main = engine::Camera::Main();
    if (!main || !main->Owner().ActiveSelf()) return;
    holds.camera = engine::Ref<engine::Node>(&main->Owner());
    holds.camera->SetActive(false);
}

void Hold() {
    if (!engine::Application::Exists()) return;
    auto& holds = engine::AppStatic<AdHolds>();
    if (holds.speeds.empty()) SwitchCameraOff(holds);
    auto hold = std::make_shared<AdSpeedHold>();
    holds.speeds.push_back(hold);
    if (!Lifecycle::IsGameplay() || !GameManager::Initialized()) return;
    if (auto manager = GameManager::GetInstance()) manager->StartGameSpeedControl(hold);
}

void Release() {
    if (!engine::Application::Exists()) return;
    auto& holds = engine::AppStatic<AdHolds>();
    if (holds.speeds.empty()) return;
    holds.speeds.back()->holding = false;
    holds.speeds.pop_back();
    if (!holds.speeds.empty()) return;
    if (holds.camera) holds.camera->SetActive(true);
    holds.camera = {};
}

[[maybe_unused]] const bool kAdHold = [] {
    AdManager::Instance().gameHold = {&Hold, &Release};
    return true;
}();

}  // namespace
}  // namespace game

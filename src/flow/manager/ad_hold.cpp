// While an advertisement is on during gameplay, the game stands still.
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

std::vector<std::shared_ptr<AdSpeedHold>>& Holds() {
    static std::vector<std::shared_ptr<AdSpeedHold>> holds;
    return holds;
}

void Hold() {
    auto hold = std::make_shared<AdSpeedHold>();
    Holds().push_back(hold);
    if (!Lifecycle::IsGameplay() || !GameManager::Initialized()) return;
    if (auto manager = GameManager::GetInstance()) manager->StartGameSpeedControl(hold);
}

void Release() {
    if (Holds().empty()) return;
    Holds().back()->holding = false;
    Holds().pop_back();
}

[[maybe_unused]] const bool kAdHold = [] {
    AdManager::Instance().gameHold = {&Hold, &Release};
    return true;
}();

}  // namespace
}  // namespace game

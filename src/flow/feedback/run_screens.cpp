/*
 * Finds the run's screens through the manager, or one shared set without a manager, and gives the
 * base its answers for dialogs.
 */
#include "flow/feedback/run_screens.h"

#include "engine/scene/node.h"
#include "flow/manager/game_registry.h"

#include <utility>

namespace game {

namespace {

RunScreens::Maker& InstalledMaker() {
    static RunScreens::Maker maker;
    return maker;
}

}  // namespace

RunScreens& RunScreens::Of(GameRegistry* manager) {
    if (manager) return manager->Screens();
    static const std::unique_ptr<RunScreens> withoutManager = Make(nullptr);
    return *withoutManager;
}

RunScreens& RunScreens::Of(const engine::Ref<GameRegistry>& manager) {
    return Of(manager.Get());
}

// The maker handed back may be empty; installing that again returns `Make` to the silent base.
RunScreens::Maker RunScreens::SetMaker(Maker maker) {
    return std::exchange(InstalledMaker(), std::move(maker));
}

std::unique_ptr<RunScreens> RunScreens::Make(GameRegistry* manager) {
    if (const Maker& maker = InstalledMaker()) return maker(manager);
    return std::make_unique<RunScreens>();
}

bool RunScreens::BoothDialogOpen() const {
    // A dialog that is gone, or hidden through a parent node, counts as closed.
    return boothDialog && boothDialog->Owner().ActiveInHierarchy();
}

engine::Routine RunScreens::WaitForDialog(engine::Ref<engine::Component>) {
    // Makes this a coroutine that finishes at once, without waiting.
    co_return;
}

}  // namespace game

/*
 * Gives each scene its feedback through its manager, or one shared instance without a manager,
 * both meant to come from the installed maker.
 */
#include "flow/feedback/feedback.h"

#include "flow/manager/game_registry.h"

namespace game {

namespace {

Feedback::Maker& InstalledMaker() {
    static Feedback::Maker maker;
    return maker;
}

}  // namespace

Feedback& Feedback::Of(GameRegistry* manager) {
    if (manager) return manager->View();
    // Built once, on the first call without a manager; a maker installed later does not replace
    // it.
    static const std::unique_ptr<Feedback> withoutManager = Make(nullptr);
    return *withoutManager;
}

Feedback& Feedback::Of(const engine::Ref<GameRegistry>& manager) {
    return Of(manager.Get());
}

void Feedback::SetMaker(Maker maker) {
    InstalledMaker() = std::move(maker);
}

std::unique_ptr<Feedback> Feedback::Make(GameRegistry* manager) {
    if (const Maker& maker = InstalledMaker()) return maker(manager);
    return std::make_unique<Feedback>();
}

}  // namespace game

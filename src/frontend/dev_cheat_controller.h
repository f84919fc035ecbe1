#pragma once
#include "engine/scene/component.h"

namespace game {

/// Asks whether to erase the account; a yes erases the stored account and quits.
void AskToResetAccount();

/// The developer's buttons on a device: dukats, a fresh home base, every home-base plot open, and
/// an erased account. Every button does nothing unless the account is in special mode.
class DevCheatController : public engine::Component {
public:
    static void Describe(engine::TypeInfo<DevCheatController>& type);
    static constexpr int CheatDukats = 1000;

    void DEV_SC_CHEAT_CLICK();
    void DEV_BASE_CLEAR_CHEAT_CLICK();
    void DEV_BASE_UNLOCK_CHEAT_CLICK();
    void DEV_ResetAccount();
};

}  // namespace game

#pragma once
#include "flow/level/farm/farm.h"
#include "flow/level/interactables/interactable_object.h"
#include "flow/level/interactables/loot_chest.h"

namespace game {

/// The question over a medical cabinet that heals for an advertisement, a panel of the view
/// (`MedicCabinetOverlay`) that holds the game while it shows.
class MedicCabinetPanel : public HomeBasePanel {
public:
    static void Describe(engine::TypeInfo<MedicCabinetPanel>&) {}
    /// The cabinet the question is about; cleared when it closes.
    engine::Ref<HealingTerminal> currentHealingTerminal;
};

/// The question over a powerup chest that opens for an advertisement (`PowerUpChestOverlay`).
class PowerUpChestPanel : public HomeBasePanel {
public:
    static void Describe(engine::TypeInfo<PowerUpChestPanel>&) {}
    engine::Ref<PowerUpChest> currentChest;
};

}  // namespace game

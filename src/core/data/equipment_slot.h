#pragma once

namespace game {

/// The slot an equipment item goes in.
enum class EquipmentSlotType { MainWeapon = 0, Head = 1, Chest = 2, Feet = 3, Pet = 4, Aura = 5 };

}  // namespace game

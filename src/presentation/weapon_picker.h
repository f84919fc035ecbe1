#pragma once
#include "flow/manager/game_component.h"

#include <string>
#include <utility>
#include <vector>

namespace game {

class EquipmentItem;

/// The weapon picker: offers a weapon drawn by rarity against the one in hand. Its
/// body is a later issue's; until then it offers nothing and counts as picked at once.
class WeaponPicker : public GameComponent {
public:
    static void Describe(engine::TypeInfo<WeaponPicker>& type);
    bool SingleInstance() const override { return true; }
    /// Offers a weapon drawn with the rarity table of (`GeneralRarity` number, weight) pairs.
    virtual void WeaponOffer(const std::vector<std::pair<int, int>>& drops);
    bool IsPicked() const { return picked; }
    /// The weapon taken, or null.
    const EquipmentItem* PickedItem = nullptr;

protected:
    bool picked = true;
};

}  // namespace game

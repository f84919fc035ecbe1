#include "presentation/weapon_picker.h"

#include "engine/content/type_info.h"

namespace game {

void WeaponPicker::Describe(engine::TypeInfo<WeaponPicker>&) {}

void WeaponPicker::WeaponOffer(const std::vector<std::pair<int, int>>&) {
    picked = true;
}

ENGINE_REGISTER(WeaponPicker, GameComponent);

}  // namespace game

#include "presentation/perk_picker.h"

#include "engine/content/type_info.h"

namespace game {

void PerkPicker::Describe(engine::TypeInfo<PerkPicker>&) {}

bool PerkPicker::Show(PlaySession&, bool) {
    picked = true;
    return false;
}

ENGINE_REGISTER(PerkPicker, GameComponent);

}  // namespace game

#pragma once
#include "engine/scene/routine.h"
#include "ui/dialogs/generic_dialog.h"

#include <memory>

namespace engine {
class UiImage;
}

namespace game {

class EquipmentItem;

/// Announces a weapon the player has just unlocked: its picture comes out of the dark in a flare
/// under its name, and a tap goes on. The custom data is the weapon's equipment item.
class UnlockWeaponDialog : public GenericDialog {
public:
    static void Describe(engine::TypeInfo<UnlockWeaponDialog>& type);

    engine::Ref<engine::UiText> weaponName;
    engine::Ref<engine::UiImage> weaponImage, weaponBackgroundImage;
    engine::Ref<DynamicUI> flareUI;
    engine::Ref<engine::Node> tapToContinueTextObj;
    std::shared_ptr<EquipmentItem> weapon;

    void SetData(const std::string& title, const std::string& text, bool dismissable, DialogValue customData,
                 DialogValue forwardData, DialogCallback callback) override;
    void OnTap();
    bool Revealed() const { return revealed; }

private:
    engine::Routine Reveal();
    bool revealed = false;
};

}  // namespace game

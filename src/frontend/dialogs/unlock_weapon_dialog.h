#pragma once
#include "engine/scene/routine.h"
#include "ui/dialogs/generic_dialog.h"

#include <memory>

namespace engine {
class RectTransform;
class UiImage;
}  // namespace engine

namespace game {

class EquipmentItem;
class SpriteParticleManager;

/// Announces a weapon the player has just unlocked: sparks burst from behind its dark picture,
/// which then comes out of the dark in a flare under its name, and a tap goes on. The variant for
/// the very first weapon waits for its shop button instead. The custom data is the weapon's
/// equipment item.
class UnlockWeaponDialog : public GenericDialog {
public:
    static void Describe(engine::TypeInfo<UnlockWeaponDialog>& type);

    engine::Ref<engine::UiText> weaponName;
    engine::Ref<engine::UiImage> weaponImage, weaponBackgroundImage;
    engine::Ref<DynamicUI> flareUI;
    engine::Ref<engine::Node> particles, pointer;
    engine::Ref<DynamicUI> shopButton;
    engine::Ref<engine::Node> tapToContinueTextObj;
    engine::Ref<engine::RectTransform> containerRect;
    engine::Ref<SpriteParticleManager> spriteParticleManager;
    bool firstWeapon = false;
    std::shared_ptr<EquipmentItem> weapon;

    void SetData(const std::string& title, const std::string& text, bool dismissable, DialogValue customData,
                 DialogValue forwardData, DialogCallback callback) override;
    /// Starts the reveal as the dialog starts to show.
    void OnStartedShowing();
    void OnTap();
    void OnShop();
    bool Revealed() const { return revealed; }

private:
    engine::Routine Reveal();
    bool revealed = false;
    bool started = false;
};

}  // namespace game

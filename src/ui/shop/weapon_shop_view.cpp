/*
 * Shows one weapon of the shop and lets the player open its purchase dialog. SetInfo does the
 * whole fill: picture, texts, then the weapon's state for the account, which decides the visible
 * parts and is kept for OnClick. The dialog handles the purchase; when it answers Yes, the card
 * fills itself again and so picks up the new state.
 */
#include "ui/shop/weapon_shop_view.h"

#include "account/account.h"
#include "account/user_account.h"
#include "core/data/data_manager.h"
#include "core/data/equipment.h"
#include "core/data/worlds.h"
#include "core/localization/loc_man.h"
#include "engine/content/content.h"
#include "engine/content/type_info.h"
#include "engine/gui/graphic.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/text.h"
#include "engine/scene/node.h"
#include "player/weapons/weapon_controller.h"
#include "ui/dialogs/dialog_manager.h"
#include "ui/layout/layout_helpers.h"
#include "ui/widgets/ui_sounds.h"

namespace game {

void WeaponShopView::Describe(engine::TypeInfo<WeaponShopView>& type) {
    type.Field("weaponImage", &WeaponShopView::weaponImage);
    type.Field("lockedColor", &WeaponShopView::lockedColor);
    type.Field("labelPrice", &WeaponShopView::labelPrice);
    type.Field("labelName", &WeaponShopView::labelName);
    type.Field("labelUnlockedWhen", &WeaponShopView::labelUnlockedWhen);
    type.Field("objSold", &WeaponShopView::objSold);
    type.Field("availableBox", &WeaponShopView::availableBox);
    type.Field("unavailableBox", &WeaponShopView::unavailableBox);
    type.Field("buyWeaponDialog", &WeaponShopView::buyWeaponDialog);
    type.Handler("OnClick", &WeaponShopView::OnClick);
}

void WeaponShopView::Init(const std::shared_ptr<EquipmentItem>& item) {
    if (!item) return;
    SetItem(item);
    SetInfo();
}

void WeaponShopView::SetInfo() {
    const auto weapon = Weapon();
    // Leaving here keeps the state as it was, so a card that was never filled stays locked and
    // ignores taps.
    if (!weapon || !Account::IsAccountInitialized()) return;
    if (weaponImage) {
        // The nominal size serves only when the image has no rectangle; otherwise the box's real
        // size sets the scale, which the weapon's own iconScale then multiplies.
        glm::vec2 size(WeaponView::NominalWideIconWidth, WeaponView::NominalWideIconHeight);
        if (auto box = weaponImage->Owner().GetComponent<engine::RectTransform>()) {
            // A card filled before the shop is first laid out knows only the box's own size.
            size = box->Rect().size;
            if (size.x <= 0 || size.y <= 0) size = box->sizeDelta;
        }
        // A weapon without a picture of its own shows its equipment's.
        const std::string& icon = weapon->icon.empty() ? Item()->icon : weapon->icon;
        SetIcon(weaponImage, icon, glm::vec4(1),
                WeaponView::ComputeWeaponWideIconScale(size) * weapon->iconScale);
        weaponImage->preserveAspect = true;
    }
    SetLabel(labelPrice, std::to_string(weapon->price));
    SetLabel(labelName, Item()->UIName());
    // Worlds count from 1 here but from 0 in the list, so 3 reads index 2. A number past the end,
    // or an empty entry, gives an empty name; at 0 or less the label keeps its text.
    if (weapon->unlockAtWorld > 0 && labelUnlockedWhen) {
        const auto& worlds = DataManager::Instance().Worlds().ProgressionWorlds();
        const int at = weapon->unlockAtWorld - 1;
        const std::string world =
            at < worlds.Count() && worlds[at] ? UpperCase(worlds[at]->Loc().Name()) : "";
        labelUnlockedWhen->text = LocMan::Format("WEAPON_SHOP_UNLOCK_TEXT", world);
    }
    state = weapon->GetWeaponState(Account::MyAccount());
    // The parts depend on the order of the enum's values: below 2 is sold, 2 is for sale, above 2
    // is locked. So 1 shows the sold marker and the available box, 2 the available box alone, and
    // 3 the unavailable box alone. Renumbering the states would break this and OnClick.
    const int s = static_cast<int>(state);
    ShowPart(objSold, s < 2);
    ShowPart(availableBox, s < 3);
    ShowPart(unavailableBox, s > 2);
    // The price gives way only when a sold marker exists to take its place.
    if (labelPrice) labelPrice->Owner().SetActive(!(objSold && s < 2));
    // The picture is darkened only on a card that has an unavailable box; without one it stays at
    // full colour even when locked.
    const bool locked = unavailableBox && s > 2 && !(availableBox && s < 3);
    if (weaponImage) weaponImage->color = locked ? lockedColor : glm::vec4(1);
}

void WeaponShopView::OnClick() {
    if (!Weapon()) return;
    const int s = static_cast<int>(state);
    // Sold, or not for sale yet: the tap goes unheard.
    if (s < 2 || s > 2) return;
    UISounds::PlayClick();
    if (!buyWeaponDialog) return;
    const engine::Ref<WeaponShopView> self(this);
    DialogManager::ShowDialog(
        *buyWeaponDialog, "", "", true, std::any(Item()), {},
        [self](DialogResult result, const DialogValue& custom, const DialogValue& forward) {
            if (self) self->OnBuy(result, custom, forward);
        });
}

// The new state is read from the account, not assumed from the answer; any other result leaves the
// card as it is.
void WeaponShopView::OnBuy(DialogResult result, const DialogValue&, const DialogValue&) {
    if (result == DialogResult::Yes) SetInfo();
}

ENGINE_REGISTER(WeaponShopView, engine::Component);

}  // namespace game

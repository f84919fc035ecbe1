/*
 * Presents a newly unlocked weapon as a dark silhouette that lights up in timed steps. SetData
 * puts the dialog into its dark state and prepares the shop, OnStartedShowing launches the Reveal
 * routine once, and Revealed turns true when that has run through. The firstWeapon flag picks the
 * variant: it decides the Result, whether a tap closes the dialog and whether the shop button
 * appears.
 */
#include "frontend/dialogs/unlock_weapon_dialog.h"

#include "core/data/equipment.h"
#include "engine/content/type_info.h"
#include "engine/gui/graphic.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/text.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "ui/dynamic_ui.h"
#include "ui/layout/layout_helpers.h"
#include "ui/panels/tab_switcher.h"
#include "ui/shop/shop_panel.h"
#include "ui/widgets/visual_helpers.h"

#include <algorithm>

namespace game {

ENGINE_REGISTER(UnlockWeaponDialog, GenericDialog);

namespace {

// Both the backdrop's starting colour and the lower end of its fade in Reveal.
constexpr glm::vec4 kDimBackground{0.33f, 0.33f, 0.33f, 1};

}  // namespace

void UnlockWeaponDialog::Describe(engine::TypeInfo<UnlockWeaponDialog>& type) {
    // The required fields are used without null checks; the others are checked at each use.
    type.Field("weaponName", &UnlockWeaponDialog::weaponName).Required();
    type.Field("weaponImage", &UnlockWeaponDialog::weaponImage).Required();
    type.Field("weaponBackgroundImage", &UnlockWeaponDialog::weaponBackgroundImage);
    type.Field("flareUI", &UnlockWeaponDialog::flareUI);
    type.Field("particles", &UnlockWeaponDialog::particles);
    type.Field("pointer", &UnlockWeaponDialog::pointer);
    type.Field("shopButton", &UnlockWeaponDialog::shopButton);
    type.Field("tapToContinueTextObj", &UnlockWeaponDialog::tapToContinueTextObj);
    type.Field("containerRect", &UnlockWeaponDialog::containerRect);
    type.Field("spriteParticleManager", &UnlockWeaponDialog::spriteParticleManager);
    type.Field("firstWeapon", &UnlockWeaponDialog::firstWeapon);
    type.Handler("OnStartedShowing", &UnlockWeaponDialog::OnStartedShowing);
    type.Handler("OnTap", &UnlockWeaponDialog::OnTap);
    type.Handler("OnShop", &UnlockWeaponDialog::OnShop);
}

void UnlockWeaponDialog::SetData(const std::string& title, const std::string& text, bool, DialogValue custom,
                                 DialogValue forward, DialogCallback callback) {
    if (containerRect) containerRect->SetOffsetMin({0, SafeAreaContainer::SafeRectMin().y});
    // Must run before custom is moved into the base call below. Without an item, the name and
    // picture stay as they were.
    if (const auto* item = DialogValueAs<std::shared_ptr<EquipmentItem>>(custom)) weapon = *item;
    if (weapon) {
        weaponName->text = weapon->UIName();
        weaponImage->icon = weapon->icon;
    }
    // Black but fully opaque, so only the weapon's outline shows.
    weaponImage->color = {0, 0, 0, 1};
    if (weaponBackgroundImage) weaponBackgroundImage->color = kDimBackground;
    if (tapToContinueTextObj) tapToContinueTextObj->SetActive(!firstWeapon);
    if (pointer) pointer->SetActive(firstWeapon);
    if (particles) particles->SetActive(false);
    if (shopButton) shopButton->InstantHide();
    GenericDialog::SetData(title, text, false, std::move(custom), std::move(forward), std::move(callback));
    if (auto shop = TabSwitcher::GetPanel<ShopPanel>()) shop->ForceSwitchToEquipment(shop->titleChests, 0);
    // Neither OnTap nor OnShop changes this, so the opener gets No for the first weapon and Yes
    // otherwise.
    Result = firstWeapon ? DialogResult::No : DialogResult::Yes;
}

void UnlockWeaponDialog::OnStartedShowing() {
    // The flag is never reset, so a repeated call cannot start a second Reveal over the first.
    if (started) return;
    started = true;
    StartRoutine(Reveal());
}

engine::Routine UnlockWeaponDialog::Reveal() {
    float passed = 0;
    while (passed < 1.0f) {
        co_await engine::NextFrame();
        passed += engine::Time::Delta();
    }
    if (spriteParticleManager) spriteParticleManager->AnimateForce();
    passed = 0;
    while (passed < 0.9f) {
        co_await engine::NextFrame();
        passed += engine::Time::Delta();
    }
    if (particles) particles->SetActive(true);
    if (flareUI) flareUI->Show();
    if (firstWeapon && shopButton) shopButton->Show();
    // From black to its own colours over a quarter of a second, the backdrop from grey to white.
    for (float t = 0; t < 1;) {
        co_await engine::NextFrame();
        // The cap makes the last step land on full colour: frames of 0.1 seconds give 0.4, 0.8 and
        // 1.
        t = std::min(1.0f, t + engine::Time::Delta() / 0.25f);
        weaponImage->color = {t, t, t, 1};
        if (weaponBackgroundImage) weaponBackgroundImage->color = glm::mix(kDimBackground, glm::vec4(1), t);
    }
    co_await engine::NextFrame();
    revealed = true;
}

// Works during the reveal too, as revealed is not consulted.
void UnlockWeaponDialog::OnTap() {
    if (!firstWeapon) Close(true);
}

void UnlockWeaponDialog::OnShop() {
    Close(true);
}

}  // namespace game

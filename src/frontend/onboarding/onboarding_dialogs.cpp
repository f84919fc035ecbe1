/*
 * Drives the onboarding dialogs and the two-page guide to a screen's equipment. A dialog's SetData
 * reads what it needs from the custom value, lays out its own parts and only then hands everything
 * to GenericDialog, which receives the values by move. From there handlers and routines take over:
 * one dialog waits, shows its panel and later animates its figure away, another keeps a weapon
 * card over a cell frame by frame, and others close themselves and then switch to a tab. The
 * equipment guide is a plain component rather than a dialog, and its whole state is a page
 * counter.
 */
#include "frontend/onboarding/onboarding_dialogs.h"

#include "core/data/data_manager.h"
#include "core/data/equipment.h"
#include "core/data/shop_indices.h"
#include "core/localization/loc_man.h"
#include "engine/content/type_info.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/text.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "frontend/belt/belt_panels.h"
#include "frontend/home_base/character_upgrade_panel.h"
#include "meta/achievements.h"
#include "ui/dynamic_ui.h"
#include "ui/layout/layout_helpers.h"
#include "ui/panels/tab_switcher.h"
#include "ui/weapons/weapon_views.h"

#include <algorithm>

namespace game {

// Assigns the lower-left offset outright, so calling it again does not add up, but a left offset
// set elsewhere is replaced by 0. An empty reference is ignored, which lets dialogs call it with a
// container that was not bound.
void KeepAboveSafeArea(const engine::Ref<engine::RectTransform>& containerRect) {
    if (containerRect) containerRect->SetOffsetMin({0, SafeAreaContainer::SafeRectMin().y});
}

// --- The achievement that waits ------------------------------------------------------------------

void OnboardingAchievementDialog::Describe(engine::TypeInfo<OnboardingAchievementDialog>& type) {
    type.Field("containerRect", &OnboardingAchievementDialog::containerRect).Required();
    type.Field("goldenMartinRect", &OnboardingAchievementDialog::goldenMartinRect).Required();
    type.Field("position2", &OnboardingAchievementDialog::position2);
    type.Field("panelUI", &OnboardingAchievementDialog::panelUI).Required();
    type.Handler("OnFullyShown", &OnboardingAchievementDialog::OnFullyShown);
    type.Handler("OnFullyHidden", &OnboardingAchievementDialog::OnFullyHidden);
    type.Handler("OnGetReward", &OnboardingAchievementDialog::OnGetReward);
}

void OnboardingAchievementDialog::SetData(const std::string& title, const std::string& text, bool dismissable,
                                          DialogValue custom, DialogValue forward, DialogCallback callback) {
    // Read before `custom` is moved into the base call below. A value of another type leaves
    // `achievement` as it was.
    if (const auto* shown = DialogValueAs<Achievement*>(custom)) achievement = *shown;
    if (containerRect) {
        containerRect->anchorMin = SafeAreaContainer::SafeAreaAnchorMin();
        containerRect->anchorMax = SafeAreaContainer::SafeAreaAnchorMax();
    }
    if (goldenMartinRect) position1 += goldenMartinRect->Owner().LocalPosition();
    // The panel starts out hidden without a transition, since ShowPanel brings it in a moment
    // after the dialog is fully shown.
    if (panelUI) panelUI->InstantHide();
    GenericDialog::SetData(title, text, dismissable, std::move(custom), std::move(forward),
                           std::move(callback));
}

void OnboardingAchievementDialog::OnFullyShown() {
    StartRoutine(ShowPanel());
}

engine::Routine OnboardingAchievementDialog::ShowPanel() {
    double elapsed = 0;
    do {
        co_await engine::NextFrame();
        elapsed += engine::Time::Delta();
    } while (elapsed < 0.25);
    if (panelUI) panelUI->Show();
}

// Moves the figure from `position2` to `position1` over half a second while the panel hides.
// SetData must have run first, because it works out `position1`. A caller that awaits this routine
// resumes one frame after the dialog was told to close.
engine::Routine OnboardingAchievementDialog::Leave() {
    if (panelUI) panelUI->Hide();
    double elapsed = 0;
    while (elapsed <= 0.5) {
        // Runs from 0 at the start to 1 at 0.5 s and drives position, corner and scale together.
        // At 0.25 s it is 0.5, which gives the corner (0.25, 0.75) and the scale 1.375.
        const float t = std::clamp(static_cast<float>(elapsed / 0.5), 0.0f, 1.0f);
        if (goldenMartinRect) {
            engine::Node& figure = goldenMartinRect->Owner();
            figure.SetLocalPosition(position2 + t * (position1 - position2));
            const glm::vec2 corner = glm::vec2(0.5f) + t * (glm::vec2(0, 1) - glm::vec2(0.5f));
            // Pivot and both anchors share one point, which slides from the parent's centre (0.5,
            // 0.5) to its upper left corner (0, 1).
            goldenMartinRect->pivot = goldenMartinRect->anchorMin = goldenMartinRect->anchorMax = corner;
            figure.SetLocalScale(glm::vec3(1.75f + t * (1 - 1.75f)));
        }
        co_await engine::NextFrame();
        elapsed += engine::Time::Delta();
    }
    // Closing comes after the loop because the figure belongs to the dialog and has to stay on
    // screen until its move is over.
    Close(true);
    co_await engine::NextFrame();
}

// --- The shotgun of the shop ---------------------------------------------------------------------

void OnboardingBuyWeaponDialog::Describe(engine::TypeInfo<OnboardingBuyWeaponDialog>& type) {
    type.Field("weaponView", &OnboardingBuyWeaponDialog::weaponView).Required();
    type.Field("weaponViewRect", &OnboardingBuyWeaponDialog::weaponViewRect).Required();
    type.Handler("OnWeapon", &OnboardingBuyWeaponDialog::OnWeapon);
}

void OnboardingBuyWeaponDialog::SetData(const std::string& title, const std::string& text, bool dismissable,
                                        DialogValue custom, DialogValue forward, DialogCallback callback) {
    const auto* cell = DialogValueAs<engine::Ref<engine::RectTransform>>(custom);
    // Custom data that is not a cell clears the reference, so a cell from an earlier call is not
    // followed; FollowCell then leaves the card where it is.
    shotgunRectTransform = cell ? *cell : engine::Ref<engine::RectTransform>();
    weapon = DataManager::Instance().Weapons().Get("shotgun");
    if (weaponView && weapon)
        if (auto item = DataManager::Instance().Equipment().GetWeaponForTag(weapon->uniqueTag))
            weaponView->Init(item);
    // FollowCell measures the cell's place in this parent's space, so it has to be stored before
    // the first call below.
    if (weaponViewRect) prevParent = weaponViewRect->Owner().Parent();
    FollowCell();
    GenericDialog::SetData(title, text, dismissable, std::move(custom), std::move(forward),
                           std::move(callback));
}

// Repeats the placement made in SetData, so the card keeps up when the cell moves, for example
// while its list scrolls.
void OnboardingBuyWeaponDialog::OnLateUpdate() {
    FollowCell();
}

void OnboardingBuyWeaponDialog::FollowCell() {
    // The copy stays under its own parent, over the cell's place on the screen, at its own size.
    if (!weaponViewRect || !shotgunRectTransform || !prevParent) return;
    auto parentRect = prevParent->GetComponent<engine::RectTransform>();
    if (!parentRect) return;
    // The cell and the card may sit under different parents, so the cell's centre goes through
    // world space into the card's parent. When no local point comes back, the card keeps its last
    // place.
    const auto local = parentRect->WorldToLocal(shotgunRectTransform->WorldCenter());
    if (!local) return;
    // With both anchors on the parent's pivot, `anchoredPosition` counts from that pivot, as the
    // local point does. The card's own pivot is its middle, so centre lands on centre whatever the
    // two sizes are.
    weaponViewRect->anchorMin = weaponViewRect->anchorMax = parentRect->pivot;
    weaponViewRect->pivot = glm::vec2(0.5f);
    weaponViewRect->anchoredPosition = *local;
    weaponViewRect->Owner().SetLocalScale(glm::vec3(1));
}

// --- The belt, the talents and the character screen ------------------------------------------------

void OnboardingEquipmentDialog::Describe(engine::TypeInfo<OnboardingEquipmentDialog>& type) {
    type.Field("containerRect", &OnboardingEquipmentDialog::containerRect);
    type.Handler("OnCharacter", &OnboardingEquipmentDialog::OnCharacter);
}

void OnboardingEquipmentDialog::SetData(const std::string& title, const std::string& text, bool dismissable,
                                        DialogValue custom, DialogValue forward, DialogCallback callback) {
    KeepAboveSafeArea(containerRect);
    GenericDialog::SetData(title, text, dismissable, std::move(custom), std::move(forward),
                           std::move(callback));
}

void OnboardingEquipmentDialog::OnCharacter() {
    // The belt's guide is started before its screen is switched to. Without a belt panel only this
    // step is skipped; the dialog still closes and the switch is still asked for.
    if (auto belt = TabSwitcher::GetPanel<UtilityBeltPanel>()) belt->StartItemOnboaring();
    // Closed before the switch: in the other order the switch does not take place.
    Close(true);
    TabSwitcher::Switch<UtilityBeltPanel>();
}

void OnboardingTalentDialog::Describe(engine::TypeInfo<OnboardingTalentDialog>& type) {
    type.Field("containerRect", &OnboardingTalentDialog::containerRect);
    type.Handler("OnTalentClick", &OnboardingTalentDialog::OnTalentClick);
}

void OnboardingTalentDialog::SetData(const std::string& title, const std::string& text, bool dismissable,
                                     DialogValue custom, DialogValue forward, DialogCallback callback) {
    KeepAboveSafeArea(containerRect);
    GenericDialog::SetData(title, text, dismissable, std::move(custom), std::move(forward),
                           std::move(callback));
}

void OnboardingWeaponPanelDialog::Describe(engine::TypeInfo<OnboardingWeaponPanelDialog>& type) {
    type.Field("containerRect", &OnboardingWeaponPanelDialog::containerRect);
    type.Field("descriptionLabel", &OnboardingWeaponPanelDialog::descriptionLabel).Required();
    type.Handler("OnWeaponsClick", &OnboardingWeaponPanelDialog::OnWeaponsClick);
}

void OnboardingWeaponPanelDialog::SetData(const std::string& title, const std::string& text, bool dismissable,
                                          DialogValue custom, DialogValue forward, DialogCallback callback) {
    KeepAboveSafeArea(containerRect);
    // Null when the custom data is not a bool, which then picks the same text as false. Like the
    // other dialogs, it reads the value before the base call moves it away.
    const auto* equip = DialogValueAs<bool>(custom);
    // True gives "ONBOARDING_EQUIP_DIALOG_DESC", false or no bool the weapon upgrade text. Upper
    // case is applied after the lookup, to the translated words and not to the key.
    if (descriptionLabel)
        descriptionLabel->text = UpperCase(LocMan::Get(
            equip && *equip ? "ONBOARDING_EQUIP_DIALOG_DESC" : "ONBOARDING_WEAPON_UPGRADE_DIALOG_TEXT"));
    GenericDialog::SetData(title, text, dismissable, std::move(custom), std::move(forward),
                           std::move(callback));
}

void OnboardingWeaponPanelDialog::OnWeaponsClick() {
    // Closed before the switch: in the other order the switch does not take place.
    Close(true);
    TabSwitcher::Switch<EquipmentPanel>();
}

ENGINE_REGISTER(OnboardingAchievementDialog, GenericDialog);
ENGINE_REGISTER(OnboardingBuyWeaponDialog, GenericDialog);
ENGINE_REGISTER(OnboardingEquipmentDialog, GenericDialog);
ENGINE_REGISTER(OnboardingTalentDialog, GenericDialog);
ENGINE_REGISTER(OnboardingWeaponPanelDialog, GenericDialog);

// --- The equipment explained ---------------------------------------------------------------------

void EquipmentOnboarding::Describe(engine::TypeInfo<EquipmentOnboarding>& type) {
    type.Field("UI", &EquipmentOnboarding::UI).Required();
    type.Field("slotsOnboardingObj", &EquipmentOnboarding::slotsOnboardingObj).Required();
    type.Field("allItemsOnboardingObj", &EquipmentOnboarding::allItemsOnboardingObj).Required();
    type.Handler("StartOnboaring", &EquipmentOnboarding::StartOnboaring);
    type.Handler("OnContinue", &EquipmentOnboarding::OnContinue);
}

// Puts counter and pages back to the first page before showing, so the guide can be started again
// after it was finished or left halfway.
void EquipmentOnboarding::StartOnboaring() {
    step = 0;
    if (slotsOnboardingObj) slotsOnboardingObj->SetActive(true);
    if (allItemsOnboardingObj) allItemsOnboardingObj->SetActive(false);
    if (UI) UI->Show();
}

// The first call finds step 0 and swaps the slots page for the items page; the second finds step 1
// and hides the guide. Later calls only raise the counter, so extra taps while it fades change
// nothing on screen until StartOnboaring resets it.
void EquipmentOnboarding::OnContinue() {
    if (step == 0) {
        if (slotsOnboardingObj) slotsOnboardingObj->SetActive(false);
        if (allItemsOnboardingObj) allItemsOnboardingObj->SetActive(true);
    } else if (step == 1 && UI) {
        UI->Hide();
    }
    ++step;
}

bool EquipmentOnboarding::IsVisible() const {
    return UI && UI->IsVisible();
}

ENGINE_REGISTER(EquipmentOnboarding, engine::Component);

}  // namespace game

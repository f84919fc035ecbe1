/*
 * Shows the player's weapons in a grid, equips or upgrades the chosen one, and runs the two
 * dialogs that compare a weapon's levels and sell it for gems. Activation fills the grid, binds
 * the card clicks and gathers the preview models; a click then stores the item, and SetWeaponInfo
 * redraws everything from that item and the account's inventory. Changes go to the inventory
 * first, then the account is saved, then the view is redrawn. The animating flag holds off further
 * input while an upgrade is celebrated, and the onboarding flag sends the player back to panel 0
 * afterwards.
 */
#include "frontend/weapons/weapon_panel.h"

#include "account/account.h"
#include "account/inventories/equipment_inventory.h"
#include "account/progress/user_history.h"
#include "account/user_account.h"
#include "account/wallet.h"
#include "core/currency.h"
#include "core/data/data_manager.h"
#include "core/data/equipment.h"
#include "core/data/perks.h"
#include "engine/base/log.h"
#include "engine/base/number_format.h"
#include "engine/content/content.h"
#include "engine/content/type_info.h"
#include "engine/gui/graphic.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/selectable.h"
#include "engine/gui/text.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "player/weapons/weapon_controller.h"
#include "services/analytics.h"
#include "ui/dialogs/dialog_manager.h"
#include "ui/dynamic_ui.h"
#include "ui/money/amount_views.h"
#include "ui/money/flying_coins.h"
#include "ui/panels/tab_switcher.h"
#include "ui/shop/shop_panel.h"
#include "ui/tutorial/tutorial_cutout.h"
#include "ui/weapons/weapon_views.h"
#include "ui/widgets/ui_sounds.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>

namespace game {

// The second name is the base a type is registered under. WeaponList goes under Component, though
// its direct base is the ScrollListContainer template.
ENGINE_REGISTER(WeaponList, engine::Component);
ENGINE_REGISTER(WeaponPanel, APanel);
ENGINE_REGISTER(UpgradeWeaponDialog, GenericDialog);
ENGINE_REGISTER(BuyWeaponDialog, GenericDialog);

namespace {

// Last resort of WeaponPanel::Description, after the weapon's own text and the texts set for its
// class.
constexpr const char* kFallbackDescription = "It kills zombies.";

// Null until the account is initialized, so callers test the result. The account owns the
// inventory; callers fetch the pointer anew for each action and don't store it.
EquipmentInventory* Inventory() {
    return Account::IsAccountInitialized() ? Account::MyAccount().EquipmentInventory.get() : nullptr;
}

// The flag is written straight to the field, so Refresh has to follow it. An unset button is
// skipped.
void SetInteractable(const engine::Ref<engine::Button>& button, bool interactable) {
    if (!button) return;
    button->interactable = interactable;
    button->Refresh();
}

// Accepts an unset node, which lets optional scene fields be passed without a test at the call.
void SetActive(const engine::Ref<engine::Node>& node, bool active) {
    if (node) node->SetActive(active);
}

// Gives an empty reference for a null item and for equipment that is not a weapon, since
// dynamic_cast yields null for both. A controller found here therefore proves that the item is not
// null, and the dialogs rely on that when they read the item's icons.
engine::Ref<WeaponController> ControllerOf(const std::shared_ptr<EquipmentItem>& item) {
    const auto* weapon = dynamic_cast<const WeaponEquipment*>(item.get());
    return weapon ? WeaponTemplateFor(weapon->uniqueTag) : engine::Ref<WeaponController>();
}

// The value must hold exactly a shared pointer to EquipmentItem, as OnWeaponInfo packs it. When
// DialogValueAs finds no such value, the result is a null item.
std::shared_ptr<EquipmentItem> ItemOf(const DialogValue& value) {
    const auto* item = DialogValueAs<std::shared_ptr<EquipmentItem>>(value);
    return item ? *item : nullptr;
}

// Registers the rows' fields on the type that holds them, reached through a member pointer, so the
// panel and both dialogs share one set of field names.
template <typename T>
void DescribePerkRows(engine::TypeInfo<T>& type, UniquePerkRows T::* rows) {
    type.Field("uniquePerkTemp", rows, &UniquePerkRows::uniquePerkTemp).Required();
    type.Field("uniquePerksContainer", rows, &UniquePerkRows::uniquePerksContainer).Required();
    type.Field("uniquePerksEmpty", rows, &UniquePerkRows::uniquePerksEmpty);
}

/// The average of a level's least and greatest damage, halved as whole numbers.
int AverageDamage(const WeaponStats& stats) {
    // Damages of 5 and 8 give 13 / 2, shown as 6: the half is dropped.
    return (stats.Damages().MinDamage() + stats.Damages().MaxDamage()) / 2;
}

}  // namespace

void WeaponClassDescription::Describe(engine::TypeInfo<WeaponClassDescription>& type) {
    type.Field("Class", &WeaponClassDescription::Class);
    type.Field("Description", &WeaponClassDescription::Description);
}

// Skips references that are already null, then empties the list so that a second call finds
// nothing to destroy. The panel calls it both on leaving the screen and on destruction.
void UniquePerkRows::Clear() {
    for (const auto& row : uniquePerkObjects)
        if (row) engine::Destroy(row);
    uniquePerkObjects.clear();
}

// Rebuilds the rows from nothing each time. A null weapon counts as one without perks, so the
// empty sign shows.
void UniquePerkRows::SetUniquePerks(const WeaponController* weapon) {
    Clear();
    // The perk list is held in a local so that the same list drives both the rows and the test for
    // the empty sign.
    const auto own = weapon ? weapon->GetWeaponPerks() : std::vector<std::shared_ptr<PerkDescriptor>>{};
    for (const auto& perk : own) {
        auto row = engine::Instantiate(*uniquePerkTemp, uniquePerksContainer->GetNode());
        // The perk is set before the row is activated, so the row doesn't appear with the
        // template's contents.
        if (auto view = row->GetComponent<UniquePerkView>()) view->SetView(perk);
        row->SetActive(true);
        uniquePerkObjects.push_back(row);
    }
    SetActive(uniquePerksEmpty, own.empty());
}

// --- WeaponPanel ---

void WeaponPanel::Describe(engine::TypeInfo<WeaponPanel>& type) {
    // Fields marked Required are used without a null test in places such as SetWeaponInfo. A field
    // that loses the mark needs a test wherever it is used; the optional ones here are tested
    // already.
    type.Field("tabSwitcher", &WeaponPanel::tabSwitcher);
    type.Field("weaponGrid", &WeaponPanel::weaponGrid).Required();
    type.Field("labelWeaponName", &WeaponPanel::labelWeaponName).Required();
    type.Field("labelWeaponDescription", &WeaponPanel::labelWeaponDescription).Required();
    type.Field("labelWeaponLevel", &WeaponPanel::labelWeaponLevel).Required();
    type.Field("weaponImage", &WeaponPanel::weaponImage).Required();
    type.Field("damageStat", &WeaponPanel::damageStat).Required();
    type.Field("fireRateView", &WeaponPanel::fireRateView).Required();
    DescribePerkRows(type, &WeaponPanel::perks);
    type.Field("equipButton", &WeaponPanel::equipButton).Required();
    type.Field("upgradeButton", &WeaponPanel::upgradeButton).Required();
    type.Field("upgradeButtonLabel", &WeaponPanel::upgradeButtonLabel);
    type.Field("upgradedWeaponTextObj", &WeaponPanel::upgradedWeaponTextObj);
    type.Field("upgradeParticlesObj", &WeaponPanel::upgradeParticlesObj);
    type.Field("equippedLabel", &WeaponPanel::equippedLabel).Required();
    type.Field("labelPrice", &WeaponPanel::labelPrice).Required();
    type.Field("weaponInfoDialog", &WeaponPanel::weaponInfoDialog).Required();
    type.Field("noGemsUpgradeObj", &WeaponPanel::noGemsUpgradeObj);
    type.Field("notEnoughGemsDialog", &WeaponPanel::notEnoughGemsDialog).Required();
    type.Field("subscene", &WeaponPanel::subscene);
    type.Field("weaponContainer", &WeaponPanel::weaponContainer);
    type.Field("fallbackDescriptions", &WeaponPanel::fallbackDescriptions);
    type.Field("onboardingUI", &WeaponPanel::onboardingUI);
    type.Field("cardsLabel", &WeaponPanel::cardsLabel);
    type.Field("containerSpin", &WeaponPanel::containerSpin);
    // OnWeaponClick has no handler entry because it needs the clicked view; BindCards attaches it
    // in code.
    type.Handler("OnWeaponSelect", &WeaponPanel::OnWeaponSelect);
    type.Handler("OnUpgrade", &WeaponPanel::OnUpgrade);
    type.Handler("OnNoGemsUpgrade", &WeaponPanel::OnNoGemsUpgrade);
    type.Handler("OnWeaponInfo", &WeaponPanel::OnWeaponInfo);
    type.Handler("OnBack", &WeaponPanel::OnBack);
    type.Handler("GoToWeaponShop", &WeaponPanel::GoToWeaponShop);
    type.Handler("BeginOnboarding", &WeaponPanel::BeginOnboarding);
    type.Handler("DEV_ResetWeapon", &WeaponPanel::DEV_ResetWeapon);
    type.Handler("Open", &WeaponPanel::Open);
}

// Without an account the list holds the null entry alone, so the grid still offers the way to the
// shop.
std::vector<std::shared_ptr<EquipmentItem>> WeaponPanel::GridEntries() {
    std::vector<std::shared_ptr<EquipmentItem>> entries;
    if (const auto* inventory = Inventory()) {
        for (const auto& owned : inventory->GetOwnedItemsOfType(EquipmentSlotType::MainWeapon))
            entries.push_back(owned->definition);
        for (const auto& carded : inventory->GetNotOwnedWithCardsItemsOfType(EquipmentSlotType::MainWeapon))
            entries.push_back(carded);
    }
    // The null item is the empty card. OnWeaponClick recognizes it by its missing item and opens
    // the shop.
    entries.push_back(nullptr);
    return entries;
}

// The grid must be set before BindCards, which walks the item controllers the grid holds.
// SetWeaponInfo comes last because it picks one preview out of those gathered here.
void WeaponPanel::BeforeActivation(const engine::Ref<APanel>&, PanelSwitchMode) {
    weaponGrid->Set(GridEntries());
    BindCards();
    // Done once for the panel's life, at the first activation that has a container. Each model's
    // controller is disabled and its node hidden; SetWeaponInfo later activates the nodes whose
    // tag matches the shown weapon.
    if (!previewGathered && weaponContainer) {
        previewGathered = true;
        for (std::size_t i = 0; i < weaponContainer->ChildCount(); ++i) {
            auto child = weaponContainer->Child(i);
            auto controller = child->GetComponent<WeaponController>();
            if (!controller) continue;
            previewControllers[controller->UniqueTag()] = controller;
            previewWeapons.push_back(controller);
            controller->SetEnabled(false);
            child->SetActive(false);
        }
    }
    // A weapon chosen on an earlier visit stays shown. The inventory's selected weapon is the
    // choice only when there is none yet.
    if (!item)
        if (const auto* inventory = Inventory()) item = inventory->SelectedWeapon();
    SetWeaponInfo();
}

// Drops the subscriptions of the previous activation before making new ones, so cardClicks holds
// one per bound card. Entries that lack a weapon view or a button are passed over.
void WeaponPanel::BindCards() {
    cardClicks.clear();
    const engine::Ref<WeaponPanel> self(this);
    for (const auto& controller : weaponGrid->ItemControllers()) {
        const auto view = controller.As<IWeaponView>();
        auto button =
            controller ? controller->Owner().GetComponent<engine::Button>() : engine::Ref<engine::Button>();
        if (!view || !button) continue;
        // The listener keeps the view, not its item, and OnWeaponClick asks the view for the item
        // at the time of the click. A card that has been given another item therefore needs no new
        // binding.
        cardClicks.push_back(button->onClick.AddListener([self, view] {
            if (self) self->OnWeaponClick(view);
        }));
    }
}

// Runs only if BeginOnboarding was called before the screen opened. The cutout then points at the
// upgrade button and accepts input only inside it.
void WeaponPanel::AfterActivation(const engine::Ref<APanel>&, PanelSwitchMode) {
    if (!onboarding || !upgradeButton) return;
    TutorialCutout::Step step;
    step.mode = CutoutMode::AcceptOnlyInside;
    step.showPointer = true;
    step.blackoutAlpha = 0.6f;
    TutorialCutout::ShowFor(*upgradeButton, {}, step);
}

void WeaponPanel::BeforeDeactivation(const engine::Ref<APanel>&, PanelSwitchMode) {
    perks.Clear();
    // Leaving in mid-celebration must stop the routine, or it would go on and could switch to
    // panel 0 after the player had gone elsewhere. As its own Hide calls are then never reached,
    // both effects are hidden at once here, and animating is cleared because nothing else would do
    // it.
    if (animating) {
        celebration.Stop();
        StopAllRoutines();
        if (upgradedWeaponTextObj) upgradedWeaponTextObj->InstantHide();
        if (upgradeParticlesObj) upgradeParticlesObj->InstantHide();
        animating = false;
    }
    // Onboarding lasts for one visit; the next needs BeginOnboarding again.
    onboarding = false;
}

// The preview scene stays active until the panel is gone, so the weapon doesn't vanish during the
// transition.
void WeaponPanel::AfterDeactivation(const engine::Ref<APanel>&, PanelSwitchMode) {
    SetActive(subscene, false);
}

void WeaponPanel::OnDestroy() {
    cardClicks.clear();
    perks.Clear();
}

// The item may be null, in which case SetWeaponInfo hides the preview.
void WeaponPanel::SetWeapon(const std::shared_ptr<EquipmentItem>& shown) {
    item = shown;
    SetWeaponInfo();
}

// Takes the weapon's own text first, then the first fallback entry with the same class number,
// then the fixed sentence. With two entries for one class, the earlier one wins.
std::string WeaponPanel::Description(const WeaponController& shown) const {
    if (!shown.UIDescription().empty()) return shown.UIDescription();
    for (const auto& fallback : fallbackDescriptions)
        if (fallback.Class == shown.weaponClass) return fallback.Description;
    return kFallbackDescription;
}

// Redraws the screen for the current item. With no item, or one without a weapon controller, it
// hides the preview scene and leaves the rest as it was. Called on activation, on a new choice and
// after an upgrade.
void WeaponPanel::SetWeaponInfo() {
    weapon = ControllerOf(item);
    if (!item || !weapon) {
        SetActive(subscene, false);
        return;
    }
    const auto* inventory = Inventory();
    // Levels count from 0 and are shown from 1. A held level of 2 reads 3 on the label, and the
    // price asked for is that of level 3, the next one. Without an inventory the level is -1: the
    // label reads 0, the stats are those of level 0, and so is the price.
    const int level = inventory ? inventory->GetEquipmentLevel(item->uniqueTag) : -1;
    // The template shows the stats of the level the player holds.
    weapon->SetWeaponLevel(std::max(level, 0));
    // Both stat views read the controller, so its level has to be set before they are filled.
    damageStat->SetInfo(*weapon);
    fireRateView->SetInfo(*weapon);
    perks.SetUniquePerks(weapon.Get());
    labelWeaponLevel->text = std::to_string(level + 1);
    labelWeaponName->text = weapon->UIName();
    labelWeaponDescription->text = Description(*weapon);
    // The equipment's picture: the weapon's own names a model's texture, not an icon.
    weaponImage->icon = item->icon;
    labelPrice->SetAmount(item->GetMoneyRequiredFor(level + 1));
    if (Account::IsAccountInitialized()) labelPrice->CheckIfSufficientAmount(*Account::MyAccount().Wallet);
    if (inventory && inventory->IsOwned(item->uniqueTag)) {
        const bool equipped = inventory->IsEquipped(item->uniqueTag);
        // The button and the equipped label take turns: the label shows exactly when the button is
        // hidden.
        equipButton->Owner().SetActive(!equipped);
        SetInteractable(equipButton, true);
        equippedLabel->SetActive(!equipButton->Owner().ActiveSelf());
        SetUpgradeState();
    } else {
        // A weapon not owned keeps its equip button in sight but disabled, and shows neither the
        // upgrade hint nor the card count.
        equipButton->Owner().SetActive(true);
        SetInteractable(equipButton, false);
        equippedLabel->SetActive(false);
        SetInteractable(upgradeButton, false);
        SetActive(noGemsUpgradeObj, false);
        if (cardsLabel) cardsLabel->Owner().SetActive(false);
    }
    // Exactly the previews with the shown weapon's tag are active; the others are switched off in
    // the same pass.
    for (const auto& preview : previewWeapons)
        if (preview) preview->Owner().SetActive(preview->UniqueTag() == weapon->UniqueTag());
    SetActive(subscene, true);
    // Each redraw starts the turn from the same angle, applied at once rather than at the next
    // update.
    containerSpin = -90;
    TurnPreview();
}

// Also called on its own at the end of the celebration, to give the upgrade button back if another
// level can be had.
void WeaponPanel::SetUpgradeState() {
    const auto* inventory = Inventory();
    if (!item || !inventory) return;
    const bool below = !inventory->IsMaxLevel(item->uniqueTag);
    SetInteractable(upgradeButton, below && inventory->CanUpgradeEquipment(*item, true));
    // The sign needs all three: a level below the highest, an upgrade that passes the check with
    // false as its second argument, and a gem count that falls short.
    const bool cardsOnly = below && inventory->CanUpgradeEquipment(*item, false) &&
                           !inventory->HasEquipmentGemCount(item->uniqueTag);
    SetActive(noGemsUpgradeObj, cardsOnly);
    if (cardsLabel) {
        const int level = inventory->GetEquipmentLevel(item->uniqueTag);
        cardsLabel->Owner().SetActive(below && item->cardsRequired);
        // Cards held beside those the next level takes: 7 cards at level 2, with 10 required for
        // level 3, read 7 / 10.
        cardsLabel->text = std::to_string(inventory->GetEquipmentCards(item->uniqueTag)) + " / " +
                           std::to_string(item->GetCardsRequiredFor(level + 1));
    }
}

// The angle is in degrees about the vertical axis and is converted to radians for glm.
void WeaponPanel::TurnPreview() {
    if (weaponContainer)
        weaponContainer->SetLocalRotation(glm::angleAxis(glm::radians(containerSpin), glm::vec3(0, 1, 0)));
}

void WeaponPanel::OnUpdate() {
    // At 45 degrees a second from -90, the weapon reaches 0 after two seconds and makes a full
    // turn in eight.
    containerSpin += SpinSpeed * engine::Time::Delta();
    TurnPreview();
}

// Ignored during a celebration, whose effects belong to the weapon shown. A card without an item
// leads to the shop, and a card of a weapon not owned does nothing.
void WeaponPanel::OnWeaponClick(const engine::Ref<IWeaponView>& weaponView) {
    if (animating || !weaponView) return;
    const auto clicked = weaponView->MyItem();
    if (!clicked) {
        UISounds::PlayClick();
        // The shop is pointed at its chests before the switch, so it opens on them.
        if (auto shop = TabSwitcher::GetPanel<ShopPanel>())
            shop->ForceSwitchToOffers(shop->titleChests, 0, 0.15f, 0);
        TabSwitcher::Switch<ShopPanel>(0.3f);
        return;
    }
    const auto* inventory = Inventory();
    if (!inventory || !inventory->IsOwned(clicked->uniqueTag)) return;
    UISounds::PlayClick();
    SetWeapon(clicked);
}

// Updates the button and label directly instead of calling SetWeaponInfo, which would throw the
// turning preview back to its starting angle.
void WeaponPanel::OnWeaponSelect() {
    auto* inventory = Inventory();
    if (!item || !inventory) return;
    inventory->EquipItem(*item, true);
    equipButton->Owner().SetActive(false);
    equippedLabel->SetActive(true);
    Account::SaveMyAccount();
    AnalyticsManager::EV_WeaponEquip(item->uniqueTag);
    weaponGrid->RefreshExistingData();
}

// The check is repeated here rather than left to the button's state, and a refusal only plays the
// error sound.
void WeaponPanel::OnUpgrade() {
    auto* inventory = Inventory();
    if (animating || !item || !inventory || !inventory->CanUpgradeEquipment(*item, true)) {
        UISounds::PlayError();
        return;
    }
    // The level is raised and saved before anything is redrawn, because SetWeaponInfo reads the
    // new level back from the inventory.
    inventory->IncreaseLevel(*item);
    Account::SaveMyAccount();
    if (onboardingUI) onboardingUI->Hide();
    if (tabSwitcher) tabSwitcher->TurnOffOnboardingBlocker();
    SetWeaponInfo();
    weaponGrid->RefreshExistingData();
    // Must come after SetWeaponInfo, which may enable the upgrade button again; Celebrate disables
    // it until the effects are over.
    celebration = StartRoutine(Celebrate());
}

engine::Routine WeaponPanel::Celebrate() {
    animating = true;
    SetInteractable(upgradeButton, false);
    if (upgradedWeaponTextObj) upgradedWeaponTextObj->Show();
    if (upgradeParticlesObj) upgradeParticlesObj->Show();
    // Time is added after each frame and the limit itself still passes, so frames of 0.5 seconds
    // give 0.5, 1.0, 1.5 and 2.0: four frames for 1.5 seconds.
    for (float passed = 0; passed <= CelebrationSeconds;) {
        co_await engine::NextFrame();
        passed += engine::Time::Delta();
    }
    if (upgradedWeaponTextObj) upgradedWeaponTextObj->Hide();
    if (upgradeParticlesObj) upgradeParticlesObj->Hide();
    SetUpgradeState();
    co_await engine::NextFrame();
    // Cleared before the switch to panel 0. BeforeDeactivation stops all routines while animating
    // is set, and this one would be among them.
    animating = false;
    if (onboarding) {
        onboarding = false;
        if (tabSwitcher) tabSwitcher->TransitionToPanel(0);
    }
}

void WeaponPanel::OnNoGemsUpgrade() {
    UISounds::PlayError();
    DialogManager::ShowDialog(*notEnoughGemsDialog, "", "", false, {}, {}, {}, true);
}

void WeaponPanel::OnWeaponInfo() {
    if (animating || !item) return;
    UISounds::PlayClick();
    // The item and the onboarding flag travel in the types UpgradeWeaponDialog::SetData expects;
    // it throws if the flag is not a bool.
    DialogManager::ShowDialog(*weaponInfoDialog, "", "", false, DialogValue(std::any(item)),
                              DialogValue(onboarding), {}, true);
}

void WeaponPanel::OnBack() {
    UISounds::PlayClick();
    if (tabSwitcher) tabSwitcher->TransitionToPanel(0);
}

void WeaponPanel::Open() {
    UISounds::PlayClick();
    TabSwitcher::Switch<WeaponPanel>();
}

void WeaponPanel::GoToWeaponShop() {
    UISounds::PlayClick();
    TabSwitcher::Switch<ShopPanel>();
}

// --- UpgradeWeaponDialog ---

void UpgradeWeaponDialog::Describe(engine::TypeInfo<UpgradeWeaponDialog>& type) {
    type.Field("labelName", &UpgradeWeaponDialog::labelName).Required();
    type.Field("labelDescription", &UpgradeWeaponDialog::labelDescription).Required();
    type.Field("labelLevel", &UpgradeWeaponDialog::labelLevel).Required();
    type.Field("imageWeapon", &UpgradeWeaponDialog::imageWeapon).Required();
    type.Field("damageStatView", &UpgradeWeaponDialog::damageStatView).Required();
    type.Field("fireRateStatView", &UpgradeWeaponDialog::fireRateStatView).Required();
    DescribePerkRows(type, &UpgradeWeaponDialog::perks);
    type.Field("glowUI", &UpgradeWeaponDialog::glowUI);
    type.Field("arrowUI", &UpgradeWeaponDialog::arrowUI);
    type.Field("pointer", &UpgradeWeaponDialog::pointer);
    type.Field("closeButton", &UpgradeWeaponDialog::closeButton);
    type.Handler("OnClose", &UpgradeWeaponDialog::OnClose);
}

// Fills the dialog from the item and the flag. The caller's dismissable argument is ignored and
// false is passed on to the base.
void UpgradeWeaponDialog::SetData(const std::string& title, const std::string& text, bool, DialogValue custom,
                                  DialogValue forward, DialogCallback callback) {
    const bool* flag = DialogValueAs<bool>(forward);
    // Thrown before any member or label changes.
    if (!flag) throw engine::Error("the weapon information needs to know whether the onboarding runs");
    onboarding = *flag;
    const auto item = ItemOf(custom);
    weapon = ControllerOf(item);
    // During onboarding the pointer takes the place of the close button.
    SetActive(pointer, onboarding);
    SetActive(closeButton, !onboarding);
    if (weapon) {
        labelName->text = weapon->UIName();
        labelDescription->text = weapon->UIDescription();
        imageWeapon->icon = item->alternateIcon.empty() ? item->icon : item->alternateIcon;
        const auto* inventory = Inventory();
        weaponLevel = inventory ? inventory->GetEquipmentLevel(item->uniqueTag) : -1;
        labelLevel->text = std::to_string(weaponLevel + 1);
        // Now and after the next level, side by side.
        const WeaponStats now = weapon->GetStatsForLevel(std::max(weaponLevel, 0));
        const WeaponStats next = weapon->GetStatsForLevel(weaponLevel + 1);
        damageStatView->statValues->text =
            fmt::format("{} → <color=#AFD104>{}</color>", AverageDamage(now), AverageDamage(next));
        fireRateStatView->statValues->text =
            fmt::format("{} → <color=#AFD104>{}</color> / s", engine::FormatNumber(now.fireRate, "0.0"),
                        engine::FormatNumber(next.fireRate, "0.0"));
        perks.SetUniquePerks(weapon.Get());
    }
    // Comes last because custom and forward are moved away here, and the flag pointer above looks
    // into forward.
    GenericDialog::SetData(title, text, false, std::move(custom), std::move(forward), std::move(callback));
}

// --- BuyWeaponDialog ---

void BuyWeaponDialog::Describe(engine::TypeInfo<BuyWeaponDialog>& type) {
    type.Field("weaponImage", &BuyWeaponDialog::weaponImage).Required();
    type.Field("weaponName", &BuyWeaponDialog::weaponName).Required();
    type.Field("price", &BuyWeaponDialog::price).Required();
    type.Field("description", &BuyWeaponDialog::description).Required();
    type.Field("objSold", &BuyWeaponDialog::objSold).Required();
    type.Field("buyButton", &BuyWeaponDialog::buyButton).Required();
    type.Field("damageStatView", &BuyWeaponDialog::damageStatView).Required();
    type.Field("fireRateStatView", &BuyWeaponDialog::fireRateStatView).Required();
    type.Field("notEnoughGemsDialog", &BuyWeaponDialog::notEnoughGemsDialog).Required();
    DescribePerkRows(type, &BuyWeaponDialog::perks);
    type.Field("closeButton", &BuyWeaponDialog::closeButton);
    type.Field("pointer", &BuyWeaponDialog::pointer);
    type.Field("animationTime", &BuyWeaponDialog::animationTime);
    type.Handler("OnWeaponBuy", &BuyWeaponDialog::OnWeaponBuy);
    type.Handler("OnClose", &BuyWeaponDialog::OnClose);
}

// Unlike the upgrade dialog, this one takes a missing flag to mean that no onboarding runs.
void BuyWeaponDialog::SetData(const std::string& title, const std::string& text, bool, DialogValue custom,
                              DialogValue forward, DialogCallback callback) {
    const bool* flag = DialogValueAs<bool>(forward);
    onboarding = flag && *flag;
    item = ItemOf(custom);
    weapon = ControllerOf(item);
    if (weapon) {
        weaponImage->icon = item->alternateIcon.empty() ? item->icon : item->alternateIcon;
        // The picture already fits its box; the weapon's own scale sizes it within.
        weaponImage->Owner().SetLocalScale(
            glm::vec3(weapon->shopIconScale > 0 ? weapon->shopIconScale : 1.0f));
        weaponName->text = weapon->UIName();
        description->text = weapon->UIDescription();
        price->text = std::to_string(weapon->price);
        const WeaponState state = Account::IsAccountInitialized()
                                      ? weapon->GetWeaponState(Account::MyAccount())
                                      : WeaponState::NOT_BOUGHT;
        // The sold stamp appears without its animation for a weapon already owned; Sold plays the
        // animated one after a purchase.
        const bool owned = state == WeaponState::IN_USE || state == WeaponState::IN_POSESSION;
        if (owned)
            objSold->InstantShow();
        else
            objSold->InstantHide();
        // Depends on the numeric values of WeaponState, so reordering that enum changes when the
        // button works.
        SetInteractable(buyButton, static_cast<int>(state) > 1);
        // The offer shows base stats, not those of a held level. Fire rate passes one average as
        // both ends of its range.
        damageStatView->SetInfo(static_cast<float>(weapon->baseStats.Damages().MinDamage()),
                                static_cast<float>(weapon->baseStats.Damages().MaxDamage()));
        fireRateStatView->SetInfo(weapon->BaseAvgFireRate(), weapon->BaseAvgFireRate());
        perks.SetUniquePerks(weapon.Get());
    }
    SetActive(closeButton, !onboarding);
    SetActive(pointer, onboarding);
    GenericDialog::SetData(title, text, false, std::move(custom), std::move(forward), std::move(callback));
}

// Payment, equipment and history all change before the single save, so they are stored together.
void BuyWeaponDialog::OnWeaponBuy() {
    if (!weapon || !item || !Account::IsAccountInitialized()) return;
    auto& account = Account::MyAccount();
    // With too few gems nothing has been changed yet: the other dialog is shown and this one
    // closes.
    if (!account.Wallet->HasAmount(Currency::Gem(), weapon->price)) {
        UISounds::PlayError();
        DialogManager::ShowDialog(*notEnoughGemsDialog, "", "", false, {}, {}, {}, true);
        Close(true);
        return;
    }
    account.Wallet->RemoveAmount(Currency::Gem(), weapon->price, "buy_weapon");
    // The data manager's entry for the weapon's tag is preferred; the item the dialog was opened
    // with stands in when there is none.
    auto equipment = DataManager::Instance().Equipment().GetWeaponForTag(weapon->UniqueTag());
    if (!equipment) equipment = item;
    // The weapon is added to the inventory before it is equipped.
    account.EquipmentInventory->AddEquipment(*equipment, true, 0);
    account.EquipmentInventory->EquipItem(*equipment, true);
    AnalyticsManager::EV_WeaponBuy(weapon->UniqueTag(), weapon->price);
    AnalyticsManager::EV_WeaponEquip(weapon->UniqueTag());
    if (account.UserHistory) account.UserHistory->WeaponBought = weapon->UniqueTag();
    Account::SaveMyAccount();
    // Disabled before the stamp plays, so a second press during the animation can't pay again.
    SetInteractable(buyButton, false);
    StartRoutine(Sold());
}

engine::Routine BuyWeaponDialog::Sold() {
    objSold->Show();
    // Stops as soon as the time is reached: with animationTime 1 and frames of 0.5 seconds, after
    // two frames.
    for (float passed = 0; passed < animationTime;) {
        co_await engine::NextFrame();
        passed += engine::Time::Delta();
    }
    // Set before Close, so the dialog already carries the Yes when it closes.
    Result = DialogResult::Yes;
    // The picture's place is read while the dialog is still open, as the weapon flies from there
    // after Close.
    const glm::vec3 from = weaponImage->Owner().WorldPosition();
    Close(true);
    if (weapon) CoinLauncher::LaunchWeapon(*weapon, from);
    if (onboarding)
        if (auto* tabs = TabSwitcher::Instance()) tabs->TransitionToPanel(0);
    co_await engine::NextFrame();
}

void BuyWeaponDialog::OnClose() {
    // Refuses to close during onboarding even if the call comes from something other than the
    // button, which SetData has hidden.
    if (onboarding) return;
    UISounds::PlayClick();
    Close(true);
}

}  // namespace game

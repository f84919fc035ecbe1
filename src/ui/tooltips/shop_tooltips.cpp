/*
 * Fills two tooltips from the player's account and leaves showing, placing and hiding to
 * CustomTooltip. Each Show first stores what is offered (the weapon, or the price), then sets
 * labels and buttons from it, and calls the base Show last, since that one lays the panel out and
 * measures it. Button states date from the moment of showing, so the handlers that act on the
 * account check it again before they change anything.
 */
#include "ui/tooltips/shop_tooltips.h"

#include "account/account.h"
#include "account/inventories/equipment_inventory.h"
#include "account/inventories/item_inventory.h"
#include "account/user_account.h"
#include "account/wallet.h"
#include "core/data/data_manager.h"
#include "core/data/items.h"
#include "core/localization/loc_man.h"
#include "engine/content/content.h"
#include "engine/content/type_info.h"
#include "engine/gui/graphic.h"
#include "engine/gui/selectable.h"
#include "engine/gui/text.h"
#include "player/weapons/weapon_controller.h"
#include "services/analytics.h"
#include "ui/dialogs/dialog_manager.h"
#include "ui/panels/tab_switcher.h"
#include "ui/shop/shop_panel.h"

namespace game {

ENGINE_REGISTER(WeaponDialog, CustomTooltip);
ENGINE_REGISTER(BuySlotTooltip, CustomTooltip);

namespace {

// Null until an account is initialised; callers then show things as not owned or not affordable.
UserAccount* CurrentAccount() {
    return Account::IsAccountInitialized() ? &Account::MyAccount() : nullptr;
}

void SetInteractable(const engine::Ref<engine::Button>& button, bool interactable) {
    button->interactable = interactable;
    button->Refresh();
}

}  // namespace

void WeaponDialog::Describe(engine::TypeInfo<WeaponDialog>& type) {
    type.Field("weaponView", &WeaponDialog::weaponView).Required();
    type.Field("weaponShadow", &WeaponDialog::weaponShadow);
    type.Field("buyButton", &WeaponDialog::buyButton).Required();
    type.Field("equipButton", &WeaponDialog::equipButton).Required();
    type.Field("labelPrice", &WeaponDialog::labelPrice).Required();
    type.Handler("OnSelect", &WeaponDialog::OnSelect);
    type.Handler("OnWeaponInfo", &WeaponDialog::OnWeaponInfo);
    type.Handler("OnClose", &WeaponDialog::OnClose);
    type.Handler("OnWeaponBuy", &WeaponDialog::OnWeaponBuy);
}

engine::Ref<CustomTooltip> WeaponDialog::Show(const engine::RectTransform& parentRect,
                                              const engine::Ref<WeaponController>& shown,
                                              Orientation alignment) {
    weapon = shown;
    // The member is set even for an empty weapon, and nothing is shown then: the caller gets an
    // empty reference.
    if (!weapon) return {};
    SetView();
    // Named with its class, the call goes straight to the base version. It dismisses on a tap and
    // does not force the middle.
    return CustomTooltip::Show(parentRect, {}, weapon->UIName(), alignment, {}, true, false);
}

void WeaponDialog::SetView() {
    weaponView->icon = weapon->icon;
    if (weaponShadow) weaponShadow->icon = weapon->icon;
    const UserAccount* account = CurrentAccount();
    const EquipmentInventory* inventory = account ? account->EquipmentInventory.get() : nullptr;
    const std::string& tag = weapon->UniqueTag();
    // Without an account or inventory the weapon counts as not owned and takes the branch with the
    // price. An owned weapon that is already equipped leaves both buttons disabled.
    if (inventory && inventory->IsOwned(tag)) {
        SetInteractable(equipButton, !inventory->IsEquipped(tag));
        SetInteractable(buyButton, false);
    } else {
        labelPrice->text = std::to_string(weapon->price);
        SetInteractable(buyButton, true);
        SetInteractable(equipButton, false);
    }
}

void WeaponDialog::OnSelect() {
    UserAccount* account = CurrentAccount();
    if (weapon && account && account->EquipmentInventory) {
        account->EquipmentInventory->EquipItem(weapon->UniqueTag(), true);
        // Saved after the equip, so that the stored account holds the new choice.
        Account::SaveMyAccount();
        AnalyticsManager::EV_WeaponEquip(weapon->UniqueTag(), weapon->UIName(), weapon->price);
    }
    Hide();
}

void WeaponDialog::OnWeaponInfo() {
    TabSwitcher::Switch<ShopPanel>();
    Hide();
}

void BuySlotTooltip::Describe(engine::TypeInfo<BuySlotTooltip>& type) {
    type.Field("labelPrice", &BuySlotTooltip::labelPrice).Required();
    type.Field("buyButton", &BuySlotTooltip::buyButton).Required();
    type.Field("notEnoughGemsDialog", &BuySlotTooltip::notEnoughGemsDialog).Required();
    type.Handler("OnBuy", &BuySlotTooltip::OnBuy);
}

int BuySlotTooltip::SlotPrice(int position) {
    const ItemIndex& items = DataManager::Instance().Items();
    switch (position) {
        case 3:
            return items.fourthSlotPrice;
        case 4:
            return items.fifthSlotPrice;
        case 5:
            return items.sixthSlotPrice;
        default:
            return 0;
    }
}

// Reads the price field, so both Show methods set it beforehand. The button needs canBuy, an
// account, a wallet and enough money in it, all at once.
void BuySlotTooltip::ShowPrice(bool canBuy) {
    labelPrice->text = std::to_string(price.Amount());
    const UserAccount* account = CurrentAccount();
    SetInteractable(buyButton, canBuy && account && account->Wallet && account->Wallet->HasAmount(price));
}

engine::Ref<CustomTooltip> BuySlotTooltip::Show(const engine::RectTransform& parentRect,
                                                const DialogValue& customData, const std::string&,
                                                Orientation alignment, std::function<void()> onHideCallback,
                                                bool dismiss, bool forceCenter) {
    const std::int32_t* index = DialogValueAs<std::int32_t>(customData);
    const int position = index ? *index : 0;
    // Kept in the field because OnBuy charges this amount later.
    price = MoneyAmount(SlotPrice(position), Currency::Gem());
    const UserAccount* account = CurrentAccount();
    // With 4 slots unlocked next is 5: position 5 may be bought, position 6 gets the text about
    // the earlier ones. Without an account or inventory next is 0, so a positive position gets
    // that text and a disabled button.
    const int next = account && account->ItemInventory ? account->ItemInventory->UnlockedSlots + 1 : 0;
    ShowPrice(position == next);
    // A slot further along waits for the ones before it.
    const std::string text =
        LocMan::Get(position > next ? "SLOT_TOOLTIP_UNLOCK_PREV_TEXT" : "SLOT_TOOLTIP_UNLOCK_TEXT");
    return CustomTooltip::Show(parentRect, customData, text, alignment, std::move(onHideCallback), dismiss,
                               forceCenter);
}

engine::Ref<CustomTooltip> BuySlotTooltip::Show(glm::vec2 position, const DialogValue& customData,
                                                const std::string& text, Orientation alignment,
                                                std::function<void()> onHideCallback) {
    // Here the custom data is the amount of gems itself, not a position, and whether the button
    // works depends on the account's wallet alone.
    const std::int32_t* gems = DialogValueAs<std::int32_t>(customData);
    price = MoneyAmount(gems ? *gems : 0, Currency::Gem());
    ShowPrice(true);
    return CustomTooltip::Show(position, customData, text, alignment, std::move(onHideCallback));
}

void BuySlotTooltip::OnBuy() {
    UserAccount* account = CurrentAccount();
    // The balance is compared again, since it can change while the tooltip is open.
    if (account && account->Wallet && account->ItemInventory && account->Wallet->HasAmount(price)) {
        account->ItemInventory->IncreaseSlots();
        account->Wallet->RemoveAmount(price, "buy_belt_slot");
    } else {
        DialogManager::ShowDialog(*notEnoughGemsDialog, "", "", false, {}, {}, {});
    }
    Hide();
}

}  // namespace game

/*
 * Fills the shop's skin cards and sells from them, and shows the key counters. A fill looks up the
 * skin's product and keeps three things for the tap: whether the skin is owned, the product, and a
 * wallet price if there is one. A tap then takes one of three ways: a message for an owned skin, a
 * store purchase, or a question whose Yes leads to the payment. Both purchase ways answer through
 * callbacks, so the wallet is read afresh at payment.
 */
#include "ui/shop/skin_entries.h"

#include "account/account.h"
#include "account/inventories/character_inventory.h"
#include "account/inventories/item_inventory.h"
#include "account/monetisation/ad_rules.h"
#include "account/progress/user_history.h"
#include "account/user_account.h"
#include "account/wallet.h"
#include "core/data/data_manager.h"
#include "core/data/items.h"
#include "core/localization/loc_man.h"
#include "engine/content/content.h"
#include "engine/content/type_info.h"
#include "engine/gui/graphic.h"
#include "engine/gui/text.h"
#include "engine/scene/node.h"
#include "services/iap_manager.h"
#include "ui/dialogs/dialog_manager.h"
#include "ui/money/amount_views.h"
#include "ui/shop/pack_entries.h"
#include "ui/widgets/ui_sounds.h"

namespace game {

// No field is marked as required, so the code below tests each reference before using it and a
// card may leave parts out.
void ShopSkinController::Describe(engine::TypeInfo<ShopSkinController>& type) {
    type.Field("skinName", &ShopSkinController::skinName);
    type.Field("skinIcon", &ShopSkinController::skinIcon);
    type.Field("price", &ShopSkinController::price);
    type.Field("skinOwnedObj", &ShopSkinController::skinOwnedObj);
    type.Field("bonusObj", &ShopSkinController::bonusObj);
    type.Field("bonusLabel", &ShopSkinController::bonusLabel);
    type.Field("bonusImage", &ShopSkinController::bonusImage);
    type.Field("notEnoughGemsDialog", &ShopSkinController::notEnoughGemsDialog);
    type.Handler("OnClick", &ShopSkinController::OnClick);
}

// Ownership is read before the product, so the owned marker is right even for a skin without one.
// In that case skinProduct ends up null and OnClick does nothing.
void ShopSkinController::pullData() {
    if (bonusObj) bonusObj->SetActive(false);
    const auto& skin = MyItem();
    if (!skin) return;
    const auto& account = Account::MyAccount();
    skinOwned = account.SkinInventory->HasSkin(skin->TargetCharacter, skin->SkinTag);
    if (skinOwnedObj) skinOwnedObj->SetActive(skinOwned);
    skinProduct = DataManager::Instance().Products().GetProduct(skin->SkinTag);
    if (!skinProduct) return;
    if (skinIcon) skinIcon->icon = skin->SkinPortrait;
    if (skinName) skinName->text = skinProduct->LocName();
    // Cleared first so that a price from an earlier fill can't be charged for this skin. It is set
    // again only for a product with a wallet price, and only on a card that has a price view.
    moneyPrice.reset();
    if (price) {
        if (skinProduct->SoldInStore()) {
            price->SetPrice(skinProduct->iapId);
        } else if ((moneyPrice = skinProduct->WalletPrice())) {
            price->SetPrice(*moneyPrice);
        } else {
            ClearPrice(*price);
        }
    }
    // The card shows just the first entry that counts as a bonus, while PayAndGive hands out all
    // of them. The label takes the entry's own text: "5" becomes "+ 5x".
    for (const auto& entry : skinProduct->metadata) {
        const auto count = skinProduct->BonusCount(entry);
        if (!count) continue;
        if (bonusLabel) bonusLabel->text = "+ " + entry.text + "x";
        if (auto item = DataManager::Instance().Items().GetItem(entry.key, true); item && bonusImage)
            bonusImage->icon = item->icon;
        if (bonusObj) bonusObj->SetActive(true);
        break;
    }
}

void ShopSkinController::OnClick() {
    if (!skinProduct || !MyItem()) return;
    UISounds::PlayClick();
    if (skinOwned) {
        DialogManager::ShowMessage(LocMan::Get("SKIN_OWNED_DIALOG_NAME"),
                                   LocMan::Get("SKIN_OWNED_DIALOG_DESC"));
        return;
    }
    if (skinProduct->SoldInStore()) {
        auto* store = IAPManager::Instance();
        if (!store) return;
        const engine::Ref<ShopSkinController> self(this);
        // Subscribed before the purchase starts, so a result that comes during BuyInStore is heard
        // too. The callback tests self because the answer may come long after the tap.
        purchase = store->OnProductPurchased.Subscribe([self](const std::string& id, bool success) {
            if (self) self->OnProductPurchased(id, success);
        });
        BuyInStore(skinProduct->iapId);
        return;
    }
    // A price that is neither in gems nor in dukats sells nothing.
    if (!moneyPrice) return;
    if (!Account::MyAccount().Wallet->HasAmount(*moneyPrice)) {
        ShowNotEnough();
        return;
    }
    const engine::Ref<ShopSkinController> self(this);
    DialogManager::ShowPositiveQuestion(
        LocMan::Format("SKIN_BUY_DIALOG_NAME", skinProduct->LocName()), LocMan::Get("SKIN_BUY_DIALOG_TEXT"),
        true, {}, {}, [self](DialogResult result, const DialogValue& custom, const DialogValue& forward) {
            if (self) self->BuyDialogCallback(result, custom, forward);
        });
}

// Gives out nothing itself: a successful purchase of this product only makes the card refresh. The
// subscription is then dropped, and the next store tap makes a new one.
void ShopSkinController::OnProductPurchased(const std::string& productId, bool success) {
    if (success && skinProduct && productId == skinProduct->iapId) RefreshData();
    purchase = {};
}

void ShopSkinController::BuyDialogCallback(DialogResult result, const DialogValue&, const DialogValue&) {
    if (result == DialogResult::Yes) PayAndGive();
}

// All checks come before the first change, so an early return leaves the account untouched.
// Payment, skin, bonus items and purchase mark are then applied in a row and saved once at the
// end, so that one save holds both the money taken and the goods given.
void ShopSkinController::PayAndGive() {
    const auto& skin = MyItem();
    if (!skin || !skinProduct || !moneyPrice) return;
    UserAccount& account = Account::MyAccount();
    // Asked again: the wallet may have changed while the question was open, and it would only
    // remove what it holds.
    if (!account.Wallet->HasAmount(*moneyPrice)) {
        ShowNotEnough();
        return;
    }
    account.Wallet->RemoveAmount(*moneyPrice, "buy_skin");
    // Worn at once only by the character the skins are chosen for; another's skin waits in its list.
    auto& skins = *account.SkinInventory;
    skins.AddSkin(skin->TargetCharacter, skin->SkinTag, skin->TargetCharacter == skins.ActiveCharacter);
    for (const auto& entry : skinProduct->metadata)
        if (const auto count = skinProduct->BonusCount(entry))
            account.ItemInventory->AddItem(*DataManager::Instance().Items().GetItem(entry.key, true), *count);
    GameProducts::MarkPurchased(account, skinProduct->id);
    account.UserHistory->SkinBought(skin->SkinTag);
    Account::SaveMyAccount();
    // Set by hand, as no refresh follows here; without it the next tap would offer the same skin
    // again.
    skinOwned = true;
    if (skinOwnedObj) skinOwnedObj->SetActive(true);
}

void ShopSkinController::ShowNotEnough() {
    UISounds::PlayError();
    if (notEnoughGemsDialog) DialogManager::ShowDialog(*notEnoughGemsDialog, "", "", true, {}, {}, {});
}

void ShopKeyView::Describe(engine::TypeInfo<ShopKeyView>& type) {
    type.Field("keyAmountLabel", &ShopKeyView::keyAmountLabel);
}

// The label is written before the node is switched, so a counter that reappears shows the new
// number: 3 gives a visible "3", while 0 or less hides the whole node.
void ShopKeyView::SetKeyAmount(int amount) {
    keyAmount = amount;
    if (keyAmountLabel) keyAmountLabel->text = std::to_string(amount);
    Owner().SetActive(amount > 0);
}

ENGINE_REGISTER(ShopSkinController, engine::Component);
ENGINE_REGISTER(ShopKeyView, engine::Component);

}  // namespace game

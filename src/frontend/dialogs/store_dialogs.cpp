/*
 * Runs the dialogs that sell store products or promote offers. The selling ones share one path:
 * SetData fills the labels and calls Listen, a button passes a product id to Buy, and the store's
 * answer comes back through OnProductPurchased, where Sells decides whether the dialog acts on it.
 * The subscription kept in purchases carries those answers, so a dialog that skips Listen hears
 * none of them. The starter pack dialogs run on a timer instead and lead a tap to the shop, while
 * the rest only set a Result or close.
 */
#include "frontend/dialogs/store_dialogs.h"

#include "core/data/data_manager.h"
#include "core/data/game_products.h"
#include "core/data/shop_indices.h"
#include "core/localization/loc_man.h"
#include "engine/audio/haptics.h"
#include "engine/base/log.h"
#include "engine/content/content_use.h"
#include "engine/content/type_info.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/text.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "services/iap_manager.h"
#include "services/outside_services.h"
#include "ui/dialogs/dialog_manager.h"
#include "ui/money/flying_coins.h"
#include "ui/panels/tab_switcher.h"
#include "ui/shop/pack_entries.h"
#include "ui/shop/shop_lists.h"
#include "ui/shop/shop_panel.h"
#include "ui/widgets/ui_sounds.h"

namespace game {

namespace {

constexpr float NoThanksDelay = 1.5f;
// These numbers only feed the labels written by SetInfo; changing them does not change what a pass
// grants here.
constexpr int SilverPassGems = 100, VipPassGems = 300;

// Gives an empty string when there is no store, so a price label then goes blank instead of
// keeping its placeholder.
std::string Price(EIAPProducts product) {
    auto* store = IAPManager::Instance();
    return store ? store->GetLocalizedProductPrice(std::string(ProductId(product))) : "";
}

// A null label is skipped, which lets a dialog variant leave out labels that its parent class
// still writes.
void Write(const engine::Ref<engine::UiText>& label, std::string text) {
    if (label) label->text = std::move(text);
}

void ShowPurchaseFailed() {
    DialogManager::ShowMessage(LocMan::Get("SHOP_PURCHASE_FAIL_DIALOG_TITLE"),
                               LocMan::Get("SHOP_PURCHASE_FAIL_DIALOG_TEXT"));
}

}  // namespace

// The callback holds a bare this, so the subscription lives in a member that OnClose resets. The
// call inside is virtual, which is how BuyGemDialog gets the answer in its own override. Without a
// store nothing is subscribed.
void StoreDialog::Listen() {
    if (auto* store = IAPManager::Instance())
        purchases = store->OnProductPurchased.Subscribe(
            [this](const std::string& id, bool success) { OnProductPurchased(id, success); });
}

// Only starts the purchase. Whatever depends on its outcome belongs in OnProductPurchased, since
// this returns without a result.
void StoreDialog::Buy(const std::string& productId) {
    BuyInStore(productId);
}

// The store reports each purchase to each listener, so an answer for a product this dialog does
// not sell is dropped first. A failure leaves the dialog open and still listening, so the player
// can try again; only a success closes it.
void StoreDialog::OnProductPurchased(const std::string& productId, bool success) {
    if (!Sells(productId)) return;
    if (!success) {
        ShowPurchaseFailed();
        return;
    }
    // The one text serves as both the title and the body of the message.
    const std::string thanks = LocMan::Get("SHOP_PURCHASE_SUCCESS_DIALOG_TITLE");
    DialogManager::ShowMessage(thanks, thanks);
    OnClose();
}

// The subscription is dropped before closing, so a late answer from the store cannot reach a
// dialog on its way out. This also runs from within the store's own event, when OnProductPurchased
// ends in a success.
void StoreDialog::OnClose() {
    purchases = {};
    Close(true);
}

// The dialog stays open, and without a store only the haptic plays.
void StoreDialog::OnRestorePurchases() {
    engine::Haptics::Play(engine::HapticPreset::Selection);
    if (auto* store = IAPManager::Instance()) store->RestorePurchases();
}

void StoreDialog::OnClickPrivacyPolicy() {
    engine::Haptics::Play(engine::HapticPreset::Selection);
    UISounds::PlayClick();
    OutsideServices::Current().extras->OpenPage(StoreLinks::PrivacyPolicy);
}

void StoreDialog::OnClickTermsAndConditions() {
    engine::Haptics::Play(engine::HapticPreset::Selection);
    UISounds::PlayClick();
    OutsideServices::Current().extras->OpenPage(StoreLinks::Terms);
}

// Registers the four handlers that the store dialogs inherit. The address of an inherited method
// has the type of a StoreDialog member, so each is cast to a member of T; T must therefore derive
// from StoreDialog.
template <typename T>
void DescribeStoreButtons(engine::TypeInfo<T>& type) {
    type.Handler("OnClose", static_cast<void (T::*)()>(&StoreDialog::OnClose));
    type.Handler("OnRestorePurchases", static_cast<void (T::*)()>(&StoreDialog::OnRestorePurchases));
    type.Handler("OnClickPrivacyPolicy", static_cast<void (T::*)()>(&StoreDialog::OnClickPrivacyPolicy));
    type.Handler("OnClickTermsAndConditions",
                 static_cast<void (T::*)()>(&StoreDialog::OnClickTermsAndConditions));
}

void NoAdsDialog::Describe(engine::TypeInfo<NoAdsDialog>& type) {
    type.Field("NoThanks", &NoAdsDialog::NoThanks);
    type.Field("priceNoAdsLabel", &NoAdsDialog::priceNoAdsLabel);
    type.Field("priceVIPLabel", &NoAdsDialog::priceVIPLabel);
    DescribeStoreButtons(type);
    type.Handler("OnNoAds", &NoAdsDialog::OnNoAds);
    type.Handler("OnVIP", &NoAdsDialog::OnVIP);
}

// The dismissable argument is ignored and false is passed on, so the way out is the No Thanks
// node, which appears after a delay.
void NoAdsDialog::SetData(const std::string& title, const std::string& text, bool, DialogValue customData,
                          DialogValue forwardData, DialogCallback callback) {
    Listen();
    // Hidden before the routine starts, because the routine's only job is to bring it back 1.5
    // seconds later.
    if (NoThanks) NoThanks->SetActive(false);
    StartRoutine(ShowNoThanks());
    Write(priceNoAdsLabel, Price(EIAPProducts::NO_INTERSTITIALS));
    Write(priceVIPLabel, Price(EIAPProducts::PREMIUM_PASS));
    GenericDialog::SetData(title, text, false, std::move(customData), std::move(forwardData),
                           std::move(callback));
}

engine::Routine NoAdsDialog::ShowNoThanks() {
    // Real seconds: the game stands still behind the dialog.
    co_await engine::RealSeconds(NoThanksDelay);
    if (NoThanks) NoThanks->SetActive(true);
}

void NoAdsDialog::OnNoAds() {
    Buy(std::string(ProductId(EIAPProducts::NO_INTERSTITIALS)));
}

void NoAdsDialog::OnVIP() {
    Buy(std::string(ProductId(EIAPProducts::PREMIUM_PASS)));
}

// The test asks whether the full product id begins with the reported one, not the reverse. If the
// full id were "noads.month", a report of "noads" would match and "noads.month.trial" would not.
// The empty check is needed because find of an empty string returns 0, which would make an empty
// id match both products.
bool NoAdsDialog::Sells(const std::string& productId) const {
    return !productId.empty() &&
           (std::string(ProductId(EIAPProducts::NO_INTERSTITIALS)).find(productId) == 0 ||
            std::string(ProductId(EIAPProducts::PREMIUM_PASS)).find(productId) == 0);
}

// Inherited members are cast to this class for the same reason as in DescribeStoreButtons. The
// parent's two price labels are not described here, and Write skips them when they are null.
void SubscriptionOfferDialog::Describe(engine::TypeInfo<SubscriptionOfferDialog>& type) {
    type.Field("NoThanks",
               static_cast<engine::Ref<engine::Node> SubscriptionOfferDialog::*>(&NoAdsDialog::NoThanks));
    type.Field("priceLabel", &SubscriptionOfferDialog::priceLabel);
    type.Field("subscriptionInfoDialog", &SubscriptionOfferDialog::subscriptionInfoDialog);
    DescribeStoreButtons(type);
    type.Handler("OnNoAds", static_cast<void (SubscriptionOfferDialog::*)()>(&NoAdsDialog::OnNoAds));
    type.Handler("OnVIP", static_cast<void (SubscriptionOfferDialog::*)()>(&NoAdsDialog::OnVIP));
    type.Handler("OnSubscription", &SubscriptionOfferDialog::OnSubscription);
    type.Handler("OnSubscriptionInfo", &SubscriptionOfferDialog::OnSubscriptionInfo);
}

void SubscriptionOfferDialog::SetData(const std::string& title, const std::string& text, bool dismissable,
                                      DialogValue customData, DialogValue forwardData,
                                      DialogCallback callback) {
    // The parent does the listening, the delayed No Thanks and the forced false for dismissable,
    // so only the subscription price is left to fill in.
    NoAdsDialog::SetData(title, text, dismissable, std::move(customData), std::move(forwardData),
                         std::move(callback));
    Write(priceLabel, Price(EIAPProducts::SUBSCRIPTION));
}

void SubscriptionOfferDialog::OnSubscription() {
    Buy(std::string(ProductId(EIAPProducts::SUBSCRIPTION)));
}

// This dialog stays open while the info dialog shows, and without a template the button gives only
// the haptic.
void SubscriptionOfferDialog::OnSubscriptionInfo() {
    engine::Haptics::Play(engine::HapticPreset::Selection);
    if (subscriptionInfoDialog) DialogManager::ShowDialog(*subscriptionInfoDialog, "", "", false, {}, {}, {});
}

// Replaces the parent's test rather than adding to it, so only an answer for the subscription gets
// a message or closes this dialog. The prefix match and the empty check work as they do in
// NoAdsDialog.
bool SubscriptionOfferDialog::Sells(const std::string& productId) const {
    return !productId.empty() && std::string(ProductId(EIAPProducts::SUBSCRIPTION)).find(productId) == 0;
}

void SubscriptionInfoDialog::Describe(engine::TypeInfo<SubscriptionInfoDialog>& type) {
    type.Field("infoTxt", &SubscriptionInfoDialog::infoTxt);
    DescribeStoreButtons(type);
}

// Listen is not called, because this dialog sells nothing and its Sells always answers false.
void SubscriptionInfoDialog::SetData(const std::string& title, const std::string& text, bool,
                                     DialogValue customData, DialogValue forwardData,
                                     DialogCallback callback) {
    GenericDialog::SetData(title, text, false, std::move(customData), std::move(forwardData),
                           std::move(callback));
    // The price goes in first and the account name second, so a translation has to use them in
    // that order. Without a store the price is empty.
    Write(infoTxt,
          LocMan::Format("SUBSCRIPTION_INFO_TEXT", Price(EIAPProducts::SUBSCRIPTION), "Google Play Account"));
}

void SubscriptionDialog::Describe(engine::TypeInfo<SubscriptionDialog>& type) {
    type.Field("labelSilverPrice", &SubscriptionDialog::labelSilverPrice);
    type.Field("labelVipPrice", &SubscriptionDialog::labelVipPrice);
    type.Field("silverGemDescription", &SubscriptionDialog::silverGemDescription);
    type.Field("vipGemDescription", &SubscriptionDialog::vipGemDescription);
    type.Field("objRestorePurchases", &SubscriptionDialog::objRestorePurchases);
    type.Field("silverButton", &SubscriptionDialog::silverButton);
    type.Field("vipButton", &SubscriptionDialog::vipButton);
    DescribeStoreButtons(type);
    type.Handler("SilverSubscribe", &SubscriptionDialog::SilverSubscribe);
    type.Handler("VipSubscribe", &SubscriptionDialog::VipSubscribe);
    type.Handler("OnHide", &SubscriptionDialog::OnHide);
}

// Unlike the offer dialogs above, this one passes the caller's dismissable on unchanged.
void SubscriptionDialog::SetData(const std::string& title, const std::string& text, bool dismissable,
                                 DialogValue customData, DialogValue forwardData, DialogCallback callback) {
    SetInfo();
    Listen();
    GenericDialog::SetData(title, text, dismissable, std::move(customData), std::move(forwardData),
                           std::move(callback));
}

// Gives "+100 GEMS" and "+300 GEMS". The text is built here and does not go through LocMan, so it
// reads the same in each language.
void SubscriptionDialog::SetInfo() {
    Write(silverGemDescription, "+" + std::to_string(SilverPassGems) + " GEMS");
    Write(vipGemDescription, "+" + std::to_string(VipPassGems) + " GEMS");
}

// The silver pass is the same store product that SubscriptionOfferDialog sells as its
// subscription.
void SubscriptionDialog::SilverSubscribe() {
    Buy(std::string(ProductId(EIAPProducts::SUBSCRIPTION)));
}

void SubscriptionDialog::VipSubscribe() {
    Buy(std::string(ProductId(EIAPProducts::PREMIUM_PASS)));
}

// An exact comparison, unlike the prefix match in NoAdsDialog: a shortened id that matches there
// is ignored here.
bool SubscriptionDialog::Sells(const std::string& productId) const {
    return productId == ProductId(EIAPProducts::SUBSCRIPTION) ||
           productId == ProductId(EIAPProducts::PREMIUM_PASS);
}

// All behaviour comes from SubscriptionDialog, including a Sells that accepts both passes. The gem
// labels are not described here, and SetInfo skips them while they are null.
void VipSubscriptionDialog::Describe(engine::TypeInfo<VipSubscriptionDialog>& type) {
    type.Field("labelVipPrice", static_cast<engine::Ref<engine::UiText> VipSubscriptionDialog::*>(
                                    &SubscriptionDialog::labelVipPrice));
    type.Field("objRestorePurchases", static_cast<engine::Ref<engine::Node> VipSubscriptionDialog::*>(
                                          &SubscriptionDialog::objRestorePurchases));
    DescribeStoreButtons(type);
    type.Handler("VipSubscribe",
                 static_cast<void (VipSubscriptionDialog::*)()>(&SubscriptionDialog::VipSubscribe));
    type.Handler("OnHide", static_cast<void (VipSubscriptionDialog::*)()>(&SubscriptionDialog::OnHide));
}

void BuyGemDialog::Describe(engine::TypeInfo<BuyGemDialog>& type) {
    type.Field("gemPacks", &BuyGemDialog::gemPacks);
    DescribeStoreButtons(type);
}

void BuyGemDialog::SetData(const std::string& title, const std::string& text, bool dismissable,
                           DialogValue customData, DialogValue forwardData, DialogCallback callback) {
    SetGemPacks();
    Listen();
    GenericDialog::SetData(title, text, dismissable, std::move(customData), std::move(forwardData),
                           std::move(callback));
}

void BuyGemDialog::SetGemPacks() {
    if (gemPacks) gemPacks->Set(DataManager::Instance().GemPacks().gemPacks);
}

// Repeats the base method's steps instead of calling it, because it needs the message dialog
// itself as the starting point for the gems. The log line comes before the filter, so answers for
// other products are logged too. Sells accepts an id that merely starts with "product", so one
// that names no pack can get past it.
void BuyGemDialog::OnProductPurchased(const std::string& productId, bool success) {
    engine::LogInfo("Gems purchased :{}, {}", productId, success ? "True" : "False");
    if (!Sells(productId)) return;
    if (!success) {
        ShowPurchaseFailed();
        return;
    }
    // Opened before the gems are launched, since they start from the centre of its rectangle.
    auto message = DialogManager::ShowMessage(LocMan::Get("SHOP_PURCHASE_SUCCESS_DIALOG_TITLE"),
                                              LocMan::Get("SHOP_PURCHASE_GEMS_SUCCESS_DIALOG"));
    // A product that names no pack still closes the dialog; only the flying gems need the pack.
    if (const auto* pack = DataManager::Instance().GemPacks().GemPackById(productId); pack && message)
        if (auto rect = message->Owner().GetComponent<engine::RectTransform>())
            CoinLauncher::LaunchGems(glm::vec3(rect->WorldCenter(), 0), pack->amount);
    OnClose();
}

void StarterPackDialog::Describe(engine::TypeInfo<StarterPackDialog>& type) {
    type.Field("hideIn", &StarterPackDialog::hideIn);
    type.Field("starterPackView", &StarterPackDialog::starterPackView);
    type.Field("shadowObj", &StarterPackDialog::shadowObj);
    type.Handler("OnFullyShown", &StarterPackDialog::OnFullyShown);
    type.Handler("OnClick", &StarterPackDialog::OnClick);
}

void StarterPackDialog::SetData(const std::string& title, const std::string& text, bool,
                                DialogValue customData, DialogValue forwardData, DialogCallback callback) {
    if (starterPackView) starterPackView->SetPack();
    GenericDialog::SetData(title, text, false, std::move(customData), std::move(forwardData),
                           std::move(callback));
}

// The countdown starts here and not in SetData, so the time the dialog takes to appear does not
// shorten hideIn. The handle is kept so that OnClick can stop the countdown.
void StarterPackDialog::OnFullyShown() {
    if (shadowObj) shadowObj->SetActive(false);
    hiding = StartRoutine(HideRoutine());
}

// Waits a frame for as long as the time shown has not passed hideIn. With hideIn 2 and frames of
// 0.5 seconds it waits at 0, 0.5, 1, 1.5 and 2, then closes at 2.5. It adds up Time::Delta, not
// the real seconds used by ShowNoThanks.
engine::Routine StarterPackDialog::HideRoutine() {
    for (float shown = 0; shown <= hideIn; shown += engine::Time::Delta())
        co_await engine::NextFrame();
    Close(true);
}

void StarterPackDialog::OnClick() {
    UISounds::PlayClick();
    // Without this the countdown could run on and close the dialog a second time.
    hiding.Stop();
    Close(true);
    // The shop is told which part to show before it is switched to. If the panel is missing, the
    // switch is still requested.
    if (auto shop = TabSwitcher::GetPanel<ShopPanel>()) shop->ForceSwitchToGems({}, 0, 0);
    TabSwitcher::Switch<ShopPanel>();
}

// Neither the pack view nor the shadow is described here; SetData and OnFullyShown check both for
// null.
void FreeStarterPackDialog::Describe(engine::TypeInfo<FreeStarterPackDialog>& type) {
    type.Field("hideIn", static_cast<float FreeStarterPackDialog::*>(&StarterPackDialog::hideIn));
    type.Handler("OnFullyShown",
                 static_cast<void (FreeStarterPackDialog::*)()>(&StarterPackDialog::OnFullyShown));
    type.Handler("OnClick", &FreeStarterPackDialog::OnClick);
}

// Follows the parent's order of steps: stop the countdown, close, aim the shop, then switch to it.
void FreeStarterPackDialog::OnClick() {
    engine::LogInfo("Rush free starter pack!");
    UISounds::PlayClick();
    hiding.Stop();
    Close(true);
    if (auto shop = TabSwitcher::GetPanel<ShopPanel>()) shop->GoToFreebiez();
    TabSwitcher::Switch<ShopPanel>();
}

void VIPPassDialog::Describe(engine::TypeInfo<VIPPassDialog>& type) {
    type.Field("priceLabel", &VIPPassDialog::priceLabel);
    type.Handler("OnOK", &VIPPassDialog::OnOK);
    type.Handler("OnClose", &VIPPassDialog::OnClose);
}

void VIPPassDialog::SetData(const std::string& title, const std::string& text, bool, DialogValue customData,
                            DialogValue forwardData, DialogCallback callback) {
    GenericDialog::SetData(title, text, false, std::move(customData), std::move(forwardData),
                           std::move(callback));
}

// Nothing is bought here. The Result is set before Close, so the answer is in place by the time
// the dialog ends.
void VIPPassDialog::OnOK() {
    Result = DialogResult::Yes;
    Close(false);
}

void VIPPassDialog::OnClose() {
    Result = DialogResult::Close;
    Close(true);
    UISounds::PlayClick();
}

void FreeChestNotificationDialog::Describe(engine::TypeInfo<FreeChestNotificationDialog>& type) {
    type.Handler("OnClose", &FreeChestNotificationDialog::OnClose);
    type.Handler("OnClickEnable", &FreeChestNotificationDialog::OnClickEnable);
}

void FreeChestNotificationDialog::SetData(const std::string& title, const std::string& text, bool,
                                          DialogValue customData, DialogValue forwardData,
                                          DialogCallback callback) {
    GenericDialog::SetData(title, text, false, std::move(customData), std::move(forwardData),
                           std::move(callback));
}

// Both buttons end here, since OnClickEnable calls this method, so the opener gets No whichever
// one was pressed.
void FreeChestNotificationDialog::OnClose() {
    Result = DialogResult::No;
    UISounds::PlayClick();
    Close(false);
}

void HalloweenPromoDialog::Describe(engine::TypeInfo<HalloweenPromoDialog>& type) {
    type.Handler("OnClose", &HalloweenPromoDialog::OnClose);
}

// Each type is registered with GenericDialog as its parent, even those that derive through
// StoreDialog or another dialog. That is why the Describe methods list again the inherited members
// they use.
ENGINE_REGISTER(NoAdsDialog, GenericDialog);
ENGINE_REGISTER(SubscriptionOfferDialog, GenericDialog);
ENGINE_REGISTER(SubscriptionInfoDialog, GenericDialog);
ENGINE_REGISTER(SubscriptionDialog, GenericDialog);
ENGINE_REGISTER(VipSubscriptionDialog, GenericDialog);
ENGINE_REGISTER(BuyGemDialog, GenericDialog);
ENGINE_REGISTER(StarterPackDialog, GenericDialog);
ENGINE_REGISTER(FreeStarterPackDialog, GenericDialog);
ENGINE_REGISTER(VIPPassDialog, GenericDialog);
ENGINE_REGISTER(FreeChestNotificationDialog, GenericDialog);
ENGINE_REGISTER(HalloweenPromoDialog, GenericDialog);
ENGINE_NOT_IN_THIS_GAME(HalloweenPromoDialog,
                        "no special event of this game runs a Halloween promotion, so nothing opens it");

}  // namespace game

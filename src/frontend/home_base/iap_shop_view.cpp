/*
 * Shows the product shop over the home base, sells dukat packs for gems on the spot and passes
 * store products on to the purchase manager. Show subscribes to the store's results and binds the
 * rows' buttons, replacing the bindings of the last opening. A conversion is paid, given and saved
 * within one call, while a store purchase is answered later through ProductPurchased. The
 * callbacks hold a reference to the view and test it before use, since they may run when it is
 * gone.
 */
#include "frontend/home_base/iap_shop_view.h"

#include "account/account.h"
#include "account/user_account.h"
#include "account/wallet.h"
#include "core/currency.h"
#include "core/data/data_manager.h"
#include "core/localization/loc_man.h"
#include "engine/audio/haptics.h"
#include "engine/base/log.h"
#include "engine/content/content.h"
#include "engine/content/type_info.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/selectable.h"
#include "engine/gui/text.h"
#include "engine/scene/node.h"
#include "flow/session/play_session.h"
#include "services/analytics.h"
#include "services/iap_manager.h"
#include "services/outside_services.h"
#include "ui/dialogs/dialog_manager.h"
#include "ui/dynamic_ui.h"
#include "ui/money/flying_coins.h"
#include "ui/shop/pack_entries.h"
#include "ui/tooltips/tooltips.h"
#include "ui/widgets/ui_sounds.h"

#include <algorithm>
#include <array>

namespace game {

namespace {

// Both sides of a conversion, the payment and the gain, are booked under this one source.
constexpr const char* ConversionSource = "iapGemToDukatConversion";

/// The gem packs whose purchase sends gems flying and is reported.
constexpr std::array GemPackProducts{EIAPProducts::SMALL_PACK,    EIAPProducts::STARTER_PACK,
                                     EIAPProducts::MEDIUM_PACK,   EIAPProducts::MAX_PACK,
                                     EIAPProducts::PREDATOR_PACK, EIAPProducts::BOW_PACK};

bool IsGemPack(const std::string& productId) {
    return std::any_of(GemPackProducts.begin(), GemPackProducts.end(), [&](EIAPProducts product) {
        return std::string_view(ProductId(product)).find(productId) != std::string_view::npos;
    });
}

// A layout without the counter yields the origin instead of failing.
glm::vec3 CentreOf(const engine::Ref<engine::RectTransform>& rect) {
    return rect ? glm::vec3(rect->WorldCenter(), 0) : glm::vec3(0);
}

}  // namespace

void IAPShopView::Describe(engine::TypeInfo<IAPShopView>& type) {
    type.Field("MainUI", &IAPShopView::MainUI).Required();
    type.Field("ShopProducts", &IAPShopView::ShopProducts);
    type.Field("NotEnoughDialog", &IAPShopView::NotEnoughDialog).Required();
    type.Field("subscriptionInfoDialog", &IAPShopView::subscriptionInfoDialog);
    type.Field("DukatsCounter", &IAPShopView::DukatsCounter);
    type.Field("GemsCounter", &IAPShopView::GemsCounter);
    type.Field("PrivacyPolicyLink", &IAPShopView::PrivacyPolicyLink);
    type.Field("TermsLink", &IAPShopView::TermsLink);
    type.Handler("OnClose", &IAPShopView::OnClose);
    type.Handler("OnRestorePurchases", &IAPShopView::OnRestorePurchases);
    type.Handler("OnClickPrivacyPolicy", &IAPShopView::OnClickPrivacyPolicy);
    type.Handler("OnClickTermsAndConditions", &IAPShopView::OnClickTermsAndConditions);
    type.Handler("OnSubscriptionInfo", &IAPShopView::OnSubscriptionInfo);
}

// A coin pack carries its own price and needs no store; any other product is looked up in the
// purchase manager by its store id. The empty text is a signal as well as a label: Show takes it
// to mean that a store row cannot be bought now.
std::string IAPShopView::PriceText(const GameProduct* product) {
    if (!product) return "";
    if (product->category == GameProduct::Category::CoinPack) {
        const auto price = product->WalletPrice();
        return price ? std::to_string(price->Amount()) : "";
    }
    const auto* store = IAPManager::Instance();
    return store ? LeadingSignPrice(store->GetLocalizedProductPrice(product->iapId)) : "";
}

// The session is kept as a bare pointer for later clicks, so it must outlive them. The rows fall
// into three kinds: conversions, store products with a price and store products without one.
bool IAPShopView::Show(PlaySession& playSession, WorldShop<IAPShop::Item>&) {
    session = &playSession;
    // A note that points at the base's tabs would lie over the merchant's screen.
    TooltipManager::HideAll();
    MainUI->Show();
    const engine::Ref<IAPShopView> self(this);
    // The old subscription is dropped before a new one is made, so a reopened shop hears each
    // result once. Without a store it stays empty.
    purchases = {};
    if (auto* store = IAPManager::Instance())
        purchases = store->OnProductPurchased.Subscribe([self](const std::string& id, bool success) {
            if (self) self->ProductPurchased(id, success);
        });
    // Without this a second opening would bind each row twice, and one tap on a dukat pack would
    // pay for two.
    clicks.clear();
    const auto& products = DataManager::Instance().Products();
    for (const IAPItem& row : ShopProducts) {
        const std::string productId(ProductId(row.PoductId));
        const auto product = products.GetProduct(productId);
        const std::string price = PriceText(product.get());
        // A row without a button cannot be bought, so its label is left alone too.
        if (!row.Button) continue;
        // Any category other than IAPProduct is treated as a conversion; ConvertGems itself
        // refuses a missing product or a price that is not in gems.
        if (row.Category != GameProduct::Category::IAPProduct) {
            if (row.Price) row.Price->text = price;
            clicks.push_back(row.Button->onClick.AddListener([self, product] {
                if (self) self->ConvertGems(product);
            }));
        } else if (!price.empty()) {
            if (row.Price) row.Price->text = price;
            clicks.push_back(row.Button->onClick.AddListener([self, productId] {
                if (self) self->BuyInStore(productId);
            }));
        } else {
            // No store answers here: the row says so rather than look free.
            if (row.Price) row.Price->text = LocMan::Get("SHOP_PRICE_OFFLINE");
            clicks.push_back(row.Button->onClick.AddListener([self] {
                if (!self) return;
                engine::Haptics::Play(engine::HapticPreset::Failure);
                UISounds::PlayClick();
                self->ShowNotEnough("You seem to be offline!");
            }));
        }
    }
    return true;
}

// The store is looked up again at the click instead of being kept from Show. This only starts the
// purchase; the result comes through the subscription.
void IAPShopView::BuyInStore(const std::string& productId) {
    engine::Haptics::Play(engine::HapticPreset::Selection);
    UISounds::PlayClick();
    if (auto* store = IAPManager::Instance())
        store->BuyProduct(productId);
    else
        ShowNotEnough("You seem to be offline!");
}

// Turns gems into dukats. Whatever could stop the sale is tested before the wallet is touched, and
// the payment comes before the gain, so a refused payment gives nothing.
void IAPShopView::ConvertGems(const std::shared_ptr<GameProduct>& product) {
    engine::Haptics::Play(engine::HapticPreset::Selection);
    UISounds::PlayClick();
    if (!product || !session || !session->Account) return;
    const auto price = product->WalletPrice();
    // A pack whose price is not in gems, or that gives nothing, sells nothing.
    if (!price || price->GetCurrency().ID != Currency::Gem().ID || product->buyRewards.empty()) return;
    UserAccount& account = *session->Account;
    if (!account.Wallet->PayAmount(*price, ConversionSource)) {
        ShowNotEnough("Not enough gems!");
        return;
    }
    // The test above made sure that there is a first reward. A pack priced at 80 gems whose first
    // reward has a quantity of 1000 takes 80 gems and adds 1000 dukats.
    const int dukats = product->buyRewards.front().Quantity;
    account.Wallet->AddAmount(Currency::Dukat(), dukats, ConversionSource);
    UISounds::PlaySpentMoney();
    session->GemsConverted();
    // Saved after both the payment and the gain, so that the two are stored together.
    Account::SaveMyAccount();
    CoinLauncher::LaunchDukats(CentreOf(DukatsCounter), dukats);
}

void IAPShopView::ShowNotEnough(const std::string& text) {
    if (NotEnoughDialog) DialogManager::ShowDialog(*NotEnoughDialog, "", text, true, {}, {}, {});
}

// Hears failures as well as successes. The message follows a success of any product, while the
// flight and the report are for gem packs only; a failed gem pack is still reported, with success
// set to false.
void IAPShopView::ProductPurchased(const std::string& productID, bool success) {
    if (success) {
        DialogManager::ShowMessage(LocMan::Get("SHOP_PURCHASE_SUCCESS_DIALOG_TITLE"),
                                   LocMan::Format("GEN_SHOP_PURCHASED_TEXT", "product"));
    }
    if (!IsGemPack(productID)) return;
    // The flight is only for show: the wallet is not touched here.
    if (success) CoinLauncher::LaunchGems(CentreOf(GemsCounter), 1000);
    AnalyticsManager::EV_IAP_GEMS(productID, 0, success);
}

void IAPShopView::OnClose() {
    engine::Haptics::Play(engine::HapticPreset::Selection);
    MainUI->Hide();
    UISounds::PlayClick();
    // From here on the view no longer hears the store. The row listeners stay bound until the next
    // Show or the end of the view.
    purchases = {};
}

void IAPShopView::OnRestorePurchases() {
    engine::Haptics::Play(engine::HapticPreset::Selection);
    UISounds::PlayClick();
    if (auto* store = IAPManager::Instance()) store->RestorePurchases();
}

void IAPShopView::OnClickPrivacyPolicy() {
    engine::Haptics::Play(engine::HapticPreset::Selection);
    UISounds::PlayClick();
    OutsideServices::Current().extras->OpenPage(PrivacyPolicyLink);
}

void IAPShopView::OnClickTermsAndConditions() {
    engine::Haptics::Play(engine::HapticPreset::Selection);
    UISounds::PlayClick();
    OutsideServices::Current().extras->OpenPage(TermsLink);
}

void IAPShopView::OnSubscriptionInfo() {
    engine::Haptics::Play(engine::HapticPreset::Selection);
    if (subscriptionInfoDialog) DialogManager::ShowDialog(*subscriptionInfoDialog, "", "", true, {}, {}, {});
}

// Lets go of the buttons and the store together, so that neither calls into a view that is being
// destroyed.
void IAPShopView::InternalDestroy() {
    clicks.clear();
    purchases = {};
}

ENGINE_REGISTER(IAPShopView, GameComponent);

}  // namespace game

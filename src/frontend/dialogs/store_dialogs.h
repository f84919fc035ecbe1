#pragma once
#include "engine/base/event.h"
#include "engine/scene/routine.h"
#include "ui/dialogs/generic_dialog.h"

#include <memory>
#include <string>

namespace engine {
class Template;
class UiText;
}  // namespace engine

namespace game {

class GemPackList;
class StarterPackView;

/// The publisher's pages that the store dialogs link to.
struct StoreLinks {
    static constexpr const char* PrivacyPolicy = "https://deadacre.example/privacy";
    static constexpr const char* Terms = "https://deadacre.example/terms";
};

/// The base of the dialogs that sell a store product: while open it hears the store's answers,
/// and a purchase it asks for waits behind the waiting dialog until the answer comes.
class StoreDialog : public GenericDialog {
public:
    void OnClose();
    void OnRestorePurchases();
    void OnClickPrivacyPolicy();
    void OnClickTermsAndConditions();

protected:
    void Listen();
    void Buy(const std::string& productId);
    /// Whether a purchase of this id is this dialog's business.
    virtual bool Sells(const std::string& productId) const = 0;
    virtual void OnProductPurchased(const std::string& productId, bool success);
    engine::Subscription purchases;
};

/// Offers the game without interstitials, and the VIP pass.
class NoAdsDialog : public StoreDialog {
public:
    static void Describe(engine::TypeInfo<NoAdsDialog>& type);
    engine::Ref<engine::Node> NoThanks;
    engine::Ref<engine::UiText> priceNoAdsLabel, priceVIPLabel;
    std::string PrivacyPolicyLink = StoreLinks::PrivacyPolicy, TermsLink = StoreLinks::Terms;

    void SetData(const std::string& title, const std::string& text, bool dismissable, DialogValue customData,
                 DialogValue forwardData, DialogCallback callback) override;
    void OnNoAds();
    void OnVIP();

protected:
    bool Sells(const std::string& productId) const override;
    engine::Routine ShowNoThanks();
};

/// Offers the weekly subscription.
class SubscriptionOfferDialog : public NoAdsDialog {
public:
    static void Describe(engine::TypeInfo<SubscriptionOfferDialog>& type);
    engine::Ref<engine::UiText> priceLabel;
    std::shared_ptr<engine::Template> subscriptionInfoDialog;

    void SetData(const std::string& title, const std::string& text, bool dismissable, DialogValue customData,
                 DialogValue forwardData, DialogCallback callback) override;
    void OnSubscription();
    void OnSubscriptionInfo();

protected:
    bool Sells(const std::string& productId) const override;
};

/// What the subscription costs and how it renews.
class SubscriptionInfoDialog : public StoreDialog {
public:
    static void Describe(engine::TypeInfo<SubscriptionInfoDialog>& type);
    engine::Ref<engine::UiText> infoTxt;
    std::string PrivacyPolicyLink = StoreLinks::PrivacyPolicy, TermsLink = StoreLinks::Terms;
    void SetData(const std::string& title, const std::string& text, bool dismissable, DialogValue customData,
                 DialogValue forwardData, DialogCallback callback) override;

protected:
    bool Sells(const std::string&) const override { return false; }
};

/// The silver and the VIP pass side by side. Each subscribe button asks for its pass, and the
/// waiting dialog stays only until the store answers.
class SubscriptionDialog : public StoreDialog {
public:
    static void Describe(engine::TypeInfo<SubscriptionDialog>& type);
    engine::Ref<engine::UiText> labelSilverPrice, labelVipPrice, silverGemDescription, vipGemDescription;
    engine::Ref<engine::Node> objRestorePurchases;
    engine::Ref<engine::Button> silverButton, vipButton;

    void SetData(const std::string& title, const std::string& text, bool dismissable, DialogValue customData,
                 DialogValue forwardData, DialogCallback callback) override;
    void SetInfo();
    void SilverSubscribe();
    void VipSubscribe();
    void OnHide() { Close(true); }

protected:
    bool Sells(const std::string& productId) const override;
};

/// The VIP pass alone.
class VipSubscriptionDialog : public SubscriptionDialog {
public:
    static void Describe(engine::TypeInfo<VipSubscriptionDialog>& type);
};

/// The gem packs in a dialog, for screens away from the shop; a bought pack's gems fly in.
class BuyGemDialog : public StoreDialog {
public:
    static void Describe(engine::TypeInfo<BuyGemDialog>& type);
    engine::Ref<GemPackList> gemPacks;

    void SetData(const std::string& title, const std::string& text, bool dismissable, DialogValue customData,
                 DialogValue forwardData, DialogCallback callback) override;
    void SetGemPacks();

protected:
    bool Sells(const std::string& productId) const override { return productId.starts_with("product"); }
    void OnProductPurchased(const std::string& productId, bool success) override;
};

/// The starter pack's promotion: it closes by itself two seconds after it has shown, or a tap
/// leads to the shop's offers.
class StarterPackDialog : public GenericDialog {
public:
    static void Describe(engine::TypeInfo<StarterPackDialog>& type);
    float hideIn = 2;
    engine::Ref<StarterPackView> starterPackView;
    engine::Ref<engine::Node> shadowObj;

    void SetData(const std::string& title, const std::string& text, bool dismissable, DialogValue customData,
                 DialogValue forwardData, DialogCallback callback) override;
    void OnFullyShown();
    virtual void OnClick();

protected:
    engine::Routine HideRoutine();
    engine::RoutineHandle hiding;
};

/// The free starter pack: as the promotion, but a tap leads to the bottom of the offers.
class FreeStarterPackDialog : public StarterPackDialog {
public:
    static void Describe(engine::TypeInfo<FreeStarterPackDialog>& type);
    void OnClick() override;
};

/// Offers the VIP pass; its yes is the player's answer to whoever opened it.
class VIPPassDialog : public GenericDialog {
public:
    static void Describe(engine::TypeInfo<VIPPassDialog>& type);
    engine::Ref<engine::UiText> priceLabel;
    void SetData(const std::string& title, const std::string& text, bool dismissable, DialogValue customData,
                 DialogValue forwardData, DialogCallback callback) override;
    void OnOK();
    void OnClose();
};

/// Tells that free chests wait; both of its buttons only close it.
class FreeChestNotificationDialog : public GenericDialog {
public:
    static void Describe(engine::TypeInfo<FreeChestNotificationDialog>& type);
    void SetData(const std::string& title, const std::string& text, bool dismissable, DialogValue customData,
                 DialogValue forwardData, DialogCallback callback) override;
    void SetUI() {}
    void OnClose();
    void OnClickEnable() { OnClose(); }
};

/// A seasonal promotion with nothing to buy.
class HalloweenPromoDialog : public GenericDialog {
public:
    static void Describe(engine::TypeInfo<HalloweenPromoDialog>& type);
    void OnClose() { Close(true); }
};

}  // namespace game

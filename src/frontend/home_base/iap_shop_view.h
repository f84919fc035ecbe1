#pragma once
#include "core/data/game_products.h"
#include "engine/base/event.h"
#include "levelgen/shops/world_shop.h"
#include "ui/shop/pack_entries.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Button;
class RectTransform;
class Template;
class UiText;
}  // namespace engine

namespace game {

class DynamicUI;

/// The home base's product shop, over the base: gem packs sold by the store and dukat packs
/// paid in gems. The base's mailbox and the header's gem counter open it. A dukat pack is paid
/// and given in one save; a store product without a price (no store here) says the store is
/// offline and asks nothing of it.
class IAPShopView : public ShopPicker<IAPShop::Item> {
public:
    static void Describe(engine::TypeInfo<IAPShopView>& type);

    engine::Ref<DynamicUI> MainUI;
    std::vector<IAPItem> ShopProducts;
    std::shared_ptr<engine::Template> NotEnoughDialog;
    std::shared_ptr<engine::Template> subscriptionInfoDialog;
    engine::Ref<engine::RectTransform> DukatsCounter, GemsCounter;
    std::string PrivacyPolicyLink = "https://deadacre.example/privacy";
    std::string TermsLink = "https://deadacre.example/terms";

    bool Show(PlaySession& session, WorldShop<IAPShop::Item>& shop) override;
    /// What a row's label shows: a dukat pack's price in gems, or the store's price with a
    /// trailing sign put in front; empty while the product or its price is missing.
    static std::string PriceText(const GameProduct* product);
    void ProductPurchased(const std::string& productID, bool success);

    void OnClose();
    void OnRestorePurchases();
    void OnClickPrivacyPolicy();
    void OnClickTermsAndConditions();
    void OnSubscriptionInfo();

protected:
    void InternalDestroy() override;

private:
    void ConvertGems(const std::shared_ptr<GameProduct>& product);
    void BuyInStore(const std::string& productId);
    void ShowNotEnough(const std::string& text);

    PlaySession* session = nullptr;
    std::vector<engine::Subscription> clicks;
    engine::Subscription purchases;
};

}  // namespace game

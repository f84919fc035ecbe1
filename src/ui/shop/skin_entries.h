#pragma once
#include "core/currency.h"
#include "core/data/game_products.h"
#include "ui/dialogs/generic_dialog.h"
#include "ui/shop/shop_lists.h"

#include <memory>
#include <optional>
#include <string>

namespace engine {
class Template;
class UiImage;
class UiText;
}  // namespace engine

namespace game {

class PriceView;

/// A skin of the shop: its portrait, name and price, the belt items that come with it, and the
/// owned marker. A skin with a store id is bought in the store; one with a price in gems or
/// dukats after a question, paid and given in one saved step.
class ShopSkinController : public ScrollListItem<std::shared_ptr<CharacterSkin>> {
public:
    static void Describe(engine::TypeInfo<ShopSkinController>& type);

    engine::Ref<engine::UiText> skinName;
    engine::Ref<engine::UiImage> skinIcon;
    engine::Ref<PriceView> price;
    engine::Ref<engine::Node> skinOwnedObj, bonusObj;
    engine::Ref<engine::UiText> bonusLabel;
    engine::Ref<engine::UiImage> bonusImage;
    std::shared_ptr<engine::Template> notEnoughGemsDialog;
    /// The price in the wallet's money, or none for a store product or a price it cannot pay.
    std::optional<MoneyAmount> moneyPrice;
    bool skinOwned = false;
    std::shared_ptr<GameProduct> skinProduct;

    void OnClick();
    void OnProductPurchased(const std::string& productId, bool success);
    void BuyDialogCallback(DialogResult result, const DialogValue& customResult,
                           const DialogValue& forwardData);

protected:
    void pullData() override;

private:
    void PayAndGive();
    void ShowNotEnough();
    engine::Subscription purchase;
};

/// A counter of the chest keys that the player holds (waiting chests of one type); it hides at 0.
class ShopKeyView : public engine::Component {
public:
    static void Describe(engine::TypeInfo<ShopKeyView>& type);
    engine::Ref<engine::UiText> keyAmountLabel;
    int KeyAmount() const { return keyAmount; }
    void SetKeyAmount(int amount);

private:
    int keyAmount = 0;
};

}  // namespace game

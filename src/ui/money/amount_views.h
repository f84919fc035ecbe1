#pragma once
#include "core/currency.h"
#include "core/data/gift_item.h"
#include "engine/scene/component.h"

#include <glm/glm.hpp>

#include <optional>
#include <string>
#include <vector>

namespace engine {
class UiImage;
class UiText;
}  // namespace engine

namespace game {

class Wallet;

/// How a view shows one currency: its icon in its own colour, at a scale.
struct CurrencyDisplayDefinition {
    static void Describe(engine::TypeInfo<CurrencyDisplayDefinition>& type);
    CurrencyID currencyID = CurrencyID::Dukat;
    std::string icon;
    glm::vec4 color{1};
    float scale = 1;
};

/// An amount of money (a price, an entry fee, a reward) as a short number with its currency's
/// icon; the number greys while the player's wallet holds less.
class MoneyAmountView : public engine::Component {
public:
    static void Describe(engine::TypeInfo<MoneyAmountView>& type);

    std::vector<CurrencyDisplayDefinition> currencies;
    engine::Ref<engine::UiText> label;
    engine::Ref<engine::UiImage> icon;
    glm::vec4 insufficientAmountColor{0.5f, 0.5f, 0.5f, 1};
    /// Logs a marker whenever the amount is set, to find a view in a busy screen.
    bool specialTrigger = false;

    const std::optional<MoneyAmount>& Amount() const { return myAmount; }
    void SetAmount(std::optional<MoneyAmount> amount);
    /// The entry of this currency; a currency without one is a fault of the view's content.
    const CurrencyDisplayDefinition* GetDefinitionFor(CurrencyID id) const;
    void CheckIfSufficientAmount(const Wallet& wallet);

private:
    std::optional<MoneyAmount> myAmount;
    const CurrencyDisplayDefinition* myDefinition = nullptr;
    glm::vec4 colorBackup{0};
};

/// A price: an amount with its currency's icon, or a store product's price in the player's
/// money, filled in once the store knows it.
class PriceView : public engine::Component {
public:
    static void Describe(engine::TypeInfo<PriceView>& type);

    std::vector<CurrencyDisplayDefinition> currencies;
    engine::Ref<engine::UiImage> currencyImage;
    std::string iapID;

    void SetPrice(const MoneyAmount& moneyAmount);
    void SetPrice(const std::string& productId);

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    engine::Ref<engine::UiText> priceLabel;
    float phase = 0;
};

/// What gives the icon of a gift whose picture depends on its tag (a character shard shows its
/// character).
class AGiftTypAmountView : public engine::Component {
public:
    virtual std::string GetIcon(const std::string& giftTag) const = 0;
};

/// A character shard's icon: its character's.
class ShardGiftTypeAmoutView : public AGiftTypAmountView {
public:
    static void Describe(engine::TypeInfo<ShardGiftTypeAmoutView>&) {}
    std::string GetIcon(const std::string& giftTag) const override;
};

/// How a view shows one kind of gift: an icon in its colour at a scale, or the icon that a
/// view of that kind gives for the gift's tag.
struct GiftDisplayDefinition {
    static void Describe(engine::TypeInfo<GiftDisplayDefinition>& type);
    GiftItem::Type giftType = GiftItem::Type::Gems;
    bool specialView = false;
    std::string icon;
    glm::vec4 color{1};
    engine::Ref<AGiftTypAmountView> giftTypeView;
    float scale = 1;
};

/// A gift as its quantity with the icon of its kind.
class GiftAmountView : public engine::Component {
public:
    static void Describe(engine::TypeInfo<GiftAmountView>& type);

    std::vector<GiftDisplayDefinition> gifts;
    engine::Ref<engine::UiText> label;
    engine::Ref<engine::UiImage> icon;
    bool specialTrigger = false;

    const std::optional<GiftItem>& Gift() const { return myGift; }
    void SetGift(std::optional<GiftItem> gift);
    const GiftDisplayDefinition* GetDefinitionFor(GiftItem::Type type) const;

private:
    std::optional<GiftItem> myGift;
    const GiftDisplayDefinition* myDefinition = nullptr;
};

}  // namespace game

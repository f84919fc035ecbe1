#pragma once
#include "core/currency.h"
#include "flow/session/current_run.h"
#include "ui/items/item_views.h"

#include <memory>
#include <optional>

namespace engine {
class Template;
}  // namespace engine

namespace game {

class MoneyAmountView;
class PlaySession;

/// What the vending machine of a run sells: a belt item at the run's price (dearer further in,
/// halved when discounted, a soft-money price scaled by the player's soft-price multiplier), or
/// the next belt slot. A discounted entry paid with an advertisement wears only the advertisement
/// badge; a discounted one paid in gems wears the discount and the gem badge.
class InGameItemShopView : public ItemView {
public:
    static void Describe(engine::TypeInfo<InGameItemShopView>& type);

    engine::Ref<engine::UiImage> background;
    engine::Ref<engine::UiText> description;
    engine::Ref<MoneyAmountView> priceDisplay;
    engine::Ref<engine::UiText> rarity;
    engine::Ref<engine::Node> gemPrice, adPrice, discountObj;
    std::optional<MoneyAmount> customPrice;
    bool discounted = false;
    RunHandle session;

    /// The price worked out for the run, else the item's own, else none (no item).
    std::optional<MoneyAmount> Price() const;
    void SetInfo(ItemIndex::Item item, ItemViewType type, const PlaySession& session, bool discounted,
                 bool adCost, Callback callback);
    void SetInfo(ItemIndex::Item item, ItemViewType type, Callback callback) override;
    void Show();
    void Hide();
    void OnClick() override;

    /// A soft-money price as the player pays it: the amount times the multiplier, rounded to the
    /// nearest whole number, halves to the even one.
    static MoneyAmount ScaledSoftPrice(const MoneyAmount& price, float multiplier);
    /// The run player's soft-price multiplier; 1 without a player.
    static float SoftPriceMultiplier(const PlaySession& session);
};

/// A belt item of the front end's shop with its price and rarity, or (without an item, while
/// more slots can be bought) the next belt slot with its price. A tap opens the item's purchase
/// dialog or the slot's.
class ItemShopView : public ItemView {
public:
    static void Describe(engine::TypeInfo<ItemShopView>& type);

    engine::Ref<MoneyAmountView> priceDisplay;
    engine::Ref<engine::UiText> rarity;
    std::shared_ptr<engine::Template> shopDialog, buySlotDialog;
    bool eventInit = false;

    void Init() override;
    void SetInfo(ItemIndex::Item item, ItemViewType type, Callback callback) override;
    void OnClick() override;
    void OnSlotIncrease();

protected:
    void OnDestroy() override;

private:
    void Refill();
    engine::Subscription slotIncreases;
};

}  // namespace game

/*
 * Fills and redraws two kinds of shop entry, one sold during a run and one in the front end, both
 * built on ItemView, which holds the item, type, amount and callback. The run entry settles its
 * price in the long SetInfo, stores it in customPrice and hands over to the short one, which draws
 * it. The front-end entry reads its price from the item or the account's inventory and redraws
 * after a purchase dialog closes or a slot is added. In both, a null item stands for the next belt
 * slot.
 */
#include "ui/items/item_shop_views.h"

#include "account/account.h"
#include "account/inventories/item_inventory.h"
#include "account/user_account.h"
#include "actors/core/actor.h"
#include "core/data/items.h"
#include "core/localization/loc_man.h"
#include "engine/base/numeric.h"
#include "engine/content/content.h"
#include "engine/content/type_info.h"
#include "engine/gui/graphic.h"
#include "engine/gui/text.h"
#include "engine/scene/node.h"
#include "flow/session/play_session.h"
#include "player/player_controller.h"
#include "ui/dialogs/dialog_manager.h"
#include "ui/layout/layout_helpers.h"
#include "ui/money/amount_views.h"
#include "ui/widgets/ui_sounds.h"

#include <boost/describe/enum_to_string.hpp>

namespace game {

namespace {

constexpr glm::vec4 White{1, 1, 1, 1};
constexpr glm::vec4 Clear{0, 0, 0, 0};

void Tint(const engine::Ref<engine::UiImage>& image, glm::vec4 color) {
    if (image) image->color = color;
}

}  // namespace

// --- InGameItemShopView ---

void InGameItemShopView::Describe(engine::TypeInfo<InGameItemShopView>& type) {
    type.Field("background", &InGameItemShopView::background);
    type.Field("description", &InGameItemShopView::description);
    type.Field("priceDisplay", &InGameItemShopView::priceDisplay);
    type.Field("rarity", &InGameItemShopView::rarity);
    type.Field("gemPrice", &InGameItemShopView::gemPrice);
    type.Field("adPrice", &InGameItemShopView::adPrice);
    type.Field("discountObj", &InGameItemShopView::discountObj);
    type.Handler("OnClick", &InGameItemShopView::OnClick);
}

std::optional<MoneyAmount> InGameItemShopView::Price() const {
    if (customPrice) return customPrice;
    if (Item) return Item->price;
    return std::nullopt;
}

// For example, 150 at a multiplier of 0.75 gives 112.5 and so 112, while 50 gives 37.5 and so 38.
// The currency is carried over.
MoneyAmount InGameItemShopView::ScaledSoftPrice(const MoneyAmount& price, float multiplier) {
    return MoneyAmount(engine::RoundToInt(multiplier * static_cast<float>(price.Amount())),
                       price.GetCurrency());
}

float InGameItemShopView::SoftPriceMultiplier(const PlaySession& run) {
    const PlayerController* player = run.Player();
    if (!player) return 1;
    return player->CurrentStats ? player->CurrentStats->softPriceMultiplier
                                : player->baseStats.softPriceMultiplier;
}

void InGameItemShopView::SetInfo(ItemIndex::Item item, ItemViewType type, const PlaySession& run,
                                 bool isDiscounted, bool adCost, Callback newCallback) {
    session = CurrentRun::Handle(const_cast<PlaySession&>(run), &Owner());
    discounted = isDiscounted;
    // An entry without a discount wears the gem badge alone, even when adCost is set, because the
    // advertisement badge needs both flags.
    ShowPart(discountObj, discounted && !adCost);
    ShowPart(gemPrice, !(discounted && adCost));
    ShowPart(adPrice, discounted && adCost);
    // Cleared before the item test, so an entry that turns from an item into the slot offer does
    // not keep the old item's price for Price().
    customPrice.reset();
    if (item) {
        MoneyAmount price = item->ShopPrice(run.Difficulty.ID, run.WorldID, run.Stage, discounted);
        // The discount is already in this price, so the multiplier works on the discounted amount.
        // A currency must be both soft and money to be scaled.
        if (price.GetCurrency().IsSoft && price.GetCurrency().IsMoney)
            price = ScaledSoftPrice(price, SoftPriceMultiplier(run));
        customPrice = price;
    }
    SetInfo(std::move(item), type, std::move(newCallback));
}

void InGameItemShopView::SetInfo(ItemIndex::Item item, ItemViewType type, Callback newCallback) {
    ItemView::SetInfo(std::move(item), type, std::move(newCallback));
    if (!Item) {
        // The entry sells the next belt slot.
        if (priceDisplay) {
            const ItemInventory* inventory = AccountItems();
            priceDisplay->SetAmount(inventory ? std::optional(inventory->NextSlotPrice()) : std::nullopt);
        }
        SetLabel(labelName, LocMan::Get("ITEM_BUY_SLOT"));
        SetLabel(rarity, "");
        return;
    }
    Tint(background, White);
    if (priceDisplay) priceDisplay->SetAmount(customPrice ? *customPrice : Item->price);
    SetLabel(description, Item->UIDescription());
}

// Makes the pictures transparent but leaves their nodes active. The gem and advertisement badges
// are not touched, and Show relies on that.
void InGameItemShopView::Hide() {
    Tint(background, Clear);
    Tint(image, Clear);
    ShowPart(discountObj, false);
}

void InGameItemShopView::Show() {
    Tint(background, White);
    Tint(image, White);
    // SetInfo does not store adCost, so the advertisement badge's own active state decides whether
    // the discount badge comes back.
    const bool adShown = adPrice && adPrice->ActiveSelf();
    ShowPart(discountObj, discounted && !adShown);
}

void InGameItemShopView::OnClick() {
    ItemView::OnClick();
    UISounds::PlayClick();
}

// --- ItemShopView ---

void ItemShopView::Describe(engine::TypeInfo<ItemShopView>& type) {
    type.Field("priceDisplay", &ItemShopView::priceDisplay);
    type.Field("rarity", &ItemShopView::rarity);
    type.Field("shopDialog", &ItemShopView::shopDialog);
    type.Field("buySlotDialog", &ItemShopView::buySlotDialog);
    type.Handler("OnClick", &ItemShopView::OnClick);
}

void ItemShopView::Init() {
    ItemView::Init();
    // Drawn on each call, unlike the base's subscriptions, which are made once. Only an entry left
    // without an item goes on to listen for new slots, and eventInit keeps it from subscribing
    // twice.
    SetInfo(Item, ViewType, callback);
    if (Item || eventInit) return;
    ItemInventory* inventory = AccountItems();
    if (!inventory) return;
    const engine::Ref<ItemShopView> self(this);
    slotIncreases = inventory->OnSlotIncrease.Subscribe([self] {
        if (self && !self->IsDestroying()) self->OnSlotIncrease();
    });
    eventInit = true;
}

void ItemShopView::OnDestroy() {
    if (eventInit) slotIncreases = {};
    eventInit = false;
    ItemView::OnDestroy();
}

void ItemShopView::SetInfo(ItemIndex::Item item, ItemViewType type, Callback newCallback) {
    // A full belt keeps what the slot entry showed last, its name too.
    const std::string shownName = labelName ? labelName->text : "";
    // The base writes the default name into the label when there is no item, so the shown name has
    // to be copied before this call.
    ItemView::SetInfo(std::move(item), type, std::move(newCallback));
    if (Item) {
        if (priceDisplay) priceDisplay->SetAmount(Item->price);
        if (rarity) {
            rarity->text = UpperCase(boost::describe::enum_to_string(Item->rarity, ""));
            rarity->color = ItemRarityUtils::GetColor(Item->rarity);
        }
        return;
    }
    const ItemInventory* inventory = AccountItems();
    if (!inventory || !inventory->CanAddMoreSlots()) {
        SetLabel(labelName, shownName);
        return;
    }
    if (priceDisplay) priceDisplay->SetAmount(inventory->NextSlotPrice());
    SetLabel(labelName, LocMan::Get("ITEM_BUY_SLOT"));
    SetLabel(rarity, "");
}

// SetInfo takes its arguments by value, so the view's own fields are copied before they are
// overwritten. Passing the callback back in keeps it across the redraw.
void ItemShopView::Refill() {
    if (!IsDestroying()) SetInfo(Item, ViewType, callback);
}

void ItemShopView::OnSlotIncrease() {
    Refill();
}

void ItemShopView::OnClick() {
    ItemView::OnClick();
    UISounds::PlayClick();
    const engine::Ref<ItemShopView> self(this);
    if (Item) {
        if (!shopDialog) return;
        // The entry is redrawn whatever the dialog's result, as a purchase may have changed the
        // amount owned. The reference is tested because the view may be gone by then.
        DialogManager::ShowDialog(*shopDialog, "", "", true, std::any(Item), {},
                                  [self](DialogResult, const DialogValue&, const DialogValue&) {
                                      if (self) self->Refill();
                                  });
        return;
    }
    if (buySlotDialog)
        DialogManager::ShowDialog(*buySlotDialog, "", LocMan::Get("BUY_SLOT_DIALOG_TEXT"), true, {}, {}, {});
}

ENGINE_REGISTER(InGameItemShopView, ItemView);
ENGINE_REGISTER(ItemShopView, ItemView);

}  // namespace game

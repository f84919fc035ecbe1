/*
 * Shows money amounts, prices and gifts as a label with an icon. Each view looks up the entry for
 * its currency or gift type in a described list and takes the icon, colour and scale from it; a
 * missing entry is reported through Util::Panic, and what has no entry to show is hidden. The
 * money view also tints its label by what the wallet can pay. The price view shows either a
 * currency amount or a store product, whose price it keeps asking for until one arrives.
 */
#include "ui/money/amount_views.h"

#include "account/account.h"
#include "account/user_account.h"
#include "account/wallet.h"
#include "core/data/characters.h"
#include "core/data/data_manager.h"
#include "core/localization/loc_man.h"
#include "core/util.h"
#include "engine/base/log.h"
#include "engine/content/type_info.h"
#include "engine/gui/graphic.h"
#include "engine/gui/text.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "services/outside_services.h"

#include <boost/describe/enum_to_string.hpp>
#include <glm/gtx/norm.hpp>

namespace game {

ENGINE_REGISTER(MoneyAmountView, engine::Component);
ENGINE_REGISTER(PriceView, engine::Component);
ENGINE_REGISTER(AGiftTypAmountView, engine::Component);
ENGINE_REGISTER(ShardGiftTypeAmoutView, AGiftTypAmountView);
ENGINE_REGISTER(GiftAmountView, engine::Component);

namespace {

/// Shows an icon of a view's entry, or hides it with its label.
void ShowIcon(const engine::Ref<engine::UiImage>& icon, const std::string& name, glm::vec4 color,
              float scale) {
    if (!icon) return;
    icon->icon = name;
    icon->color = color;
    icon->Owner().SetActive(true);
    icon->Owner().SetLocalScale(glm::vec3(scale));
}

void Hide(const engine::Ref<engine::UiText>& label, const engine::Ref<engine::UiImage>& icon) {
    if (label) label->Owner().SetActive(false);
    if (icon) icon->Owner().SetActive(false);
}

void ShowNumber(const engine::Ref<engine::UiText>& label, int number) {
    if (!label) return;
    label->text = Util::ShortenNumberInt(number, 3);
    // Turns the label back on, since an earlier empty value may have hidden it through Hide.
    label->Owner().SetActive(true);
}

}  // namespace

void CurrencyDisplayDefinition::Describe(engine::TypeInfo<CurrencyDisplayDefinition>& type) {
    type.Field("currencyID", &CurrencyDisplayDefinition::currencyID);
    type.Field("icon", &CurrencyDisplayDefinition::icon);
    type.Field("color", &CurrencyDisplayDefinition::color);
    type.Field("scale", &CurrencyDisplayDefinition::scale);
}

void MoneyAmountView::Describe(engine::TypeInfo<MoneyAmountView>& type) {
    type.Field("currencies", &MoneyAmountView::currencies);
    type.Field("label", &MoneyAmountView::label);
    type.Field("icon", &MoneyAmountView::icon);
    type.Field("insufficientAmountColor", &MoneyAmountView::insufficientAmountColor);
    type.Field("specialTrigger", &MoneyAmountView::specialTrigger);
}

// The first matching entry wins. The result points into currencies and is kept in myDefinition, so
// changing that list afterwards can leave it dangling.
const CurrencyDisplayDefinition* MoneyAmountView::GetDefinitionFor(CurrencyID id) const {
    for (const auto& entry : currencies)
        if (entry.currencyID == id) return &entry;
    Util::Panic(fmt::format("There's no definition for '{}' in MoneyAmountView!",
                            boost::describe::enum_to_string(id, "?")));
    return nullptr;
}

void MoneyAmountView::SetAmount(std::optional<MoneyAmount> amount) {
    if (specialTrigger) engine::LogDebug("[MONEY] amount set on {}", Owner().Path());
    myAmount = amount;
    // An empty amount is a normal way to clear the view and skips the lookup, so it raises no
    // panic.
    myDefinition = amount ? GetDefinitionFor(amount->GetCurrency().ID) : nullptr;
    if (myAmount && myDefinition) {
        ShowNumber(label, myAmount->Amount());
        ShowIcon(icon, myDefinition->icon, myDefinition->color, myDefinition->scale);
    } else {
        Hide(label, icon);
    }
    // Runs after myAmount is stored, because the check reads it. The wallet is dereferenced even
    // for an empty amount, so the account must have one by now.
    CheckIfSufficientAmount(*Account::MyAccount().Wallet);
}

void MoneyAmountView::CheckIfSufficientAmount(const Wallet& wallet) {
    if (!label || !myAmount) return;
    // A backup of almost zero length means none has been taken yet. It has to be taken before the
    // first tint; later the label may already show insufficientAmountColor, which would then be
    // kept as its normal colour.
    if (glm::length2(colorBackup) < 9.9999994e-11f) colorBackup = label->color;
    label->color = wallet.HasAmount(*myAmount) ? colorBackup : insufficientAmountColor;
}

namespace {

// Also serves as a marker: OnUpdate compares the label with this text to tell that a product's
// price is still owed.
std::string OfflinePrice() {
    return LocMan::Get("SHOP_PRICE_OFFLINE");
}

/// The store's price, or word that the store has none: a store row never looks free.
std::string StorePrice(const std::string& productId) {
    const auto& store = OutsideServices::Current().store;
    auto price = store ? store->LocalizedPrice(productId) : std::nullopt;
    // No store, no price for the product and an empty price all end in the offline text.
    return price && !price->empty() ? *price : OfflinePrice();
}

}  // namespace

void PriceView::Describe(engine::TypeInfo<PriceView>& type) {
    // SetPrice writes to the label without a null check, so the node needs a text component.
    type.Requires<engine::UiText>();
    type.Field("currencies", &PriceView::currencies);
    type.Field("currencyImage", &PriceView::currencyImage);
    type.Field("iapID", &PriceView::iapID);
}

void PriceView::OnCreate() {
    priceLabel = Owner().GetComponent<engine::UiText>();
}

void PriceView::OnUpdate() {
    // Looks again once more than half a second has added up: with frames of 0.2 s, phase is 0.6
    // after three, and the fourth asks the store. A label that already has a real price is left
    // alone.
    if (phase > 0.5f) {
        if (priceLabel && !iapID.empty() && (priceLabel->text.empty() || priceLabel->text == OfflinePrice()))
            priceLabel->text = StorePrice(iapID);
        phase = 0;
    }
    // Real time: a price in a paused screen fills in as well.
    phase += engine::Time::UnscaledDelta();
}

void PriceView::SetPrice(const MoneyAmount& moneyAmount) {
    // SetPrice may run before OnCreate has found the label, so it looks for it itself.
    if (!priceLabel) priceLabel = Owner().GetComponent<engine::UiText>();
    // Without a product id, OnUpdate leaves this currency price alone.
    iapID.clear();
    priceLabel->text = std::to_string(moneyAmount.Amount());
    if (!currencyImage) return;
    const auto id = moneyAmount.GetCurrency().ID;
    for (const auto& entry : currencies)
        if (entry.currencyID == id) {
            ShowIcon(currencyImage, entry.icon, entry.color, entry.scale);
            return;
        }
    Util::Panic(fmt::format("There's no definition for '{}' in PriceView!",
                            boost::describe::enum_to_string(id, "?")));
    // Keeps the icon of an earlier currency from standing beside the new price.
    currencyImage->Owner().SetActive(false);
}

void PriceView::SetPrice(const std::string& productId) {
    if (!priceLabel) priceLabel = Owner().GetComponent<engine::UiText>();
    // The id is kept so that OnUpdate can fill in the price later if the store has none yet.
    iapID = productId;
    priceLabel->text = StorePrice(iapID);
    if (currencyImage) currencyImage->Owner().SetActive(false);
}

std::string ShardGiftTypeAmoutView::GetIcon(const std::string& giftTag) const {
    auto character = DataManager::Instance().Characters().Get(giftTag);
    // The tag is looked up as a character's key; an unknown one gives an empty icon name.
    return character ? character->icon : std::string();
}

void GiftDisplayDefinition::Describe(engine::TypeInfo<GiftDisplayDefinition>& type) {
    type.Field("giftType", &GiftDisplayDefinition::giftType);
    type.Field("specialView", &GiftDisplayDefinition::specialView);
    type.Field("icon", &GiftDisplayDefinition::icon);
    type.Field("color", &GiftDisplayDefinition::color);
    type.Field("giftTypeView", &GiftDisplayDefinition::giftTypeView);
    type.Field("scale", &GiftDisplayDefinition::scale);
}

void GiftAmountView::Describe(engine::TypeInfo<GiftAmountView>& type) {
    type.Field("gifts", &GiftAmountView::gifts);
    type.Field("label", &GiftAmountView::label);
    type.Field("icon", &GiftAmountView::icon);
    type.Field("specialTrigger", &GiftAmountView::specialTrigger);
}

const GiftDisplayDefinition* GiftAmountView::GetDefinitionFor(GiftItem::Type type) const {
    for (const auto& entry : gifts)
        if (entry.giftType == type) return &entry;
    Util::Panic(fmt::format("There's no definition for '{}' in GiftItem!",
                            boost::describe::enum_to_string(type, "?")));
    return nullptr;
}

void GiftAmountView::SetGift(std::optional<GiftItem> gift) {
    if (specialTrigger) engine::LogDebug("[MONEY] gift set on {}", Owner().Path());
    // The argument is moved from here, so the rest of the method reads only myGift.
    myGift = std::move(gift);
    myDefinition = myGift ? GetDefinitionFor(myGift->GiftType) : nullptr;
    if (!myGift || !myDefinition) {
        Hide(label, icon);
        return;
    }
    ShowNumber(label, myGift->Quantity);
    // The entry needs both the flag and a view to get its icon from the gift's TagData; otherwise
    // its own icon is used. Colour and scale come from the entry either way.
    const bool special = myDefinition->specialView && myDefinition->giftTypeView;
    ShowIcon(icon, special ? myDefinition->giftTypeView->GetIcon(myGift->TagData) : myDefinition->icon,
             myDefinition->color, myDefinition->scale);
}

}  // namespace game

/*
 * Fills the shop's entries with their packs and passes and carries out their purchases. A Set
 * method keeps a copy of the pack and lets SetPrice choose between a price, an ad offer and a
 * countdown, which OnUpdate refreshes while it shows. The Buy handlers then take one of three
 * ways: a rewarded ad, the wallet, or BuyInStore for real-money products. Ads, dialogs and the
 * store answer later through callbacks, so these carry copies of what they need and test their Ref
 * before touching the entry again.
 */
#include "ui/shop/pack_entries.h"

#include "account/account.h"
#include "account/monetisation/ad_rules.h"
#include "account/progress/user_history.h"
#include "account/user_account.h"
#include "account/wallet.h"
#include "core/data/data_manager.h"
#include "core/localization/loc_man.h"
#include "core/random/util_random.h"
#include "core/util.h"
#include "engine/base/log.h"
#include "engine/base/number_format.h"
#include "engine/base/random.h"
#include "engine/content/content.h"
#include "engine/content/content_use.h"
#include "engine/content/type_info.h"
#include "engine/gui/graphic.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/selectable.h"
#include "engine/gui/text.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "services/ad_manager.h"
#include "services/iap_manager.h"
#include "ui/dialogs/dialog_manager.h"
#include "ui/money/amount_views.h"
#include "ui/money/flying_coins.h"
#include "ui/panels/tab_switcher.h"
#include "ui/shop/shop_panel.h"
#include "ui/widgets/ui_sounds.h"

#include <fmt/format.h>

namespace game {

namespace {

// Scene parts are optional: a node that is not wired up is skipped, so callers need no check of
// their own. Write does the same for labels.
void Show(const engine::Ref<engine::Node>& node, bool shown) {
    if (node) node->SetActive(shown);
}

void Write(const engine::Ref<engine::UiText>& label, std::string text) {
    if (label) label->text = std::move(text);
}

std::string Upper(std::string text) {
    // Only ASCII letters change. The bytes of a multi-byte UTF-8 character are all 0x80 or above,
    // so they pass through whole: "Crème" becomes "CRèME".
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

glm::vec3 CentreOf(const engine::Component& component) {
    auto rect = component.Owner().GetComponent<engine::RectTransform>();
    // Without a RectTransform the coins start from the origin.
    return rect ? glm::vec3(rect->WorldCenter(), 0) : glm::vec3(0);
}

bool CanWatch(const std::string& placement) {
    // The account is tested first because MyAccount is read right after it. With no account an ad
    // pack therefore shows its waiting state.
    return Account::IsAccountInitialized() && AdWatchLimits::CanWatchAd(Account::MyAccount(), placement);
}

/// A saving of 0.2 reads "20 %".
std::string Saving(float amount) {
    return engine::FormatNumber(amount, "P0");
}

}  // namespace

std::string AdResetCountdown(const std::string& placement) {
    if (!Account::IsAccountInitialized()) return "0:00:00";
    const auto left = AdWatchLimits::TimeTillNextAdReset(Account::MyAccount(), placement);
    // Hours come from the whole span and are not wrapped at a day: 26 h 5 min 9 s reads
    // "26:05:09". Negative parts are raised to 0, so a reset already past reads "0:00:00".
    const int hours = static_cast<int>(left.TotalHours());
    return fmt::format("{}:{:02}:{:02}", std::max(hours, 0), std::max(left.Minutes(), 0),
                       std::max(left.Seconds(), 0));
}

void ClearPrice(PriceView& view) {
    // Id, text and currency image go together, so that nothing of an earlier price stays in a view
    // that is used again.
    view.iapID.clear();
    if (auto label = view.Owner().GetComponent<engine::UiText>()) label->text.clear();
    if (view.currencyImage) view.currencyImage->Owner().SetActive(false);
}

// Moves a one-character currency sign from the end of a price to its front: "4,99€" becomes
// "€4.99" and "500¥" becomes "¥500". Whatever does not fit that exact form comes back with only
// its outer blanks trimmed, such as "$4.99", which starts with no digit, or "4,99 €", where a
// blank follows the number.
std::string LeadingSignPrice(std::string price) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!price.empty() && blank(price.back()))
        price.pop_back();
    std::size_t start = 0;
    while (start < price.size() && blank(price[start]))
        ++start;
    price.erase(0, start);
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    std::size_t at = 0;
    while (at < price.size() && digit(price[at]))
        ++at;
    if (at == 0) return price;
    std::string number = price.substr(0, at);
    // A separator counts as a decimal point only with two digits after it, and the length test
    // keeps the reads inside the string. A comma is written back as a point.
    if (at + 3 <= price.size() && (price[at] == ',' || price[at] == '.') && digit(price[at + 1]) &&
        digit(price[at + 2])) {
        number += "." + price.substr(at + 1, 2);
        at += 3;
    }
    // The sign is one character, which in UTF-8 may take several bytes.
    const std::string sign = price.substr(at);
    // A rest that starts with a digit or separator means the number was not read to its end.
    // "1.299,00€" gives "1.29" and leaves "9,00€", so the price is returned unchanged.
    if (sign.empty() || blank(sign[0]) || digit(sign[0]) || sign[0] == ',' || sign[0] == '.') return price;
    const auto lead = static_cast<unsigned char>(sign[0]);
    // The first byte tells how long a UTF-8 character is: "€" starts with 0xE2, hence 3 bytes. A
    // continuation byte gives 0. The rest must be exactly that long, so "12zł" and "5USD" stay as
    // they are.
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || sign.size() != length) return price;
    return sign + number;
}

// Starts a store purchase and reports the outcome through `done`, which may be empty. If the store
// is missing or not ready, `done(false)` runs before this function returns; otherwise it runs when
// the store answers.
void BuyInStore(const std::string& productId, std::function<void(bool)> done) {
    auto* store = IAPManager::Instance();
    if (!store || !store->IsInitialized()) {
        DialogManager::ShowMessage(LocMan::Get("ERR_SERVICE_UNAVAILABLE"),
                                   LocMan::Get("ERR_STORE_SERVICE_UNAVAILABLE"));
        if (done) done(false);
        return;
    }
    auto waiting =
        DialogManager::ShowWaitingDialog(LocMan::Get("PURCHASE_PROCESSING_WAITING_DIALOG_TITLE"), "");
    // The callback keeps the waiting dialog so that it can close it before a failure message
    // opens. `done` is moved in, as nothing here uses it afterwards.
    store->BuyProduct(productId, [waiting, done = std::move(done)](bool success) {
        if (waiting) waiting->CloseForced();
        if (!success)
            DialogManager::ShowMessage(LocMan::Get("SHOP_PURCHASE_FAIL_DIALOG_TITLE"),
                                       LocMan::Get("SHOP_PURCHASE_NOT_AVAILABLE"));
        if (done) done(success);
    });
}

void DukatPackController::Describe(engine::TypeInfo<DukatPackController>& type) {
    type.Field("labelAmount", &DukatPackController::labelAmount);
    type.Field("storePrice", &DukatPackController::storePrice);
    type.Field("adPrice", &DukatPackController::adPrice);
    type.Field("waitForAdObj", &DukatPackController::waitForAdObj);
    type.Field("labelName", &DukatPackController::labelName);
    type.Field("labelSave", &DukatPackController::labelSave);
    type.Field("labelAdTimer", &DukatPackController::labelAdTimer);
    type.Field("saveBanner", &DukatPackController::saveBanner);
    type.Field("medal", &DukatPackController::medal);
    type.Field("packImage", &DukatPackController::packImage);
    type.Field("notEnoughGemsDialog", &DukatPackController::notEnoughGemsDialog);
    type.Field("phase", &DukatPackController::phase);
    type.Handler("BuyDukats", &DukatPackController::BuyDukats);
}

void DukatPackController::SetDukatPack(const DukatPackDescriptor& descriptor) {
    // The copy is what OnUpdate and BuyDukats work from later, so it is stored before anything is
    // drawn.
    packDescriptor = descriptor;
    SetPrice(descriptor);
    Write(labelName, Upper(descriptor.LocName()));
    Show(saveBanner, descriptor.saveAmount > 0);
    Write(labelSave, LocMan::Get("SHOP_SAVE") + " " + Saving(descriptor.saveAmount));
    if (packImage) packImage->icon = descriptor.packSprite;
    Show(medal, descriptor.packId == "product4");
    Write(labelAmount, Util::ShortenNumberInt(descriptor.amount, 3));
}

void DukatPackController::SetPrice(const DukatPackDescriptor& descriptor) {
    // One of three states is shown: the ad offer, the wait for the next ad, or the price. An ad
    // pack moves between the first two as CanWatch changes; its price view stays hidden and gets
    // no amount.
    const bool canWatch = CanWatch(Placement);
    Show(adPrice, descriptor.adPrice && canWatch);
    Show(waitForAdObj, descriptor.adPrice && !canWatch);
    if (storePrice) storePrice->Owner().SetActive(!descriptor.adPrice);
    Write(labelAdTimer, AdResetCountdown(Placement));
    if (storePrice && !descriptor.adPrice) storePrice->SetAmount(descriptor.price);
}

void DukatPackController::OnUpdate() {
    // Runs only while the countdown is visible, and redraws it about once a second. When an ad may
    // be watched again, SetPrice hides the waiting node, which also ends this polling.
    if (!packDescriptor.adPrice || !waitForAdObj || !waitForAdObj->ActiveSelf()) return;
    if (phase >= 1) {
        SetPrice(packDescriptor);
        phase = 0;
    }
    phase += engine::Time::Delta();
}

void DukatPackController::BuyDukats() {
    UISounds::PlayClick();
    // Copied, so that the player pays for and receives the pack that was pressed even if the entry
    // is filled with another one while the ad or the question is open.
    const DukatPackDescriptor pack = packDescriptor;
    const engine::Ref<DukatPackController> self(this);
    if (pack.adPrice) {
        if (!CanWatch(Placement)) {
            UISounds::PlayError();
            return;
        }
        // Measured now, because the entry may be gone when the ad ends and the coins still need a
        // starting point.
        const glm::vec3 from = CentreOf(*this);
        AdManager::Instance().ShowRewardedAd(
            [self, pack, from](AdShowResult result) {
                // The reward is the player's even when the entry has gone meanwhile.
                if (result != AdShowResult::Completed || !Account::IsAccountInitialized()) return;
                UserAccount& account = Account::MyAccount();
                account.Wallet->AddAmount(Currency::Dukat(), pack.amount, "buy_dukats_ad");
                // The watch is counted before the save, so reward and used-up watch are stored
                // together, and before the entry is redrawn, so that CanWatch and the countdown
                // already take it into account.
                AdWatchLimits::AdWatched(account, Placement);
                account.UserHistory->DailyAdDukatsCollected = true;
                Account::SaveMyAccount();
                CoinLauncher::LaunchDukats(from, pack.amount);
                if (self) self->SetDukatPack(self->MyItem());
            },
            Placement);
        return;
    }
    if (!Account::MyAccount().Wallet->HasAmount(pack.price)) {
        UISounds::PlayError();
        if (notEnoughGemsDialog) DialogManager::ShowDialog(*notEnoughGemsDialog, "", "", true, {}, {}, {});
        return;
    }
    UISounds::PlayClick();
    // Nothing has been paid at this point, so an answer that arrives after the entry has gone
    // simply does nothing.
    DialogManager::ShowPositiveQuestion(
        "", LocMan::Get("GEN_BUY_DIALOG_MESSAGE"), true, {}, {},
        [self, pack](DialogResult result, const DialogValue&, const DialogValue&) {
            if (result == DialogResult::Yes && self) self->PayAndGive(pack);
        });
}

void DukatPackController::PayAndGive(const DukatPackDescriptor& pack) {
    UserAccount& account = Account::MyAccount();
    // Asked again: the wallet may have changed while the question was open, and it would only
    // remove what it holds.
    if (!account.Wallet->HasAmount(pack.price)) {
        UISounds::PlayError();
        if (notEnoughGemsDialog) DialogManager::ShowDialog(*notEnoughGemsDialog, "", "", true, {}, {}, {});
        return;
    }
    // Payment, dukats and history are all changed before the single save, so the saved account
    // holds the whole purchase. The flying coins come last, as they only show it.
    account.Wallet->RemoveAmount(pack.price, "buy_dukats");
    account.Wallet->AddAmount(Currency::Dukat(), pack.amount, "buy_dukats");
    account.UserHistory->DukatsBought(pack.packId);
    Account::SaveMyAccount();
    CoinLauncher::LaunchDukats(CentreOf(*this), pack.amount);
}

void GemPackController::Describe(engine::TypeInfo<GemPackController>& type) {
    type.Field("labelAmount", &GemPackController::labelAmount);
    type.Field("storePrice", &GemPackController::storePrice);
    type.Field("adPrice", &GemPackController::adPrice);
    type.Field("waitForAdObj", &GemPackController::waitForAdObj);
    type.Field("labelName", &GemPackController::labelName);
    type.Field("labelSave", &GemPackController::labelSave);
    type.Field("labelAdTimer", &GemPackController::labelAdTimer);
    type.Field("saveBanner", &GemPackController::saveBanner);
    type.Field("medal", &GemPackController::medal);
    type.Field("packImage", &GemPackController::packImage);
    type.Field("bestSeller", &GemPackController::bestSeller);
    type.Field("phase", &GemPackController::phase);
    type.Handler("BuyGem", &GemPackController::BuyGem);
}

void GemPackController::SetGemPack(const GemPackDescriptor& descriptor) {
    packDescriptor = descriptor;
    // Until this is set, OnUpdate ignores the entry, since its pack would be a default one.
    hasDescriptor = true;
    if (storePrice) storePrice->SetPrice(descriptor.packId);
    Write(labelName, Upper(descriptor.LocName()));
    Show(saveBanner, descriptor.saveAmount > 0);
    Write(labelSave, "+" + Saving(descriptor.saveAmount));
    if (packImage) packImage->icon = descriptor.packSprite;
    Write(labelAmount, Util::ShortenNumberInt(descriptor.amount, 3));
    Show(medal, descriptor.packId == "product4");
    SetPrice(descriptor);
    // Drawn anew at every fill: the badge comes and goes between visits.
    Show(bestSeller, descriptor.saveAmount > 50 && Util::EngineRandom().Range(0, 100) > 50);
    engine::LogDebug("{}", descriptor.packId);
}

void GemPackController::SetPrice(const GemPackDescriptor& descriptor) {
    // The same three states as for dukat packs, but the price is looked up by the store's product
    // id instead of being a wallet amount.
    const bool canWatch = CanWatch(Placement);
    Show(adPrice, descriptor.adPrice && canWatch);
    Show(waitForAdObj, descriptor.adPrice && !canWatch);
    if (storePrice) storePrice->Owner().SetActive(!descriptor.adPrice);
    Write(labelAdTimer, AdResetCountdown(Placement));
    if (storePrice && !descriptor.adPrice) storePrice->SetPrice(descriptor.packId);
}

void GemPackController::OnUpdate() {
    if (!hasDescriptor || !packDescriptor.adPrice || !waitForAdObj || !waitForAdObj->ActiveSelf()) return;
    if (phase >= 1) {
        SetPrice(packDescriptor);
        phase = 0;
    }
    // Counts time unaffected by the game's time scale, so the countdown goes on when the game is
    // slowed or paused.
    phase += engine::Time::UnscaledDelta();
}

void GemPackController::BuyGem() {
    UISounds::PlayClick();
    const GemPackDescriptor pack = packDescriptor;
    if (pack.adPrice) {
        if (!CanWatch(Placement)) {
            UISounds::PlayError();
            return;
        }
        const engine::Ref<GemPackController> self(this);
        const glm::vec3 from = CentreOf(*this);
        AdManager::Instance().ShowRewardedAd(
            [self, pack, from](AdShowResult result) {
                // Only a completed ad pays. The entry itself is not tested here, since the reward
                // does not depend on it.
                if (result != AdShowResult::Completed || !Account::IsAccountInitialized()) return;
                UserAccount& account = Account::MyAccount();
                account.Wallet->AddAmount(Currency::Gem(), pack.amount, "buy_gems");
                AdWatchLimits::AdWatched(account, Placement);
                account.UserHistory->DailyAdGemsCollected = true;
                Account::SaveMyAccount();
                CoinLauncher::LaunchGems(from, pack.amount);
                // Only the price part is redrawn. Calling SetGemPack would draw the best-seller
                // badge anew in front of the player.
                if (self) self->SetPrice(self->packDescriptor);
            },
            Placement);
        return;
    }
    UISounds::PlayClick();
    // The store gets just the product id. Messages about a failure come from BuyInStore, and no
    // gems are added to the wallet here.
    BuyInStore(pack.packId);
}

// Registers the members shared by the timed packs for a derived view, which passes its own names
// for three of them. The casts turn pointers to base members into pointers to members of Self, the
// type that TypeInfo<Self> describes. As the template's body is in this file, the views that use
// it have their Describe here too.
template <typename Self>
void TimedPackView::DescribePack(engine::TypeInfo<Self>& type, const char* packName, const char* timeLeftName,
                                 const char* priceName) {
    type.Field(packName, static_cast<engine::Ref<engine::Node> Self::*>(&TimedPackView::pack));
    type.Field(timeLeftName, static_cast<engine::Ref<engine::UiText> Self::*>(&TimedPackView::timeLeft));
    type.Field(priceName, static_cast<engine::Ref<PriceView> Self::*>(&TimedPackView::price));
    type.Field("dukatAmount", static_cast<engine::Ref<engine::UiText> Self::*>(&TimedPackView::dukatAmount));
    type.Field("gemAmount", static_cast<engine::Ref<engine::UiText> Self::*>(&TimedPackView::gemAmount));
    type.Field("goldKeysAmount",
               static_cast<engine::Ref<engine::UiText> Self::*>(&TimedPackView::goldKeysAmount));
    type.Field("silverKeysAmount",
               static_cast<engine::Ref<engine::UiText> Self::*>(&TimedPackView::silverKeysAmount));
    type.Field("itemsAmount", static_cast<engine::Ref<engine::UiText> Self::*>(&TimedPackView::itemsAmount));
    type.Handler("OnStarterPack", static_cast<void (Self::*)()>(&TimedPackView::OnStarterPack));
}

void TimedPackView::SetAmountLabels(const std::vector<GiftItem>& instantRewards) {
    const auto first = [&](GiftItem::Type kind, std::string_view tag) -> const GiftItem* {
        // The first match wins and amounts are not added up: two dukat gifts of 100 and 50 show "+
        // 100". The tag may stand anywhere in TagData, with upper and lower case told apart. The
        // pointers lead into instantRewards and are used only within this call.
        for (const auto& gift : instantRewards)
            if (gift.GiftType == kind && gift.TagData.find(tag) != std::string::npos) return &gift;
        return nullptr;
    };
    const auto* dukats = first(GiftItem::Type::Currency, "dukat");
    const auto* gems = first(GiftItem::Type::Currency, "gem");
    // Keys are counted from chests: those tagged Rare fill the gold label, those tagged Common the
    // silver one.
    const auto* gold = first(GiftItem::Type::MetaChest, "Rare");
    const auto* silver = first(GiftItem::Type::MetaChest, "Common");
    const auto* items = first(GiftItem::Type::Item, "");
    Write(dukatAmount, dukats ? "+ " + std::to_string(dukats->Quantity) : "");
    Write(gemAmount, gems ? "+ " + std::to_string(gems->Quantity) : "");
    Write(goldKeysAmount, gold ? std::to_string(gold->Quantity) : "");
    Write(silverKeysAmount, silver ? std::to_string(silver->Quantity) : "");
    Write(itemsAmount, items ? LocMan::Format("TIMED_PRODUCT_BELT_ITEMS_AMOUNT", items->Quantity) : "");
}

void TimedPackView::OnStarterPack() {
    UISounds::PlayClick();
}

void TimedPackView::OnUpdate() {
    if (phase >= UPDATE_TIME) phase = 0;
    phase += engine::Time::Delta();
}

void HumblePackView::Describe(engine::TypeInfo<HumblePackView>& type) {
    DescribePack(type, "humblePack", "humblePackTimeLeft", "humblePackPrice");
    type.Field("activeHumblePack", &HumblePackView::activeHumblePack);
    type.Field("offeredHumblePack", &HumblePackView::offeredHumblePack);
}

void StarterPackView::Describe(engine::TypeInfo<StarterPackView>& type) {
    DescribePack(type, "starterPack", "starterPackTimeLeft", "starterPackPrice");
    type.Field("oldStarterPackPrice", &StarterPackView::oldStarterPackPrice);
    type.Field("discounted", &StarterPackView::discounted);
    type.Field("activeStarterPack", &StarterPackView::activeStarterPack);
    type.Field("offeredStarterPack", &StarterPackView::offeredStarterPack);
}

void WeeklyPassView::Describe(engine::TypeInfo<WeeklyPassView>& type) {
    type.Field("passType", &WeeklyPassView::passType);
    type.Field("buyBtn", &WeeklyPassView::buyBtn);
    type.Field("price", &WeeklyPassView::price);
    type.Field("ownedObj", &WeeklyPassView::ownedObj);
    type.Field("iapID", &WeeklyPassView::iapID);
    type.Handler("OnClick", &WeeklyPassView::OnClick);
}

void WeeklyPassView::SetInfo(bool forceSuccess) {
    if (price) price->SetPrice(iapID);
    const auto* store = IAPManager::Instance();
    // forceSuccess shows the pass as owned without asking the store. It lasts only until the next
    // poll, which calls SetInfo(false) and shows what the store says. Without a store the pass
    // counts as not owned.
    const bool owned = forceSuccess || (store && store->IsSubscribed(iapID));
    if (buyBtn) buyBtn->interactable = !owned;
    Show(ownedObj, owned);
    if (price) price->Owner().SetActive(!owned);
}

void WeeklyPassView::OnUpdate() {
    if (updatePhase > UPDATE_TIME) {
        updatePhase = 0;
        SetInfo(false);
    }
    updatePhase += engine::Time::Delta();
}

void WeeklyPassView::OnClick() {
    UISounds::PlayClick();
    auto* store = IAPManager::Instance();
    // Asked again at the click, because the button is only as fresh as the last poll and may still
    // be enabled for a pass already owned.
    if (store && store->IsSubscribed(iapID)) {
        DialogManager::ShowMessage(LocMan::Get("VIP_PASS_TITLE"), LocMan::Get("SUBSCRIPTION_ALREADY_SUBBED"));
        return;
    }
    BuyInStore(iapID);
}

void SubscriptionButton::Describe(engine::TypeInfo<SubscriptionButton>& type) {
    type.Field("unactiveState", &SubscriptionButton::unactiveState);
    type.Field("activeState", &SubscriptionButton::activeState);
    type.Field("uninitializedState", &SubscriptionButton::uninitializedState);
    type.Field("unavailableState", &SubscriptionButton::unavailableState);
    type.Field("subscriptionDialog", &SubscriptionButton::subscriptionDialog);
    // With 0 the test in OnUpdate would hold every frame and poll the store each time.
    type.Field("time", &SubscriptionButton::time).NonZero();
    type.Handler("OnClick", &SubscriptionButton::OnClick);
}

void SubscriptionButton::OnStart() {
    // The scene's choice, given back once the store comes up after a poll found it down.
    startActive = activeState && activeState->ActiveSelf();
    startUnactive = unactiveState && unactiveState->ActiveSelf();
    if (auto* store = IAPManager::Instance())
        purchases = store->OnProductPurchased.Subscribe(
            [this](const std::string& id, bool success) { OnProductPurchased(id, success); });
}

void SubscriptionButton::OnUpdate() {
    if (phase >= time) {
        phase = 0;
        Poll();
    }
    phase += engine::Time::Delta();
}

void SubscriptionButton::Poll() {
    auto* store = IAPManager::Instance();
    // A store that is up brings back the two states noted in OnStart. Otherwise both are hidden,
    // and a poll shows either "unavailable", if the store has finished starting without success,
    // or "uninitialized", if it is still starting or does not exist.
    if (store && store->IsInitialized()) {
        Show(uninitializedState, false);
        Show(unavailableState, false);
        Show(activeState, startActive);
        Show(unactiveState, startUnactive);
        return;
    }
    const bool finished = store && store->FinishedInitializing();
    Show(uninitializedState, !finished);
    Show(unavailableState, finished);
    Show(activeState, false);
    Show(unactiveState, false);
}

void SubscriptionButton::OnClick() {
    // The answer follows the node on screen, not the store, so between two polls the message
    // matches what the player sees.
    if (uninitializedState && uninitializedState->ActiveSelf()) {
        DialogManager::ShowMessage(LocMan::Get("SUBSCRIPTIONS_NOT_INIT_DIALOG_TITLE"),
                                   LocMan::Get("SUBSCRIPTIONS_NOT_INIT_DIALOG_TEXT"));
    } else if (unavailableState && unavailableState->ActiveSelf()) {
        DialogManager::ShowMessage(LocMan::Get("SUBSCRIPTIONS_NOT_AVAILABLE_DIALOG_TITLE"),
                                   LocMan::Get("SUBSCRIPTIONS_NOT_AVAILABLE_DIALOG_TEXT"));
    } else {
        // The shop is told which section to show before it is brought in. With no tab switcher
        // both calls do nothing.
        if (auto shop = TabSwitcher::GetPanel<ShopPanel>()) shop->ForceSwitchToGems(shop->titleSubs, 0, 0);
        TabSwitcher::Switch<ShopPanel>(-1);
    }
}

void GameProductListView::Describe(engine::TypeInfo<GameProductListView>& type) {
    type.Field("labelName", &GameProductListView::labelName);
    type.Field("labelDescription", &GameProductListView::labelDescription);
    type.Field("icon", &GameProductListView::icon);
    type.Field("labelPrice", &GameProductListView::labelPrice);
}

void GameProductListView::pullData() {
    const auto& product = MyItem();
    // An entry without a product keeps whatever it showed before.
    if (!product) return;
    Write(labelName, product->LocName());
    Write(labelDescription, product->LocDescription());
    if (icon) icon->icon = product->icon;
    if (!labelPrice) return;
    // A store product is priced by its id even if it has a wallet price too; one with neither gets
    // its price view emptied.
    if (product->SoldInStore())
        labelPrice->SetPrice(product->iapId);
    else if (auto price = product->WalletPrice())
        labelPrice->SetPrice(*price);
    else
        ClearPrice(*labelPrice);
}

void IAPItem::Describe(engine::TypeInfo<IAPItem>& type) {
    type.Field("PoductId", &IAPItem::PoductId);
    type.Field("Price", &IAPItem::Price);
    type.Field("Button", &IAPItem::Button);
    type.Field("Category", &IAPItem::Category);
}

void InGameBuyGemsButton::Describe(engine::TypeInfo<InGameBuyGemsButton>& type) {
    type.Field("buyGemsDialog", &InGameBuyGemsButton::buyGemsDialog);
    type.Field("BuyGemCallBack", &InGameBuyGemsButton::BuyGemCallBack);
    type.Handler("OnClick", &InGameBuyGemsButton::OnClick);
}

void InGameBuyGemsButton::OnClick() {
    if (!IAPManager::HasInitializedInstance() || !buyGemsDialog) {
        DialogManager::ShowMessage(LocMan::Get("ERR_SERVICE_UNAVAILABLE"),
                                   LocMan::Get("ERR_STORE_SERVICE_UNAVAILABLE"));
        return;
    }
    const engine::Ref<InGameBuyGemsButton> self(this);
    DialogManager::ShowDialog(*buyGemsDialog, "", "", true, {}, {},
                              [self](DialogResult, const DialogValue&, const DialogValue&) {
                                  // Runs whatever the dialog's result, so listeners must check for
                                  // themselves whether gems were bought.
                                  if (self) self->BuyGemCallBack.Invoke();
                              });
}

ENGINE_REGISTER(DukatPackController, engine::Component);
ENGINE_REGISTER(GemPackController, engine::Component);
ENGINE_REGISTER(HumblePackView, engine::Component);
ENGINE_REGISTER(StarterPackView, engine::Component);
ENGINE_REGISTER(WeeklyPassView, engine::Component);
ENGINE_REGISTER(SubscriptionButton, engine::Component);
ENGINE_NOT_IN_THIS_GAME(
    SubscriptionButton,
    "the shop sells its passes through the weekly pass views; this button's poll and click open nothing");
ENGINE_REGISTER(GameProductListView, engine::Component);
ENGINE_NOT_IN_THIS_GAME(
    GameProductListView,
    "no screen shows a single product this way: the product shop's rows price their own buttons");
ENGINE_REGISTER(InGameBuyGemsButton, engine::Component);
void ChestShopList::Describe(engine::TypeInfo<ChestShopList>& type) {
    DescribeList(type);
    type.Field("fillFromCatalogue", &ChestShopList::fillFromCatalogue);
}

void ChestShopList::SetFromCatalogue() {
    std::vector<const ChestShopDescriptor*> chests;
    // The list holds pointers into the catalogue, so the loop must go by reference: the address of
    // a copy would dangle after each round. The catalogue's chests must stay in place while the
    // list uses them.
    for (const auto& descriptor : DataManager::Instance().Chests().shopChests)
        chests.push_back(&descriptor);
    Set(chests);
}

void ChestShopList::OnStart() {
    ScrollListContainer::OnStart();
    // Fills the list only if it is still empty after the base class has started, so chests set
    // earlier by other code are kept.
    if (fillFromCatalogue && Count() == 0) SetFromCatalogue();
}

ENGINE_REGISTER(GemPackList, engine::Component);
ENGINE_REGISTER(DukatPackList, engine::Component);
ENGINE_REGISTER(ChestShopList, engine::Component);
ENGINE_REGISTER(CharacterSkinList, engine::Component);

}  // namespace game

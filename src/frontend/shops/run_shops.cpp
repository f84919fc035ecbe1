/*
 * Runs the booths met during a run, where perks and powerups are taken for gems, for an
 * advertisement or for nothing, and the button that changes gems into dukats. A picker's Show
 * checks the shop's offer, Open binds the run and the shop, and the player's choice then goes
 * through LiveSession, any payment, the handing over and the locking of the shop. Two flags guard
 * this path: picked marks a picker as finished, and adPending holds back the buttons of the perk
 * and powerup shops while an advertisement is up. Sales are noted in the shop's tracker, from
 * which Report builds its record, so the noting has to come before the report.
 */
#include "frontend/shops/run_shops.h"

#include "account/account.h"
#include "account/user_account.h"
#include "account/wallet.h"
#include "core/currency.h"
#include "core/data/perks.h"
#include "core/localization/loc_man.h"
#include "effects/powerups/powerup.h"
#include "engine/audio/audio_source.h"
#include "engine/base/log.h"
#include "engine/content/content.h"
#include "engine/content/type_info.h"
#include "engine/gui/graphic.h"
#include "engine/gui/selectable.h"
#include "engine/gui/text.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "flow/manager/game_manager.h"
#include "flow/session/game_shop_tracker.h"
#include "flow/session/play_session.h"
#include "frontend/daily/reward_button.h"
#include "player/player_controller.h"
#include "presentation/perk_picker.h"
#include "services/ad_manager.h"
#include "services/analytics.h"
#include "ui/dialogs/dialog_manager.h"
#include "ui/dynamic_ui.h"
#include "ui/money/amount_views.h"
#include "ui/widgets/ui_sounds.h"

#include <algorithm>
#include <cctype>

namespace game {

namespace {

constexpr glm::vec4 Dimmed{1, 0.5f, 0.5f, 0.75f};
constexpr glm::vec4 DimmedTitle{1, 1, 1, 0.75f};
constexpr glm::vec4 Plain{1, 1, 1, 1};

// A run without an account has no wallet. The callers treat that like a wallet that is short, so
// nothing can be bought.
Wallet* WalletOf(PlaySession& run) {
    return run.Account ? run.Account->Wallet.get() : nullptr;
}

bool HasGems(PlaySession& run, int32_t gems) {
    Wallet* wallet = WalletOf(run);
    return wallet && wallet->HasAmount(Currency::Gem(), gems);
}

/// Pays the gems and keeps the payment; false, with nothing paid, when the wallet is short.
bool PayGems(PlaySession& run, int32_t gems, const std::string& reason) {
    Wallet* wallet = WalletOf(run);
    if (!wallet || !wallet->PayAmount(Currency::Gem(), gems, reason)) return false;
    // PayAmount both checks and pays, so the save is reached only after gems have really left the
    // wallet.
    Account::SaveMyAccount();
    return true;
}

std::string Upper(std::string text) {
    // The lambda takes an unsigned char because std::toupper is undefined for negative values,
    // which a plain char may hold.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

void SetColor(const engine::Ref<engine::UiText>& text, glm::vec4 color) {
    if (text) text->color = color;
}

/// A field of the pickers' shared part, filed under the picker's own type.
template <typename Picker, typename M, typename Base>
void SharedField(engine::TypeInfo<Picker>& type, const char* name, M Base::* member) {
    // A pointer to an inherited member has the base class's type, even when it is written through
    // the picker. The cast turns it into a member pointer of the picker, so that it can be
    // registered in the picker's own TypeInfo.
    type.Field(name, static_cast<M Picker::*>(member));
}

template <typename Picker>
void DescribeShared(engine::TypeInfo<Picker>& type) {
    SharedField(type, "blocker", &Picker::blocker);
    SharedField(type, "selectEffect", &Picker::selectEffect);
    SharedField(type, "statusIcon", &Picker::statusIcon);
    SharedField(type, "statusText", &Picker::statusText);
    SharedField(type, "statusPanel", &Picker::statusPanel);
    SharedField(type, "statusOK", &Picker::statusOK);
    SharedField(type, "statusFail", &Picker::statusFail);
    SharedField(type, "gemQuantum", &Picker::gemQuantum);
    SharedField(type, "converterButton", &Picker::converterButton);
    SharedField(type, "BG", &Picker::BG);
}

}  // namespace

// The exchange.

void CurrencyConverterButton::Describe(engine::TypeInfo<CurrencyConverterButton>& type) {
    type.Field("gemLabel", &CurrencyConverterButton::gemLabel);
    type.Field("dukatLabel", &CurrencyConverterButton::dukatLabel);
    type.Field("button", &CurrencyConverterButton::button);
    type.Field("convertEvent", &CurrencyConverterButton::convertEvent);
    type.Field("shopTag", &CurrencyConverterButton::shopTag);
    type.Handler("OnConvertClick", &CurrencyConverterButton::OnConvertClick);
}

// Fixes both sides of the trade when the booth opens: a quantum of 10 at a rate of 5 returns 50
// dukats. The click uses these stored amounts and does not read the rate again, so the payout
// matches the label.
void CurrencyConverterButton::Setup(PlaySession& run, int32_t quantum, const std::string& tag,
                                    std::function<void()> callback) {
    session = CurrentRun::Handle(run, this);
    gemPrice = quantum;
    rate = run.Difficulty.GemsToDukatsExchangeRate;
    dukatReturn = quantum * rate;
    shopTag = tag;
    convertCallback = std::move(callback);
    Refresh();
}

void CurrencyConverterButton::Refresh() {
    if (gemLabel) gemLabel->text = std::to_string(gemPrice);
    if (dukatLabel) dukatLabel->text = std::to_string(dukatReturn);
    PlaySession* run = session.Get();
    if (button) {
        // Without a live run the button is disabled, just as it is when the gems are short.
        button->interactable = run && HasGems(*run, gemPrice);
        button->Refresh();
    }
}

void CurrencyConverterButton::OnConvertClick() {
    PlaySession* run = session.Get();
    Wallet* wallet = run ? WalletOf(*run) : nullptr;
    // The payment stands last in the condition, so no gems leave the wallet until the wallet is
    // found and the price is known to be positive.
    if (!wallet || gemPrice <= 0 || !wallet->PayAmount(Currency::Gem(), gemPrice, "conversion")) {
        UISounds::PlayError();
        return;
    }
    // The dukats are added before the save, so that one save holds both sides of the exchange.
    wallet->AddAmount(Currency::Dukat(), dukatReturn, "conversion");
    Account::SaveMyAccount();
    UISounds::PlaySpentMoney();
    convertEvent.Invoke();
    run->GemsConverted();
    // For a converter set up by a picker, this marks the shop's tracker as having seen a
    // conversion.
    if (convertCallback) convertCallback();
    AnalyticsManager::EV_ShopSideExchange(nullptr, *run, shopTag, gemPrice, dukatReturn);
}

ENGINE_REGISTER(CurrencyConverterButton, engine::Component);

// What the pickers share.

template <typename T>
bool RunShopPicker<T>::Open(PlaySession& run, WorldShop<T>& shop, bool backdrop) {
    // A picker can be opened again after Close has set this flag. Left set, it would make
    // LiveSession return null and purchases would do nothing.
    this->picked = false;
    adPending = false;
    session = CurrentRun::Handle(run, this);
    myShop = engine::Ref<WorldShop<T>>(&shop);
    // The visit is recorded on opening, so a booth that the player leaves without buying counts as
    // well.
    if (shop.ShopTracker && this->Manager()) shop.ShopTracker->ShopVisited(*this->Manager());
    if (statusPanel) statusPanel->Hide(0.0f);
    if (blocker) blocker->SetEnabled(true);
    if (IUIElement* ui = this->UI()) ui->Show(false);
    if (backdrop && BG) BG->SetActive(true);
    return true;
}

// The backdrop argument has to match the one given to Open: the two perk shops pass true and the
// powerup shop false. Closing with false after opening with true would leave BG on the screen.
// Since picked is set here, callers fetch the run before they close.
template <typename T>
void RunShopPicker<T>::Close(bool backdrop) {
    if (backdrop && BG) BG->SetActive(false);
    if (IUIElement* ui = this->UI()) ui->Hide(false);
    if (blocker) blocker->SetEnabled(false);
    this->picked = true;
}

// Answers two questions at once for the button handlers: null means that the picker has already
// closed or that its run is gone. A second tap after a purchase is stopped by this.
template <typename T>
PlaySession* RunShopPicker<T>::LiveSession() const {
    return this->picked ? nullptr : session.Get();
}

template <typename T>
void RunShopPicker<T>::ShowStatus(bool ok) {
    if (statusText) statusText->text = ok ? "" : LocMan::Get("GEN_CURRENTLY_UNAVAILABLE");
    if (statusIcon) {
        statusIcon->icon = ok ? statusOK : statusFail;
        statusIcon->color = ok ? glm::vec4(0, 1, 0, 1) : glm::vec4(1, 0, 0, 1);
    }
    // A success shows the strip at once, while a failure takes the strip's own default time to
    // appear.
    if (statusPanel) statusPanel->Show(ok ? 0.0f : statusPanel->DefaultShowLength);
}

// Takes the session directly and not through LiveSession, because it runs after Close, when
// LiveSession is already null. It sends the tracker as it stands, so the purchase has to be
// recorded beforehand.
template <typename T>
void RunShopPicker<T>::Report(const char* kioskType) {
    PlaySession* run = session.Get();
    if (!run || !myShop || !myShop->ShopTracker) return;
    const GameShopTracker& record = *myShop->ShopTracker;
    AnalyticsManager::EV_Kiosk(this->Manager().Get(), *run, kioskType, record.PurchasedItems, record.Items,
                               record.PurchasedViaAd, record.PurchasedViaDukats, record.ConvertedGemsToDukats,
                               record.Visited, record.PurchasedViaGems);
}

// Mutes the sound and stops scaled time while the advertisement is up. The values found are kept
// and put back, not a fixed 1, so a game that was muted or slowed before returns to that state.
// All of it is set before the advertisement is requested, so that even an immediate answer finds
// something to undo.
template <typename T>
void RunShopPicker<T>::WatchAd(const std::string& placement, std::function<void(AdShowResult)> answered) {
    const float volume = engine::AudioListener::Volume();
    const float scale = engine::Time::Scale();
    engine::AudioListener::SetVolume(0);
    engine::Time::SetScale(0);
    adPending = true;
    const engine::Ref<RunShopPicker<T>> self(this);
    AdManager::Instance().ShowRewardedAd(
        [self, volume, scale, answered = std::move(answered)](AdShowResult result) {
            // Volume and time scale belong to the whole game, so they are restored before the
            // picker is tested. If the picker went away under the advertisement, the game would
            // otherwise stay silent and stopped.
            engine::AudioListener::SetVolume(volume);
            engine::Time::SetScale(scale);
            if (!self) return;
            // Cleared before the answer is handled, so that after a failed advertisement the
            // buttons respond again.
            self->adPending = false;
            answered(result);
        },
        placement);
}

// Does not set picked, so the offer stays open and the player can try again, pay with gems or
// leave.
template <typename T>
void RunShopPicker<T>::AdFailed() {
    engine::LogWarning("Reward ad buy fail!");
    ShowStatus(false);
    if (blocker) blocker->SetEnabled(false);
}

template <typename T>
void RunShopPicker<T>::SetupConverter(PlaySession& run, const char* tag) {
    if (!converterButton) return;
    // The callback keeps the shop and not the picker, since myShop may point to another shop after
    // a later Open. The conversion is thus noted on the booth it was set up for.
    const engine::Ref<WorldShop<T>> shop = myShop;
    converterButton->Setup(run, gemQuantum, tag, [shop] {
        if (shop && shop->ShopTracker) shop->ShopTracker->ConvertedGemsToDukats = true;
    });
}

// The perk shop.

void PerkShopPicker::Describe(engine::TypeInfo<PerkShopPicker>& type) {
    DescribeShared(type);
    type.Field("perkDisplay", &PerkShopPicker::perkDisplay);
    type.Field("rewardButton", &PerkShopPicker::rewardButton);
    type.Field("btnBuy", &PerkShopPicker::btnBuy);
    type.Field("buyTitle", &PerkShopPicker::buyTitle);
    type.Field("costText", &PerkShopPicker::costText);
    type.Field("price", &PerkShopPicker::price);
    type.Field("adRerollIcon", &PerkShopPicker::adRerollIcon);
    type.Field("freeRerollText", &PerkShopPicker::freeRerollText);
    type.Handler("OnBuyWithCurrency", &PerkShopPicker::OnBuyWithCurrency);
    type.Handler("OnBuyWithAd", &PerkShopPicker::OnBuyWithAd);
    type.Handler("OnBuyGems", &PerkShopPicker::OnBuyGems);
    type.Handler("OnLeaveIt", &PerkShopPicker::OnLeaveIt);
}

// Returns false with nothing opened when the shop has no offer for this run. The test precedes
// Open because Open already counts the visit and shows the booth; PreparePerk follows it because
// it reads the shop that Open stores.
bool PerkShopPicker::Show(PlaySession& run, WorldShop<PerkShop::Item>& shop) {
    const PerkShop::Item* offer = shop.GetItemFor(run);
    if (!offer || !*offer) return false;
    Open(run, shop, true);
    buyGemsPressed = false;
    PreparePerk(run);
    return true;
}

bool PerkShopPicker::IsOnboarding() const {
    // The picker knows its shop only by item type, so the flag is reached through a cast. With no
    // shop, or one that is not a PerkShop, the answer is false.
    const auto* shop = dynamic_cast<const PerkShop*>(myShop.Get());
    return shop && shop->Onboarding;
}

// Relies on Show having found a valid offer, which is why it dereferences without a test. The
// price is fixed here for the whole visit, so the amount displayed is also the amount charged.
void PerkShopPicker::PreparePerk(PlaySession& run) {
    myPerk = *myShop->GetItemFor(run);
    myPrice = PriceAt(run.Level);
    if (perkDisplay) perkDisplay->Set(*myPerk);
    if (myShop->ShopTracker) myShop->ShopTracker->SetItems({myPerk->uniqueTag});
    if (rewardButton) rewardButton->SetupInfo();
    if (price) price->SetAmount(MoneyAmount(myPrice, Currency::Gem()));
    RefreshBuyButton(run);
    SetupConverter(run, "PerkShop");
}

void PerkShopPicker::RefreshBuyButton(PlaySession& run) {
    // Two conditions are kept apart. A perk the run cannot take closes both ways of buying, while
    // a lack of gems only dims and disables the gem button and leaves the advertisement open.
    const bool takeable = run.CanActivatePerk(*myPerk, false);
    const bool affordable = takeable && HasGems(run, myPrice);
    SetColor(costText, affordable ? Plain : Dimmed);
    SetColor(buyTitle, affordable ? Plain : DimmedTitle);
    if (btnBuy) {
        btnBuy->interactable = affordable;
        btnBuy->Refresh();
    }
    if (!takeable && costText) costText->text = Upper(LocMan::Get("GEN_UNAVAILABLE"));
    // A perk the run can no longer take is not sold for an advertisement either: the run would
    // refuse it after the advertisement was watched.
    if (rewardButton)
        if (auto button = rewardButton->GetNode()->GetComponent<engine::Button>()) {
            button->interactable = takeable;
            button->Refresh();
        }
    // During onboarding the same button gives the perk without an advertisement, so the icon makes
    // way for the free text.
    const bool onboarding = IsOnboarding();
    if (adRerollIcon) adRerollIcon->SetActive(!onboarding);
    if (freeRerollText) freeRerollText->SetActive(onboarding);
}

// The common end of the three ways to get the perk. viaAd and viaGems tell them apart, and both
// are false for the free onboarding perk. The picker closes first, so that a further tap finds no
// live session, and the report goes last because it reads the purchase from the tracker.
void PerkShopPicker::Grant(PlaySession& run, bool viaAd, bool viaGems, const char* transaction,
                           int32_t shownPrice) {
    // The local copy keeps the perk alive and unchanged through the calls below, whatever happens
    // to the member.
    const std::shared_ptr<PerkDescriptor> perk = myPerk;
    const bool pressed = buyGemsPressed;
    Close(true);
    if (myShop && myShop->ShopTracker)
        myShop->ShopTracker->PurchasedItem(viaAd, viaGems, false, perk->uniqueTag);
    run.AddPerk(*perk, Manager().Get(), true, false);
    if (selectEffect) selectEffect->Play();
    if (myShop) myShop->Lock();
    if (viaAd) ShowStatus(true);
    AnalyticsManager::EV_PerkShopBuy(Manager().Get(), run, perk->name, shownPrice, viaAd);
    AnalyticsManager::EV_PerkPick(Manager().Get(), run, perk->name, nullptr, nullptr, false, transaction,
                                  pressed);
    Report("perk_shop");
}

void PerkShopPicker::OnBuyGems() {
    // Only remembered here: Grant passes it on with the pick event, and Show clears it for the
    // next visit.
    buyGemsPressed = true;
    // The gem shop opens over the booth; the strip of a refused advertisement goes first, so that
    // it does not show through the dimming.
    if (statusPanel) statusPanel->Hide(0.0f);
}

void PerkShopPicker::OnBuyWithCurrency() {
    PlaySession* run = LiveSession();
    // Whether the run can take the perk is asked again at the tap, before the payment, so that no
    // gems are spent on a perk that cannot be added.
    if (!run || adPending || !myPerk || !run->CanActivatePerk(*myPerk, false)) return;
    if (!PayGems(*run, myPrice, "buy_shop_perk")) return;
    Grant(*run, false, true, "Gem", myPrice);
}

void PerkShopPicker::OnBuyWithAd() {
    PlaySession* run = LiveSession();
    if (!run || adPending || !myPerk || !run->CanActivatePerk(*myPerk, false)) return;
    if (IsOnboarding()) {
        Grant(*run, false, false, "ad", 0);
        return;
    }
    const engine::Ref<PerkShopPicker> self(this);
    WatchAd("Shopperk", [self](AdShowResult result) {
        // The run is looked up again because it may have ended while the advertisement played. The
        // reference to the picker needs no test here, since WatchAd has made it before calling
        // this.
        PlaySession* live = self->LiveSession();
        if (result != AdShowResult::Completed) {
            self->AdFailed();
            return;
        }
        // The run ended under the advertisement: nothing is left to give the perk to.
        if (!live) return;
        // The price is passed for the analytics event only; no gems are taken on this path.
        self->Grant(*live, true, false, "ad", self->myPrice);
    });
}

void PerkShopPicker::OnLeaveIt() {
    // Read before Close, which would make it null. A null run alone does not stop the method: a
    // booth whose run has ended still has to close, and only the analytics are skipped.
    PlaySession* run = LiveSession();
    if (adPending || this->picked) return;
    Close(true);
    if (!run || !myPerk) return;
    AnalyticsManager::EV_PerkShopLeave(Manager().Get(), *run, myPerk->name, myPrice);
    Report("perk_shop");
}

ENGINE_REGISTER(PerkShopPicker, GameComponent);

// The perk-or-heal shop.

void PerkOrHealShopPicker::Describe(engine::TypeInfo<PerkOrHealShopPicker>& type) {
    DescribeShared(type);
    type.Field("coolPerkDisplay", &PerkOrHealShopPicker::coolPerkDisplay);
    type.Field("healPerkDisplay", &PerkOrHealShopPicker::healPerkDisplay);
    type.Handler("OnLeaveIt", &PerkOrHealShopPicker::OnLeaveIt);
}

bool PerkOrHealShopPicker::Show(PlaySession& run, WorldShop<PerkOrHealShop::Item>& shop) {
    const PerkOrHealShop::Item* offer = shop.GetItemFor(run);
    // Both perks are needed, because the pick later reports the other one as declined.
    if (!offer || !offer->first || !offer->second) return false;
    Open(run, shop, true);
    myCoolPerk = offer->first;
    myHealPerk = offer->second;
    const engine::Ref<PerkOrHealShopPicker> self(this);
    // The displays are given this callback for a later tap, so it tests that the picker still
    // exists.
    const auto pick = [self](const PerkDescriptor& perk) {
        if (self) self->NotifyPick(perk);
    };
    if (coolPerkDisplay) coolPerkDisplay->Set(*myCoolPerk, pick);
    if (healPerkDisplay) healPerkDisplay->Set(*myHealPerk, pick);
    if (shop.ShopTracker) shop.ShopTracker->SetItems({myCoolPerk->uniqueTag, myHealPerk->uniqueTag});
    return true;
}

// Both perks are free, so no wallet is involved. Close ends the live session, so a tap on the
// second perk after the first one does nothing.
void PerkOrHealShopPicker::NotifyPick(const PerkDescriptor& perk) {
    PlaySession* run = LiveSession();
    if (!run || !myCoolPerk || !myHealPerk) return;
    run->AddPerk(perk, Manager().Get(), true, false);
    if (selectEffect) selectEffect->Play();
    Close(true);
    if (myShop && myShop->ShopTracker)
        myShop->ShopTracker->PurchasedItem(false, false, false, perk.uniqueTag);
    if (myShop) myShop->Lock();
    // The perk not chosen is found by tag: with A and B on offer, picking A reports B as declined.
    const std::vector<std::string> declined{perk.uniqueTag == myCoolPerk->uniqueTag ? myHealPerk->uniqueTag
                                                                                    : myCoolPerk->uniqueTag};
    AnalyticsManager::EV_PerkPick(Manager().Get(), *run, perk.uniqueTag, &declined, nullptr, false, "free",
                                  false);
    Report("perk_shop");
}

void PerkOrHealShopPicker::OnLeaveIt() {
    // This shop shows no advertisements, so unlike the other two it has only picked to test.
    if (this->picked) return;
    Close(true);
    Report("perk_shop");
}

ENGINE_REGISTER(PerkOrHealShopPicker, GameComponent);

// The powerup shop.

void PowerupShopPicker::Describe(engine::TypeInfo<PowerupShopPicker>& type) {
    DescribeShared(type);
    type.Field("buyMoreGemsDialog", &PowerupShopPicker::buyMoreGemsDialog);
    type.Field("powerupTitle", &PowerupShopPicker::powerupTitle);
    type.Field("powerupDescription", &PowerupShopPicker::powerupDescription);
    type.Field("powerupCount", &PowerupShopPicker::powerupCount);
    type.Field("powerupIcon", &PowerupShopPicker::powerupIcon);
    type.Field("btnBuy", &PowerupShopPicker::btnBuy);
    type.Field("buyPrice", &PowerupShopPicker::buyPrice);
    type.Field("costText", &PowerupShopPicker::costText);
    type.Handler("OnBuyWithCurrency", &PowerupShopPicker::OnBuyWithCurrency);
    type.Handler("OnBuyWithAd", &PowerupShopPicker::OnBuyWithAd);
    type.Handler("OnLeaveIt", &PowerupShopPicker::OnLeaveIt);
}

// The price grows in a straight line with the level: a base of 20 and 5 per stage make 35 at level
// 3 and 20 at level 0.
int32_t PowerupShopPicker::PriceAt(const PlaySession& run) {
    return run.Difficulty.PowerupBasePrice + run.Level * run.Difficulty.PowerupPricePerStage;
}

bool PowerupShopPicker::Show(PlaySession& run, WorldShop<PowerupShop::Item>& shop) {
    const PowerupShop::Item* offer = shop.GetItemFor(run);
    if (!offer || !*offer) return false;
    Open(run, shop, false);
    PreparePowerup(run);
    return true;
}

void PowerupShopPicker::PreparePowerup(PlaySession& run) {
    // Show has already checked this offer, and Open has stored the shop it is read from.
    myPowerup = *myShop->GetItemFor(run);
    myPrice = PriceAt(run);
    if (powerupTitle) powerupTitle->text = myPowerup->Loc().Name();
    if (powerupIcon) powerupIcon->icon = myPowerup->icon;
    if (powerupDescription) powerupDescription->text = myPowerup->Loc().Description();
    if (powerupCount) powerupCount->text = std::to_string(myPowerup->maxUses);
    if (myShop->ShopTracker) myShop->ShopTracker->SetItems({myPowerup->uniqueTag});
    if (buyPrice) buyPrice->SetAmount(MoneyAmount(myPrice, Currency::Gem()));
    // Only the colour shows that gems are short; the button stays usable, because a tap then leads
    // to the gem dialog in OnBuyWithCurrency.
    SetColor(costText, HasGems(run, myPrice) ? Plain : Dimmed);
    SetupConverter(run, "PowerupShop");
}

void PowerupShopPicker::Give(const char* source) {
    if (!GMgr) return;
    if (auto player = GMgr->PlayerCharacter()) player->HandlePowerupPickup(myPowerup, source, -1);
}

void PowerupShopPicker::OnBuyWithCurrency() {
    PlaySession* run = LiveSession();
    if (!run || adPending || !myPowerup) return;
    // A failed payment leaves the booth open with its offer, so the player can get gems in the
    // dialog and tap again.
    if (!PayGems(*run, myPrice, "buy_shop_powerup")) {
        // The way to more gems covers the stall: a refusal still showing on its strip would show
        // through the dimming, about an advertisement long since closed.
        if (statusPanel) statusPanel->Hide(0.0f);
        if (buyMoreGemsDialog) DialogManager::ShowDialog(*buyMoreGemsDialog, "", "", false, {}, {}, {}, true);
        return;
    }
    // Closing before the powerup is handed over shuts out a second purchase. The run pointer was
    // fetched earlier, and myPowerup stays set, so the steps below can still use both.
    Close(false);
    Give("powerup_shop");
    if (myShop && myShop->ShopTracker)
        myShop->ShopTracker->PurchasedItem(false, true, false, myPowerup->uniqueTag);
    if (selectEffect) selectEffect->Play();
    if (myShop) myShop->Lock();
    AnalyticsManager::EV_PowerupShopBuy(Manager().Get(), *run, myPowerup->uniqueTag, myPrice, false);
    Report("powerup_shop");
}

void PowerupShopPicker::OnBuyWithAd() {
    PlaySession* run = LiveSession();
    if (!run || adPending || !myPowerup) return;
    const engine::Ref<PowerupShopPicker> self(this);
    WatchAd("balloonshop", [self](AdShowResult result) {
        // A failure is handled before the run is tested, because resetting the booth does not need
        // a run. Handing over the powerup does, so that part stops if the run ended under the
        // advertisement.
        PlaySession* live = self->LiveSession();
        if (result != AdShowResult::Completed) {
            self->AdFailed();
            return;
        }
        if (!live) return;
        self->Close(false);
        if (self->myShop && self->myShop->ShopTracker)
            self->myShop->ShopTracker->PurchasedItem(true, false, false, self->myPowerup->uniqueTag);
        self->Give("powerup_shop_ad");
        if (self->selectEffect) self->selectEffect->Play();
        if (self->myShop) self->myShop->Lock();
        self->ShowStatus(true);
        // The event carries the gem price that was on display, and the final true says that an
        // advertisement paid for it.
        AnalyticsManager::EV_PowerupShopBuy(self->Manager().Get(), *live, self->myPowerup->uniqueTag,
                                            self->myPrice, true);
        self->Report("powerup_shop");
    });
}

void PowerupShopPicker::OnLeaveIt() {
    PlaySession* run = LiveSession();
    // A pending advertisement blocks leaving, since its answer still has to find the booth open to
    // give the powerup.
    if (adPending || this->picked) return;
    Close(false);
    if (!run || !myPowerup) return;
    AnalyticsManager::EV_PowerupShopLeave(Manager().Get(), *run, myPowerup->uniqueTag, myPrice);
    Report("powerup_shop");
}

ENGINE_REGISTER(PowerupShopPicker, GameComponent);

// The template's member functions are defined in this source file, so other files can link only to
// the item types instantiated here. A picker for a new kind of item needs its own line.
template class RunShopPicker<PerkShop::Item>;
template class RunShopPicker<PerkOrHealShop::Item>;
template class RunShopPicker<PowerupShop::Item>;

}  // namespace game

/*
 * Fills the farm's panels from the player's account and passes their button presses on to the
 * farm, the game manager or the ad service. Showing a panel runs its Refresh before the main
 * element appears, so the texts and button states are current when it comes up. Selling corn and
 * emptying the barn refresh again, because they change the amounts just shown. The panels keep no
 * amounts of their own: Refresh reads the account anew.
 */
#include "frontend/home_base/farm_panels.h"

#include "account/account.h"
#include "account/user_account.h"
#include "account/wallet.h"
#include "core/currency.h"
#include "engine/content/type_info.h"
#include "engine/gui/selectable.h"
#include "engine/gui/text.h"
#include "engine/scene/node.h"
#include "flow/manager/game_manager.h"
#include "levelgen/farm/crops_tile.h"
#include "services/ad_manager.h"
#include "ui/dynamic_ui.h"

#include <fmt/format.h>

namespace game {

namespace {

void SetText(const engine::Ref<engine::UiText>& label, std::string text) {
    if (label) label->text = std::move(text);
}

/// A panel's button with nothing to do greys rather than hides: hidden, it would leave a hole in
/// the panel.
void ShowUsable(const engine::Ref<engine::Node>& node, bool usable) {
    // A missing node and a node without a button both end as an empty Ref, so callers can pass an
    // unbound field.
    auto button = node ? node->GetComponent<engine::Button>() : engine::Ref<engine::Button>();
    if (!button) return;
    button->interactable = usable;
    button->Refresh();
}

}  // namespace

void FarmPanel::Describe(engine::TypeInfo<FarmPanel>& type) {
    type.Field("MainUI", &FarmPanel::MainUI).Required();
    type.Handler("OnClose", &FarmPanel::OnClose);
}

void FarmPanel::Show(bool active) {
    // Without a main element nothing happens at all, not even the Refresh.
    if (!MainUI) return;
    if (active) {
        Refresh();
        MainUI->Show();
    } else if (MainUI->IsShowingOrShown()) {
        // Hide is asked only of an element that is showing or shown, so closing a hidden panel
        // does nothing.
        MainUI->Hide();
    }
}

void FarmPanel::OnClose() {
    Show(false);
}

void MarketPlaceUI::Describe(engine::TypeInfo<MarketPlaceUI>& type) {
    type.Field("cornLabel", &MarketPlaceUI::cornLabel).Required();
    type.Field("offerLabel", &MarketPlaceUI::offerLabel).Required();
    type.Field("sellButton", &MarketPlaceUI::sellButton).Required();
    type.Handler("OnSell", &MarketPlaceUI::OnSell);
}

void MarketPlaceUI::Refresh() {
    auto& account = Account::MyAccount();
    // An account without a wallet counts as holding no corn, which greys the button and shows the
    // hint instead of an offer.
    const int corn = account.Wallet ? (*account.Wallet)[Currency::CropsCorn()] : 0;
    auto farm = FarmManager::Instance();
    const int price = farm ? farm->cornPrice : 0;
    SetText(cornLabel, fmt::format("Corn: {}", corn));
    // The amount is widened before it is multiplied: 50,000 corn at a price of 50,000 makes
    // 2,500,000,000, more than a 32-bit int holds.
    SetText(offerLabel, corn > 0
                            ? fmt::format("{} dukats for your corn", static_cast<long long>(corn) * price)
                            : "Bring corn from your field");
    ShowUsable(sellButton, corn > 0);
}

void MarketPlaceUI::OnSell() {
    if (auto farm = FarmManager::Instance()) farm->SellCorn(Account::MyAccount());
    Refresh();
}

void BarnUI::Describe(engine::TypeInfo<BarnUI>& type) {
    type.Field("stockLabel", &BarnUI::stockLabel).Required();
    type.Field("collectButton", &BarnUI::collectButton).Required();
    type.Handler("OnCollect", &BarnUI::OnCollect);
}

void BarnUI::Refresh() {
    auto& account = Account::MyAccount();
    auto held = [&](const Currency& stock) { return account.Wallet ? (*account.Wallet)[stock] : 0; };
    const int corn = held(Currency::CropsStockCorn()), tomato = held(Currency::CropsStockTomato()),
              pumpkin = held(Currency::CropsStockPumpkin());
    SetText(stockLabel, fmt::format("Corn {}   Tomatoes {}   Pumpkins {}", corn, tomato, pumpkin));
    // One kind of crop is enough: 0 corn, 3 tomatoes and 0 pumpkins add up to 3, so the button
    // stays usable.
    ShowUsable(collectButton, corn + tomato + pumpkin > 0);
}

void BarnUI::OnCollect() {
    // Called on the class, so unlike selling it needs no farm instance.
    FarmManager::EmptyBarn(Account::MyAccount());
    Refresh();
}

void DailyChestOverlay::Describe(engine::TypeInfo<DailyChestOverlay>& type) {
    type.Field("countLabel", &DailyChestOverlay::countLabel).Required();
    type.Field("openButton", &DailyChestOverlay::openButton).Required();
    type.Field("watchButton", &DailyChestOverlay::watchButton).Required();
    type.Handler("OnOpen", &DailyChestOverlay::OnOpen);
    type.Handler("OnWatch", &DailyChestOverlay::OnWatch);
    type.Handler("OnCloseChest", &DailyChestOverlay::OnCloseChest);
}

void DailyChestOverlay::Refresh() {
    auto& account = Account::MyAccount();
    const bool first = DailyLootChest::FirstOfDay(account);
    SetText(countLabel, fmt::format("{} of {} left today", account.DailyChestAvailableCount,
                                    DailyLootChest::ChestsPerDay));
    // The two buttons swap places: the day's first chest shows only the open button, later ones
    // only the watch button. With none left, the watch button stays visible but greyed.
    if (openButton) openButton->SetActive(first);
    if (watchButton) watchButton->SetActive(!first);
    if (!first) ShowUsable(watchButton, account.DailyChestAvailableCount > 0);
}

void DailyChestOverlay::OnOpen() {
    // The flag tells the manager which button asked: true for opening at once, false for watching.
    if (auto manager = Manager()) manager->GetDailyReward(true);
}

void DailyChestOverlay::OnWatch() {
    if (auto manager = Manager()) manager->GetDailyReward(false);
}

void DailyChestOverlay::OnCloseChest() {
    if (auto manager = Manager()) {
        // The chest may be absent, but the popup is closed either way.
        if (manager->DailyLootChest) manager->DailyLootChest->ResetInteractability(true);
        manager->ClosePopUpDailyChest();
    }
}

void RainAdsOverlay::Describe(engine::TypeInfo<RainAdsOverlay>& type) {
    type.Handler("OnRain", &RainAdsOverlay::OnRain);
    type.Handler("OnCloseRain", &RainAdsOverlay::OnCloseRain);
}

void RainAdsOverlay::OnRain() {
    // The ad reports back later, when the panel may be gone, so the callback holds a Ref and tests
    // it before touching the panel.
    engine::Ref<RainAdsOverlay> self(this);
    AdManager::Instance().ShowRewardedAd(
        [self](AdShowResult result) {
            if (!self) return;
            // Only an ad watched to its end brings the rain; with another result the crops stay as
            // they are and the panel just closes.
            if (result == AdShowResult::Completed)
                if (auto manager = self->Manager())
                    if (auto crops = manager->GetGameComponent<CropsTile>()) crops->RainOnCrops();
            self->Show(false);
        },
        "rain");
}

void RainAdsOverlay::OnCloseRain() {
    if (auto manager = Manager()) manager->ClosePopUpGrowCrops();
}

ENGINE_REGISTER(FarmPanel, HomeBasePanel);
ENGINE_REGISTER(MarketPlaceUI, FarmPanel);
ENGINE_REGISTER(BarnUI, FarmPanel);
ENGINE_REGISTER(DailyChestOverlay, FarmPanel);
ENGINE_REGISTER(RainAdsOverlay, FarmPanel);

}  // namespace game

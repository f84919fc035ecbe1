/*
 * Connects the dialogs of in-world booths to the run, player and service that opened them, and
 * implements two of them: one sells a revive injection for gems, the other converts gems to
 * dukats. The shared SetData unpacks the booth's request, hooks the pause of the game to the
 * showing of the dialog, and then hands over to the subclass through PrepareData. Purchases act on
 * the session and wallet, and report to the booth's shop tracker where there is one.
 */
#include "frontend/dialogs/world_service_dialog.h"

#include "account/account.h"
#include "account/user_account.h"
#include "account/wallet.h"
#include "core/currency.h"
#include "engine/base/log.h"
#include "engine/content/content.h"
#include "engine/content/type_info.h"
#include "engine/gui/selectable.h"
#include "engine/gui/text.h"
#include "engine/scene/node.h"
#include "flow/manager/game_manager.h"
#include "flow/session/current_run.h"
#include "flow/session/game_shop_tracker.h"
#include "flow/session/play_session.h"
#include "frontend/shops/run_shops.h"
#include "player/player_controller.h"
#include "ui/dialogs/dialog_manager.h"
#include "ui/dynamic_ui.h"
#include "ui/widgets/ui_sounds.h"

namespace game {

ENGINE_REGISTER(InjectionShopDialog, GenericDialog);
ENGINE_REGISTER(ExchangeShopDialog, GenericDialog);

void GameWorldServiceDialog::Describe(engine::TypeInfo<GameWorldServiceDialog>&) {}

void GameWorldServiceDialog::SetData(const std::string& title, const std::string& text, bool dismissable,
                                     DialogValue custom, DialogValue forward, DialogCallback callback) {
    const auto* request = DialogValueAs<WorldServiceRequest>(custom);
    // Copied before the base call moves `custom`, since `request` points into that value and must
    // not be read afterwards.
    if (request) Request = *request;
    GenericDialog::SetData(title, text, dismissable, std::move(custom), std::move(forward),
                           std::move(callback));
    if (!Request) {
        engine::LogError("A booth's dialog opened without the booth's request");
        return;
    }
    Session = Request->Session;
    Player = Request->Player;
    Service = Request->Service;
    // The listeners are added once per dialog, however often SetData runs, so one showing does not
    // pause the game repeatedly. If `UI` is still null the flag stays false and a later call can
    // register them.
    if (!registeredEvents && UI) {
        registeredEvents = true;
        engine::Ref<GameWorldServiceDialog> self(this);
        subscriptions.push_back(UI->StartShowing.AddListener([self] {
            if (!self) return;
            engine::LogInfo("Start showing!");
            engine::Ref<GameManager> manager =
                self->Player ? self->Player->Manager() : GameManager::GetInstance();
            if (manager) manager->PauseForDialog(self);
        }));
        subscriptions.push_back(UI->FullyShown.AddListener([] { engine::LogInfo("On fully shown!"); }));
    }
    // Comes last because the overrides read Session, Player and Service, which are assigned just
    // above.
    PrepareData(*Request);
}

// --- The revive-injection shop ----------------------------------------------------------------------

void InjectionShopDialog::Describe(engine::TypeInfo<InjectionShopDialog>& type) {
    type.Field("buyButton", &InjectionShopDialog::buyButton).Required();
    type.Field("labelPrice", &InjectionShopDialog::labelPrice).Required();
    type.Handler("OnBuy", &InjectionShopDialog::OnBuy);
    type.Handler("OnClose", &InjectionShopDialog::OnClose);
}

namespace {

// Falls back to the wallet of the player's own account when there is no session or it has no
// account, so callers may pass a null session.
Wallet& WalletOf(const std::shared_ptr<PlaySession>& session) {
    return session && session->Account ? *session->Account->Wallet : *Account::MyAccount().Wallet;
}

}  // namespace

void InjectionShopDialog::PrepareData(const WorldServiceRequest&) {
    // Half the session's maximum revive cost in whole gems: a cost of 15 gives a price of 7. OnBuy
    // charges this stored value, so the price paid is the one on the label.
    syringeCost = Session ? Session->MaxReviveCost() / 2 : 0;
    labelPrice->text = std::to_string(syringeCost);
    // Buying needs enough gems, a running session and no injection held yet. WalletOf copes with a
    // null session, which is why the balance may be tested first.
    buyButton->interactable =
        WalletOf(Session).HasAmount(Currency::Gem(), syringeCost) && Session && Session->Injections == 0;
    buyButton->Refresh();
    engine::Ref<GameManager> manager = Player ? Player->Manager() : GameManager::GetInstance();
    if (Service && Service->ShopTracker && manager) Service->ShopTracker->ShopVisited(*manager);
}

void InjectionShopDialog::OnBuy() {
    Wallet& wallet = WalletOf(Session);
    // The balance is tested again at the press, as the button's state dates from PrepareData and
    // the wallet may have changed since.
    if (!Session || !wallet.HasAmount(Currency::Gem(), syringeCost)) {
        UISounds::PlayError();
        return;
    }
    wallet.RemoveAmount(Currency::Gem(), syringeCost, "buy_revive_injection");
    Session->IncrementInjections();
    buyButton->interactable = false;
    buyButton->Refresh();
    if (Service) {
        if (Service->ShopTracker) Service->ShopTracker->PurchasedItem(false, true, false, "revive_injection");
        // A sale locks the booth, unlike in the currency exchange; closing without buying leaves
        // it as it was.
        Service->Lock();
    }
    Close(true);
}

void InjectionShopDialog::OnClose() {
    Close(true);
}

// --- The currency exchange ---------------------------------------------------------------------------

void ExchangeShopDialog::Describe(engine::TypeInfo<ExchangeShopDialog>& type) {
    type.Field("converterButton", &ExchangeShopDialog::converterButton).Required();
    type.Field("gemQuantum", &ExchangeShopDialog::gemQuantum).NonZero();
    type.Handler("OnClose", &ExchangeShopDialog::OnClose);
}

void ExchangeShopDialog::PrepareData(const WorldServiceRequest&) {
    if (!Session) return;
    // The booth and the button are copied into locals so that the callback holds them directly and
    // does not reach through the dialog. Both are checked again when it runs.
    const engine::Ref<WorldService> booth = Service;
    const engine::Ref<CurrencyConverterButton> converter = converterButton;
    // Without a session this setup is skipped and the converter stays as it was. The callback
    // marks the conversion on the tracker, then refreshes the button.
    converterButton->Setup(*Session, gemQuantum, "exchange_shop", [booth, converter] {
        if (booth && booth->ShopTracker) booth->ShopTracker->ConvertedGemsToDukats = true;
        // The booth stays open: the button shows at once whether the wallet holds another handful.
        if (converter) converter->Refresh();
    });
}

void ExchangeShopDialog::OnClose() {
    Close(true);
}

}  // namespace game

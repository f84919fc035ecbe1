/*
 * Turns the dukats of the running session into gems and credits them to the account's wallet at
 * most once per showing. SetData fixes the gem amount and resets the buttons; both exchange
 * handlers then end in DoConversion, directly for the plain offer or through the rewarded ad's
 * answer for the larger one. The `converted` flag is what keeps the two paths from paying twice.
 * After a payout a routine holds the dialog open for a while and then closes it, whereas
 * dismissing closes at once.
 */
#include "frontend/dialogs/world_end_exchange_dialog.h"

#include "account/user_account.h"
#include "account/wallet.h"
#include "core/currency.h"
#include "core/localization/loc_man.h"
#include "engine/audio/audio_source.h"
#include "engine/content/type_info.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/selectable.h"
#include "engine/gui/text.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "flow/manager/game_manager.h"
#include "flow/session/play_session.h"
#include "presentation/hud/main_hud.h"
#include "services/ad_manager.h"
#include "services/analytics.h"
#include "services/once_callback.h"
#include "services/outside_services.h"
#include "ui/dialogs/dialog_manager.h"
#include "ui/money/flying_coins.h"

namespace game {

ENGINE_REGISTER(WorldEndExchangeDialog, GenericDialog);

namespace {

// The button may be null. Refresh follows the change of the flag, so it works from the new value.
void SetInteractable(const engine::Ref<engine::Button>& button, bool interactable) {
    if (!button) return;
    button->interactable = interactable;
    button->Refresh();
}

}  // namespace

void WorldEndExchangeDialog::Describe(engine::TypeInfo<WorldEndExchangeDialog>& type) {
    type.Field("dukatCount", &WorldEndExchangeDialog::dukatCount).Required();
    type.Field("gemCount", &WorldEndExchangeDialog::gemCount).Required();
    type.Field("exchangeButton", &WorldEndExchangeDialog::exchangeButton).Required();
    type.Field("exchangeX3Button", &WorldEndExchangeDialog::exchangeX3Button).Required();
    type.Field("dismissButton", &WorldEndExchangeDialog::dismissButton).Required();
    type.Field("adLabel", &WorldEndExchangeDialog::adLabel);
    type.Field("freeLabel", &WorldEndExchangeDialog::freeLabel);
    type.Handler("OnExchange", &WorldEndExchangeDialog::OnExchange);
    type.Handler("OnExchangeAD", &WorldEndExchangeDialog::OnExchangeAD);
    type.Handler("OnDismiss", &WorldEndExchangeDialog::OnDismiss);
}

int WorldEndExchangeDialog::GemsFor(int dukats, int rate) {
    // The zero test guards the division. With a rate of 100, 250 dukats give 2 gems, while 40
    // divide to 0 and are raised to 1; a rate of 0 also gives 1.
    return std::max(1, rate != 0 ? dukats / rate : 0);
}

void WorldEndExchangeDialog::SetData(const std::string& title, const std::string& text, bool dismissable,
                                     DialogValue custom, DialogValue forward, DialogCallback callback) {
    // Has to read `custom` before the base call below moves it away. The session is shared, so the
    // dialog keeps it alive.
    if (const auto* run = DialogValueAs<std::shared_ptr<PlaySession>>(custom)) Session = *run;
    converted = false;
    const int dukats = Session ? Session->WorldDukats : 0;
    dukatCount->text = std::to_string(dukats);
    gems = GemsFor(dukats, Session ? Session->Difficulty.DukatsToGemsExchangeRate : 0);
    gemCount->text = std::to_string(gems);
    SetInteractable(exchangeButton, true);
    SetInteractable(dismissButton, true);
    const bool intro = Session && Session->IntroMode();
    // The two labels are not required fields, hence the null checks. Exactly one of them is meant
    // to be active: the free one in the introduction, the ad one otherwise.
    if (adLabel) adLabel->SetActive(!intro);
    if (freeLabel) freeLabel->SetActive(intro);
    GenericDialog::SetData(title, text, dismissable, std::move(custom), std::move(forward),
                           std::move(callback));
}

void WorldEndExchangeDialog::OnExchange() {
    DoConversion(false);
}

void WorldEndExchangeDialog::OnExchangeAD() {
    // All three buttons are locked before the ad is requested, so no second exchange or dismissal
    // can be pressed while its answer is pending.
    SetInteractable(exchangeButton, false);
    SetInteractable(exchangeX3Button, false);
    SetInteractable(dismissButton, false);
    engine::AudioListener::SetPaused(true);
    // The scale in force is remembered instead of assuming 1, so a game that was already slowed or
    // halted returns to that same state.
    const float heldScale = engine::Time::Scale();
    engine::Time::SetScale(0);
    engine::Ref<WorldEndExchangeDialog> self(this);
    AdManager::Instance().ShowRewardedAd(
        [self, heldScale](AdShowResult result) {
            // Sound and time are global, so they are restored before the check on `self`;
            // otherwise a dialog that has gone meanwhile would leave the game silent and frozen.
            engine::AudioListener::SetPaused(false);
            engine::Time::SetScale(heldScale);
            if (!self) return;
            if (result == AdShowResult::Completed) {
                self->DoConversion(true);
                return;
            }
            DialogManager::ShowMessage(LocMan::Get("ERROR"), LocMan::Get("ERR_ADS_UNAVAILABLE"));
            // The three-fold offer is spent; the plain one stays.
            SetInteractable(self->exchangeButton, true);
            SetInteractable(self->dismissButton, true);
        },
        "convertcoins");
}

void WorldEndExchangeDialog::DoConversion(bool ad) {
    // One conversion a showing, however fast the buttons are pressed.
    if (converted) return;
    // Set before any payment, so a later call returns early until SetData clears the flag for a
    // new showing.
    converted = true;
    // With 2 gems on offer the plain exchange pays 2 and the ad pays 3 * 2 = 6. The HUD, wallet,
    // analytics and coin flight below share this one figure.
    const int paid = (ad ? AdFactor : 1) * gems;
    SetInteractable(exchangeX3Button, false);
    SetInteractable(exchangeButton, false);
    auto manager = GameManager::GetInstance();
    if (manager)
        if (auto hud = manager->GetGameComponent<MainHUD>()) hud->DelayGems(paid, 0.5f, 0.25f);
    UserAccount* account = Session ? Session->Account : nullptr;
    if (account) account->Wallet->AddAmount(MoneyAmount(paid, Currency::Gem()), "end_world_conversion");
    if (Session) {
        Session->DukatsConverted();
        if (!Session->IntroMode())
            AnalyticsManager::EV_WorldEndExchange(manager.Get(), *Session, Session->WorldDukats, paid);
    }
    // The gems fly from the centre of the plain exchange button for both offers, or from the
    // origin if it has no rect.
    const auto rect = exchangeButton->GetNode()->GetComponent<engine::RectTransform>();
    CoinLauncher::LaunchGems(rect ? glm::vec3(rect->WorldCenter(), 0) : glm::vec3(0), paid);
    StartRoutine(CloseAfterwards());
}

engine::Routine WorldEndExchangeDialog::CloseAfterwards() {
    float waited = 0;
    // The wait ends once the summed frame times exceed 2. With frames of 0.5 the sum of 2.0 still
    // passes the test, so the fifth frame ends it.
    while (waited <= 2) {
        co_await engine::NextFrame();
        waited += engine::Time::Delta();
    }
    Close(true);
}

void WorldEndExchangeDialog::OnDismiss() {
    Close(true);
}

}  // namespace game

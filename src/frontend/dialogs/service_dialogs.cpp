/*
 * Drives the dialogs for refilling energy, choosing a kind of start and resuming at a checkpoint.
 * Describe ties each class to its template by name, SetData fills the widgets for one opening, and
 * a button handler then changes the wallet or the run and closes. The outcome travels in Result
 * and, for a resumed run, in forwardData, so both are written before Close. When gems fall short,
 * a second dialog opens and the first is not closed. Advertisement outcomes arrive in a callback
 * that tests its Ref to the dialog before using it.
 */
#include "frontend/dialogs/service_dialogs.h"

#include "account/account.h"
#include "account/user_account.h"
#include "account/wallet.h"
#include "core/currency.h"
#include "core/localization/loc_man.h"
#include "engine/base/log.h"
#include "engine/content/content.h"
#include "engine/content/type_info.h"
#include "engine/gui/selectable.h"
#include "engine/gui/text.h"
#include "engine/scene/node.h"
#include "flow/session/play_session.h"
#include "services/ad_manager.h"
#include "services/once_callback.h"
#include "services/outside_services.h"
#include "ui/dialogs/dialog_manager.h"
#include "ui/widgets/ui_sounds.h"

#include <fmt/format.h>

namespace game {

ENGINE_REGISTER(RefillEnergyDialog, GenericDialog);
ENGINE_REGISTER(FreshStartDialog, GenericDialog);
ENGINE_REGISTER(CheckpointDialog, GenericDialog);

namespace {

Wallet& MyWallet() {
    // Fetched anew at each call, so the wallet is that of the account current at that moment. The
    // account's Wallet must be set, since it is dereferenced here.
    return *Account::MyAccount().Wallet;
}

/// The dialog the opener names for short gems, else the stock message.
void ShowNotEnoughGems(const std::shared_ptr<engine::Template>& dialog) {
    // An empty template is an ordinary case, as the dialogs bind NotEnoughDialog without Required.
    if (dialog)
        DialogManager::ShowDialog(*dialog, "", "Not enough gems!", false, {}, {}, {});
    else
        DialogManager::ShowMessage("", "Not enough gems!");
}

int EnergyLimit() {
    return static_cast<int>(Wallet::GetCurrentLimitFor(&Currency::Energy()));
}

/// "01:05:07" for an hour, five minutes and seven seconds.
std::string Clock(engine::TimeSpan left) {
    // A negative remainder counts as zero, and the cast drops fractions of a second. Hours do not
    // wrap into days: 90000 seconds give "25:00:00".
    const long long seconds = std::max<long long>(0, static_cast<long long>(left.TotalSeconds()));
    return fmt::format("{:02}:{:02}:{:02}", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

}  // namespace

// --- Energy -------------------------------------------------------------------------------------

void RefillEnergyDialog::Describe(engine::TypeInfo<RefillEnergyDialog>& type) {
    // The fields marked Required are dereferenced without a test in SetData and Countdown; the
    // others may be missing from a template and are tested before use.
    type.Field("labelPrice", &RefillEnergyDialog::labelPrice).Required();
    type.Field("labelCountdown", &RefillEnergyDialog::labelCountdown).Required();
    type.Field("NotEnoughDialog", &RefillEnergyDialog::NotEnoughDialog);
    type.Field("adButton", &RefillEnergyDialog::adButton).Required();
    type.Field("tvObj", &RefillEnergyDialog::tvObj);
    type.Field("timeToAdRefresh", &RefillEnergyDialog::timeToAdRefresh);
    type.Field("NoThanks", &RefillEnergyDialog::NoThanks).Required();
    type.Handler("OnRefillEnergyGems", &RefillEnergyDialog::OnRefillEnergyGems);
    type.Handler("OnRefillEnergyAd", &RefillEnergyDialog::OnRefillEnergyAd);
    type.Handler("OnClose", &RefillEnergyDialog::OnClose);
}

void RefillEnergyDialog::SetData(const std::string& title, const std::string& text, bool dismissable,
                                 DialogValue custom, DialogValue forward, DialogCallback callback) {
    GenericDialog::SetData(title, text, dismissable, std::move(custom), std::move(forward),
                           std::move(callback));
    // The label starts with either a localization key or the pattern itself, and Countdown later
    // overwrites it with a time. The pattern is therefore taken once and kept, or a second opening
    // would read an already filled text.
    if (textFormat.empty())
        textFormat =
            LocMan::Contains(labelCountdown->text) ? LocMan::Get(labelCountdown->text) : labelCountdown->text;
    StartCountdown();
    adFillReady = true;
    if (tvObj) tvObj->SetActive(true);
    adButton->interactable = true;
    adButton->Refresh();
    if (timeToAdRefresh) timeToAdRefresh->GetNode()->SetActive(false);
    labelPrice->text = std::to_string(GemPrice);
    // The way out is hidden first and comes back through RevealClose after one second of real
    // time.
    NoThanks->SetActive(false);
    StartRoutine(RevealClose());
}

void RefillEnergyDialog::StartCountdown() {
    // Stopping the old routine first keeps two of them from writing to the same label. At or above
    // the limit no new one starts.
    countdown.Stop();
    if (MyWallet()[Currency::Energy()] < EnergyLimit()) countdown = StartRoutine(Countdown());
}

engine::Routine RefillEnergyDialog::Countdown() {
    // The time left is asked for once and then counted down locally, while the wallet is read
    // again on each pass. Energy that arrives by another route thus ends the routine within about
    // a second.
    engine::TimeSpan left = Account::MyAccount().GetTimeLeft(UserAccount::EnergyNeededToPlay);
    for (;;) {
        if (MyWallet()[Currency::Energy()] >= EnergyLimit()) {
            labelCountdown->GetNode()->SetActive(false);
            co_return;
        }
        labelCountdown->GetNode()->SetActive(true);
        // At zero the label keeps its last text and the loop goes on waiting for the energy to
        // reach the limit. With two seconds left it shows 00:00:02, then 00:00:01, and stays
        // there.
        if (left.Ticks() > 0) {
            std::string shown = textFormat;
            // The length 3 is that of "{0}"; a pattern without the placeholder is shown unchanged.
            if (auto at = shown.find("{0}"); at != std::string::npos) shown.replace(at, 3, Clock(left));
            labelCountdown->text = shown;
            left = left - engine::TimeSpan::FromSeconds(1);
        }
        co_await engine::RealSeconds(1);
    }
}

engine::Routine RefillEnergyDialog::RevealClose() {
    co_await engine::RealSeconds(1);
    NoThanks->SetActive(true);
}

void RefillEnergyDialog::OnRefillEnergyGems() {
    Wallet& wallet = MyWallet();
    const MoneyAmount price(GemPrice, Currency::Gem());
    // Tested before the wallet is touched, so a refusal changes nothing and the dialog stays open.
    if (wallet[Currency::Gem()] < GemPrice) {
        ShowNotEnoughGems(NotEnoughDialog);
        UISounds::PlayError();
        return;
    }
    // With a limit of 30 and 12 in the wallet, 18 are added. Energy above the limit gives 0
    // instead of a negative amount.
    const int missing = std::max(0, EnergyLimit() - wallet[Currency::Energy()]);
    wallet.AddAmount(MoneyAmount(missing, Currency::Energy()), "energy_refill_gems");
    wallet.RemoveAmount(price, "energy_refill_gems");
    countdown.Stop();
    Close(true);
}

void RefillEnergyDialog::OnRefillEnergyAd() {
    engine::Ref<RefillEnergyDialog> self(this);
    AdManager::Instance().ShowRewardedAd(
        [self](AdShowResult result) {
            // The reward goes to the wallet, not through the dialog, so it is granted and saved
            // even if the dialog is gone by then.
            if (result == AdShowResult::Completed) {
                MyWallet().AddAmount(MoneyAmount(AdEnergy, Currency::Energy()), "energy_refill_ad");
                if (self) self->Close(true);
                Account::SaveMyAccount();
            } else {
                UISounds::PlayError();
            }
            // Starting again compares the limit with the wallet as it now stands, and is skipped
            // for a dialog no longer on screen.
            if (self && self->IsShowingOrShown()) self->StartCountdown();
        },
        "energyrefill");
}

void RefillEnergyDialog::OnClose() {
    // Like both refills, this leaves Result as it was.
    countdown.Stop();
    UISounds::PlayClick();
    Close(true);
}

// --- A fresh start -------------------------------------------------------------------------------

void FreshStartDialog::Describe(engine::TypeInfo<FreshStartDialog>& type) {
    type.Field("entryPriceView", &FreshStartDialog::entryPriceView).Required();
    type.Field("legendaryStartPriceView", &FreshStartDialog::legendaryStartPriceView).Required();
    type.Handler("OnNormal", &FreshStartDialog::OnNormal);
    type.Handler("OnLegendary", &FreshStartDialog::OnLegendary);
    type.Handler("OnClose", &FreshStartDialog::OnClose);
}

void FreshStartDialog::SetData(const std::string& title, const std::string& text, bool dismissable,
                               DialogValue custom, DialogValue forward, DialogCallback callback) {
    // Read before custom is moved into the base class below. Custom data of another type leaves
    // the label as the template has it.
    if (const MoneyAmount* price = DialogValueAs<MoneyAmount>(custom))
        entryPriceView->text = std::to_string(price->Amount());
    // Display only: this dialog charges nothing for either start and just reports the choice.
    legendaryStartPriceView->text = "10";
    GenericDialog::SetData(title, text, dismissable, std::move(custom), std::move(forward),
                           std::move(callback));
}

void FreshStartDialog::OnNormal() {
    // No stands for the normal start here, not for a refusal; OnClose is the way out that sets no
    // Result.
    Result = DialogResult::No;
    Close(true);
}

void FreshStartDialog::OnLegendary() {
    Result = DialogResult::Yes;
    Close(true);
}

// --- Resuming at a checkpoint ----------------------------------------------------------------------

void CheckpointDialog::Describe(engine::TypeInfo<CheckpointDialog>& type) {
    type.Field("btnAmmoRefill", &CheckpointDialog::btnAmmoRefill);
    type.Field("objGetAmmo", &CheckpointDialog::objGetAmmo);
    type.Field("objFullAmmo", &CheckpointDialog::objFullAmmo);
    type.Field("NotEnoughDialog", &CheckpointDialog::NotEnoughDialog);
    type.Handler("RegularContinue", &CheckpointDialog::RegularContinue);
    type.Handler("Heal", &CheckpointDialog::Heal);
    type.Handler("BonusPerk", &CheckpointDialog::BonusPerk);
    type.Handler("ContinueCheckpoint", &CheckpointDialog::ContinueCheckpoint);
    type.Handler("RefillAmmo", &CheckpointDialog::RefillAmmo);
    type.Handler("NoThanks", &CheckpointDialog::NoThanks);
}

void CheckpointDialog::SetData(const std::string& title, const std::string& text, bool dismissable,
                               DialogValue custom, DialogValue forward, DialogCallback callback) {
    // The run must be taken before custom is moved away below. Data of another type leaves session
    // unchanged.
    if (const auto* run = DialogValueAs<std::shared_ptr<PlaySession>>(custom)) session = *run;
    // Without a run the ammunition counts as not full, so the refill is offered.
    const bool full = session && session->HasFullAmmo();
    if (btnAmmoRefill) {
        btnAmmoRefill->interactable = !full;
        btnAmmoRefill->Refresh();
    }
    if (objFullAmmo) objFullAmmo->SetActive(full);
    if (objGetAmmo) objGetAmmo->SetActive(!full);
    GenericDialog::SetData(title, text, dismissable, std::move(custom), std::move(forward),
                           std::move(callback));
}

void CheckpointDialog::Resume() {
    // The any holds a shared_ptr to PlaySession, and a receiver must ask for exactly that type.
    // With no run it still holds a value, namely a null pointer.
    forwardData = std::any(session);
    Result = DialogResult::Yes;
    Close(true);
}

bool CheckpointDialog::Pay(const std::string& source) {
    // True means the gems are already taken, so a caller must then deliver what was bought. On
    // false the caller returns without resuming, which leaves the choice open.
    if (MyWallet().PayAmount(MoneyAmount(GemPrice, Currency::Gem()), source)) return true;
    ShowNotEnoughGems(NotEnoughDialog);
    return false;
}

void CheckpointDialog::RegularContinue() {
    Resume();
}

void CheckpointDialog::Heal() {
    // Payment comes first, then the effect on the run, then Resume, so the run handed on already
    // carries the heal. BonusPerk keeps the same order.
    if (!Pay("heal_checkpoint")) return;
    if (session) session->CheckpointHealUpBuff();
    Resume();
}

void CheckpointDialog::BonusPerk() {
    if (!Pay("bonus_perk_checkpoint")) return;
    if (session) session->IncreaseUnclaimedPerks();
    Resume();
}

void CheckpointDialog::RefillAmmo() {
    engine::Ref<CheckpointDialog> self(this);
    AdManager::Instance().ShowRewardedAd(
        [self](AdShowResult result) {
            // Unlike the energy refill, the reward belongs to the run this dialog holds, so it is
            // dropped when the dialog is gone. An advertisement not completed leaves the dialog as
            // it was.
            if (!self || result != AdShowResult::Completed) return;
            if (self->session) self->session->RefillAmmo();
            self->Resume();
        },
        "checkpoint_ammo_refill");
}

void CheckpointDialog::NoThanks() {
    // forwardData is left alone, so only the resuming answers put the run there.
    Result = DialogResult::No;
    Close(true);
}

}  // namespace game

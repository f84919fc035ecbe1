/*
 * Runs the screen on which the player buys a random talent raise and may reroll it. The buttons
 * start the Animate routine, which flashes cards, then changes the talents collection, takes the
 * payment and saves the account. The screen learns which talent was raised from the collection's
 * events: OnTalentUpgrade fills the front view and brings it forward, and DefrontTalent puts it
 * away again. The animating flag keeps a second draw from starting while one runs, and
 * downfrontAfterUpfront carries word of a reroll from Animate to TakeTalentUpfront. The file ends
 * with a small notice dialog whose label can be replaced by a given text.
 */
#include "frontend/talents/talent_upgrade_ui.h"

#include "account/account.h"
#include "account/inventories/talents.h"
#include "account/progress/user_history.h"
#include "account/user_account.h"
#include "account/wallet.h"
#include "core/currency.h"
#include "core/data/data_manager.h"
#include "core/localization/loc_man.h"
#include "core/localization/localized_text.h"
#include "engine/base/log.h"
#include "engine/content/content.h"
#include "engine/content/type_info.h"
#include "engine/gui/selectable.h"
#include "engine/gui/text.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "frontend/talents/talent_view.h"
#include "services/ad_manager.h"
#include "services/analytics.h"
#include "ui/dialogs/dialog_manager.h"
#include "ui/dynamic_ui.h"
#include "ui/tooltips/tooltips.h"
#include "ui/weapons/weapon_views.h"
#include "ui/widgets/enhanced_button.h"
#include "ui/widgets/ui_sounds.h"

#include <cmath>

namespace game {

// References that the methods use without a null test are marked Required; the optional ones that
// they use are tested first. Keep the two in step when a field is added or its use changes.
void TalentUpgradeUI::Describe(engine::TypeInfo<TalentUpgradeUI>& type) {
    type.Field("MainUI", &TalentUpgradeUI::MainUI).Required();
    type.Field("grid", &TalentUpgradeUI::grid).Required();
    type.Field("talentViewPrefab", &TalentUpgradeUI::talentViewPrefab).Required();
    type.Field("upgradeButton", &TalentUpgradeUI::upgradeButton).Required();
    type.Field("noDukatsButton", &TalentUpgradeUI::noDukatsButton);
    type.Field("keepButton", &TalentUpgradeUI::keepButton);
    type.Field("upfrontTalentParent", &TalentUpgradeUI::upfrontTalentParent).Required();
    type.Field("buttonsContainerUI", &TalentUpgradeUI::buttonsContainerUI).Required();
    type.Field("rerollOptions", &TalentUpgradeUI::rerollOptions).Required();
    type.Field("rerollPrice", &TalentUpgradeUI::rerollPrice);
    type.Field("upfrontTalentView", &TalentUpgradeUI::upfrontTalentView).Required();
    type.Field("prevTalentAmount", &TalentUpgradeUI::prevTalentAmount);
    type.Field("nextTalentAmount", &TalentUpgradeUI::nextTalentAmount);
    type.Field("previousTalentParent", &TalentUpgradeUI::previousTalentParent);
    type.Field("upfrontTalentDesc", &TalentUpgradeUI::upfrontTalentDesc);
    type.Field("notEnoughDukatsDialog", &TalentUpgradeUI::notEnoughDukatsDialog).Required();
    type.Field("notEnoughGemsDialog", &TalentUpgradeUI::notEnoughGemsDialog).Required();
    type.Field("continueLabel", &TalentUpgradeUI::continueLabel);
    type.Field("upgradeAnimationTime", &TalentUpgradeUI::upgradeAnimationTime);
    type.Field("upgradedTalentAnimationTime", &TalentUpgradeUI::upgradedTalentAnimationTime);
    type.Handler("UpgradeRandomTalent", &TalentUpgradeUI::UpgradeRandomTalent);
    type.Handler("RerollTalent", &TalentUpgradeUI::RerollTalent);
    type.Handler("RerollTalentAd", &TalentUpgradeUI::RerollTalentAd);
    type.Handler("OnKeep", &TalentUpgradeUI::OnKeep);
    type.Handler("OnNoGemsUpgrade", &TalentUpgradeUI::OnNoGemsUpgrade);
    type.Handler("OnClickClose", &TalentUpgradeUI::OnClickClose);
    type.Handler("ShowUpgradeButtonIfEnabled", &TalentUpgradeUI::ShowUpgradeButtonIfEnabled);
    type.Handler("BuyGems", &TalentUpgradeUI::BuyGems);
    type.Handler("DEV_ResetTalents", &TalentUpgradeUI::DEV_ResetTalents);
    type.Handler("DEV_GiveTalent", &TalentUpgradeUI::DEV_GiveTalent);
}

// The division by ten is done in whole numbers and the root is cut down to a whole number: 250
// dukats give 25 and then 5 gems, while 999 give 99, a root of about 9.9 and so 9 gems. A negative
// price counts as zero and costs nothing.
int TalentUpgradeUI::RerollPriceFor(int dukats) {
    return static_cast<int>(std::sqrt(static_cast<double>(std::max(dukats, 0) / 10)));
}

// The price depends on the player's upgrade level and not on a talent, so it is known before the
// draw picks one. It is worked out anew at each call and so follows the account.
int TalentUpgradeUI::UpgradePrice() const {
    return DataManager::Instance().GetTalentUpgradePriceFor(Account::MyAccount().PlayerUpgradeLevel());
}

// Neither argument is used, as all the data comes from the player's account. The grid is built
// before RefreshButtons and before the screen is shown.
bool TalentUpgradeUI::Show(PlaySession&, WorldShop<TalentShop::Item>&) {
    auto& account = Account::MyAccount();
    talentsCollection = account.Talents;
    const engine::Ref<TalentUpgradeUI> self(this);
    // Both handlers hold a Ref and test it, so an event that comes after the screen is gone does
    // nothing.
    upgrades = talentsCollection->OnTalentUpgrade.Subscribe([self](ITalent& talent) {
        if (self) self->OnTalentUpgrade(talent);
    });
    downgrades = talentsCollection->OnTalentDowngrade.Subscribe([self](ITalent& talent) {
        if (self) self->OnTalentDowngrade(talent);
    });
    BuildGrid();
    engine::LogInfo("session.UserAccount.Talents.CanUpgradeTalent : {}",
                    talentsCollection->CanUpgradeTalent() ? "True" : "False");
    RefreshButtons();
    if (currentUpfrontTalent) {
        currentUpfrontTalent->Reset();
        DefrontTalent(upfrontTalentView, 0);
    } else {
        upfrontTalentParent->InstantHide();
        buttonsContainerUI->InstantShow();
    }
    if (account.UserHistory) account.UserHistory->TalentShopEntered();
    // A note that points at the base's tabs would lie over the merchant's screen.
    TooltipManager::HideAll();
    MainUI->Show();
    return true;
}

// Throws away the old cards and makes one for each talent in the collection. The map from tag to
// card is how the flashes and the talent events find the card to change, so it is cleared and
// filled together with the grid.
void TalentUpgradeUI::BuildGrid() {
    // Going from the last child to the first keeps each index valid, whether a destroyed child
    // leaves the list at once or later.
    for (auto count = grid->ChildCount(); count > 0; --count)
        engine::Destroy(grid->Child(count - 1));
    talentViews.clear();
    currentUpfrontTalent = {};
    for (const ITalent& talent : *talentsCollection) {
        auto node = engine::Instantiate(*talentViewPrefab, grid);
        node->name = talent.Tag();  // each card by its talent, as a tap of a script names it
        node->SetActive(true);
        auto view = node->GetComponent<TalentViewController>();
        if (!view) throw engine::Error("a talent card's template has no TalentViewController");
        view->Init(talent);
        talentViews[talent.Tag()] = view;
    }
}

// Sets the upgrade button, the note about lacking dukats and the reroll price from the collection,
// the wallet and the animating flag. Call it after any of these change.
void TalentUpgradeUI::RefreshButtons() {
    auto& account = Account::MyAccount();
    upgradeButton->Owner().SetActive(talentsCollection && talentsCollection->CanUpgradeTalent());
    upgradeButton->UpdateButton();
    // This comes after UpdateButton so that the lock has the last word while a draw is running.
    if (animating && upgradeButton->enhancedButton) {
        upgradeButton->enhancedButton->interactable = false;
        upgradeButton->enhancedButton->Refresh();
    }
    if (noDukatsButton)
        noDukatsButton->SetActive(!animating && upgradeButton->Owner().ActiveSelf() &&
                                  !account.Wallet->HasAmount(Currency::Dukat(), UpgradePrice()));
    if (rerollPrice) rerollPrice->text = std::to_string(RerollPriceFor(UpgradePrice()));
}

void TalentUpgradeUI::OnLateUpdate() {
    // The wallet may change behind the screen (a purchase in the shop): the buttons follow it.
    if (MainUI && MainUI->IsShowingOrShown() && talentsCollection && !animating && noDukatsButton) {
        // This is the test RefreshButtons makes when nothing is animating. If the two came to
        // differ, the comparison below might never settle and the buttons would be refreshed on
        // every frame.
        const bool lacking = upgradeButton->Owner().ActiveSelf() &&
                             !Account::MyAccount().Wallet->HasAmount(Currency::Dukat(), UpgradePrice());
        if (noDukatsButton->ActiveSelf() != lacking) RefreshButtons();
    }
}

// A stopped Animate never reaches the line that clears the flag, so it is cleared here; otherwise
// every later upgrade or reroll would be refused. Animate changes the account only after its last
// wait, so a draw stopped while it waits has neither raised a talent nor taken a price.
void TalentUpgradeUI::StopAnimations() {
    animation.Stop();
    scaling.Stop();
    animating = false;
}

// Puts away a talent still at the front, checks the wallet and starts the draw. The price is read
// once and handed to Animate, so the amount checked here is also the amount paid at the end.
void TalentUpgradeUI::UpgradeRandomTalent() {
    if (animating || !talentsCollection || !talentsCollection->CanUpgradeTalent()) return;
    StopAnimations();
    if (currentUpfrontTalent || upfrontTalentParent->IsShowingOrShown()) DefrontTalent(upfrontTalentView, 1);
    const int price = UpgradePrice();
    if (!Account::MyAccount().Wallet->HasAmount(Currency::Dukat(), price)) {
        OnNoGemsUpgrade();
        return;
    }
    animation = StartRoutine(Animate(price, false, false));
}

// Charges gems by the same formula that RefreshButtons uses for the price label. Without an
// earlier raise in this screen there is nothing to reroll, and the call does nothing.
void TalentUpgradeUI::RerollTalent() {
    if (animating || !lastUpgradedTalent) return;
    auto& account = Account::MyAccount();
    const int gems = RerollPriceFor(UpgradePrice());
    if (!account.Wallet->HasAmount(Currency::Gem(), gems)) {
        DialogManager::ShowDialog(*notEnoughGemsDialog, "", "", false, {}, {}, {});
        UISounds::PlayError();
        return;
    }
    // The tag is noted before the draw, because OnTalentUpgrade will point lastUpgradedTalent at
    // the new talent.
    if (account.UserHistory) account.UserHistory->RerollTalentViaDukats = lastUpgradedTalent->Tag();
    // DefrontTalent clears currentUpfrontTalent, so the card is copied first; without the copy,
    // HideFromReroll would have no card to act on.
    auto front = currentUpfrontTalent;
    DefrontTalent(upfrontTalentView, 1);
    if (front) front->HideFromReroll();
    animation = StartRoutine(Animate(gems, true, false));
    UISounds::PlayClick();
}

// Stops game time while the advertisement is on and starts the reroll only from its callback, and
// only if the result is Completed.
void TalentUpgradeUI::RerollTalentAd() {
    if (animating || !lastUpgradedTalent) return;
    const float timeScale = engine::Time::Scale();
    engine::Time::SetScale(0);
    UISounds::PlayClick();
    const engine::Ref<TalentUpgradeUI> self(this);
    AdManager::Instance().ShowRewardedAd(
        [self, timeScale](AdShowResult result) {
            // The time scale comes back before any of the early returns, or the game would stay
            // frozen after a failed advertisement or once the screen is gone.
            engine::Time::SetScale(timeScale);
            if (!self) return;
            if (result != AdShowResult::Completed || !self->lastUpgradedTalent) {
                UISounds::PlayError();
                return;
            }
            auto& account = Account::MyAccount();
            if (account.UserHistory) account.UserHistory->RerollTalentViaAD = self->lastUpgradedTalent->Tag();
            auto front = self->currentUpfrontTalent;
            self->DefrontTalent(self->upfrontTalentView, 1);
            if (front) front->HideFromReroll();
            self->animation = self->StartRoutine(self->Animate(0, true, true));
        },
        "talentreroll");
}

// Flashes random cards for a while, then carries out the raise or reroll. The flashes are for
// show: the talent that changes is picked separately at the end. With the default 2 seconds and a
// step of 0.35 the loop runs six times, as the sum passes 2 only at 2.10.
engine::Routine TalentUpgradeUI::Animate(int price, bool reroll, bool advert) {
    animating = true;
    RefreshButtons();
    float phase = 0;
    while (phase <= upgradeAnimationTime) {
        phase += FlashTime;
        // The list is read again on each round because the routine sleeps between rounds and the
        // collection may change meanwhile.
        const auto candidates = talentsCollection->TalentsForLeveling();
        if (!candidates.empty()) {
            const ITalent* pick = candidates[TalentsCollection::RandomPick(candidates.size())];
            if (auto found = talentViews.find(pick->Tag()); found != talentViews.end() && found->second)
                found->second->FlashTalent(FlashTime, false, false);
        }
        co_await engine::RealSeconds(FlashTime);
    }
    co_await engine::NextFrame();
    auto& account = Account::MyAccount();
    // The raise and its price are one change of the account, saved together.
    const Currency& currency = reroll ? Currency::Gem() : Currency::Dukat();
    // Time has passed since the button was pressed, so the wallet is checked again before anything
    // changes. No wait lies between this check and the payment below.
    if (!account.Wallet->HasAmount(currency, price)) {
        animating = false;
        RefreshButtons();
        UISounds::PlayError();
        co_return;
    }
    if (reroll) {
        // Set before the reroll, so that TakeTalentUpfront finds it when the raise is reported and
        // offers no second reroll.
        downfrontAfterUpfront = true;
        Talent& talent = talentsCollection->RerollTalent(TalentsCollection::RandomPick);
        AnalyticsManager::EV_TalentReroll(talent.Tag(), price, advert);
    } else {
        Talent& talent = talentsCollection->UpgradeRandomTalent(
            TalentsCollection::RandomPick,
            [&](const std::string& counter) { account.Counters().IncrementIntCounter(counter); });
        AnalyticsManager::EV_TalentBuy(talent.Tag(), price);
    }
    // A reroll for an advertisement comes with a price of 0 and pays nothing.
    if (price > 0) account.Wallet->PayAmount(currency, price, "buy_talent");
    Account::SaveMyAccount();
    animating = false;
    RefreshButtons();
}

// Serves paid raises and rerolls alike: fills the front view, updates the card in the grid and
// remembers the talent as the one a reroll would replace.
void TalentUpgradeUI::OnTalentUpgrade(ITalent& talent) {
    lastUpgradedTalent = &talent;
    upfrontTalentView->Init(talent);
    upfrontTalentView->FlareUp();
    if (upfrontTalentDesc) upfrontTalentDesc->text = talent.Description();
    const auto amount = [&](int level) {
        return std::to_string(talent.GetLevelValue(level)) + (talent.PercentileValues() ? "%" : "");
    };
    // The talent already has its new level here. After a raise to level 3 the first label shows
    // the value of level 2 and the second that of level 3.
    if (prevTalentAmount) prevTalentAmount->text = amount(talent.Level() - 1);
    if (nextTalentAmount) nextTalentAmount->text = amount(talent.Level());
    if (auto found = talentViews.find(talent.Tag()); found != talentViews.end() && found->second) {
        found->second->OnTalentUpgrade(talent);
        currentUpfrontTalent = found->second;
    }
    TakeTalentUpfront(upgradedTalentAnimationTime);
    auto& account = Account::MyAccount();
    if (account.UserHistory) account.UserHistory->UpgradedTalent = talent.Tag();
    if (!talentsCollection->CanUpgradeTalent()) upgradeButton->Owner().SetActive(false);
}

// Only the card in the grid follows a lost level; the front view is left as it is.
void TalentUpgradeUI::OnTalentDowngrade(ITalent& talent) {
    if (auto found = talentViews.find(talent.Tag()); found != talentViews.end() && found->second)
        found->second->OnTalentDowngrade(talent);
}

// Swaps the buttons for the front view. A reroll is offered only if this raise did not itself come
// from a reroll, no onboarding is running and more than one talent can still be raised, and the
// label of the continue button changes with it.
void TalentUpgradeUI::TakeTalentUpfront(float time) {
    const bool offerReroll =
        !downfrontAfterUpfront && !OnboardingInProcess && talentsCollection->AvailableTalentsForUpgrade() > 1;
    rerollOptions->SetActive(offerReroll);
    if (continueLabel) continueLabel->text = LocMan::Get(offerReroll ? "ACCEPT_UCASE" : "CONTINUE_UCASE");
    upfrontTalentParent->InstantShow();
    buttonsContainerUI->Hide();
    // The card grows to 1.1 times its size in half the given time, so the default of 3 seconds
    // makes it 1.5.
    scaling = StartRoutine(upfrontTalentView->ScaleTalent(true, 1.1f, time / 2));
    // The mark holds for one showing, so the next paid raise can offer a reroll again.
    downfrontAfterUpfront = false;
}

// Undoes TakeTalentUpfront. The running scale routine is stopped first, as two of them would both
// write the card's scale. It also forgets the card at the front, so a caller that still needs it
// must copy it before.
void TalentUpgradeUI::DefrontTalent(engine::Ref<TalentViewController> view, float time) {
    scaling.Stop();
    if (view) {
        scaling = StartRoutine(view->ScaleTalent(false, 1.1f, time));
        view->FlareDown();
    }
    buttonsContainerUI->Show();
    upfrontTalentParent->Hide();
    currentUpfrontTalent = {};
}

// Keeping a talent changes nothing in the account, since Animate has already paid and saved. It
// does end the onboarding, after which rerolls can be offered.
void TalentUpgradeUI::OnKeep() {
    DefrontTalent(upfrontTalentView, 1);
    OnboardingInProcess = false;
    RefreshButtons();
}

void TalentUpgradeUI::OnNoGemsUpgrade() {
    UISounds::PlayError();
    DialogManager::ShowDialog(*notEnoughDukatsDialog, "", "", false, {}, {}, {});
}

void TalentUpgradeUI::OnClickClose() {
    auto& account = Account::MyAccount();
    if (account.UserHistory) account.UserHistory->TalentShopLeft();
    MainUI->Hide();
    // Closing in the middle of the flashes drops the draw before it has cost anything.
    StopAnimations();
    UISounds::PlayClick();
}

// Follows the active state that RefreshButtons gave the button: an active one is shown with its
// animation, an inactive one is hidden at once.
void TalentUpgradeUI::ShowUpgradeButtonIfEnabled() {
    if (!upgradeButton) return;
    if (auto ui = upgradeButton->Owner().GetComponent<DynamicUI>()) {
        if (upgradeButton->Owner().ActiveSelf())
            ui->Show();
        else
            ui->InstantHide();
    }
}

// The subscriptions go before the base class is torn down, so no talent event reaches a screen
// that is half destroyed.
void TalentUpgradeUI::InternalDestroy() {
    upgrades.Reset();
    downgrades.Reset();
    ShopPicker::InternalDestroy();
}

ENGINE_REGISTER(TalentUpgradeUI, GameComponent);
ENGINE_REGISTER(TalentLevelsReorderedDialog, GenericDialog);

void TalentLevelsReorderedDialog::Describe(engine::TypeInfo<TalentLevelsReorderedDialog>& type) {
    type.Field("excessLevelsLabel", &TalentLevelsReorderedDialog::excessLevelsLabel);
    type.Handler("OnClose", &TalentLevelsReorderedDialog::OnClose);
}

// The text travels as the dialog's custom value and comes out again in SetData.
engine::Ref<GenericDialog> TalentLevelsReorderedDialog::Show(const engine::Template& dialog,
                                                             DialogValue text) {
    return DialogManager::ShowDialog(dialog, "", "", false, std::move(text), {}, {}, true);
}

// A custom value that is not a text leaves the label as the content made it. The label is set
// before the value is moved on to the base class, because the message is read out of it. The
// caller's dismissable flag is ignored and false is passed instead.
void TalentLevelsReorderedDialog::SetData(const std::string& title, const std::string& text, bool,
                                          DialogValue custom, DialogValue forward, DialogCallback callback) {
    if (const auto* message = DialogValueAs<std::string>(custom); message && excessLevelsLabel) {
        // The given text stands in place of the label's own, which would come back with the language.
        if (auto localized = excessLevelsLabel->Owner().GetComponent<LocalizedText>())
            localized->LocalizationTag.clear();
        excessLevelsLabel->text = *message;
    }
    GenericDialog::SetData(title, text, false, std::move(custom), std::move(forward), std::move(callback));
}

}  // namespace game

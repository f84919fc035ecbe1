/*
 * Settles how the player enters the run and takes the payment for it before the stage goes on.
 * Show fills the panel for a fresh or a resumed run and subscribes to the wallet, so that the
 * colour of the price follows the energy held. OnPlay and the two booster starts settle their
 * payment first and then meet in StartGame, which hides the panel, records the start and confirms
 * the session. A start chosen in the fresh-start dialog goes to the manager instead. The payment
 * helpers use the session and account unchecked, so their callers test both first.
 */
#include "presentation/overlays/pre_start_panel.h"

#include "account/account.h"
#include "account/storage/user_data.h"
#include "account/user_account.h"
#include "account/wallet.h"
#include "core/currency.h"
#include "core/data/data_manager.h"
#include "core/data/game_products.h"
#include "core/data/worlds.h"
#include "core/random/util_random.h"
#include "engine/audio/haptics.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/content/content.h"
#include "engine/content/type_info.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/text.h"
#include "engine/scene/node.h"
#include "flow/manager/game_manager.h"
#include "flow/manager/game_speed.h"
#include "flow/session/play_session.h"
#include "flow/session/session_tracker.h"
#include "services/analytics.h"
#include "ui/dialogs/dialog_manager.h"
#include "ui/money/flying_coins.h"
#include "ui/widgets/ui_sounds.h"

namespace game {

namespace {

// Casts across from the component to the interface, checked at run time. An empty reference, or a
// component that is no UI element, gives null, and ShowDialog then does nothing.
IUIElement* AsUI(const engine::Ref<engine::Component>& component) {
    return dynamic_cast<IUIElement*>(component.Get());
}

void ShowDialog(const engine::Ref<engine::Component>& dialog) {
    if (IUIElement* ui = AsUI(dialog)) ui->Show(false);
}

void SetActive(const engine::Ref<engine::Node>& node, bool active) {
    if (node) node->SetActive(active);
}

std::string PriceText(const MoneyAmount& price) {
    return price.ToString();
}

}  // namespace

void PreStartPanel::Describe(engine::TypeInfo<PreStartPanel>& type) {
    type.Field("refillEnergyDialog", &PreStartPanel::refillEnergyDialog);
    type.Field("PlayButtonPrice", &PreStartPanel::PlayButtonPrice);
    type.Field("legendaryStartPriceView", &PreStartPanel::legendaryStartPriceView);
    type.Field("freshStartDialog", &PreStartPanel::freshStartDialog);
    type.Field("subDailyRewardDialog", &PreStartPanel::subDailyRewardDialog);
    type.Field("regularContent", &PreStartPanel::regularContent);
    type.Field("firstTimeContent", &PreStartPanel::firstTimeContent);
    type.Field("continuedStartObj", &PreStartPanel::continuedStartObj);
    type.Field("freshStartObj", &PreStartPanel::freshStartObj);
    type.Field("noAdsDialog", &PreStartPanel::noAdsDialog);
    type.Field("HCButtons", &PreStartPanel::HCButtons);
    type.Field("affordableColor", &PreStartPanel::affordableColor);
    type.Field("unaffordableColor", &PreStartPanel::unaffordableColor);
    type.Handler("OnPlay", &PreStartPanel::OnPlay);
    type.Handler("OnFreshStart", &PreStartPanel::OnFreshStart);
    type.Handler("OnLegendaryStart", &PreStartPanel::OnLegendaryStart);
    type.Handler("OnMultiplierStart", &PreStartPanel::OnMultiplierStart);
    type.Handler("BuyEnergy", &PreStartPanel::BuyEnergy);
    type.Handler("OnBuyNoAds", &PreStartPanel::OnBuyNoAds);
    type.Handler("OnBase", &PreStartPanel::OnBase);
}

PlaySession* PreStartPanel::Session() const {
    return GameManager::Session();
}

void PreStartPanel::Show() {
    PlaySession* session = Session();
    if (!session || !session->Account) return;
    UserAccount& account = *session->Account;
    // The callback holds a bare pointer to this panel, which is why InternalDestroy drops the
    // subscription.
    walletChange = account.Wallet->OnAmountChange.Subscribe(
        [this](const Currency& currency, std::int32_t amount) { OnChange(currency, amount); });
    // Only a fresh run in a known world has a price; anything else counts as zero energy. OnChange
    // works out the price in the same way, and the two must stay in step or the colour would stop
    // matching the text.
    const MoneyAmount price = session->FreshStart && session->World ? session->World->EntryPrice
                                                                    : MoneyAmount(0, Currency::Energy());
    if (PlayButtonPrice) {
        PlayButtonPrice->text = PriceText(price);
        PlayButtonPrice->color = account.Wallet->HasAmount(price) ? affordableColor : unaffordableColor;
    }
    if (legendaryStartPriceView) legendaryStartPriceView->text = std::to_string(kLegendaryStartPrice);
    // A brand-new account gets its own content here, and OnPlay lets it in without payment.
    firstTime = account.BrandNew;
    SetActive(regularContent, !firstTime);
    SetActive(firstTimeContent, firstTime);
    SetActive(continuedStartObj, !session->FreshStart);
    SetActive(freshStartObj, session->FreshStart);
    const float draw = Util::EngineRandom().Value();
    for (const auto& button : HCButtons)
        SetActive(button, false);
    // One of the first two buttons shows: a draw of 0.3 picks the first, 0.5 or above the second.
    // With fewer than two in the list none shows, since the loop has just switched them all off.
    if (HCButtons.size() >= 2) SetActive(HCButtons[draw >= 0.5f ? 1 : 0], true);
    if (IUIElement* ui = UI()) ui->Show(false);
    // Comes last, so that the panel has been shown before the reward dialog opens.
    if (account.SubscriptionDailyRewardReady) GrantSubscriptionReward();
}

void PreStartPanel::GrantSubscriptionReward() {
    UserAccount& account = *Session()->Account;
    // Cleared before anything is granted, so that a second Show does not grant the same reward
    // again.
    account.SubscriptionDailyRewardReady = false;
    ShowDialog(subDailyRewardDialog);
    const auto product =
        DataManager::Instance().Products().GetProduct(std::string(ProductId(EIAPProducts::SUBSCRIPTION)));
    if (!product) return;
    const auto rect = Owner().GetComponent<engine::RectTransform>();
    const glm::vec3 from = rect ? glm::vec3(rect->WorldCenter(), 0) : glm::vec3(0);
    // Coins fly only for a gift whose claim came back OK; after a refused one the loop goes on to
    // the rest.
    for (const auto& gift : product->buyRewards)
        if (gift.ClaimWithNoExpiration(account) == GiftItem::ClaimStatus::OK)
            CoinLauncher::LaunchGift(gift, from);
    // Stores the claimed gifts and the cleared flag together.
    Account::SaveMyAccount();
}

// Only the colour is refreshed, and only for energy: a change of gems leaves the price as it is.
void PreStartPanel::OnChange(const Currency& currency, int) {
    if (!(currency == Currency::Energy()) || !PlayButtonPrice) return;
    PlaySession* session = Session();
    if (!session || !session->Account) return;
    const MoneyAmount price = session->FreshStart && session->World ? session->World->EntryPrice
                                                                    : MoneyAmount(0, Currency::Energy());
    PlayButtonPrice->color = session->Account->Wallet->HasAmount(price) ? affordableColor : unaffordableColor;
}

// Charges the world's price whether or not the session is a fresh start, so the caller decides
// when a payment is due.
bool PreStartPanel::PayEntryPrice() {
    PlaySession* session = Session();
    const MoneyAmount price =
        session->World ? session->World->EntryPrice : MoneyAmount(0, Currency::Energy());
    Wallet& wallet = *session->Account->Wallet;
    // Tested before anything is removed, so a refusal leaves the wallet as it was.
    if (!wallet.HasAmount(price)) {
        BuyEnergy();
        return false;
    }
    wallet.RemoveAmount(price, "play_cost");
    // Saved at once, so that the energy stays spent if the game closes before the run gets going.
    Account::SaveMyAccount();
    return true;
}

bool PreStartPanel::PayGems(int amount, const std::string& reason) {
    if (Session()->Account->Wallet->PayAmount(Currency::Gem(), amount, reason)) return true;
    ShowMessage("Not enough gems!");
    return false;
}

// The text is kept and logged even when no dialog manager exists to show it.
void PreStartPanel::ShowMessage(const std::string& text) {
    lastMessage = text;
    engine::LogInfo("{}", text);
    if (DialogManager::Exists()) DialogManager::ShowMessage("", text);
}

void PreStartPanel::OnPlay() {
    PlaySession* session = Session();
    if (!session || !session->Account) return;
    // The order of the tests matters: PayEntryPrice takes the energy as it answers, so it may be
    // reached only for a fresh run of an account that is not brand new.
    if (session->FreshStart && !session->Account->BrandNew && !PayEntryPrice()) return;
    StartGame();
}

// Takes no payment itself; each caller has to settle that first.
void PreStartPanel::StartGame() {
    Hide();
    PlaySession* session = Session();
    AnalyticsManager::EV_GameSessionStart(*session, SessionTracker::Current().get());
    // The counters always say NORMAL: they are stored under these names.
    const std::string counter = DifficultyScaling::Normal().StartCounter(
        session->WorldTag, session->FreshStart ? "started" : "checkpointStart");
    session->Account->Counters().IncrementIntCounter(counter);
    session->ConfirmedStart();
    UserData::Save();
}

void PreStartPanel::BuyEnergy() {
    engine::Haptics::Play(engine::HapticPreset::Selection);
    PlaySession* session = Session();
    if (!session || !session->Account) return;
    const Currency& energy = Currency::Energy();
    // A wallet at its limit or above gets no refill dialog.
    if ((*session->Account->Wallet)[energy] < Wallet::GetCurrentLimitFor(&energy))
        ShowDialog(refillEnergyDialog);
}

void PreStartPanel::OnFreshStart() {
    PlaySession* session = Session();
    if (!freshStartDialog || !session || !DialogManager::Exists()) return;
    UISounds::PlayClick();
    const MoneyAmount price =
        session->World ? session->World->EntryPrice : MoneyAmount(0, Currency::Energy());
    // The dialog's answer may come after the panel is gone. The callback therefore holds a
    // reference that it can test, not a bare pointer.
    const engine::Ref<PreStartPanel> self(this);
    DialogManager::ShowDialog(*freshStartDialog, "", "", false, std::any(price), {},
                              [self](DialogResult result, const DialogValue&, const DialogValue&) {
                                  if (self) self->OnFreshStartAnswer(result == DialogResult::Yes);
                              });
}

void PreStartPanel::OnFreshStartAnswer(bool legendary) {
    PlaySession* session = Session();
    if (!session || !session->Account) return;
    // Exactly one price is asked: gems for a legendary start, otherwise the entry energy. If it is
    // refused, the method returns before Hide and the panel stays open for another choice.
    if (legendary ? !PayGems(kLegendaryStartPrice, "legendary_start") : !PayEntryPrice()) return;
    if (Manager()) Manager()->FreshStart(legendary);
    Hide();
}

void PreStartPanel::OnLegendaryStart() {
    PlaySession* session = Session();
    if (!session || !session->Account || !PayGems(kLegendaryStartPrice, "legendary_start")) return;
    // Reached only once the gems are paid. This path asks no entry energy, even for a fresh run.
    session->FreeLegendaryWeaponTaken();
    StartGame();
}

void PreStartPanel::OnMultiplierStart() {
    PlaySession* session = Session();
    if (!session || !session->Account || !PayGems(kMultiplierStartPrice, "multiplierStart")) return;
    session->MultiplierStart();
    StartGame();
}

void PreStartPanel::OnBuyNoAds() {
    engine::Haptics::Play(engine::HapticPreset::Selection);
    ShowDialog(noAdsDialog);
}

void PreStartPanel::OnBase() {
    if (Manager()) Manager()->ReturnToFrontEnd();
    Hide();
}

void PreStartPanel::Hide() {
    if (IUIElement* ui = UI()) ui->Hide(false);
}

void PreStartPanel::InternalDestroy() {
    walletChange.Reset();
}

ENGINE_REGISTER(PreStartPanel, GameComponent);

}  // namespace game

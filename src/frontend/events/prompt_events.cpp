/*
 * Decides when each front-end prompt is due and plays it out. Each event pairs a check, which
 * reads the account or the stored user data, with a coroutine that shows a dialog and holds on
 * until the player is done with it. Most prompts go through one shared helper, while the rating
 * question and the chest reminder wait by themselves because what follows depends on the answer.
 * Facts that must outlast a launch, such as the last rating question or the gift having been
 * shown, are saved before the dialog opens.
 */
#include "frontend/events/prompt_events.h"

#include "account/inventories/talents.h"
#include "account/monetisation/timed_products.h"
#include "account/progress/user_history.h"
#include "account/storage/user_data.h"
#include "account/user_account.h"
#include "core/util_time.h"
#include "engine/audio/audio_clip.h"
#include "engine/base/date_time.h"
#include "engine/base/log.h"
#include "engine/content/content.h"
#include "engine/content/type_info.h"
#include "frontend/dialogs/stock_dialogs.h"
#include "frontend/main_panel.h"
#include "frontend/onboarding/home_base_tutorial.h"
#include "frontend/store_review.h"
#include "services/analytics.h"
#include "ui/dialogs/dialog_manager.h"
#include "ui/panels/tab_switcher.h"
#include "ui/widgets/ui_sounds.h"

#include <memory>
#include <optional>

namespace game {

ENGINE_REGISTER(RatingEvent, FrontEndEvent);
ENGINE_REGISTER(GDPRConsentEvent, FrontEndEvent);
ENGINE_REGISTER(ChestClaimEvent, FrontEndEvent);
ENGINE_REGISTER(ExcessTalentLevelsInformEvent, FrontEndEvent);
ENGINE_REGISTER(WelcomeGiftEvent, FrontEndEvent);
ENGINE_REGISTER(TimedProductEvent, FrontEndEvent);
ENGINE_REGISTER(StarterPackPromoEvent, FrontEndEvent);

namespace {

// Tests every link of the chain, so a scene without a tab switcher, or one with no panel switcher
// yet, counts as being off the main panel. The chest reminder calls it inside its waits, where the
// answer can change from one frame to the next.
bool OnMainPanel() {
    TabSwitcher* tabs = TabSwitcher::Instance();
    return tabs && tabs->Switcher() && tabs->Switcher()->ActivePanel().As<MainPanel>();
}

/// Shows the template when there is one, once the base's guide lets go of a merchant's screen, and
/// lasts until it has closed.
engine::Routine ShowAndWait(const std::shared_ptr<engine::Template>& dialogTemplate, DialogValue customData) {
    // The template is held by reference for the whole coroutine, so the caller has to keep it
    // alive until the end; the events here pass their own fields. Without a template the prompt
    // ends at once, before any wait.
    if (!dialogTemplate) co_return;
    co_await HomeBaseGuide::UntilItLetsGo();
    auto dialog = DialogManager::ShowDialog(*dialogTemplate, "", "", false, std::move(customData), {}, {});
    co_await WaitForDialog(dialog);
}

}  // namespace

// With nothing stored the last question reads as file time 0, centuries ago, so a new player
// passes the interval at once. The comparison is strict: asked at 06:00, the check still fails at
// exactly 18:00 (0.5 days) and holds just after.
bool RatingEvent::InternalCheck(UserAccount&, std::shared_ptr<SessionTracker>) {
    if (UserData::GetBool("account.userWentToRate", false)) return false;
    const auto asked = engine::DateTime::FromFileTimeUtc(UserData::GetLong("account.lastRatingQuestion", 0));
    return (Util::UTCTime() - asked).TotalDays() > RatingQuestionIntervalDays;
}

engine::Routine RatingEvent::InternalRun(UserAccount&, std::shared_ptr<SessionTracker>) {
    co_await engine::RealSeconds(0.6);
    engine::LogInfo("[REVIEW] Asking the user...");
    // Noted before the question opens: a game closed during it does not ask again too soon.
    UserData::SetLong("account.lastRatingQuestion", Util::UTCTime().ToFileTimeUtc());
    UserData::Save();
    // Shared between the coroutine and the dialog's callback, so whichever ends last still has
    // valid storage. The optional tells "no answer yet" from the three real answers, and the wait
    // below ends once it is filled.
    auto answer = std::make_shared<std::optional<RatingAnswer>>();
    RatingDialog::Ask([answer](RatingAnswer given) { *answer = given; });
    co_await engine::Until([answer] { return answer->has_value(); });
    // Later leaves only the time noted above, so the interval alone decides when to ask again. Yes
    // and no both go on to set the lasting flag, which is saved before the store's review starts
    // and so holds even if the game closes during it.
    if (**answer == RatingAnswer::Later) co_return;
    UserData::SetBool("account.userWentToRate", true);
    UserData::Save();
    if (**answer != RatingAnswer::Yes) co_return;
    engine::LogInfo("[REVIEW] Should show rating...");
    co_await StoreReview();
}

// --- Consent --------------------------------------------------------------------------------------

void GDPRConsentEvent::Describe(engine::TypeInfo<GDPRConsentEvent>& type) {
    type.Field("popup", &GDPRConsentEvent::popup).Required();
    // Not required, unlike the popup, which is why the run tests it before playing.
    type.Field("GDPRSound", &GDPRConsentEvent::GDPRSound);
}

bool GDPRConsentEvent::InternalCheck(UserAccount& account, std::shared_ptr<SessionTracker>) {
    return account.GDPRConsentAnswer == UserAccount::GDPRConsent::NOT_ANSWERED;
}

// The sound and the analytics event come first, so they happen even while the helper is still
// waiting for the base's guide. No answer is written here: the check holds again for as long as
// the account still reads NOT_ANSWERED.
engine::Routine GDPRConsentEvent::InternalRun(UserAccount&, std::shared_ptr<SessionTracker>) {
    if (GDPRSound) UISounds::Play(GDPRSound);
    AnalyticsManager::EV_UserPrompt("gdpr_prompt");
    co_await ShowAndWait(popup, {});
}

// --- The chests that wait ------------------------------------------------------------------------

void ChestClaimEvent::Describe(engine::TypeInfo<ChestClaimEvent>& type) {
    type.Field("chestClaimDialog", &ChestClaimEvent::chestClaimDialog).Required();
}

// Stays back while another dialog is visible. Exists() is asked first, so AnyVisible() is not
// called without a dialog manager.
bool ChestClaimEvent::InternalCheck(UserAccount& account, std::shared_ptr<SessionTracker>) {
    return !account.ChestInbox.empty() && !(DialogManager::Exists() && DialogManager::AnyVisible());
}

engine::Routine ChestClaimEvent::InternalRun(UserAccount& account, std::shared_ptr<SessionTracker>) {
    // The check may be out of date by the time the run starts, and again after the guide's wait,
    // in which chests can be claimed or the panel left. The same conditions are therefore tested
    // on both sides of that wait.
    if (account.ChestInbox.empty() || !OnMainPanel() || !chestClaimDialog) co_return;
    co_await HomeBaseGuide::UntilItLetsGo();
    if (account.ChestInbox.empty() || !OnMainPanel()) co_return;
    // Starts as None, so a dialog that goes away without reporting a result is treated as
    // declined.
    auto result = std::make_shared<DialogResult>(DialogResult::None);
    // The plain mode: its close button shown, no pointer.
    auto dialog = DialogManager::ShowDialog(
        *chestClaimDialog, "", "", false, std::int32_t{0}, {},
        [result](DialogResult given, const DialogValue&, const DialogValue&) { *result = given; });
    // Ends when the dialog is gone, hidden, or the player has left the main panel. In the last
    // case the dialog is still open, and the next line closes it.
    co_await engine::Until([dialog] { return !dialog || !dialog->IsVisible() || !OnMainPanel(); });
    if (dialog && dialog->IsVisible()) dialog->Close(true);
    // Yes ends the event after a short pause, so it can come up again soon for the next chest.
    if (*result == DialogResult::Yes) {
        co_await engine::Seconds(0.5);
        co_return;
    }
    // After a refusal the inbox is still full and the check would hold again at once, so the event
    // keeps running until the panel was left and entered again. If leaving the panel was what
    // closed the dialog, the first wait passes immediately and only the return is awaited.
    co_await engine::Until([] { return !OnMainPanel(); });
    co_await engine::Until([] { return OnMainPanel(); });
    co_await engine::Seconds(0.5);
}

// --- Talent levels given back --------------------------------------------------------------------

void ExcessTalentLevelsInformEvent::Describe(engine::TypeInfo<ExcessTalentLevelsInformEvent>& type) {
    type.Field("talentReorderedDialog", &ExcessTalentLevelsInformEvent::talentReorderedDialog).Required();
}

// An account without talents has nothing to report. The run does not touch the count itself, so
// this holds until something else brings it down to zero.
bool ExcessTalentLevelsInformEvent::InternalCheck(UserAccount& account, std::shared_ptr<SessionTracker>) {
    return account.Talents && account.Talents->ExcessTalentLevels() > 0;
}

engine::Routine ExcessTalentLevelsInformEvent::InternalRun(UserAccount&, std::shared_ptr<SessionTracker>) {
    co_await ShowAndWait(talentReorderedDialog, {});
}

// --- The welcome gift and the starter pack ---------------------------------------------------------

void WelcomeGiftEvent::Describe(engine::TypeInfo<WelcomeGiftEvent>& type) {
    type.Field("freeStarterPackDialog", &WelcomeGiftEvent::freeStarterPackDialog).Required();
}

namespace {
/// The history's mark lasts one launch; this one keeps the gift from greeting every later launch.
constexpr const char* kWelcomeGiftShownKey = "account.welcomeGiftShown";
}  // namespace

// All three marks must be clear: collected, shown in this launch, and shown in an earlier one. An
// account without a history gets no gift prompt.
bool WelcomeGiftEvent::InternalCheck(UserAccount& account, std::shared_ptr<SessionTracker>) {
    return account.UserHistory && !account.UserHistory->WelcomeGiftCollected &&
           !account.UserHistory->WelcomeGiftShown && !UserData::GetBool(kWelcomeGiftShownKey, false);
}

engine::Routine WelcomeGiftEvent::InternalRun(UserAccount& account, std::shared_ptr<SessionTracker>) {
    if (account.UserHistory) account.UserHistory->WelcomeGiftShown = true;
    UserData::SetBool(kWelcomeGiftShownKey, true);
    UserData::Save();
    // std::any keeps the exact type that Instance() returns, so the dialog has to ask for that
    // same type to get the switcher back.
    co_await ShowAndWait(freeStarterPackDialog, std::any(TabSwitcher::Instance()));
}

void TimedProductEvent::Describe(engine::TypeInfo<TimedProductEvent>& type) {
    type.Field("timedProductDialog", &TimedProductEvent::timedProductDialog).Required();
}

bool TimedProductEvent::InternalCheck(UserAccount& account, std::shared_ptr<SessionTracker>) {
    return TimedProducts::AnyOfferAvailable(account);
}

engine::Routine TimedProductEvent::InternalRun(UserAccount&, std::shared_ptr<SessionTracker>) {
    co_await ShowAndWait(timedProductDialog, {});
}

void StarterPackPromoEvent::Describe(engine::TypeInfo<StarterPackPromoEvent>& type) {
    type.Field("starterPromoPackDialog", &StarterPackPromoEvent::starterPromoPackDialog).Required();
}

bool StarterPackPromoEvent::InternalCheck(UserAccount&, std::shared_ptr<SessionTracker>) {
    return false;
}

engine::Routine StarterPackPromoEvent::InternalRun(UserAccount&, std::shared_ptr<SessionTracker>) {
    co_await ShowAndWait(starterPromoPackDialog, std::any(TabSwitcher::Instance()));
}

}  // namespace game

// The prompts that the home screens queue on the way back from a run: the consent question, the
// chest reminder and the welcome gift. Each can be left, and none comes back once it is done.
#include "frontend/events/prompt_events.h"
#include "account/account.h"
#include "account/gifts/meta_chest.h"
#include "account/progress/user_history.h"
#include "account/user_account.h"
#include "frontend/chests/chest_claim_dialog.h"
#include "frontend/chests/chest_open_panel.h"
#include "frontend/dialogs/prompt_dialogs.h"
#include "frontend/dialogs/store_dialogs.h"
#include "frontend/home_events_fixture.h"
#include "frontend/main_panel.h"
#include "ui/panels/tab_switcher.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// Takes queued home-screen prompts through their whole life, from the check that offers them to
// the end of their run. Each test loads an event, puts the shared account into the state under
// test and asks InternalCheck. Most then call Execute and let game time pass before looking at the
// dialog on top and at IsRunning. The account is a single shared object, so a test sets the fields
// it depends on instead of trusting what it finds there.
class PromptEventsTest : public test::HomeEventsTest {
protected:
    // The inbox holds chests as JSON, so a default chest is serialised first. It is appended to
    // whatever the inbox already has; a test that needs an exact content empties it beforehand.
    static void AddChest() { Account::MyAccount().ChestInbox.push_back(MetaChest{}.ToJson()); }
};

TEST_F(PromptEventsTest, TheConsentIsAskedUntilItIsAnswered) {
    auto event = Load<GDPRConsentEvent>("gdpr_consent");
    UserAccount& account = Account::MyAccount();
    account.GDPRConsentAnswer = UserAccount::GDPRConsent::NOT_ANSWERED;
    ASSERT_TRUE(event->InternalCheck(account, nullptr));
    event->Execute(account, nullptr);
    Seconds(0.5);
    auto dialog = TopDialog().As<GDPRPopUpUI>();
    ASSERT_TRUE(dialog);
    Tap(dialog->GetNode()->FindDeep("agree"));
    Seconds(0.5);
    EXPECT_FALSE(event->IsRunning());
    EXPECT_FALSE(event->InternalCheck(account, nullptr));
}

TEST_F(PromptEventsTest, TheChestReminderWaitsForAChestAndForNoOtherDialog) {
    auto event = Load<ChestClaimEvent>("chest_claim");
    UserAccount& account = Account::MyAccount();
    // With the inbox emptied, the added chest is the only difference between the refused check and
    // the passed one.
    account.ChestInbox = Json::array();
    EXPECT_FALSE(event->InternalCheck(account, nullptr));
    AddChest();
    EXPECT_TRUE(event->InternalCheck(account, nullptr));
    DialogManager::ShowMessage("", "", true);
    Frames();
    EXPECT_FALSE(event->InternalCheck(account, nullptr)) << "a dialog is open";
}

TEST_F(PromptEventsTest, LeavingTheMainPanelClosesTheChestReminderUntilThePlayerComesBack) {
    auto event = Load<ChestClaimEvent>("chest_claim");
    UserAccount& account = Account::MyAccount();
    AddChest();
    event->Execute(account, nullptr);
    Seconds(0.5);
    auto dialog = TopDialog().As<ChestClaimDialog>();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->onboarding, 0) << "the plain mode, with its close button";
    ASSERT_TRUE(TabSwitcher::Switch<ChestOpenPanel>(0));
    Seconds(1);
    // The reference tests false once its dialog is gone, so this shows that the switch of panels
    // closed it without any tap.
    EXPECT_FALSE(dialog);
    EXPECT_TRUE(event->IsRunning()) << "it waits for the return to the main panel";
    ASSERT_TRUE(TabSwitcher::Switch<MainPanel>(0));
    Seconds(1);
    EXPECT_FALSE(event->IsRunning());
}

TEST_F(PromptEventsTest, DecliningTheChestReminderEndsItOnceThePlayerHasBeenElsewhere) {
    auto event = Load<ChestClaimEvent>("chest_claim");
    AddChest();
    event->Execute(Account::MyAccount(), nullptr);
    Seconds(0.5);
    auto dialog = TopDialog().As<ChestClaimDialog>();
    ASSERT_TRUE(dialog);
    dialog->OnClose();
    Seconds(1);
    EXPECT_FALSE(dialog);
    // Closing the dialog does not end the event. It still has to see the player leave the main
    // panel and return, as the switches below do.
    EXPECT_TRUE(event->IsRunning());
    ASSERT_TRUE(TabSwitcher::Switch<ChestOpenPanel>(0));
    Frames(3);
    ASSERT_TRUE(TabSwitcher::Switch<MainPanel>(0));
    Seconds(1);
    EXPECT_FALSE(event->IsRunning());
}

TEST_F(PromptEventsTest, TheWelcomeGiftIsShownOnceAndNotedBeforeItOpens) {
    auto event = Load<WelcomeGiftEvent>("welcome_gift");
    UserAccount& account = Account::MyAccount();
    account.UserHistory->WelcomeGiftCollected = false;
    account.UserHistory->WelcomeGiftShown = false;
    ASSERT_TRUE(event->InternalCheck(account, nullptr));
    event->Execute(account, nullptr);
    // No frame has passed since Execute, so the mark must be set within that call and not when the
    // dialog appears.
    EXPECT_TRUE(account.UserHistory->WelcomeGiftShown);
    Seconds(0.5);
    EXPECT_TRUE(TopDialog().As<FreeStarterPackDialog>());
    EXPECT_FALSE(event->InternalCheck(account, nullptr));
    Seconds(4);
    EXPECT_FALSE(event->IsRunning()) << "the dialog closes by itself";
    // A later launch starts with the history's mark cleared: the gift has been shown all the same.
    account.UserHistory->WelcomeGiftShown = false;
    // Both history flags are false here, as they were when the first check passed. The refusal
    // therefore has to come from something noted outside these two fields.
    EXPECT_FALSE(event->InternalCheck(account, nullptr));
    account.UserHistory->WelcomeGiftCollected = true;
    EXPECT_FALSE(event->InternalCheck(account, nullptr));
}

TEST_F(PromptEventsTest, TheStarterPromotionIsNeverQueued) {
    EXPECT_FALSE(
        Load<StarterPackPromoEvent>("starter_pack_promo")->InternalCheck(Account::MyAccount(), nullptr));
}

}  // namespace
}  // namespace game

// The main panel's hidden gift-code entry and its developer buttons: five quick taps reveal the
// entry, and the developer buttons act only for an account in special mode.
#include "frontend/main_panel.h"

#include "account/account.h"
#include "account/storage/user_data.h"
#include "account/user_account.h"
#include "account/wallet.h"
#include "core/currency.h"
#include "core/data/gift_item.h"
#include "core/util_time.h"
#include "engine/gui/scroll_rect.h"
#include "engine/gui/text.h"
#include "frontend/dialogs/stock_dialogs.h"
#include "frontend/front_end_fixture.h"
#include "player/input/touch_joystick.h"
#include "support/log_guard.h"
#include "ui/dynamic_ui.h"
#include "ui/panels/tab_switcher.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// Brings up the home base and takes its main panel from the switcher. Tests tap real nodes or call
// the panel's handlers, then read the outcome from the top dialog, the wallet and the stored user
// data.
class MainPanelTest : public test::FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        // The panel's statics outlive a test, so they are reset before the home base is made, not
        // after.
        MainPanel::ResetStatics();
        Instantiate("ui/frontend/home_base");
        Frames(3);
        panel = TabSwitcher::GetPanel<MainPanel>();
        // A fatal failure in SetUp keeps the test body from running, so the tests may use the
        // panel without checking it again.
        ASSERT_TRUE(panel);
        Seconds(1);
    }
    int Gems() const { return Account::MyAccount().Wallet->GetAmountOf(Currency::Gem()).Amount(); }
    int Energy() const { return Account::MyAccount().Wallet->GetAmountOf(Currency::Energy()).Amount(); }
    // An empty string stands for no dialog or one without a message, so comparisons fail cleanly.
    std::string TopMessage() {
        auto top = TopDialog();
        return top && top->messageText ? top->messageText->text : std::string();
    }
    /// Types into the input dialog on top and presses its OK.
    void Enter(const std::string& text) {
        // This assertion leaves only the helper, not the test that called it; the test goes on and
        // fails at its next check of the message.
        auto input = TopDialog().As<InputDialog>();
        ASSERT_TRUE(input);
        Seconds(0.5);
        input->inputField->SetText(text);
        Tap(input->GetNode()->FindDeep("yes"));
        Seconds(0.5);
    }
    // Does nothing but wait when no dialog is up.
    void CloseTop() {
        if (auto top = TopDialog()) top->CloseForced();
        Seconds(0.5);
    }
    engine::Ref<MainPanel> panel;
};

TEST_F(MainPanelTest, FiveQuickTapsRevealTheGiftCodeEntryAndASlowTapStartsAgain) {
    ASSERT_TRUE(panel->giftClaimingButton);
    EXPECT_FALSE(panel->giftClaimingButton->IsVisible());
    for (int tap = 0; tap < 4; ++tap) {
        Tap(panel->GetNode()->Find("secret"));
        Seconds(0.2);
    }
    EXPECT_FALSE(panel->giftClaimingButton->IsVisible()) << "four taps are not enough";
    // Together with the 0.2 seconds after the fourth tap this makes a pause of 0.6, long enough to
    // break the row. The next four taps then count one to four although eight were made in all,
    // and the ninth tap is the fifth of the new row.
    Seconds(0.4);
    // This one came too late: the count starts again at one.
    for (int tap = 0; tap < 4; ++tap) {
        Tap(panel->GetNode()->Find("secret"));
        Seconds(0.2);
    }
    EXPECT_FALSE(panel->giftClaimingButton->IsVisible());
    Tap(panel->GetNode()->Find("secret"));
    Seconds(0.5);
    ASSERT_TRUE(panel->giftClaimingButton->IsVisible());

    Tap(panel->giftClaimingButton->GetNode());
    Seconds(0.2);
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // that the message begins with "v".
    EXPECT_EQ(TopMessage().rfind("v", 0), 0u) << "the version first: " << TopMessage();
    EXPECT_NE(TopMessage().find(" - Account ID: "), std::string::npos) << TopMessage();
    Enter("");
    EXPECT_EQ(TopMessage(), "Gift code was empty!");
    CloseTop();
    panel->OnEnterGiftCode();
    Frames();
    // The guard must exist before the code is entered, because the refusal logs its error while
    // Enter runs.
    test::ExpectLoggedError refused("[GIFTCODE] Gift code refused");
    Enter("not-a-gift-code");
    EXPECT_EQ(TopMessage(), "Gift code is not valid.");
}

TEST_F(MainPanelTest, ADragFromTheSecretCornerWalksAndCountsNoTap) {
    auto controls = Instantiate("templates/player/controls");
    auto stick = controls->GetComponent<TouchJoystick>();
    // Forces the stick to show, so that it is there to take the drags.
    stick->ForceShow = true;
    Frames(2);
    // The layout is rebuilt before the corner's centre is read; the drags start from that point
    // and need its final position.
    engine::RebuildLayout();
    const glm::vec2 corner =
        panel->GetNode()->Find("secret")->GetComponent<engine::RectTransform>()->WorldCenter();
    for (int drag = 0; drag < 5; ++drag) {
        // Each phase gets its own frame, so press, movement and release are handled one after
        // another. The finger goes down by 40 and then 120, which is why the stick's y must be
        // negative.
        engine::Input::FeedPointer(0, engine::PointerPhase::Down, corner);
        Frames();
        engine::Input::FeedPointer(0, engine::PointerPhase::Move, corner + glm::vec2(0, -40));
        Frames();
        engine::Input::FeedPointer(0, engine::PointerPhase::Move, corner + glm::vec2(0, -120));
        Frames();
        EXPECT_TRUE(stick->IsDragging()) << "the floor under the corner takes the drag";
        EXPECT_LT(stick->Output().y, -0.5f) << "and the stick points the way it went";
        engine::Input::FeedPointer(0, engine::PointerPhase::Up, corner + glm::vec2(0, -120));
        Frames();
        EXPECT_FALSE(stick->IsDragging());
    }
    // Five is the number of taps that would reveal the entry, so drags wrongly counted as taps
    // would show here.
    EXPECT_FALSE(panel->giftClaimingButton->IsVisible()) << "five drags are no taps";
    for (int tap = 0; tap < 5; ++tap) {
        Tap(panel->GetNode()->Find("secret"));
        Seconds(0.2);
    }
    EXPECT_TRUE(panel->giftClaimingButton->IsVisible()) << "taps still count through the floor's press";
    EXPECT_FALSE(stick->IsDragging());
}

TEST_F(MainPanelTest, TheDeveloperButtonsDoNothingOutsideSpecialMode) {
    ASSERT_FALSE(Account::MyAccount().SpecialMode());
    EXPECT_FALSE(panel->GetNode()->Find("dev")->ActiveSelf()) << "ordinary players never see the tools";
    // Stores the account first, so that the check for its key below can tell whether the reset
    // button removed it.
    Account::SaveMyAccount();
    const int gems = Gems(), energy = Energy();
    // The handlers share one signature, so a list of member pointers can call them in turn. In the
    // call, the brackets around the member access are needed because a call binds tighter than the
    // pointer operator.
    for (auto press : {&MainPanel::DEV_GiveGems, &MainPanel::DEV_GiveEnergy, &MainPanel::DEV_ResetAccount,
                       &MainPanel::DEV_AddGift, &MainPanel::DEV_GoToChests}) {
        ((*panel).*press)();
        Frames();
        EXPECT_FALSE(TopDialog()) << "no developer dialog opens";
    }
    EXPECT_EQ(Gems(), gems);
    EXPECT_EQ(Energy(), energy);
    EXPECT_TRUE(UserData::HasKey("userAccount"));
    EXPECT_FALSE(app->QuitRequested());
}

TEST_F(MainPanelTest, InSpecialModeDevelopersGetGemsGiftsAndAFreshAccount) {
    UserAccount& account = Account::MyAccount();
    account.SpecialToken = UserAccount::BuiltInSpecialToken;
    ASSERT_TRUE(account.SpecialMode());
    // The starting amounts are read after this payment, so the 10 energy given below is counted
    // from the lowered balance.
    account.Wallet->PayAmount(Currency::Energy(), 20);
    const int gems = Gems(), energy = Energy();
    panel->DEV_GiveGems();
    panel->DEV_GiveEnergy();
    EXPECT_EQ(Gems(), gems + 1000);
    EXPECT_EQ(Energy(), energy + 10);

    // A gift typed as JSON lands in the gift inbox and expires in a day.
    const std::size_t gifts = account.GiftInventory.size();
    // The text comes from the gift's own conversion to JSON, so what is typed has the form that
    // FromJson reads back.
    const std::string gift = GiftItem(GiftItem::Type::Gems, "", 50).ToJson().dump();
    panel->DEV_AddGift();
    Frames();
    Enter(gift);
    EXPECT_EQ(TopMessage(), "Gift added!");
    ASSERT_EQ(account.GiftInventory.size(), gifts + 1);
    const GiftItem added = GiftItem::FromJson(account.GiftInventory.back());
    EXPECT_EQ(added.Quantity, 50);
    // The margin is a tenth of an hour, six minutes either way, to allow for the time the test
    // itself takes.
    EXPECT_NEAR((added.ExpirationDate - Util::UTCTime()).TotalHours(), 24, 0.1);
    CloseTop();
    // The entry offers the last text again; text that is no gift is refused.
    panel->DEV_AddGift();
    Frames();
    EXPECT_EQ(TopDialog().As<InputDialog>()->inputField->text, gift);
    {
        // The inner block limits the guard to the malformed text, and the count of one shows that
        // the refusal is logged once.
        test::ExpectLoggedError bad("[DEV_BUILD] Bad gift JSON");
        Enter("{not json");
        EXPECT_EQ(TopMessage().rfind("Bad data: ", 0), 0u) << TopMessage();
        EXPECT_EQ(bad.Count(), 1);
    }
    // Still one more than at the start: the malformed text added nothing.
    EXPECT_EQ(account.GiftInventory.size(), gifts + 1);
    CloseTop();

    // Resetting asks first, then forgets the stored account and quits.
    Account::SaveMyAccount();
    // The key has to be there before the reset, or its absence afterwards would prove nothing.
    ASSERT_TRUE(UserData::HasKey("userAccount"));
    panel->DEV_ResetAccount();
    Seconds(0.5);
    ASSERT_TRUE(TopDialog());
    Tap(TopDialog()->GetNode()->FindDeep("yes"));
    Seconds(0.5);
    EXPECT_FALSE(UserData::HasKey("userAccount"));
    // Quitting is only requested here and the test keeps running, so the dialog that follows the
    // reset can still be read.
    EXPECT_TRUE(app->QuitRequested());
    EXPECT_EQ(TopMessage(), "If you see this, kill the app immediately from task manager.");
}

}  // namespace
}  // namespace game

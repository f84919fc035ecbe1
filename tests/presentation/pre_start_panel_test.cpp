// The panel in front of every run: what a start costs and what it counts.
#include "presentation/overlays/pre_start_panel.h"

#include "account/account.h"
#include "account/progress/counters.h"
#include "account/user_account.h"
#include "account/wallet.h"
#include "core/currency.h"
#include "core/data/worlds.h"
#include "engine/content/content.h"
#include "engine/gui/text.h"
#include "flow/flow_fixture.h"
#include "flow/manager/game_manager.h"
#include "flow/session/difficulty_scaling.h"
#include "flow/session/play_session.h"
#include "frontend/dialogs/service_dialogs.h"
#include "frontend/dialogs/stock_dialogs.h"
#include "ui/dialogs/dialog_manager.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// Checks what each way of starting a run takes from the wallet, which counter it raises and when
// it is refused. The tests share one order: Run installs a session in the game manager, the wallet
// is given known balances, Show draws the price, and then a start handler is called. A successful
// start clears the session's FreshStart, so a flag that is still set tells a test that the run is
// waiting. Account, wallet and session are the game's own objects, reached through the same
// globals the panel works with.
class PreStartPanelTest : public test::FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        auto node = app->ActiveScene().CreateNode("Pre-start");
        // The node stays inactive until the price label is assigned, so the panel is not activated
        // with an empty PlayButtonPrice.
        node->SetActive(false);
        panel = node->AddComponent<PreStartPanel>();
        panel->PlayButtonPrice = node->AddChild("price")->AddComponent<engine::UiText>();
        node->SetActive(true);
        // A brand-new account plays for free, which would hide the price rules, so the tests start
        // from an ordinary one and the free case switches the flag back on.
        account().BrandNew = false;
    }
    UserAccount& account() { return Account::MyAccount(); }
    Wallet& wallet() { return *account().Wallet; }
    // The local pointer ends with this function, so the returned reference lives only as long as
    // the game manager holds the session. A second call installs another session, after which the
    // earlier reference must not be used.
    PlaySession& Run(bool fresh) {
        auto session = std::make_shared<PlaySession>("graveyard", DifficultyScaling::Normal(), 100, false, 7,
                                                     account(), nullptr, false, "frag-grenade");
        session->FreshStart = fresh;
        GameManager::SetSession(session, true);
        return *session;
    }
    // A counter that does not exist yet reads as 0, so a test can check that nothing was counted
    // without creating it first.
    int Counter(const std::string& path) {
        const StatCounter* counter = account().Counters().GetCounter(path);
        return counter ? counter->IntValue() : 0;
    }
    engine::Ref<PreStartPanel> panel;
};

TEST_F(PreStartPanelTest, AFreshStartPaysTheEntryPriceAndAResumedRunNothing) {
    PlaySession& fresh = Run(true);
    const MoneyAmount price = fresh.World->EntryPrice;
    ASSERT_GT(price.Amount(), 0);
    // UpdateAmount sets the balance and does not add to it. The wallet holds exactly the price
    // here, so paying leaves 0 and the label must turn to the unaffordable colour without another
    // Show.
    wallet().UpdateAmount(price, false);
    panel->Show();
    EXPECT_EQ(panel->PlayButtonPrice->text, std::to_string(price.Amount()));
    EXPECT_EQ(panel->PlayButtonPrice->color, panel->affordableColor);
    panel->OnPlay();
    EXPECT_EQ(wallet()[price.GetCurrency()], 0);
    EXPECT_EQ(panel->PlayButtonPrice->color, panel->unaffordableColor) << "recoloured on the change";
    EXPECT_EQ(Counter("world.NORMAL.graveyard.started"), 1);
    EXPECT_FALSE(fresh.FreshStart);

    // The wallet is empty after the first start, so this run can only begin because resuming costs
    // nothing. It is counted under checkpointStart and not under started.
    PlaySession& resumed = Run(false);
    panel->Show();
    EXPECT_EQ(panel->PlayButtonPrice->text, "0");
    panel->OnPlay();
    EXPECT_EQ(Counter("world.NORMAL.graveyard.checkpointStart"), 1);
    EXPECT_FALSE(resumed.FreshStart);
}

TEST_F(PreStartPanelTest, WithoutTheEntryPriceTheRunWaits) {
    PlaySession& fresh = Run(true);
    wallet().UpdateAmount(MoneyAmount(0, fresh.World->EntryPrice.GetCurrency()), false);
    panel->Show();
    panel->OnPlay();
    EXPECT_TRUE(fresh.FreshStart);
    EXPECT_EQ(Counter("world.NORMAL.graveyard.started"), 0);
}

TEST_F(PreStartPanelTest, TheLegendaryStartTakesTenGemsAndNoEnergy) {
    PlaySession& fresh = Run(true);
    const MoneyAmount price = fresh.World->EntryPrice;
    wallet().UpdateAmount(price, false);
    // Nine gems are one short of the ten the legendary start takes. With 12 set afterwards, 2
    // remain, and the entry price lies untouched in the wallet because the gems are paid in its
    // place.
    wallet().UpdateAmount(MoneyAmount(9, Currency::Gem()), false);
    panel->Show();
    panel->OnLegendaryStart();
    EXPECT_EQ(panel->LastMessage(), "Not enough gems!");
    EXPECT_TRUE(fresh.FreshStart) << "the panel stays";
    wallet().UpdateAmount(MoneyAmount(12, Currency::Gem()), false);
    panel->OnLegendaryStart();
    EXPECT_EQ(wallet()[Currency::Gem()], 2);
    EXPECT_EQ(wallet()[price.GetCurrency()], price.Amount());
    EXPECT_TRUE(fresh.TookFreeLegendaryWeapon);
    EXPECT_FALSE(fresh.FreshStart);
}

TEST_F(PreStartPanelTest, ABrandNewAccountPlaysForFreeAndTheSubscriptionRewardIsGrantedOnce) {
    PlaySession& fresh = Run(true);
    account().BrandNew = true;
    account().SubscriptionDailyRewardReady = true;
    wallet().UpdateAmount(MoneyAmount(0, fresh.World->EntryPrice.GetCurrency()), false);
    // The account's own gem balance is read first, so the test checks the 100 gems added and not a
    // fixed total. The first Show also clears the ready flag, and the second one then adds
    // nothing.
    const int gems = wallet()[Currency::Gem()];
    panel->Show();
    EXPECT_TRUE(panel->FirstTime());
    EXPECT_FALSE(account().SubscriptionDailyRewardReady);
    EXPECT_EQ(wallet()[Currency::Gem()], gems + 100) << "the subscription's gems, once";
    panel->Show();
    EXPECT_EQ(wallet()[Currency::Gem()], gems + 100);
    panel->OnPlay();
    EXPECT_FALSE(fresh.FreshStart);
}

TEST_F(PreStartPanelTest, AFreshStartAsksLegendaryOrNormalAndRefusalsAreShownAsMessages) {
    // The choice and the message are read from the dialog manager's stack, so the manager has to
    // exist before OnFreshStart opens anything.
    engine::Instantiate(*engine::Content::LoadTemplate("ui/dialogs/dialog_manager"));
    panel->freshStartDialog = engine::Content::LoadTemplate("ui/frontend/fresh_start");
    PlaySession& fresh = Run(true);
    const MoneyAmount price = fresh.World->EntryPrice;
    wallet().UpdateAmount(price, false);
    wallet().UpdateAmount(MoneyAmount(5, Currency::Gem()), false);
    panel->Show();
    // The stack is held by reference, so the later size checks see the dialogs opened after this
    // line.
    const auto& stack = DialogManager::Instance().Stack();
    // Too few gems for the legendary start: a message says so and nothing is paid.
    panel->OnFreshStart();
    ASSERT_EQ(stack.size(), 1u);
    auto choice = stack.back().As<FreshStartDialog>();
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->entryPriceView->text, std::to_string(price.Amount()));
    choice->OnLegendary();
    EXPECT_EQ(panel->LastMessage(), "Not enough gems!");
    // The message lies on top of the choice, which is still on the stack: one dialog before the
    // click, two after it.
    ASSERT_EQ(stack.size(), 2u);
    EXPECT_TRUE(stack.back().As<MessageDialog>());
    EXPECT_EQ(wallet()[Currency::Gem()], 5);
    // The normal start pays the entry price.
    panel->OnFreshStart();
    // The dialog is looked up again at the top of the stack, because this OnFreshStart puts a
    // choice there in place of the message. The 5 gems must survive the normal start.
    stack.back().As<FreshStartDialog>()->OnNormal();
    EXPECT_EQ(wallet()[price.GetCurrency()], 0);
    EXPECT_EQ(wallet()[Currency::Gem()], 5);
}

}  // namespace
}  // namespace game

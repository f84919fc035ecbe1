/*
 * Drives the season screen inside the home base and checks what it draws and what it changes on
 * the account. The tests that need the screen reset the main panel's statics, instantiate the home
 * base, let it run for a second, and then fetch the panel from the tab switcher and switch to it.
 * After that they let time pass and read the panel's rows, bars and rectangles, or the account's
 * wallet and node counter. The clock and the screen size are set through static calls, so a test
 * that changes one puts it back at its end.
 */
#include "frontend/season/season_panel.h"

#include "account/account.h"
#include "account/user_account.h"
#include "account/wallet.h"
#include "core/currency.h"
#include "engine/base/date_time.h"
#include "engine/gui/graphic.h"
#include "engine/gui/layout.h"
#include "engine/gui/rect_transform.h"
#include "engine/scene/input.h"
#include "engine/scene/node.h"
#include "frontend/front_end_fixture.h"
#include "frontend/main_panel.h"
#include "meta/gift_display.h"
#include "ui/dialogs/dialog_manager.h"
#include "ui/items/reward_item_view.h"
#include "ui/panels/tab_switcher.h"
#include "ui/widgets/fill_bar.h"

#include <gtest/gtest.h>

namespace game {
namespace {

class SeasonNodes : public test::FrontEndTest {
protected:
    /// The home base with the season's screen open on its track.
    engine::Ref<SeasonPanel> OpenSeason() {
        // Comes before the home base is instantiated, so the panels made next do not start from
        // statics an earlier test filled.
        MainPanel::ResetStatics();
        Instantiate("ui/frontend/home_base");
        Seconds(1);
        auto season = TabSwitcher::GetPanel<SeasonPanel>();
        // An ASSERT macro returns without a value and cannot stand in a function that returns one,
        // so this only expects. Callers check the returned panel themselves.
        EXPECT_TRUE(TabSwitcher::Switch<SeasonPanel>());
        Seconds(1);
        return season;
    }
};

// A node's number tells its chapter: done, or the points it still needs; the last node tells the
// season's end.
TEST_F(SeasonNodes, TheNumbersTooltipNamesTheChapterAndThePointsStillMissing) {
    // Ids count from 0 and titles from 1, so id 2 reads "Chapter 3". Of the 30 nodes passed below,
    // id 29 is the last and has its own texts, both open and still closed.
    const struct {
        int id;
        bool unlocked;
        int missing;
        std::string title, text;
    } cases[] = {{0, true, 0, "Chapter 1 done", "Its rewards are yours to take."},
                 {2, false, 150, "Chapter 3", "150 more season points open it."},
                 {29, true, 0, "Season complete", "Every chapter of the season is open."},
                 {29, false, 40, "The last chapter", "40 more season points open it."}};
    for (const auto& [id, unlocked, missing, title, text] : cases) {
        const auto [shownTitle, shownText] = NodeItemView::NumberTooltip(id, 30, unlocked, missing);
        EXPECT_EQ(shownTitle, title) << id;
        EXPECT_EQ(shownText, text) << id;
    }
}

// Without a running season the screen lists nothing, and shown all the same it goes back to the
// main panel at its next tick instead of reading a season.
TEST_F(SeasonNodes, WithoutASeasonTheScreenListsNothingAndLeaves) {
    // The clock is moved before the home base exists, so the panels are built in a time without a
    // season. The assertion on SeasonActive further down proves that the date really lies outside
    // one.
    engine::DateTime::SetClock(
        [] { return engine::DateTime(2020, 1, 1, engine::DateTimeKind::Utc).Ticks(); });
    MainPanel::ResetStatics();
    Instantiate("ui/frontend/home_base");
    Seconds(1);
    ASSERT_FALSE(Account::MyAccount().SeasonActive());
    auto season = TabSwitcher::GetPanel<SeasonPanel>();
    ASSERT_TRUE(season);
    ASSERT_TRUE(TabSwitcher::Switch<SeasonPanel>());
    Seconds(0.5);
    // Read after half a second, and the way back to the main panel only after two seconds more, so
    // a list that fills late would be caught in neither state but here.
    EXPECT_EQ(season->nodeList->Count(), 0);
    Seconds(2);
    EXPECT_EQ(TabSwitcher::Instance()->Switcher()->ActivePanel(), TabSwitcher::GetPanel<MainPanel>());
    // An empty function takes the place of the fixed date, so the tests that follow are not left
    // in 2020.
    engine::DateTime::SetClock({});
}

TEST_F(SeasonNodes, EachNodeShowsEveryGiftOfItsTwoRewardsAsACardWithTheGiftsIcon) {
    auto season = OpenSeason();
    ASSERT_TRUE(season);
    const auto& rows = season->nodeList->ItemControllers();
    ASSERT_GE(rows.size(), 3u);
    for (std::size_t index = 0; index < 3; ++index) {
        SCOPED_TRACE(index);
        auto row = rows[index].As<NodeItemView>();
        const BPNode* node = row->MyItem();
        ASSERT_TRUE(node);
        // Each pair ties a list of cards to the gifts it must show. The gifts go in by address, so
        // the node's own vectors are compared and not copied.
        for (const auto& [list, gifts] : {std::pair{row->basicRewards, &node->BasicRewards},
                                          std::pair{row->premiumRewards, &node->PremiumRewards}}) {
            const auto& cards = list->ItemControllers();
            // Has to stop the test on a mismatch, because the loop below uses the card's index to
            // read the gifts and would run past their end.
            ASSERT_EQ(cards.size(), gifts->size());
            for (std::size_t card = 0; card < cards.size(); ++card) {
                auto view = cards[card].As<RewardItemView>();
                EXPECT_EQ(view->itemImage->icon, GiftIcon((*gifts)[card]));
                EXPECT_TRUE(view->itemImage->GetNode()->ActiveSelf());
            }
        }
    }
}

TEST_F(SeasonNodes, OnAWideScreenTheTrackKeepsThePhonesWidthInTheMiddle) {
    auto season = OpenSeason();
    ASSERT_TRUE(season);
    auto list = season->nodeList->GetNode()->GetComponent<engine::RectTransform>();
    auto panel = season->GetNode()->GetComponent<engine::RectTransform>();
    // Kept to put the screen back at the end; the list's width on it is kept too, as the value the
    // list must return to.
    const glm::ivec2 phone = engine::Input::ScreenSize();
    const float onPhone = list->Size().x;
    engine::Input::SetScreenSize(1536, 2048);
    // The new size needs some time and then a rebuilt layout before the rectangles can be
    // measured. The same two steps follow the change back.
    Seconds(0.2);
    engine::RebuildLayout();
    EXPECT_GT(panel->Size().x, 800) << "a wide screen fitted by its height widens the screen's panels";
    // The panel is now over 800 wide while the track stays at 680, so the track cannot simply be
    // following its parent's width. The next check compares the centres, since a track of the
    // right width could still sit at one side.
    EXPECT_NEAR(list->Size().x, 680, 0.5f);
    EXPECT_NEAR(list->WorldCenter().x, panel->WorldCenter().x, 1);
    engine::Input::SetScreenSize(phone.x, phone.y);
    Seconds(0.2);
    engine::RebuildLayout();
    EXPECT_NEAR(list->Size().x, onPhone, 0.5f) << "back on the phone, it follows the screen again";
}

// A bought node runs the bars up to it over a second, then the next node offers itself; the
// premium pass asks first, and a yes buys nothing here, where the store sells it.
TEST_F(SeasonNodes, ABoughtNodeRunsTheBarsUpAndThePremiumYesBuysNothing) {
    MainPanel::ResetStatics();
    Instantiate("ui/frontend/home_base");
    Seconds(1);
    UserAccount& account = Account::MyAccount();
    ASSERT_TRUE(account.SeasonActive());
    // The gems go in before the screen is switched to, which is why the opening steps are written
    // out here instead of calling OpenSeason.
    account.Wallet->UpdateAmount(Currency::Gem(), 250, false);
    auto season = TabSwitcher::GetPanel<SeasonPanel>();
    ASSERT_TRUE(TabSwitcher::Switch<SeasonPanel>());
    Seconds(1);
    // Read before the purchase, which moves the account's counter on by one. The old value is
    // needed afterwards to find the row that was bought.
    const int next = account.NextSeasonNodeID;
    season->NotifyNodePurchase();
    EXPECT_TRUE(season->Animating());
    Seconds(0.5);
    EXPECT_TRUE(season->Animating());
    // With the 0.5 seconds before, 1.2 have passed, just beyond the second the bars take.
    Seconds(0.7);
    EXPECT_FALSE(season->Animating());
    EXPECT_EQ(account.NextSeasonNodeID, next + 1);
    // One node took 100 of the 250 gems. The same 150 is expected again after the premium pass is
    // answered with yes.
    EXPECT_EQ((*account.Wallet)[Currency::Gem()], 150);
    // The node's id serves as the row's index. Its bar must stand at its own maximum, not merely
    // have moved.
    const auto& row = season->nodeList->ItemControllers()[static_cast<std::size_t>(next)];
    EXPECT_FLOAT_EQ(row.As<NodeItemView>()->progressBar->value, row.As<NodeItemView>()->progressBar->max);

    season->OnBuyPremiumPass();
    Seconds(0.5);
    auto confirm =
        TabSwitcher::Instance() ? DialogManager::Instance().Stack().back() : engine::Ref<GenericDialog>();
    ASSERT_TRUE(confirm && confirm->yesButton);
    Tap(confirm->yesButton->GetNode());
    Seconds(0.6);
    EXPECT_FALSE(account.HasPremiumForCurrentSeason());
    // The lock must be open again after the yes, even though nothing was bought.
    EXPECT_FALSE(season->purchasingLock);
    EXPECT_EQ((*account.Wallet)[Currency::Gem()], 150);
}

}  // namespace
}  // namespace game

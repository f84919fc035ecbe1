/*
 * Buys plots of the home base with dukats and checks that wallet, plot and unlock counter change
 * together or not at all. The fixture swaps in small price and layout tables, builds a new base
 * progress on the account and saves that as the starting point. The tests then call Unlock with
 * too little money, with the exact price, on an open plot and on one not yet for sale. A relaunch
 * at the end of the first test reads back what the unlock itself saved.
 */
#include "account/account.h"
#include "account/account_fixture.h"
#include "account/user_account.h"
#include "account/wallet.h"
#include "core/currency.h"
#include "levelgen/base_tile.h"

namespace {

using game::HomeBaseTileUpgrade;
using State = game::HomeBaseTile::TileState;

/// A strip along x at y = 0: an open start tile, then plots of index 1 (20 dukats) and 2 (30).
class HomeTileUnlock : public test::AccountTest {
protected:
    void SetUp() override {
        AccountTest::SetUp();
        UseTable("base-progression", "0\n0\n1\n2\n-1\n");
        UseTable("home-tile-price", "Progression,tile price\n0,0\n1,20\n2,30\n");
        UseTable("base-hc-rewards", "x,y,hc_reward\n0,0,0\n");
        auto& account = game::Account::MyAccount();
        // The base is made anew once the tables above are in place. It gets a bare pointer to the
        // account's own counters, so unlocks are counted there.
        account.HomeBaseProgress = std::make_shared<game::HomeBaseProgress>();
        account.HomeBaseProgress->counters = &account.Counters();
        game::Account::SaveMyAccount();
    }
    static game::UserAccount& Me() { return game::Account::MyAccount(); }
    static int Dukats() { return (*Me().Wallet)[game::Currency::Dukat()]; }
    // The counter may not exist before the first unlock, and that reads as zero.
    static int Unlocks() {
        auto counter = Me().Counters().GetCounter("meta.base.tile_unlock");
        return counter ? counter->IntValue() : 0;
    }
};

TEST_F(HomeTileUnlock, AShortWalletChangesNothingAndThePricePaysForThePlotInOneSave) {
    auto& home = *Me().HomeBaseProgress;
    auto plot = home.GetTile(1, 0);
    ASSERT_EQ(plot->State, State::LOCKED);
    // One dukat short of the price of 20; the next single dukat makes it exact and leaves the
    // wallet at 0.
    Me().Wallet->AddAmount(game::Currency::Dukat(), 19);
    EXPECT_FALSE(HomeBaseTileUpgrade::Unlock(Me(), *plot));
    EXPECT_EQ(Dukats(), 19);
    EXPECT_EQ(plot->State, State::LOCKED);
    EXPECT_EQ(Unlocks(), 0);

    Me().Wallet->AddAmount(game::Currency::Dukat(), 1);
    EXPECT_TRUE(HomeBaseTileUpgrade::Unlock(Me(), *plot));
    EXPECT_EQ(Dukats(), 0);
    EXPECT_EQ(plot->State, State::LEVEL_1);
    EXPECT_EQ(home.MaxBaseProgression, 1);
    // An open plot is not sold twice.
    Me().Wallet->AddAmount(game::Currency::Dukat(), 20);
    EXPECT_FALSE(HomeBaseTileUpgrade::Unlock(Me(), *plot));
    EXPECT_EQ(Dukats(), 20);

    // Nothing else was saved after the unlock: a relaunch shows the wallet, the plot and the
    // counter as it left them.
    Me().Wallet->RemoveAmount(game::Currency::Dukat(), 20);
    // The last save before the unlock held a locked plot, so an unlock that did not save would
    // show here. The account is read through Me() again, since home and plot were taken before the
    // relaunch.
    Relaunch();
    EXPECT_EQ(Dukats(), 0);
    EXPECT_EQ(Me().HomeBaseProgress->GetTile(1, 0)->State, State::LEVEL_1);
    EXPECT_EQ(Unlocks(), 1);
}

TEST_F(HomeTileUnlock, APlotNotYetForSaleIsNotSold) {
    auto plot = Me().HomeBaseProgress->GetTile(2, 0);
    ASSERT_EQ(plot->State, State::UNDISCOVERED);
    // More than the 30 the plot costs, so the refusal can only come from its state.
    Me().Wallet->AddAmount(game::Currency::Dukat(), 100);
    EXPECT_FALSE(HomeBaseTileUpgrade::Unlock(Me(), *plot));
    EXPECT_EQ(Dukats(), 100);
    EXPECT_EQ(plot->State, State::UNDISCOVERED);
}

}  // namespace

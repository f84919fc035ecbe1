#include "flow/level/farm/farm.h"
#include "account/account_fixture.h"
#include "account/wallet.h"
#include "core/currency.h"

namespace {

using game::FarmPlots;

/// The account's crop tile, open, with four plots that ripen in four hours of the account's clock.
class Farm : public test::AccountTest {
protected:
    static constexpr int Plots = 4;
    static constexpr int Grow = 240;
    void SetUp() override {
        AccountTest::SetUp();
        auto& account = game::Account::MyAccount();
        tile = account.HomeBaseProgress->GetTile(54, 52).get();
        ASSERT_TRUE(tile);
        tile->SetTileState(game::HomeBaseTile::TileState::LEVEL_1);
    }
    static std::int32_t Now() { return FarmPlots::Minute(engine::DateTime::UtcNow()); }
    int Harvest() { return FarmPlots::Harvest(*tile, Plots, Now(), Grow); }
    game::HomeBaseTile* tile = nullptr;
};

TEST_F(Farm, EachCropPaysOnceAcrossAClockSetBackADayAndForwardAWeek) {
    // Sown at the first look, ripe four hours later and not a minute before.
    EXPECT_EQ(Harvest(), 0);
    Advance(engine::TimeSpan::FromMinutes(Grow - 1));
    EXPECT_EQ(Harvest(), 0);
    Advance(engine::TimeSpan::FromMinutes(1));
    EXPECT_EQ(Harvest(), Plots);
    EXPECT_EQ(Harvest(), 0);

    // A day back: the crops just sown wait for the clock to come round again.
    Advance(-engine::TimeSpan::FromDays(1));
    EXPECT_EQ(Harvest(), 0);
    // A week forward: every crop has ripened, once, whatever the week could have grown.
    Advance(engine::TimeSpan::FromDays(7));
    EXPECT_EQ(Harvest(), Plots);
    EXPECT_EQ(Harvest(), 0);
    // Back to the day the clock was set back from, and on again to where it was: nothing twice.
    Advance(-engine::TimeSpan::FromDays(6));
    EXPECT_EQ(Harvest(), 0);
    Advance(engine::TimeSpan::FromDays(6));
    EXPECT_EQ(Harvest(), 0);
}

TEST_F(Farm, TheSowingMinutesAreKeptWithTheTileAcrossARelaunch) {
    Harvest();
    game::Account::SaveMyAccount();
    Advance(engine::TimeSpan::FromMinutes(Grow));
    Relaunch();
    tile = game::Account::MyAccount().HomeBaseProgress->GetTile(54, 52).get();
    ASSERT_TRUE(tile->DataFarmList);
    EXPECT_EQ(tile->DataFarmList->size(), static_cast<std::size_t>(Plots));
    EXPECT_EQ(Harvest(), Plots);
}

TEST_F(Farm, StoredPlotsAreSettledAgainstTheClock) {
    const std::int32_t now = Now();
    const std::int32_t yearAhead = now + 365 * 24 * 60;
    // One plot too few, one sown an hour ahead, one a year ahead (a clock since put right), one
    // broken: the hour-ahead one waits; the missing, broken and far ones are sown now.
    tile->SaveDataList({now - Grow, now + 60, yearAhead, -3});
    const auto plots = FarmPlots::Settle(*tile, Plots + 1, now);
    EXPECT_EQ(plots, (std::vector<std::int32_t>{now - Grow, now + 60, now, now, now}));
    EXPECT_EQ(*tile->DataFarmList, plots);
    EXPECT_EQ(Harvest(), 1);
}

TEST_F(Farm, RainRipensEveryPlotOnce) {
    Harvest();
    FarmPlots::Ripen(*tile, Plots, Now(), Grow);
    EXPECT_EQ(Harvest(), Plots);
    EXPECT_EQ(Harvest(), 0);
}

TEST_F(Farm, TheMarketBuysAllTheCornAndTheBarnBringsInItsStocks) {
    auto& account = game::Account::MyAccount();
    auto& wallet = *account.Wallet;
    game::FarmManager farm;
    farm.cornPrice = 5;
    EXPECT_EQ(farm.SellCorn(account), 0);
    wallet.AddAmount(game::Currency::CropsCorn(), 12, "test");
    const int dukats = wallet[game::Currency::Dukat()];
    EXPECT_EQ(farm.SellCorn(account), 60);
    EXPECT_EQ(wallet[game::Currency::CropsCorn()], 0);
    EXPECT_EQ(wallet[game::Currency::Dukat()], dukats + 60);
    EXPECT_EQ(account.Counters().GetCounter("meta.base.corn_sold")->IntValue(), 12);

    wallet.AddAmount(game::Currency::CropsStockCorn(), 30, "test");
    wallet.AddAmount(game::Currency::CropsStockPumpkin(), 5, "test");
    EXPECT_EQ(game::FarmManager::EmptyBarn(account), 35);
    EXPECT_EQ(wallet[game::Currency::CropsStockCorn()], 0);
    EXPECT_EQ(wallet[game::Currency::CropsCorn()], 30);
    EXPECT_EQ(wallet[game::Currency::CropsPumpkin()], 5);
    EXPECT_EQ(game::FarmManager::EmptyBarn(account), 0);
}

TEST_F(Farm, TheBarnStocksCornOnTheClockOnlyWhileItAndTheFieldAreOpen) {
    auto& account = game::Account::MyAccount();
    auto& wallet = *account.Wallet;
    const auto& stock = game::Currency::CropsStockCorn();
    auto barn = account.HomeBaseProgress->GetTile(game::HomeBaseProgress::BARN_TILE_X,
                                                  game::HomeBaseProgress::BARN_TILE_Y);
    ASSERT_TRUE(barn);
    // The field alone stocks nothing.
    game::FarmManager::UpdateBarnIncome(account, *tile);
    Advance(engine::TimeSpan::FromMinutes(10));
    account.CheckForUpdates();
    EXPECT_EQ(wallet[stock], 0);

    // With the barn open, each five minutes of the clock bring in one step of corn, kept across a
    // relaunch.
    barn->SetTileState(game::HomeBaseTile::TileState::LEVEL_1);
    game::FarmManager::UpdateBarnIncome(account, *tile);
    EXPECT_EQ(account.IncomeCorn, 1);
    Relaunch();
    auto& again = game::Account::MyAccount();
    EXPECT_EQ(again.IncomeCorn, 1);
    again.CheckForUpdates();
    const int before = (*again.Wallet)[stock];
    Advance(engine::TimeSpan::FromMinutes(5));
    again.CheckForUpdates();
    EXPECT_GT((*again.Wallet)[stock], before);
}

}  // namespace

// The account's clock against a device clock that the player moves: a day's reset and its gift
// come once for each new day, whichever way the clock went before, and the energy refills from the
// moment the clock is right again.
#include "account/account_fixture.h"
#include "account/progress/counters.h"
#include "account/wallet.h"

namespace {

using game::Currency;

class AccountClock : public test::AccountTest {
protected:
    static int Gems() { return (*game::Account::MyAccount().Wallet)[Currency::Gem()]; }
    static int Energy() { return (*game::Account::MyAccount().Wallet)[Currency::Energy()]; }
    static int ClearsToday() {
        const auto* counter =
            game::Account::MyAccount().DailyCounters().GetCounter("world.normal.graveyard.completed", true);
        return counter ? counter->IntValue() : 0;
    }
    /// Saves, moves the device's clock to `utc` and launches again.
    void RelaunchAt(engine::DateTime utc) {
        ASSERT_TRUE(game::Account::SaveMyAccount());
        SetTime(utc);
        Relaunch();
    }
    const engine::DateTime today = engine::DateTime(2026, 6, 15, 12, 0, 0, engine::DateTimeKind::Utc);
};

TEST_F(AccountClock, AClockSetBackAndForwardAgainPaysTheDaysGiftAndClearsTheDayOnlyOnANewDay) {
    game::Account::MyAccount().DailyCounters().IncrementIntCounter("world.normal.graveyard.completed", 2);
    ASSERT_EQ(Gems(), 25) << "the first day's gift";
    const struct {
        engine::DateTime clock;
        int gems, clears;
    } launches[] = {
        {today.AddDays(-1), 25, 2}, {today, 25, 2}, {today.AddDays(-3), 25, 2}, {today.AddMinutes(90), 25, 2},
        {today.AddDays(1), 50, 0},  {today, 50, 0}, {today.AddDays(1), 50, 0},  {today.AddDays(2), 75, 0},
    };
    for (const auto& [clock, gems, clears] : launches) {
        RelaunchAt(clock);
        SCOPED_TRACE(clock.ToIsoString());
        EXPECT_EQ(Gems(), gems);
        EXPECT_EQ(ClearsToday(), clears);
    }
}

TEST_F(AccountClock, AfterALaunchTenYearsAheadTheEnergyRefillsOnceTheClockIsRight) {
    auto& account = game::Account::MyAccount();
    account.Wallet->UpdateAmount(Currency::Energy(), 10, false);
    RelaunchAt(today.AddYears(10));
    ASSERT_EQ(Energy(), 50) << "ten years refill it all";
    const int gems = Gems();
    game::Account::MyAccount().Wallet->UpdateAmount(Currency::Energy(), 10, false);
    RelaunchAt(today);
    EXPECT_EQ(Energy(), 10);
    EXPECT_EQ(Gems(), gems) << "going back pays nothing";
    Advance(engine::TimeSpan(0, 30, 0));
    game::Account::MyAccount().CheckForUpdates();
    EXPECT_EQ(Energy(), 16) << "a step each five minutes from the launch";
    EXPECT_LE(game::Account::MyAccount().GetTimeLeft(0), engine::TimeSpan::FromMinutes(34 * 5));
    // The days go on from the right date, not from ten years ahead.
    RelaunchAt(today.AddDays(1));
    EXPECT_EQ(Gems(), gems + 25);
}

}  // namespace

/*
 * Sets amounts in the account's wallet, changes them through the call under test, then reads back
 * the wallet, its change events, the counters or the analytics reports. The fixture takes the
 * wallet from MyAccount() after the base set-up and empties the reports. Stored JSON goes through
 * the same limits, and passing time reaches the wallet through CheckForUpdates(). The last test
 * needs no account and checks money arithmetic and currency lookup.
 */
#include "account/account_fixture.h"
#include "services/analytics.h"

namespace {

using game::Currency;

class WalletTest : public test::AccountTest {
protected:
    void SetUp() override {
        AccountTest::SetUp();
        account = &game::Account::MyAccount();
        wallet = account->Wallet.get();
        game::AnalyticsManager::Clear();
    }
    // A counter that comes back null reads as 0, so an expected 0 cannot tell a missing counter
    // from an empty one.
    int Counter(const std::string& tag) {
        auto* counter = account->Counters().GetCounter(tag, true);
        return counter ? counter->IntValue() : 0;
    }
    game::UserAccount* account = nullptr;
    game::Wallet* wallet = nullptr;
};

TEST_F(WalletTest, ChangesStayWithinZeroAndTheLimit) {
    std::vector<int> events;
    auto subscription =
        wallet->OnAmountChange.Subscribe([&](const Currency&, int amount) { events.push_back(amount); });
    wallet->UpdateAmount(Currency::Energy(), 48, false);
    events.clear();
    // 48 + 5 stops at the limit of 50, so only 2 count as earned. The second 5 finds no room and
    // raises no event, which leaves the single 50.
    wallet->AddAmount(Currency::Energy(), 5);
    EXPECT_EQ((*wallet)[Currency::Energy()], 50);
    EXPECT_EQ(Counter("wallet.energy.earned"), 2);
    wallet->AddAmount(Currency::Energy(), 5);
    EXPECT_EQ(events, std::vector<int>{50});

    wallet->UpdateAmount(Currency::Energy(), 80, false);
    EXPECT_EQ((*wallet)[Currency::Energy()], 50);
    wallet->UpdateAmount(Currency::Gem(), -5, false);
    EXPECT_EQ((*wallet)[Currency::Gem()], 0);
}

TEST_F(WalletTest, PayingAndRemovingNeverGoBelowZero) {
    int sounds = 0;
    game::Wallet::PlaySpentMoney = [&] { ++sounds; };
    wallet->UpdateAmount(Currency::Gem(), 20, false);
    // Only the 20 that are there can go, so 20 are counted as spent, not 30.
    wallet->AddAmount(Currency::Gem(), -30);
    EXPECT_EQ((*wallet)[Currency::Gem()], 0);
    EXPECT_EQ(Counter("wallet.gem.spent"), 20);
    EXPECT_EQ(sounds, 1);

    wallet->UpdateAmount(Currency::Gem(), 99, false);
    EXPECT_FALSE(wallet->PayAmount(Currency::Gem(), 100));
    EXPECT_EQ((*wallet)[Currency::Gem()], 99);
    EXPECT_TRUE(wallet->PayAmount(Currency::Gem(), 99, "shop"));
    EXPECT_EQ((*wallet)[Currency::Gem()], 0);
    // The hook is static and refers to the local sounds, so it is cleared before the ASSERT that
    // could leave the test early.
    game::Wallet::PlaySpentMoney = nullptr;
    auto reports = game::AnalyticsManager::RecentReports();
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back()["amount"], -99);
    EXPECT_EQ(reports.back()["source"], "shop");
}

TEST_F(WalletTest, AnUnlimitedCurrencyStopsAtTheLargestAmount) {
    wallet->UpdateAmount(Currency::Dukat(), 2'147'483'000, false);
    // The sum, 4'147'483'000, does not fit a 32-bit int and has to stop at the largest one instead
    // of wrapping to a negative amount.
    wallet->AddAmount(Currency::Dukat(), 2'000'000'000, "chest");
    EXPECT_EQ((*wallet)[Currency::Dukat()], 2'147'483'647);
    wallet->AddAmount(Currency::Dukat(), 5);
    EXPECT_EQ((*wallet)[Currency::Dukat()], 2'147'483'647);
    // Removing a negative amount adds it, and the second call must push neither the gems nor their
    // counter past the largest int.
    wallet->RemoveAmount(Currency::Gem(), -2'147'483'647);
    wallet->RemoveAmount(Currency::Gem(), -2'147'483'647);
    EXPECT_EQ((*wallet)[Currency::Gem()], 2'147'483'647);
    EXPECT_EQ(Counter("wallet.gem.earned"), 2'147'483'647);
}

TEST_F(WalletTest, ATrackedUpdateCountsEnergySpentInTheSession) {
    wallet->UpdateAmount(Currency::Energy(), 30, false);
    wallet->UpdateAmount(Currency::Energy(), 20, true);
    EXPECT_EQ(Counter("wallet.energy.spent"), 10);
    EXPECT_EQ(account->UserHistory->EnergySpentInSession, 10);
}

TEST_F(WalletTest, TheStoredFormIsLimitedAndToleratesGaps) {
    // Amounts out of range are pulled to the nearest limit, a missing currency reads as 0 and an
    // unknown key is passed over; only a wrong JSON type throws.
    auto read =
        game::Wallet::FromJson(game::Json{{"energy", 75}, {"gem", 1e300}, {"dukat", -4}, {"unknown", 3}});
    EXPECT_EQ((*read)[Currency::Energy()], 50);
    EXPECT_EQ((*read)[Currency::Gem()], 2'147'483'647);
    EXPECT_EQ((*read)[Currency::Dukat()], 0);
    EXPECT_EQ((*read)[Currency::ZBD()], 0);
    EXPECT_THROW(game::Wallet::FromJson(game::Json{{"gem", "many"}}), engine::FormatError);
    EXPECT_THROW(game::Wallet::FromJson(game::Json::array()), engine::FormatError);
}

TEST_F(WalletTest, TheFixedStepsRefillEnergyAndCropStocksWithinLimits) {
    wallet->UpdateAmount(Currency::Energy(), 10, false);
    wallet->UpdateAmount(Currency::CropsStockCorn(), 190, false);
    account->IncomeCorn = 1;
    account->IncomeTomato = 2'000'000;
    Advance(engine::TimeSpan(0, 12, 0));
    account->CheckForUpdates();
    EXPECT_EQ((*wallet)[Currency::Energy()], 12);
    EXPECT_EQ((*wallet)[Currency::CropsStockCorn()], 200);
    EXPECT_EQ((*wallet)[Currency::CropsStockTomato()], 200);
    // This wait is too short for another step, so energy stays at 12.
    Advance(engine::TimeSpan(0, 4, 0));
    account->CheckForUpdates();
    EXPECT_EQ((*wallet)[Currency::Energy()], 12);
    // A very long absence: the income is worked out wide and stops at the largest amount.
    Advance(engine::TimeSpan(3000, 0, 0, 0));
    account->CheckForUpdates();
    EXPECT_EQ((*wallet)[Currency::Energy()], 50);
    EXPECT_EQ((*wallet)[Currency::CropsStockTomato()], 200);
}

TEST(MoneyAmount, ArithmeticAndComparison) {
    auto seven = game::MoneyAmount::For(7, Currency::Dukat());
    EXPECT_EQ((seven / 2).Amount(), 3);
    // Division drops the fraction towards zero: -7 / 2 gives -3, not -4.
    EXPECT_EQ((-seven / 2).Amount(), -3);
    EXPECT_THROW(seven / 0, engine::Error);
    EXPECT_THROW((void)seven.CompareTo(game::MoneyAmount::For(1, Currency::Gem())), engine::Error);
    EXPECT_TRUE(seven > game::MoneyAmount::For(6, Currency::Dukat()));
    EXPECT_EQ(game::Currency::GetByKey("Gem"), nullptr);
    EXPECT_EQ(game::Currency::AllCurrencies()[10].Key, "zbd");
    EXPECT_EQ(game::Currency::GetByKey(static_cast<game::CurrencyID>(11)), nullptr);
    EXPECT_EQ(game::MoneyAmount().CurrencyKey(), "dukat");
    EXPECT_EQ(Currency::ZBD().ToMoney(-1200), game::MoneyAmount::For(-1200, game::CurrencyID::ZDB));
}

}  // namespace

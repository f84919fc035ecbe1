/*
 * Checks the ad limits, ad blockers and owned products that an account keeps as JSON. The tests
 * pass the account to static rule functions, then look at the answers and at the JSON left behind.
 * Time stands still in the fixture until Advance moves it, so the remaining hours can be compared
 * exactly.
 */
#include "account/monetisation/ad_rules.h"
#include "account/account_fixture.h"

namespace {

using namespace game;

class AdLimits : public test::AccountTest {
protected:
    void SetUp() override {
        AccountTest::SetUp();
        account = &Account::MyAccount();
    }
    UserAccount* account = nullptr;
};

TEST_F(AdLimits, ALimitedPlacementCountsWatchesUntilTheNextDay) {
    EXPECT_EQ(AdWatchLimits::TimeTillNextAdReset(*account, "dailyreward"), engine::TimeSpan());
    EXPECT_TRUE(AdWatchLimits::CanWatchAd(*account, "dailyreward"));
    // One watch uses up this placement's allowance. The wait goes from zero, with nothing watched,
    // to the 12 hours between the fixture's clock and the next reset.
    AdWatchLimits::AdWatched(*account, "dailyreward");
    EXPECT_FALSE(AdWatchLimits::CanWatchAd(*account, "dailyreward"));
    EXPECT_EQ(AdWatchLimits::TimeTillNextAdReset(*account, "dailyreward"), engine::TimeSpan::FromHours(12));
    for (int i = 0; i < 5; ++i)
        AdWatchLimits::AdWatched(*account, "revive");
    EXPECT_TRUE(AdWatchLimits::CanWatchAd(*account, "revive")) << "a placement without a limit";

    Advance(engine::TimeSpan::FromHours(13));
    // Thirteen hours is one more than was left. The check already passes before CheckForUpdates
    // has run, so it takes the elapsed time into account itself; the update then sets the stored
    // count back to 0.
    EXPECT_TRUE(AdWatchLimits::CanWatchAd(*account, "dailyreward"));
    account->CheckForUpdates();
    EXPECT_EQ(account->UserAdWatchLimiters["dailyreward"]["count"], 0);
    ASSERT_TRUE(Account::SaveMyAccount());
    Relaunch();
    EXPECT_TRUE(AdWatchLimits::CanWatchAd(Account::MyAccount(), "dailyreward"));
}

TEST_F(AdLimits, StoredRecordsOfTheWrongKindLimitNothing) {
    for (const Json& record :
         {Json{{"dailyreward", 3}}, Json{{"dailyreward", {{"count", "x"}}}}, Json::array()}) {
        account->UserAdWatchLimiters = record;
        EXPECT_TRUE(AdWatchLimits::CanWatchAd(*account, "dailyreward")) << record;
        AdWatchLimits::CheckForResets(*account);
        // Recording a watch has to work on top of the unusable record and leave a usable one,
        // since the next check must count that watch and refuse.
        AdWatchLimits::AdWatched(*account, "dailyreward");
        EXPECT_FALSE(AdWatchLimits::CanWatchAd(*account, "dailyreward")) << record;
    }
}

TEST_F(AdLimits, BlockersAndOwnedProducts) {
    EXPECT_TRUE(AdRules::ShowInterstitial(*account));
    AdRules::SetRewardedOff(*account, "dukat_pack1");
    // The repeated call must not add a second entry, because the list is expected to hold the
    // product once.
    AdRules::SetRewardedOff(*account, "dukat_pack1");
    EXPECT_FALSE(AdRules::ShowRewarded(*account));
    EXPECT_TRUE(AdRules::ShowInterstitial(*account));
    EXPECT_EQ(account->UserAdRule["rewardedBlockers"].size(), 1u);

    EXPECT_FALSE(GameProducts::IsOwned(*account, "vip"));
    GameProducts::MarkPurchased(*account, "vip");
    EXPECT_TRUE(GameProducts::IsOwned(*account, "vip"));
    // A purchase count also makes a product owned, but it has to be above zero: 2 does, 0 does
    // not.
    account->GameProductManager = Json{{"purchaseCounts", {{"old", 2}, {"never", 0}}}};
    EXPECT_TRUE(GameProducts::IsOwned(*account, "old"));
    EXPECT_FALSE(GameProducts::IsOwned(*account, "never"));
}

}  // namespace

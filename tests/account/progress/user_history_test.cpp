/*
 * Checks the record of how an account is played: sessions and their length, days played, daily
 * cinemas, and visits to the home base and the shops. Sessions depend on the length of the pause
 * between SessionEnd and the next CheckForSessionStart. Visits are pairs of enter and leave calls;
 * what happens between them is collected and sent as an analytics report on leaving. The tests
 * move the clock by hand and clear the old reports just before the call they look at.
 */
#include "account/progress/user_history.h"
#include "account/account_fixture.h"
#include "services/analytics.h"

namespace {

class History : public test::AccountTest {
protected:
    void SetUp() override {
        AccountTest::SetUp();
        account = &game::Account::MyAccount();
        history = account->UserHistory.get();
    }
    // Returns -1 when the counter has no value yet, which tells "no time recorded" apart from a
    // recorded time of 0.
    float SessionTime() {
        auto* counter = account->Counters().GetCounter("sessions-time-sum", true);
        return counter ? counter->FloatValue() : -1;
    }
    // Both pointers belong to the account that was current in SetUp. After a Relaunch the history
    // has to be fetched again, as the cinema test does.
    game::UserAccount* account = nullptr;
    game::UserHistory* history = nullptr;
};

TEST_F(History, AFreshAccountStartsASessionAtOnce) {
    history->CheckForSessionStart();
    EXPECT_EQ(history->SessionsCount(), 1);
    EXPECT_EQ(history->TotalDaysPlayed(), 1);
}

TEST_F(History, APauseBeforeAnySessionCountsNoTime) {
    history->SessionEnd();
    EXPECT_EQ(SessionTime(), -1);
    // The pause still sets the end time. One minute later that counts as a short break, so no
    // session is started and the count stays at 0.
    EXPECT_EQ(history->LastSessionEndTime, engine::DateTime::Now());
    Advance(engine::TimeSpan(0, 1, 0));
    history->CheckForSessionStart();
    EXPECT_EQ(history->SessionsCount(), 0);
}

TEST_F(History, ShortPausesContinueTheSessionAndLongOnesStartAnother) {
    history->CheckForSessionStart();
    Advance(engine::TimeSpan(0, 2, 0));
    history->SessionEnd();
    EXPECT_EQ(SessionTime(), 120);
    Advance(engine::TimeSpan(0, 3, 0));
    history->CheckForSessionStart();
    EXPECT_EQ(history->SessionsCount(), 1);
    Advance(engine::TimeSpan(0, 1, 0));
    history->SessionEnd();
    // Ending again adds the time since the session began, with the pause included: 2 + 3 + 1
    // minutes are 360 seconds, on top of the 120 added before.
    EXPECT_EQ(SessionTime(), 120 + 360);
    history->EnergySpentInSession = 7;
    // Six minutes is long enough to start a new session, where three was not. The new session
    // clears the energy spent but falls on the same day, so the days played stay at 1.
    Advance(engine::TimeSpan(0, 6, 0));
    history->CheckForSessionStart();
    EXPECT_EQ(history->SessionsCount(), 2);
    EXPECT_EQ(history->TotalDaysPlayed(), 1);
    EXPECT_EQ(history->EnergySpentInSession, 0);
}

TEST_F(History, DailyCinemasRestartOnANewDay) {
    // Three claims are allowed in a day, and the check before each one must still pass.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(history->CanClaimDailyCinema());
        history->DailyCinemaClaimed();
    }
    EXPECT_FALSE(history->CanClaimDailyCinema());
    ASSERT_TRUE(game::Account::SaveMyAccount());
    Advance(engine::TimeSpan(1, 0, 0, 0));
    Relaunch();
    auto& loaded = *game::Account::MyAccount().UserHistory;
    // The count was saved as 3, so it is loading on a later day that brings it back to 0.
    EXPECT_EQ(loaded.DailyCinemasPlayedToday, 0);
    EXPECT_TRUE(loaded.CanClaimDailyCinema());
}

TEST_F(History, LeavingTheHomeBaseReportsTheStayWithTheTilesUnlockedInItAndForgetsHowPlayStarts) {
    history->UnlockedTile("tile_from_before");
    // Entering starts a new list, so the tile unlocked before it is missing from the report. A
    // tile unlocked twice during the stay is listed once.
    history->HomeBaseEntered();
    history->PlayStart = game::PlayStartType::BUTTON;
    history->UnlockedTile("tile_3_4");
    history->UnlockedTile("tile_5_4");
    history->UnlockedTile("tile_3_4");
    Advance(engine::TimeSpan(0, 1, 30));
    game::AnalyticsManager::Clear();
    history->HomeBaseLeft();
    // Leaving sends the play start first and then resets it: the report has BUTTON, the history
    // has NONE.
    EXPECT_EQ(history->PlayStart, game::PlayStartType::NONE);
    const auto reports = game::AnalyticsManager::RecentReports();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0]["event"], "homebase_left");
    EXPECT_EQ(reports[0]["seconds"], 90.0);
    EXPECT_EQ(reports[0]["play_start"], static_cast<int>(game::PlayStartType::BUTTON));
    EXPECT_EQ(reports[0]["unlocked_tiles"], nlohmann::json::array({"tile_3_4", "tile_5_4"}));
    EXPECT_EQ(reports[1]["event"], "ftue_event");
}

TEST_F(History, AShopVisitIsReportedWithWhatWasBoughtInItAndTheNextVisitStartsClean) {
    history->EquipmentShopEntered();
    history->DukatsBought("dukats_small");
    history->SkinBought("survivor-camo");
    history->IncreamentChestsBought("Rare");
    history->GemsBought("product1");
    // Reports from entering and buying are removed, so the single report left must come from
    // leaving the shop.
    game::AnalyticsManager::Clear();
    history->EquipmentShopLeft();
    auto reports = game::AnalyticsManager::RecentReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0]["event"], "equipment_shop");
    EXPECT_EQ(reports[0]["dukats"], "dukats_small");
    EXPECT_EQ(reports[0]["skin"], "survivor-camo");
    EXPECT_EQ(reports[0]["chests_bought"], 1);
    EXPECT_EQ(reports[0]["last_chest_type"], "Rare");
    EXPECT_FALSE(history->EquipmentShopOccupied());

    // Entering is what clears the purchases of the last visit.
    history->EquipmentShopEntered();
    EXPECT_EQ(history->ChestsBoughtInShop, 0);
    EXPECT_EQ(history->LastBoughtDukats, "");
    EXPECT_TRUE(history->EquipmentShopVisited);

    // The talent shop reports the gems bought during its visit, and only those.
    history->EquipmentShopLeft();
    history->TalentShopEntered();
    history->GemsBought("product2");
    game::AnalyticsManager::Clear();
    history->TalentShopLeft();
    // This purchase falls between two visits. The second entry clears it, so the last report has
    // an empty gems text and not "product4".
    history->GemsBought("product4");
    history->TalentShopEntered();
    history->TalentShopLeft();
    reports = game::AnalyticsManager::RecentReports();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0]["event"], "talent_shop");
    EXPECT_EQ(reports[0]["gems"], "product2");
    EXPECT_EQ(reports[1]["gems"], "") << "bought before the visit";
}

TEST_F(History, TheStoredFormNeedsItsTimes) {
    auto json = history->ToJson();
    json.erase("lastSessionEndTime");
    // A record with other properties but no session end time is refused, unlike the empty object
    // below, which is read as a fresh history that starts now.
    EXPECT_THROW(game::UserHistory::FromJson(json), engine::KeyError);
    json = history->ToJson();
    json.erase("lastDailyCinemaPlayed");
    // Without its own property, the cinema time is taken from this separately stored text.
    game::UserData::SetString("last_pressed_earn_gems", "2026-06-15T08:00:00.0000000");
    EXPECT_EQ(game::UserHistory::FromJson(json)->LastDailyCinemaPlayed,
              engine::DateTime(2026, 6, 15, 8, 0, 0));
    EXPECT_EQ(game::UserHistory::FromJson(game::Json::object())->FirstStartTime, engine::DateTime::Now());
}

}  // namespace

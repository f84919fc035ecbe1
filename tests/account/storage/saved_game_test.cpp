/*
 * Covers the saved run and the watchdog for slow operations. A run is stored as one record with
 * its session, tracker, versions and time; loading gives either the whole run or null with one
 * logged error, and clearing can hand the tracker over to the account's history. The watchdog
 * tests use real time, with wide margins between the sleeps and the limits.
 */
#include "account/storage/saved_game.h"
#include "account/account_fixture.h"
#include "account/storage/operation_watchdog.h"

#include <atomic>
#include <thread>

namespace {

using game::Json;
using game::SavedGame;

class SavedRun : public test::AccountTest {};

TEST_F(SavedRun, ARunSurvivesARelaunch) {
    SavedGame::Save(Json{{"stage", 3}}, Json{{"worldTag", "desert"}});
    Relaunch();
    auto loaded = SavedGame::Load(game::UserData::GetJSON(SavedGame::DefaultKey));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->Session["stage"], 3);
    EXPECT_EQ(loaded->Tracker["worldTag"], "desert");
    // An exact match, so the clock has to give the same time before and after the relaunch.
    EXPECT_EQ(loaded->Timestamp, engine::DateTime::UtcNow());
    SavedGame::ClearDefaultSession();
    // Looks at the saved state under the protected name, so the clearing must have been saved too.
    EXPECT_FALSE(store->Saved("account.savedSession_[P]"));
}

TEST_F(SavedRun, ClearingKeepsTheTrackerOfTheRunInTheHistory) {
    auto& history = *game::Account::MyAccount().UserHistory;
    const Json tracker{{"worldTag", "desert"}, {"done", true}};
    SavedGame::Save(Json{{"stage", 3}}, Json{{"worldTag", "desert"}});
    SavedGame::ClearDefaultSession(tracker);
    EXPECT_FALSE(game::UserData::GetJSON(SavedGame::DefaultKey));
    EXPECT_EQ(history.GameSessionTracker, tracker);
    SavedGame::Save(Json{{"stage", 0}}, Json{{"worldTag", "camp"}});
    // Called without a tracker, clearing removes the run but does not overwrite the history with
    // an empty one.
    SavedGame::ClearDefaultSession();
    EXPECT_FALSE(game::UserData::GetJSON(SavedGame::DefaultKey));
    EXPECT_EQ(history.GameSessionTracker, tracker) << "without a run in progress the last tracker stays";
}

TEST_F(SavedRun, RecordsThatCannotBeResumedGiveNone) {
    // A good record to start from. Each case damages one member of a fresh copy, so the message
    // can come from that member alone.
    auto record = *SavedGame::Save(Json::object(), Json::object(), "")->jsonData;
    const struct {
        const char* key;
        Json value;
        const char* message;
    } cases[] = {{"generatorVersion", 1, "Generator version mistmatch, can't load save."},
                 {"dataVersion", 2, "Data version mistmatch, can't load save."},
                 {"saveVersion", "1", "Failed to parse saved game"},
                 {"tracker", nullptr, "no readable tracker"},
                 {"tracker", Json::array(), "no readable tracker"},
                 {"timestamp", 5, "Failed to parse saved game"}};
    for (const auto& [key, value, message] : cases) {
        auto damaged = record;
        damaged[key] = value;
        test::ExpectLoggedError expected(message);
        EXPECT_EQ(SavedGame::Load(damaged), nullptr) << key;
        EXPECT_EQ(expected.Count(), 1) << key;
    }
    // No stored record is the normal state without a run, unlike a damaged one.
    EXPECT_EQ(SavedGame::Load(std::nullopt), nullptr);
}

TEST(OperationWatchdog, ReportsOnlyAnOperationThatOutlastsItsTime) {
    // Atomic because the callback runs while this thread sleeps, so on another one. It is declared
    // before the watchdogs that refer to it and outlives them.
    std::atomic<int> calls = 0;
    {
        game::OperationWatchdog watchdog("quick", 2, [&] { ++calls; });
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_EQ(calls, 0);
    test::ExpectLoggedError expected("[WATCHDOG] Operation 'slow' timed out (>0.3s)");
    {
        game::OperationWatchdog watchdog("slow", 0.3f, [&] { ++calls; });
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
    }
    // The limit of 0.3 s passes twice within the 700 ms, yet the report comes once.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(expected.Count(), 1);
    test::ExpectLoggedError immediate("[WATCHDOG] Operation 'none' timed out (>0s)");
    // A limit of zero reports at once instead of switching the watchdog off.
    game::OperationWatchdog zero("none", 0, [&] { ++calls; });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    zero.Dispose();
    EXPECT_EQ(calls, 2);
}

}  // namespace

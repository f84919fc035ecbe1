// The analytics file: what is reported before the player answers the consent question waits,
// and the answer writes it in order or drops it.
#include "services/analytics.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace game {
namespace {

// Each test gets its own folder, named after the running test, so tests in separate processes
// don't read each other's log. The manager is reached through static calls, so whatever one test
// leaves in it would carry over to the next unless TearDown clears it.
class AnalyticsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("deadacre-analytics-" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        AnalyticsManager::SetFolder(folder);
    }
    void TearDown() override {
        AnalyticsManager::SetFolder({});
        AnalyticsManager::Clear();
        std::filesystem::remove_all(folder);
    }
    /// The events of the file's lines, in order.
    std::vector<std::string> Written() const {
        std::vector<std::string> events;
        // Before anything is written there may be no file. The stream then fails to open, the loop
        // ends at once and the result is empty, which the first test relies on.
        std::ifstream file(folder / "analytics.log");
        for (std::string line; std::getline(file, line);)
            events.push_back(nlohmann::json::parse(line)["event"]);
        return events;
    }
    std::filesystem::path folder;
};

TEST_F(AnalyticsFileTest, NothingIsWrittenBeforeTheAnswerAndAnApprovalWritesWhatWaitedInOrder) {
    AnalyticsManager::Report("equipment_change", {});
    AnalyticsManager::EV_LoadingScreen("lock_and_loading");
    EXPECT_TRUE(Written().empty());
    EXPECT_FALSE(AnalyticsManager::HasConsent());
    AnalyticsManager::EV_GDPRValidated(true);
    AnalyticsManager::EV_LoadingScreen("loading_screen");
    // The two early reports come first, then the answer itself, then the report made after it.
    EXPECT_EQ(Written(), (std::vector<std::string>{"equipment_change", "LoadingScreen", "GDPRValidated",
                                                   "LoadingScreen"}));
}

TEST_F(AnalyticsFileTest, ARefusalDropsWhatWaitedAndIsTheLastReportWritten) {
    AnalyticsManager::Report("equipment_change", {});
    AnalyticsManager::EV_GDPRValidated(false);
    AnalyticsManager::EV_LoadingScreen("loading_screen");
    // The answer is still recorded, but neither the report before it nor the one after it is.
    EXPECT_EQ(Written(), std::vector<std::string>{"GDPRValidated"});
}

TEST_F(AnalyticsFileTest, AnEarlierAnswerReadAtStartReleasesOrDropsWhatCameBefore) {
    for (const bool given : {true, false}) {
        // Run by hand so that each answer starts from an empty folder and a cleared manager. The
        // framework also calls both around the whole test, so they must bear being repeated.
        SetUp();
        AnalyticsManager::Report("equipment_change", {});
        AnalyticsManager::SetConsent(given);
        AnalyticsManager::Report("StageStart", {});
        const std::vector<std::string> expected =
            given ? std::vector<std::string>{"equipment_change", "StageStart"} : std::vector<std::string>{};
        EXPECT_EQ(Written(), expected) << given;
        TearDown();
    }
}

}  // namespace
}  // namespace game

// Where a player finds the log: a development run writes it into the data folder and keeps the
// run before it beside it; a player's run writes none.
#include "support/program.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <thread>

namespace {

namespace fs = std::filesystem;

/// Starts the game, lets it run until its store is open (its write-ahead log is there), and quits
/// it as a desktop would.
test::Ended PlayBriefly(const fs::path& data, std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {"--data-dir", data.string()});
    test::Program game(DEADACRE_PROGRAM, arguments);
    for (int waited = 0; waited < 1200 && !fs::exists(data / "settings.db-wal"); ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    game.Signal(SIGTERM);
    return game.Wait();
}

TEST(LogFile, ADevelopmentRunWritesItIntoTheDataFolderAndKeepsTheLastRunBesideIt) {
    test::TempFolder data;
    ASSERT_EQ(PlayBriefly(data.path, {"--development"}).status, 0);
    const std::string first = test::FileText(data.path / "deadacre.log");
    EXPECT_NE(first.find("info: deadacre: the game ends after"), std::string::npos) << first;
    ASSERT_EQ(PlayBriefly(data.path, {"--development"}).status, 0);
    EXPECT_EQ(test::FileText(data.path / "deadacre.last.log"), first);
    EXPECT_NE(test::FileText(data.path / "deadacre.log").find("info: deadacre: content from"),
              std::string::npos);
}

TEST(LogFile, APlayersRunWritesNoLog) {
    test::TempFolder data;
    const auto ended = PlayBriefly(data.path, {});
    EXPECT_EQ(ended.status, 0);
    EXPECT_FALSE(fs::exists(data.path / "deadacre.log"));
    EXPECT_EQ(ended.err.find("info: deadacre:"), std::string::npos) << ended.err;
}

}  // namespace

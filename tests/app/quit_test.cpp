// The program quit by the signals that a desktop sends it: each one quits as closing the window
// does, saving the account first.
#include "platform/store/sqlite_settings_store.h"
#include "support/program.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <thread>

namespace {

namespace fs = std::filesystem;

TEST(Quit, TerminatingOrClosingTheTerminalQuitsAndSavesFirst) {
    for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(signal);
        test::TempFolder data;
        test::Program game(DEADACRE_PROGRAM, {"--data-dir", data.path.string()});
        // The store is open, and so the game listens for signals, while its write-ahead log is there.
        for (int waited = 0; waited < 1200 && !fs::exists(data.path / "settings.db-wal"); ++waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ASSERT_TRUE(fs::exists(data.path / "settings.db-wal"));
        game.Signal(signal);
        const auto ended = game.Wait();
        EXPECT_EQ(ended.signal, 0) << ended.err;
        EXPECT_EQ(ended.status, 0) << ended.err;
        platform::SqliteSettingsStore store(data.path);
        const auto keys = store.Keys();
        EXPECT_TRUE(std::any_of(keys.begin(), keys.end(),
                                [](const auto& key) { return key.starts_with("userAccount"); }));
    }
}

}  // namespace

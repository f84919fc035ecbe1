// The data folder the game keeps the player's store in: a store that the game would have to reset
// without a backup, which it leaves as it is and does not start on.
#include "platform/store/sqlite_settings_store.h"
#include "support/program.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(DataFolder, ANewerStoreWithoutRoomForItsBackupIsKeptAndTheGameDoesNotStart) {
    test::TempFolder folder;
    const fs::path data = folder.path / "data";
    const std::string account = R"({"Wallet": {"gem": 4321}})";
    {
        platform::SqliteSettingsStore store(data);
        store.Set("dataVersion", 99);
        store.Set("userAccount", account);
        ASSERT_TRUE(store.Save());
    }
    std::ofstream(data / "backups") << "a file where the backups would go\n";
    // Before the refusal it would have started and played on: a minute is ample to refuse.
    const auto ended =
        test::Program(DEADACRE_PROGRAM, {"--data-dir", data.string()}).Wait(std::chrono::seconds(60));
    EXPECT_EQ(ended.status, 1) << ended.err;
    EXPECT_NE(ended.err.find("deadacre: The stored settings are of data version 99"), std::string::npos)
        << ended.err;
    platform::SqliteSettingsStore store(data);
    EXPECT_EQ(store.Get("dataVersion"), engine::StoredValue(99));
    EXPECT_EQ(store.Get("userAccount"), engine::StoredValue(account));
}

}  // namespace

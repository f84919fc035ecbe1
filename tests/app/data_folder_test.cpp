// The data folder the game keeps the player's store in: where it is by default, and a store that
// the game would have to reset without a backup, which it leaves as it is and does not start on.
#include "app/options.h"
#include "platform/store/sqlite_settings_store.h"
#include "support/program.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

/// Sets an environment variable until the end of its scope.
class Setting {
public:
    Setting(const char* name, std::optional<std::string> value) : name(name) {
        if (const char* was = std::getenv(name)) previous = was;
        Put(value);
    }
    ~Setting() { Put(previous); }
    Setting(const Setting&) = delete;
    Setting& operator=(const Setting&) = delete;

private:
    void Put(const std::optional<std::string>& value) {
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    const char* name;
    std::optional<std::string> previous;
};

TEST(DataFolder, OnlyAnAbsoluteDataHomeIsTaken) {
    const Setting home("HOME", "/home/ada");
    const struct {
        std::optional<std::string> dataHome;
        std::string folder;
    } cases[] = {
        {std::nullopt, "/home/ada/.local/share/deadacre"},
        {"", "/home/ada/.local/share/deadacre"},
        {"/data/ada", "/data/ada/deadacre"},
        {"relative/share", "/home/ada/.local/share/deadacre"},
        {"./share", "/home/ada/.local/share/deadacre"},
    };
    for (const auto& [dataHome, folder] : cases) {
        const Setting setting("XDG_DATA_HOME", dataHome);
        EXPECT_EQ(app::DefaultDataDir(), folder) << dataHome.value_or("(unset)");
    }
}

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

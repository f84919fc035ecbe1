// The play-test tool as a developer runs it: it plays only scripts it can read, and empties only
// data folders that are its own and that no running game holds.
#include "platform/store/sqlite_settings_store.h"
#include "support/program.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

struct Playtest {
    test::TempFolder folder;
    fs::path script = folder.path / "short.play";
    fs::path data = folder.path / "data";

    Playtest() {
        fs::create_directories(data);
        std::ofstream(script) << "wait 0.1\n";
    }
    test::Ended Run(std::vector<std::string> arguments) const {
        arguments.insert(arguments.begin(), {"--out", folder.path.string(), "--data-dir", data.string()});
        return test::Run(PLAYTEST_PROGRAM, arguments);
    }
};

TEST(Playtest, AScriptThatCannotBeReadFails) {
    Playtest tool;
    for (const fs::path& script : {tool.folder.path, tool.folder.path / "missing.play"}) {
        const auto ended = tool.Run({script.string()});
        EXPECT_EQ(ended.status, 2) << script;
        EXPECT_NE(ended.err.find("playtest: cannot read the script " + script.string()), std::string::npos)
            << ended.err;
    }
}

TEST(Playtest, EmptiesItsOwnDataFolderAndRefusesAnotherUnlessToldToReplaceIt) {
    Playtest tool;
    std::ofstream(tool.data / "settings.db") << "a player's progress";
    auto ended = tool.Run({tool.script.string()});
    EXPECT_EQ(ended.status, 2);
    EXPECT_NE(ended.err.find("holds files that playtest did not make; pass --replace to empty it anyway"),
              std::string::npos)
        << ended.err;
    EXPECT_EQ(test::FileText(tool.data / "settings.db"), "a player's progress");

    ended = tool.Run({"--replace", tool.script.string()});
    EXPECT_EQ(ended.status, 0) << ended.err;
    EXPECT_NE(test::FileText(tool.data / "settings.db"), "a player's progress");
    // Its own folder it empties without being told.
    EXPECT_EQ(tool.Run({tool.script.string()}).status, 0);
}

TEST(Playtest, RefusesADataFolderThatARunningGameHolds) {
    Playtest tool;
    {
        platform::SqliteSettingsStore store(tool.data);  // what a running game holds
        store.Set("userAccount", std::string("a player's progress"));
        ASSERT_TRUE(store.Save());
        const auto ended = tool.Run({"--replace", tool.script.string()});
        EXPECT_EQ(ended.status, 2);
        EXPECT_NE(ended.err.find("Another copy of Deadacre is already running on the data folder"),
                  std::string::npos)
            << ended.err;
    }
    platform::SqliteSettingsStore store(tool.data);
    EXPECT_EQ(store.Get("userAccount"), engine::StoredValue(std::string("a player's progress")));
}

}  // namespace

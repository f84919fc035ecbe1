// The play-test tool as a developer runs it: it plays only scripts it can read, and empties only
// data folders that are its own and that no running game holds.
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

}  // namespace

// The program started as a player starts it, on content and data folders that are broken: it
// refuses with one line that names the file and the place, and leaves the player's data alone.
#include "support/program.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace {

namespace fs = std::filesystem;

/// A copy of the game's content with one fault put into it, and a data folder beside it.
struct BrokenGame {
    // Must stay the first member: `content` and `data` are built from its path, and members are
    // initialised in order of declaration.
    test::TempFolder folder;
    fs::path content = folder.path / "content";
    fs::path data = folder.path / "data";

    // DEADACRE_CONTENT must name the real content when the tests run. Each fault goes into a full
    // copy, so the original is never touched. The data folder is only named here, not created.
    BrokenGame() {
        fs::create_directories(folder.path);
        fs::copy(std::getenv("DEADACRE_CONTENT"), content, fs::copy_options::recursive);
    }
    // Replaces the whole file; the folder it lies in must already exist.
    void Write(const std::string& file, const std::string& text) const {
        std::ofstream(content / file) << text;
    }
    // The data folder goes in front of the given arguments, and the child process gets the copy as
    // its DEADACRE_CONTENT.
    test::Ended Start(std::vector<std::string> arguments = {}) const {
        arguments.insert(arguments.begin(), {"--data-dir", data.string()});
        return test::Run(DEADACRE_PROGRAM, arguments, {"DEADACRE_CONTENT=" + content.string()});
    }
};

// A refusal is an orderly exit with status 1, not a death by signal. The newline in the search
// makes the message end where `line` ends, while other output may surround it. "terminate called"
// is what the C++ runtime prints for an uncaught exception.
void ExpectRefusal(const test::Ended& ended, const std::string& line) {
    EXPECT_EQ(ended.signal, 0) << ended.err;
    EXPECT_EQ(ended.status, 1) << ended.err;
    EXPECT_NE(ended.err.find("deadacre: " + line + "\n"), std::string::npos) << ended.err;
    EXPECT_EQ(ended.err.find("terminate called"), std::string::npos) << ended.err;
}

TEST(Start, BrokenContentStopsItWithOneLineThatNamesTheFileAndPlace) {
    const struct {
        std::function<void(const BrokenGame&)> breakIt;
        std::string line;
    } cases[] = {
        {[](const BrokenGame& game) { fs::remove(game.content / "ui/theme.json"); },
         "ui/theme.json: /: cannot be read"},
        {[](const BrokenGame& game) { game.Write("ui/theme.json", R"({"type": "Theme"})"); },
         "ui/theme.json: /type: unknown key 'type' for engine::Theme"},
        // A missing widget is named with the dialog that uses it.
        {[](const BrokenGame& game) { fs::remove(game.content / "ui/widgets/button.json"); },
         "ui/dialogs/message.json: /children/body/children/ok: ui/widgets/button.json: /: cannot be read"},
        {[](const BrokenGame& game) { fs::remove_all(game.content); },
         "there is no content folder at {content}; set DEADACRE_CONTENT to the game's"},
    };
    for (const auto& fault : cases) {
        // A fresh copy for each case, so that faults do not add up.
        BrokenGame game;
        fault.breakIt(game);
        std::string line = fault.line;
        // The path of the copy is known only now, so the table holds a placeholder; 9 is the
        // length of "{content}".
        if (auto at = line.find("{content}"); at != std::string::npos)
            line.replace(at, 9, game.content.string());
        SCOPED_TRACE(line);
        ExpectRefusal(game.Start(), line);
        // The data folder starts without a store, so finding one would mean that the game opened
        // it before refusing.
        EXPECT_FALSE(fs::exists(game.data / "settings.db")) << "the account was read";
    }
}

TEST(Start, ABrokenDataFileStopsItBeforeTheAccountIsRead) {
    BrokenGame game;
    const std::string perks = test::FileText(game.content / "data/perks.json");
    // The first 300 bytes are an unfinished document, so the parser fails one past them, at byte
    // 301. The real file must stay longer than 300 bytes for this to hold.
    game.Write("data/perks.json", perks.substr(0, 300));
    ExpectRefusal(game.Start(), "data/perks.json: /: is not valid JSON (byte 301)");
    EXPECT_FALSE(fs::exists(game.data / "settings.db"));
}

// The files that a run reads by their own paths are read by the start too, before the account.
TEST(Start, AnIndexThatARunReadsStopsItBeforeTheAccountIsRead) {
    const struct {
        std::string file;
        bool cut;  ///< cut to 200 bytes, or padded with zeros to them; else removed
        std::string line;
    } cases[] = {
        {"data/actor-actions.json", true,
         "data/actor-actions.json: /: holds a NUL byte at byte 132: it is cut short or is no text"},
        {"data/powerups.json", true, "data/powerups.json: /: is not valid JSON (byte 201)"},
        {"data/actor-effects.json", false, "data/actor-effects.json: /: cannot be read"},
    };
    for (const auto& fault : cases) {
        SCOPED_TRACE(fault.file);
        BrokenGame game;
        // resize_file cuts a longer file and pads a shorter one with zeros. The powerups are cut,
        // hence the error at byte 201, one past the end. The actor actions are shorter than 200
        // bytes, hence the NUL where their text stops: editing that file moves the byte expected
        // above.
        if (fault.cut)
            fs::resize_file(game.content / fault.file, 200);
        else
            fs::remove(game.content / fault.file);
        const auto ended = game.Start();
        EXPECT_EQ(ended.status, 1) << ended.err;
        // No newline is added to the search, unlike in ExpectRefusal, so the message may go on
        // after this text.
        EXPECT_NE(ended.err.find("deadacre: " + fault.line), std::string::npos) << ended.err;
        EXPECT_FALSE(fs::exists(game.data / "settings.db")) << "the account was read";
    }
}

/// Replaces one line of a content file.
void ReplaceLine(const BrokenGame& game, const std::string& file, int line, const std::string& text) {
    std::istringstream lines(test::FileText(game.content / file));
    std::string result, each;
    for (int number = 1; std::getline(lines, each); ++number)
        result += (number == line ? text : each) + "\n";
    game.Write(file, result);
}

TEST(Start, WhatTheCheckCallsSoundTheGameStartsWithAndWhatItRefusesTheGameRefuses) {
    const struct {
        std::function<void(const BrokenGame&)> breakIt;
        std::string line;
        // True where a plain start must refuse with the same line as the check. For the missing
        // model only the check's refusal is asserted.
        bool tableRule;
    } cases[] = {
        {[](const BrokenGame& game) { fs::remove(game.content / "models/lantern.json"); },
         "models/lantern.json: /: cannot be read", false},
        {[](const BrokenGame& game) { ReplaceLine(game, "tables/talents.csv", 2, "0,9x5"); },
         "tables/talents.csv: /line 2: '9x5' in column 2 is no number, as the column's others are", true},
        {[](const BrokenGame& game) { ReplaceLine(game, "tables/talents.csv", 3, "1,60,7"); },
         "tables/talents.csv: /line 3: 3 cells, but the header names 2 columns", true},
        {[](const BrokenGame& game) { ReplaceLine(game, "tables/talents.csv", 4, "2,99999999999"); },
         "tables/talents.csv: /line 4: '99999999999' is beyond a 32-bit whole number", true},
    };
    for (const auto& fault : cases) {
        SCOPED_TRACE(fault.line);
        BrokenGame game;
        fault.breakIt(game);
        // This run only has to print the line and exit with 1; the "deadacre: " prefix is asked of
        // the plain start alone, through ExpectRefusal.
        const auto checked = game.Start({"--check-content"});
        EXPECT_EQ(checked.status, 1) << checked.out << checked.err;
        EXPECT_NE(checked.err.find(fault.line + "\n"), std::string::npos) << checked.err;
        // Starts on the same broken copy that was just checked, so both verdicts are about one
        // fault.
        if (fault.tableRule) ExpectRefusal(game.Start(), fault.line);
    }
}

TEST(Start, ADataFolderThatCannotBeWrittenStopsItWithOneLine) {
    BrokenGame game;
    // A folder takes the store's name, so SQLite cannot open it as a file. Unlike removed write
    // permissions, this also stops a test run by root.
    fs::create_directories(game.data / "settings.db");
    const auto ended = game.Start();
    EXPECT_EQ(ended.status, 1) << ended.err;
    // Only the beginning of the message is compared, up to the path; the reason that follows is
    // left open.
    EXPECT_NE(ended.err.find("deadacre: Cannot open the settings in " + (game.data / "settings.db").string()),
              std::string::npos)
        << ended.err;
}

}  // namespace

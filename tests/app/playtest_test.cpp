// The play-test tool as a developer runs it: it plays only scripts it can read, empties only data
// folders that are its own and that no running game holds, checks what the run shows, draws what
// a shot asks for, and replays a seed exactly.
#include "platform/store/sqlite_settings_store.h"
#include "support/program.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Runs the play-test program as a separate process and judges it by its exit status, its output
// and the files it leaves. Playtest gives each test a scratch folder with a data folder inside;
// Play writes lines to a script and hands it to Run, which adds the folders and starts the
// program. The tests expect status 0 for a script played to its end, 1 for a line that fails while
// playing, and 2 when the script or the data folder is refused. Runs of one Playtest share its
// data folder, so a later run meets what an earlier one left.
struct Playtest {
    test::TempFolder folder;
    // Members are initialised in the order of their declaration, so folder has to stay above the
    // two paths built from it.
    fs::path script = folder.path / "short.play";
    fs::path data = folder.path / "data";

    Playtest() {
        fs::create_directories(data);
        // The temporary stream closes at the end of the statement, so the script is complete on
        // disk before any program reads it.
        std::ofstream(script) << "wait 0.1\n";
    }
    /// Plays these lines as a script of their own.
    test::Ended Play(const std::string& lines, std::vector<std::string> arguments = {}) const {
        const fs::path played = folder.path / "played.play";
        // Opening the stream empties the file first, so a second Play on the same object replaces
        // the earlier script instead of adding to it. The fixed name is what lets the tests look
        // for "played.play:6" in an error.
        std::ofstream(played) << lines;
        arguments.push_back(played.string());
        return Run(arguments);
    }
    test::Ended Run(std::vector<std::string> arguments) const {
        // The folders go in front and the script stays last, after any options the caller gave.
        // The list is taken by value, so the caller's own is unchanged.
        arguments.insert(arguments.begin(), {"--out", folder.path.string(), "--data-dir", data.string()});
        return test::Run(PLAYTEST_PROGRAM, arguments);
    }
};

TEST(Playtest, AScriptThatCannotBeReadFails) {
    Playtest tool;
    // Two ways to be unreadable: a path that exists but is a folder, and one where nothing exists.
    for (const fs::path& script : {tool.folder.path, tool.folder.path / "missing.play"}) {
        const auto ended = tool.Run({script.string()});
        EXPECT_EQ(ended.status, 2) << script;
        EXPECT_NE(ended.err.find("playtest: cannot read the script " + script.string()), std::string::npos)
            << ended.err;
    }
}

TEST(Playtest, EmptiesItsOwnDataFolderAndRefusesAnotherUnlessToldToReplaceIt) {
    Playtest tool;
    // Written by the test and not by the tool, which is what makes the folder count as somebody
    // else's.
    std::ofstream(tool.data / "settings.db") << "a player's progress";
    auto ended = tool.Run({tool.script.string()});
    EXPECT_EQ(ended.status, 2);
    EXPECT_NE(ended.err.find("holds files that playtest did not make; pass --replace to empty it anyway"),
              std::string::npos)
        << ended.err;
    // A refusal must come before anything is deleted, so the old text is still there in full.
    EXPECT_EQ(test::FileText(tool.data / "settings.db"), "a player's progress");

    ended = tool.Run({"--replace", tool.script.string()});
    EXPECT_EQ(ended.status, 0) << ended.err;
    // Asks only that the old text is gone, not what stands in its place.
    EXPECT_NE(test::FileText(tool.data / "settings.db"), "a player's progress");
    // Its own folder it empties without being told.
    EXPECT_EQ(tool.Run({tool.script.string()}).status, 0);
}

TEST(Playtest, RefusesADataFolderThatARunningGameHolds) {
    Playtest tool;
    {
        // The store stays open for the whole block, so this process holds the folder while the
        // tool runs as another one.
        platform::SqliteSettingsStore store(tool.data);  // what a running game holds
        store.Set("userAccount", std::string("a player's progress"));
        ASSERT_TRUE(store.Save());
        // Passing --replace gets past the question of whose files these are, which leaves the
        // running copy as the reason for the refusal.
        const auto ended = tool.Run({"--replace", tool.script.string()});
        EXPECT_EQ(ended.status, 2);
        EXPECT_NE(ended.err.find("Another copy of Deadacre is already running on the data folder"),
                  std::string::npos)
            << ended.err;
    }
    // Opened only after the block has closed the first store. Reading the value back from disk
    // shows that --replace emptied nothing.
    platform::SqliteSettingsStore store(tool.data);
    EXPECT_EQ(store.Get("userAccount"), engine::StoredValue(std::string("a player's progress")));
}

/// A fresh data folder's first start asks for consent before the run.
const std::string consent = "wait-for text \"Agree\"\nwait 0.5\ntap \"Agree\"\n";

/// The JSON summary's stateHash: the last line of the output.
std::string StateHash(const test::Ended& ended) {
    // The text searched for is 14 characters long, so the hash starts 14 past the match and its 16
    // characters are taken. Without a match the result is empty.
    const auto at = ended.out.find("\"stateHash\": \"");
    return at == std::string::npos ? "" : ended.out.substr(at + 14, 16);
}

TEST(Playtest, ExpectsWhatTheRunShowsAndNamesWhatItFoundInstead) {
    Playtest tool;
    const std::string run = consent + "wait-for scene GameplayScene\nstart-run graveyard 1\n";
    // The perks come in the order of their chain, and only then is the hit chance set: the same
    // setting without them is among the failures below.
    const auto met = tool.Play(run +
                               "expect stage == 1\nexpect level >= 1\nexpect kills == 0\n"
                               "expect wallet.dukat >= 0\nexpect counter.world.NORMAL.regular.started >= 1\n"
                               "perk stun_rounds_1\nperk stun_rounds_2\nset hit-chance 1\n");
    EXPECT_EQ(met.status, 0) << met.err;
    EXPECT_NE(met.out.find("\"stage\": 1, \"kills\": 0"), std::string::npos) << met.out;

    // Each line is paired with a part of the error it must cause. Some parts stop early, as at
    // "known: dukat,", so that the rest of the list can grow without breaking the test.
    const std::pair<const char*, const char*> unmet[] = {
        {"expect stage > 1", "expected stage > 1, but it is 1"},
        {"expect kills >= 15", "expected kills >= 15, but it is 0"},
        {"expect wallet.pebbles > 0", "no currency 'pebbles' (known: dukat,"},
        {"expect armour > 0",
         "expect reads stage, level, kills, hidden, arena, perks, memory, frame-ms, fps, plot-prices, "
         "health, "
         "powerups, ammo, items, "
         "cards, wallet.KEY, counter.TAG, event.TAG or analytics.NAME (or a sum of them, as perks+items), "
         "not "
         "'armour'"},
        {"set health 0", "'0' is not a share of health above 0 up to 1"},
        {"place chests/hot_tub", "there is no template \"chests/hot_tub\""},
        // The frame times are those of frames drawn in a window.
        {"expect fps > 0", "fps reads the frames drawn in a window: play with --window"},
        {"expect stage ~ 1", "expect compares with >=, >, <=, <, == or !=, not '~'"},
        {"start-run atlantis", "there is no world \"atlantis\""},
        {"start-run graveyard 0 Easy", "no difficulty 'Easy' (known: NORMAL,"},
        {"perk stun_rounds_9", "there is no perk \"stun_rounds_9\""},
        // The second level of a chain is no pick before the first.
        {"perk stun_rounds_2", "the run would not take the perk stun_rounds_2"},
        // A sure hit needs an effect that hits inflict, and a chance is at most a whole one.
        {"set hit-chance 1", "the player carries no effect that its hits inflict"},
        {"set hit-chance 2", "'2' is not a chance from 0 to 1"},
    };
    // Every line gets a run of its own, since the first failure ends a script. The tool empties
    // its data folder each time, so the consent in the prefix is asked for again.
    for (const auto& [line, message] : unmet) {
        const auto ended = tool.Play(run + line + "\n");
        EXPECT_EQ(ended.status, 1) << line;
        EXPECT_NE(ended.err.find(message), std::string::npos) << line << "\n" << ended.err;
        EXPECT_NE(ended.err.find("played.play:6"), std::string::npos) << ended.err;
    }
}

TEST(Playtest, RefusesANumberThatItsCommandCannotUseAndNamesTheLine) {
    Playtest tool;
    // The first line plays: a refused number stops the script there, before any frame of it.
    const std::pair<const char*, const char*> refused[] = {
        {"set days-ahead 3000000", "'3000000' days ahead is off the calendar"},
        {"set days-ahead nan", "'nan' is not a finite number"},
        {"set time-scale -2", "'-2' is not a time scale from 0 to 100"},
        {"wait 1e9", "'1e9' is not a time from 0 to"},
        {"wait inf", "'inf' is not a finite number"},
        {"wait -1", "'-1' is not a time from 0 to"},
        {"monkey 1e12", "'1e12' is not a count of taps (a whole number from 0 to 2147483647)"},
        {"monkey 2.5", "'2.5' is not a count of taps"},
        {"give bandage -5", "'-5' is not a count of items (a whole number from 1 to 2147483647)"},
        {"start-run graveyard 99999999999", "'99999999999' is not a stage number"},
        {"autoplay seconds 1e300", "'1e300' is not a time from 0 to"},
        {"restart -1", "'-1' is not a seed"},
    };
    for (const auto& [line, message] : refused) {
        const auto ended = tool.Play(std::string("wait 0.1\n") + line + "\n");
        EXPECT_EQ(ended.status, 1) << line << "\n" << ended.err;
        // Here the message has to follow the file and line directly, so an error that names
        // another line does not pass.
        EXPECT_NE(ended.err.find("played.play:2: " + std::string(message)), std::string::npos) << line << "\n"
                                                                                               << ended.err;
        // Seven frames are what the first line's wait of 0.1 comes to; a larger count would mean
        // that the refused line had played too.
        EXPECT_NE(ended.out.find("\"frames\": 7,"), std::string::npos) << line << "\n" << ended.out;
    }
}

TEST(Playtest, AShotDrawsTheFrameAsItIsNowThoughTheFramesBeforeWereNotDrawn) {
    Playtest tool;
    const auto ended =
        tool.Play(consent +
                      "wait-for text \"Armoury\"\nshot before\ntap \"Play\"\nwait-for text \"Play · 1 tap\"\n"
                      "wait 0.5\nshot after\n",
                  {"--sampler"});
    // Stops here on a failure, as the two pictures may then not exist.
    ASSERT_EQ(ended.status, 0) << ended.err;
    const std::string before = test::FileText(tool.folder.path / "before.png");
    const std::string after = test::FileText(tool.folder.path / "after.png");
    // The size rules out an empty or missing first picture, which would differ from the second and
    // let the comparison below pass for nothing.
    EXPECT_GT(before.size(), 1000u);
    EXPECT_NE(before, after);
}

TEST(Playtest, TheSameSeedAndScriptReplayTheSameStateAndAnotherSeedAnother) {
    Playtest tool;
    const std::string script =
        consent + "wait-for scene GameplayScene\nstart-run graveyard\nimmortal\nwait 3\nmonkey 20\n";
    const auto first = tool.Play(script, {"--seed", "5"});
    // The run before has left its data in the shared folder, so equal hashes also need that folder
    // to be emptied in between.
    const auto again = tool.Play(script, {"--seed", "5"});
    const auto other = tool.Play(script, {"--seed", "6"});
    for (const auto* ended : {&first, &again, &other})
        ASSERT_EQ(ended->status, 0) << ended->err;
    // Checked before the comparisons: if the summary had no hash, both results would be empty and
    // count as equal.
    ASSERT_EQ(StateHash(first).size(), 16u) << first.out;
    EXPECT_EQ(StateHash(first), StateHash(again));
    EXPECT_NE(StateHash(first), StateHash(other));
}

}  // namespace

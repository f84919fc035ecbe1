/*
 * Uses a settings store kept in an SQLite file the way a program would: set values, save, close,
 * then open the same folder again and compare. Each test makes its data folder before the store,
 * so the store closes first and the folder is removed after it. Since a second store on a folder
 * is refused while the first is open, tests that reopen put the writing half in a block of its
 * own. Failures are provoked through page limits, damaged files and unusable paths. The last test
 * kills child processes while they save, with two helpers that write and check one generation
 * number throughout the store.
 */
#include "platform/store/sqlite_settings_store.h"

#include "engine/base/errors.h"
#include "support/log_guard.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <random>
#include <set>

namespace {

using platform::SqliteSettingsStore;

/// A fresh data folder under the system's temporary folder, removed afterwards.
struct DataFolder {
    // The process id keeps parallel test programs apart and the counter keeps folders of one
    // program apart. A leftover under the same name is cleared first. The folder itself is not
    // created here, so a test that plants a file in it calls create_directories beforehand.
    DataFolder() {
        path = std::filesystem::temp_directory_path() /
               ("deadacre-store-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(path);
    }
    // The forked children of the last test end by _exit or by a signal, neither of which runs
    // destructors, so the folder stays until the parent is done with it.
    ~DataFolder() { std::filesystem::remove_all(path); }
    std::filesystem::path path;
    static inline int counter = 0;
};

TEST(SettingsStore, KeepsEachKindOfValueAcrossReopening) {
    DataFolder folder;
    {
        SqliteSettingsStore store(folder.path);
        store.Set("dataVersion", 15);
        store.Set("settings.volume", 0.5f);
        // The explicit length keeps the zero byte and what follows it; built from the literal
        // alone, the string would end after "abc".
        store.Set("userAccount_[P]", std::string("abc\0def", 7));
        store.Set("gone", 1);
        store.Delete("gone");
        ASSERT_TRUE(store.Save());
        // Set after the save and never saved: closing the store must not write it.
        store.Set("unsaved", 3);
    }
    SqliteSettingsStore store(folder.path);
    // The stored value is a variant, so equality covers the kind as well as the number: a float
    // that came back as an integer would fail.
    EXPECT_EQ(store.Get("dataVersion"), engine::StoredValue(15));
    EXPECT_EQ(store.Get("settings.volume"), engine::StoredValue(0.5f));
    EXPECT_EQ(store.Get("userAccount_[P]"), engine::StoredValue(std::string("abc\0def", 7)));
    EXPECT_FALSE(store.Has("gone"));
    EXPECT_FALSE(store.Has("unsaved"));
}

TEST(SettingsStore, DeleteAllReachesTheFileAtTheNextSave) {
    DataFolder folder;
    {
        SqliteSettingsStore store(folder.path);
        store.Set("a", 1);
        store.Set("b", 2);
        ASSERT_TRUE(store.Save());
        // The first save has already put a and b in the file, so clearing the values in memory
        // would not be enough. The key set after the clearing must survive the same save.
        store.DeleteAll();
        store.Set("c", 3);
        ASSERT_TRUE(store.Save());
    }
    SqliteSettingsStore store(folder.path);
    EXPECT_EQ(store.Keys(), std::vector<std::string>{"c"});
}

TEST(SettingsStore, RefusesASecondCopyOnTheSameFolder) {
    DataFolder folder;
    SqliteSettingsStore first(folder.path);
    try {
        SqliteSettingsStore second(folder.path);
        FAIL() << "a second store opened";
    } catch (const engine::Error& error) {
        EXPECT_NE(std::string(error.what()).find("Another copy of Deadacre is already running"),
                  std::string::npos);
    }
}

TEST(SettingsStore, TheSecondCopyIsRefusedWhateverIsRemovedBesideTheStore) {
    DataFolder folder;
    std::filesystem::create_directories(folder.path);
    // The store of the first copy was no database: it starts on a new one, which it holds too.
    std::ofstream(folder.path / "settings.db", std::ios::binary) << std::string(4096, '#');
    SqliteSettingsStore first(folder.path);
    ASSERT_TRUE(first.MovedAside());
    first.Set("progress", 1);
    ASSERT_TRUE(first.Save());
    const std::set<std::string> database = {"settings.db", "settings.db-wal", "settings.db-shm"};
    // Whatever else lies in the folder goes, including the file that was moved aside, so the
    // refusal has to rest on the database files themselves.
    for (const auto& entry : std::filesystem::directory_iterator(folder.path))
        if (!database.contains(entry.path().filename().string())) std::filesystem::remove(entry.path());
    try {
        SqliteSettingsStore second(folder.path);
        // Unlike FAIL, this does not leave the test, so the first store is still checked for being
        // able to save.
        ADD_FAILURE() << "a second store opened";
    } catch (const engine::Error& error) {
        EXPECT_NE(std::string(error.what()).find("Another copy of Deadacre is already running"),
                  std::string::npos);
    }
    first.Set("progress", 2);
    ASSERT_TRUE(first.Save());
}

TEST(SettingsStore, MovesAsideAFileThatIsNoDatabase) {
    DataFolder folder;
    std::filesystem::create_directories(folder.path);
    std::string garbage = "this was somebody's diary, not a database\n";
    // Each pass doubles the text: 42 bytes become 42 * 256 = 10752 after eight.
    for (int i = 0; i < 8; ++i)
        garbage += garbage;
    std::ofstream(folder.path / "settings.db", std::ios::binary) << garbage;

    SqliteSettingsStore store(folder.path);
    ASSERT_TRUE(store.MovedAside());
    std::ifstream aside(*store.MovedAside(), std::ios::binary);
    std::string kept((std::istreambuf_iterator<char>(aside)), {});
    EXPECT_EQ(kept, garbage);
    store.Set("dataVersion", 15);
    EXPECT_TRUE(store.Save());
}

TEST(SettingsStore, AFailedSaveAnswersFalseAndKeepsThePreviousOne) {
    DataFolder folder;
    {
        SqliteSettingsStore store(folder.path);
        store.Set("userAccount", std::string("old account"));
        ASSERT_TRUE(store.Save());
        // The limit comes after the good save, which leaves an old state to fall back on. The long
        // text cannot fit; the small number set beside it must be missing after reopening too,
        // because a save is kept whole or not at all.
        store.LimitPages(1);
        store.Set("userAccount", std::string(200'000, 'n'));
        store.Set("cloud.lastLocalSaveID", 2);
        test::ExpectLoggedError expected("Cannot save the settings");
        EXPECT_FALSE(store.Save());
        EXPECT_EQ(expected.Count(), 1);
    }
    SqliteSettingsStore store(folder.path);
    EXPECT_EQ(store.Get("userAccount"), engine::StoredValue(std::string("old account")));
    EXPECT_FALSE(store.Has("cloud.lastLocalSaveID"));
}

TEST(SettingsStore, SavesThatKeepFailingAreSaidOnceAndTheNextSavePointTriesAgain) {
    DataFolder folder;
    {
        SqliteSettingsStore store(folder.path);
        store.LimitPages(1);
        store.Set("userAccount", std::string(200'000, 'n'));
        // One guard spans all three attempts, so the count of 1 shows that the repeats stayed
        // silent.
        test::ExpectLoggedError expected("Cannot save the settings");
        for (int attempt = 0; attempt < 3; ++attempt)
            EXPECT_FALSE(store.Save());
        EXPECT_EQ(expected.Count(), 1);
        store.LimitPages(100'000);  // room again
        // Nothing is set again before this save: the store must still hold the change that failed
        // to reach the file.
        EXPECT_TRUE(store.Save());
    }
    SqliteSettingsStore store(folder.path);
    EXPECT_EQ(store.Get("userAccount"), engine::StoredValue(std::string(200'000, 'n')));
}

TEST(SettingsStore, AStoreThatCannotBeOpenedOrWrittenIsRefusedWithALineForThePlayer) {
    // Each case prepares a fault below the given folder, returns the data folder to open, and
    // names the words the error must use.
    const struct {
        const char* fault;
        std::function<std::filesystem::path(const std::filesystem::path&)> make;
        const char* says;
    } cases[] = {
        {"settings.db is a folder",
         [](const std::filesystem::path& folder) {
             std::filesystem::create_directories(folder / "settings.db");
             return folder;
         },
         "Cannot open the settings in "},
        {"a data folder path of several hundred characters",
         [](const std::filesystem::path& folder) {
             // Each name is shorter than the 255 bytes Linux commonly allows for one, while the
             // three together pass 750, so the length of the whole path is what is tried.
             return folder / std::string(250, 'a') / std::string(250, 'b') / std::string(250, 'c');
         },
         "Cannot open the settings in "},
        {"a settings table of another shape",
         [](const std::filesystem::path& folder) {
             std::filesystem::create_directories(folder);
             const auto file = folder / "settings.db";
             // The file is a valid database, but its column "made" must not be null and has no
             // default, so SQLite refuses an insert that leaves it out.
             const std::string command =
                 "sqlite3 '" + file.string() + "' 'CREATE TABLE settings(key TEXT, value, made NOT NULL)'";
             // An empty path tells the loop below to skip this case.
             if (std::system(command.c_str()) != 0) return std::filesystem::path();
             return folder;
         },
         "Cannot write the settings in "},
    };
    for (const auto& [fault, make, says] : cases) {
        SCOPED_TRACE(fault);
        DataFolder folder;
        const auto data = make(folder.path);
        if (data.empty()) continue;  // no sqlite3 program to make the table with
        try {
            SqliteSettingsStore store(data);
            ADD_FAILURE() << "opened";
        } catch (const engine::Error& error) {
            const std::string line = error.what();
            // The full path of the file must follow the opening words directly, so the player can
            // see which file is meant; the advice and the lack of a line break are checked apart.
            EXPECT_NE(line.find(says + (data / "settings.db").string()), std::string::npos) << line;
            EXPECT_NE(line.find("start with another --data-dir"), std::string::npos) << line;
            EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        }
    }
}

TEST(SettingsStore, BackupsGoBesideTheStore) {
    DataFolder folder;
    SqliteSettingsStore store(folder.path);
    ASSERT_TRUE(store.WriteBackup("userAccount", "stored text"));
    int found = 0;
    // The backup's file name is left open; its folder, its text and there being one file are what
    // counts.
    for (const auto& entry : std::filesystem::directory_iterator(folder.path / "backups")) {
        std::ifstream in(entry.path());
        std::string text((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(text, "stored text");
        ++found;
    }
    EXPECT_EQ(found, 1);
}

/// A whole "account" of one generation: many keys and one large text, all naming the generation.
void WriteGeneration(engine::SettingsStore& store, int generation) {
    store.Set("generation", generation);
    for (int i = 0; i < 20; ++i)
        store.Set("counter." + std::to_string(i), generation);
    // Length and letter both follow from the generation: 30 gives 40002 characters of 'e'.
    // Neighbouring generations differ in both, so a mixture of two saves shows up.
    store.Set("userAccount_[P]",
              std::string(40'000 + generation % 7, static_cast<char>('a' + generation % 26)));
}

// Reads the generation first and holds the other keys against it. A missing generation throws from
// value(), while a mismatch is recorded and the check goes on.
int CheckWholeGeneration(const engine::SettingsStore& store) {
    auto generation = std::get<std::int32_t>(store.Get("generation").value());
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(store.Get("counter." + std::to_string(i)), engine::StoredValue(generation));
    EXPECT_EQ(
        store.Get("userAccount_[P]"),
        engine::StoredValue(std::string(40'000 + generation % 7, static_cast<char>('a' + generation % 26))));
    return generation;
}

TEST(SettingsStore, AProcessKilledWhileSavingLeavesTheOldOrTheNewSaveWhole) {
    DataFolder folder;
    {
        SqliteSettingsStore store(folder.path);
        WriteGeneration(store, 0);
        ASSERT_TRUE(store.Save());
    }
    // The fixed seed repeats the same delays in each run, though where the kill lands still
    // depends on the machine.
    std::mt19937 random(12345);
    int lastSeen = 0;
    for (int round = 0; round < 200; ++round) {
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        // The parent has no store open here: the first block and each round's check have closed
        // theirs. The child can therefore open the folder, and no SQLite connection is carried
        // across the fork.
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            try {
                SqliteSettingsStore store(folder.path);
                int generation = std::get<std::int32_t>(store.Get("generation").value());
                for (;;) {
                    WriteGeneration(store, ++generation);
                    if (!store.Save()) ::_exit(3);
                    // The number is sent after Save has succeeded, so whatever the parent reads
                    // stands for a finished save. The exit codes tell the failures apart: 2 an
                    // exception, 3 a save, 4 the pipe.
                    if (::write(pipeFds[1], &generation, sizeof generation) != sizeof generation) ::_exit(4);
                }
            } catch (...) {
                ::_exit(2);
            }
        }
        ::close(pipeFds[1]);
        // The kill lands while the child is saving, however long a loaded machine takes to start it.
        int confirmed = lastSeen, value;
        // Waits for the child's first finished save. If the child ends before that, the read
        // returns 0 and the last known generation stands.
        if (::read(pipeFds[0], &value, sizeof value) == sizeof value) confirmed = value;
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(0, 20'000)(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "child ended by itself with " << WEXITSTATUS(status);
        // Empties the pipe to find the last finished save. The loop ends because the parent has
        // closed its own writing end and the child's went with the process.
        while (::read(pipeFds[0], &value, sizeof value) == sizeof value)
            confirmed = value;
        ::close(pipeFds[0]);

        // Opened after waitpid, when the dead child no longer holds the folder.
        SqliteSettingsStore store(folder.path);
        int generation = CheckWholeGeneration(store);
        ASSERT_GE(generation, confirmed) << "a completed save was lost in round " << round;
        // The kill may fall after a save is complete but before its number is sent, so the store
        // may be one ahead: with 57 confirmed, 57 or 58 is right.
        ASSERT_LE(generation, confirmed + 1) << round;
        lastSeen = generation;
    }
    // Each round waits for at least one new save, so 200 rounds reach 200 by themselves. Going
    // beyond that shows that some child saved more than once before it was killed.
    EXPECT_GT(lastSeen, 200);
}

}  // namespace

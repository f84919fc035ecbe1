/*
 * Keeps settings in memory and in one SQLite table. Reads are answered from `values`, which
 * opening loads whole; Set, Delete and DeleteAll change it at once and note in `changes` and
 * `clearAll` what Save must later write in one transaction. Those notes go only after a commit, so
 * a failed save is tried again in full. Opening runs in a fixed order: the folder lock, then the
 * database, then a trial write, with a file that holds no usable settings database moved aside in
 * between. Backups are separate text files.
 */
#include "platform/store/sqlite_settings_store.h"

#include "engine/base/errors.h"
#include "engine/base/log.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <utility>

namespace platform {
namespace {

/// A prepared statement that finalises itself.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) statement = nullptr;
    }
    ~Statement() { sqlite3_finalize(statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() const { return statement; }
    explicit operator bool() const { return statement != nullptr; }

private:
    sqlite3_stmt* statement = nullptr;
};

std::string TimestampText() {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

// Narrows without the undefined behaviour of casting a double beyond float's range: 1e39 becomes
// infinity. A NaN fails both comparisons and passes through.
float ToStoredReal(double value) {
    constexpr double largest = std::numeric_limits<float>::max();
    if (value > largest) return std::numeric_limits<float>::infinity();
    if (value < -largest) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

// Clamps instead of wrapping: 3000000000 becomes 2147483647.
std::int32_t ToStoredInteger(sqlite3_int64 value) {
    if (value > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (value < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

bool BindValue(sqlite3_stmt* statement, int index, const engine::StoredValue& value) {
    if (const auto* integer = std::get_if<std::int32_t>(&value))
        return sqlite3_bind_int(statement, index, *integer) == SQLITE_OK;
    if (const auto* real = std::get_if<float>(&value))
        return sqlite3_bind_double(statement, index, *real) == SQLITE_OK;
    const auto& text = std::get<std::string>(value);
    return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8) ==
           SQLITE_OK;
}

/// The line for the player when the store cannot be used at all.
engine::Error Refusal(const char* what, const std::filesystem::path& file, const std::string& error) {
    return engine::Error(fmt::format(
        "Cannot {} the settings in {}: {}. Check that the disk has room and the folder can be written, "
        "close any other program that holds the file, or start with another --data-dir.",
        what, file.string(), error));
}

}  // namespace

// Holds the folder by an flock on the settings file itself. O_CREAT makes the file when absent,
// and SQLite takes an empty file as a new database. The lock lasts as long as the descriptor, and
// O_CLOEXEC closes that in programs started from here, which could otherwise keep the folder
// locked.
DataFolderLock::DataFolderLock(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    const auto file = folder / SqliteSettingsStore::FileName;
    fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) throw Refusal("open", file, std::strerror(errno));
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        fd = -1;
        throw engine::Error(
            fmt::format("Another copy of Deadacre is already running on the data folder {}. Close it first.",
                        folder.string()));
    }
}

DataFolderLock::~DataFolderLock() {
    if (fd >= 0) ::close(fd);
}

DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept : fd(std::exchange(other.fd, -1)) {}

// The new lock is already held when the old descriptor is closed. Open can therefore swap locks
// only after its rename: an flock belongs to one opening of a file, and a second opening of the
// same file would be refused even within this process.
DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
    if (this != &other) {
        if (fd >= 0) ::close(fd);
        fd = std::exchange(other.fd, -1);
    }
    return *this;
}

SqliteSettingsStore::SqliteSettingsStore(const std::filesystem::path& folder)
    : folder(folder), file(folder / FileName), lock(folder) {
    Open();
}

SqliteSettingsStore::~SqliteSettingsStore() {
    // Closed here because members are destroyed after this body: the folder lock is then released
    // only once the database is closed.
    Close();
}

void SqliteSettingsStore::Close() {
    if (db) sqlite3_close_v2(db);
    db = nullptr;
}

namespace {

const char* const upsertText =
    "INSERT INTO settings(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";

}  // namespace

void SqliteSettingsStore::Open() {
    std::string error;
    if (!TryOpen(error)) {
        int code = db ? sqlite3_errcode(db) : SQLITE_CANTOPEN;
        Close();
        values.clear();
        // Unreadable for another reason than its contents (a folder in its place, permissions, a
        // lock, a failing disk): the file stays as it is and the game does not start on it.
        if (code != SQLITE_NOTADB && code != SQLITE_CORRUPT && code != SQLITE_ERROR)
            throw Refusal("open", file, error);
        // What gets here is not a database, is damaged, or gave a plain SQLITE_ERROR, as a
        // `settings` table without a `value` column does in TryOpen's SELECT. The file is renamed,
        // not deleted, so its contents are kept.
        auto aside = file;
        aside += ".unreadable-" + TimestampText();
        std::error_code renameError;
        std::filesystem::rename(file, aside, renameError);
        if (renameError)
            throw Refusal("move aside", file, "it is no settings database, " + renameError.message());
        // These files belong to the database just moved. Left under the old name, they could be
        // taken for the new one's.
        for (const char* suffix : {"-wal", "-shm"}) {
            auto companion = file;
            companion += suffix;
            std::error_code ignored;
            std::filesystem::remove(companion, ignored);
        }
        movedAside = aside;
        // The lock went with the file: the new store must be held before it is made.
        lock = DataFolderLock(folder);
        engine::LogWarning("[STORE] {} was no settings database ({}); moved it to {} and started afresh",
                           file.string(), error, aside.string());
        if (!TryOpen(error)) {
            Close();
            throw Refusal("create", file, error);
        }
    }
    // A game that could not save would play a whole session for nothing: the store must take a
    // write now, as the saves will.
    if (!ProbeWrite(error)) {
        Close();
        values.clear();
        throw Refusal("write", file, error);
    }
}

// Inserts and deletes one row in a single transaction and commits it, so a real write is tried but
// no row remains. The probe key is thereby reserved: a setting of that name would be deleted from
// the table at each opening.
bool SqliteSettingsStore::ProbeWrite(std::string& error) {
    const auto fail = [&] {
        // Taken before the rollback, which would replace the connection's last message.
        error = sqlite3_errmsg(db);
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    };
    static constexpr std::string_view probe = "store.writable";
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return fail();
    Statement upsert(db, upsertText);
    Statement remove(db, "DELETE FROM settings WHERE key = ?1");
    if (!upsert || !remove) return fail();
    for (sqlite3_stmt* statement : {upsert.get(), remove.get()})
        if (sqlite3_bind_text64(statement, 1, probe.data(), probe.size(), SQLITE_STATIC, SQLITE_UTF8) !=
            SQLITE_OK)
            return fail();
    if (sqlite3_bind_int(upsert.get(), 2, 1) != SQLITE_OK || sqlite3_step(upsert.get()) != SQLITE_DONE ||
        sqlite3_step(remove.get()) != SQLITE_DONE)
        return fail();
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return fail();
    return true;
}

bool SqliteSettingsStore::TryOpen(std::string& error) {
    // SQLite usually reads the file only at the first statement, so a file that is no database is
    // found out by the setup below. A failed open can still leave a handle, which Open closes
    // after reading its error code.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        error = db ? sqlite3_errmsg(db) : "out of memory";
        return false;
    }
    sqlite3_busy_timeout(db, 2000);
    char* message = nullptr;
    // `value` has no declared type, so SQLite keeps each value as it was bound, and the switch
    // below gets back an integer, real or text as saved. WAL with synchronous=FULL syncs the log
    // at each commit, so that a committed save outlasts a power cut.
    const char* setup =
        "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
        "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;";
    if (sqlite3_exec(db, setup, nullptr, nullptr, &message) != SQLITE_OK) {
        error = message ? message : sqlite3_errmsg(db);
        sqlite3_free(message);
        return false;
    }
    Statement select(db, "SELECT key, value FROM settings");
    if (!select) {
        error = sqlite3_errmsg(db);
        return false;
    }
    values.clear();
    int step;
    while ((step = sqlite3_step(select.get())) == SQLITE_ROW) {
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 0));
        if (!keyText) continue;
        std::string key(keyText, static_cast<std::size_t>(sqlite3_column_bytes(select.get(), 0)));
        switch (sqlite3_column_type(select.get(), 1)) {
            case SQLITE_INTEGER:
                values[key] = ToStoredInteger(sqlite3_column_int64(select.get(), 1));
                break;
            case SQLITE_FLOAT:
                values[key] = ToStoredReal(sqlite3_column_double(select.get(), 1));
                break;
            case SQLITE_TEXT:
            case SQLITE_BLOB: {
                const auto* text = static_cast<const char*>(sqlite3_column_blob(select.get(), 1));
                auto size = static_cast<std::size_t>(sqlite3_column_bytes(select.get(), 1));
                values[key] = text ? std::string(text, size) : std::string();
                break;
            }
            // A NULL value is skipped, so its key counts as absent.
            default:
                break;
        }
    }
    // The loop also ends on an error; without this check a half-read table would pass for the
    // whole one.
    if (step != SQLITE_DONE) {
        error = sqlite3_errmsg(db);
        return false;
    }
    return true;
}

std::optional<engine::StoredValue> SqliteSettingsStore::Get(std::string_view key) const {
    auto found = values.find(key);
    if (found == values.end()) return std::nullopt;
    return found->second;
}

void SqliteSettingsStore::Set(std::string_view key, engine::StoredValue value) {
    values.insert_or_assign(std::string(key), value);
    changes.insert_or_assign(std::string(key), std::move(value));
}

bool SqliteSettingsStore::Has(std::string_view key) const {
    return values.find(key) != values.end();
}

void SqliteSettingsStore::Delete(std::string_view key) {
    auto found = values.find(key);
    if (found != values.end()) values.erase(found);
    // An empty optional stands for a deletion. It is noted even for a key not in `values`, where
    // the DELETE may simply match no row.
    changes.insert_or_assign(std::string(key), std::nullopt);
}

void SqliteSettingsStore::DeleteAll() {
    values.clear();
    // Earlier changes are pointless once the table is emptied. Setting a, calling DeleteAll and
    // setting b leaves `clearAll` and b alone, so the next save empties the table first and then
    // inserts b.
    changes.clear();
    clearAll = true;
}

std::vector<std::string> SqliteSettingsStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(values.size());
    for (const auto& [key, value] : values)
        keys.push_back(key);
    return keys;
}

bool SqliteSettingsStore::Save() {
    std::string error;
    if (!WriteChanges(error)) {
        // Undoes whatever part of the transaction was done. Its own result is ignored, as none is
        // open when BEGIN itself failed.
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        // Said once, as an error; the changes stay and each later save point tries again.
        if (!failing) {
            engine::LogError(
                "[STORE] Cannot save the settings to {}: {}. The game tries again at the next save.",
                file.string(), error);
            if (onSavesFailing) onSavesFailing(file.string() + ": " + error);
        } else
            engine::LogWarning("[STORE] The settings still cannot be saved to {}: {}", file.string(), error);
        failing = true;
        return false;
    }
    if (failing) engine::LogInfo("[STORE] The settings are saved again to {}", file.string());
    failing = false;
    changes.clear();
    clearAll = false;
    return true;
}

bool SqliteSettingsStore::WriteChanges(std::string& error) {
    auto fail = [&] {
        error = sqlite3_errmsg(db);
        return false;
    };
    // IMMEDIATE takes the write lock here, so a busy database shows up before any change is made
    // and not halfway through.
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return fail();
    if (clearAll && sqlite3_exec(db, "DELETE FROM settings", nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail();
    Statement upsert(db, upsertText);
    Statement remove(db, "DELETE FROM settings WHERE key = ?1");
    if (!upsert || !remove) return fail();
    for (const auto& [key, value] : changes) {
        sqlite3_stmt* statement = value ? upsert.get() : remove.get();
        // A statement that was stepped must be reset before SQLite lets it be bound again.
        sqlite3_reset(statement);
        if (sqlite3_bind_text64(statement, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8) !=
            SQLITE_OK)
            return fail();
        if (value && !BindValue(statement, 2, *value)) return fail();
        if (sqlite3_step(statement) != SQLITE_DONE) return fail();
    }
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return fail();
    return true;
}

// Writes the text under a .partial name and renames it when complete, so a failed write never
// leaves half a backup under the final name. The name "old" at 5000 ms since the epoch gives
// backups/old-5000.txt.
bool SqliteSettingsStore::WriteBackup(std::string_view name, std::string_view text) {
    std::error_code error;
    auto backups = folder / "backups";
    // The result is not looked at here: without the folder the stream fails to open, and the check
    // of `out` catches it.
    std::filesystem::create_directories(backups, error);
    auto target = backups / (std::string(name) + "-" + TimestampText() + ".txt");
    auto partial = target;
    partial += ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.flush();
        if (!out) {
            engine::LogError("[STORE] Cannot write the backup {}", target.string());
            return false;
        }
    }
    std::filesystem::rename(partial, target, error);
    if (error) {
        engine::LogError("[STORE] Cannot write the backup {}: {}", target.string(), error.message());
        return false;
    }
    engine::LogInfo("[STORE] Kept a backup in {}", target.string());
    return true;
}

// Caps how far the database may grow, for this connection only; a save that needs more pages then
// fails, and its changes wait for the next one. SQLite does not set the cap below the current
// size.
void SqliteSettingsStore::LimitPages(int pages) {
    if (db)
        sqlite3_exec(db, fmt::format("PRAGMA max_page_count={}", pages).c_str(), nullptr, nullptr, nullptr);
}

// Never returns null: when the store cannot be opened, the constructor's exception passes through.
std::unique_ptr<engine::SettingsStore> OpenSettingsStore(const std::filesystem::path& folder) {
    return std::make_unique<SqliteSettingsStore>(folder);
}

}  // namespace platform

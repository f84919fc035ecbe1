#pragma once
#include "engine/base/settings_store.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>

struct sqlite3;

namespace platform {

/// The lock that keeps a second running copy of the game off a data folder, held while this lives:
/// a flock on the store file itself (made empty when missing), so that removing any file beside it
/// frees nothing. SQLite's own locks on the file are of another kind and never meet it.
class DataFolderLock {
public:
    /// Takes the lock of the folder (created when missing). Throws engine::Error with a line for
    /// the player when another copy of the game holds it, or when the store file cannot be opened.
    explicit DataFolderLock(const std::filesystem::path& folder);
    ~DataFolderLock();
    DataFolderLock(DataFolderLock&& other) noexcept;
    DataFolderLock& operator=(DataFolderLock&& other) noexcept;

private:
    int fd = -1;
};

/// The device's settings store: the file "settings.db" in the data folder, an SQLite database
/// with one table `settings(key, value)`. Every value is read once when it opens; `Save` writes the
/// changes since the last save in one transaction, in write-ahead mode with full synchronisation,
/// so that a game killed at any moment finds its last completed save whole. A lock on the file
/// keeps a second running copy off the same folder, and a file that is no database is moved aside.
class SqliteSettingsStore : public engine::SettingsStore {
public:
    static constexpr const char* FileName = "settings.db";

    /// Opens or creates the store in the folder (created when missing). Throws engine::Error with
    /// a line for the player (what is wrong, which file, what to do) when another copy of the game
    /// holds the folder, or when the store cannot be opened or written.
    explicit SqliteSettingsStore(const std::filesystem::path& folder);
    ~SqliteSettingsStore() override;
    SqliteSettingsStore(const SqliteSettingsStore&) = delete;
    SqliteSettingsStore& operator=(const SqliteSettingsStore&) = delete;

    std::optional<engine::StoredValue> Get(std::string_view key) const override;
    void Set(std::string_view key, engine::StoredValue value) override;
    bool Has(std::string_view key) const override;
    void Delete(std::string_view key) override;
    void DeleteAll() override;
    std::vector<std::string> Keys() const override;
    bool Save() override;
    bool WriteBackup(std::string_view name, std::string_view text) override;

    /// Where a file that was no database went, when one was moved aside at opening.
    const std::optional<std::filesystem::path>& MovedAside() const { return movedAside; }
    /// Bounds the database's size in pages, as a full disk would.
    void LimitPages(int pages);
    /// Hears what is wrong when saves begin to fail (once, until one succeeds again), so that the
    /// game can tell the player; saves are retried at each later save point either way.
    std::function<void(const std::string& problem)> onSavesFailing;

private:
    void Open();
    bool TryOpen(std::string& error);
    /// Writes and removes a value in one transaction: whether saves will be taken.
    bool ProbeWrite(std::string& error);
    void LoadAll();
    void Close();
    bool WriteChanges(std::string& error);

    std::filesystem::path folder;
    std::filesystem::path file;
    DataFolderLock lock;
    sqlite3* db = nullptr;
    std::map<std::string, engine::StoredValue, std::less<>> values;
    /// Keys changed since the last save: a value to write, or none for a removal.
    std::map<std::string, std::optional<engine::StoredValue>, std::less<>> changes;
    bool clearAll = false;
    /// The last save failed; the failure was said once.
    bool failing = false;
    std::optional<std::filesystem::path> movedAside;
};

/// Opens the settings store of the data folder.
std::unique_ptr<engine::SettingsStore> OpenSettingsStore(const std::filesystem::path& folder);

}  // namespace platform

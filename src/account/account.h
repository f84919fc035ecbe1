#pragma once
#include "account/storage/storage_provider.h"
#include "engine/base/settings_store.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game {

class UserAccount;

/// A downloaded cloud save.
struct CloudData {
    Json UserAccount;
    std::optional<Json> SaveGame;
    /// A Windows file time.
    std::int64_t Timestamp = 0;
    int ID = 0;
};

/// The holder of the device's one account: loaded from the stored settings at its first use, or
/// created fresh, and written back whole by `SaveMyAccount`.
class Account {
public:
    static constexpr const char* ACCOUNT_DATA_KEY = "userAccount";
    static constexpr const char* LatestLocalSaveIDKey = "cloud.lastLocalSaveID";
    static constexpr const char* DefaultFirstWeaponTag = "shotgun";
    static constexpr bool AllowWeaponlessState = true;
    /// Where stored accounts that could not be read are kept, exactly as they were stored: each
    /// under this key, its number and the time it was found
    /// ("userAccount.unreadable.000003.20261229T054107.123Z").
    static constexpr const char* UnreadableAccountKey = "userAccount.unreadable";
    /// How many of them are kept, the newest.
    static constexpr std::size_t UnreadableAccountsKept = 5;
    /// The keys of the kept unreadable accounts, oldest first.
    static std::vector<std::string> UnreadableAccountKeys();

    /// Takes the device's store and loads the account, creating it when there is none; the crash
    /// reports and analytics go into the data folder. The game calls it once at start-up:
    /// `Account::LoadAtStart(platform::OpenSettingsStore(folder), folder)`.
    static UserAccount& LoadAtStart(std::unique_ptr<engine::SettingsStore> store,
                                    const std::filesystem::path& dataFolder = {});
    /// The folder the game keeps its files in (the store, reports, developers' stills); empty in
    /// tests that gave none.
    static const std::filesystem::path& DataFolder();
    /// Saves the account and the other settings; the game calls it when it quits. Answers whether
    /// the save was written.
    static bool SaveAtQuit();
    /// Drops the held account and the stored settings (a relaunch, or the end of a test).
    static void Release();

    static UserAccount& MyAccount();
    static bool IsAccountInitialized();
    /// Stores the held account; answers false when nothing is held or the store refused the save.
    static bool SaveMyAccount();
    static bool UseCloudData(const CloudData& cloudData);
    static UserAccount& CreateFreshAccount();
    /// A fresh account that nobody holds.
    static std::unique_ptr<UserAccount> BuildFreshAccount();
    /// The account that replaces a version 5 save: fresh, past the introduction, with the
    /// compensation weapon and its message.
    static Json BuildResetAccountJson();
    static void CheckProtection();
    static void LogAccount();
    static const std::string& AccountDataB64();
    static int LatestLocalSaveID();
    static void OnAccountParsingTimedOut();
    static void OnCloudAccountParsingTimedOut();

    /// Called by the account's construction, so that a request for the account during it is
    /// answered with the account being built.
    static void NoteAccountBeingBuilt(UserAccount* account);
};

}  // namespace game

#pragma once
#include "account/storage/storage_provider.h"
#include "engine/base/settings_store.h"

#include <memory>
#include <set>

namespace game {

/// The game's storage provider, over the device's settings store. Texts and JSON under protected
/// keys are stored encrypted under the key + "_[P]"; a plain value under the bare key is still read
/// while no encrypted form exists, and the next write moves it to the encrypted form.
class DevicePrefsProvider : public IStorageProvider {
public:
    static constexpr const char* ProtectedSuffix = "_[P]";
    static constexpr bool UseProtectedStorage = true;
    static constexpr bool AllowProtectionUpgrade = true;
    /// The environment variable that overrides the built-in pass phrase of protected values.
    static constexpr const char* PassPhraseSetting = "DEADACRE_SAVE_PASSPHRASE";

    /// Takes the store; the pass phrase is the setting's value when it is set and not empty, else
    /// the built-in phrase. Does not check for upgrades: the caller does, once it holds the provider.
    explicit DevicePrefsProvider(std::unique_ptr<engine::SettingsStore> store);
    DevicePrefsProvider(std::unique_ptr<engine::SettingsStore> store, std::string passPhrase);
    ~DevicePrefsProvider() override;
    DevicePrefsProvider(const DevicePrefsProvider&) = delete;
    DevicePrefsProvider& operator=(const DevicePrefsProvider&) = delete;

    /// The fixed phrase that every earlier version of the game used.
    static std::string BuiltInPassPhrase();

    std::int32_t GetInt(const std::string& key, std::int32_t defaultValue) override;
    void SetInt(const std::string& key, std::int32_t value) override;
    std::int64_t GetLong(const std::string& key, std::int64_t defaultValue) override;
    void SetLong(const std::string& key, std::int64_t value) override;
    float GetFloat(const std::string& key, float defaultValue) override;
    void SetFloat(const std::string& key, float value) override;
    std::string GetString(const std::string& key, const std::string& defaultValue) override;
    void SetString(const std::string& key, const std::string& value) override;
    /// The default for a value that is missing or unreadable (logged); a text far larger or more
    /// deeply nested than the game writes is unreadable too.
    std::optional<Json> GetJSON(const std::string& key, std::optional<Json> defaultValue) override;
    void SetJSON(const std::string& key, const Json& value) override;
    bool HasKey(const std::string& key) override;
    bool Save() override;
    bool ClearAllData() override;
    bool ClearKey(const std::string& key) override;
    void SetKeyProtection(const std::string& key, bool protection) override;
    bool IsKeyProtected(const std::string& key) override;
    /// Upgrades a store of an older version; one that cannot be upgraded (or of a newer version) is
    /// reset after a backup of it is kept, and without the backup it is left alone and this throws
    /// engine::Error with a line for the player.
    bool CheckForDataUpgrades() override;

    /// The text as it lies in the store under the key (the encrypted form for a protected key),
    /// or none: what a backup keeps of a value that cannot be read.
    std::optional<std::string> RawStoredText(const std::string& key) const;
    /// Every stored value as one JSON object, for a backup.
    std::string SnapshotText() const;
    engine::SettingsStore& Store() { return *store; }

private:
    std::string W_GetString(const std::string& key, const std::string& defaultValue);
    void W_SetString(const std::string& key, const std::string& value);
    std::optional<std::string> StoreText(const std::string& key) const;

    std::unique_ptr<engine::SettingsStore> store;
    std::set<std::string, std::less<>> protectedKeys;
    std::string uniquePass;
};

}  // namespace game

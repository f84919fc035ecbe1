#pragma once
#include "account/storage/storage_provider.h"
#include "engine/base/settings_store.h"

#include <memory>

namespace game {

/// The one entry through which the game reads and writes what it keeps on the device. It forwards
/// to the storage provider, creating it on first use (over a store in memory when the application
/// has not opened the device's store with `Start`).
class UserData {
public:
    static constexpr bool AllowJSONStorage = false;
    static constexpr int DataVersion = 15;
    static constexpr const char* KeysToProtect[] = {"userAccount", "account.savedSession"};

    /// Opens the device's store: the provider is created over it and upgrades old data at once.
    static void Start(std::unique_ptr<engine::SettingsStore> store);
    /// Uses this provider as it is (tests).
    static void UseProvider(std::unique_ptr<IStorageProvider> provider);
    /// Drops the provider; the next call creates a new one.
    static void Shutdown();
    static IStorageProvider& Provider();
    static bool HasProvider();

    static std::int32_t GetInt(const std::string& key, std::int32_t defaultValue = 0);
    static void SetInt(const std::string& key, std::int32_t value);
    static std::int64_t GetLong(const std::string& key, std::int64_t defaultValue = 0);
    static void SetLong(const std::string& key, std::int64_t value);
    static float GetFloat(const std::string& key, float defaultValue = 0);
    static void SetFloat(const std::string& key, float value);
    static bool GetBool(const std::string& key, bool defaultValue = false);
    static void SetBool(const std::string& key, bool value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetString(const std::string& key, const std::string& value);
    static std::optional<Json> GetJSON(const std::string& key,
                                       std::optional<Json> defaultValue = std::nullopt);
    static void SetJSON(const std::string& key, const Json& value);
    static void SetIfGreater(const std::string& key, std::int32_t newValue, std::int32_t defaultValue,
                             bool save);
    static void SetIfGreater(const std::string& key, std::int64_t newValue, std::int64_t defaultValue,
                             bool save);
    static void SetIfGreater(const std::string& key, float newValue, float defaultValue, bool save);
    static bool HasKey(const std::string& key);
    static bool ClearKey(const std::string& key);
    static bool ClearAllData();
    static bool Save();
    static void ProtectKey(const std::string& key);
};

}  // namespace game

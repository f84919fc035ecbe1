/*
 * Sets out the key-value store that `UserData` forwards to, with typed reads that take a fallback
 * and writes that return nothing. Protection is a flag held by key, apart from the value;
 * `UserData` sets it on a provider it creates before asking that provider to upgrade old data.
 */
#pragma once
#include "core/json.h"

#include <cstdint>
#include <optional>
#include <string>

namespace game {

/// Where `UserData` keeps its values. The game uses `DevicePrefsProvider`; tests and tools may use
/// `TransientPrefsProvider`.
class IStorageProvider {
public:
    virtual ~IStorageProvider() = default;
    virtual std::int32_t GetInt(const std::string& key, std::int32_t defaultValue) = 0;
    virtual void SetInt(const std::string& key, std::int32_t value) = 0;
    virtual std::int64_t GetLong(const std::string& key, std::int64_t defaultValue) = 0;
    virtual void SetLong(const std::string& key, std::int64_t value) = 0;
    virtual float GetFloat(const std::string& key, float defaultValue) = 0;
    virtual void SetFloat(const std::string& key, float value) = 0;
    virtual std::string GetString(const std::string& key, const std::string& defaultValue) = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    // The optional result lets a caller tell a key that gave nothing from one that holds a JSON
    // null.
    virtual std::optional<Json> GetJSON(const std::string& key, std::optional<Json> defaultValue) = 0;
    virtual void SetJSON(const std::string& key, const Json& value) = 0;
    virtual bool HasKey(const std::string& key) = 0;
    virtual bool Save() = 0;
    virtual bool ClearAllData() = 0;
    virtual bool ClearKey(const std::string& key) = 0;
    virtual void SetKeyProtection(const std::string& key, bool protection) = 0;
    virtual bool IsKeyProtected(const std::string& key) = 0;
    virtual bool CheckForDataUpgrades() = 0;
};

}  // namespace game

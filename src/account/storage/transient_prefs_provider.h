#pragma once
#include "account/storage/storage_provider.h"

#include <map>
#include <set>

namespace game {

/// A storage provider in memory: every value is kept as text, nothing is encrypted, and nothing
/// reaches a disk. The account upgrades a downloaded cloud account on one, so that a failed
/// upgrade touches none of the stored data.
class TransientPrefsProvider : public IStorageProvider {
public:
    std::int32_t GetInt(const std::string& key, std::int32_t defaultValue) override;
    void SetInt(const std::string& key, std::int32_t value) override { data[key] = std::to_string(value); }
    std::int64_t GetLong(const std::string& key, std::int64_t defaultValue) override;
    void SetLong(const std::string& key, std::int64_t value) override { data[key] = std::to_string(value); }
    float GetFloat(const std::string& key, float defaultValue) override;
    void SetFloat(const std::string& key, float value) override;
    std::string GetString(const std::string& key, const std::string& defaultValue) override;
    void SetString(const std::string& key, const std::string& value) override { data[key] = value; }
    std::optional<Json> GetJSON(const std::string& key, std::optional<Json> defaultValue) override;
    void SetJSON(const std::string& key, const Json& value) override { data[key] = value.dump(); }
    bool HasKey(const std::string& key) override { return data.contains(key); }
    bool Save() override { return true; }
    bool ClearAllData() override;
    bool ClearKey(const std::string& key) override { return data.erase(key) > 0; }
    void SetKeyProtection(const std::string& key, bool protection) override;
    bool IsKeyProtected(const std::string& key) override { return protectedKeys.contains(key); }
    bool CheckForDataUpgrades() override { return true; }
    /// Copies every key and text in, replacing existing ones.
    void InsertData(const std::map<std::string, std::string>& values);

private:
    std::map<std::string, std::string> data;
    std::set<std::string> protectedKeys;
};

}  // namespace game

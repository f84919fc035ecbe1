#pragma once
#include "engine/base/settings_store.h"

#include <map>

namespace engine {

/// A settings store in memory, for tests and for running without a data folder. It keeps what the
/// last save wrote apart from the live values, so that a test can look at both, and it can be told
/// to fail its saves as a full disk would.
class MemorySettingsStore : public SettingsStore {
public:
    std::optional<StoredValue> Get(std::string_view key) const override;
    void Set(std::string_view key, StoredValue value) override;
    bool Has(std::string_view key) const override;
    void Delete(std::string_view key) override;
    void DeleteAll() override;
    std::vector<std::string> Keys() const override;
    bool Save() override;
    bool WriteBackup(std::string_view name, std::string_view text) override;

    /// The value as the last successful save left it.
    std::optional<StoredValue> Saved(std::string_view key) const;
    /// Forgets every change since the last save, as a killed process would.
    void Revert() { live = saved; }

    bool failSaves = false;
    int saveCount = 0;
    /// Backups by name, in the order written.
    std::vector<std::pair<std::string, std::string>> backups;

private:
    std::map<std::string, StoredValue, std::less<>> live;
    std::map<std::string, StoredValue, std::less<>> saved;
};

}  // namespace engine

#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

/// One stored value: the device store keeps a 32-bit integer, a 32-bit real or a text per key.
using StoredValue = std::variant<std::int32_t, float, std::string>;

/// The device's persistent key-value store, under the account and the player's options. Changes
/// live in memory until `Save`, which writes all of them at once: a save either lands whole or not
/// at all, so a game killed at any moment comes back with its last completed save. The platform
/// implements it over SQLite; tests use `MemorySettingsStore`.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    virtual std::optional<StoredValue> Get(std::string_view key) const = 0;
    virtual void Set(std::string_view key, StoredValue value) = 0;
    virtual bool Has(std::string_view key) const = 0;
    virtual void Delete(std::string_view key) = 0;
    virtual void DeleteAll() = 0;
    /// Every key, in no particular order.
    virtual std::vector<std::string> Keys() const = 0;
    /// Writes every change since the last save in one transaction. A save that cannot be written
    /// is logged and answers false; the previous save then stays as it was.
    virtual bool Save() = 0;
    /// Keeps a copy of some data outside the store (a file beside it), for data that is about to
    /// be reset. Answers whether the copy was written.
    virtual bool WriteBackup(std::string_view name, std::string_view text) = 0;

    /// The store of the device while the game's stored settings hold one open, or none: code that
    /// keeps a plain value of its own (the chosen language) reads and writes it here.
    static SettingsStore* Device() { return device; }
    /// Named by whoever opens the device's store, and cleared with none when it closes.
    static void SetDevice(SettingsStore* store) { device = store; }

private:
    static inline SettingsStore* device = nullptr;
};

}  // namespace engine

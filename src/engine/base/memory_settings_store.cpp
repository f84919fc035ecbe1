/*
 * Keeps settings in two maps: edits go to the live one, and Save copies it whole over the saved
 * one. Until then changes and deletions exist only in the live map, where Revert can undo them.
 * Backups go to a separate list that neither Save nor Revert touches.
 */
#include "engine/base/memory_settings_store.h"

#include "engine/base/log.h"

namespace engine {

std::optional<StoredValue> MemorySettingsStore::Get(std::string_view key) const {
    auto found = live.find(key);
    if (found == live.end()) return std::nullopt;
    return found->second;
}

void MemorySettingsStore::Set(std::string_view key, StoredValue value) {
    live.insert_or_assign(std::string(key), std::move(value));
}

bool MemorySettingsStore::Has(std::string_view key) const {
    return live.find(key) != live.end();
}

void MemorySettingsStore::Delete(std::string_view key) {
    auto found = live.find(key);
    if (found != live.end()) live.erase(found);
}

void MemorySettingsStore::DeleteAll() {
    live.clear();
}

std::vector<std::string> MemorySettingsStore::Keys() const {
    // The map is ordered, so the keys come out sorted, not in the order they were set.
    std::vector<std::string> keys;
    for (const auto& [key, value] : live)
        keys.push_back(key);
    return keys;
}

bool MemorySettingsStore::Save() {
    // A refused save returns before the copy, leaving the saved values and saveCount as they were.
    if (failSaves) {
        engine::LogError("[STORE] Could not write the settings: the store refused the save");
        return false;
    }
    saved = live;
    ++saveCount;
    return true;
}

bool MemorySettingsStore::WriteBackup(std::string_view name, std::string_view text) {
    // Appends even when the name is already there, so repeated backups are all kept; failSaves has
    // no effect here.
    backups.emplace_back(std::string(name), std::string(text));
    return true;
}

std::optional<StoredValue> MemorySettingsStore::Saved(std::string_view key) const {
    auto found = saved.find(key);
    if (found == saved.end()) return std::nullopt;
    return found->second;
}

}  // namespace engine

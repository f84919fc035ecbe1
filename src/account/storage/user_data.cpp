/*
 * Routes the static calls of `UserData` to one provider held for the whole process. `Start` or
 * `UseProvider` puts it in place, `Shutdown` drops it, and a call that finds none makes one over
 * memory. Booleans and the write-if-greater helpers are built here on the typed reads and writes,
 * so a provider needs no support for them.
 */
#include "account/storage/user_data.h"

#include "account/storage/device_prefs_provider.h"
#include "engine/base/log.h"
#include "engine/base/memory_settings_store.h"

#include <cmath>

namespace game {
namespace {

// A local static is made on first use, so the holder is ready even for a call that runs during
// static initialisation.
std::unique_ptr<IStorageProvider>& HeldProvider() {
    static std::unique_ptr<IStorageProvider> provider;
    return provider;
}

// Protection is set before the upgrade, so the upgrade already runs with the protected keys
// marked.
std::unique_ptr<IStorageProvider> CreateProvider(std::unique_ptr<engine::SettingsStore> store) {
    auto provider = std::make_unique<DevicePrefsProvider>(std::move(store));
    for (const char* key : UserData::KeysToProtect)
        provider->SetKeyProtection(key, true);
    provider->CheckForDataUpgrades();
    return provider;
}

}  // namespace

void UserData::Start(std::unique_ptr<engine::SettingsStore> store) {
    // The new provider is held only after its upgrade call has returned; the assignment then
    // destroys the one held before.
    HeldProvider() = CreateProvider(std::move(store));
}

void UserData::UseProvider(std::unique_ptr<IStorageProvider> provider) {
    // No keys are protected and no upgrade runs here. A null provider leaves the holder empty, so
    // the next call creates one in memory.
    HeldProvider() = std::move(provider);
}

void UserData::Shutdown() {
    HeldProvider().reset();
}

bool UserData::HasProvider() {
    return HeldProvider() != nullptr;
}

IStorageProvider& UserData::Provider() {
    auto& provider = HeldProvider();
    if (!provider) {
        engine::LogInfo("[UDATA] No device store was opened; settings are kept in memory");
        // A later `Start` replaces this provider, and nothing here carries over the values written
        // to it.
        provider = CreateProvider(std::make_unique<engine::MemorySettingsStore>());
    }
    return *provider;
}

std::int32_t UserData::GetInt(const std::string& key, std::int32_t defaultValue) {
    return Provider().GetInt(key, defaultValue);
}
void UserData::SetInt(const std::string& key, std::int32_t value) {
    Provider().SetInt(key, value);
}
std::int64_t UserData::GetLong(const std::string& key, std::int64_t defaultValue) {
    return Provider().GetLong(key, defaultValue);
}
void UserData::SetLong(const std::string& key, std::int64_t value) {
    Provider().SetLong(key, value);
}
float UserData::GetFloat(const std::string& key, float defaultValue) {
    return Provider().GetFloat(key, defaultValue);
}
void UserData::SetFloat(const std::string& key, float value) {
    Provider().SetFloat(key, value);
}
bool UserData::GetBool(const std::string& key, bool defaultValue) {
    // Booleans share the integer storage, and any stored number other than 0 reads as true.
    return GetInt(key, defaultValue ? 1 : 0) != 0;
}
void UserData::SetBool(const std::string& key, bool value) {
    SetInt(key, value ? 1 : 0);
}
std::string UserData::GetString(const std::string& key, const std::string& defaultValue) {
    return Provider().GetString(key, defaultValue);
}
void UserData::SetString(const std::string& key, const std::string& value) {
    Provider().SetString(key, value);
}
std::optional<Json> UserData::GetJSON(const std::string& key, std::optional<Json> defaultValue) {
    return Provider().GetJSON(key, std::move(defaultValue));
}
void UserData::SetJSON(const std::string& key, const Json& value) {
    Provider().SetJSON(key, value);
}

void UserData::SetIfGreater(const std::string& key, std::int32_t newValue, std::int32_t defaultValue,
                            bool save) {
    // The default stands in for an absent key: with default 5, a new 5 writes nothing and leaves
    // the key absent, while a new 6 is stored.
    if (GetInt(key, defaultValue) >= newValue) return;
    SetInt(key, newValue);
    if (save) Save();
}

void UserData::SetIfGreater(const std::string& key, std::int64_t newValue, std::int64_t defaultValue,
                            bool save) {
    if (GetLong(key, defaultValue) >= newValue) return;
    SetLong(key, newValue);
    if (save) Save();
}

void UserData::SetIfGreater(const std::string& key, float newValue, float defaultValue, bool save) {
    float stored = GetFloat(key, defaultValue);
    // NaN on either side leaves the stored value alone, and an equal value is not written again.
    if (std::isnan(stored) || std::isnan(newValue) || !(stored < newValue)) return;
    SetFloat(key, newValue);
    if (save) Save();
}

bool UserData::HasKey(const std::string& key) {
    return Provider().HasKey(key);
}
bool UserData::ClearKey(const std::string& key) {
    return Provider().ClearKey(key);
}
bool UserData::ClearAllData() {
    return Provider().ClearAllData();
}
bool UserData::Save() {
    return Provider().Save();
}
void UserData::ProtectKey(const std::string& key) {
    Provider().SetKeyProtection(key, true);
}

}  // namespace game

/*
 * Reads and writes typed values in a settings store and keeps the texts of protected keys
 * encrypted. GetString, SetString, GetJSON and SetJSON pass through W_GetString and W_SetString,
 * which choose between the encrypted and the plain form; numbers go to the store directly. The set
 * of protected keys lives in memory only, so callers must mark a key before they first read or
 * write it. CheckForDataUpgrades compares the stored data version with the current one, then
 * upgrades the store in place or resets it behind a backup.
 */
#include "account/storage/device_prefs_provider.h"

#include "account/storage/data_upgrader.h"
#include "account/storage/des_cryption.h"
#include "account/storage/user_data.h"
#include "core/fast_random.h"
#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "services/crash_reporter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace game {
namespace {

// Seed and character set together fix the built-in phrase; a change to either makes the values
// encrypted with it unreadable.
constexpr std::int32_t PassPhraseSeed = 0x2D5EA7C1;
constexpr std::string_view PassPhraseCharacters = "Q7fK2pXw9RbM4tLz8HcV3nJd6SgY5aEu";

/// Far above what the game writes (an account or a saved run is some kilobytes and a few levels
/// deep): a stored value beyond them was not written by the game, would make every save slow or
/// overflow the stack of the code that walks it, and is refused as unreadable.
constexpr std::size_t MaxStoredJsonBytes = 4 * 1024 * 1024;
constexpr int MaxStoredJsonDepth = 256;
/// How much of a refused value the log keeps.
constexpr std::size_t LoggedJsonBytes = 2048;

std::string PassPhraseFromSettings() {
    const char* setting = std::getenv(DevicePrefsProvider::PassPhraseSetting);
    if (setting && *setting) return setting;
    return DevicePrefsProvider::BuiltInPassPhrase();
}

}  // namespace

std::string DevicePrefsProvider::BuiltInPassPhrase() {
    FastRandom random(PassPhraseSeed);
    std::string phrase;
    // The same seed gives the same phrase on each call. The cast makes the remainder unsigned, so
    // a negative random number still yields a valid index.
    for (int i = 0; i < 32; ++i)
        phrase +=
            PassPhraseCharacters[static_cast<std::size_t>(random.NextInt()) % PassPhraseCharacters.size()];
    return phrase;
}

DevicePrefsProvider::DevicePrefsProvider(std::unique_ptr<engine::SettingsStore> store)
    : DevicePrefsProvider(std::move(store), PassPhraseFromSettings()) {}

DevicePrefsProvider::DevicePrefsProvider(std::unique_ptr<engine::SettingsStore> store, std::string passPhrase)
    : store(std::move(store)), uniquePass(std::move(passPhrase)) {
    // The parameter hides the member and is empty after the move, hence this->store. The device
    // registered here is a plain pointer; ownership stays with this provider.
    engine::SettingsStore::SetDevice(this->store.get());
    engine::LogInfo("[UDATA] Device unique ID is unsupported, using generated one");
}

DevicePrefsProvider::~DevicePrefsProvider() {
    // Clears the pointer only while it is still this store, since a provider created later may
    // have registered its own. The store itself is destroyed after this body, so the pointer is
    // withdrawn first.
    if (engine::SettingsStore::Device() == store.get()) engine::SettingsStore::SetDevice(nullptr);
}

std::optional<std::string> DevicePrefsProvider::StoreText(const std::string& key) const {
    auto value = store->Get(key);
    if (!value) return std::nullopt;
    // A value of another type counts as missing; nothing is converted.
    if (const auto* text = std::get_if<std::string>(&*value)) return *text;
    return std::nullopt;
}

std::int32_t DevicePrefsProvider::GetInt(const std::string& key, std::int32_t defaultValue) {
    auto value = store->Get(key);
    if (value)
        if (const auto* integer = std::get_if<std::int32_t>(&*value)) return *integer;
    return defaultValue;
}

void DevicePrefsProvider::SetInt(const std::string& key, std::int32_t value) {
    store->Set(key, value);
}

std::int64_t DevicePrefsProvider::GetLong(const std::string& key, std::int64_t defaultValue) {
    auto text = StoreText(key);
    // Longs lie in the store as decimal text, so an integer stored by SetInt is not found here and
    // gives the default.
    if (!text) return defaultValue;
    std::int64_t value = 0;
    const char* begin = text->data();
    const char* end = begin + text->size();
    auto [last, error] = std::from_chars(begin, end, value);
    // The whole text must be one number in range: "12x", " 12" and an empty text give the default.
    if (error != std::errc() || last != end || begin == end) return defaultValue;
    return value;
}

void DevicePrefsProvider::SetLong(const std::string& key, std::int64_t value) {
    // Goes under the bare key even when the key is protected; GetLong reads it from there.
    store->Set(key, std::to_string(value));
}

float DevicePrefsProvider::GetFloat(const std::string& key, float defaultValue) {
    auto value = store->Get(key);
    if (value)
        if (const auto* real = std::get_if<float>(&*value)) return *real;
    return defaultValue;
}

void DevicePrefsProvider::SetFloat(const std::string& key, float value) {
    store->Set(key, value);
}

std::string DevicePrefsProvider::W_GetString(const std::string& key, const std::string& defaultValue) {
    if (UseProtectedStorage && IsKeyProtected(key)) {
        // The encrypted form wins over a plain one. Decrypt throws on a damaged value: GetString
        // passes that on to its caller, while GetJSON catches it and returns the default.
        if (auto encrypted = StoreText(key + ProtectedSuffix))
            return DESCryption::Decrypt(*encrypted, uniquePass);
        if (!AllowProtectionUpgrade) return defaultValue;
    }
    return StoreText(key).value_or(defaultValue);
}

void DevicePrefsProvider::W_SetString(const std::string& key, const std::string& value) {
    if (UseProtectedStorage && IsKeyProtected(key)) {
        // Removes the plain copy, which would otherwise stay readable beside its encrypted form.
        if (store->Has(key)) store->Delete(key);
        store->Set(key + ProtectedSuffix, DESCryption::Encrypt(value, uniquePass));
        return;
    }
    store->Set(key, value);
}

std::string DevicePrefsProvider::GetString(const std::string& key, const std::string& defaultValue) {
    return W_GetString(key, defaultValue);
}

void DevicePrefsProvider::SetString(const std::string& key, const std::string& value) {
    W_SetString(key, value);
}

std::optional<Json> DevicePrefsProvider::GetJSON(const std::string& key, std::optional<Json> defaultValue) {
    // Declared outside the try block so that the handler can log it. When decryption throws it is
    // still empty, and the logged length is 0.
    std::string text;
    try {
        text = W_GetString(key, "");
        // A missing value and an empty one both give the default without an error in the log.
        if (text.empty()) return defaultValue;
        if (text.size() > MaxStoredJsonBytes)
            throw engine::FormatError(fmt::format(
                "the stored value is {} bytes long, far longer than the game writes", text.size()));
        // Runs during parsing, so a deeply nested value is stopped before its tree is complete. It
        // has to throw: returning false would only drop the element and let the parse go on.
        const Json::parser_callback_t depthLimit = [](int depth, Json::parse_event_t, Json&) {
            if (depth > MaxStoredJsonDepth)
                throw engine::FormatError(
                    fmt::format("the stored value is nested over {} deep, far deeper than the game writes",
                                MaxStoredJsonDepth));
            return true;
        };
        auto json = Json::parse(text, depthLimit);
        // An array, a number or null at the top is valid JSON but is refused here, so callers
        // always get an object or their default.
        if (!json.is_object()) throw engine::FormatError("the stored value is not a JSON object");
        return json;
    } catch (const std::exception& error) {
        auto message = fmt::format(
            "[UDATA] Error parsing JSON data (key: '{}', value length: {}), returning default value. Error: "
            "{}\n",
            key, text.size(), error.what());
        engine::LogError("{}", message);
        engine::LogInfo("[UDATA] Related data -----\n{}{}--------------------------",
                        std::string_view(text).substr(0, LoggedJsonBytes),
                        text.size() > LoggedJsonBytes ? "\n(cut)\n" : "");
        CrashReporter::Log(message);
        CrashReporter::Report(error.what());
        return defaultValue;
    }
}

void DevicePrefsProvider::SetJSON(const std::string& key, const Json& value) {
    // dump throws on text that is not valid UTF-8; that happens before W_SetString runs, so the
    // old value stays.
    W_SetString(key, value.dump(2));
}

bool DevicePrefsProvider::HasKey(const std::string& key) {
    if (IsKeyProtected(key) && store->Has(key + ProtectedSuffix)) return true;
    return store->Has(key);
}

bool DevicePrefsProvider::Save() {
    return store->Save();
}

bool DevicePrefsProvider::ClearAllData() {
    store->DeleteAll();
    return true;
}

bool DevicePrefsProvider::ClearKey(const std::string& key) {
    // Both forms must go: with only the encrypted one deleted, W_GetString would fall back to an
    // old plain value.
    if (IsKeyProtected(key)) store->Delete(key + ProtectedSuffix);
    store->Delete(key);
    return true;
}

// Changes how later calls treat the key, not what is stored: a plain value is encrypted only by
// the next write.
void DevicePrefsProvider::SetKeyProtection(const std::string& key, bool protection) {
    if (protection)
        protectedKeys.insert(key);
    else if (auto found = protectedKeys.find(key); found != protectedKeys.end())
        protectedKeys.erase(found);
}

bool DevicePrefsProvider::IsKeyProtected(const std::string& key) {
    return protectedKeys.contains(key);
}

std::optional<std::string> DevicePrefsProvider::RawStoredText(const std::string& key) const {
    if (protectedKeys.contains(key))
        if (auto encrypted = StoreText(key + ProtectedSuffix)) return encrypted;
    return StoreText(key);
}

std::string DevicePrefsProvider::SnapshotText() const {
    Json snapshot = Json::object();
    auto keys = store->Keys();
    std::sort(keys.begin(), keys.end());
    for (const auto& key : keys) {
        auto value = store->Get(key);
        if (!value) continue;
        std::visit(
            [&](const auto& held) {
                using T = std::decay_t<decltype(held)>;
                // JSON has no NaN or infinity and the library would write null for them, so they
                // are kept as text, such as "inf".
                if constexpr (std::is_same_v<T, float>)
                    snapshot[key] = std::isfinite(held) ? Json(held) : Json(fmt::format("{}", held));
                else
                    snapshot[key] = held;
            },
            *value);
    }
    // Bytes that are not valid UTF-8 are replaced, since the default handler would throw and leave
    // no snapshot.
    return snapshot.dump(2, ' ', false, Json::error_handler_t::replace);
}

// Returns false only after a reset; a fresh, current or upgraded store gives true.
bool DevicePrefsProvider::CheckForDataUpgrades() {
    int version = GetInt("dataVersion", -1);
    engine::LogInfo("[UDATA] dataVersion = {}", version);
    // A store without the number also lands here, because the default is -1.
    if (version < 0) {
        engine::LogInfo("[UDATA] Negative version, looks like a fresh start!");
        SetInt("dataVersion", UserData::DataVersion);
        return true;
    }
    if (version == UserData::DataVersion) return true;
    // Kept in memory until the outcome is known: a failed upgrade resets everything, and the
    // player's data must survive that somewhere.
    auto before = SnapshotText();
    // The upgrader works on this very provider, so the snapshot has to be taken before the call.
    if (DataUpgrader::Upgrade(*this, version, UserData::DataVersion)) {
        engine::LogInfo("[UDATA] Data upgrade succeeded ({} -> {})", version, UserData::DataVersion);
        store->Save();
        return true;
    }
    // Without a copy kept elsewhere a reset would lose the player's data for good: the store stays
    // as it is, unsaved, and the game does not start on it.
    if (!store->WriteBackup(fmt::format("settings-version-{}", version), before))
        throw engine::Error(fmt::format(
            "The stored settings are of data version {}, {}, and no backup of them could be kept before "
            "they are reset; they are left as they are. Check that the disk has room and that the folder "
            "\"backups\" beside them can be written, or start with another --data-dir.",
            version,
            version > UserData::DataVersion
                ? fmt::format("written by a newer Deadacre than this one (which reads {})",
                              UserData::DataVersion)
                : std::string("which this Deadacre cannot upgrade")));
    engine::LogWarning("[UDATA] Data upgrade failed ({} -> {}), hard resetting...", version,
                       UserData::DataVersion);
    // Reached only once the backup is written. DeleteAll removes the version number too, so it is
    // set again; without it the next check would take the store for a fresh one.
    store->DeleteAll();
    SetInt("dataVersion", UserData::DataVersion);
    return false;
}

}  // namespace game

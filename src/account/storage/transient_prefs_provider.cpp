/*
 * Keeps values as text in one map and turns them back into numbers or JSON on reading, giving the
 * caller's default when the text does not parse as the type asked for.
 */
#include "account/storage/transient_prefs_provider.h"

#include <fmt/format.h>
#include <charconv>

namespace game {
namespace {

// The type of `fallback` picks the number type. The whole text must be used up: "12" gives 12, but
// "12x", or "2.5" read as an integer, gives the fallback.
template <typename T>
T ParseOr(const std::map<std::string, std::string>& data, const std::string& key, T fallback) {
    auto found = data.find(key);
    if (found == data.end()) return fallback;
    const auto& text = found->second;
    T value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // "3000000000" does not fit 32 bits, so `GetInt` falls back while `GetLong` reads it.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return fallback;
    return value;
}

}  // namespace

std::int32_t TransientPrefsProvider::GetInt(const std::string& key, std::int32_t defaultValue) {
    return ParseOr(data, key, defaultValue);
}
std::int64_t TransientPrefsProvider::GetLong(const std::string& key, std::int64_t defaultValue) {
    return ParseOr(data, key, defaultValue);
}
float TransientPrefsProvider::GetFloat(const std::string& key, float defaultValue) {
    return ParseOr(data, key, defaultValue);
}
void TransientPrefsProvider::SetFloat(const std::string& key, float value) {
    // `{}` writes the shortest text that reads back as the same float.
    data[key] = fmt::format("{}", value);
}

std::string TransientPrefsProvider::GetString(const std::string& key, const std::string& defaultValue) {
    auto found = data.find(key);
    return found == data.end() ? defaultValue : found->second;
}

std::optional<Json> TransientPrefsProvider::GetJSON(const std::string& key,
                                                    std::optional<Json> defaultValue) {
    auto found = data.find(key);
    if (found == data.end()) return defaultValue;
    // With `false` a parse failure gives a discarded value, not an exception. The text `null`
    // parses, so it returns a JSON null rather than the default.
    auto json = Json::parse(found->second, nullptr, false);
    if (json.is_discarded()) return defaultValue;
    return json;
}

bool TransientPrefsProvider::ClearAllData() {
    data.clear();
    return true;
}

void TransientPrefsProvider::SetKeyProtection(const std::string& key, bool protection) {
    if (protection)
        protectedKeys.insert(key);
    else
        protectedKeys.erase(key);
}

void TransientPrefsProvider::InsertData(const std::map<std::string, std::string>& values) {
    for (const auto& [key, value] : values)
        data[key] = value;
}

}  // namespace game

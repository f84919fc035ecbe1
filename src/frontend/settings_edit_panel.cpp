/*
 * Reads and writes a stored setting by a key typed into a field. Both directions trim the key and
 * refuse an empty one with the error sound. The type of a written value is inferred from its text,
 * and reading turns a stored number back into text.
 */
#include "frontend/settings_edit_panel.h"

#include "account/storage/user_data.h"
#include "engine/base/settings_store.h"
#include "engine/content/type_info.h"
#include "engine/gui/scroll_rect.h"
#include "ui/widgets/ui_sounds.h"

#include <fmt/format.h>

#include <charconv>
#include <optional>
#include <string>
#include <variant>

namespace game {

ENGINE_REGISTER(SettingsEditPanel, engine::Component);

namespace {

std::string Trimmed(const std::string& text) {
    // Text made only of whitespace becomes empty, which the handlers then treat as no key.
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

/// The whole text as a number of that kind, or nothing.
template <typename T>
std::optional<T> Parse(const std::string& text) {
    T value{};
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    // The parse must consume the whole text: 12abc stops at the a and is rejected, and so is a
    // number out of the type's range.
    if (error != std::errc() || at != end) return std::nullopt;
    return value;
}

}  // namespace

void SettingsEditPanel::Describe(engine::TypeInfo<SettingsEditPanel>& type) {
    type.Field("keyInput", &SettingsEditPanel::keyInput).Required();
    type.Field("valueInput", &SettingsEditPanel::valueInput).Required();
    type.Field("onSettingsSaved", &SettingsEditPanel::onSettingsSaved);
    type.Handler("OnRead", &SettingsEditPanel::OnRead);
    type.Handler("OnWrite", &SettingsEditPanel::OnWrite);
}

void SettingsEditPanel::OnRead() {
    const std::string key = Trimmed(keyInput->text);
    if (key.empty() || !UserData::HasKey(key)) {
        UISounds::PlayError();
        return;
    }
    // Numbers are shown as they are stored; protected texts are read through the settings.
    std::optional<engine::StoredValue> stored;
    if (const engine::SettingsStore* store = engine::SettingsStore::Device()) stored = store->Get(key);
    std::string shown = UserData::GetString(key, "");
    // A raw value that is not a string replaces the text from UserData. Strings keep the UserData
    // result.
    if (stored && !std::holds_alternative<std::string>(*stored))
        shown = std::visit([](const auto& value) { return fmt::format("{}", value); }, *stored);
    valueInput->SetText(shown);
}

void SettingsEditPanel::OnWrite() {
    const std::string key = Trimmed(keyInput->text);
    const std::string value = Trimmed(valueInput->text);
    if (key.empty()) {
        UISounds::PlayError();
        return;
    }
    // The order decides the type, since a whole number would also parse as a float. 12 is stored
    // as an integer, 1.5 as a float, 3000000000 as a float because it exceeds 32 bits, and abc as
    // text.
    if (auto whole = Parse<std::int32_t>(value))
        UserData::SetInt(key, *whole);
    else if (auto real = Parse<float>(value))
        UserData::SetFloat(key, *real);
    else
        UserData::SetString(key, value);
    UserData::Save();
    onSettingsSaved.Invoke();
}

}  // namespace game

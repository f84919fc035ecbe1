/*
 * Holds the player's options as typed values and moves them to and from UserData as text. The
 * first call to Instance builds the manager, whose constructor loads each option using the default
 * from the static description table. Callers then read or change values through Get, and nothing
 * reaches UserData until Save writes all the options and then saves the store. The instance lives
 * in one function-local pointer, which lets Reset and IsLoaded work without creating it.
 */
#include "account/settings_manager.h"

#include "account/storage/user_data.h"
#include "engine/base/errors.h"
#include "engine/base/log.h"

#include <charconv>
#include <memory>

namespace game {
namespace {

const char* TypeName(PrefType type) {
    // The names stand in the order of the PrefType values, which serve as indexes.
    static constexpr const char* names[] = {"Integer", "Float", "Bool", "String", "Enum"};
    return names[static_cast<int>(type)];
}

// An entry's position must equal its Pref number, since DescriptionOf indexes by it: InvertX is 3
// and stands fourth. The name is part of the storage key, so renaming an entry makes Load miss the
// values stored under the old name.
const std::array<PrefDescription, SettingsManager::Count>& Descriptions() {
    auto number = [](std::string name, std::string ui, float value, float min, float max) {
        PrefDescription d{std::move(name), std::move(ui), PrefType::Float};
        d.floatDefault = value;
        d.floatMin = min;
        d.floatMax = max;
        return d;
    };
    auto truth = [](std::string name, std::string ui, bool value) {
        PrefDescription d{std::move(name), std::move(ui), PrefType::Bool};
        d.boolDefault = value;
        return d;
    };
    static const std::array<PrefDescription, SettingsManager::Count> descriptions = {
        PrefDescription{"Uninitialized", "DUMMY", PrefType::Bool},
        number("SensitivityX", "Horizontal sensitivity", 200, 50, 400),
        number("SensitivityY", "Vertical sensitivity", 200, 50, 400),
        truth("InvertX", "Invert X", false),
        truth("InvertY", "Invert Y", false),
        truth("SoundMasterMute", "Mute audio", false),
        number("SoundMasterVolume", "Audio volume", 1, 0, 1),
        truth("VibrationFeedback", "Vibration feedback", true),
        truth("VibrationEffects", "Vibration effects", true),
    };
    return descriptions;
}

std::unique_ptr<SettingsManager>& Held() {
    static std::unique_ptr<SettingsManager> instance;
    return instance;
}

std::string Lower(std::string text) {
    for (auto& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

template <typename T>
std::optional<T> ParseNumber(const std::string& text) {
    T value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number: "200" reads, while "200px", " 200" and an empty text give
    // nullopt.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

}  // namespace

std::string PrefDescription::DefaultStringValue() const {
    switch (Type) {
        case PrefType::Integer:
            return std::to_string(intDefault);
        case PrefType::Float:
            // The format "{}" gives the shortest text that reads back as the same float, so 200
            // becomes "200" where std::to_string would give "200.000000".
            return fmt::format("{}", floatDefault);
        case PrefType::Bool:
            return UIName == "DUMMY" ? "" : boolDefault ? "True" : "False";
        default:
            return "";
    }
}

const PrefDescription& SettingsManager::DescriptionOf(Pref p) {
    // A negative Pref turns into a huge unsigned number, so the one comparison catches both ends
    // of the range.
    auto index = static_cast<std::size_t>(p);
    if (index >= Count) throw engine::IndexError("No option has the number " + std::to_string(index));
    return Descriptions()[index];
}

SettingsManager::SettingsValue::SettingsValue(Pref key) : Key(key), Description(&DescriptionOf(key)) {
    // The dummy option keeps an empty store key, and Load and Save skip it too. For the others the
    // key must be set before Load, which reads by it.
    if (key == Pref::Uninitialized) return;
    prefStoreKey = "settings." + Description->Name;
    Load();
}

// Each getter and setter passes through here, so asking a Float option for its BoolValue throws
// instead of returning an unrelated field.
void SettingsManager::SettingsValue::Check(PrefType asked) const {
    if (Description->Type != asked)
        throw engine::Error(fmt::format("Trying to access {} preference as {}.", TypeName(Description->Type),
                                        TypeName(asked)));
}

int SettingsManager::SettingsValue::IntValue() const {
    Check(PrefType::Integer);
    return intValue;
}
void SettingsManager::SettingsValue::IntValue(int value) {
    Check(PrefType::Integer);
    intValue = value;
}
float SettingsManager::SettingsValue::FloatValue() const {
    Check(PrefType::Float);
    return floatValue;
}
void SettingsManager::SettingsValue::FloatValue(float value) {
    Check(PrefType::Float);
    floatValue = value;
}
bool SettingsManager::SettingsValue::BoolValue() const {
    Check(PrefType::Bool);
    return boolValue;
}
void SettingsManager::SettingsValue::BoolValue(bool value) {
    Check(PrefType::Bool);
    boolValue = value;
}
const std::string& SettingsManager::SettingsValue::StringValue() const {
    Check(PrefType::String);
    return stringValue;
}
void SettingsManager::SettingsValue::StringValue(const std::string& value) {
    Check(PrefType::String);
    stringValue = value;
}

void SettingsManager::SettingsValue::Load() {
    if (Key == Pref::Uninitialized) return;
    const auto& d = *Description;
    // A missing key gives the default as text, which then takes the same parsing path as a stored
    // value.
    auto text = UserData::GetString(prefStoreKey, d.DefaultStringValue());
    bool read = true;
    switch (d.Type) {
        case PrefType::Integer: {
            auto value = ParseNumber<int>(text);
            read = value.has_value();
            intValue = value.value_or(d.intDefault);
            break;
        }
        case PrefType::Float: {
            auto value = ParseNumber<float>(text);
            read = value.has_value();
            floatValue = value.value_or(d.floatDefault);
            break;
        }
        case PrefType::Bool: {
            auto lower = Lower(text);
            // Case is ignored, so "True" as written by Save and "TRUE" both read as true. A text
            // such as "1" does not count as a bool and gives the default.
            read = lower == "true" || lower == "false";
            boolValue = read ? lower == "true" : d.boolDefault;
            break;
        }
        case PrefType::String:
            stringValue = text;
            break;
        default:
            throw engine::Error(fmt::format("Pref type {} is not yet implemented!", TypeName(d.Type)));
    }
    // Only the value in memory falls back here. The unreadable text stays in the store until the
    // next Save replaces it.
    if (!read)
        engine::LogWarning("[SETTINGS] '{}' holds '{}', which is no {}; using the default", prefStoreKey,
                           text, TypeName(d.Type));
}

void SettingsManager::SettingsValue::Save() const {
    if (Key == Pref::Uninitialized) return;
    switch (Description->Type) {
        case PrefType::Integer:
            UserData::SetString(prefStoreKey, std::to_string(intValue));
            break;
        case PrefType::Float:
            // This must stay a form that ParseNumber accepts in full, or the next Load falls back
            // to the default.
            UserData::SetString(prefStoreKey, fmt::format("{}", floatValue));
            break;
        case PrefType::Bool:
            UserData::SetString(prefStoreKey, boolValue ? "True" : "False");
            break;
        case PrefType::String:
            UserData::SetString(prefStoreKey, stringValue);
            break;
        default:
            throw engine::Error(
                fmt::format("Pref type {} is not yet implemented!", TypeName(Description->Type)));
    }
}

SettingsManager::SettingsManager() {
    for (std::size_t i = 0; i < Count; ++i)
        prefValues[i] = SettingsValue(static_cast<Pref>(i));
}

SettingsManager& SettingsManager::Instance() {
    auto& instance = Held();
    // The constructor is private, so std::make_unique could not call it.
    if (!instance) instance.reset(new SettingsManager());
    return *instance;
}

// References obtained from Instance or Get are invalid after this, because the values live inside
// the instance.
void SettingsManager::Reset() {
    Held().reset();
}

bool SettingsManager::IsLoaded() {
    return Held() != nullptr;
}

SettingsManager::SettingsValue& SettingsManager::Get(Pref p) {
    auto index = static_cast<std::size_t>(p);
    if (index >= Count) throw engine::IndexError("No option has the number " + std::to_string(index));
    return Instance().prefValues[index];
}

bool SettingsManager::Save() {
    // With no instance yet, this call creates one and loads the options first; IsLoaded lets a
    // caller avoid that. The result is that of the final store write alone.
    for (const auto& value : Instance().prefValues)
        value.Save();
    return UserData::Save();
}

}  // namespace game

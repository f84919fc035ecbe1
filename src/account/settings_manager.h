#pragma once
#include <boost/describe/enum.hpp>

#include <array>
#include <string>

namespace game {

enum class PrefType { Integer = 0, Float = 1, Bool = 2, String = 3, Enum = 4 };

/// The player's control, sound and vibration options.
enum class Pref {
    Uninitialized = 0,
    SensitivityX = 1,
    SensitivityY = 2,
    InvertX = 3,
    InvertY = 4,
    SoundMasterMute = 5,
    SoundMasterVolume = 6,
    VibrationFeedback = 7,
    VibrationEffects = 8,
};
BOOST_DESCRIBE_ENUM(Pref, Uninitialized, SensitivityX, SensitivityY, InvertX, InvertY, SoundMasterMute,
                    SoundMasterVolume, VibrationFeedback, VibrationEffects)

/// What an option is: its type, display name, default and the range of its slider.
struct PrefDescription {
    std::string Name;
    std::string UIName;
    PrefType Type = PrefType::Bool;
    bool boolDefault = false;
    int intDefault = 0, intMin = 0, intMax = 0;
    float floatDefault = 0, floatMin = 0, floatMax = 0;
    /// The default as stored text: "True", "200", "1"; empty for the dummy.
    std::string DefaultStringValue() const;
};

/// The player's options, one typed value per `Pref`, stored as text under "settings." + name.
/// They load when the manager starts and are written back when the game loses focus, pauses or
/// quits. A stored text that does not read as its type gives that option's default.
class SettingsManager {
public:
    static constexpr std::size_t Count = 9;

    class SettingsValue {
    public:
        SettingsValue() = default;
        explicit SettingsValue(Pref key);
        int IntValue() const;
        void IntValue(int value);
        float FloatValue() const;
        void FloatValue(float value);
        bool BoolValue() const;
        void BoolValue(bool value);
        const std::string& StringValue() const;
        void StringValue(const std::string& value);
        void Load();
        void Save() const;

        Pref Key = Pref::Uninitialized;
        const PrefDescription* Description = nullptr;
        std::string prefStoreKey;

    private:
        void Check(PrefType asked) const;
        bool boolValue = false;
        float floatValue = 0;
        int intValue = 0;
        std::string stringValue;
    };

    static SettingsManager& Instance();
    /// Drops the instance; the next use loads the options again.
    static void Reset();
    /// Whether the options were loaded in this run (nothing to write back otherwise).
    static bool IsLoaded();
    static SettingsValue& Get(Pref p);
    /// Writes every option and then the store.
    static bool Save();
    static const PrefDescription& DescriptionOf(Pref p);

    /// The application's focus and pause callbacks.
    void OnFocusLost() { Save(); }
    void OnPause() { Save(); }
    void OnQuit() { Save(); }

private:
    SettingsManager();
    std::array<SettingsValue, Count> prefValues;
};

}  // namespace game

#pragma once
#include <map>
#include <string>
#include <variant>

namespace game {

/// The remote configuration. On the desktop it is ready at once and answers with the local
/// defaults; an unknown key is an error.
class RemoteConfig {
public:
    using Value = std::variant<bool, int, float, std::string>;

    static bool GetBool(const std::string& key, bool forceLocalDefault = false);
    static std::string GetString(const std::string& key, bool forceLocalDefault = false);
    static int GetInt(const std::string& key, bool forceLocalDefault = false);
    static float GetFloat(const std::string& key, bool forceLocalDefault = false);
    static bool IsReady() { return true; }

    /// The local defaults; tests may change them.
    static std::map<std::string, Value>& LocalDefaults();
    /// Values that stand for the service's own (tests); used only when not forcing the default.
    static std::map<std::string, Value>& RemoteValues();
    static void ResetToDefaults();
};

}  // namespace game

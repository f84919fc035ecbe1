/*
 * Resolves a configuration key to a typed value. Each getter calls Lookup, which tries the remote
 * values and then the local defaults, and passes the variant it finds to As for conversion to the
 * requested type. Both maps are shared, mutable statics without a lock, and ResetToDefaults
 * restores them together.
 */
#include "services/remote_config.h"

#include "core/game_statics.h"
#include "engine/base/errors.h"

namespace game {
namespace {

std::map<std::string, RemoteConfig::Value> BuiltInDefaults() {
    // Text is wrapped in std::string because older std::variant rules turn a bare literal into a
    // bool.
    return {{"startingWeapon", std::string("shotgun")},
            {"onboarding", 0},
            {"dailyAdLimit", 10},
            {"perkOffers", 3},
            // The camera looks north and 55 degrees down from 24 away.
            {"cameraPosition_realistic", std::string("0;19.66;-13.77")},
            {"cameraRotation_realistic", std::string("55;0;0")},
            {"cameraMode_realistic", std::string("FixedTopDown")}};
}

// With a remote dailyAdLimit of 5 the answer is 5, and 10 when the default is forced. A key found
// only among the remote values works too, but throws KeyError when forced. The reference points
// into the map, so it must be read before that entry is changed or erased.
const RemoteConfig::Value& Lookup(const std::string& key, bool forceLocalDefault) {
    if (!forceLocalDefault) {
        auto& remote = RemoteConfig::RemoteValues();
        if (auto found = remote.find(key); found != remote.end()) return found->second;
    }
    auto& defaults = RemoteConfig::LocalDefaults();
    auto found = defaults.find(key);
    if (found == defaults.end()) throw engine::KeyError("Nonexistent RemoteConfig key: " + key);
    return found->second;
}

// Converts whatever type is held instead of failing on a mismatch: perkOffers, held as the int 3,
// reads as 3.0 through GetFloat and as "3" through GetString.
template <typename T>
T As(const RemoteConfig::Value& value) {
    return std::visit(
        [](const auto& held) -> T {
            using H = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<T, std::string>) {
                if constexpr (std::is_same_v<H, std::string>)
                    return held;
                else if constexpr (std::is_same_v<H, bool>)
                    return held ? "True" : "False";
                else
                    return std::to_string(held);
            } else if constexpr (std::is_same_v<H, std::string>) {
                // Text is not parsed: asking for startingWeapon as an int gives 0, and as a bool
                // gives false.
                return T{};
            } else {
                // A float loses its fraction as an int, so 2.9 becomes 2; a nonzero number becomes
                // true.
                return static_cast<T>(held);
            }
        },
        value);
}

}  // namespace

std::map<std::string, RemoteConfig::Value>& RemoteConfig::LocalDefaults() {
    static std::map<std::string, Value> defaults = BuiltInDefaults();
    return defaults;
}

std::map<std::string, RemoteConfig::Value>& RemoteConfig::RemoteValues() {
    static std::map<std::string, Value> values;
    return values;
}

void RemoteConfig::ResetToDefaults() {
    LocalDefaults() = BuiltInDefaults();
    RemoteValues().clear();
}

namespace {
// The constant exists for its initialiser, which registers the reset at program start.
[[maybe_unused]] const bool kRemoteReset =
    GameStatics::Add(GameStatics::Layer::Services, &RemoteConfig::ResetToDefaults);
}  // namespace

bool RemoteConfig::GetBool(const std::string& key, bool force) {
    return As<bool>(Lookup(key, force));
}
std::string RemoteConfig::GetString(const std::string& key, bool force) {
    return As<std::string>(Lookup(key, force));
}
int RemoteConfig::GetInt(const std::string& key, bool force) {
    return As<int>(Lookup(key, force));
}
float RemoteConfig::GetFloat(const std::string& key, bool force) {
    return As<float>(Lookup(key, force));
}

}  // namespace game

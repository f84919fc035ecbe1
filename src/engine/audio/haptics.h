#pragma once
#include <boost/describe/enum.hpp>

#include <optional>

namespace engine {

enum class HapticPreset {
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    RigidImpact,
    SoftImpact
};
BOOST_DESCRIBE_ENUM(HapticPreset, Selection, Success, Warning, Failure, LightImpact, MediumImpact,
                    HeavyImpact, RigidImpact, SoftImpact)

/// The phone's vibration feedback. A desktop has none, so nothing is felt; the calls are kept,
/// and the last one remembered, so that the game's feedback can be followed in tests.
class Haptics {
public:
    static void Play(HapticPreset preset);
    /// Ends a running pattern.
    static void Stop();
    /// Off: nothing plays (the player's vibration setting).
    static void SetEnabled(bool enabled);
    static bool Enabled();

    /// What played last since the application started, while enabled.
    static std::optional<HapticPreset> LastPlayed();
    static int PlayCount();
};

}  // namespace engine

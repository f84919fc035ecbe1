/*
 * Keeps a record of haptic requests, with every call sharing one HapticState obtained from
 * AppStatic.
 */
#include "engine/audio/haptics.h"

#include "engine/scene/application.h"

namespace engine {

namespace {
struct HapticState {
    bool enabled = true;
    std::optional<HapticPreset> last;
    int count = 0;
};
HapticState& State() {
    return AppStatic<HapticState>();
}
}  // namespace

void Haptics::Play(HapticPreset preset) {
    auto& state = State();
    // A call while disabled returns before the record changes, so the last preset and the count
    // cover accepted plays alone.
    if (!state.enabled) return;
    state.last = preset;
    ++state.count;
}

void Haptics::Stop() {}
void Haptics::SetEnabled(bool enabled) {
    State().enabled = enabled;
}
bool Haptics::Enabled() {
    return State().enabled;
}
std::optional<HapticPreset> Haptics::LastPlayed() {
    return State().last;
}
int Haptics::PlayCount() {
    return State().count;
}

}  // namespace engine

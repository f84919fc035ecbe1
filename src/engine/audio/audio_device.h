#pragma once
#include <glm/glm.hpp>

#include <cstdint>
#include <memory>

namespace engine {

class AudioClip;

/// How one voice sounds this frame, after the engine's mix: its distance, the crowd of its clip
/// and the listener are already in `gain`.
struct VoiceMix {
    /// Where it comes from as the listener hears it (x right, y up, z ahead), at most unit length;
    /// zero sounds in the middle.
    glm::vec3 direction{0};
    float gain = 1;
    float pitch = 1;
};

/// Where the mix goes: the sound card, a device that renders into memory for tests, or a fake.
/// The engine decides what plays and how loud; a device only voices it.
class AudioDevice {
public:
    using VoiceId = std::uint32_t;

    virtual ~AudioDevice() = default;
    /// Starts the clip `offset` seconds in; 0 when the device has no voice left for it.
    virtual VoiceId Start(const std::shared_ptr<const AudioClip>& clip, bool loop, float offset,
                          const VoiceMix& mix) = 0;
    virtual void Update(VoiceId voice, const VoiceMix& mix) = 0;
    virtual void SetPaused(VoiceId voice, bool paused) = 0;
    /// Silences the voice and frees it; a voice that ended by itself is still stopped this way.
    virtual void Stop(VoiceId voice) = 0;
    /// Called after each frame's changes, so that a device can apply them together.
    virtual void Commit() {}
};

}  // namespace engine

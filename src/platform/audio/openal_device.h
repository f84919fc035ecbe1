#pragma once
#include "engine/audio/audio_device.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {

/// The engine's sound device on OpenAL Soft: one voice an OpenAL source, one buffer a clip.
/// Its output limiter is on, so that a loud moment is squeezed rather than clipped.
class OpenAlDevice final : public engine::AudioDevice {
public:
    /// The system's default output, or nullptr when there is none.
    static std::unique_ptr<OpenAlDevice> OpenDefault();
    /// A device that plays into memory, stereo floats at this rate, for `Render` (tests).
    /// Nullptr when OpenAL lacks loopback devices.
    static std::unique_ptr<OpenAlDevice> OpenLoopback(int sampleRate);
    ~OpenAlDevice() override;
    OpenAlDevice(const OpenAlDevice&) = delete;
    OpenAlDevice& operator=(const OpenAlDevice&) = delete;

    VoiceId Start(const std::shared_ptr<const engine::AudioClip>& clip, bool loop, float offset,
                  const engine::VoiceMix& mix) override;
    void Update(VoiceId voice, const engine::VoiceMix& mix) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void Stop(VoiceId voice) override;

    /// For a loopback device: the next `frames` of the mix, left and right interleaved.
    std::vector<float> Render(int frames);
    const std::string& Name() const { return name; }
    /// OpenAL sources held, busy or free.
    int SourceCount() const;

private:
    struct State;
    explicit OpenAlDevice(std::unique_ptr<State> state);
    void MakeCurrent() const;

    std::unique_ptr<State> state;
    std::string name;
};

}  // namespace platform

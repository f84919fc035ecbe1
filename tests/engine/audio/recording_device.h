#pragma once
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"

#include <map>
#include <memory>

namespace test {

/// A sound device that only remembers what it was told.
class RecordingDevice : public engine::AudioDevice {
public:
    struct Played {
        std::shared_ptr<const engine::AudioClip> clip;
        bool loop = false;
        float offset = 0;
        engine::VoiceMix mix;
        bool paused = false;
    };
    /// The voices it sounds now, by id.
    std::map<VoiceId, Played> voices;
    int starts = 0;
    int stops = 0;
    int commits = 0;

    VoiceId Start(const std::shared_ptr<const engine::AudioClip>& clip, bool loop, float offset,
                  const engine::VoiceMix& mix) override {
        ++starts;
        voices[next] = {clip, loop, offset, mix, false};
        return next++;
    }
    void Update(VoiceId voice, const engine::VoiceMix& mix) override { voices.at(voice).mix = mix; }
    void SetPaused(VoiceId voice, bool paused) override { voices.at(voice).paused = paused; }
    void Stop(VoiceId voice) override {
        ++stops;
        voices.erase(voice);
    }
    void Commit() override { ++commits; }

    /// The sum of the voices' gains times their clips' loudest samples: the worst a moment gets.
    float WorstLoudness() const {
        float sum = 0;
        for (const auto& [id, voice] : voices)
            if (!voice.paused) sum += voice.mix.gain * voice.clip->LoudestSample();
        return sum;
    }

private:
    VoiceId next = 1;
};

}  // namespace test

#pragma once
#include "engine/audio/audio_device.h"
#include "engine/base/random.h"
#include "engine/scene/object.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class AudioClip;
class AudioSource;
class AudioListener;

/// One sound to start.
struct PlayRequest {
    std::shared_ptr<AudioClip> clip;
    /// A voice of a source follows it and takes its volume, pitch and spatial settings.
    Ref<AudioSource> source;
    float volume = 1;  ///< on top of the source's
    bool loop = false;
    float offset = 0;  ///< seconds into the clip
    /// For a voice without a source: where it sounds, and how much (0..1) it comes from there.
    glm::vec3 position{0};
    float spatialBlend = 0;
};

/// Every sound that plays, and the mix that sends them to the device.
///
/// Whether a sound plays is decided by its clip's length and the application's unscaled clock,
/// never by the device: the game's rules see the same answers with a sound card, without one and
/// without a picture. The mix only decides what is heard: each frame it keeps the newest few
/// voices of each clip and the newest of all, gives a clip's crowd the loudness of a few, and
/// turns the whole down, softly and then firmly, when it would get too loud: twenty shots at once
/// are not twenty times as loud as one, and nothing clips.
class AudioSystem {
public:
    using Voice = std::uint64_t;  ///< 0 is none

    /// Voices heard at once; older ones are silenced (they still count as playing).
    static constexpr int maxVoices = 32;
    /// Voices of one clip heard at once.
    static constexpr int maxVoicesPerClip = 4;
    /// Above this sum of peaks the whole mix is compressed...
    static constexpr float mixKnee = 0.7f;
    /// ...by this ratio,
    static constexpr float mixRatio = 0.25f;
    /// ...and never beyond this: even sounds that all peak at once in one ear do not clip.
    static constexpr float mixCeiling = 1;
    /// How fast the mix's gain comes back after a loud moment, per second.
    static constexpr float mixRecovery = 2;

    static AudioSystem& Get();
    AudioSystem();
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    /// None: silent. Voices that play go on to a new device at their current place.
    void SetDevice(std::shared_ptr<AudioDevice> newDevice);
    AudioDevice* Device() const { return device.get(); }

    /// Seeds the sounds' own draws (a clip's random pitch, which clip of a set plays, how loud and
    /// whether a chance sound plays), which never take from the game's own random: a sound added
    /// or taken away leaves the rules' sequence as it was. Seeded from the game's seed, a replay
    /// sounds the same.
    void SeedSounds(std::uint32_t seed);
    /// The generator of every such choice.
    Random& SoundRandom() { return soundRandom; }

    Voice Play(const PlayRequest& request);
    void Stop(Voice voice);
    bool IsPlaying(Voice voice) const;
    /// Seconds into its clip, or 0 for a voice that does not play.
    float Position(Voice voice) const;
    void Seek(Voice voice, float seconds);
    /// Whether anything (or this clip) plays on the source.
    bool IsPlaying(const AudioSource& source, const AudioClip* clip = nullptr) const;
    /// Takes the source's pitch again for every voice of it (after it changed).
    void Repitch(const AudioSource& source);
    void Stop(const AudioSource& source);
    /// Every voice that counts as playing.
    int PlayingCount() const;
    /// Voices that the last mix let be heard.
    int AudibleCount() const { return audible; }
    /// The last mix's overall gain, 1 when nothing had to be turned down.
    float MixGain() const { return mixGain; }

    // The listener: where sounds are heard from (without one, every sound is heard in the middle
    // at full volume, as if none were placed). Its volume scales everything (but sources that ignore it);
    // pausing it holds every voice but those of sources that ignore the pause.
    float Volume() const { return volume; }
    void SetVolume(float value);
    bool Paused() const { return paused; }
    void SetPaused(bool pause);
    void SetListener(const Ref<AudioListener>& listener);
    Ref<AudioListener> Listener() const { return listener; }

    /// The frame's mix: positions, gains and voice stealing, sent to the device. The frame skips
    /// it without a picture.
    void Mix();

private:
    struct Entry;
    struct Ear;
    /// The distances of a voice without a source.
    static constexpr float defaultNear = 15, defaultFar = 60;
    double Now() const;
    double PauseClock(double now) const;
    float PositionOf(const Entry& entry, double now) const;
    bool Ended(const Entry& entry, double now) const;
    void Anchor(Entry& entry, double now, float position);
    void Release(Entry& entry);
    void Prune();
    const Entry* FindEntry(Voice voice) const;
    Entry* FindEntry(Voice voice);
    void Steal(double now);
    Ear Hearing() const;
    /// The voice's direction and gain from its source, its distance and the listener's volume.
    VoiceMix Place(const Entry& entry, const Ear& ear) const;
    void Compress(float loudness, double now);
    void Send(Entry& entry, VoiceMix mix, bool hold, double now);

    std::shared_ptr<AudioDevice> device;
    std::vector<Entry> entries;
    Voice nextVoice = 1;
    Ref<AudioListener> listener;
    float volume = 1;
    bool paused = false;
    double pausedSince = 0;
    double pausedTotal = 0;
    float mixGain = 1;
    double lastMix = 0;
    int audible = 0;
    Random soundRandom;
};

}  // namespace engine

#include "engine/audio/audio_system.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace engine {

/// One voice: what it plays and where its clock stands. Its place in the clip is `anchorPosition`
/// at `anchorTime`, moving on at `rate` seconds of clip per second, except while held.
struct AudioSystem::Entry {
    Voice id = 0;
    std::shared_ptr<const AudioClip> clip;
    Ref<AudioSource> source;
    bool hasSource = false;
    glm::vec3 position{0};
    float spatialBlend = 0;
    float volume = 1;
    float jitter = 1;  ///< the random share of the pitch, drawn once
    float rate = 1;
    bool loop = false;
    bool holds = true;  ///< held while the listener is paused
    double anchorTime = 0;
    double anchorPause = 0;
    float anchorPosition = 0;
    bool stolen = false;  ///< silenced by the mix; still playing for the rules
    /// Where the device is to start it: where it was asked to start, not where the clock has
    /// moved it since (a sound played in a frame is mixed at its end, and would lose its attack).
    std::optional<float> startAt;
    AudioDevice::VoiceId deviceVoice = 0;
    bool devicePaused = false;
};

namespace {

float SourcePitch(const AudioSource* source) {
    return source ? source->Pitch() : 1.0f;
}

/// How many voices each clip has, in the order the clips were first counted.
class ClipCounts {
public:
    int& Of(const AudioClip* clip) {
        for (auto& [counted, count] : counts)
            if (counted == clip) return count;
        return counts.emplace_back(clip, 0).second;
    }

private:
    std::vector<std::pair<const AudioClip*, int>> counts;
};

/// Full volume up to `near`, then falling as near / distance, held from `far` on.
float DistanceGain(float distance, float near, float far) {
    near = std::max(near, 0.01f);
    far = std::max(far, near);
    const float clamped = std::clamp(distance, near, far);
    return near / clamped;
}

}  // namespace

AudioSystem& AudioSystem::Get() {
    return AppStatic<AudioSystem>();
}

AudioSystem::AudioSystem() = default;

AudioSystem::~AudioSystem() {
    if (device)
        for (auto& entry : entries)
            Release(entry);
}

void AudioSystem::SetDevice(std::shared_ptr<AudioDevice> newDevice) {
    for (auto& entry : entries)
        Release(entry);
    device = std::move(newDevice);
}

void AudioSystem::SeedSounds(std::uint32_t seed) {
    // Apart from the game's own sequence of the same seed.
    constexpr std::uint32_t soundStream = 0x9e3779b9u;
    soundRandom.Seed(seed ^ soundStream);
}

double AudioSystem::Now() const {
    return Application::Current().unscaledNow;
}

double AudioSystem::PauseClock(double now) const {
    return pausedTotal + (paused ? now - pausedSince : 0.0);
}

float AudioSystem::PositionOf(const Entry& entry, double now) const {
    double elapsed = now - entry.anchorTime;
    if (entry.holds) elapsed -= PauseClock(now) - entry.anchorPause;
    const double position = entry.anchorPosition + std::max(0.0, elapsed) * entry.rate;
    const double length = entry.clip->Length();
    if (entry.loop && length > 0) return static_cast<float>(std::fmod(position, length));
    return static_cast<float>(position);
}

bool AudioSystem::Ended(const Entry& entry, double now) const {
    if (entry.hasSource && !entry.source) return true;
    if (entry.loop) return entry.clip->Length() <= 0;
    return PositionOf(entry, now) >= entry.clip->Length();
}

void AudioSystem::Anchor(Entry& entry, double now, float position) {
    entry.anchorTime = now;
    entry.anchorPause = PauseClock(now);
    entry.anchorPosition = position;
}

void AudioSystem::Release(Entry& entry) {
    if (device && entry.deviceVoice) device->Stop(entry.deviceVoice);
    entry.deviceVoice = 0;
    entry.devicePaused = false;
}

void AudioSystem::Prune() {
    const double now = Now();
    std::erase_if(entries, [&](Entry& entry) {
        if (!Ended(entry, now)) return false;
        Release(entry);
        return true;
    });
}

const AudioSystem::Entry* AudioSystem::FindEntry(Voice voice) const {
    if (voice == 0) return nullptr;
    for (const auto& entry : entries)
        if (entry.id == voice) return &entry;
    return nullptr;
}

AudioSystem::Entry* AudioSystem::FindEntry(Voice voice) {
    return const_cast<Entry*>(std::as_const(*this).FindEntry(voice));
}

AudioSystem::Voice AudioSystem::Play(const PlayRequest& request) {
    if (!request.clip || request.clip->Samples().empty()) return 0;
    Prune();
    const AudioSource* source = request.source.Get();
    Entry& entry = entries.emplace_back();
    entry.id = nextVoice++;
    entry.clip = request.clip;
    entry.source = request.source;
    entry.hasSource = source != nullptr;
    entry.position = request.position;
    entry.spatialBlend = request.spatialBlend;
    entry.volume = request.volume;
    entry.loop = request.loop;
    entry.holds = !(source && source->ignoreListenerPause);
    // Drawn for every play, with or without a device, so that a replay sounds the same whether
    // or not it was heard before.
    if (const float jitter = request.clip->pitchJitter; jitter > 0)
        entry.jitter = 1 + soundRandom.Range(-jitter, jitter);
    entry.rate = SourcePitch(source) * entry.jitter;
    const float length = request.clip->Length();
    const float offset = std::max(0.0f, request.offset);
    Anchor(entry, Now(), request.loop && length > 0 ? std::fmod(offset, length) : offset);
    entry.startAt = entry.anchorPosition;
    return entry.id;
}

void AudioSystem::Stop(Voice voice) {
    auto found =
        std::find_if(entries.begin(), entries.end(), [&](const Entry& entry) { return entry.id == voice; });
    if (found == entries.end()) return;
    Release(*found);
    entries.erase(found);
}

bool AudioSystem::IsPlaying(Voice voice) const {
    const Entry* entry = FindEntry(voice);
    return entry && !Ended(*entry, Now());
}

float AudioSystem::Position(Voice voice) const {
    const Entry* entry = FindEntry(voice);
    if (!entry || Ended(*entry, Now())) return 0;
    return PositionOf(*entry, Now());
}

void AudioSystem::Seek(Voice voice, float seconds) {
    Entry* entry = FindEntry(voice);
    if (!entry) return;
    // A loop's place lies within its cycle, as when it is played: the device starts it there.
    const float length = entry->clip->Length();
    const float place = std::max(0.0f, seconds);
    Anchor(*entry, Now(), entry->loop && length > 0 ? std::fmod(place, length) : place);
    // The device starts it again at the new place.
    Release(*entry);
    entry->startAt = entry->anchorPosition;
}

void AudioSystem::Repitch(const AudioSource& source) {
    const double now = Now();
    for (auto& entry : entries) {
        if (entry.source != &source) continue;
        Anchor(entry, now, PositionOf(entry, now));
        entry.rate = source.Pitch() * entry.jitter;
    }
}

bool AudioSystem::IsPlaying(const AudioSource& source, const AudioClip* clip) const {
    const double now = Now();
    return std::any_of(entries.begin(), entries.end(), [&](const Entry& entry) {
        return entry.source == &source && (!clip || entry.clip.get() == clip) && !Ended(entry, now);
    });
}

void AudioSystem::Stop(const AudioSource& source) {
    std::erase_if(entries, [&](Entry& entry) {
        if (entry.source != &source) return false;
        Release(entry);
        return true;
    });
}

int AudioSystem::PlayingCount() const {
    const double now = Now();
    return static_cast<int>(std::count_if(entries.begin(), entries.end(),
                                          [&](const Entry& entry) { return !Ended(entry, now); }));
}

void AudioSystem::SetVolume(float value) {
    volume = std::clamp(std::isfinite(value) ? value : 0.0f, 0.0f, 1.0f);
}

void AudioSystem::SetPaused(bool pause) {
    if (pause == paused) return;
    const double now = Now();
    if (pause)
        pausedSince = now;
    else
        pausedTotal += now - pausedSince;
    paused = pause;
}

void AudioSystem::SetListener(const Ref<AudioListener>& newListener) {
    listener = newListener;
}

/// Silences, for good, the oldest voices beyond the newest few of each clip and of all. Loops
/// are kept before one-shots: an ambience should not drop out under gunfire.
void AudioSystem::Steal(double now) {
    std::vector<Entry*> heard;
    for (auto& entry : entries)
        if (!entry.stolen && !(paused && entry.holds) && !Ended(entry, now)) heard.push_back(&entry);
    // Newest first; entries are in the order they started.
    std::reverse(heard.begin(), heard.end());

    ClipCounts perClip;
    std::vector<Entry*> kept;
    for (Entry* entry : heard) {
        if (++perClip.Of(entry->clip.get()) > maxVoicesPerClip)
            entry->stolen = true;
        else
            kept.push_back(entry);
    }
    const auto loops = std::count_if(kept.begin(), kept.end(), [](Entry* entry) { return entry->loop; });
    int loopRoom = maxVoices;
    int shotRoom = maxVoices - static_cast<int>(std::min<std::ptrdiff_t>(loops, maxVoices));
    for (Entry* entry : kept) {
        int& room = entry->loop ? loopRoom : shotRoom;
        if (room > 0)
            --room;
        else
            entry->stolen = true;
    }
}

/// Where sounds are heard from this frame.
struct AudioSystem::Ear {
    glm::vec3 position{0};
    glm::quat toListener{1, 0, 0, 0};
    bool placed = false;
};

AudioSystem::Ear AudioSystem::Hearing() const {
    Ear ear;
    const AudioListener* found = listener.Get();
    if (!found || !found->IsActiveAndEnabled()) return ear;
    ear.position = found->Owner().WorldPosition();
    ear.toListener = glm::inverse(found->Owner().WorldRotation());
    ear.placed = true;
    return ear;
}

VoiceMix AudioSystem::Place(const Entry& entry, const Ear& ear) const {
    const AudioSource* source = entry.source.Get();
    glm::vec3 position = entry.position;
    float blend = entry.spatialBlend;
    float gain = entry.volume;
    float near = defaultNear, far = defaultFar;
    bool followsVolume = true;
    if (source) {
        position = source->Owner().WorldPosition();
        blend = source->spatialBlend;
        gain *= source->mute ? 0.0f : std::max(0.0f, source->volume);
        near = source->minDistance;
        far = source->maxDistance;
        followsVolume = !source->ignoreListenerVolume;
    }
    if (followsVolume) gain *= volume;
    blend = ear.placed ? std::clamp(blend, 0.0f, 1.0f) : 0.0f;

    VoiceMix mix;
    mix.pitch = entry.rate;
    if (blend > 0) {
        const glm::vec3 heard = ear.toListener * (position - ear.position);
        const float distance = glm::length(heard);
        gain *= 1 + (DistanceGain(distance, near, far) - 1) * blend;
        if (distance > 1e-4f) mix.direction = heard / distance * blend;
    }
    mix.gain = gain;
    return mix;
}

void AudioSystem::Compress(float loudness, double now) {
    // A soft knee: below it nothing changes; above it the sum grows by a quarter as fast, up to
    // the ceiling. A gain that fell comes back slowly, so that quiet sounds do not pump after a burst.
    float wanted = 1;
    if (loudness > mixKnee)
        wanted = std::min(mixKnee + (loudness - mixKnee) * mixRatio, mixCeiling) / loudness;
    const float recovered = mixGain + static_cast<float>(std::max(0.0, now - lastMix)) * mixRecovery;
    mixGain = std::min(wanted, std::min(1.0f, recovered));
    lastMix = now;
}

void AudioSystem::Send(Entry& entry, VoiceMix mix, bool hold, double now) {
    if (!entry.deviceVoice) {
        if (hold) return;
        entry.deviceVoice =
            device->Start(entry.clip, entry.loop, entry.startAt.value_or(PositionOf(entry, now)), mix);
        entry.devicePaused = false;
        if (entry.deviceVoice) entry.startAt.reset();
        return;
    }
    if (hold != entry.devicePaused) {
        device->SetPaused(entry.deviceVoice, hold);
        entry.devicePaused = hold;
    }
    device->Update(entry.deviceVoice, mix);
}

void AudioSystem::Mix() {
    Prune();
    const double now = Now();
    Steal(now);
    const Ear ear = Hearing();

    struct Planned {
        Entry* entry;
        VoiceMix mix;
        bool hold;
    };
    std::vector<Planned> planned;
    ClipCounts crowds;
    for (auto& entry : entries)
        if (!entry.stolen) ++crowds.Of(entry.clip.get());
    float loudness = 0;
    for (auto& entry : entries) {
        if (entry.stolen) {
            Release(entry);
            continue;
        }
        VoiceMix mix = Place(entry, ear);
        mix.gain /= std::sqrt(static_cast<float>(crowds.Of(entry.clip.get())));
        const bool hold = paused && entry.holds;
        if (!hold) loudness += mix.gain * entry.clip->LoudestSample();
        planned.push_back({&entry, mix, hold});
    }
    Compress(loudness, now);

    audible = 0;
    for (auto& [entry, mix, hold] : planned) {
        mix.gain *= mixGain;
        if (!hold) ++audible;
        if (device) Send(*entry, mix, hold, now);
    }
    if (device) device->Commit();
}

}  // namespace engine

/*
 * Plays the engine's voices through OpenAL. `Start` finds or makes the clip's buffer, takes a
 * source and hands back a voice number, which `Update`, `SetPaused` and `Stop` look up again.
 * `State` owns the device, context, sources and buffers, and stopped sources are reused rather
 * than deleted. A voice that reaches its end keeps its source until `Stop` is called for it.
 */
#include "platform/audio/openal_device.h"

#include "engine/audio/audio_clip.h"
#include "engine/base/errors.h"
#include "engine/base/log.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <unordered_map>

namespace platform {

namespace {

/// More sources than the engine ever sounds at once, for the voices that are being let go.
constexpr int mostSources = 64;

/// OpenAL's space is right-handed: its z points backwards.
void Place(ALuint source, const engine::VoiceMix& mix) {
    // OpenAL refuses a negative gain, so it is raised to 0. A direction of (0, 0, 1) becomes (0,
    // 0, -1), which lies ahead of OpenAL's default listener.
    alSourcef(source, AL_GAIN, std::max(0.0f, mix.gain));
    alSourcef(source, AL_PITCH, std::clamp(mix.pitch, 0.01f, 4.0f));
    alSource3f(source, AL_POSITION, mix.direction.x, mix.direction.y, -mix.direction.z);
}

}  // namespace

struct OpenAlDevice::State {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool loopback = false;
    LPALCRENDERSAMPLESSOFT render = nullptr;

    struct Buffer {
        // Weak, so that the cache does not keep a clip alive that the rest of the game has
        // dropped.
        std::weak_ptr<const engine::AudioClip> clip;
        ALuint buffer = 0;
    };
    std::unordered_map<std::uint64_t, Buffer> buffers;
    std::vector<ALuint> freeSources;
    // Counts the sources made, busy or free; it does not go down when a voice stops.
    int sourceCount = 0;
    std::unordered_map<VoiceId, ALuint> voices;
    // Voice numbers start at 1 because `Start` returns 0 for a sound that did not play.
    VoiceId nextVoice = 1;

    // The order matters: sources let go of their buffers before those are deleted, and the context
    // goes before the device closes. It also cleans up a half-built state, when opening failed
    // before there was a context.
    ~State() {
        if (context) {
            alcMakeContextCurrent(context);
            for (auto& [id, source] : voices)
                freeSources.push_back(source);
            for (ALuint source : freeSources) {
                alSourceStop(source);
                alSourcei(source, AL_BUFFER, 0);
                alDeleteSources(1, &source);
            }
            for (auto& [serial, held] : buffers)
                alDeleteBuffers(1, &held.buffer);
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
        }
        if (device) alcCloseDevice(device);
    }

    /// The clip's buffer, made on its first play; buffers of clips that are gone are let go.
    ALuint BufferFor(const std::shared_ptr<const engine::AudioClip>& clip) {
        if (auto found = buffers.find(clip->Serial()); found != buffers.end()) return found->second.buffer;
        // 64 is the size at which cleaning begins, not a limit: while the clips are alive, the map
        // grows past it.
        if (buffers.size() >= 64) ForgetDeadBuffers();
        ALuint buffer = 0;
        // Clears any older error, so that the check below speaks only of the calls in between.
        alGetError();
        alGenBuffers(1, &buffer);
        const auto& samples = clip->Samples();
        // The size is in bytes: 1000 samples of 16 bits are 2000. The data is mono because OpenAL
        // places only mono buffers in space.
        alBufferData(buffer, AL_FORMAT_MONO16, samples.data(),
                     static_cast<ALsizei>(samples.size() * sizeof(samples[0])), clip->SampleRate());
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &buffer);
            return 0;
        }
        buffers.emplace(clip->Serial(), Buffer{clip, buffer});
        return buffer;
    }

    // A clip can be gone while a voice still plays its buffer, and OpenAL does not delete a buffer
    // that is attached to a source. Such buffers stay for a later pass. Free sources need no
    // check, since `Stop` has detached theirs.
    void ForgetDeadBuffers() {
        std::vector<ALuint> busy;
        for (auto& [id, source] : voices) {
            ALint buffer = 0;
            alGetSourcei(source, AL_BUFFER, &buffer);
            busy.push_back(static_cast<ALuint>(buffer));
        }
        std::erase_if(buffers, [&](auto& pair) {
            auto& held = pair.second;
            if (!held.clip.expired() || std::find(busy.begin(), busy.end(), held.buffer) != busy.end())
                return false;
            alDeleteBuffers(1, &held.buffer);
            return true;
        });
    }

    // Reuses the source freed last, and makes a new one only when none is free. Returns 0 at the
    // limit or when OpenAL has no more to give.
    ALuint TakeSource() {
        if (!freeSources.empty()) {
            const ALuint source = freeSources.back();
            freeSources.pop_back();
            return source;
        }
        if (sourceCount >= mostSources) return 0;
        ALuint source = 0;
        alGetError();
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) return 0;
        ++sourceCount;
        return source;
    }

    ALuint Find(VoiceId voice) const {
        auto found = voices.find(voice);
        return found == voices.end() ? 0 : found->second;
    }
};

OpenAlDevice::OpenAlDevice(std::unique_ptr<State> state) : state(std::move(state)) {}

OpenAlDevice::~OpenAlDevice() = default;

std::unique_ptr<OpenAlDevice> OpenAlDevice::OpenDefault() {
    auto state = std::make_unique<State>();
    state->device = alcOpenDevice(nullptr);
    // Returning early here or below is enough to close what was opened, as the destructor of
    // `State` does it.
    if (!state->device) return nullptr;
    // A hundred updates a second: a new voice fades in over one, so short ones keep a shot's crack.
    std::vector<ALCint> attributes{ALC_REFRESH, 100};
    if (alcIsExtensionPresent(state->device, "ALC_SOFT_output_limiter"))
        attributes.insert(attributes.end(), {ALC_OUTPUT_LIMITER_SOFT, ALC_TRUE});
    // OpenAL reads the attribute list up to a zero, so this must stay the last entry.
    attributes.push_back(0);
    state->context = alcCreateContext(state->device, attributes.data());
    if (!state->context) return nullptr;
    // Fetched before `state` is moved into the new object, after which the local pointer is empty.
    const ALCchar* deviceName = alcGetString(state->device, ALC_DEVICE_SPECIFIER);
    std::unique_ptr<OpenAlDevice> made(new OpenAlDevice(std::move(state)));
    made->name = deviceName ? deviceName : "OpenAL";
    made->MakeCurrent();
    return made;
}

std::unique_ptr<OpenAlDevice> OpenAlDevice::OpenLoopback(int sampleRate) {
    // The loopback functions are looked up without a device, because one of them is needed to open
    // it.
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return nullptr;
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto supported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    auto render =
        reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!open || !supported || !render) return nullptr;

    auto state = std::make_unique<State>();
    state->loopback = true;
    state->render = render;
    state->device = open(nullptr);
    if (!state->device) return nullptr;
    if (!supported(state->device, sampleRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) return nullptr;
    // No head-related filtering, so that a sound in the middle is the same on both sides.
    const ALCint attributes[] = {ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FREQUENCY,
                                 sampleRate,
                                 ALC_HRTF_SOFT,
                                 ALC_FALSE,
                                 ALC_OUTPUT_LIMITER_SOFT,
                                 ALC_TRUE,
                                 0};
    state->context = alcCreateContext(state->device, attributes);
    if (!state->context) return nullptr;
    std::unique_ptr<OpenAlDevice> made(new OpenAlDevice(std::move(state)));
    made->name = "loopback";
    made->MakeCurrent();
    return made;
}

// OpenAL calls act on the current context, which the whole process shares. With two devices open,
// each must make its own current before it touches sources or buffers.
void OpenAlDevice::MakeCurrent() const {
    if (alcGetCurrentContext() != state->context) alcMakeContextCurrent(state->context);
}

// Returns 0 for a missing or empty clip, a buffer that cannot be made, or no source left. An
// offset shorter than one sample is ignored: 0.00001 seconds at 44100 samples a second is 0.44 of
// a sample.
OpenAlDevice::VoiceId OpenAlDevice::Start(const std::shared_ptr<const engine::AudioClip>& clip, bool loop,
                                          float offset, const engine::VoiceMix& mix) {
    if (!clip || clip->Samples().empty()) return 0;
    MakeCurrent();
    // The buffer comes before the source, so a clip that fails to load does not use up a source.
    const ALuint buffer = state->BufferFor(clip);
    if (!buffer) return 0;
    const ALuint source = state->TakeSource();
    if (!source) return 0;
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    // The engine has already faded by distance; OpenAL only places the sound.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0);
    // Set before playing, so that a reused source does not begin with the volume and place of its
    // last voice.
    Place(source, mix);
    // OpenAL fades in a voice that starts at an offset, which would soften a shot's crack.
    if (offset * static_cast<float>(clip->SampleRate()) >= 1)
        alSourcef(source, AL_SEC_OFFSET, std::clamp(offset, 0.0f, clip->Length()));
    alSourcePlay(source);
    const VoiceId voice = state->nextVoice++;
    // If the counter wraps round, 0 is skipped, since it means no voice.
    if (state->nextVoice == 0) state->nextVoice = 1;
    state->voices.emplace(voice, source);
    return voice;
}

void OpenAlDevice::Update(VoiceId voice, const engine::VoiceMix& mix) {
    MakeCurrent();
    if (const ALuint source = state->Find(voice)) Place(source, mix);
}

// Only a playing voice is paused and only a paused one resumed. Playing a source that has reached
// its end would start it again from the beginning.
void OpenAlDevice::SetPaused(VoiceId voice, bool paused) {
    MakeCurrent();
    const ALuint source = state->Find(voice);
    if (!source) return;
    ALint playing = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &playing);
    if (paused && playing == AL_PLAYING) alSourcePause(source);
    if (!paused && playing == AL_PAUSED) alSourcePlay(source);
}

void OpenAlDevice::Stop(VoiceId voice) {
    MakeCurrent();
    auto found = state->voices.find(voice);
    if (found == state->voices.end()) return;
    const ALuint source = found->second;
    state->voices.erase(found);
    // Stopped first, because OpenAL does not change the buffer of a playing source. Detaching it
    // lets `ForgetDeadBuffers` delete the buffer later.
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);
    state->freeSources.push_back(source);
}

std::vector<float> OpenAlDevice::Render(int frames) {
    if (!state->loopback) throw engine::Error("only a loopback device renders into memory");
    MakeCurrent();
    // Two floats a frame: 480 frames give 960 values. Zero or fewer frames give an empty vector.
    std::vector<float> samples(static_cast<std::size_t>(std::max(0, frames)) * 2);
    if (frames > 0) state->render(state->device, samples.data(), frames);
    return samples;
}

int OpenAlDevice::SourceCount() const {
    return state->sourceCount;
}

}  // namespace platform

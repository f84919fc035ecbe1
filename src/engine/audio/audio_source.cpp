/*
 * Connects scene nodes to the application's AudioSystem, which holds the voices and their clocks.
 * A source remembers only the id of its main voice and a start time for the next Play; its
 * one-shots are found again through the source reference in their requests. The listener's volume
 * and pause pass straight through to the same system, so they hold without any listener instance.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/content/type_info.h"

#include <algorithm>

namespace engine {

namespace {
constexpr float lowestPitch = 0.01f;
}

void AudioSource::Describe(TypeInfo<AudioSource>& type) {
    type.Field("clip", &AudioSource::clip);
    type.Field("volume", &AudioSource::volume);
    type.Field("pitch", &AudioSource::pitch);
    type.Field("loop", &AudioSource::loop);
    type.Field("playOnAwake", &AudioSource::playOnAwake);
    type.Field("mute", &AudioSource::mute);
    type.Field("spatialBlend", &AudioSource::spatialBlend);
    type.Field("minDistance", &AudioSource::minDistance);
    type.Field("maxDistance", &AudioSource::maxDistance);
    type.Field("ignoreListenerPause", &AudioSource::ignoreListenerPause);
    type.Field("ignoreListenerVolume", &AudioSource::ignoreListenerVolume);
}

void AudioSource::Play() {
    auto& system = AudioSystem::Get();
    // The id may be 0 or belong to a voice that has ended; the system ignores ids it does not
    // find.
    system.Stop(main);
    main = 0;
    // The set time is used up even if nothing starts: after SetTime(2), a Play on a disabled
    // source leaves the next one to start at 0.
    const float from = startTime;
    startTime = 0;
    if (!clip || !IsActiveAndEnabled()) return;
    PlayRequest request;
    request.clip = clip;
    request.source = Ref<AudioSource>(this);
    request.loop = loop;
    request.offset = from;
    main = system.Play(request);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot || !IsActiveAndEnabled()) return;
    PlayRequest request;
    request.clip = oneShot;
    request.source = Ref<AudioSource>(this);
    // A negative scale becomes silence, but the voice still runs and counts as playing.
    request.volume = std::max(0.0f, volumeScale);
    AudioSystem::Get().Play(request);
}

void AudioSource::Stop() {
    AudioSystem::Get().Stop(*this);
    main = 0;
}

bool AudioSource::IsPlaying() const {
    return AudioSystem::Get().IsPlaying(*this);
}

bool AudioSource::IsPlaying(const AudioClip& playing) const {
    return AudioSystem::Get().IsPlaying(*this, &playing);
}

void AudioSource::SetPitch(float value) {
    // Stored before Repitch, which reads it back through Pitch() and moves each voice on from its
    // present place at the new rate.
    pitch = std::max(lowestPitch, value);
    AudioSystem::Get().Repitch(*this);
}

float AudioSource::Time() const {
    auto& system = AudioSystem::Get();
    // Once the clip has ended this falls back to startTime, which is 0 unless SetTime was called
    // since.
    return system.IsPlaying(main) ? system.Position(main) : startTime;
}

void AudioSource::SetTime(float seconds) {
    seconds = std::max(0.0f, seconds);
    auto& system = AudioSystem::Get();
    if (system.IsPlaying(main))
        system.Seek(main, seconds);
    else
        startTime = seconds;
}

void AudioSource::OnEnable() {
    // Loading writes the field without passing through SetPitch. A pitch of 0 would stop a voice's
    // clock, and a one-shot would then never reach its end.
    pitch = std::max(lowestPitch, pitch);
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioListener::Describe(TypeInfo<AudioListener>&) {}

float AudioListener::Volume() {
    return AudioSystem::Get().Volume();
}
void AudioListener::SetVolume(float volume) {
    AudioSystem::Get().SetVolume(volume);
}
bool AudioListener::Paused() {
    return AudioSystem::Get().Paused();
}
void AudioListener::SetPaused(bool paused) {
    AudioSystem::Get().SetPaused(paused);
}

void AudioListener::OnEnable() {
    AudioSystem::Get().SetListener(Ref<AudioListener>(this));
}

void AudioListener::OnDisable() {
    auto& system = AudioSystem::Get();
    // Another listener may have taken over: if A is enabled, then B, disabling A must leave B in
    // place.
    if (system.Listener() == this) system.SetListener({});
}

ENGINE_REGISTER(AudioSource, Component);
ENGINE_REGISTER(AudioListener, Component);

}  // namespace engine

#pragma once
#include "engine/scene/component.h"

#include <cstdint>
#include <memory>

namespace engine {

class AudioClip;

/// Plays sounds from its node: its own clip (looped or not) and any number of one-shots on top,
/// which follow the node while they play. Whether it plays is known without a sound device.
class AudioSource : public Component {
public:
    static void Describe(TypeInfo<AudioSource>& type);

    std::shared_ptr<AudioClip> clip;
    float volume = 1;
    bool loop = false;
    /// Plays `clip` whenever it is enabled.
    bool playOnAwake = false;
    bool mute = false;
    /// 0: heard in the middle at full volume wherever it is; 1: placed and faded by distance.
    float spatialBlend = 0;
    /// Full volume up to this distance; beyond it the volume falls off with distance...
    float minDistance = 15;
    /// ...down to what it is here, and no further.
    float maxDistance = 60;
    /// Plays on while the listener is paused (interface sounds).
    bool ignoreListenerPause = false;
    bool ignoreListenerVolume = false;

    /// Plays `clip` from the start (or from the time set before), cutting what the clip played
    /// before but none of the one-shots.
    void Play();
    /// Plays a clip once on top of whatever plays; `volumeScale` multiplies the source's volume.
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1);
    /// Stops the clip and every one-shot.
    void Stop();
    bool IsPlaying() const;
    /// Whether this clip plays on it, as its own clip or as a one-shot.
    bool IsPlaying(const AudioClip& playing) const;

    float Pitch() const { return pitch; }
    /// Also bends what plays now; not below 0.01.
    void SetPitch(float value);
    /// Seconds into `clip`: where it plays now, or where the next `Play` starts.
    float Time() const;
    void SetTime(float seconds);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float pitch = 1;
    float startTime = 0;
    std::uint64_t main = 0;
};

/// Where the game is heard from, usually on the camera. The listener's volume and pause are the
/// application's, whether or not a listener stands in the scene.
class AudioListener : public Component {
public:
    static void Describe(TypeInfo<AudioListener>& type);

    static float Volume();
    /// 0..1; scales every sound but those of sources that ignore it.
    static void SetVolume(float volume);
    static bool Paused();
    /// Holds every sound but those of sources that ignore the pause; they go on when released.
    static void SetPaused(bool paused);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine

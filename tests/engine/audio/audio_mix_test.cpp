// The mix: what reaches the device, how loud, and from where.
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/recording_device.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

namespace {

using namespace engine;

// Plays sounds through audio sources in an application and checks what the mix hands to a
// recording device. A test starts sounds, lets time pass with MixStage::Frame, which steps the
// application and then mixes once, and reads the voices the device holds. Changes to a source or
// listener are therefore mostly seen after the next Frame. The audio system is reached through
// AudioSystem::Get(), and each stage connects its own device to it.
constexpr double frameSeconds = 1.0 / 60;

// At 1000 samples a second, 0.3 s is 300 samples. All have the same level, so the clip is equally
// loud throughout: 26000 of 32768 is about 0.79 of full scale, and two at full gain already exceed
// it. Each call makes a new clip, which matters for the limit on voices per clip.
std::shared_ptr<AudioClip> ClipOf(float seconds, std::int16_t level = 26000) {
    return AudioClip::FromSamples(std::vector<std::int16_t>(static_cast<std::size_t>(seconds * 1000), level),
                                  1000);
}

/// An application without a picture whose mix is run by hand into a recording device.
struct MixStage {
    Application app;
    std::shared_ptr<test::RecordingDevice> device = std::make_shared<test::RecordingDevice>();
    MixStage() { AudioSystem::Get().SetDevice(device); }
    Ref<AudioSource> Source(glm::vec3 position = glm::vec3(0), float spatialBlend = 0) {
        auto node = app.ActiveScene().CreateNode("speaker");
        node->SetLocalPosition(position);
        auto source = node->AddComponent<AudioSource>();
        source->spatialBlend = spatialBlend;
        return source;
    }
    /// Lets the seconds pass (in steps that the frame does not cut short), then mixes.
    void Frame(double seconds = frameSeconds) {
        // The 1e-9 keeps a rounding remainder from causing one more tiny step. Frame(0) takes no
        // step and only mixes.
        for (; seconds > 1e-9; seconds -= Application::maxStep)
            app.Step(std::min(seconds, Application::maxStep));
        AudioSystem::Get().Mix();
    }
    // Needs a voice on the device, as the EXPECT reports a wrong count but does not stop. The
    // reference points into the device's own map, so read it before the next mix changes the
    // entry.
    const test::RecordingDevice::Played& Only() const {
        EXPECT_EQ(device->voices.size(), 1u);
        return device->voices.begin()->second;
    }
};

TEST(AudioMix, TwentyShotsAtOnceAreHeardAsAFew) {
    auto shot = ClipOf(0.3f);
    MixStage single;
    single.Source()->PlayOneShot(shot);
    single.Frame();
    // Read before the second stage is built, which connects a device of its own.
    const float one = single.device->WorstLoudness();

    MixStage crowd;
    std::vector<Ref<AudioSource>> guns;
    for (int i = 0; i < 20; ++i)
        guns.push_back(crowd.Source());
    for (auto& gun : guns)
        gun->PlayOneShot(shot);
    crowd.Frame();
    EXPECT_EQ(crowd.device->voices.size(), static_cast<std::size_t>(AudioSystem::maxVoicesPerClip));
    for (auto& gun : guns)
        EXPECT_TRUE(gun->IsPlaying()) << "silenced voices still count as playing";
    const float twenty = crowd.device->WorstLoudness();
    // Left alone, twenty equal shots would add up to twenty times one. The voice limit and the
    // lowered mix gain together keep them below twice that and below full scale.
    EXPECT_LT(twenty, one * 2) << "one " << one << ", twenty " << twenty;
    EXPECT_LT(twenty, 1.0f);
    EXPECT_LT(AudioSystem::Get().MixGain(), 1);
}

TEST(AudioMix, KeepsTheNewestVoicesAndTheAmbienceUnderGunfire) {
    MixStage stage;
    auto ambience = stage.Source();
    ambience->clip = ClipOf(2, 3000);
    ambience->loop = true;
    ambience->Play();
    stage.Frame();
    std::vector<std::shared_ptr<AudioClip>> clips;
    // Forty different clips, so the limit per clip plays no part and only maxVoices does. The
    // first twenty are the short ones and also the oldest.
    for (int i = 0; i < 40; ++i)
        clips.push_back(ClipOf(i < 20 ? 0.2f : 0.5f));
    auto gun = stage.Source();
    for (auto& clip : clips)
        gun->PlayOneShot(clip);
    stage.Frame();
    ASSERT_EQ(stage.device->voices.size(), static_cast<std::size_t>(AudioSystem::maxVoices));
    int oldest = 0, loops = 0;
    for (const auto& [id, voice] : stage.device->voices) {
        // Two samples of the early shots. The ambience is older than both, yet it must stay
        // because it loops.
        oldest += voice.clip == clips[0] || voice.clip == clips[8];
        loops += voice.loop;
    }
    EXPECT_EQ(loops, 1);
    EXPECT_EQ(oldest, 0) << "the oldest one-shots made way";
    EXPECT_LE(stage.device->WorstLoudness(), AudioSystem::mixCeiling + 1e-5f)
        << "even if they all peaked at once";

    stage.Frame(0.25);  // the short ones end; the silenced ones do not come back halfway
    // About 0.27 s have passed, beyond 0.2 but short of 0.5, which leaves the twenty long shots
    // and the loop.
    EXPECT_EQ(stage.device->voices.size(), 21u);
    EXPECT_EQ(AudioSystem::Get().AudibleCount(), 21);
}

TEST(AudioMix, PlacesSoundsAroundTheListenerAndFadesThemWithDistance) {
    // Gain is minDistance / distance, with the distance held between 15 and 60: 15 / 30 = 0.5 and
    // 15 / 60 = 0.25. The blend mixes that with an unplaced sound, so half of 0.5 and half of 1
    // give 0.75, and the side is halved likewise.
    const struct {
        glm::vec3 position;
        float blend;
        float gain;
        float side;  // >0 right, <0 left of a listener that faces +x
    } cases[] = {
        {{0, 0, 5}, 1, 1, -1},       // within the full-volume distance, on the left
        {{0, 0, -30}, 1, 0.5f, 1},   // twice that distance: half as loud, on the right
        {{120, 0, 0}, 1, 0.25f, 0},  // past the farthest distance: held there, straight ahead
        {{0, 0, -30}, 0.5f, 0.75f, 0.5f},
        {{0, 0, -30}, 0, 1, 0},  // not placed at all
    };
    for (const auto& [position, blend, gain, side] : cases) {
        MixStage stage;
        auto ear = stage.app.ActiveScene().CreateNode("camera");
        // An unturned listener faces +z with +x on its right. A quarter turn about y makes it face
        // +x, with -z on its right.
        ear->SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
        ear->AddComponent<AudioListener>();
        auto source = stage.Source(position, blend);
        source->minDistance = 15;
        source->maxDistance = 60;
        source->clip = ClipOf(1, 3000);
        source->Play();
        stage.Frame();
        const auto& played = stage.Only();
        EXPECT_NEAR(played.mix.gain, gain, 1e-3) << position.x << " " << position.z << " " << blend;
        EXPECT_NEAR(played.mix.direction.x, side, 1e-3) << position.x << " " << position.z << " " << blend;
    }
}

TEST(AudioMix, FollowsTheSourceWhileItPlaysAndNeedsAListenerToPlaceIt) {
    MixStage stage;
    auto ear = stage.app.ActiveScene().CreateNode("camera")->AddComponent<AudioListener>();
    auto source = stage.Source({20, 0, 0}, 1);
    source->PlayOneShot(ClipOf(1, 3000));
    stage.Frame();
    EXPECT_NEAR(stage.Only().mix.direction.x, 1, 1e-3);
    // minDistance is not set here, so 15 / 20 = 0.75 relies on its default being 15.
    EXPECT_NEAR(stage.Only().mix.gain, 0.75f, 1e-3);
    source->GetNode()->SetLocalPosition({-20, 0, 0});
    stage.Frame();
    EXPECT_NEAR(stage.Only().mix.direction.x, -1, 1e-3);
    // With no enabled listener even a fully placed sound plays unplaced, at full gain and without
    // direction.
    ear->SetEnabled(false);
    stage.Frame();
    EXPECT_EQ(stage.Only().mix.direction, glm::vec3(0));
    EXPECT_EQ(stage.Only().mix.gain, 1);
}

TEST(AudioMix, ListenerVolumeAndPauseReachTheDevice) {
    MixStage stage;
    auto world = stage.Source();
    auto interface = stage.Source();
    interface->ignoreListenerVolume = true;
    interface->ignoreListenerPause = true;
    world->volume = 0.5f;
    world->PlayOneShot(ClipOf(1, 3000));
    interface->PlayOneShot(ClipOf(1, 3000));
    AudioListener::SetVolume(0.5f);
    stage.Frame();
    std::vector<float> gains;
    for (const auto& [id, voice] : stage.device->voices)
        gains.push_back(voice.mix.gain);
    // The world voice was played first and comes first: source volume 0.5 times listener volume
    // 0.5 is 0.25. The other ignores the listener volume.
    EXPECT_EQ(gains, (std::vector<float>{0.25f, 1}));

    AudioListener::SetPaused(true);
    world->PlayOneShot(ClipOf(1, 2000));
    stage.Frame();
    std::vector<bool> paused;
    for (const auto& [id, voice] : stage.device->voices)
        paused.push_back(voice.paused);
    EXPECT_EQ(paused, (std::vector<bool>{true, false})) << "one held; the newcomer waits off the device";
    AudioListener::SetPaused(false);
    stage.Frame();
    EXPECT_EQ(stage.device->voices.size(), 3u);
    for (const auto& [id, voice] : stage.device->voices)
        EXPECT_FALSE(voice.paused);
}

TEST(AudioMix, EndedAndStoppedVoicesLeaveTheDevice) {
    MixStage stage;
    auto source = stage.Source();
    source->clip = ClipOf(0.1f);
    source->Play();
    source->PlayOneShot(ClipOf(1));
    stage.Frame();
    EXPECT_EQ(stage.device->voices.size(), 2u);
    // With the frame before, about 0.117 s have passed: the 0.1 s clip is over, while the one-shot
    // of the same source is a voice of its own and plays on.
    stage.Frame(0.1);
    EXPECT_EQ(stage.device->voices.size(), 1u);
    source->Stop();
    EXPECT_TRUE(stage.device->voices.empty()) << "at once, not at the next mix";

    source->PlayOneShot(ClipOf(1));
    stage.Frame();
    AudioSystem::Get().SetDevice(nullptr);
    EXPECT_TRUE(stage.device->voices.empty()) << "a device that is let go is left silent";
}

TEST(AudioMix, TheDeviceStartsASoundWhereItWasAskedToStart) {
    MixStage stage;
    auto source = stage.Source();
    source->clip = ClipOf(2);
    source->Play();
    stage.Frame(0.05);  // mixed later than it was played: it still starts at its beginning
    EXPECT_EQ(stage.Only().offset, 0);
    source->SetTime(1.5f);
    stage.Frame();
    // The frame between SetTime and the mix is not added, by the same rule as above.
    EXPECT_EQ(stage.Only().offset, 1.5f);
    stage.Frame(0.2);
    auto again = std::make_shared<test::RecordingDevice>();
    AudioSystem::Get().SetDevice(again);
    stage.Frame();
    ASSERT_EQ(again->voices.size(), 1u);
    // Since SetTime the clip has run for two plain frames and 0.2 s, so it stands at about 1.733,
    // still within its 2 s.
    EXPECT_NEAR(again->voices.begin()->second.offset, 1.5 + 0.2 + 2 * frameSeconds, 1e-3)
        << "a new device takes it up where it is";
}

TEST(AudioMix, ALoopSetBeyondItsEndStartsWhereItsCycleStands) {
    MixStage stage;
    auto source = stage.Source();
    source->clip = ClipOf(1);
    source->loop = true;
    source->Play();
    stage.Frame();
    source->SetTime(2.25f);
    // Mixes without letting time pass, so the offset is exactly the wrapped time: 2.25 in a cycle
    // of 1 is 0.25.
    stage.Frame(0);
    EXPECT_NEAR(stage.Only().offset, 0.25f, 1e-4);
    EXPECT_NEAR(source->Time(), 0.25f, 1e-4);
}

TEST(AudioMix, ALoudMomentIsTurnedDownAndTheMixRecoversSlowly) {
    MixStage stage;
    auto gun = stage.Source();
    // Twelve separate clips, so the limit per clip does not thin them out and the mix gain has to
    // do the work.
    for (int i = 0; i < 12; ++i)
        gun->PlayOneShot(ClipOf(0.2f));
    stage.Frame();
    const float squeezed = AudioSystem::Get().MixGain();
    EXPECT_LT(squeezed, 0.5f);
    stage.Frame(0.1);
    EXPECT_EQ(AudioSystem::Get().MixGain(), squeezed) << "still loud";
    stage.Frame(0.1);  // the shots are over
    EXPECT_TRUE(stage.device->voices.empty());
    // mixRecovery is a rate per second, applied to the whole 0.1 s since the last mix although the
    // shots ended within it.
    EXPECT_NEAR(AudioSystem::Get().MixGain(), squeezed + 0.1f * AudioSystem::mixRecovery, 1e-4);
    stage.Frame(0.5);
    // Recovery stops at 1, so the comparison can be exact.
    EXPECT_EQ(AudioSystem::Get().MixGain(), 1);
}

}  // namespace

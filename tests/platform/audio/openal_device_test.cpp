// The mix as OpenAL Soft renders it, into memory: how loud crowds get, and that nothing clips.
#include "platform/audio/openal_device.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/base/log.h"
#include "engine/content/content_root.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "platform/audio/audio_startup.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace engine;

constexpr int rate = 44100;
// At 44100 samples a second, one frame is 735 samples per channel, a whole number, so the rendered
// sound keeps step with the frames.
constexpr double frameSeconds = 1.0 / 60;

/// An application that mixes into a loopback device at the end of each frame, as the game does.
struct Loopback {
    Application app;
    // Null when OpenAL offers no loopback device. Play uses it unchecked, so tests go through
    // REQUIRE_LOOPBACK first.
    std::shared_ptr<platform::OpenAlDevice> device = platform::OpenAlDevice::OpenLoopback(rate);

    Loopback() {
        app.SetHasPicture(true);
        if (device) platform::StartAudio(app, device);
    }
    // Runs before the members are destroyed, so audio stops while the application and the device
    // still exist.
    ~Loopback() { platform::StopAudio(); }

    Ref<AudioSource> Source(glm::vec3 position = glm::vec3(0), float spatialBlend = 0) {
        auto node = app.ActiveScene().CreateNode("speaker");
        node->SetLocalPosition(position);
        auto source = node->AddComponent<AudioSource>();
        source->spatialBlend = spatialBlend;
        return source;
    }
    /// Runs frames for `seconds`, rendering the sound of each; returns it, left and right interleaved.
    std::vector<float> Play(double seconds) {
        std::vector<float> rendered;
        // Each frame is stepped before it is rendered, so a sound started before the call is heard
        // in the first frame. The scene is not reset between calls: a second Play carries on where
        // the first ended. 0.4 s is about 24 frames of 1470 floats each.
        for (double run = 0; run < seconds; run += frameSeconds) {
            app.Step(frameSeconds);
            auto frame = device->Render(static_cast<int>(rate * frameSeconds));
            rendered.insert(rendered.end(), frame.begin(), frame.end());
        }
        return rendered;
    }
};

// The largest absolute sample. Channel 0 takes the even indices (left), 1 the odd ones (right),
// and -1 both; an empty buffer gives 0.
float Peak(const std::vector<float>& samples, int channel = -1) {
    float peak = 0;
    for (std::size_t i = 0; i < samples.size(); ++i)
        if (channel < 0 || static_cast<int>(i % 2) == channel) peak = std::max(peak, std::abs(samples[i]));
    return peak;
}

std::shared_ptr<AudioClip> Shot() {
    auto shot = ReadAudioClip("sounds/weapons/pistol");
    shot->pitchJitter = 0;  // twenty identical shots line up: the worst case
    return shot;
}

// A macro because GTEST_SKIP returns from the function it stands in: inside a helper it would
// leave only the helper, and the test would run on with a null device.
#define REQUIRE_LOOPBACK(loopback) \
    if (!(loopback).device) GTEST_SKIP() << "this OpenAL has no loopback device"

TEST(OpenAlLoopback, TwentyShotsAtOnceAreNotTwentyTimesAsLoudAndNothingClips) {
    const auto shot = Shot();
    float one = 0, twenty = 0;
    {
        // Each Loopback has a block of its own, so the first one's destructor stops the audio
        // before the second starts it.
        Loopback single;
        REQUIRE_LOOPBACK(single);
        single.Source()->PlayOneShot(shot);
        one = Peak(single.Play(0.4));
    }
    {
        Loopback crowd;
        std::vector<Ref<AudioSource>> guns;
        for (int i = 0; i < 20; ++i)
            guns.push_back(crowd.Source());
        // All guns exist before the first fires, and no frame runs between the shots, so the
        // twenty start together. Simply added up, peaks of 0.3 would reach 6, far beyond full
        // scale at 1.
        for (auto& gun : guns)
            gun->PlayOneShot(shot);
        twenty = Peak(crowd.Play(0.4));
    }
    std::cout << "[ measured ] peak of one shot " << one << ", of twenty at once " << twenty << "\n";
    RecordProperty("peakOfOne", std::to_string(one));
    RecordProperty("peakOfTwenty", std::to_string(twenty));
    // The lower bound keeps a mix that is merely turned down, or silent, from passing the two
    // limits below.
    EXPECT_GT(one, 0.3f) << "a shot keeps its crack";
    EXPECT_LT(twenty, one * 2);
    EXPECT_LT(twenty, 0.99f);
}

TEST(OpenAlLoopback, EveryGameSoundAtOnceDoesNotClip) {
    Loopback all;
    REQUIRE_LOOPBACK(all);
    for (const auto& file : ListContentFiles("sounds", ".json")) {
        auto source = all.Source();
        source->clip = ReadAudioClip(file);
        source->loop = source->clip->loop;
        source->Play();
    }
    const auto rendered = all.Play(1.5);
    // Also fails if no sound was found or started, when the limit below would hold trivially.
    EXPECT_GT(Peak(rendered), 0.1f);
    EXPECT_LT(Peak(rendered), 0.99f) << "kept down by the mix, not squeezed by OpenAL's limiter";
}

TEST(OpenAlLoopback, APausedOrSilencedListenerIsQuiet) {
    Loopback stage;
    REQUIRE_LOOPBACK(stage);
    auto hum = stage.Source();
    hum->clip = ReadAudioClip("sounds/world/buzzsaw_idle");
    hum->loop = true;
    hum->Play();
    EXPECT_GT(Peak(stage.Play(0.3)), 0.05f);
    AudioListener::SetPaused(true);
    stage.Play(0.1);  // what was mixed before the pause runs out
    EXPECT_EQ(Peak(stage.Play(0.3)), 0);
    // Unpaused before the volume goes to 0, so the quiet measured next is due to the volume alone.
    // Both settings are static and outlive this stage, so they are put back; EXPECT, unlike
    // ASSERT, lets the test reach those lines after a failure.
    AudioListener::SetPaused(false);
    AudioListener::SetVolume(0);
    stage.Play(0.1);
    EXPECT_LT(Peak(stage.Play(0.3)), 1e-4f);
    AudioListener::SetVolume(1);
    EXPECT_GT(Peak(stage.Play(0.3)), 0.05f) << "and it goes on afterwards";
}

TEST(OpenAlLoopback, ASoundOnTheRightIsLouderOnTheRight) {
    Loopback stage;
    REQUIRE_LOOPBACK(stage);
    stage.app.ActiveScene().CreateNode("camera")->AddComponent<AudioListener>();
    // Ten units along x from the listener at the origin, with a spatial blend of 1 where the other
    // tests keep the default 0.
    auto right = stage.Source({10, 0, 0}, 1);
    right->clip = ReadAudioClip("sounds/world/buzzsaw_idle");
    right->loop = true;
    right->Play();
    const auto rendered = stage.Play(0.5);
    EXPECT_GT(Peak(rendered, 1), Peak(rendered, 0) * 2);
}

TEST(Audio, RunsSilentWithoutADeviceAndSaysSoOnce) {
    std::vector<std::string> lines;
    // Collects warnings and anything more severe. The final comparison is with the whole list, so
    // a repeated message or an extra warning, even one logged while the application is torn down,
    // fails the test.
    const auto listening = Log::Listen([&](LogLevel level, std::string_view line) {
        if (level >= LogLevel::Warning) lines.emplace_back(line);
    });
    {
        Application app;
        app.SetHasPicture(true);
        platform::StartAudio(app, nullptr);
        auto source = app.ActiveScene().CreateNode("speaker")->AddComponent<AudioSource>();
        source->clip = ReadAudioClip("sounds/explosions/explosion");  // 1.3 s
        // A changed pitch would change the clip's length, and the frame counts below depend on it:
        // 60 frames are 1.0 s, before the end at 1.3 s, and 90 frames are 1.5 s, after it.
        source->clip->pitchJitter = 0;
        source->Play();
        for (int frame = 0; frame < 60; ++frame)
            app.Step(frameSeconds);
        EXPECT_TRUE(source->IsPlaying());
        for (int frame = 0; frame < 30; ++frame)
            app.Step(frameSeconds);
        EXPECT_FALSE(source->IsPlaying());
        platform::StopAudio();
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"[Audio] No sound device: the game runs silent"}));
}

TEST(Audio, WithoutAPictureNothingIsMixedButSoundsStillPlay) {
    Loopback stage;
    REQUIRE_LOOPBACK(stage);
    // Overrides what the Loopback constructor set, before the first frame runs, so no earlier mix
    // can leak into the silence expected below.
    stage.app.SetHasPicture(false);
    auto source = stage.Source();
    source->clip = ReadAudioClip("sounds/world/buzzsaw_idle");
    source->loop = true;
    source->Play();
    EXPECT_EQ(Peak(stage.Play(0.3)), 0);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(AudioSystem::Get().AudibleCount(), 0) << "no mix ran";
    stage.app.SetHasPicture(true);
    EXPECT_GT(Peak(stage.Play(0.3)), 0.05f);
}

TEST(Audio, TheDefaultDeviceOpensOrTheGameRunsSilent) {
    Application app;
    platform::StartAudio(app);  // either way, no error
    auto source = app.ActiveScene().CreateNode("speaker")->AddComponent<AudioSource>();
    source->PlayOneShot(Shot());
    app.SetHasPicture(true);
    app.Step(frameSeconds);
    // One frame is 1/60 s, so the shot must still be running, whether a device was opened or not.
    EXPECT_TRUE(source->IsPlaying());
    platform::StopAudio();
}

}  // namespace

// Sources and the listener as the game's rules see them: what plays, for how long, without a device.
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/haptics.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

// Length of one simulated frame. Playing is checked between frames, so a measured length can run
// over by up to one frame, and the tests allow about that much slack.
constexpr double frameSeconds = 1.0 / 60;

/// A clip of this many seconds at a sample rate of 1000, without random pitch.
std::shared_ptr<AudioClip> ClipOf(float seconds) {
    // The product is cut to a whole number of samples: 0.5 s gives 500 samples, which last 0.5 s
    // at 1000 samples per second.
    return AudioClip::FromSamples(std::vector<std::int16_t>(static_cast<std::size_t>(seconds * 1000), 8000),
                                  1000);
}

struct Stage {
    Application app;
    // Each call makes a node of its own, so two sources from one stage can be paused, disabled or
    // destroyed apart from each other. Without an argument the source has no clip.
    Ref<AudioSource> Source(std::shared_ptr<AudioClip> clip = nullptr) {
        auto source = app.ActiveScene().CreateNode("speaker")->AddComponent<AudioSource>();
        source->clip = std::move(clip);
        return source;
    }
    void Run(double seconds) {
        // The small allowance absorbs rounding in the running sum. 0.2 s is 12 frames; if twelve
        // additions ended just under 0.2, a plain comparison would step a thirteenth.
        for (double run = 0; run < seconds - 1e-9; run += frameSeconds)
            app.Step(frameSeconds);
    }
    /// Steps until the source falls silent; the seconds that took.
    double SecondsUntilSilent(const Ref<AudioSource>& source, double limit = 5) {
        double run = 0;
        // The limit ends the wait for a source that loops or is held. A source that is already
        // silent gives 0, and any other result is a sum of whole frames.
        while (source->IsPlaying() && run < limit) {
            app.Step(frameSeconds);
            run += frameSeconds;
        }
        return run;
    }
};

TEST(AudioSource, PlaysForItsClipsLengthAtItsPitch) {
    const struct {
        float pitch;
        // Pitch divides the length: 0.5 s at pitch 2 lasts 0.25 s, and at pitch 0.5 it lasts 1 s.
        double seconds;
    } cases[] = {{1, 0.5}, {2, 0.25}, {0.5, 1.0}};
    for (const auto& [pitch, seconds] : cases) {
        Stage stage;
        auto source = stage.Source(ClipOf(0.5f));
        source->SetPitch(pitch);
        EXPECT_FALSE(source->IsPlaying());
        source->Play();
        EXPECT_TRUE(source->IsPlaying()) << "at once, before any frame";
        EXPECT_NEAR(stage.SecondsUntilSilent(source), seconds, frameSeconds * 1.01) << pitch;
    }
}

TEST(AudioSource, LoopsUntilStoppedAndOneShotsGoOnTop) {
    Stage stage;
    auto source = stage.Source(ClipOf(0.5f));
    source->loop = true;
    source->Play();
    // 3.2 s is six full rounds of the half-second clip and 0.2 s of the seventh, the place that
    // Time() must report below.
    stage.Run(3.2);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 0.2, 0.02) << "the place in the clip wraps";

    auto oneShot = ClipOf(1);
    source->PlayOneShot(oneShot);
    // Looping is turned off before the restart so that the new play ends by itself after 0.5 s.
    source->loop = false;
    source->Play();  // cuts the clip it played, not the one-shot
    // After 0.6 s the restarted clip is over, while the one-shot of 1 s has 0.4 s left. That
    // leaves exactly one sound to count.
    stage.Run(0.6);
    EXPECT_TRUE(source->IsPlaying()) << "the one-shot still plays";
    EXPECT_TRUE(source->IsPlaying(*oneShot));
    EXPECT_FALSE(source->IsPlaying(*source->clip));
    EXPECT_EQ(AudioSystem::Get().PlayingCount(), 1);
    // Stopping the source ends its one-shots too, unlike the Play() above, which left the one-shot
    // running.
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(AudioSystem::Get().PlayingCount(), 0);
}

TEST(AudioSource, StartsAtTheTimeSetAndBendsWithItsPitch) {
    Stage stage;
    auto source = stage.Source(ClipOf(1));
    // Set while nothing plays, the time is kept for the next Play(), so 1 - 0.7 = 0.3 s remain.
    source->SetTime(0.7f);
    EXPECT_FLOAT_EQ(source->Time(), 0.7f);
    source->Play();
    EXPECT_NEAR(stage.SecondsUntilSilent(source), 0.3, frameSeconds * 1.01);

    // This play begins at the start of the clip again, not at 0.7: after half a second another
    // half second must still be left.
    source->Play();
    stage.Run(0.5);
    source->SetPitch(2);  // the remaining half second takes a quarter
    EXPECT_NEAR(stage.SecondsUntilSilent(source), 0.25, frameSeconds * 1.01);

    // The pitch of 2 still holds. From 0.9 the clip has 0.1 s left, which takes 0.05 s, or three
    // frames.
    source->Play();
    stage.Run(0.2);
    source->SetTime(0.9f);  // a jump while it plays
    EXPECT_NEAR(source->Time(), 0.9, 1e-4);
    EXPECT_NEAR(stage.SecondsUntilSilent(source), 0.05, frameSeconds * 1.01);
}

TEST(AudioSource, FollowsItsComponentsLife) {
    Stage stage;
    auto source = stage.Source(ClipOf(2));
    source->playOnAwake = true;
    // The source is disabled before any frame has run, so enabling it further down is what sets
    // off playOnAwake.
    source->SetEnabled(false);
    source->Play();
    EXPECT_FALSE(source->IsPlaying()) << "a disabled source plays nothing";
    source->SetEnabled(true);
    EXPECT_TRUE(source->IsPlaying()) << "played on awakening";
    source->GetNode()->SetActive(false);
    EXPECT_FALSE(source->IsPlaying());
    source->GetNode()->SetActive(true);
    // Gives the source a fresh sound, so that something is surely playing when its node is
    // destroyed.
    source->PlayOneShot(ClipOf(2));
    Destroy(Ref<Object>(source->GetNode().Get()));
    // One frame is stepped between destroying the node and counting the sounds.
    stage.Run(frameSeconds);
    EXPECT_EQ(AudioSystem::Get().PlayingCount(), 0) << "its sounds end with it";
}

TEST(AudioListener, PauseHoldsEverySoundButThoseThatIgnoreIt) {
    Stage stage;
    auto world = stage.Source(ClipOf(0.5f));
    auto interface = stage.Source(ClipOf(0.5f));
    interface->ignoreListenerPause = true;
    world->Play();
    stage.Run(0.2);
    AudioListener::SetPaused(true);
    interface->Play();
    // One second outlasts the half-second clip, so the source that ignores the pause finishes
    // while the other stays at its place.
    stage.Run(1);
    // A held sound still counts as playing, so code that waits for IsPlaying() to turn false also
    // waits through a pause.
    EXPECT_TRUE(world->IsPlaying()) << "held at 0.2 s";
    EXPECT_NEAR(world->Time(), 0.2, 0.02);
    EXPECT_FALSE(interface->IsPlaying());
    AudioListener::SetPaused(false);
    EXPECT_NEAR(stage.SecondsUntilSilent(world), 0.3, frameSeconds * 1.01);

    // Volumes are clamped to the range 0 to 1 rather than refused.
    AudioListener::SetVolume(3);
    EXPECT_EQ(AudioListener::Volume(), 1);
    AudioListener::SetVolume(-1);
    EXPECT_EQ(AudioListener::Volume(), 0);
    world->Play();
    EXPECT_TRUE(world->IsPlaying()) << "a silent listener still lets sounds play their length";
}

TEST(AudioSource, RandomPitchFollowsTheSeedAndLeavesTheGameRandomAlone) {
    auto jittery = ClipOf(1);
    // A jitter of 0.2 lets the pitch fall between 0.8 and 1.2, so the clip of 1 s lasts between
    // about 0.83 and 1.25 s. The bounds below add a frame on either side.
    jittery->pitchJitter = 0.2f;
    auto lengthOfAPlay = [&](std::uint32_t seed) {
        Stage stage;
        stage.app.GetRandom().Seed(seed);
        // Sounds have a random source of their own. Both are given the same seed, and the
        // comparison with a fresh Random(seed) then shows that Play() did not advance the game's.
        AudioSystem::Get().SeedSounds(seed);
        auto source = stage.Source(jittery);
        source->Play();
        EXPECT_EQ(stage.app.GetRandom().GetState(), Random(seed).GetState())
            << "a sound draws nothing of the game's";
        return stage.SecondsUntilSilent(source);
    };
    const double seconds = lengthOfAPlay(7);
    // Exact equality is fine here, because both results add up the same frame length the same
    // number of times.
    EXPECT_EQ(lengthOfAPlay(7), seconds);
    EXPECT_GT(seconds, 1 / 1.2 - frameSeconds);
    EXPECT_LT(seconds, 1 / 0.8 + frameSeconds);

    bool differs = false;
    // Two different pitches can end in the same frame and give equal lengths, so up to four
    // further seeds are tried until one differs.
    for (std::uint32_t seed = 8; seed < 12 && !differs; ++seed)
        differs = lengthOfAPlay(seed) != seconds;
    EXPECT_TRUE(differs);
}

TEST(Haptics, DoNothingButRememberWhatPlayed) {
    Application app;
    EXPECT_FALSE(Haptics::LastPlayed());
    Haptics::Play(HapticPreset::HeavyImpact);
    // Stopping does not clear the memory of what was last played.
    Haptics::Stop();
    EXPECT_EQ(Haptics::LastPlayed(), HapticPreset::HeavyImpact);
    Haptics::SetEnabled(false);
    // While haptics are disabled a request is neither remembered nor counted, so the preset stays
    // HeavyImpact and the count stays 1.
    Haptics::Play(HapticPreset::Selection);
    EXPECT_EQ(Haptics::LastPlayed(), HapticPreset::HeavyImpact);
    EXPECT_EQ(Haptics::PlayCount(), 1);
}

}  // namespace

// The ring of one-shot sources: taken in turn, clamped, following what they were attached to.
#include "presentation/sound/sound_effect_manager.h"
#include "flow/feedback/sound_effect.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"

#include "presentation/presentation_fixture.h"

#include <gtest/gtest.h>

#include <set>

namespace game {
namespace {

using engine::Ref;
// Plays generated clips through the sound effect manager and inspects the source each Play
// returns, or the empty reference when nothing is played. SoundStage holds the application, the
// manager and a driver that updates it, and time passes only when a test calls its Run, one frame
// of this length at a time. Sources are handed out in a ring, and Robin gives the index of the
// next one. The random tests compare generator state and sequences of clips, so they depend on
// sounds having a generator of their own.
constexpr double kFrame = 1.0 / 60;

// At 1000 samples a second one sample lasts a millisecond, so ClipOf(2) holds 2000 of them. Tests
// that check IsPlaying need a clip longer than the frames they run.
std::shared_ptr<engine::AudioClip> ClipOf(float seconds) {
    return engine::AudioClip::FromSamples(
        std::vector<std::int16_t>(static_cast<std::size_t>(seconds * 1000), 8000), 1000);
}

struct SoundStage {
    // The application is declared first, so it is built before the reference to the manager and
    // destroyed after it.
    engine::Application app;
    Ref<SoundEffectManager> sfx;
    SoundStage() {
        auto node = app.ActiveScene().CreateNode("SFX");
        // The node is activated only once its source child and the manager are both in place. A
        // single source is made here, yet the manager reports 16 afterwards, so it fills up the
        // ring itself.
        node->SetActive(false);
        node->AddChild("Source")->AddComponent<engine::AudioSource>();
        sfx = node->AddComponent<SoundEffectManager>();
        node->SetActive(true);
        // The scene has no game manager, and without this driver the manager would not be updated
        // and attached sources would not follow their objects.
        test::Drive(app, {sfx});
    }
    void Run(double seconds) {
        // The small margin absorbs rounding in the summed frame times: Run(3 * kFrame) takes three
        // steps, where a plain comparison might add a fourth.
        for (double run = 0; run < seconds - 1e-9; run += kFrame)
            app.Step(kFrame);
    }
};

TEST(SoundEffectManager, TakesTheSourcesInTurnAndWrapsAfterTheLast) {
    SoundStage stage;
    ASSERT_EQ(stage.sfx->Sources().size(), 16u);
    const auto clip = ClipOf(2);
    const auto first = stage.sfx->Play(clip, {0, 0, 0}, 1);
    // Together with the first call these plays use indices 0 to 15. The seventeenth sound
    // therefore returns to index 0, and Robin stands at 1.
    for (int i = 1; i < 16; ++i)
        stage.sfx->Play(clip, {0, 0, 0}, 1);
    auto follower = stage.app.ActiveScene().CreateNode("zombie");
    follower->SetWorldPosition({4, 0, 0});
    const auto seventeenth = stage.sfx->Play(clip, {1, 0, 0}, 1, follower);
    EXPECT_EQ(seventeenth, first);
    EXPECT_EQ(stage.sfx->Robin(), 1);
    // The first sound still plays on it, and the source now follows the new sound's object.
    follower->SetWorldPosition({6, 0, 2});
    stage.Run(kFrame);
    EXPECT_TRUE(first->IsPlaying());
    EXPECT_EQ(first->Owner().WorldPosition(), glm::vec3(6, 0, 2));
}

TEST(SoundEffectManager, ClampsTheVolumeAndPlaysNothingWithoutAClip) {
    SoundStage stage;
    const struct {
        float asked, played;
    } cases[] = {{1.7f, 1}, {-0.5f, 0}, {0.4f, 0.4f}};
    for (const auto& [asked, played] : cases)
        EXPECT_FLOAT_EQ(stage.sfx->Play(ClipOf(1), {0, 0, 0}, asked)->volume, played) << asked;
    // The typed empty values choose which overload is tested. The three volumes above took indices
    // 0 to 2, and since these four calls take no source, Robin is still 3 at the end.
    EXPECT_FALSE(stage.sfx->Play(std::shared_ptr<engine::AudioClip>(), {0, 0, 0}, 1));
    EXPECT_FALSE(stage.sfx->Play(std::vector<std::shared_ptr<engine::AudioClip>>{}, {0, 0, 0}, 1));
    EXPECT_FALSE(stage.sfx->Play(static_cast<const SoundEffect*>(nullptr), {0, 0, 0}));
    EXPECT_FALSE(stage.sfx->PlayFleshHit({0, 0, 0}, 1)) << "no flesh hits in this scene";
    EXPECT_EQ(stage.sfx->Robin(), 3) << "what plays nothing takes no source";
}

TEST(SoundEffectManager, PlaysASoundEffectByItsChanceBetweenThreeQuartersAndAllOfItsVolume) {
    SoundStage stage;
    auto container = std::make_shared<SoundGroupContainer>();
    container->Group.clips = {ClipOf(0.1f), ClipOf(0.2f)};
    const struct {
        float chance;
        // A chance of 0.25 gives about 250 plays in 1000 with a spread of roughly 14, so 180 to
        // 320 leaves about five spreads on either side. A chance of 0, or of 1 and more, leaves
        // nothing to luck and is checked exactly.
        int low, high;
    } cases[] = {{0, 0, 0}, {0.25f, 180, 320}, {1, 1000, 1000}, {1.5f, 1000, 1000}};
    for (const auto& [chance, low, high] : cases) {
        SoundEffect effect;
        effect.Group = container;
        effect.Chance = chance;
        effect.Volume = 0.8f;
        int played = 0;
        for (int i = 0; i < 1000; ++i)
            if (auto source = stage.sfx->Play(&effect, {0, 0, 0})) {
                ++played;
                // Three quarters of 0.8 is 0.6, and the small tolerance covers float rounding at
                // both ends.
                EXPECT_GE(source->volume, 0.6f - 1e-6f);
                EXPECT_LE(source->volume, 0.8f + 1e-6f);
            }
        EXPECT_GE(played, low) << chance;
        EXPECT_LE(played, high) << chance;
    }
}

TEST(SoundEffectManager, ChoosesByTheSoundsOwnRandomAndLeavesTheGamesAlone) {
    SoundStage stage;
    auto container = std::make_shared<SoundGroupContainer>();
    container->Group.clips = {ClipOf(0.1f), ClipOf(0.2f), ClipOf(0.3f)};
    const SoundGroup& group = container->Group;
    SoundEffect sometimes;
    sometimes.Group = container;
    sometimes.Chance = 0.5f;
    const auto gameBefore = stage.app.GetRandom().GetState();
    // The three calls cover the separate random choices: a clip from a group, a clip from a plain
    // list, and whether an effect sounds at all.
    for (int i = 0; i < 20; ++i) {
        stage.sfx->Play(&group, {0, 0, 0}, 1);
        stage.sfx->Play(group.clips, {0, 0, 0}, 1);
        stage.sfx->Play(&sometimes, {0, 0, 0});
    }
    EXPECT_EQ(stage.app.GetRandom().GetState(), gameBefore) << "a sound draws nothing of the game's";

    // Reseeding before the 30 draws makes the sequence depend on the seed alone. Clips are
    // compared by address, which holds because the group keeps them alive throughout.
    auto picks = [&](std::uint32_t seed) {
        engine::AudioSystem::Get().SeedSounds(seed);
        std::vector<const engine::AudioClip*> picked;
        for (int i = 0; i < 30; ++i)
            picked.push_back(group.GetRandom().get());
        return picked;
    };
    const auto first = picks(3);
    EXPECT_EQ(picks(3), first) << "one seed, one sequence of clips";
    EXPECT_NE(picks(4), first);
    EXPECT_EQ(std::set(first.begin(), first.end()).size(), 3u) << "every clip of the group comes up";
}

TEST(SoundEffectManager, AnAttachedSoundStaysWhereItWasOnceItsObjectIsGone) {
    SoundStage stage;
    auto bell = stage.app.ActiveScene().CreateNode("bell");
    bell->SetWorldPosition({2, 0, 0});
    const auto source = stage.sfx->Play(ClipOf(2), {2, 0, 0}, 1, bell);
    bell->SetWorldPosition({3, 0, 0});
    stage.Run(kFrame);
    EXPECT_EQ(source->Owner().WorldPosition(), glm::vec3(3, 0, 0));
    // The source must keep the last position it followed, x = 3, and not return to the 2 it was
    // started at. Only four frames pass in this test, so the two-second clip is still playing.
    engine::Destroy(bell);
    stage.Run(3 * kFrame);
    EXPECT_EQ(source->Owner().WorldPosition(), glm::vec3(3, 0, 0));
    EXPECT_TRUE(source->IsPlaying());
}

}  // namespace
}  // namespace game

// The zombies are heard attacking: a walker's claw whooshes as it swings and smacks where it lands,
// a brute's slam booms, and a spitter gurgles before it spits.
#include "player/player_fixture.h"

#include "enemies/zombie_controller.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "presentation/sound/sound_effect_manager.h"

namespace game::player_test {
namespace {

using ZombieAttackSounds = PlayerTest;

TEST_F(ZombieAttackSounds, EachKindPlaysItsWindUpThenItsHit) {
    auto& martin = SpawnPlayer("pistol");
    // The pistol must not fire by itself, or the player could kill the zombie before its attack
    // lands.
    martin.autoShoot = false;
    // The health has to outlast the attacks of all three kinds. The raised base value reaches
    // MaxHealth() through RecalculateStats, so the current health is filled up only after that
    // call.
    martin.baseStats.maxHealth = 100000;
    martin.RecalculateStats(true);
    martin.Health = martin.MaxHealth();
    auto sounds = engine::Instantiate(*engine::Content::LoadTemplate("templates/presentation/sound_effects"));
    Step();
    auto sfx = sounds->GetComponent<SoundEffectManager>();
    ASSERT_TRUE(sfx);
    ASSERT_EQ(manager->SFX(), sfx);

    struct Kind {
        const char* name;
        float distance;
        // A member pointer into Actor lets one loop read the melee attack of two kinds and the
        // ranged attack of the third.
        NativeAttack Actor::* attack;
    };
    const Kind kinds[] = {
        {"zombie_walker", 1.5f, &ZombieController::nativeMelee},
        {"zombie_brute", 1.5f, &ZombieController::nativeMelee},
        {"zombie_spitter", 6, &ZombieController::nativeRanged},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        // The node gets its position while creation is held, so it is already in its place when
        // creation is released.
        app->HoldCreation();
        auto node =
            engine::Instantiate(*engine::Content::LoadTemplate(std::string("templates/actors/") + kind.name));
        node->SetWorldPosition(start + glm::vec3(0, 0, kind.distance));
        app->ReleaseCreation();
        auto zombie = node->GetComponent<ZombieController>();
        ASSERT_TRUE(zombie);
        const SoundGroup& windUp = ((*zombie).*kind.attack).swingSFX;
        const SoundGroup& hit = ((*zombie).*kind.attack).hitSFX;
        // One clip in each group lets the check below look at clips[0] alone, and two different
        // clips keep a wind-up from being counted as a hit.
        ASSERT_EQ(windUp.clips.size(), 1u);
        ASSERT_EQ(hit.clips.size(), 1u);
        ASSERT_NE(windUp.clips[0], hit.clips[0]);
        auto playing = [&](const SoundGroup& group) {
            return std::ranges::any_of(sfx->Sources(), [&](const SoundEffectManager::Source& source) {
                return source && source->IsPlaying(*group.clips[0]);
            });
        };
        int windUpFrame = -1, hitFrame = -1;
        // Gives up after 480 steps and stops at the first hit. Each variable keeps the first frame
        // its clip was heard, and -1 means never. A wind-up and a hit first heard in the same
        // frame would fail the strict comparison below.
        for (int frame = 0; frame < 8 * 60 && hitFrame < 0; ++frame) {
            Step();
            if (windUpFrame < 0 && playing(windUp)) windUpFrame = frame;
            if (hitFrame < 0 && playing(hit)) hitFrame = frame;
        }
        EXPECT_GE(windUpFrame, 0) << "no wind-up heard";
        EXPECT_GE(hitFrame, 0) << "no hit heard";
        EXPECT_LT(windUpFrame, hitFrame) << "the wind-up comes first";
        // The zombie goes before the next kind is spawned, so that its attacks cannot mix with
        // those of the next one.
        engine::Destroy(zombie->GetNode());
        Run(1);
    }
}

}  // namespace
}  // namespace game::player_test

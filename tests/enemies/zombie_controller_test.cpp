/*
 * Runs zombies on a generated stage and checks their behaviour from noticing a player to what
 * their death leaves behind: walking, falling, staggering, growling, rewards, drops, explosions
 * and looks. A typical test sets up a zombie through a configuring function, advances the
 * simulation with Step or Run, then reads the zombie, the player dummy or the current run. Fields
 * such as the reward, the gifts and the death explosion are set before NeutralKill, which starts
 * the payouts. Several tests also watch the game's random numbers or its clock, so seeds and times
 * are set by hand there.
 */
#include "enemies/zombie_controller.h"
#include "effects/pickups/pickup_object.h"
#include "effects/pickups/pickup_pools.h"
#include "effects/powerups/powerup_pickup.h"
#include "engine/audio/audio_clip.h"
#include "engine/content/content.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "flow/manager/game_manager.h"

#include <algorithm>
#include <functional>
#include <set>

#include "crowd_fixture.h"
#include "support/log_guard.h"

namespace game {
namespace {

using test::CrowdDummy;

class ZombieTest : public test::CrowdTest {
protected:
    // Clamps to the last tile, so a test may ask for a point further along than a short path
    // reaches. The path must have at least one tile.
    glm::vec3 PathPoint(std::size_t index) const {
        return CenterOf(*Path()[std::min(index, Path().size() - 1)]);
    }
    // A plain dummy on the good team stands in for the player. Its 1000 health lets it outlive the
    // fights and makes the damage it took easy to read off.
    engine::Ref<CrowdDummy> Player(glm::vec3 at) {
        return Spawn<CrowdDummy>(at, Team::Good, [](CrowdDummy& body) { body.baseStats.maxHealth = 1000; });
    }
    // Height is dropped before measuring, so bodies whose origins sit at different heights can
    // still count as close.
    static float GroundDistance(const Actor& a, const Actor& b) {
        glm::vec3 d = a.Owner().WorldPosition() - b.Owner().WorldPosition();
        d.y = 0;
        return glm::length(d);
    }
};

TEST_F(ZombieTest, AZombieNoticesThePlayerAndWalksUpToIt) {
    auto player = Player(PathPoint(3));
    const glm::vec3 along = PathPoint(4) - PathPoint(3);
    auto zombie = Zombie(PathPoint(3) + along * 0.6f, [](ZombieController& z) {
        z.targetNoticeRange = 12;
        z.targetLoseRange = 20;
        z.baseStats.speed = 3;
    });
    const float start = GroundDistance(*player, *zombie);
    // Starting more than 4 units away makes the final check meaningful: ending within 2.5 then
    // requires the zombie to have walked.
    ASSERT_GT(start, 4);
    Run(3);
    EXPECT_EQ(zombie->CurrentTarget, player);
    EXPECT_LT(GroundDistance(*player, *zombie), 2.5f);
}

TEST_F(ZombieTest, AZombieFindsItsWayAlongThePathToAPlayerTilesAway) {
    auto player = Player(PathPoint(4));
    auto zombie = Zombie(PathPoint(1), [](ZombieController& z) {
        // The wide notice and lose ranges keep the player in range over several tiles, which
        // leaves the way along the path as the thing being tested.
        z.targetNoticeRange = 60;
        z.targetLoseRange = 80;
        z.baseStats.speed = 4;
    });
    const float start = GroundDistance(*player, *zombie);
    Run(8);
    // The limit scales with the start: from 30 units away the zombie must get within 9, while from
    // 8 away the floor of 3 applies, because 30 percent would be just 2.4.
    EXPECT_LT(GroundDistance(*player, *zombie), std::max(3.0f, start * 0.3f));
}

TEST_F(ZombieTest, AZombieDroppedFromAboveFallsWithItsAnimatorsFlagAndLandsOnWhatIsBelow) {
    // The zombie starts 3 units above the tile, and animFalling names the animator flag that has
    // to follow its fall.
    auto zombie =
        Zombie(PathPoint(2) + glm::vec3(0, 3, 0), [](ZombieController& z) { z.animFalling = "Falling"; });
    auto animator = zombie->Owner().Child(0)->GetComponent<engine::Animator>();
    ASSERT_TRUE(animator);
    Step(2);
    EXPECT_TRUE(zombie->IsMidair());
    EXPECT_TRUE(animator->GetBool("Falling"));
    Run(1);
    EXPECT_FALSE(zombie->IsMidair());
    EXPECT_FALSE(animator->GetBool("Falling"));
    EXPECT_LT(zombie->Owner().WorldPosition().y, 2) << "it came down";
}

TEST_F(ZombieTest, AStaggerWearsOffWithinASecondWithOrWithoutGrowls) {
    auto zombie = Zombie(PathPoint(2), [](ZombieController& z) { z.speedStagger = 0.3f; });
    // Without growl sounds the recovery must still run, so it cannot hang on a growl being played.
    ASSERT_TRUE(zombie->growlSounds.clips.empty());
    zombie->Damage(zombie->TargetingCenter, {0, 0, 1}, nullptr, zombie.Get(), Team::Good, 1, false,
                   DamageType::Claw, DamageSource::Projectile, DamageOrigin::WeaponDirect, "test", 0);
    // The hit drops the multiplier to the stagger value, and it climbs back by 1 per second: 0.3 +
    // 0.35 = 0.65 after the first run. After 0.85 seconds the sum would be 1.15, so the last check
    // also shows that it stops at 1.
    EXPECT_FLOAT_EQ(zombie->SpeedMultiplier(), 0.3f);
    Run(0.35f);
    EXPECT_NEAR(zombie->SpeedMultiplier(), 0.65f, 0.03f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(zombie->SpeedMultiplier(), 1);
}

TEST_F(ZombieTest, GrowlsDrawNothingOfTheGamesRandom) {
    // The same zombie on the same stage twice, growling once: the game's random runs alike.
    auto drawsOf = [&](bool growls) {
        // Each run starts from the same seed, so a difference in the final state can come from
        // nothing but the draws made in between.
        app->GetRandom().Seed(77);
        auto zombie = Zombie(PathPoint(2), [growls](ZombieController& z) {
            if (growls) z.growlSounds.clips = {engine::AudioClip::FromSamples({8000, 8000}, 1000)};
        });
        Run(4);
        const auto state = app->GetRandom().GetState();
        // The zombie is destroyed and the stage run on briefly, so that it is gone before the next
        // run begins.
        engine::Destroy(engine::Ref<engine::Node>(&zombie->Owner()));
        Run(0.1f);
        return state;
    };
    const auto silent = drawsOf(false);
    EXPECT_EQ(drawsOf(true), silent);
    // A second silent run is the control: if something left over from earlier runs changed the
    // draws, it would show here and not be blamed on the growls.
    EXPECT_EQ(drawsOf(false), silent) << "the stage itself plays alike twice";
}

TEST_F(ZombieTest, AHitFromAPlayerWhoHoldsNoWeaponCountsNoWeaponDamage) {
    auto& run = StartRun();
    auto player = Player(PathPoint(2) + glm::vec3(2, 0, 0));
    // Registers the dummy under the name by which the player is looked up, so the hit counts as
    // coming from a player who carries no weapon.
    manager->SetWellKnown("PlayerController", engine::Ref<GameComponent>(player.Get()));
    auto zombie = Zombie(PathPoint(2));
    zombie->Damage(zombie->TargetingCenter, {0, 0, 1}, player.Get(), zombie.Get(), Team::Good, 5, false,
                   DamageType::Piercing, DamageSource::Projectile, DamageOrigin::WeaponDirect, "test", 0);
    EXPECT_LT(zombie->Health, 100);
    EXPECT_TRUE(run.ZombieDamageDealt().empty());
    // The shooter became its target.
    EXPECT_EQ(zombie->CurrentTarget, player);
}

TEST_F(ZombieTest, AKillPaysExperienceAndCountsASpecialKillOnlyForSpecialEnemies) {
    auto& run = StartRun();
    auto basic = Zombie(PathPoint(2));
    auto boss = Zombie(PathPoint(3), [](ZombieController& z) { z.type = ActorType::BossEnemy; });
    // With no experience to pay, this zombie's death must leave the kill count alone, which is why
    // StageKills stays at 2 at the end.
    auto harmless = Zombie(PathPoint(4), [](ZombieController& z) { z.xpReward = 0; });
    const int xp = run.XP;
    basic->NeutralKill();
    EXPECT_GT(run.XP, xp);
    EXPECT_EQ(run.StageKills, 1);
    EXPECT_EQ(run.SpecialWorldKills, 0);
    boss->NeutralKill();
    EXPECT_EQ(run.StageKills, 2);
    EXPECT_EQ(run.SpecialWorldKills, 1);
    harmless->NeutralKill();
    EXPECT_EQ(run.StageKills, 2);
}

TEST_F(ZombieTest, TheKillersDukatFractionsCarryOverFromKillToKill) {
    auto player = Player(PathPoint(2) + glm::vec3(2, 0, 0));
    player->CurrentStats->softCurrencyDropMultiplier = 1.5f;
    std::vector<float> debts;
    for (int i = 0; i < 3; ++i) {
        auto zombie = Zombie(PathPoint(2), [](ZombieController& z) { z.dukatsFixedReward = 1; });
        // NeutralKill names no killer, so the player who is to be paid is set by hand.
        zombie->LastPlayerAttacker = player;
        zombie->NeutralKill();
        debts.push_back(player->SoftCurrencyDebt());
    }
    // Each kill is worth 1 * 1.5 = 1.5 dukats. The first leaves 0.5 over, the second makes it 1.5
    // + 0.5 = 2 with nothing left, and the third leaves 0.5 again.
    EXPECT_EQ(debts, (std::vector<float>{0.5f, 0, 0.5f}));
    // A fixed reward of 0 leaves the carried fraction as it was.
    auto zombie = Zombie(PathPoint(2), [](ZombieController& z) { z.dukatsFixedReward = 0; });
    zombie->LastPlayerAttacker = player;
    zombie->NeutralKill();
    EXPECT_FLOAT_EQ(player->SoftCurrencyDebt(), 0.5f);
}

TEST_F(ZombieTest, WithTheDevelopersSwitchAKillDropsARandomPowerupAtMostEveryThreeSeconds) {
    auto pickups = engine::CopyNode(*engine::Content::LoadTemplate("templates/pickups/pools")->root);
    manager->PowerupPool = pickups->Find("Powerups")->GetComponent<PowerupPickupPool>();
    manager->DBG_AutoGeneratePowerups = true;
    ASSERT_TRUE(manager->PlayerCharacter<Actor>());
    ASSERT_TRUE(manager->PowerupPool);
    double now = 100;
    // The clock reads the local variable by reference, so adding to it below moves the game's time
    // without running the stage.
    app->SetClock([&] { return now; });
    auto dropped = [&] {
        int count = 0;
        engine::Scene& scene = app->ActiveScene();
        // Idle pickups are searched too, hence the test for an active one that holds a powerup;
        // otherwise unused objects of a pool could be counted.
        for (std::size_t i = 0; i < scene.RootCount(); ++i)
            for (const auto& pickup : scene.Root(i)->GetComponentsInChildren<PowerupPickup>(true))
                count += pickup->Active() && pickup->powerup ? 1 : 0;
        return count;
    };
    // Times are gaps since the previous kill, and counts are running totals. The kills fall at
    // 100, 102 and 103.5: the second comes 2 seconds after the first drop and yields nothing, the
    // third 3.5 seconds after it and yields another.
    const struct {
        double later;
        int dropped;
    } kills[] = {{0, 1}, {2, 1}, {1.5, 2}};
    for (const auto& [later, expected] : kills) {
        now += later;
        Zombie(PathPoint(2))->NeutralKill();
        Step();
        EXPECT_EQ(dropped(), expected) << now;
    }
}

TEST_F(ZombieTest, EachGiftAZombieCarriesDropsInABoxOfItsOwn) {
    auto pickups = engine::CopyNode(*engine::Content::LoadTemplate("templates/pickups/pools")->root);
    manager->GiftPool = pickups->Find("Gifts")->GetComponent<GiftPickupPool>();
    ASSERT_TRUE(manager->GiftPool);
    const GiftItem gems(GiftItem::Type::Currency, "gem", 50);
    const GiftItem chest(GiftItem::Type::MetaChest, "Rare", 1);
    Zombie(PathPoint(2), [&](ZombieController& z) { z.gifts = {gems, chest}; })->NeutralKill();
    Step();
    std::vector<std::string> boxes;
    engine::Scene& scene = app->ActiveScene();
    for (std::size_t i = 0; i < scene.RootCount(); ++i)
        for (const auto& pickup : scene.Root(i)->GetComponentsInChildren<PickupObject>(true))
            if (pickup->Active() && pickup->valueType == PickupType::GiftBox)
                for (const auto& gift : pickup->gifts)
                    boxes.push_back(gift.TagData + " in a box of " + std::to_string(pickup->gifts.size()));
    // The order in which boxes are found is not part of the rule, so they are sorted. Capital
    // letters sort before small ones, which puts Rare ahead of gem.
    std::sort(boxes.begin(), boxes.end());
    EXPECT_EQ(boxes, (std::vector<std::string>{"Rare in a box of 1", "gem in a box of 1"}));
}

TEST_F(ZombieTest, ADeathExplosionGoesOffAfterItsDelayHurtsBothSidesAndRemovesTheBody) {
    auto player = Player(PathPoint(2) + glm::vec3(1, 0, 0));
    auto neighbour =
        Zombie(PathPoint(2) + glm::vec3(-1, 0, 0), [](ZombieController& z) { z.baseStats.maxHealth = 500; });
    // The radius of 3 covers both neighbours, who stand 1 unit away on either side. The narrow
    // roll between 20 and 21 keeps chance from blurring the comparison of their damage.
    auto bomber = Zombie(PathPoint(2), [](ZombieController& z) {
        z.deathExplosionMin = 20;
        z.deathExplosionMax = 21;
        z.deathExplosionRadius = 3;
        z.deathExplosionDelay = 0.75f;
    });
    bomber->NeutralKill();
    // At 0.6 seconds the delay of 0.75 has not passed, so the body is still there and the player
    // unhurt. The next run reaches 0.9 seconds, after the blast.
    Run(0.6f);
    EXPECT_TRUE(bomber);
    EXPECT_EQ(player->Health, 1000);
    Run(0.3f);
    EXPECT_FALSE(bomber);
    EXPECT_LT(player->Health, 1000);
    // The other zombie takes twice the rolled amount.
    EXPECT_GT(500 - neighbour->Health, 1000 - player->Health);
}

TEST_F(ZombieTest, AnEnemyLeftOnTheVoidForOverTenSecondsDies) {
    // The zombie is put on a tile without a TileObject, which logs this error; it is expected here
    // and must not fail the test.
    test::ExpectLoggedError outside("TILE 0, 0 DOESN'T HAVE A TileObject!");
    auto zombie = Zombie(generator->TileToLocal(0, 0));
    zombie->type = ActorType::BasicEnemy;
    // Stops at 9.8 seconds, just short of the limit; the following half second carries the time to
    // 10.3 and past it.
    Run(9.8f);
    EXPECT_TRUE(zombie->Alive());
    Run(0.5f);
    EXPECT_FALSE(zombie->Alive());
}

TEST_F(ZombieTest, ARiseFromTheGraveEndsOnTheSpotOnlyWhenJumpingOut) {
    const glm::vec3 spot = PathPoint(2);
    auto walker = Zombie(spot);
    walker->RiseFromGrave(spot + glm::vec3(0.5f, 0, 0), glm::quat(1, 0, 0, 0), false);
    // While it is still rising the zombie cannot be targeted; half a second later it must be a
    // valid target again.
    EXPECT_FALSE(walker->IsTargetable());
    Run(0.5f);
    EXPECT_TRUE(walker->IsValidTarget);
    // The walker may end near the given spot but not exactly on it, while the jumper below has to
    // land there within a hundredth of a unit in x.
    EXPECT_GT(glm::length(walker->Owner().WorldPosition() - (spot + glm::vec3(0.5f, 0, 0))), 0.0f);
    auto jumper = Zombie(spot + glm::vec3(2, 0, 0));
    jumper->RiseFromGrave(spot + glm::vec3(2.5f, 0, 0), glm::quat(1, 0, 0, 0), true);
    Run(0.5f);
    EXPECT_NEAR(jumper->Owner().WorldPosition().x, spot.x + 2.5f, 0.01f);
}

TEST_F(ZombieTest, EachBodyWearsALookCellOfItsKindWithoutDrawingTheStagesNumbers) {
    // Two cells side by side: a red one and a blue one, on every renderer of the model.
    auto looks = [](ZombieController& z) {
        auto model = z.Owner().Find("Model");
        model->AddChild("torso")->AddComponent<engine::MeshRenderer>();
        model->AddChild("head")->AddComponent<engine::MeshRenderer>();
        z.variationRenderer = model;
        // Two columns and one row make two cells, matching the two colours of the atlas.
        z.textureVariations = {2, 1};
        z.variationAtlas = {{1, 0.5f, 0.5f, 1}, {0.5f, 0.5f, 1, 1}};
    };
    std::set<int32_t> cells;
    // One body could get either cell. If both are equally likely, 16 bodies all share one with a
    // chance of 2 / 2^16, about 1 in 33000.
    for (int i = 0; i < 16; ++i) {
        auto zombie = Zombie(PathPoint(1) + glm::vec3(0.2f * static_cast<float>(i), 0, 0), looks);
        const int32_t cell = zombie->VariationCell();
        ASSERT_GE(cell, 0);
        ASSERT_LT(cell, 2);
        cells.insert(cell);
        // Torso and head must both show the body's one cell; a separate choice for each renderer
        // would give mixed bodies.
        for (const auto& renderer :
             zombie->Owner().Find("Model")->GetComponentsInChildren<engine::MeshRenderer>())
            EXPECT_EQ(renderer->MaterialInstance().GetColor("color"),
                      zombie->variationAtlas[static_cast<std::size_t>(cell)]);
    }
    EXPECT_EQ(cells.size(), 2u) << "a crowd shows more than one look";

    // The stage's random numbers run on as if the bodies had no looks at all.
    auto nextAfterWaking = [&](const std::function<void(ZombieController&)>& configure) {
        app->GetRandom().Seed(99);
        Zombie(PathPoint(2), configure);
        return app->GetRandom().NextBits();
    };
    EXPECT_EQ(nextAfterWaking(looks), nextAfterWaking({}));

    // An atlas that does not fill its grid is a content fault: said, and the model keeps its colours.
    test::ExpectLoggedError error("look cells for 2 x 2 variations");
    auto odd = Zombie(PathPoint(2), [&](ZombieController& z) {
        looks(z);
        // A grid of 2 by 2 needs four cells, but the atlas set by looks holds two. The size is
        // changed after that call, which would otherwise overwrite it.
        z.textureVariations = {2, 2};
    });
    // -1 stands for no look chosen, so code that indexes the atlas with the cell has to check for
    // it first.
    EXPECT_EQ(odd->VariationCell(), -1);
    EXPECT_EQ(error.Count(), 1);
}

}  // namespace
}  // namespace game

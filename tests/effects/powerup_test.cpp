/*
 * Checks the life of a carried powerup and the way an index picks one. The powerup tests configure
 * an asset, copy it and hand the copy to a player through Carried, then move time forward by
 * calling Update themselves, so each duration and cooldown is exact. The index tests fill an index
 * of their own with IndexOf, except the last, which reads the shared index of the game. An effect
 * made by Dodge shows whether an activation reached the player.
 */
#include "effects/powerups/powerup.h"

#include "actors/actor_fixture.h"
#include "core/fast_random.h"
#include "effects/stats/stat_effects.h"
#include "engine/content/type_info.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

namespace game::actor_test {
namespace {

/// An action that the performer always refuses to start.
class RefusedAction : public ActorAction {
public:
    std::string GenerateInfoText() override { return "refused"; }

protected:
    bool InternalPerform(float) override { return false; }
};
ENGINE_REGISTER(RefusedAction, ActorAction);

// Adds 0.5 to the dodge chance. With 0 seconds the effect brings no duration of its own, and the
// tests then expect it to run for the powerup's time.
std::shared_ptr<DodgeChanceEffect> Dodge(float seconds) {
    auto effect = std::make_shared<DodgeChanceEffect>();
    effect->modification = {ValueModifierFloat::Mode::Add, 0.5f};
    effect->DefaultDuration = seconds;
    return effect;
}

// The settings go in before Copy, because the player carries the copy and not the asset. There is
// no manager here, so a configuration must work without one.
std::shared_ptr<Powerup> Carried(Actor& player, const std::function<void(Powerup&)>& configure) {
    auto asset = std::make_shared<Powerup>();
    asset->uniqueTag = "test-powerup";
    configure(*asset);
    auto copy = asset->Copy();
    copy->PickedUpBy(nullptr, nullptr, &player);
    return copy;
}

TEST(Powerups, TheCooldownRunsDuringTheActiveTime) {
    Arena arena;
    Actor& player = arena.Spawn("player");
    auto powerup = Carried(player, [](Powerup& p) {
        p.maxUses = 3;
        p.defaultDuration = 10;
        p.activationCooldown = 5;
    });
    ASSERT_TRUE(powerup->Activate());
    // The 5 second cooldown is over halfway through, but the powerup stays blocked until its 10
    // active seconds end. Had the cooldown begun only then, the check after the loop would find 5
    // more seconds to wait.
    for (int second = 0; second < 10; ++second) {
        EXPECT_FALSE(powerup->CanBeActivated()) << second;
        powerup->Update(1);
    }
    EXPECT_FALSE(powerup->IsActive());
    EXPECT_TRUE(powerup->CanBeActivated());
    EXPECT_EQ(powerup->UsesRemaining(), 2);
}

TEST(Powerups, PotencyLengthensAndStrengthensTheEffect) {
    Arena arena;
    // The boost of 1.5 must reach both figures: 10 seconds become 15, and the dodge amount of 0.5
    // becomes 0.75.
    Actor& player = arena.Spawn("player", {}, [](Actor& a) { a.baseStats.powerupPowerBoost = 1.5f; });
    auto powerup = Carried(player, [](Powerup& p) {
        p.defaultDuration = 10;
        p.scaleDuration = true;
        p.actorEffect = Dodge(0);
    });
    ASSERT_TRUE(powerup->Activate());
    EXPECT_FLOAT_EQ(powerup->EffectDuration(), 15);
    auto effect = std::static_pointer_cast<DodgeChanceEffect>(powerup->EffectInstance());
    ASSERT_TRUE(effect);
    EXPECT_FLOAT_EQ(effect->Duration, 15);
    EXPECT_FLOAT_EQ(effect->modification.amount, 0.75f);
}

TEST(Powerups, AnInheritedDurationIsTheEffectsOrOneSecond) {
    Arena arena;
    Actor& player = arena.Spawn("player");
    auto withEffect = Carried(player, [](Powerup& p) {
        p.inheritDuration = true;
        // Must lose to the effect's 8 seconds, because the duration is inherited.
        p.defaultDuration = 30;
        p.actorEffect = Dodge(8);
    });
    ASSERT_TRUE(withEffect->Activate());
    EXPECT_FLOAT_EQ(withEffect->EffectDuration(), 8);
    auto bare = Carried(player, [](Powerup& p) { p.inheritDuration = true; });
    ASSERT_TRUE(bare->Activate());
    EXPECT_FLOAT_EQ(bare->EffectDuration(), 1);
}

TEST(Powerups, TheButtonShowsTheTimeTheCooldownOrTheUsesLeft) {
    Arena arena;
    Actor& player = arena.Spawn("player");
    auto single = Carried(player, [](Powerup& p) { p.maxUses = 1; });
    EXPECT_FLOAT_EQ(single->DisplayTimer(), 1);
    auto quad = Carried(player, [](Powerup& p) { p.maxUses = 4; });
    quad->SetUsesRemaining(1);
    EXPECT_FLOAT_EQ(quad->DisplayTimer(), 0.25f);
    auto timed = Carried(player, [](Powerup& p) {
        p.defaultDuration = 4;
        p.activationCooldown = 8;
        p.maxUses = 2;
    });
    ASSERT_TRUE(timed->Activate());
    // One of 4 active seconds is gone, so the button shows 3/4. The cooldown, at 7 of 8 seconds,
    // would give 0.875, so the active time comes first.
    timed->Update(1);
    EXPECT_FLOAT_EQ(timed->DisplayTimer(), 0.75f);
    // The active time is now over and 4 of the 8 cooldown seconds are left, which gives 0.5.
    timed->Update(3);
    EXPECT_FLOAT_EQ(timed->DisplayTimer(), 0.5f);
}

TEST(Powerups, TheLastUseLetsGoOfThePlayerWhenItsTimeEnds) {
    Arena arena;
    Actor& player = arena.Spawn("player");
    auto powerup = Carried(player, [](Powerup& p) { p.defaultDuration = 2; });
    ASSERT_TRUE(powerup->Activate());
    EXPECT_EQ(powerup->Player(), &player);
    powerup->Update(1.5f);
    EXPECT_EQ(powerup->Player(), &player);
    // 2.5 seconds in total, past the 2 second duration. The powerup object lives on in this test's
    // pointer, but it no longer points at the player.
    powerup->Update(1);
    EXPECT_EQ(powerup->Player(), nullptr);
    EXPECT_FALSE(powerup->IsRelevant());
}

TEST(Powerups, ARefusedActionSpendsNothingAndLeavesNoEffectRunning) {
    Arena arena;
    Actor& player = arena.Spawn("player");
    auto powerup = Carried(player, [](Powerup& p) {
        p.maxUses = 2;
        p.defaultDuration = 5;
        p.actorEffect = Dodge(0);
        p.actorAction = std::make_shared<RefusedAction>();
    });
    EXPECT_FALSE(powerup->Activate());
    // The second try shows that the first refusal left nothing behind that changes the outcome,
    // and both uses are still there.
    EXPECT_FALSE(powerup->Activate());
    EXPECT_EQ(powerup->UsesRemaining(), 2);
    EXPECT_FALSE(powerup->IsActive());
    EXPECT_FALSE(powerup->EffectInstance());
    EXPECT_TRUE(player.ActiveEffects().empty());
    // Forces fresh stats, so that a dodge effect still attached would show up as 0.5 instead of 0.
    player.RecalculateStats(true);
    EXPECT_FLOAT_EQ(player.CurrentStats->dodgeChance, 0);
}

std::shared_ptr<PowerupIndex> IndexOf(int count, PowerupIndex::PickingMode mode) {
    auto index = std::make_shared<PowerupIndex>();
    index->pickingMode = mode;
    for (int i = 0; i < count; ++i) {
        auto powerup = std::make_shared<Powerup>();
        powerup->uniqueTag = "p" + std::to_string(i);
        // Even numbers are the cool ones: a count of 5 gives p0, p2 and p4.
        powerup->cool = i % 2 == 0;
        index->powerups.push_back(powerup);
    }
    return index;
}

TEST(PowerupIndexTest, ARotationGivesEachPowerupOnceInEveryRound) {
    engine::Application app;
    auto index = IndexOf(5, PowerupIndex::PickingMode::RoundRobin);
    std::vector<std::string> first, second;
    for (int i = 0; i < 5; ++i)
        first.push_back(index->GetRandomPowerup()->uniqueTag);
    for (int i = 0; i < 5; ++i)
        second.push_back(index->GetRandomPowerup()->uniqueTag);
    // The order itself is left open. It only has to repeat in the second round, and the set below
    // shows that no powerup came twice within a round.
    EXPECT_EQ(first, second);
    EXPECT_EQ(std::set<std::string>(first.begin(), first.end()).size(), 5u);
    std::set<std::string> cool;
    for (int i = 0; i < 3; ++i)
        cool.insert(index->GetRandomCoolPowerup()->uniqueTag);
    EXPECT_EQ(cool, (std::set<std::string>{"p0", "p2", "p4"}));
}

TEST(PowerupIndexTest, ASpecificPickNamesOneOrNoneAndASeededPickRepeats) {
    engine::Application app;
    auto index = IndexOf(4, PowerupIndex::PickingMode::Specific);
    index->specificPick = "p2";
    EXPECT_EQ(index->GetRandomPowerup()->uniqueTag, "p2");
    index->specificPick = "nothing-like-it";
    EXPECT_FALSE(index->GetRandomPowerup());
    index->specificPick = "";
    EXPECT_TRUE(index->GetRandomPowerup());
    // Two generators with one seed, each used once per turn, so they stay in step and must lead to
    // the same powerup object.
    FastRandom one(11), two(11);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(index->GetRandomCoolPowerup(&one), index->GetRandomCoolPowerup(&two));
}

TEST(PowerupIndexTest, TwoPowerupsWithOneTagAreAnError) {
    engine::Application app;
    auto index = IndexOf(2, PowerupIndex::PickingMode::Random);
    // A plain field write that checks nothing, so the clash comes to light in the lookup, as a
    // KeyError.
    index->powerups[1]->uniqueTag = "p0";
    EXPECT_THROW(index->GetPowerup("p0"), engine::KeyError);
}

TEST(PowerupIndexTest, TheGameHasTheFragGrenade) {
    engine::Application app;
    auto grenade = PowerupIndex::Instance().GetPowerup("frag-grenade");
    ASSERT_TRUE(grenade);
    EXPECT_TRUE(grenade->actorAction);
    EXPECT_GT(grenade->maxUses, 0);
    // Its texts are looked up under the tag in capitals, hyphens made underscores.
    EXPECT_EQ(grenade->Loc().LocNameTag(), "POWERUP_FRAG_GRENADE_NAME");
    EXPECT_EQ(grenade->Loc().LocDescriptionTag(), "POWERUP_FRAG_GRENADE_DESC");
}

}  // namespace
}  // namespace game::actor_test

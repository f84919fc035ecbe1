/*
 * Applies stat effects to actors in a test arena, rebuilds their stats and compares the result
 * with worked values. Tests that take an effect off again cancel the object ApplyEffect returned,
 * then call RecalculateStats before they read anything. Scaling, texts, labels and magazine
 * positions need no actor, so those tests call the effect directly. The expected numbers lean on
 * what a spawned actor starts with, such as a maximum health of 100, so a change to those defaults
 * shows up here as failures.
 */
#include "effects/stats/stat_effects.h"

#include "actors/actor_fixture.h"
#include "enemies/zombie_controller.h"
#include "engine/animation/animator.h"
#include "engine/animation/controller.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace game::actor_test {
namespace {

// T has to be named by the caller, because it can't be deduced from a lambda that is still to
// become a std::function. The settings are made before the effect is handed out, so a table row
// holds a finished effect.
template <typename T>
std::shared_ptr<T> Effect(const std::function<void(T&)>& configure) {
    auto effect = std::make_shared<T>();
    configure(*effect);
    return effect;
}

ValueModifierFloat Add(float amount) {
    return {ValueModifierFloat::Mode::Add, amount};
}

// The amount is a factor and not a change: 0.8 takes a fifth away, and 1 would leave the stat as
// it is.
ValueModifierFloat Times(float amount) {
    return {ValueModifierFloat::Mode::Multiply, amount};
}

// Rows with a factor expect the factor itself where the stat starts at 1. The speed row expects 12
// because the spawned actor starts at 10, and 10 x 1.2 = 12.
TEST(StatEffects, EachChangesItsOwnStatOncePerRecalculation) {
    const struct {
        const char* name;
        std::shared_ptr<ActorEffect> effect;
        // Whole-number stats are cast to float by their reader, so one comparison serves the
        // entire table.
        std::function<float(const ActorStats&)> stat;
        float expected;
    } cases[] = {
        {"dodge", Effect<DodgeChanceEffect>([](auto& e) { e.modification = Add(0.25f); }),
         [](const ActorStats& s) { return s.dodgeChance; }, 0.25f},
        {"rage", Effect<RageEffect>([](auto& e) { e.modification = Add(2); }),
         [](const ActorStats& s) { return s.rage; }, 2},
        {"xp", Effect<XPMultiplierEffect>([](auto& e) { e.modification = Times(1.5f); }),
         [](const ActorStats& s) { return s.xpMultiplier; }, 1.5f},
        {"prices", Effect<SoftPriceMultiplierEffect>([](auto& e) { e.modification = Times(0.8f); }),
         [](const ActorStats& s) { return s.softPriceMultiplier; }, 0.8f},
        {"powerup count", Effect<PowerupCountBoostEffect>([](auto& e) {
             e.modification = {ValueModifierInt::Mode::Add, ValueModifierInt::Rounding::Round, 2};
         }),
         [](const ActorStats& s) { return static_cast<float>(s.powerupCountBoost); }, 2},
        {"level-up heal", Effect<HealOnLevelUpEffect>([](auto& e) {
             e.modification = {ValueModifierInt::Mode::Add, ValueModifierInt::Rounding::Round, 15};
         }),
         [](const ActorStats& s) { return static_cast<float>(s.levelUpHeal); }, 15},
        {"attack speed", Effect<AttackSpeedEffect>([](auto& e) { e.multiplier = 1.25f; }),
         [](const ActorStats& s) { return s.attackSpeedMultiplier; }, 1.25f},
        {"damage", Effect<DamageMultiplierEffect>([](auto& e) { e.multiplier = 1.5f; }),
         [](const ActorStats& s) { return s.damageMultiplier; }, 1.5f},
        {"speed", Effect<MovementSpeedEffect>([](auto& e) { e.multiplier = 1.2f; }),
         [](const ActorStats& s) { return s.speed; }, 12},
    };
    for (const auto& c : cases) {
        // A new arena and player for each row keep one row's bonus out of the next row's stats.
        Arena arena;
        Actor& player = arena.Spawn("player");
        // A level of 3 changes nothing for the owner's own stats.
        player.ApplyEffect(c.effect, 0, true, nullptr, glm::vec3(0), 3);
        // The second rebuild must start from the base stats again. If it built on the first
        // result, rage would end at 4 instead of 2 and speed at 14.4 instead of 12.
        player.RecalculateStats(true);
        player.RecalculateStats(true);
        EXPECT_FLOAT_EQ(c.stat(*player.CurrentStats), c.expected) << c.name;
    }
}

// Health follows the maximum in proportion: 50 of 100 is half, so a maximum of 150 gives 75, and
// going back to 100 gives 50 again.
TEST(StatEffects, MaxHealthKeepsTheHealthFraction) {
    Arena arena;
    Actor& player = arena.Spawn("player");
    player.Health = 50;
    auto bonus = Effect<MaxHealthEffect>([](auto& e) {
        e.modification = {ValueModifierInt::Mode::Add, ValueModifierInt::Rounding::Round, 50};
    });
    // Keep the returned object: it is the one to cancel, not the bonus that served as its pattern.
    auto copy = player.ApplyEffect(bonus);
    player.RecalculateStats(false);
    EXPECT_EQ(player.MaxHealth(), 150);
    EXPECT_EQ(player.Health, 75);
    copy->CancelEffect();
    player.RecalculateStats(false);
    EXPECT_EQ(player.MaxHealth(), 100);
    EXPECT_EQ(player.Health, 50);
}

// Only the distance from 1 is scaled, as 1 + (multiplier - 1) x scale. So 1.2 at 1.5 gives 1.3, a
// scale of 0 gives a neutral 1, and 0.8 at 2 gives 0.6, a stronger reduction.
TEST(StatEffects, MultipliersScaleTheirPartAboveOne) {
    const struct {
        float multiplier, scale, expected;
    } cases[] = {{1.2f, 1.5f, 1.3f}, {1.2f, 0, 1}, {0.8f, 2, 0.6f}};
    for (const auto& [multiplier, scale, expected] : cases) {
        AttackSpeedEffect effect;
        effect.multiplier = multiplier;
        EXPECT_FLOAT_EQ(std::static_pointer_cast<AttackSpeedEffect>(effect.GetScaled(scale))->multiplier,
                        expected)
            << multiplier << " x " << scale;
        // GetScaled must leave its source alone, or an effect scaled twice would drift further
        // from its set value.
        EXPECT_FLOAT_EQ(effect.multiplier, multiplier);
    }
}

// A multiplier is shown as its change in percent, so 1.2 reads +20% and 0.9 reads -10%, while an
// added amount is shown as it stands. The magazine effect is the exception and shows its factor
// itself, as 2x.
TEST(StatEffects, DescribeThemselvesInThePlayersWords) {
    const struct {
        std::shared_ptr<ActorEffect> effect;
        const char* text;
    } cases[] = {
        {Effect<DamageMultiplierEffect>([](auto& e) { e.multiplier = 1.2f; }), "+20% damage"},
        {Effect<MovementSpeedEffect>([](auto& e) { e.multiplier = 0.9f; }), "-10% movement speed"},
        {Effect<DodgeChanceEffect>([](auto& e) { e.modification = Add(5); }), "+5 dodge chance"},
        {Effect<SoftCurrencyDropMultiplierEffect>([](auto& e) { e.modification = Times(1.1f); }),
         "+10% dukat drop"},
        {Effect<MaxHealthEffect>([](auto& e) {
             e.modification = {ValueModifierInt::Mode::Add, ValueModifierInt::Rounding::Round, 25};
         }),
         "+25 max health"},
        {Effect<EmpowerMagazineSectionEffect>([](auto& e) { e.multiplier = 2; }),
         "Bullet deals 2x more damage if empowered"},
    };
    for (const auto& [effect, text] : cases)
        EXPECT_EQ(effect->Info(), text);
}

// The label splits the scaled value in two. At a scale of 1.5 the 20% grows to 30%, shown as the
// unscaled 20 followed by a coloured +10; at a scale of 1 there is no gain and no colour tag.
TEST(StatEffects, DamageLabelShowsTheGainOfTheScaleInGreen) {
    DamageMultiplierEffect effect;
    effect.multiplier = 1.2f;
    EXPECT_EQ(effect.MainLabel(1), "+20%");
    EXPECT_EQ(effect.MainLabel(1.5f), "+20<color=#00ff00ff>+10</color>%");
}

TEST(StatEffects, EmpowerTheFirstOrLastBulletsOrAFraction) {
    const struct {
        bool fromLast, percentile;
        int32_t bulletCount;
        float percentage;
        int32_t magazine;
        std::vector<int32_t> empowered;
    } cases[] = {
        {false, false, 3, 0, 8, {0, 1, 2}},
        {true, false, 3, 0, 8, {5, 6, 7}},
        {false, true, 0, 0.25f, 8, {0, 1}},
    };
    for (const auto& c : cases) {
        EmpowerMagazineSectionEffect effect;
        effect.fromLast = c.fromLast;
        effect.percentile = c.percentile;
        effect.bulletCount = c.bulletCount;
        effect.percentage = c.percentage;
        std::vector<int32_t> empowered;
        for (int32_t bullet = 0; bullet < c.magazine; ++bullet)
            if (effect.MagPositionCheck(bullet, c.magazine)) empowered.push_back(bullet);
        EXPECT_EQ(empowered, c.empowered) << c.fromLast << c.percentile;
    }
}

/// A zombie of the game's own class on the arena's ground, with the claws of the test.
ZombieController& SpawnZombie(Arena& arena, int32_t claw) {
    // Team, type and claws are set while creation is held, so they are in place before
    // ReleaseCreation lets the zombie start.
    arena.app.HoldCreation();
    auto node = arena.app.ActiveScene().CreateNode("zombie");
    auto model = node->AddChild("Model");
    model->AddComponent<engine::Animator>()->SetController(
        engine::AnimatorController::Parse(kActorController, "test", "test.animator.json"));
    auto zombie = node->AddComponent<ZombieController>();
    zombie->team = Team::Bad;
    zombie->type = ActorType::BasicEnemy;
    zombie->hasNativeMeleeAttack = true;
    // The claws range from the given value to twice that, so 10 means 10 to 20.
    zombie->nativeMelee.damage = Block(DamageType::Claw, claw, claw * 2);
    arena.app.ReleaseCreation();
    return *zombie;
}

// The effect writes to the zombie's own melee damage, where repeated halving would add up. Claws
// of 10 to 20 must read 5 to 10 after three rebuilds, and the full 20 must return once the effect
// is cancelled.
TEST(StatEffects, AMeleeDamageEffectCountsOnceHoweverOftenTheStatsAreRebuilt) {
    Arena arena;
    ZombieController& zombie = SpawnZombie(arena, 10);
    auto slow = Effect<MeleeDamageEffect>([](auto& e) { e.multiplier = 0.5f; });
    auto copy = zombie.ApplyEffect(slow);
    for (int i = 0; i < 3; ++i)
        zombie.RecalculateStats(true);
    EXPECT_EQ(zombie.nativeMelee.damage.GetDamage(DamageType::Claw).Min, 5);
    EXPECT_EQ(zombie.nativeMelee.damage.GetDamage(DamageType::Claw).Max, 10);
    copy->CancelEffect();
    zombie.RecalculateStats(false);
    EXPECT_EQ(zombie.nativeMelee.damage.GetDamage(DamageType::Claw).Max, 20);

    // Another body keeps its claws whatever the effect says.
    Actor& decoy = arena.Spawn(
        "decoy", {3, 0, 0}, [](Actor& actor) { actor.nativeMelee.damage = Block(DamageType::Claw, 10, 20); });
    // The same effect object is used again, so the different outcome comes from the owner, a plain
    // Actor here instead of a ZombieController.
    decoy.ApplyEffect(slow);
    decoy.RecalculateStats(true);
    EXPECT_EQ(decoy.nativeMelee.damage.GetDamage(DamageType::Claw).Max, 20);
}

}  // namespace
}  // namespace game::actor_test

// The catch-all stats effect and the weapon stats effect: their steps on an actor's stats and on
// a weapon's damage, and the texts they show.
#include "effects/stats/stats_effect.h"
#include "actors/actor_fixture.h"
#include "support/log_guard.h"

#include <gtest/gtest.h>

namespace game::actor_test {
namespace {

// Every damage type gets the same percentage, so a test may read any one of them, such as fire, to
// judge the block.
ResistanceBlock AllAt(int32_t percent) {
    ResistanceBlock block;
    for (auto& entry : block.Resistances)
        entry.Percent = percent;
    return block;
}

// The effect is applied at level 2, so its changes count twice. Health goes 100 + 10 + 10 = 120,
// speed is multiplied by 1.5 x 1.5 = 2.25, and 50 of 100 health becomes 60 of 120.
TEST(StatsEffect, EachLevelAddsItsHealthAndKeepsTheHealthFraction) {
    Arena arena;
    auto& actor = arena.Spawn("actor", {}, [](Actor& a) { a.baseStats.maxHealth = 100; });
    arena.Run(1.0f / 60);
    actor.Health = 50;
    auto effect = std::make_shared<StatsEffect>();
    effect->maxHealth = {ValueModifierInt::Mode::Add, ValueModifierInt::Rounding::Round, 10};
    effect->speed = {ValueModifierFloat::Mode::Multiply, 1.5f};
    actor.ApplyEffect(effect, 0, true, nullptr, glm::vec3(0), 2);
    // The test never calls RecalculateStats itself; it reads the new values after a frame has run.
    arena.Run(1.0f / 60);
    EXPECT_EQ(actor.MaxHealth(), 120);
    EXPECT_EQ(actor.Health, 60);
    EXPECT_FLOAT_EQ(actor.Speed(), actor.baseStats.speed * 2.25f);
    EXPECT_EQ(actor.baseStats.maxHealth, 100);  // the base stats never change
}

// PercentageChange works on the owner's own value: 20 changed by 50 percent is 30, and by -50
// percent is 10. The row with -20 fixes the rounding below zero, where -29 is expected and not
// -30. An effect of 0 tells Replace from Add, since Replace takes the zero over and Add keeps the
// 20.
TEST(StatsEffect, TheResistanceModesChangeTheOwnersBlockByTheirRules) {
    struct Case {
        ResistanceMode mode;
        int32_t owner, effect, expected;
    };
    for (const Case c : {Case{ResistanceMode::PercentageChange, 20, 50, 30},
                         Case{ResistanceMode::PercentageChange, 20, -50, 10},
                         Case{ResistanceMode::PercentageChange, -20, 50, -29},
                         Case{ResistanceMode::Replace, 20, 0, 0}, Case{ResistanceMode::Add, 20, 0, 20},
                         Case{ResistanceMode::Add, 20, 5, 25}, Case{ResistanceMode::DontTouch, 20, 50, 20}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        ResistanceBlock owner = AllAt(c.owner);
        // ApplyBlock changes the owner's block in place, so each case builds a new one.
        ResistanceEffect::ApplyBlock(c.mode, AllAt(c.effect), owner);
        EXPECT_EQ(owner.GetResistance(DamageType::Fire).Percent, c.expected);
    }
}

TEST(StatsEffect, ItsTextListsTheChangesAndScalingShrinksThePainChange) {
    StatsEffect effect;
    EXPECT_EQ(effect.GenerateInfoText(), "No stat changes");
    EXPECT_FALSE(effect.HasValue());
    effect.blastResistances = AllAt(40);  // a block under DontTouch is neither applied nor listed
    EXPECT_EQ(effect.GenerateInfoText(), "No stat changes");
    // Health comes first in the text and the projectile block after it, parted by a semicolon. The
    // blast block set above stays out of the text because its mode was never changed.
    effect.maxHealth = {ValueModifierInt::Mode::Add, ValueModifierInt::Rounding::Round, 10};
    effect.projectileMode = ResistanceMode::Add;
    effect.projectileResistances = AllAt(10);
    EXPECT_EQ(effect.GenerateInfoText(), "+10 max health; " + AllAt(10).ToString() + " (projectile)");
    effect.painChance = {ValueModifierFloat::Mode::Multiply, 1.4f};
    effect.painLength = {ValueModifierFloat::Mode::Add, 1};
    // Scaling divides the pain change. The factor 1.4 keeps half of its part above one and becomes
    // 1.2, and the added length of 1 becomes 0.5.
    effect.Scale(2);
    EXPECT_FLOAT_EQ(effect.painChance.amount, 1.2f);
    EXPECT_FLOAT_EQ(effect.painLength.amount, 0.5f);
    // A scale of 0 can't be divided by and must leave the values as they were.
    effect.Scale(0);
    EXPECT_FLOAT_EQ(effect.painLength.amount, 0.5f);
}

DamageBlock Weapon(DamageType type, int32_t min, int32_t max, DamageType other = DamageType::Claw,
                   int32_t otherMin = 0, int32_t otherMax = 0) {
    DamageBlock block;
    block.GetDamage(type) = DamageStat(type, min, max);
    // The second type is written only when its maximum is above zero. Without this check the
    // default claw entry of 0 to 0 would wipe out claw damage passed as the first type. A negative
    // second entry would be dropped, so negative percentages go first.
    if (otherMax > 0) block.GetDamage(other) = DamageStat(other, otherMin, otherMax);
    return block;
}

// Conversion takes half of the 10 to 20 claw damage and returns all of it as fire, 5 to 10 each.
// The additive mode gives the same fire but leaves the claws whole. Replace clears the claws too,
// although its effect names only fire, while Add keeps them.
TEST(WeaponStatsEffect, TheDamageModesMoveCopyAndScaleTheWeaponsDamage) {
    struct Case {
        const char* name;
        DamageMode mode;
        DamageBlock effect, weapon;
        int32_t clawMin, clawMax, fireMin, fireMax;
    };
    // A negative percentage marks the type that gives damage, and a positive one the type that
    // receives it.
    const DamageBlock convert = Weapon(DamageType::Claw, -50, -50, DamageType::Fire, 100, 100);
    const DamageBlock clawOnly = Weapon(DamageType::Claw, 10, 20);
    const Case cases[] = {
        {"conversion", DamageMode::ConversionPercent, convert, clawOnly, 5, 10, 5, 10},
        {"additive", DamageMode::AdditivePercent, convert, clawOnly, 10, 20, 5, 10},
        {"additive pool", DamageMode::AdditivePercent, Weapon(DamageType::Fire, 50, 50),
         Weapon(DamageType::Fire, 4, 8), 0, 0, 7, 8},
        {"percent up", DamageMode::PercentageChange, Weapon(DamageType::Fire, 50, 50),
         Weapon(DamageType::Fire, 4, 8), 0, 0, 6, 12},
        {"percent down", DamageMode::PercentageChange, Weapon(DamageType::Fire, -50, -50),
         Weapon(DamageType::Fire, 4, 8), 0, 0, 2, 4},
        {"add", DamageMode::Add, Weapon(DamageType::Fire, 2, 5), clawOnly, 10, 20, 2, 5},
        {"replace", DamageMode::Replace, Weapon(DamageType::Fire, 2, 5), clawOnly, 0, 0, 2, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WeaponStatsEffect effect;
        effect.damageMode = c.mode;
        effect.damages = c.effect;
        // ApplyDamages writes into the block it is given, so it works on a copy of the constant
        // case.
        DamageBlock weapon = c.weapon;
        effect.ApplyDamages(weapon);
        EXPECT_EQ(weapon.Claw().Min, c.clawMin);
        EXPECT_EQ(weapon.Claw().Max, c.clawMax);
        EXPECT_EQ(weapon.Fire().Min, c.fireMin);
        EXPECT_EQ(weapon.Fire().Max, c.fireMax);
    }
}

// Add lists its fire damage, but AdditivePercent with the very same block yields no text at all.
TEST(WeaponStatsEffect, ItsTextNamesTheDamageOnlyWhereItsModeSaysHow) {
    WeaponStatsEffect effect;
    EXPECT_EQ(effect.GenerateInfoText(), "No changes");
    effect.damageMode = DamageMode::Add;
    effect.damages = Weapon(DamageType::Fire, 2, 5);
    EXPECT_EQ(effect.GenerateInfoText(), "+2-5 fire damage");
    effect.damageMode = DamageMode::AdditivePercent;
    EXPECT_EQ(effect.GenerateInfoText(), "No changes");
    effect.damageMode = DamageMode::ConversionPercent;
    // The conversion text needs both signs: the negative claw entry is worded as taken, the
    // positive fire entry as a share of what was converted. The ricochet switch is listed before
    // the damage.
    effect.damages = Weapon(DamageType::Claw, -50, -50, DamageType::Fire, 100, 100);
    effect.projectileRicochet.mode = ValueModifierBool::Mode::Enable;
    EXPECT_EQ(
        effect.GenerateInfoText(),
        "enables projectile ricochet, takes -50% claw damage, adds 100% of converted damage as fire damage");
}

// The owner is on the bad team and gets no weapon from this test. Two frames must pass without an
// exception, and the effect must stay active instead of being refused.
TEST(WeaponStatsEffect, AZombieOrAnUnarmedOwnerIsLeftAlone) {
    Arena arena;
    auto& zombie = arena.Spawn("zombie", {}, [](Actor& a) { a.team = Team::Bad; });
    auto effect = std::make_shared<WeaponStatsEffect>();
    effect->recoilTime = {ValueModifierFloat::Mode::Multiply, 0.5f};
    auto running = zombie.ApplyEffect(effect);
    EXPECT_NO_THROW(arena.Run(2.0f / 60));
    EXPECT_TRUE(running->IsActive);
}

}  // namespace
}  // namespace game::actor_test

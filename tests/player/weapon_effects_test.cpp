// Perks that work on Martin's weapon and health: critical hits and push force change the weapon
// he holds, once for every level of the perk; regeneration heals him in quiet moments.
#include "effects/auras/regeneration_effect.h"
#include "effects/stats/stat_effects.h"
#include "player/player_fixture.h"
#include "player/weapons/weapon_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace game::player_test {
namespace {

TEST_F(PlayerTest, AWeaponPerkChangesTheHeldWeaponOnceForEachOfItsLevels) {
    PlayerController& martin = SpawnPlayer("pistol");
    // This has to be a copy: the perks change the weapon's current stats, and a reference would
    // follow them.
    const WeaponStats before = martin.Weapon()->CurrentStats();
    auto chance = std::make_shared<CriticalChanceEffect>();
    chance->modification = {ValueModifierInt::Mode::Add, ValueModifierInt::Rounding::Round, 5};
    auto damage = std::make_shared<CriticalHitDamage>();
    damage->modification = {ValueModifierInt::Mode::Add, ValueModifierInt::Rounding::Round, 50};
    auto push = std::make_shared<PushForceEffect>();
    push->modification = {ValueModifierFloat::Mode::Add, 0.5f};
    // The last argument is the perk's level. The gain is the modification times that level: 3 × 5
    // = 15 chance, 1 × 50 damage and 2 × 0.5 = 1.0 push.
    martin.ApplyEffect(chance, 0, true, nullptr, glm::vec3(0), 3);
    martin.ApplyEffect(damage, 0, true, nullptr, glm::vec3(0), 1);
    martin.ApplyEffect(push, 0, true, nullptr, glm::vec3(0), 2);
    martin.RecalculateStats(true);
    // The second recalculation must change nothing. If perks were added to the previous result
    // instead of a fresh base, the chance would rise by 30.
    martin.RecalculateStats(true);
    const WeaponStats& now = martin.Weapon()->CurrentStats();
    EXPECT_EQ(now.criticalHitChance, before.criticalHitChance + 15);
    EXPECT_EQ(now.criticalHitDamage, before.criticalHitDamage + 50);
    // The damage stat is a percentage, and the multiplier used for hits is that number over 100,
    // so it has to be refreshed along with the stats.
    EXPECT_FLOAT_EQ(martin.Weapon()->CriticalDamageMultiplier,
                    static_cast<float>(before.criticalHitDamage + 50) / 100);
    EXPECT_FLOAT_EQ(now.pushForce, before.pushForce + 1.0f);
    // The text names the gain of a single level, not the 15 that three levels add up to.
    EXPECT_EQ(chance->GenerateInfoText(), "+5 critical hit chance");

    // A perk of level 0 does nothing, and neither does one on a zombie.
    martin.ForceClearAllEffects();
    auto idle = std::make_shared<CriticalChanceEffect>();
    idle->modification = chance->modification;
    martin.ApplyEffect(idle, 0, true, nullptr, glm::vec3(0), 0);
    martin.RecalculateStats(true);
    EXPECT_EQ(martin.Weapon()->CurrentStats().criticalHitChance, before.criticalHitChance);
    TestZombie& zombie = SpawnZombie({0, 0, 5});
    // The effect sits on the zombie, so Martin's weapon must keep its chance even though the
    // effect and its level are the ones that worked on him.
    zombie.ApplyEffect(chance, 0, true, nullptr, glm::vec3(0), 3);
    zombie.RecalculateStats(true);
    EXPECT_EQ(martin.Weapon()->CurrentStats().criticalHitChance, before.criticalHitChance);
}

TEST_F(PlayerTest, RegenerationHealsAShareOfTheMaximumEachSecondOnlyAfterAQuietMoment) {
    PlayerController& martin = SpawnPlayer("pistol");
    auto regeneration = std::make_shared<RegenerationEffect>();
    regeneration->percentPerSecond = 2.5f;
    regeneration->timeWithoutDamage = 2;
    martin.ApplyEffect(regeneration);
    martin.RecalculateStats(true);
    const int32_t max = martin.MaxHealth();
    ASSERT_GT(max, 0);
    // The share is rounded up to whole health: a maximum of 100 would give 2.5 and so heal 3 each
    // second.
    const auto step = static_cast<int32_t>(std::ceil(0.025f * static_cast<float>(max)));
    martin.Health = max / 2;
    // Resetting the counter stands in for a hit just taken. The checks then fall at 1.5, 2.5 and
    // 3.5 quiet seconds, giving no heal, one and two.
    martin.TimeWithoutDamage = 0;
    Run(1.5f);
    EXPECT_EQ(martin.Health, max / 2) << "no heal within two seconds of a hit";
    Run(1.0f);
    EXPECT_EQ(martin.Health, max / 2 + step);
    Run(1.0f);
    EXPECT_EQ(martin.Health, max / 2 + 2 * step);
    // One point is missing, so a full step would overshoot whenever it is larger than 1.
    martin.Health = max - 1;
    Run(1.0f);
    EXPECT_EQ(martin.Health, max) << "never beyond the maximum";
}

}  // namespace
}  // namespace game::player_test

// The weapons the game ships, as Martin holds them: each fires, pauses between its shots about as
// long as its fire rate says, takes its magazine and pellets from its ammunition when it has one,
// and a swung or thrown weapon finds the clip events that start and end its attack.
#include "core/data/data_manager.h"
#include "core/data/equipment.h"
#include "core/data/shop_indices.h"
#include "engine/animation/animator.h"
#include "engine/animation/clip.h"
#include "player/player_fixture.h"
#include "player/weapons/ammo.h"
#include "player/weapons/weapon_controller.h"
#include "player/weapons/weapon_trigger_notifier.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace game::player_test {
namespace {

/// Whether the state of that name on the layer plays a clip with both attack events.
bool HasAttackEvents(const engine::AnimatorController& controller, int layer, const std::string& state) {
    if (layer < 0 || layer >= static_cast<int>(controller.layers.size())) return false;
    for (const auto& each : controller.layers[static_cast<size_t>(layer)].states) {
        if (each.name != state || !each.clip) continue;
        auto named = [&](const char* name) {
            return std::ranges::any_of(each.clip->events,
                                       [&](const auto& event) { return event.name == name; });
        };
        return named("AttackStartTrigger") && named("AttackEndTrigger");
    }
    return false;
}

TEST_F(PlayerTest, EveryShippedWeaponFiresWithPausesThatFitItsRate) {
    PlayerController& martin = SpawnPlayer();
    auto animator = martin.Animator();
    ASSERT_TRUE(animator && animator->Controller());
    std::set<std::string> kinds;
    int checked = 0;
    for (const auto& item : DataManager::Instance().Weapons().ItemList) {
        SCOPED_TRACE(item->uniqueTag);
        auto weapon = WeaponTemplateFor(item->uniqueTag);
        ASSERT_TRUE(weapon);  // a weapon bought in the shop is held
        ++checked;
        EXPECT_GT(weapon->baseStats.fireRate, 0);
        // Recoil and cooldown are shares of the fire interval.
        const float shares =
            weapon->recoilTimeWeight + (weapon->cooldownMinWeight + weapon->cooldownMaxWeight) / 2;
        EXPECT_GT(shares, 0.8f);
        EXPECT_LT(shares, 1.2f);
        if (weapon->ammoBased) {
            ASSERT_TRUE(weapon->defaultAmmo);
            EXPECT_GE(weapon->defaultAmmo->Projectiles(), 1);
            EXPECT_GT(weapon->baseStats.magazineSize, 0);
            kinds.insert(weapon->defaultAmmo->Projectiles() > 1 ? "spreading" : "loaded");
        }
        if (weapon->melee) {
            kinds.insert("swung");
            EXPECT_TRUE(weapon->Owner().GetComponentInChildren<WeaponTriggerNotifier>(true))
                << "its swing collider hands what it touches to the weapon";
            for (const auto& state : martin.animMeleeAttack)
                EXPECT_TRUE(HasAttackEvents(*animator->Controller(), martin.meleeAttackLayer, state))
                    << state;
        }
        if (weapon->throwable) {
            kinds.insert("thrown");
            for (const auto& state : martin.animThrowAttack)
                EXPECT_TRUE(HasAttackEvents(*animator->Controller(), martin.throwAttackLayer, state))
                    << state;
        }
        if (weapon->ConventionalWeapon() && !weapon->ammoBased) kinds.insert("unlimited");
    }
    EXPECT_GE(checked, 17);
    // A pistol, the shotgun, a machine gun, a melee weapon and a thrown one.
    EXPECT_EQ(kinds, (std::set<std::string>{"unlimited", "spreading", "loaded", "swung", "thrown"}));
}

// Held by Martin, each weapon (bar the ones only shown with an ability) hurts a zombie in front of him: a
// gun's shots reach it, a swung weapon's blow lands and a thrown one bursts at its feet.
TEST_F(PlayerTest, EveryShippedWeaponHurtsAZombieInFrontOfMartin) {
    PlayerController& martin = SpawnPlayer();
    for (const auto& item : DataManager::Instance().Weapons().ItemList) {
        SCOPED_TRACE(item->uniqueTag);
        if (WeaponTemplateFor(item->uniqueTag)->abilityWeapon) continue;
        martin.EquipWeapon(engine::Content::LoadTemplate("templates/" + item->weaponTemplate), 1);
        Step();
        ASSERT_TRUE(martin.Weapon());
        const bool close = martin.Weapon()->melee;
        TestZombie& zombie = SpawnZombie({0, 0, close ? 1.4f : 3.0f}, 100000);
        Run(3);
        EXPECT_GT(zombie.hits, 0);
        EXPECT_LT(zombie.Health, 100000);
        engine::Destroy(zombie.GetNode());
        Step();
    }
}

}  // namespace
}  // namespace game::player_test

// A zombie's claw on a stage with its crowd: the strike's splash reaches whoever stands beside its
// target, also when the target's thorns pain the zombie and end its attack in the middle of it.
#include "actors/actions/actor_action.h"
#include "enemies/crowd_fixture.h"
#include "engine/physics/layers.h"

#include <gtest/gtest.h>

namespace {

using game::Actor;
using game::Team;

/// The crowd's zombie model with a claw that strikes at 0.1 s.
constexpr const char* kClawController = R"({
    "parameters": {"Moving": "bool", "MoveSideways": "float", "MoveForward": "float", "Dead": "bool",
                   "MeleeAttackSpeed": "float"},
    "layers": [{
        "default": "Idle",
        "states": {
            "Idle": {"loop": true, "clip": {"length": 1}},
            "Dead": {"clip": {"length": 1}},
            "Claw": {"clip": {"length": 0.5, "events": [{"time": 0.1, "name": "ActionTrigger"}]}}
        }
    }]
})";

game::DamageBlock Claw(int32_t points) {
    game::DamageBlock block;
    block.GetDamage(game::DamageType::Claw) = game::DamageStat(game::DamageType::Claw, points, points);
    return block;
}

class MeleeSplash : public test::CrowdTest {};

TEST_F(MeleeSplash, AStrikeThatThornsPainFinishesItsSplashWithTheZombieThatBeganIt) {
    const glm::vec3 at = CenterOf(*Path()[1]);
    auto zombie = Spawn<test::CrowdDummy>(at, Team::Bad, [](test::CrowdDummy& actor) {
        actor.type = game::ActorType::BasicEnemy;
        actor.hasNativeMeleeAttack = true;
        actor.nativeMeleeRangeStart = 1;
        actor.nativeMeleeRangeComplete = 1.5f;
        actor.nativeMelee.damage = Claw(10);
        actor.nativeMelee.animations = {"Claw"};
        actor.nativeMelee.attackCooldown = 1;
        actor.nativeMeleeSplashRadius = 2;
        actor.baseStats.painChance = 1;  // every hit it takes pains it
    });
    auto model = zombie->Owner().Find("Model");
    ASSERT_TRUE(model);
    model->GetComponent<engine::Animator>()->SetController(
        engine::AnimatorController::Parse(kClawController, "test", "claw.json"));
    model->AddComponent<game::ActionTriggerListener>()->target = zombie;
    auto target =
        Spawn<test::CrowdDummy>(at + glm::vec3(0, 0, 1.2f), Team::Good,
                                [](test::CrowdDummy& actor) { actor.baseStats.damageReflection = 0.5f; });
    auto bystander = Spawn<test::CrowdDummy>(at + glm::vec3(0.9f, 0, 1.2f), Team::Good);
    // On the actors' layer, as the game puts them, so that bodies do not block the claw's reach.
    for (const auto& body : bodies)
        body->Owner().layer = engine::PhysicsLayers::NameToLayer("ActorLayer");
    Run(1.0f / 60);
    zombie->SetTarget(target.Get());
    bool success = false;
    bool clearShot = false;
    zombie->AutoAttack(false, success, clearShot, false);
    ASSERT_TRUE(zombie->IsPerformingNativeAttack());
    Run(0.3f);
    EXPECT_EQ(target->Health, 90);
    EXPECT_EQ(zombie->Health, 95) << "the thorns gave half of the claw back";
    EXPECT_TRUE(zombie->IsInPain());
    EXPECT_FALSE(zombie->CurrentAction) << "the pain ended the attack";
    EXPECT_EQ(bystander->Health, 90) << "the splash still went off, with the zombie as its author";
    EXPECT_EQ(bystander->LastAttacker, engine::Ref<Actor>(zombie.Get()));
}

}  // namespace

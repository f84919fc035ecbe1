/*
 * Lays a ColliderChecker with a trigger box over a row of zombies and checks whom it strikes. The
 * zombies differ by one trait each: plain, dead, frozen, spared by pointer, or on the area's own
 * team. SetDamageStat arms the area once its node exists, frames are stepped so that contacts
 * arrive, and the hit counts and the effect's list of actors tell who was struck. Moving the area
 * off and back then shows that the checker remembers its victims.
 */
#include "player_fixture.h"

#include "actors/abilities/collider_checker.h"

namespace game::player_test {
namespace {

using AbilityArea = PlayerTest;

/// Counts the actors it is triggered on.
class CountingAbilityEffect : public ActorEffect, public IAE_AbilityEffect {
public:
    void Scale(float) override {}
    std::string GenerateInfoText() override { return {}; }
    void GatherTraits(const EquipmentLevel&, std::vector<std::shared_ptr<EquipmentTrait>>&, float,
                      float) override {}
    EffectTarget Target() override { return EffectTarget::Zombie; }
    void TriggerEffect(Actor& target) override { triggered.push_back(&target); }
    std::vector<Actor*> triggered;
};
ENGINE_REGISTER(CountingAbilityEffect, ActorEffect);

TEST_F(AbilityArea, HurtsEachActorThatEntersOnceAndLetsTheDeadTheFrozenAndTheSparedThrough) {
    auto& martin = SpawnPlayer();
    auto& cut = SpawnZombie({-2, 0, 4});
    auto& dead = SpawnZombie({-1, 0, 4});
    auto& frozen = SpawnZombie({0, 0, 4});
    auto& spared = SpawnZombie({1, 0, 4});
    auto& ally = SpawnZombie({2, 0, 4});
    ally.team = Team::Good;
    Step();
    // Health is written directly instead of dealt as damage, so the body still stands in the box
    // when the area meets it.
    dead.Health = 0;
    frozen.Freeze();

    auto effect = std::make_shared<CountingAbilityEffect>();
    const std::vector<EffectCapability<IAE_AbilityEffect>> effects{{effect, effect.get()}};
    app->HoldCreation();
    auto area = app->ActiveScene().CreateNode("Area");
    area->SetWorldPosition(start + glm::vec3(0, 1, 4));
    auto box = area->AddComponent<engine::BoxCollider>();
    box->SetTrigger(true);
    auto checker = area->AddComponent<ColliderChecker>();
    app->ReleaseCreation();
    checker->SetDamageStat(start, {0, 0, 1}, 6, 2, DamageType::Piercing, 10, 20, DamageOrigin::Melee,
                           "test-area", 0, 1, Team::Good, &martin, &spared, true, false, true, &effects,
                           nullptr, nullptr);
    // SetDamageStat sized the box from its 6 and 2. Around a centre 4 ahead it spans x -3 to 3 and
    // z 2.5 to 5.5, which takes in all five zombies and the late one at 4.5.
    EXPECT_EQ(box->Size(), glm::vec3(6, 2, 3));
    Step(2);

    EXPECT_EQ(cut.hits, 1);
    EXPECT_EQ(cut.Health, 90);  // the lower bound, not a roll between the two
    for (const TestZombie* passed : {&dead, &frozen, &spared})
        EXPECT_EQ(passed->hits, 0);
    EXPECT_EQ(effect->triggered, std::vector<Actor*>{&cut}) << "the ally is of the ability's own team";
    EXPECT_TRUE(checker->cameraEffectUsed);

    // Leaving and entering again hits no one twice; an actor that steps in late is hit as well.
    area->SetWorldPosition(start + glm::vec3(0, 1, 20));
    Step(2);
    area->SetWorldPosition(start + glm::vec3(0, 1, 4));
    auto& late = SpawnZombie({0, 0, 4.5f});
    Step(2);
    EXPECT_EQ(cut.hits, 1);
    EXPECT_EQ(late.hits, 1);
    // One entry for cut and one for late: cut's second entry added none.
    EXPECT_EQ(effect->triggered.size(), 2u);
}

}  // namespace
}  // namespace game::player_test

// What the effects that hits, auras and powerups put on zombies do to them in a stage: a slow
// slows, a stun holds, fear makes a zombie back away, a converted zombie fights on the player's
// side, and an aura's hold ends when the zombie leaves it.
#include "effects/status/status_effects.h"
#include "actors/abilities/taunt_dummy_actor.h"
#include "effects/auras/aura_effects.h"
#include "effects/hits/hit_effects.h"
#include "enemies/crowd_fixture.h"
#include "enemies/zombie_ai.h"
#include "flow/level/hazards/ground_hazard.h"
#include "support/log_guard.h"

#include "engine/content/content.h"
#include "engine/content/type_info.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"

namespace game {
namespace {

using test::CrowdDummy;

/// Counts how often a copy's stop hook runs, and on which owner.
class StopCounter : public ActorEffect {
public:
    static inline int stops = 0;
    static inline int ownerless = 0;
    void Scale(float) override {}
    std::string GenerateInfoText() override { return {}; }
    void GatherTraits(const EquipmentLevel&, std::vector<std::shared_ptr<EquipmentTrait>>&, float,
                      float) override {}

protected:
    void InternalStopEffect() override {
        ++stops;
        if (!Owner) ++ownerless;
    }
};
ENGINE_REGISTER(StopCounter, ActorEffect);

template <typename T>
std::shared_ptr<T> Made(float duration = 0) {
    auto effect = std::make_shared<T>();
    effect->DefaultDuration = duration;
    return effect;
}

class StatusEffects : public test::CrowdTest {
protected:
    glm::vec3 At(std::size_t step, glm::vec3 offset = glm::vec3(0)) const {
        return CenterOf(*Path()[std::min(step, Path().size() - 1)]) + offset;
    }
    static float Flat(const Actor& a, const Actor& b) {
        glm::vec3 d = a.GroundPosition() - b.GroundPosition();
        d.y = 0;
        return glm::length(d);
    }
    static bool Carries(const Actor& actor, const ActorEffect& effect) {
        for (const auto& running : actor.ActiveEffects())
            if (running.get() == &effect) return true;
        return false;
    }
};

TEST_F(StatusEffects, SlowsDivideTheSpeedAndChainInTurn) {
    auto zombie = Zombie(At(2));
    Step();
    const float base = zombie->Speed();
    auto half = Made<SlowEffect>();
    half->multiplier = 1;
    zombie->ApplyEffect(half);
    Step();
    EXPECT_FLOAT_EQ(zombie->Speed(), base / 2);
    auto more = Made<SlowEffect>();
    more->multiplier = 0.5f;
    auto second = zombie->ApplyEffect(more);
    Step();
    EXPECT_NEAR(zombie->Speed(), base / 3, 1e-4f);
    second->StopEffect();
    Step();
    EXPECT_FLOAT_EQ(zombie->Speed(), base / 2);
}

TEST_F(StatusEffects, AStunnedZombieStandsStillUntilItsStunEnds) {
    auto player = Spawn<CrowdDummy>(At(2), Team::Good);
    auto zombie = Zombie(At(2, {5, 0, 0}), [](ZombieController& z) { z.targetNoticeRange = 10; });
    // A zombie without a target looks round again within a second (its wait is drawn anew).
    Run(1.1f);
    ASSERT_EQ(zombie->CurrentTarget.Get(), player.Get());
    zombie->ApplyEffect(Made<StunEffect>(1));
    // The ground position a body reports is the one of its last update: the stun's first frame
    // brings it up to where the walking zombie stands.
    Step();
    const glm::vec3 held = zombie->GroundPosition();
    Run(0.8f);
    EXPECT_FALSE(zombie->IsMobile());
    EXPECT_LT(glm::distance(zombie->GroundPosition(), held), 0.01f);
    Run(1);
    EXPECT_TRUE(zombie->IsMobile());
    EXPECT_GT(glm::distance(zombie->GroundPosition(), held), 0.3f);  // it walks on at its target
}

TEST_F(StatusEffects, AFrightenedZombieBacksAwayFromItsTarget) {
    // The zombie backs off toward points around its tile's centre, which it stands on.
    auto player = Spawn<CrowdDummy>(At(2, {-3, 0, 0}), Team::Good);
    auto zombie = Zombie(At(2), [](ZombieController& z) { z.targetNoticeRange = 10; });
    Step();
    zombie->SetTarget(player.Get());
    Run(0.3f);
    ASSERT_EQ(zombie->CurrentTarget.Get(), player.Get());
    auto fear = Made<FearEffect>(3);
    fear->runAwayRange = 7;
    auto running = zombie->ApplyEffect(fear, 0, true, player.Get());
    const float before = Flat(*zombie, *player);
    Run(1.5f);
    EXPECT_GT(Flat(*zombie, *player), before + 0.5f);
    EXPECT_FALSE(zombie->IsPerformingAction());
    running->StopEffect();
    EXPECT_FLOAT_EQ(zombie->RunAwayDistance(), zombie->runAwayRange);
    // Only a zombie's body can be frightened: on anyone else the fear leaves no trace.
    auto other = player->ApplyEffect(fear);
    EXPECT_FALSE(other->IsActive);
    EXPECT_FALSE(Carries(*player, *other));
}

TEST_F(StatusEffects, AConvertedZombieFightsForItsConverterAndIsNeitherAnEnemyNorAKill) {
    auto& run = StartRun();
    auto player = Spawn<CrowdDummy>(At(2), Team::Good);
    auto turned = Zombie(At(2, {1.5f, 0, 0}), [](ZombieController& z) { z.targetNoticeRange = 10; });
    auto enemy = Zombie(At(2, {4, 0, 0}), [](ZombieController& z) { z.targetNoticeRange = 10; });
    Step();
    auto convert = Made<TeamSwitchEffect>(20);
    auto conversion = turned->ApplyEffect(convert, 0, true, player.Get());
    ASSERT_TRUE(conversion->IsActive);
    EXPECT_EQ(turned->GetTeam(), Team::Good);
    Run(2);
    // It goes for the zombie that is left, never for its converter.
    EXPECT_NE(turned->CurrentTarget.Get(), player.Get());
    EXPECT_EQ(turned->CurrentTarget.Get(), enemy.Get());
    enemy->NeutralKill();
    Step();
    EXPECT_TRUE(crowd->CheckForCompletion());  // the stage's last enemy is gone, though it lives
    const int kills = run.StageKills;
    turned->NeutralKill();
    Step();
    EXPECT_EQ(run.StageKills, kills);
}

TEST_F(StatusEffects, AConversionWithoutALivingSourceIsRefused) {
    auto zombie = Zombie(At(2));
    auto player = Spawn<CrowdDummy>(At(2, {2, 0, 0}), Team::Good);
    Step();
    // A starting or boss effect names no source: nothing converts.
    auto none = zombie->ApplyEffect(Made<TeamSwitchEffect>(5), 0, true, nullptr);
    EXPECT_FALSE(none->IsActive);
    engine::Destroy(player->GetNode());
    auto gone = zombie->ApplyEffect(Made<TeamSwitchEffect>(5), 0, true, player.Get());
    EXPECT_FALSE(gone->IsActive);
    EXPECT_EQ(zombie->GetTeam(), Team::Bad);
    EXPECT_TRUE(zombie->ActiveEffects().empty());
}

TEST_F(StatusEffects, AConversionThatEndsBeforeTheStageIsClearTurnsTheZombieBack) {
    auto player = Spawn<CrowdDummy>(At(2), Team::Good);
    auto zombie = Zombie(At(2, {2, 0, 0}));
    auto last = Zombie(At(5));  // the stage stays uncleared
    Step();
    zombie->ApplyEffect(Made<TeamSwitchEffect>(0.5f), 0, true, player.Get());
    EXPECT_EQ(zombie->GetTeam(), Team::Good);
    EXPECT_EQ(zombie->xpReward, 0);
    Run(0.8f);
    EXPECT_EQ(zombie->GetTeam(), Team::Bad);
    EXPECT_EQ(zombie->xpReward, 50);
    EXPECT_TRUE(zombie->Alive());
    // Once the stage is clear, a conversion's end is the converted zombie's end.
    zombie->ApplyEffect(Made<TeamSwitchEffect>(0.5f), 0, true, player.Get());
    last->NeutralKill();
    Run(0.8f);
    EXPECT_FALSE(zombie->Alive());
}

TEST_F(StatusEffects, AnAurasHoldEndsWhenAZombieLeavesItOrTheAuraStops) {
    auto player = Spawn<CrowdDummy>(At(2), Team::Good);
    auto inside = Zombie(At(2, {2, 0, 0}));
    auto far = Zombie(At(2, {0, 0, 6}));
    Step();
    const float base = inside->Speed();
    auto aura = Made<InflictEffectEffect>();
    aura->radius = 3;
    auto slow = Made<SlowEffect>();
    slow->multiplier = 1;
    aura->effect = slow;
    auto running = std::static_pointer_cast<InflictEffectEffect>(player->ApplyEffect(aura));
    Step();
    auto copy = running->CopyOn(*inside);
    ASSERT_TRUE(copy);
    EXPECT_FLOAT_EQ(inside->Speed(), base / 2);
    EXPECT_FALSE(running->CopyOn(*far));
    Run(0.5f);
    EXPECT_EQ(running->CopyOn(*inside), copy);  // one copy for as long as it stays
    inside->TeleportTo(At(2, {0, 0, -7}));
    inside->UpdateTiling(false);
    Run(0.3f);
    EXPECT_FALSE(copy->IsActive);
    EXPECT_FLOAT_EQ(inside->Speed(), base);
    EXPECT_TRUE(running->Affected().empty());
    // Back inside, then the aura itself ends: the hold ends with it.
    inside->TeleportTo(At(2, {1.5f, 0, 0}));
    inside->UpdateTiling(false);
    Run(0.3f);
    auto again = running->CopyOn(*inside);
    ASSERT_TRUE(again);
    running->StopEffect();
    EXPECT_FALSE(again->IsActive);
}

TEST_F(StatusEffects, AnAuraNeverStopsACopyThatRanOutByItselfAgain) {
    StopCounter::stops = StopCounter::ownerless = 0;
    auto player = Spawn<CrowdDummy>(At(2), Team::Good);
    auto zombie = Zombie(At(2, {2, 0, 0}));
    Step();
    auto aura = Made<InflictEffectEffect>();
    aura->radius = 3;
    aura->effect = Made<StopCounter>(0.2f);
    // The aura ends while the zombie it still lists stands in it.
    auto running = player->ApplyEffect(aura);
    Run(0.5f);
    EXPECT_EQ(StopCounter::stops, 1);  // the copy ran out and is not renewed while it stays
    running->StopEffect();
    EXPECT_EQ(StopCounter::stops, 1);
    // The zombie leaves an aura whose copy on it ran out.
    running = player->ApplyEffect(aura);
    Run(0.5f);
    EXPECT_EQ(StopCounter::stops, 2);
    zombie->TeleportTo(At(2, {0, 0, -7}));
    zombie->UpdateTiling(false);
    Run(0.3f);
    running->StopEffect();
    EXPECT_EQ(StopCounter::stops, 2);
    EXPECT_EQ(StopCounter::ownerless, 0);
}

TEST_F(StatusEffects, ShieldsRenewOnTheirOwnOwnersTimer) {
    auto first = Spawn<CrowdDummy>(At(2), Team::Good);
    auto second = Spawn<CrowdDummy>(At(2, {2, 0, 0}), Team::Good);
    Step();
    auto shield = Made<ShieldEffect>();
    shield->periodMin = shield->periodMax = 1;
    auto mine = std::static_pointer_cast<ShieldEffect>(first->ApplyEffect(shield));
    EXPECT_TRUE(first->IsShielded());
    Run(0.5f);
    const float phase = mine->Phase();
    EXPECT_GT(phase, 0.4f);
    auto theirs = std::static_pointer_cast<ShieldEffect>(second->ApplyEffect(shield));
    EXPECT_FLOAT_EQ(mine->Phase(), phase);  // another body's shield leaves this timer alone
    EXPECT_FLOAT_EQ(theirs->Phase(), 0);
    // Two shields on one body share its timer, which then runs twice as fast.
    auto extra = std::static_pointer_cast<ShieldEffect>(first->ApplyEffect(shield));
    EXPECT_FLOAT_EQ(mine->Phase(), 0);
    Run(0.25f);
    EXPECT_NEAR(mine->Phase(), 0.5f, 0.05f);
    EXPECT_EQ(extra->Phase(), mine->Phase());
}

TEST_F(StatusEffects, HitEffectsOfAGoneOwnerDoNothing) {
    auto player = Spawn<CrowdDummy>(At(2), Team::Good);
    auto friendBody = Spawn<CrowdDummy>(At(2, {0, 0, 1}), Team::Good);
    auto zombie = Zombie(At(2, {1, 0, 0}));
    Step();
    auto onHit = Made<InflictEffectOnHit>();
    onHit->targetEffect = Made<StunEffect>(1);
    auto smite = Made<SmiteOnHit>();
    auto impact = Made<InflictEffectOnImpact>();
    impact->targetEffect = Made<StunEffect>(1);
    impact->radius = 4;
    auto runningHit = std::static_pointer_cast<InflictEffectOnHit>(player->ApplyEffect(onHit));
    auto runningSmite = std::static_pointer_cast<SmiteOnHit>(player->ApplyEffect(smite));
    auto runningImpact = std::static_pointer_cast<InflictEffectOnImpact>(player->ApplyEffect(impact));
    // A shot still in flight after its shooter is gone.
    engine::Destroy(player->GetNode());
    runningHit->OnActorHitCallback(*zombie, zombie->TargetingCenter, {1, 0, 0});
    runningSmite->OnActorHitCallback(*zombie, zombie->TargetingCenter, {1, 0, 0});
    runningImpact->OnEnvironmentHitCallback(nullptr, friendBody->GroundPosition(), {1, 0, 0});
    EXPECT_TRUE(zombie->Alive());
    EXPECT_TRUE(zombie->ActiveEffects().empty());
    EXPECT_TRUE(friendBody->ActiveEffects().empty());
}

TEST_F(StatusEffects, ASpillOrADecoyStillLandsWhereTheShotOfAGoneOwnerHits) {
    auto player = Spawn<CrowdDummy>(At(2), Team::Good);
    auto zombie = Zombie(At(2, {2, 0, 0}));
    Step();
    auto spill = Made<SpawnSpillOnImpact>();
    spill->chance = 1;
    spill->targetSpill = engine::Content::LoadTemplate("templates/hazards/player_acid");
    auto taunt = Made<TauntOnImpactEffect>();
    taunt->tauntTargetTemplate = engine::Content::LoadTemplate("templates/abilities/taunt_dummy");
    taunt->tauntEffect = engine::Content::Load<ActorEffect>("data/effects/status-taunted");
    taunt->durationMin = taunt->durationMax = 2;
    auto runningSpill = std::static_pointer_cast<SpawnSpillOnImpact>(player->ApplyEffect(spill));
    auto runningTaunt = std::static_pointer_cast<TauntOnImpactEffect>(player->ApplyEffect(taunt));
    engine::Destroy(player->GetNode());
    Step();
    const int hazards = Count<GroundHazardController>();
    const glm::vec3 landing = At(2, {1, 0, 0});
    runningSpill->OnEnvironmentHitCallback(nullptr, landing, {1, 0, 0});
    runningTaunt->OnEnvironmentHitCallback(nullptr, landing, {1, 0, 0});
    Step();
    EXPECT_EQ(Count<GroundHazardController>(), hazards + 1);
    EXPECT_EQ(Count<TauntDummyActor>(), 1);
    EXPECT_TRUE(dynamic_cast<TauntDummyActor*>(zombie->CurrentTarget.Get())) << "it goes for the decoy";
}

TEST_F(StatusEffects, AnImpactSplashSparesTheOwnersSide) {
    auto player = Spawn<CrowdDummy>(At(2), Team::Good);
    auto friendBody = Spawn<CrowdDummy>(At(2, {0, 0, 1}), Team::Good);
    auto zombie = Zombie(At(2, {1, 0, 0}));
    Step();
    auto impact = Made<InflictEffectOnImpact>();
    impact->targetEffect = Made<StunEffect>(1);
    impact->radius = 4;
    impact->onlyOnHit = true;  // level hits count all the same
    auto running = std::static_pointer_cast<InflictEffectOnImpact>(player->ApplyEffect(impact));
    running->OnEnvironmentHitCallback(nullptr, friendBody->GroundPosition(), {1, 0, 0});
    EXPECT_EQ(zombie->ActiveEffects().size(), 1u);
    EXPECT_TRUE(friendBody->ActiveEffects().empty());
    EXPECT_EQ(player->ActiveEffects().size(), 1u);
}

TEST_F(StatusEffects, ASmiteKillsAZombieButNeverThePlayerOrItsOwner) {
    auto player = Spawn<CrowdDummy>(At(2), Team::Good);
    auto zombie = Zombie(At(2, {1, 0, 0}));
    Step();
    auto running = std::static_pointer_cast<SmiteOnHit>(player->ApplyEffect(Made<SmiteOnHit>()));
    running->OnActorHitCallback(*player, player->TargetingCenter, {1, 0, 0});
    EXPECT_TRUE(player->Alive());
    zombie->type = ActorType::BossEnemy;
    running->OnActorHitCallback(*zombie, zombie->TargetingCenter, {1, 0, 0});
    EXPECT_TRUE(zombie->Alive());
    zombie->type = ActorType::BasicEnemy;
    running->OnActorHitCallback(*zombie, zombie->TargetingCenter, {1, 0, 0});
    EXPECT_FALSE(zombie->Alive());
}

TEST_F(StatusEffects, ACorpseBurstOfAnOwnerWithoutAWeaponUsesItsOwnTag) {
    auto zombie = Zombie(At(2));
    auto victim = Zombie(At(2, {1, 0, 0}));
    auto neighbour = Zombie(At(2, {2, 0, 0}));
    Step();
    auto burst = Made<TargetExplodeEffect>();
    burst->customDamageTag = "corpse-burst";
    burst->damageMinFixed = 30;
    burst->damageMaxFixed = 31;
    auto running = std::static_pointer_cast<TargetExplodeEffect>(zombie->ApplyEffect(burst));
    EXPECT_EQ(running->DamageTag(), "corpse-burst");
    // Without the owner's team the burst belongs to nobody and hurts zombies too.
    victim->Health = 0;
    running->OnActorKillCallback(*victim);
    EXPECT_LT(neighbour->Health, 100);
    EXPECT_TRUE(victim->GetNode().Get()->IsDestroying());
}

}  // namespace
}  // namespace game

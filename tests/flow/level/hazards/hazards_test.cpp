// Pools of harm on the floor and the props that the player sets off: who is hurt, when, and what
// a blast leaves behind.
#include "effects/actor_effect.h"
#include "engine/audio/audio_source.h"
#include "engine/content/content.h"
#include "engine/graphics/light.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "flow/level/hazards/buzzsaw.h"
#include "flow/level/hazards/ground_hazard.h"
#include "flow/level/hazards/shootable_prop.h"
#include "levelgen/traps/electrocution.h"

#include "enemies/crowd_fixture.h"

#include <nlohmann/json.hpp>

namespace test {
namespace {

/// An effect that only marks whom it is on.
class HazardMark : public game::ActorEffect {
public:
    void Scale(float) override {}
    std::string GenerateInfoText() override { return {}; }
    void GatherTraits(const game::EquipmentLevel&, std::vector<std::shared_ptr<game::EquipmentTrait>>&, float,
                      float) override {}
};
ENGINE_REGISTER(HazardMark, game::ActorEffect);

/// A mark that counts how often it was stopped, over all its copies.
class CountedMark : public HazardMark {
public:
    static inline int stops = 0;

protected:
    void InternalStopEffect() override { ++stops; }
};
ENGINE_REGISTER(CountedMark, HazardMark);

class Hazards : public CrowdTest {
protected:
    void SetUp() override {
        CrowdTest::SetUp();
        hazards = app->AddSystem(engine::FramePhase::Update, [this] {
            for (const auto& hazard : live)
                if (hazard) hazard->ForceUpdate();
            for (const auto& gap : gaps)
                if (gap) gap->ForceUpdate();
        });
    }
    void TearDown() override {
        hazards = {};
        CrowdTest::TearDown();
    }

    glm::vec3 Middle() const { return CenterOf(*Path()[Path().size() / 2]); }

    engine::Ref<CrowdDummy> Body(glm::vec3 at, game::Team team, int32_t health = 1000) {
        return Spawn<CrowdDummy>(at, team, [health](CrowdDummy& body) { body.baseStats.maxHealth = health; });
    }

    /// A pool of 2 points a hit in radius mode at `at`, set up by `configure` before it wakes.
    engine::Ref<game::GroundHazardController> Pool(
        glm::vec3 at, const std::function<void(game::GroundHazardController&)>& configure = {}) {
        app->HoldCreation();
        auto node = app->ActiveScene().CreateNode("acid");
        node->SetWorldPosition(at);
        auto hazard = node->AddComponent<game::GroundHazardController>();
        hazard->startRadius = 2;
        hazard->damageMin = 2;
        hazard->damageMax = 3;
        hazard->intervalFuzz = 0;
        if (configure) configure(*hazard);
        app->ReleaseCreation();
        live.emplace_back(hazard.Get());
        return hazard;
    }

    std::vector<engine::Ref<game::GroundHazardController>> live;
    std::vector<engine::Ref<game::ElectrocutionHazard>> gaps;
    engine::Subscription hazards;
};

TEST_F(Hazards, APoolHurtsOnlyOnceGrownAndSparesTheNeutralAndItsOwnTeam) {
    auto good = Body(Middle() + glm::vec3(0.5f, 0, 0), game::Team::Good);
    auto bad = Body(Middle() + glm::vec3(-0.5f, 0, 0), game::Team::Bad);
    auto neutral = Body(Middle() + glm::vec3(0, 0, 0.5f), game::Team::Neutral);
    auto spared = Body(Middle() + glm::vec3(0, 0, -0.5f), game::Team::Bad);
    auto far = Body(Middle() + glm::vec3(4, 0, 0), game::Team::Bad);
    Step();
    auto pool = Pool(Middle());
    pool->ScaleUp(0.5f);
    // A second, small pool of the bad side that spares the bad.
    auto own = Pool(Middle() + glm::vec3(0, 0, -0.5f), [](auto& hazard) {
        hazard.damageTeam = game::Team::Bad;
        hazard.startRadius = 0.4f;
    });
    own->ScaleUp(0.5f);
    // Growing: half a second without a hit.
    for (int frame = 0; frame < 29; ++frame) {
        Step();
        ASSERT_LT(pool->ScaleFactor(), 1.0f);
        ASSERT_EQ(good->Health, 1000);
    }
    Step(2);  // the first tick comes the frame it is whole
    EXPECT_EQ(pool->ScaleFactor(), 1.0f);
    EXPECT_EQ(good->Health, 998);
    EXPECT_EQ(bad->Health, 998);
    Run(1);
    EXPECT_LT(good->Health, 998);  // a hit every quarter second
    EXPECT_EQ(bad->Health, good->Health);
    EXPECT_EQ(spared->Health, bad->Health);  // only the first pool hurts it
    EXPECT_EQ(neutral->Health, 1000);        // the scan never finds the neutral side
    EXPECT_EQ(far->Health, 1000);
}

TEST_F(Hazards, APoolFadesAfterItsTimeAndGoesUnlessItsTimeIsZero) {
    auto body = Body(Middle(), game::Team::Bad);
    auto lasting = Pool(Middle() + glm::vec3(20, 0, 0), [](auto& hazard) { hazard.fadeOutTime = 0; });
    auto fading = Pool(Middle(), [](auto& hazard) { hazard.fadeOutTime = 1; });
    lasting->ScaleUp(0.5f);
    fading->ScaleUp(0.5f);
    Run(1.1f);
    EXPECT_TRUE(fading->Neutralized());
    const int32_t health = body->Health;
    Run(2.3f);
    EXPECT_TRUE(fading);              // still fading
    EXPECT_EQ(body->Health, health);  // and harmless
    Run(0.3f);
    EXPECT_FALSE(fading);
    EXPECT_TRUE(lasting);
    EXPECT_FALSE(lasting->Neutralized());
}

TEST_F(Hazards, SteppingInAgainReplacesTheEffectAndLeavingTakesItOff) {
    auto body = Body(Middle() + glm::vec3(6, 0, 0), game::Team::Bad);
    auto pool = Pool(Middle(), [](auto& hazard) { hazard.givenEffect = std::make_shared<HazardMark>(); });
    Step();
    auto& feet = *body->Owner().GetComponent<engine::CharacterController>();
    pool->OnTriggerEnter(feet);
    pool->OnTriggerEnter(feet);
    EXPECT_EQ(body->ActiveEffects().size(), 1u);
    EXPECT_EQ(pool->ActorsInside().size(), 1u);
    pool->OnTriggerExit(feet);
    EXPECT_TRUE(body->ActiveEffects().empty());
    EXPECT_TRUE(pool->ActorsInside().empty());
}

TEST_F(Hazards, AnEffectThatRanOutIsNeverStoppedAgainByThePool) {
    auto body = Body(Middle() + glm::vec3(6, 0, 0), game::Team::Bad);
    auto mark = std::make_shared<CountedMark>();
    mark->DefaultDuration = 0.2f;
    auto pool = Pool(Middle(), [&](auto& hazard) { hazard.givenEffect = mark; });
    Step();
    auto& feet = *body->Owner().GetComponent<engine::CharacterController>();
    CountedMark::stops = 0;
    // The mark runs out on its own each time before the pool's turn comes: when the body steps in
    // again, when it leaves, and when the pool goes.
    pool->OnTriggerEnter(feet);
    Run(0.5f);
    EXPECT_EQ(CountedMark::stops, 1);
    pool->OnTriggerEnter(feet);
    EXPECT_EQ(CountedMark::stops, 1);
    Run(0.5f);
    pool->OnTriggerExit(feet);
    EXPECT_EQ(CountedMark::stops, 2);
    pool->OnTriggerEnter(feet);
    Run(0.5f);
    engine::Destroy(pool->GetNode());
    Step();
    EXPECT_EQ(CountedMark::stops, 3);
    // One still running is taken off by the pool, once.
    auto lasting = Pool(Middle(), [](auto& hazard) { hazard.givenEffect = std::make_shared<CountedMark>(); });
    Step();
    lasting->OnTriggerEnter(feet);
    lasting->OnTriggerExit(feet);
    lasting->OnTriggerExit(feet);
    EXPECT_EQ(CountedMark::stops, 4);
    EXPECT_TRUE(body->ActiveEffects().empty());
}

TEST_F(Hazards, APoolOnTheLevelHurtsEveryoneWhoWadesInUntilTheyLeaveOrDie) {
    auto martin = Body(Middle() + glm::vec3(6, 0, 0), game::Team::Good);
    auto zombie = Body(Middle() + glm::vec3(-6, 0, 0), game::Team::Bad);
    app->HoldCreation();
    auto node = app->ActiveScene().CreateNode("acid_pool");
    node->SetWorldPosition(Middle());
    auto zone = node->AddComponent<engine::BoxCollider>();
    zone->SetTrigger(true);
    auto pool = node->AddComponent<game::GroundHazardController>();
    pool->myCollider = zone;
    pool->damageMin = 2;
    pool->damageMax = 3;
    pool->intervalFuzz = 0;
    app->ReleaseCreation();
    live.emplace_back(pool.Get());
    Step();
    // The zone is its trigger, not its radius: the bodies are far off, yet in once they step in.
    for (const auto& body : {martin, zombie})
        pool->OnTriggerEnter(*body->Owner().GetComponent<engine::CharacterController>());
    Run(1);
    EXPECT_LT(martin->Health, 1000);
    EXPECT_EQ(martin->Health, zombie->Health);
    pool->OnTriggerExit(*martin->Owner().GetComponent<engine::CharacterController>());
    const int32_t left = martin->Health;
    zombie->Health = 0;
    Run(0.5f);
    EXPECT_EQ(martin->Health, left);
    EXPECT_TRUE(pool->ActorsInside().empty());  // the dead are dropped at the next tick
}

TEST_F(Hazards, ABuzzsawCutsWhoeverStepsOnItAndGrindsWhileItCuts) {
    auto martin = Body(Middle() + glm::vec3(6, 0, 0), game::Team::Good);
    auto zombie = Body(Middle() + glm::vec3(-6, 0, 0), game::Team::Bad);
    app->HoldCreation();
    auto node = app->ActiveScene().CreateNode("buzzsaw");
    node->SetWorldPosition(Middle());
    auto zone = node->AddComponent<engine::BoxCollider>();
    zone->SetTrigger(true);
    auto idle = node->AddComponent<engine::AudioSource>();
    auto cutting = node->AddComponent<engine::AudioSource>();
    auto saw = node->AddComponent<game::BuzzsawController>();
    saw->myCollider = zone;
    saw->fadeOutTime = 0;
    saw->damageMin = 4;
    saw->damageMax = 5;
    saw->intervalFuzz = 0;
    saw->idleAudio = idle;
    saw->cuttingAudio = cutting;
    app->ReleaseCreation();
    live.emplace_back(saw.Get());
    Step(3);
    // Turning free: clean, and only the hum is heard.
    EXPECT_EQ(saw->Dirtiness(), 0.0f);
    EXPECT_TRUE(idle->Enabled());
    EXPECT_FALSE(cutting->Enabled());
    for (const auto& body : {martin, zombie})
        saw->OnTriggerEnter(*body->Owner().GetComponent<engine::CharacterController>());
    Run(1);
    // Four points about every quarter second to each of them, and the blade fouled and grinding.
    EXPECT_LE(martin->Health, 1000 - 3 * 4);
    EXPECT_EQ(martin->Health, zombie->Health);
    EXPECT_EQ(saw->Dirtiness(), 1.0f);
    EXPECT_FALSE(idle->Enabled());
    EXPECT_TRUE(cutting->Enabled());
    EXPECT_EQ(cutting->volume, 1.0f);
    for (const auto& body : {martin, zombie})
        saw->OnTriggerExit(*body->Owner().GetComponent<engine::CharacterController>());
    const int32_t left = martin->Health;
    Run(3);
    // Nobody on it: no more cuts, and the blade comes clean and hums again.
    EXPECT_EQ(martin->Health, left);
    EXPECT_EQ(saw->Dirtiness(), 0.0f);
    EXPECT_TRUE(idle->Enabled());
    EXPECT_EQ(idle->volume, 1.0f);
    EXPECT_FALSE(cutting->Enabled());
}

TEST_F(Hazards, ALiveGapShocksSomeoneInsideAtEveryShockOrArcsAcrossEmptyAtHalfLight) {
    auto martin = Body(Middle() + glm::vec3(6, 0, 0), game::Team::Good);
    auto zombie = Body(Middle() + glm::vec3(-6, 0, 0), game::Team::Bad);
    app->HoldCreation();
    auto node = app->ActiveScene().CreateNode("live_gap");
    node->SetWorldPosition(Middle());
    auto zone = node->AddComponent<engine::BoxCollider>();
    zone->SetTrigger(true);
    auto sideA = app->ActiveScene().CreateNode("side_a");
    sideA->SetWorldPosition(Middle() + glm::vec3(-1, 0, 0));
    auto sideB = app->ActiveScene().CreateNode("side_b");
    sideB->SetWorldPosition(Middle() + glm::vec3(1, 0, 0));
    auto glow = app->ActiveScene().CreateNode("glow")->AddComponent<engine::Light>();
    glow->intensity = 8;
    auto gap = node->AddComponent<game::ElectrocutionHazard>();
    gap->sideA = sideA;
    gap->sideB = sideB;
    gap->shockLight = glow;
    gap->idleTime = 0.5f;
    gap->shockTime = 1;
    gap->emptyIntervalMin = gap->emptyIntervalMax = 0.1f;
    gap->electricityMin = 5;
    gap->electricityMax = 6;
    gap->uniqueTag = "live_gap";
    app->ReleaseCreation();
    gap->TriggerAwake();
    gaps.emplace_back(gap.Get());
    EXPECT_FALSE(glow->Enabled());  // dark until it first shocks
    // Nobody in the gap: the arc runs from side to side, lit at half.
    for (int frame = 0; !glow->Enabled(); ++frame) {
        ASSERT_LT(frame, 60);
        Step();
    }
    EXPECT_TRUE(gap->Shocking());
    EXPECT_NEAR(glow->intensity, 4, 0.2f);
    EXPECT_NEAR(glow->Owner().WorldPosition().x, Middle().x, 1e-3f);
    // Two in the gap: each shock strikes one of them for five points, over several phases.
    for (const auto& body : {martin, zombie})
        gap->OnTriggerEnter(*body->Owner().GetComponent<engine::CharacterController>());
    Run(4.5f);
    for (const auto& body : {martin, zombie}) {
        EXPECT_LT(body->Health, 1000);
        EXPECT_EQ((1000 - body->Health) % 5, 0);
    }
    // Four full shock seconds at most, one shock a tenth: never more than forty hits between them.
    EXPECT_LE(2000 - martin->Health - zombie->Health, 41 * 5);
    for (const auto& body : {martin, zombie})
        gap->OnTriggerExit(*body->Owner().GetComponent<engine::CharacterController>());
    const int32_t left = martin->Health;
    gap->OnTriggerEnter(*zombie->Owner().GetComponent<engine::CharacterController>());
    zombie->Health = 0;
    Run(2);
    EXPECT_EQ(martin->Health, left);
    EXPECT_TRUE(gap->ActorsInside().empty());  // the dead are dropped at a shock, never struck
}

TEST_F(Hazards, TheLevelsSawAndLiveGapComeWiredToTheirParts) {
    auto saw = engine::Instantiate(*engine::Content::LoadTemplate("templates/traps/buzzsaw"))
                   ->GetComponent<game::BuzzsawController>();
    ASSERT_TRUE(saw);
    EXPECT_TRUE(saw->myCollider);
    EXPECT_TRUE(saw->sawRenderer);
    EXPECT_TRUE(saw->idleAudio && saw->idleAudio->clip);
    EXPECT_TRUE(saw->cuttingAudio && saw->cuttingAudio->clip);
    EXPECT_EQ(saw->fadeOutTime, 0.0f);  // a saw of the level never runs down
    auto gap = engine::Instantiate(*engine::Content::LoadTemplate("templates/traps/live_gap"))
                   ->GetComponent<game::ElectrocutionHazard>();
    ASSERT_TRUE(gap);
    EXPECT_TRUE(gap->sideA && gap->sideB && gap->sideA != gap->sideB);
    EXPECT_TRUE(gap->shockLight);
    EXPECT_TRUE(gap->shockSource);
    EXPECT_EQ(gap->emptyShock.size(), 1u);
}

class Props : public Hazards {
protected:
    engine::Ref<game::ShootableProp> Barrel(glm::vec3 at,
                                            const std::function<void(game::ShootableProp&)>& configure = {}) {
        return Spawn<game::ShootableProp>(at, game::Team::Neutral, [&](game::ShootableProp& prop) {
            prop.type = game::ActorType::DestructableProp;
            prop.baseStats.maxHealth = 10;
            prop.hasDeathExplosion = true;
            prop.deathExplosionType = game::DamageType::Fire;
            prop.deathExplosionMin = 30;
            prop.deathExplosionMax = 31;
            prop.deathExplosionRadius = 3;
            prop.deathExplosionForce = 0;
            if (configure) configure(prop);
        });
    }
};

TEST_F(Props, OnlyShotsAimedAtABarrelCountAndItsBlastHurtsAllAroundButWhomItSpares) {
    auto barrel = Barrel(Middle());
    auto zombie = Body(Middle() + glm::vec3(1.5f, 0, 0), game::Team::Bad);
    auto martin = Body(Middle() + glm::vec3(-1.5f, 0, 0), game::Team::Good);
    barrel->actorException = martin;
    Step();
    auto shoot = [&](game::Actor* aimedAt) {
        barrel->Damage(barrel->TargetingCenter, {1, 0, 0}, martin.Get(), aimedAt, game::Team::Good, 20, false,
                       game::DamageType::Piercing, game::DamageSource::Projectile,
                       game::DamageOrigin::WeaponDirect, "pistol", 0);
    };
    shoot(zombie.Get());  // a stray shot on its way to the zombie
    EXPECT_EQ(barrel->Health, 10);
    shoot(barrel.Get());
    Step();
    EXPECT_FALSE(barrel);
    EXPECT_LT(zombie->Health, 1000);
    EXPECT_EQ(martin->Health, 1000);
}

TEST_F(Props, ABlastLeavesAPoolThatGrowsIn) {
    auto spill = engine::Content::ReadTemplate(
        nlohmann::ordered_json::parse(R"({"name": "spill", "GroundHazardController": {"startRadius": 1.5}})"),
        "tests/spill");
    auto barrel = Barrel(Middle(), [&](game::ShootableProp& prop) { prop.explosionSpill = spill; });
    Step();
    barrel->Explode();
    Step();
    EXPECT_FALSE(barrel);
    engine::Ref<engine::Node> pool = app->ActiveScene().Find("spill");
    ASSERT_TRUE(pool);
    auto hazard = pool->GetComponent<game::GroundHazardController>();
    ASSERT_TRUE(hazard);
    EXPECT_EQ(hazard->ScaleFactor(), 0.0f);  // it starts from nothing
    EXPECT_NEAR(pool->WorldPosition().y, 0.02f, 1e-5f);
}

TEST_F(Props, ABarrelSetOffByEveryCauseInOneFrameBlowsUpOnce) {
    auto spill = engine::Content::ReadTemplate(
        nlohmann::ordered_json::parse(R"({"name": "spill", "GroundHazardController": {"startRadius": 1.5}})"),
        "tests/spill");
    auto barrel = Barrel(Middle(), [&](game::ShootableProp& prop) {
        prop.explosionSpill = spill;
        prop.deathExplosionType = game::DamageType::Piercing;  // no burn to muddle the count
    });
    auto body = Body(Middle() + glm::vec3(-1, 0, 0), game::Team::Good);
    app->HoldCreation();
    barrel->Owner().AddChild("Trigger")->AddComponent<game::ShootablePropTrigger>();
    app->ReleaseCreation();
    auto zombie =
        Spawn<game::ZombieController>(Middle() + glm::vec3(1.5f, 0, 0), game::Team::Bad, [](auto& body) {
            body.type = game::ActorType::BasicEnemy;
            body.baseStats.maxHealth = 1000;
        });
    Step();
    auto trigger = barrel->Owner().GetComponentInChildren<game::ShootablePropTrigger>();
    trigger->OnTriggerEnter(*zombie->Owner().GetComponent<engine::CharacterController>());
    // A deployable's timer, then the killing shot, then the trigger's own turn in the frame.
    barrel->Explode();
    barrel->Damage(barrel->TargetingCenter, {1, 0, 0}, nullptr, barrel.Get(), game::Team::Good, 50, false,
                   game::DamageType::Piercing, game::DamageSource::Projectile,
                   game::DamageOrigin::WeaponDirect, "pistol", 0);
    barrel->Explode();
    Step();
    EXPECT_FALSE(barrel);
    EXPECT_EQ(body->Health, 975);  // one blast: 30, less a sixth for a metre of distance
    int pools = 0;
    const engine::Scene& scene = app->ActiveScene();
    for (std::size_t i = 0; i < scene.RootCount(); ++i)
        if (auto node = scene.Root(i); node && node->GetComponent<game::GroundHazardController>()) ++pools;
    EXPECT_EQ(pools, 1);
}

TEST_F(Props, OnlyAnEnemyOfTheBadSideSetsABarrelsTriggerOffAndOnlyOnceItIsATarget) {
    for (const game::Team team : {game::Team::Good, game::Team::Neutral, game::Team::Bad}) {
        SCOPED_TRACE(static_cast<int>(team));
        auto barrel = Barrel(Middle());
        app->HoldCreation();
        auto trigger = barrel->Owner().AddChild("Trigger")->AddComponent<game::ShootablePropTrigger>();
        app->ReleaseCreation();
        auto zombie = Spawn<game::ZombieController>(
            Middle() + glm::vec3(4, 0, 0), team, [](auto& body) { body.type = game::ActorType::BasicEnemy; });
        barrel->SetDelayShootable(0.5f);
        trigger->OnTriggerEnter(*zombie->Owner().GetComponent<engine::CharacterController>());
        Run(0.3f);
        ASSERT_TRUE(barrel);  // not a target yet
        Run(0.4f);
        EXPECT_EQ(!barrel, team == game::Team::Bad);
        if (barrel) engine::Destroy(barrel->GetNode());
        engine::Destroy(zombie->GetNode());
        Step();
    }
}

TEST_F(Props, SwitchingToABarrelAsTheSecondTargetSetsItOffAtOnce) {
    auto martin = Body(Middle() + glm::vec3(-2, 0, 0), game::Team::Good);
    auto barrel = Barrel(Middle());
    Step();
    martin->SetSecondaryTarget(barrel.Get());
    ASSERT_TRUE(martin->SecondaryTarget == barrel);
    martin->SwitchToSecondaryTarget();
    EXPECT_FALSE(martin->CurrentTarget);  // not aimed at: it is gone
    Step();
    EXPECT_FALSE(barrel);
}

}  // namespace
}  // namespace test

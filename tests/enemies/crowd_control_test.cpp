/*
 * Exercises the crowd on a generated stage: who is registered with a team and tile, whom scans,
 * explosions, splashes and dashes reach, and what happens as bodies die. Tests place bodies around
 * the middle of the path, call the crowd directly and compare health or returned counts, or step
 * frames where the effect takes time. `CrowdDummy` bodies can act on their own death, which lets
 * one explosion set off another.
 */
#include "enemies/crowd_control.h"
#include "effects/actor_effect.h"
#include "engine/content/type_info.h"
#include "engine/scene/time.h"

#include "crowd_fixture.h"
#include "support/log_guard.h"

namespace test {
ENGINE_REGISTER(CrowdDummy, game::Actor);

/// An effect that does nothing but mark whom it was put on.
class MarkEffect : public game::ActorEffect {
public:
    // The overrides are empty because the splash tests only look at how many actors were reached,
    // not at what the effect does to them.
    void Scale(float) override {}
    std::string GenerateInfoText() override { return {}; }
    void GatherTraits(const game::EquipmentLevel&, std::vector<std::shared_ptr<game::EquipmentTrait>>&, float,
                      float) override {}
};
ENGINE_REGISTER(MarkEffect, game::ActorEffect);
}  // namespace test

namespace game {
namespace {

using test::CrowdDummy;

// Bit 1 lets the bad team through and bit 2 the neutral one, so mask 3 passes all three teams. The
// good team has no bit and passes even with mask 0.
TEST(CrowdTeamMask, TheMaskListsTheTeamBitsThatMayBeSet) {
    struct Case {
        int32_t mask;
        bool good, bad, neutral;
    };
    for (const Case& c : {Case{0, true, false, false}, Case{1, true, true, false}, Case{2, true, false, true},
                          Case{3, true, true, true}}) {
        SCOPED_TRACE(c.mask);
        EXPECT_EQ(CrowdControl::PassesTeamMask(Team::Good, c.mask), c.good);
        EXPECT_EQ(CrowdControl::PassesTeamMask(Team::Bad, c.mask), c.bad);
        EXPECT_EQ(CrowdControl::PassesTeamMask(Team::Neutral, c.mask), c.neutral);
    }
}

class CrowdControlTest : public test::CrowdTest {
protected:
    glm::vec3 Middle() const { return CenterOf(*Path()[Path().size() / 2]); }
    // The high default health lets a body outlive the explosions here, so that 1000 minus its
    // health is the damage taken.
    engine::Ref<CrowdDummy> Body(glm::vec3 at, Team team, int32_t health = 1000) {
        return Spawn<CrowdDummy>(at, team, [health](CrowdDummy& body) { body.baseStats.maxHealth = health; });
    }
};

TEST_F(CrowdControlTest, ActorsJoinTheirTeamAndTile) {
    auto zombie = Zombie(Middle());
    auto player = Body(Middle() + glm::vec3(1, 0, 0), Team::Good);
    ASSERT_EQ(crowd->GetTeamList(Team::Bad).size(), 1u);
    const auto good = crowd->GetTeamList(Team::Good);
    EXPECT_NE(std::find(good.begin(), good.end(), player), good.end());
    EXPECT_EQ(zombie->Crowd, crowd);
    ASSERT_NE(zombie->CurrentTile(), nullptr);
    EXPECT_EQ(zombie->CurrentTile()->BadCount(), 1);
    ASSERT_NE(crowd->GetRandomFromTeam(Team::Good), nullptr);
    EXPECT_EQ(crowd->GetRandomFromTeam(Team::Good)->team, Team::Good);
    // A team without members gives null, so a caller has to check before using the result.
    EXPECT_EQ(crowd->GetRandomFromTeam(Team::Neutral), nullptr);
}

TEST_F(CrowdControlTest, AScanFindsGoodAndBadButNeverNeutralAndStopsAtItsArray) {
    const glm::vec3 at = Middle();
    // The bodies stand in rows of seven, 0.1 apart, which keeps all 40 within about 0.8 of the
    // middle and well inside the scan's radius of 3.
    for (int i = 0; i < 40; ++i)
        Body(at + glm::vec3(0.1f * static_cast<float>(i % 7), 0, 0.1f * static_cast<float>(i / 7)),
             Team::Bad);
    Body(at, Team::Good);
    Body(at, Team::Neutral);
    std::array<engine::Ref<Actor>, 64> wide;
    // Mask 1 finds the 40 bad bodies and the good one. Mask 3 adds the neutral body for 42, mask 0
    // leaves just the good one, and the last argument of the fourth call caps the count at 5.
    EXPECT_EQ(crowd->ActorScan(at, 3, wide, 1), 41);
    EXPECT_EQ(crowd->ActorScan(at, 3, wide, 3), 42);
    EXPECT_EQ(crowd->ActorScan(at, 3, wide, 0), 1);
    EXPECT_EQ(crowd->ActorScan(at, 3, wide, 1, 5), 5);
    std::array<engine::Ref<Actor>, CrowdControl::HitCacheSize> hits;
    // 41 bodies match, but the scan stops when the array is full and returns what it stored, not
    // how many there were.
    EXPECT_EQ(crowd->ActorScan(at, 3, hits, 1), 32);
    // 40 zombies in range, an explosion processes the first 32.
    EXPECT_EQ(crowd->Explosion(at, 3, DamageType::Fire, 1, 2, DamageOrigin::WeaponIndirect, "test", 0, 1,
                               Team::Good, nullptr, nullptr, false, false, nullptr),
              32);
}

TEST_F(CrowdControlTest, AScanPastTheMapsEdgeVisitsNoTileTwice) {
    // A circle wider than the map around a tile at its corner: every tile once.
    test::ExpectLoggedError outside("TILE 0, 0 DOESN'T HAVE A TileObject!");
    Body(generator->TileToLocal(0, 0), Team::Bad);
    std::array<engine::Ref<Actor>, 8> found;
    // The array has room for eight, so a tile visited twice would show up as a count of 2 or more.
    EXPECT_EQ(crowd->ActorScan(generator->TileToLocal(0, 0), generator->TileSize() * 3, found, 1), 1);
}

TEST_F(CrowdControlTest, ExplosionsFallOffTowardsTheRimAndOnTheVeryCentre) {
    const glm::vec3 at = Middle();
    auto centre = Body(at, Team::Bad);
    auto near = Body(at + glm::vec3(0.01f, 0, 0), Team::Bad);
    const glm::vec3 epicenter = centre->TargetingCenter;
    // Falloff 0.5: the actor on the centre takes the rim's half, doubled for the bad team.
    crowd->Explosion(epicenter, 4, DamageType::Fire, 100, 100, DamageOrigin::WeaponIndirect, "test", 0, 0.5f,
                     Team::Good, nullptr, nullptr, false, false, nullptr);
    // The full 100 is halved by the falloff and doubled again for the bad team. The neighbour,
    // 0.01 away in a radius of 4, loses almost nothing to the falloff and takes about 200, hence
    // the tolerance of 2.
    EXPECT_EQ(1000 - centre->Health, 100);
    EXPECT_NEAR(1000 - near->Health, 200, 2);
}

TEST_F(CrowdControlTest, OnlyTheWholeNumberExplosionDoublesAgainstTheBadTeam) {
    const glm::vec3 at = Middle();
    auto zombie = Body(at, Team::Bad);
    auto player = Body(at + glm::vec3(0.5f, 0, 0), Team::Good);
    const glm::vec3 epicenter = zombie->TargetingCenter + glm::vec3(0, 0, 0.001f);
    // With a falloff of 1 the rim takes as much as the middle, so distance plays no part in the
    // numbers: 40 doubled for the zombie, plain 40 for the player. The neutral source lets the
    // blast hurt both sides.
    crowd->Explosion(epicenter, 10, DamageType::Fire, 40, 40, DamageOrigin::WeaponIndirect, "test", 0, 1,
                     Team::Neutral, nullptr, nullptr, false, false, nullptr);
    EXPECT_EQ(1000 - zombie->Health, 80);
    EXPECT_EQ(1000 - player->Health, 40);
    DamageBlock block;
    block.GetDamage(DamageType::Fire) = DamageStat(DamageType::Fire, 40, 40);
    crowd->Explosion(epicenter, 10, block, DamageOrigin::WeaponIndirect, "test", 0, 1, Team::Neutral, nullptr,
                     nullptr, false, false, nullptr);
    // The damage block adds a plain 40 to the 80 already taken. Had it been doubled, the total
    // would be 160.
    EXPECT_EQ(1000 - zombie->Health, 120);
}

TEST_F(CrowdControlTest, AnExplosionOfTheTargetsOwnSideHurtsNobodyButCountsThem) {
    auto zombie = Body(Middle(), Team::Bad);
    // The result counts the actors processed, hurt or not, so it can't be read as a number of
    // victims.
    EXPECT_EQ(
        crowd->Explosion(zombie->TargetingCenter, 3, DamageType::Fire, 10, 20, DamageOrigin::WeaponIndirect,
                         "test", 0, 1, Team::Bad, nullptr, nullptr, false, false, nullptr),
        1);
    EXPECT_EQ(zombie->Health, 1000);
}

TEST_F(CrowdControlTest, AnExplosionSetOffByAKillInsideAnotherLeavesTheOuterListWhole) {
    const glm::vec3 at = Middle();
    std::vector<engine::Ref<CrowdDummy>> ring;
    // The bodies stand from 0 to 1.5 away from the middle, inside the radius of 4, and with 10
    // health each dies from a single hit of the outer blast.
    for (int i = 0; i < 6; ++i)
        ring.push_back(Body(at + glm::vec3(0.3f * static_cast<float>(i), 0, 0), Team::Bad, 10));
    int inner = 0;
    // The first to die bursts, and its burst reaches nobody new: the outer explosion still hits all six.
    ring[0]->onDeath = [&](CrowdDummy& dead) {
        inner =
            crowd->Explosion(dead.TargetingCenter, 0.5f, DamageType::Acid, 1, 2, DamageOrigin::DeathExplosion,
                             "burst", 0, 1, Team::Neutral, nullptr, nullptr, false, false, nullptr);
    };
    const int processed = crowd->Explosion(at, 4, DamageType::Fire, 50, 50, DamageOrigin::WeaponIndirect,
                                           "test", 0, 1, Team::Good, nullptr, nullptr, false, false, nullptr);
    EXPECT_EQ(processed, 6);
    EXPECT_GE(inner, 1);
    for (const auto& body : ring)
        EXPECT_FALSE(body->Alive());
}

TEST_F(CrowdControlTest, ASplashAffectsAtMostItsCountOfRandomActors) {
    const glm::vec3 at = Middle();
    for (int i = 0; i < 10; ++i)
        Body(at + glm::vec3(0.2f * static_cast<float>(i), 0, 0), Team::Bad);
    auto mark = std::make_shared<test::MarkEffect>();
    mark->Tag = "mark";
    EXPECT_EQ(crowd->SplashEffect(at, 4, mark, 1, 1, 3, nullptr, false, false, true, false, nullptr), 3);
    // A count of zero means nobody, not "no limit".
    EXPECT_EQ(crowd->SplashEffect(at, 4, mark, 1, 1, 0, nullptr, false, false, true, false, nullptr), 0);
    // A caster of the bad team that spares its own side touches nobody here.
    auto caster = Body(at, Team::Bad);
    EXPECT_EQ(crowd->SplashEffect(at, 4, mark, 1, 1, 10, caster.Get(), false, false, true, false, nullptr),
              0);
}

TEST_F(CrowdControlTest, TheLastEnemyLeavingClearsTheStageButNotDuringASceneSwitch) {
    auto first = Zombie(Middle());
    auto second = Zombie(Middle() + glm::vec3(1, 0, 0));
    first->NeutralKill();
    EXPECT_FALSE(manager->IsStageCleared());
    manager->IsSwitchingScenes = true;
    second->NeutralKill();
    // The second zombie is dead but still listed, because leaving the crowd is held back while
    // scenes switch. Otherwise tearing down a scene would count as clearing its stage.
    EXPECT_EQ(crowd->GetTeamList(Team::Bad).size(), 1u);
    EXPECT_FALSE(manager->IsStageCleared());
    manager->IsSwitchingScenes = false;
    // Once the switch is over, taking the same body out goes through, and as the last of its team
    // it clears the stage.
    crowd->Unregister(*second);
    EXPECT_TRUE(crowd->GetTeamList(Team::Bad).empty());
    EXPECT_TRUE(manager->IsStageCleared());
}

TEST_F(CrowdControlTest, ATileWithTwelveZombiesNavigatesFiveOfThemAFrame) {
    const glm::vec3 at = Middle();
    std::vector<engine::Ref<ZombieController>> zombies;
    for (int i = 0; i < 12; ++i)
        zombies.push_back(
            Zombie(at + glm::vec3(0.4f * static_cast<float>(i % 4), 0, 0.4f * static_cast<float>(i / 4))));
    LevelTile& tile = *zombies.front()->CurrentTile();
    // The numbers below hold only if all twelve share one tile, so the test stops here if the grid
    // of four by three has spilled onto a neighbour.
    ASSERT_EQ(tile.Actors.size(), 12u);
    tile.NavRobin = 0;
    Step();
    EXPECT_EQ(tile.NavRobin, 5);
    Step();
    EXPECT_EQ(tile.NavRobin, 10);
    // The last two, then three of the first ones again.
    Step();
    // The counter goes round with the tile's actors: 10 and 5 more make 15, which is 3 past the
    // twelve.
    EXPECT_EQ(tile.NavRobin, 3);
}

TEST_F(CrowdControlTest, ADashWithinADashGivesThePlayerItsRadiusBackWhenTheLastEnds) {
    auto player = Body(Middle(), Team::Good);
    auto controller = player->CharacterController();
    const float radius = controller->Radius();
    auto zombie = Body(Middle() + glm::vec3(0.5f, 0, 0), Team::Bad);
    crowd->OffensiveDash(*player, 2, 30, 0.5f);
    EXPECT_EQ(controller->Radius(), 0);
    Run(0.2f);
    // The second dash starts while the radius is already 0. If it saved that as the value to
    // restore, the player would be left with no radius at the end.
    crowd->OffensiveDash(*player, 2, 30, 0.5f);
    Run(0.45f);
    // At 0.65 seconds the first dash is due to be over while the second still runs, so the radius
    // must not come back yet.
    EXPECT_EQ(controller->Radius(), 0);
    Run(0.4f);
    EXPECT_EQ(crowd->RunningDashes(), 0);
    EXPECT_EQ(controller->Radius(), radius);
    // Each dash hit the zombie once.
    EXPECT_EQ(zombie->Health, 1000 - 60);
}

TEST_F(CrowdControlTest, ADeadBodyLiesSinksAndIsGone) {
    auto zombie = Zombie(Middle());
    const float startHeight = zombie->Owner().WorldPosition().y;
    zombie->NeutralKill();
    ASSERT_EQ(crowd->DecayingCount(), 1u);
    // After 4.9 seconds the body still lies at its old height, at 6.9 it has sunk by more than
    // 0.3, and by 9.4 it is destroyed.
    Run(4.9f);
    ASSERT_TRUE(zombie);
    EXPECT_FLOAT_EQ(zombie->Owner().WorldPosition().y, startHeight);
    Run(2);
    ASSERT_TRUE(zombie);
    EXPECT_LT(zombie->Owner().WorldPosition().y, startHeight - 0.3f);
    Run(2.5f);
    // The reference doesn't keep the body alive: it turns false once the node is destroyed, which
    // is why the checks above assert it before reading the position.
    EXPECT_FALSE(zombie);
    EXPECT_EQ(crowd->DecayingCount(), 0u);
}

}  // namespace
}  // namespace game

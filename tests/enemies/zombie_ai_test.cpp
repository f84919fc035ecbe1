/*
 * Checks how a zombie's AI chooses between its move orders, and when a ZombieAction rule may be
 * used. The first test reads the table of which move state may interrupt which; the others place
 * zombies and dummies on the path of a crowd stage, give an order and step the simulation. An
 * order such as a rally or a cleared stage shows in the AI's State after a step, whereas a danger
 * warning changes it within the call.
 */
#include "enemies/zombie_ai.h"
#include "actors/actions/actor_action.h"
#include "enemies/zombie_action.h"

#include "crowd_fixture.h"
#include "support/log_guard.h"

namespace game {
namespace {

using test::CrowdDummy;

TEST(AIMoveState, OrdersGiveWayOnlyToTheOnesTheirKindAllows) {
    using S = AIMoveState;
    struct Case {
        S current, next;
        bool allowed;
    };
    // Each case reads as current state, newcomer, answer. Backing off gives way to a rally but not
    // to an attack or an idle walk, and a rally in turn holds against an attack but yields to a
    // forced move.
    for (const Case& c :
         {Case{S::NotMoving, S::Backoff, true}, Case{S::MovingToAttack, S::IdleMoving, true},
          Case{S::Backoff, S::MovingToAttack, false}, Case{S::Backoff, S::IdleMoving, false},
          Case{S::Backoff, S::MovingToRally, true}, Case{S::MovingToRally, S::MovingToAttack, false},
          Case{S::MovingToRally, S::ForcedMove, true}, Case{S::StandingForAction, S::Backoff, false},
          Case{S::StageExitMove, S::ForcedMove, true}, Case{S::StageExitMove, S::Backoff, false}}) {
        SCOPED_TRACE(std::string(AIMoveStateUtil::Name(c.current)) + " -> " + AIMoveStateUtil::Name(c.next));
        EXPECT_EQ(AIMoveStateUtil::CanBeInterruptedBy(c.current, c.next), c.allowed);
    }
    EXPECT_FALSE(AIMoveStateUtil::IsMoving(S::StandingForAction));
    EXPECT_TRUE(AIMoveStateUtil::IsMoving(S::StageExitMove));
}

class ZombieAITest : public test::CrowdTest {
protected:
    // An index past the end gives the last tile, so short paths still work. The path must not be
    // empty, since size() - 1 would then wrap round to a huge number.
    glm::vec3 PathPoint(std::size_t index) const {
        return CenterOf(*Path()[std::min(index, Path().size() - 1)]);
    }
};

TEST_F(ZombieAITest, ASecondSphereWarningWithinTheCooldownIsIgnoredButACapsuleIsObeyed) {
    auto zombie = Zombie(PathPoint(2));
    ZombieAI& ai = *zombie->AI();
    const glm::vec3 at = zombie->Owner().WorldPosition();
    // The sphere lies one unit along +x and has a radius of 2, so the zombie stands inside it and
    // must back off towards -x.
    ai.DangerWarningSphere(nullptr, at + glm::vec3(1, 0, 0), 2);
    EXPECT_EQ(ai.State, AIMoveState::Backoff);
    const glm::vec3 first = ai.MoveTarget();
    EXPECT_LT(first.x, at.x);
    Run(1);
    // This sphere comes from the other side and would send the zombie towards +x if it were
    // obeyed, so an unchanged target shows that it was ignored.
    ai.DangerWarningSphere(nullptr, at + glm::vec3(-1, 0, 0), 2);
    EXPECT_EQ(ai.MoveTarget(), first);
    // The capsule runs along x, half a unit to the +z side, with a radius of 1. The zombie is
    // within it and has to leave towards -z.
    ai.DangerWarningCapsule(nullptr, at + glm::vec3(-5, 0, 0.5f), at + glm::vec3(5, 0, 0.5f), 1);
    EXPECT_NE(ai.MoveTarget(), first);
    // Away from the line, on its own side.
    EXPECT_LT(ai.MoveTarget().z, at.z);
}

TEST_F(ZombieAITest, AZombieDropsATargetThatStepsOntoASafeTile) {
    LevelTile* safeTile = nullptr;
    for (LevelTile* tile : Path())
        if (tile->TileObject && tile->TileObject->safeTile) safeTile = tile;
    // A generated path need not contain a safe tile, so the fourth one is marked when none was
    // found.
    if (!safeTile) {
        Path()[3]->TileObject->safeTile = true;
        safeTile = Path()[3];
    }
    auto player = Spawn<CrowdDummy>(PathPoint(2), Team::Good);
    auto zombie =
        Zombie(PathPoint(2) + glm::vec3(1, 0, 0), [](ZombieController& z) { z.targetNoticeRange = 10; });
    zombie->SetTarget(player.Get());
    player->Owner().SetWorldPosition(safeTile->Center);
    // The player was moved by hand, so its tile is refreshed before the zombie's next step looks
    // at where it stands.
    player->UpdateTiling(false);
    Step();
    EXPECT_FALSE(zombie->HasTarget());
    EXPECT_GE(zombie->AI()->TargetScanCooldown(), 0);
}

TEST_F(ZombieAITest, TheStageExitOpensForAZombieThatWantsToLeave) {
    auto zombie = Zombie(PathPoint(2), [](ZombieController& z) { z.wantsToExit = true; });
    manager->NotifyStageCleared(true, true, false);
    Step();
    EXPECT_EQ(zombie->AI()->State, AIMoveState::StageExitMove);
}

TEST_F(ZombieAITest, AZombieOnItsWayToARallyLeavesAtOnceWhenTheStageIsCleared) {
    auto leader = Spawn<CrowdDummy>(PathPoint(4), Team::Bad);
    auto zombie = Zombie(PathPoint(1), [](ZombieController& z) { z.wantsToExit = true; });
    zombie->SetRally(engine::Ref<engine::Node>(&leader->Owner()), 2, 100);
    // The rally has to be under way before the stage is cleared; otherwise the test would show a
    // plain exit and not an interrupted rally.
    Step();
    ASSERT_EQ(zombie->AI()->State, AIMoveState::MovingToRally);
    manager->NotifyStageCleared(true, true, false);
    Step();
    EXPECT_EQ(zombie->AI()->State, AIMoveState::StageExitMove);
}

TEST_F(ZombieAITest, ARallyWhosePointIsDestroyedEndsInsteadOfWalkingOnToWhereItStood) {
    auto leader = Spawn<CrowdDummy>(PathPoint(4), Team::Bad);
    auto zombie = Zombie(PathPoint(1));
    zombie->SetRally(engine::Ref<engine::Node>(&leader->Owner()), 2, 100);
    Step();
    ASSERT_EQ(zombie->AI()->State, AIMoveState::MovingToRally);
    engine::Destroy(leader->GetNode());
    Step(2);
    // Which state follows is left open; what matters is that the rally has ended. The distance
    // check below then catches a zombie that changed state but kept its old move target.
    EXPECT_NE(zombie->AI()->State, AIMoveState::MovingToRally);
    const glm::vec3 before = zombie->Owner().WorldPosition();
    Run(1);
    EXPECT_LT(glm::distance(zombie->Owner().WorldPosition(), before), 0.5f)
        << "it no longer walks to the rally";
}

TEST_F(ZombieAITest, ActionRulesAreEligibleByMobilityTargetRangeAndHealth) {
    auto zombie = Zombie(PathPoint(2));
    auto player = Spawn<CrowdDummy>(PathPoint(2) + glm::vec3(3, 0, 0), Team::Good);
    ZombieAction rule;
    // Switches off the visibility condition, so the answers below depend on target, range, health
    // and mobility alone.
    rule.needsVisibility = false;
    rule.RequiresTarget = RequirementMode::Optional;
    rule.RequiresTargetInRange = true;
    rule.RequiredRangeMax = 1;
    EXPECT_TRUE(rule.IsEligibleFor(*zombie));  // optional ignores the range
    rule.RequiresTarget = RequirementMode::Yes;
    EXPECT_FALSE(rule.IsEligibleFor(*zombie));
    // The player stands 3 units away: too far for a maximum of 1, near enough once it is raised to
    // 5.
    zombie->SetTarget(player.Get());
    EXPECT_FALSE(rule.IsEligibleFor(*zombie));
    rule.RequiredRangeMax = 5;
    EXPECT_TRUE(rule.IsEligibleFor(*zombie));
    // No means that the zombie must not have a target, and it still has one.
    rule.RequiresTarget = RequirementMode::No;
    EXPECT_FALSE(rule.IsEligibleFor(*zombie));
    rule.RequiresTarget = RequirementMode::Optional;
    rule.RequiresHealthInRange = true;
    // At full health the fraction is 1, above the limit of 0.5. Exactly 0.5 passes further down,
    // so the upper bound is inclusive.
    rule.RequiredHealthPercentageMax = 0.5f;
    EXPECT_FALSE(rule.IsEligibleFor(*zombie));
    zombie->SetHealthFraction(0.5f);
    EXPECT_TRUE(rule.IsEligibleFor(*zombie));
    rule.RequiresMobility = RequirementMode::No;
    EXPECT_FALSE(rule.IsEligibleFor(*zombie));
}

TEST_F(ZombieAITest, ARuleWhoseActionCannotStartReportsFalse) {
    auto zombie = Zombie(PathPoint(2));
    ZombieAction rule;
    // The rule has no action. The expected error is announced before the call that logs it.
    test::ExpectLoggedError nothing("Attempting to perform a null action!");
    EXPECT_FALSE(rule.PerformBy(*zombie));
}

}  // namespace
}  // namespace game

/*
 * Follows actions from request to end with a test action that writes its callbacks to one shared
 * log. Tests ask an actor to perform, let the arena run and compare the whole log, so order and
 * number both count. The log and the cusp hook are static, and the Actions fixture clears them
 * before each test. Later tests put a clawing zombie before a player to check real strikes, and
 * the last looks actions up by tag.
 */
#include "actors/actions/actor_action.h"
#include "actor_fixture.h"
#include "actors/actions/unarmed_attacks.h"
#include "support/log_guard.h"

#include "engine/content/type_info.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game::actor_test {
namespace {

/// Writes down what happens to it; what its cusp does is the test's.
class LoggedAction : public ActorAction {
public:
    // One list for all actions, so the log also shows the order between different ones.
    static inline std::vector<std::string> log;
    static inline std::function<void(LoggedAction&)> onCusp;
    // The base call goes first so that the log shows the state it leaves. The hook goes last
    // because it may destroy the performer.
    void OnAnimationCusp() override {
        ActorAction::OnAnimationCusp();
        log.push_back("cusp " + std::to_string(TriggerID) + (Performer ? " with performer" : " alone"));
        if (onCusp) onCusp(*this);
    }
    std::string GenerateInfoText() override { return {}; }

protected:
    bool InternalPerform(float) override {
        log.push_back("perform");
        return true;
    }
    void InternalComplete() override { log.push_back("complete"); }
    void InternalInterrupt() override { log.push_back("interrupt"); }
};
ENGINE_REGISTER(LoggedAction, ActorAction);

/// Forbids actions while it runs.
class Silence : public ActorEffect, public IAE_MovementControl {
public:
    void Scale(float) override {}
    std::string GenerateInfoText() override { return {}; }
    void GatherTraits(const EquipmentLevel&, std::vector<std::shared_ptr<EquipmentTrait>>&, float,
                      float) override {}
    bool IsMovementOverridden() override { return false; }
    bool CanMove() override { return true; }
    // The one answer that holds the actor back; moving and animating stay allowed.
    bool CanPerformActions() override { return false; }
    bool CanAnimate() override { return true; }
};
ENGINE_REGISTER(Silence, ActorEffect);

// An empty animation name makes an action that runs on its duration alone; a duration of 0 makes
// it instant. Interruptable decides whether a user's request may cut it short.
std::shared_ptr<LoggedAction> Action(std::string animation, float duration, bool interruptable = false) {
    auto action = std::make_shared<LoggedAction>();
    action->AnimationName = std::move(animation);
    action->DefaultDuration = duration;
    action->UserInterruptable = interruptable;
    return action;
}

class Actions : public testing::Test {
protected:
    void SetUp() override {
        LoggedAction::log.clear();
        LoggedAction::onCusp = nullptr;
    }
    void TearDown() override { LoggedAction::onCusp = nullptr; }
    using Log = std::vector<std::string>;
    Arena arena;
};

TEST_F(Actions, CuspsAndCompletionComeFromTheClipEvents) {
    auto& zombie = arena.Spawn("zombie");
    // The duration of 5 s is never reached: the clip's own events bring the cusp within 0.2 s and
    // the end within 0.4 s.
    auto performed = zombie.PerformAction(Action("Swipe", 5), false, true, false, true);
    ASSERT_TRUE(performed);
    EXPECT_EQ(zombie.CurrentAction, performed);
    arena.Run(0.2f);
    EXPECT_EQ(LoggedAction::log, (Log{"perform", "cusp 0 with performer"}));
    arena.Run(0.2f);
    EXPECT_EQ(LoggedAction::log, (Log{"perform", "cusp 0 with performer", "complete"}));
    EXPECT_FALSE(zombie.CurrentAction);
    EXPECT_FALSE(performed->Performer);
}

TEST_F(Actions, AnInstantActionWithoutItsAnimationStillStrikesOnceWithItsPerformer) {
    // Set up before the request, since the error is logged while the action starts. The name in it
    // is the action's with ACTION_ in front.
    test::ExpectLoggedError missing("There's no animation named 'ACTION_Kick' for character zombie_ID=1!");
    auto& zombie = arena.Spawn("zombie");
    auto performed = zombie.PerformAction(Action("Kick", 0), false, true, false, true);
    ASSERT_TRUE(performed);
    EXPECT_FALSE(zombie.CurrentAction);
    EXPECT_EQ(performed->TriggerID, 1);
    // Completion comes first, yet the strike that follows still has its performer, which is let go
    // only afterwards.
    EXPECT_EQ(LoggedAction::log, (Log{"perform", "complete", "cusp 1 with performer"}));
    EXPECT_FALSE(performed->Performer);
    EXPECT_EQ(missing.Count(), 1);
}

TEST_F(Actions, RequestsWaitOrGiveWayByWhoAsks) {
    auto& zombie = arena.Spawn("zombie");
    auto running = zombie.PerformAction(Action("Swipe", 5), false, true, false, true);
    // The second argument marks a user's request. The running action does not give way to users,
    // so this one is refused; with the fourth argument true, the next is queued instead.
    EXPECT_FALSE(zombie.PerformAction(Action("", 1), true, true, false, true));
    auto queued = zombie.PerformAction(Action("", 1), true, true, true, true);
    ASSERT_TRUE(queued);
    EXPECT_EQ(zombie.CurrentAction, running);
    // A request that is not the user's cuts the running action off at once.
    auto cutting = zombie.PerformAction(Action("", 1), false, true, false, true);
    EXPECT_EQ(zombie.CurrentAction, cutting);
    EXPECT_FALSE(running->IsActive);
    // The action was already interrupted, so this late completion must add nothing to the log.
    running->Complete();
    EXPECT_EQ(LoggedAction::log, (Log{"perform", "interrupt", "perform"}));
}

TEST_F(Actions, QueuedActionsWaitForTheEffectsToAllowThem) {
    auto& zombie = arena.Spawn("zombie");
    auto silence = std::make_shared<Silence>();
    zombie.ApplyEffect(silence, 0.2f);
    // One frame puts the effect in force before the first request is made.
    arena.Run(1.0f / 60);
    auto first = zombie.PerformAction(Action("", 0.1f), false, true, true, true);
    ASSERT_TRUE(first);
    EXPECT_FALSE(zombie.CurrentAction);
    arena.Run(0.25f);
    // The effect was still in force when the queue was served: the action was dropped.
    EXPECT_TRUE(LoggedAction::log.empty());
    // The silence is over by now. The queue hands out one action at a time, so the second starts
    // only when the first has run its 0.1 s.
    zombie.PerformAction(Action("", 0.1f), false, false, true, true);
    auto second = zombie.PerformAction(Action("", 0.1f), false, false, true, true);
    EXPECT_TRUE(second);
    arena.Run(1.0f / 60);
    EXPECT_EQ(LoggedAction::log, (Log{"perform"}));
    arena.Run(0.15f);
    EXPECT_EQ(LoggedAction::log, (Log{"perform", "complete", "perform"}));
}

TEST_F(Actions, AnActionEndsOnce) {
    auto& zombie = arena.Spawn("zombie");
    auto performed = zombie.PerformAction(Action("", 1), false, true, false, true);
    performed->Complete();
    // Whichever ending comes first wins, and a second one is ignored.
    performed->Interrupt();
    EXPECT_EQ(LoggedAction::log, (Log{"perform", "complete"}));
}

TEST_F(Actions, APerformerDestroyedInItsOwnCuspLetsGo) {
    auto& zombie = arena.Spawn("zombie");
    LoggedAction::onCusp = [](LoggedAction& action) {
        // Destroying the node does not take the performer away at once, so it can still be
        // interrupted on the next line. The action must then end once and drop its performer.
        engine::Destroy(action.Performer->GetNode());
        action.Performer->Interrupt();
    };
    auto performed = zombie.PerformAction(Action("Slam", 5), false, true, false, true);
    arena.Run(0.5f);
    EXPECT_FALSE(performed->IsActive);
    EXPECT_FALSE(performed->Performer);
    EXPECT_EQ(LoggedAction::log, (Log{"perform", "cusp 0 with performer", "interrupt"}));
}

/// A zombie with a claw that reaches a player standing right in front of it.
struct Brawl {
    explicit Brawl(Arena& arena, const std::function<void(Actor&)>& player = nullptr)
        : zombie(arena.Spawn("zombie", {},
                             [](Actor& actor) {
                                 actor.team = Team::Bad;
                                 actor.type = ActorType::BasicEnemy;
                                 actor.hasNativeMeleeAttack = true;
                                 actor.nativeMeleeRangeStart = 1;
                                 actor.nativeMeleeRangeComplete = 1.5f;
                                 actor.nativeMelee.damage = Block(DamageType::Claw, 10, 10);
                                 actor.nativeMelee.animations = {"Claw"};
                                 actor.nativeMelee.attackCooldown = 1;
                             })),
          target(arena.Spawn("player", {0, 0, 1.2f}, player)) {
        // Both actors have to exist before one can target the other; the members are set up in the
        // order they are declared, zombie first.
        zombie.SetTarget(&target);
    }
    Actor& zombie;
    Actor& target;
};

TEST_F(Actions, ANativeClawHitsOnItsClipEvent) {
    Brawl brawl(arena);
    bool success = false;
    bool clearShot = false;
    EXPECT_EQ(brawl.zombie.AutoAttack(false, success, clearShot, true), std::make_pair(true, true));
    ASSERT_TRUE(brawl.zombie.IsPerformingNativeAttack());
    EXPECT_NEAR(brawl.zombie.CurrentAction->Duration, 2.0f,
                0.11f);  // a swing of 1 s and a rest of 0.9..1.1 s
    // The claw lands between 0.05 s and 0.15 s, not when the attack starts. Its damage is fixed at
    // 10, so health goes from 100 to 90.
    arena.Run(0.05f);
    EXPECT_EQ(brawl.target.Health, 100);
    arena.Run(0.1f);
    EXPECT_EQ(brawl.target.Health, 90);
    EXPECT_EQ(brawl.target.LastAttacker, engine::Ref<Actor>(&brawl.zombie));
}

TEST_F(Actions, AStrikeOnATargetThatWasDestroyedDoesNothing) {
    Brawl brawl(arena);
    bool success = false;
    bool clearShot = false;
    brawl.zombie.AutoAttack(false, success, clearShot, false);
    // The target goes after the swing has begun but before its clip event, so the strike finds
    // nobody.
    engine::Destroy(brawl.target.GetNode());
    arena.Run(0.5f);
    EXPECT_FALSE(brawl.zombie.CurrentTarget);
    EXPECT_FALSE(brawl.zombie.CurrentAction);  // interrupted for want of a target
}

TEST_F(Actions, AStrikeThatKillsItsAttackerByReflectionFinishesSafely) {
    // The 10 damage comes back tenfold, 100 against a health of 50, so the zombie dies in the
    // middle of its own strike.
    Brawl brawl(arena, [](Actor& actor) { actor.baseStats.damageReflection = 10; });
    brawl.zombie.Health = 50;
    bool success = false;
    bool clearShot = false;
    brawl.zombie.AutoAttack(false, success, clearShot, false);
    // Taken before the run, because this reference turns empty when the body is destroyed.
    const engine::Ref<engine::Node> zombieBody = brawl.zombie.GetNode();
    arena.Run(0.5f);
    EXPECT_FALSE(zombieBody) << brawl.zombie.Health;  // 100 reflected: it burst
    EXPECT_EQ(brawl.target.Health, 90);
}

TEST_F(Actions, ActionsByTag) {
    test::ExpectLoggedError twins("Two actions share the tag 'dash'");
    ActorActionIndex index;
    auto dash = Action("", 1);
    dash->Tag = "dash";
    auto twin = Action("", 1);
    twin->Tag = "dash";
    auto leap = Action("", 1);
    leap->Tag = "leap";
    // The index is filled in list order and stops at the second dash. The first dash is found,
    // while leap, which comes after the twin, is not.
    index.ActorActions = {dash, twin, leap};
    EXPECT_EQ(index.GetAction("dash"), dash);
    EXPECT_EQ(index.GetAction("leap"), nullptr);  // the build stops at the twin
    test::ExpectLoggedError none("Attempting to perform a null action!");
    Arena arena;
    // An unknown tag gives null, and performing null logs an error and returns nothing.
    EXPECT_FALSE(arena.Spawn("zombie").PerformAction(index.GetAction("spawn-ally"), true, true, false, true));
}

}  // namespace
}  // namespace game::actor_test

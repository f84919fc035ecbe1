// The kinds of zombie the game ships: each notices the player at about the range of his first
// weapon, gets over a stagger, gives up an action that takes too long and lets its death burst
// wait a moment; and no two of them look or fight alike.
#include "enemies/actions/area_actions.h"
#include "enemies/actions/charge_actions.h"
#include "enemies/actions/projectile_actions.h"
#include "enemies/actions/spawning_actions.h"
#include "enemies/zombie_action.h"
#include "enemies/zombie_controller.h"
#include "engine/animation/animator.h"
#include "engine/content/content.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/scene/node.h"
#include "flow/flow_fixture.h"
#include "player/weapons/weapon_controller.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <tuple>

namespace game {
namespace {

class ZombieKinds : public test::FlowTest {};

// Reads the templates as loaded, without making bodies from them, so the values checked are the
// shipped ones before a running stage could alter them.
TEST_F(ZombieKinds, EachKindNoticesThePlayerInRangeRecoversAndDiffersFromTheOthers) {
    auto pistol =
        engine::Content::LoadTemplate("templates/weapons/pistol")->root->GetComponent<WeaponController>();
    ASSERT_TRUE(pistol);
    // The pistol's range is the yardstick for the notice ranges below, so changing that weapon can
    // make this test fail although no zombie was touched.
    const float reach = pistol->range;
    // Both sets swallow duplicates. Two kinds with the same model or the same manner would leave a
    // set smaller than the list of kinds, which the checks after the loop catch.
    std::set<std::string> models;
    std::set<std::tuple<float, bool, bool, bool>> manners;
    const char* kinds[] = {"zombie_walker", "zombie_runner", "zombie_brute", "zombie_spitter"};
    for (const char* kind : kinds) {
        SCOPED_TRACE(kind);
        auto original = engine::Content::LoadTemplate(std::string("templates/actors/") + kind);
        auto zombie = original->root->GetComponent<ZombieController>();
        ASSERT_TRUE(zombie);
        EXPECT_GT(zombie->speedStagger, 0) << "one hit would root it for good";
        EXPECT_GT(zombie->actionTimeoutMax, 0);
        EXPECT_GT(zombie->deathExplosionDelay, 0);
        // The notice range may stray a quarter from the pistol's range either way: for a range of
        // 12 it must lie between 9 and 15.
        EXPECT_GE(zombie->targetNoticeRange, 0.75f * reach);
        EXPECT_LE(zombie->targetNoticeRange, 1.25f * reach);
        auto model = original->root->Find("Model");
        ASSERT_TRUE(model && model->GetComponent<engine::Model>());
        models.insert(model->GetComponent<engine::Model>()->model);
        // Two kinds may share a speed as long as they differ in one of the other three traits. The
        // splash radius is reduced to yes or no, so two different radii do not count as a
        // difference.
        manners.insert({zombie->baseStats.speed, zombie->hasNativeRangedAttack,
                        zombie->nativeMeleeSplashRadius > 0, zombie->activeTargetSearching});
    }
    EXPECT_EQ(models.size(), std::size(kinds)) << "each kind has its own outline";
    EXPECT_EQ(manners.size(), std::size(kinds)) << "each kind has its own pace or way of fighting";
}

}  // namespace
TEST_F(ZombieKinds, EachSpecialKindWindsUpItsOwnMoveInAStateOfItsModel) {
    // Pairs each template with a test for the type of its action. The dynamic cast also accepts a
    // class derived from the named one.
    const struct {
        const char* kind;
        std::function<bool(const ActorAction&)> isItsMove;
    } kinds[] = {
        {"zombie_charger", [](const ActorAction& a) { return dynamic_cast<const BullRush*>(&a) != nullptr; }},
        {"zombie_leaper",
         [](const ActorAction& a) { return dynamic_cast<const LeapAction*>(&a) != nullptr; }},
        {"zombie_caller",
         [](const ActorAction& a) { return dynamic_cast<const SpawnZombieAction*>(&a) != nullptr; }},
        {"zombie_lobber",
         [](const ActorAction& a) { return dynamic_cast<const MortarAttackAction*>(&a) != nullptr; }},
        {"zombie_bloater",
         [](const ActorAction& a) { return dynamic_cast<const ConeAttackAction*>(&a) != nullptr; }},
        {"zombie_digger",
         [](const ActorAction& a) { return dynamic_cast<const DigOutZombieAction*>(&a) != nullptr; }},
    };
    std::set<std::string> models;
    for (const auto& [kind, isItsMove] : kinds) {
        SCOPED_TRACE(kind);
        auto original = engine::Content::LoadTemplate(std::string("templates/actors/") + kind);
        auto zombie = original->root->GetComponent<ZombieController>();
        ASSERT_TRUE(zombie);
        // Exactly one rule is required, so the front entry checked below is the kind's whole
        // repertoire and no second move goes unchecked.
        ASSERT_EQ(zombie->availableActions.size(), 1u);
        const auto& rule = zombie->availableActions.front();
        // Checked with ASSERT because the lines below follow both pointers.
        ASSERT_TRUE(rule && rule->Action);
        EXPECT_TRUE(isItsMove(*rule->Action));
        EXPECT_GT(rule->Action->DefaultDuration, 0) << "a move that ends at once never runs";
        // The move must not start without a target, so a zombie that has noticed nobody does not
        // wind up at thin air.
        EXPECT_EQ(rule->RequiresTarget, RequirementMode::Yes);
        auto model = original->root->Find("Model");
        ASSERT_TRUE(model);
        auto animator = model->GetComponent<engine::Animator>();
        ASSERT_TRUE(animator);
        // The state is looked up in the controller that the model's animator refers to, so no
        // animation has to be played for this check.
        const auto controller = engine::AnimatorController::Load(animator->controller);
        ASSERT_TRUE(controller && !controller->layers.empty());
        // FindState gives an index, negative when the state is missing. The name is "ACTION_" plus
        // the action's animation name, so an action with the animation Slam would need a state
        // ACTION_Slam on the first layer. Renaming one side alone breaks the match.
        EXPECT_GE(controller->layers.front().FindState(
                      engine::Animator::StringToHash("ACTION_" + rule->Action->AnimationName)),
                  0)
            << "its wind-up plays on its model";
        models.insert(model->GetComponent<engine::Model>()->model);
    }
    // As in the test above, a model used twice would make the set smaller than the table. The two
    // tests keep separate sets, so a model shared between a basic and a special kind is not
    // noticed here.
    EXPECT_EQ(models.size(), std::size(kinds)) << "each kind has its own outline";
}

}  // namespace game

/*
 * Checks what an actor works out about itself as it awakes, such as its number, base tag and
 * radius, and how it keeps track of targets. Most tests spawn dummies in an Arena and set fields
 * in the configure callback, since the values are derived on awakening. The last one loads the
 * real actor template instead and looks it up through ActorIndex.
 */
#include "actor_fixture.h"
#include "actors/core/actor_index.h"
#include "core/core_hooks.h"

#include "engine/content/content.h"

#include <gtest/gtest.h>

namespace game::actor_test {
namespace {

TEST(ActorSetup, NumbersActorsAsTheyAwake) {
    Arena arena;
    auto& first = arena.Spawn("walker");
    auto& second = arena.Spawn("walker");
    EXPECT_EQ(first.ID, 1);
    EXPECT_EQ(second.ID, 2);
    EXPECT_EQ(second.Owner().name, "walker_ID=2");
    EXPECT_EQ(first.Health, 100);
}

// A variant ending is an underscore, a capital letter and digits at the very end. A small letter
// or missing digits leave the tag whole, only the last of two endings goes, and a tag that is
// nothing but an ending becomes empty.
TEST(ActorSetup, DropsOnlyAVariantEndingFromTheTag) {
    const struct {
        const char* tag;
        const char* base;
    } cases[] = {{"runner_B12", "runner"}, {"runner_b12", "runner_b12"}, {"runner_B", "runner_B"},
                 {"runner", "runner"},     {"a_B1_C2", "a_B1"},          {"_A1", ""}};
    Arena arena;
    for (const auto& [tag, base] : cases) {
        auto& actor = arena.Spawn("actor", {}, [&](Actor& a) { a.uniqueTag = tag; });
        EXPECT_EQ(actor.BaseTag, base) << tag;
    }
    auto& runner = arena.Spawn("actor", {}, [](Actor& a) {
        a.uniqueTag = "runner_B12";
        a.uiName = "Runner";
    });
    // The key is built from the base tag in capitals, so the variant B12 does not appear in it.
    EXPECT_EQ(runner.GenerateLocalizationEntries(),
              (std::map<std::string, std::string>{{"ACTOR_RUNNER_NAME", "Runner"}}));
}

TEST(ActorSetup, MeasuresItsBodyByItsScale) {
    Arena arena;
    auto& scaled = arena.Spawn("big", {}, [](Actor& a) {
        a.sphereRadius = 0.5f;
        a.Owner().SetLocalScale({1, 2, 1.5f});
    });
    // The radius of 0.5 grows by the factor 2, not by the smaller 1 or 1.5 of the other axes.
    EXPECT_FLOAT_EQ(scaled.SphereRadius, 1);
    EXPECT_FLOAT_EQ(arena.Spawn("plain").SphereRadius, 1);
}

TEST(ActorSetup, KeepsTheRangeOfProgressionItPassed) {
    Arena arena;
    auto& actor = arena.Spawn("walker");
    // Without tiles the progression of a tile reads -1; the bounds follow whatever it reads.
    actor.OnTileChange(nullptr, nullptr);
    EXPECT_EQ(actor.MinimumProgressionID, -1);
    EXPECT_EQ(actor.MaximumProgressionID, -1);
}

TEST(ActorSetup, TargetsCountTheirHuntersAndSpaceIsNeverNegative) {
    Arena arena;
    auto& player = arena.Spawn("player", {}, [](Actor& a) { a.sphereRadius = 0.5f; });
    auto& zombie = arena.Spawn("zombie", {0, 0, 0.8f}, [](Actor& a) {
        a.sphereRadius = 0.5f;
        a.team = Team::Bad;
    });
    auto& other = arena.Spawn("zombie", {0, 0, 3}, [](Actor& a) {
        a.sphereRadius = 0.5f;
        a.team = Team::Bad;
    });
    player.SetTarget(&zombie);
    // The centres are 0.8 apart and the radii add up to 1, so the gap would be -0.2 and is held at
    // 0.
    EXPECT_FLOAT_EQ(player.TargetSpacing, 0);
    EXPECT_EQ(zombie.TargetedCount, 1);
    // The current target is not accepted as the secondary one as well, so the field stays empty.
    player.SetSecondaryTarget(&zombie);
    EXPECT_FALSE(player.SecondaryTarget);
    player.SetSecondaryTarget(&other);
    // 3 units between the centres less two radii of 0.5.
    EXPECT_FLOAT_EQ(player.SecondaryTargetSpacing, 2);
    EXPECT_FLOAT_EQ(player.TargetSpacing, 0);
    // The secondary target takes the place of the current one, and the zombie that is dropped
    // loses its hunter from the count.
    player.SwitchToSecondaryTarget();
    EXPECT_EQ(player.CurrentTarget, engine::Ref<Actor>(&other));
    EXPECT_EQ(zombie.TargetedCount, 0);
    engine::Destroy(player.GetNode());
    arena.Run(1.0f / 60);
    EXPECT_EQ(other.TargetedCount, 0);  // a destroyed hunter lets go of its targets
}

TEST(ActorSetup, TheBaseTemplateWiresItsModel) {
    engine::Application app;
    // The index holds the zombies too, whose templates name the actors' collision layer.
    InstallCoreHooks();
    auto original = engine::Content::LoadTemplate("templates/actors/actor");
    auto node = engine::Instantiate(*original);
    auto actor = node->GetComponent<Actor>();
    ASSERT_TRUE(actor);
    EXPECT_EQ(actor->ModelObject()->name, "Model");
    EXPECT_TRUE(actor->Animator());
    EXPECT_EQ(actor->team, Team::Good);
    // Both ways lead to the same template object, not to two loaded copies.
    EXPECT_EQ(ActorIndex::Instance().GetActor("actor"), original);
    EXPECT_EQ(ActorIndex::Instance().PlayerCharacters().size(), 1u);
    // GetTeam hands out a reference to one lasting list, even for a team without actors.
    EXPECT_EQ(&ActorIndex::Instance().GetTeam(Team::Neutral), &ActorIndex::Instance().GetTeam(Team::Neutral));
    EXPECT_TRUE(ActorIndex::Instance().GetTeam(Team::Neutral).empty());
    EXPECT_EQ(ActorIndex::Instance().GetActor("unknown"), nullptr);
}

}  // namespace
}  // namespace game::actor_test

/*
 * Checks how an actor turns input into steps, slides after a push and stands still when time does.
 * Input and pushes are given to the actor directly, and Arena::Run then steps the frames that
 * carry them out. Actors that really have to move get a CharacterController in the configure
 * callback.
 */
#include "actor_fixture.h"

#include "engine/physics/character_controller.h"

#include <gtest/gtest.h>

namespace game::actor_test {
namespace {

void ExpectNear(glm::vec2 actual, glm::vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
}

// With a speed of 2, the input {3, 0, 4} of length 5 becomes {0.6, 0.8} and then {1.2, 1.6}. The
// input {0.3, 0, 0.4} is shorter than one and keeps its length, giving {0.6, 0.8}. The delta holds
// x and z.
TEST(ActorMovement, InputLongerThanOneIsNormalisedThenScaled) {
    Arena arena;
    auto& walker = arena.Spawn("walker", {}, [](Actor& actor) { actor.baseStats.speed = 2; });
    const struct {
        glm::vec3 input;
        float multiplier;
        glm::vec2 delta;
    } cases[] = {
        {{3, 0, 4}, 1, {1.2f, 1.6f}}, {{3, 0, 4}, 0.5f, {0.6f, 0.8f}}, {{0.3f, 0, 0.4f}, 1, {0.6f, 0.8f}}};
    for (const auto& [input, multiplier, delta] : cases) {
        walker.SetMovementInput(input, multiplier);
        ExpectNear(walker.MovementDelta(), delta);
    }
}

TEST(ActorMovement, WalksAndTurnsTowardWhereItGoes) {
    Arena arena;
    auto& walker = arena.Spawn("walker", {}, [](Actor& actor) {
        actor.baseStats.speed = 2;
        actor.Owner().AddComponent<engine::CharacterController>();
    });
    // Input is given again for each frame and applied by UpdateMovement before the frame runs.
    // Sixty frames at speed 2 cover about 2 units.
    for (int frame = 0; frame < 60; ++frame) {
        walker.SetMovementInput({1, 0, 0});
        walker.UpdateMovement();
        arena.Run(1.0f / 60);
    }
    EXPECT_NEAR(walker.Owner().WorldPosition().x, 2, 0.1f);
    EXPECT_GT(glm::dot(walker.Owner().Forward(), glm::vec3(1, 0, 0)), 0.9f);
    EXPECT_TRUE(walker.Animator()->GetBool("Moving"));
}

TEST(ActorMovement, APushSlidesAndDiesAwayByHalves) {
    Arena arena;
    auto& zombie = arena.Spawn("zombie", {}, [](Actor& actor) {
        actor.sizeClass = ActorSize::Small;  // a volume of 1: the slide halves every 0.1 s
        actor.Owner().AddComponent<engine::CharacterController>();
    });
    // Only the horizontal part counts, here about 0.28; the 5 upwards does not help.
    zombie.ApplySlidingForce({0.2f, 5, 0.2f});  // too flat a push does nothing
    zombie.ApplySlidingForce({2, 0, 0});
    // Four halvings take 0.4 s, so the slide is over before this run ends and the next one must
    // add nothing.
    arena.Run(0.5f);
    const float slid = zombie.Owner().WorldPosition().x;
    EXPECT_GT(slid, 0.2f);
    arena.Run(0.5f);
    EXPECT_FLOAT_EQ(zombie.Owner().WorldPosition().x, slid);  // gone at the fourth halving
}

TEST(ActorMovement, NothingMovesWhileTheGameStandsStill) {
    Arena arena;
    auto& player = arena.Spawn("player", {}, [](Actor& actor) { actor.baseStats.recoveryPerSecond = 5; });
    player.Health = 50;
    player.Heal(1, true, false);
    arena.app.timeScale = 0;
    arena.Run(1);
    EXPECT_EQ(player.Health, 50);
    arena.app.timeScale = 1;
    // Just past the first half-second tick, which would not have waited if the stopped second had
    // counted.
    arena.Run(0.55f);
    EXPECT_EQ(player.Health, 51);  // the whole queue of 1 at the first tick
    EXPECT_EQ(player.HealingQueue, 0);
}

}  // namespace
}  // namespace game::actor_test

// The level's birds and beasts: a crow idles until the player comes near, then flies off and is
// gone; a crocodile swims its loop for ever.
#include "flow/level/ambient_animals.h"

#include "actors/core/actor.h"
#include "engine/animation/animator.h"
#include "engine/content/content.h"
#include "engine/physics/collider.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include <string>

namespace game {
namespace {

using engine::Ref;
constexpr double kFrame = 1.0 / 60;

void Advance(engine::Application& app, double seconds) {
    // Adding up sixtieths can land a hair below the target, which would cost one frame too many.
    // The small margin absorbs that, so half a second is 30 frames.
    for (double run = 0; run < seconds - 1e-9; run += kFrame)
        app.Step(kFrame);
}

TEST(Crow, IdlesThenFliesUpAndAheadOnceAndIsGone) {
    engine::Application app;
    auto node = engine::Instantiate(*engine::Content::LoadTemplate("templates/props/crow"));
    // A quarter turn about the vertical axis points the crow along +x, which is why the goal below
    // lies 3 ahead in x and 12 up.
    node->SetLocalPose({2, 0.9f, 1}, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    auto crow = node->GetComponent<Crow>();
    // With a linear ease the way covered is proportional to time, so halfway through the three
    // seconds it should be about 6 up and 1.5 ahead.
    crow->easeTakeOff = engine::Ease::Linear;
    Advance(app, kFrame);
    ASSERT_TRUE(crow->anim);
    const std::string idle(crow->anim->CurrentState(0).name);
    EXPECT_TRUE(idle == "Idle1" || idle == "Idle2" || idle == "Idle3") << idle;

    // A zombie walking by does not startle it.
    auto zombie = app.ActiveScene().CreateNode("zombie");
    zombie->AddComponent<Actor>();
    // The trigger is called directly, so the result does not hang on the physics finding the
    // overlap.
    crow->OnTriggerEnter(*zombie->AddComponent<engine::SphereCollider>());
    EXPECT_FALSE(crow->Flying());

    crow->TakeOff();
    const glm::vec3 goal = glm::vec3(2, 0.9f, 1) + glm::vec3(3, 0, 0) + glm::vec3(0, 12, 0);
    EXPECT_FALSE(node->GetComponent<engine::SphereCollider>()->Enabled()) << "it is startled once";
    Advance(app, 1.5);
    // Called in mid-flight: if it began the flight anew from here, the crow would miss the goal
    // checked below.
    crow->TakeOff();
    Advance(app, kFrame);
    EXPECT_EQ(crow->anim->CurrentState(0).name, "TakeOff");
    const glm::vec3 halfway = node->WorldPosition();
    EXPECT_NEAR(halfway.y, 0.9f + 6, 0.3f);
    EXPECT_NEAR(halfway.x, 2 + 1.5f, 0.1f) << "forward is where it faces";
    Advance(app, 1.47);
    ASSERT_TRUE(node);
    EXPECT_NEAR(glm::distance(node->WorldPosition(), goal), 0, 0.1f) << "a second take-off changes nothing";
    Advance(app, 0.2);
    EXPECT_FALSE(node) << "gone once it has flown off";
}

TEST(Crocodile, SwimsItsLoopFacingItsWayUntilStartedAgain) {
    engine::Application app;
    auto node = app.ActiveScene().CreateNode("crocodile");
    auto crocodile = node->AddComponent<Crocodile>();
    // The last point is where the crocodile starts, so the path closes and can be repeated without
    // a jump.
    crocodile->pathval = {{4, 0, 4}, {0, 0, 8}, {-4, 0, 4}, {0, 0, 0}};
    crocodile->StartRoutine();
    Advance(app, 0.5);
    const glm::vec3 early = node->LocalPosition();
    EXPECT_GT(early.x, 0.5f);
    EXPECT_NEAR(early.y, 0, 1e-4f);
    const glm::vec3 facing = node->Forward();
    // The height is left out and the bound allows about 45 degrees, since the path may curve on
    // its way to the first point.
    EXPECT_GT(glm::dot(glm::normalize(glm::vec3(facing.x, 0, facing.z)), glm::normalize(glm::vec3(1, 0, 1))),
              0.7f)
        << "it faces the way it swims";
    EXPECT_NEAR(facing.y, 0, 1e-4f) << "it stays level";
    // With the half second before, this makes five seconds, one full lap back to the start.
    Advance(app, 4.5);
    EXPECT_NEAR(glm::distance(node->LocalPosition(), glm::vec3(0)), 0, 0.05f);
    // Now 10.5 seconds in, again half a second past the end of a lap, so it should be near the
    // early position.
    Advance(app, 5.5);
    EXPECT_NEAR(glm::distance(node->LocalPosition(), early), 0, 0.3f) << "the second lap as the first";
    // Started again, the loop runs once, from where it is.
    crocodile->StartRoutine();
    Advance(app, 5);
    EXPECT_NEAR(glm::distance(node->LocalPosition(), glm::vec3(0)), 0, 0.05f);
}

}  // namespace
}  // namespace game

// A spinner turns its node about its own axis on the game's clock.
#include "engine/scene/spinner.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

namespace {

using namespace engine;

constexpr float kFrame = 1.0f / 60;

/// Where the node's local x axis points in its parent's space.
glm::vec3 Pointing(const Node& node) {
    return node.LocalRotation() * glm::vec3(1, 0, 0);
}

TEST(Spinner, TurnsAboutItsOwnAxisAtItsRateAndHoldsStillWhilePaused) {
    Application app;
    auto blade = app.ActiveScene().CreateNode("blade");
    // Tipped up on its side first, so that the turn must follow the node's own axis.
    blade->SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
    auto spinner = blade->AddComponent<Spinner>();
    spinner->speed = 90;
    spinner->axis = {0, 0, 2};  // any length
    for (int i = 0; i < 60; ++i)
        app.Step(kFrame);
    // A quarter turn about the blade's own z, which the tip laid along the world's -y.
    const glm::vec3 after = Pointing(*blade);
    EXPECT_NEAR(after.x, 0, 0.05f);
    EXPECT_NEAR(after.y, 0, 0.05f);
    EXPECT_NEAR(after.z, 1, 0.05f);

    Time::SetScale(0);
    for (int i = 0; i < 30; ++i)
        app.Step(kFrame);
    EXPECT_NEAR(glm::distance(Pointing(*blade), after), 0, 1e-4f);
    Time::SetScale(1);

    // No axis, or a rate that is no number, leaves the node as it stands.
    spinner->axis = {0, 0, 0};
    app.Step(kFrame);
    spinner->axis = {0, 0, 1};
    spinner->speed = std::numeric_limits<float>::quiet_NaN();
    app.Step(kFrame);
    EXPECT_NEAR(glm::distance(Pointing(*blade), after), 0, 1e-4f);
    EXPECT_FLOAT_EQ(glm::length(blade->LocalRotation()), 1);
}

}  // namespace

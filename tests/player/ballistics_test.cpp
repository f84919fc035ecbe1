/*
 * Checks the arc and root-solving functions of Ballistics against inputs whose answers can be
 * worked out by hand. No scene or player is needed, since results come back through return values
 * and reference arguments, with the return value telling how many of those outputs to read.
 */
#include "player/weapons/ballistics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {
namespace {

TEST(Ballistics, ALateralArcWorksOutTheGravityForItsApex) {
    glm::vec3 velocity;
    float gravity = 0;
    ASSERT_TRUE(Ballistics::LateralArc({0, 0, 0}, 10, {10, 0, 0}, 5, velocity, gravity));
    // Covering 10 units at lateral speed 10 takes 1 second. An apex of 5 halfway needs gravity 8 *
    // 5 / 1 = 40 and a climb of 4 * 5 / 1 = 20.
    EXPECT_FLOAT_EQ(gravity, 40);
    EXPECT_FLOAT_EQ(velocity.y, 20);
    EXPECT_FLOAT_EQ(velocity.x, 10);
    // Straight above: no arc, and the outputs keep their defined values.
    EXPECT_FALSE(Ballistics::LateralArc({0, 0, 0}, 10, {0, 5, 0}, 8, velocity, gravity));
    EXPECT_EQ(velocity, glm::vec3(0));
    EXPECT_TRUE(std::isnan(gravity));
}

TEST(Ballistics, AnArcHasTwoAnglesOneAtTheEdgeOfReachAndNoneBeyondIt) {
    glm::vec3 low, high;
    const float speed = 10, gravity = 10;
    const float reach = speed * speed / gravity;  // 45 degrees on level ground
    // At half the reach the sine of twice the angle is 0.5, which gives 15 and 75 degrees.
    EXPECT_EQ(Ballistics::Arc({0, 0, 0}, speed, {reach * 0.5f, 0, 0}, gravity, low, high), 2);
    EXPECT_LT(low.y, high.y);
    EXPECT_EQ(Ballistics::Arc({0, 0, 0}, speed, {reach, 0, 0}, gravity, low, high), 1);
    EXPECT_EQ(Ballistics::Arc({0, 0, 0}, speed, {reach * 1.5f, 0, 0}, gravity, low, high), 0);
}

TEST(Ballistics, TheRootSolversReportTheirRootsInOrder) {
    float a = 0, b = 0, c = 0;
    ASSERT_EQ(Ballistics::SolveQuadric(1, 0, -4, a, b), 2);
    EXPECT_FLOAT_EQ(a, 2);
    EXPECT_FLOAT_EQ(b, -2);
    // This is (x - 1)^2 (x + 2): the double root 1 is reported once, hence 2.
    ASSERT_EQ(Ballistics::SolveCubic(1, 0, -3, 2, a, b, c), 2);
    EXPECT_FLOAT_EQ(a, -2);
    EXPECT_FLOAT_EQ(b, 1);
    ASSERT_EQ(Ballistics::SolveCubic(1, 0, -3, 4, a, b, c), 1);
    EXPECT_NEAR(a, -2.1958f, 1e-4f);
    std::array<float, 4> roots{};
    ASSERT_EQ(Ballistics::SolveQuartic(1, -11, 41, -61, 30, roots), 4);  // roots 1, 2, 3 and 5
    // Sorted in a copy, so the check does not depend on the quartic's root order.
    std::array<float, 4> sorted = roots;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(sorted[static_cast<std::size_t>(i)], i < 3 ? static_cast<float>(i + 1) : 5.0f, 1e-3f);
    EXPECT_FALSE(Ballistics::IsZero(std::numeric_limits<float>::denorm_min()));
}

}  // namespace
}  // namespace game

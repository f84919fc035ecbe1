#include "engine/physics/geometry.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(Geometry, BoxesOverlapByTheirTurnedSides) {
    WorldShape a = WorldShape::Box({0, 0, 0}, glm::vec3(1));
    const struct {
        glm::vec3 center;
        float angle;
        bool overlaps;
    } cases[] = {{{2.1f, 0, 0}, 0, false},
                 {{1.9f, 0, 0}, 0, true},
                 {{2.3f, 0, 0}, 0.785f, true},  // turned 45 degrees: a corner reaches in
                 {{2.5f, 0, 0}, 0.785f, false},
                 {{2.3f, 2.3f, 0}, 0, false}};
    for (const auto& [center, angle, overlaps] : cases) {
        WorldShape b = WorldShape::Box(center, glm::vec3(1), glm::angleAxis(angle, glm::vec3(0, 1, 0)));
        EXPECT_EQ(Overlaps(a, b), overlaps) << center.x << " " << angle;
        EXPECT_EQ(Overlaps(b, a), overlaps);
    }
}

TEST(Geometry, TiltedCapsuleSweepsAgainstABox) {
    // No closed form for a capsule across a box's axes: the sweep advances by the gap.
    WorldShape wall = WorldShape::Box({0, 0, 5}, {5, 5, 0.5f});
    SweptShape mover;
    mover.center = {0, 0, 0};
    mover.axis = glm::normalize(glm::vec3(0, 1, 1));
    mover.halfSegment = 1;
    mover.radius = 0.25f;
    auto contact = Cast(wall, mover, {0, 0, 1}, 10);
    ASSERT_TRUE(contact);
    float expected = 4.5f - 0.25f - mover.axis.z * 1;
    EXPECT_NEAR(contact->distance, expected, 2e-3f);
    EXPECT_NEAR(contact->normal.z, -1, 1e-3f);
    EXPECT_FALSE(Cast(wall, mover, {0, 0, 1}, expected - 0.01f));
}

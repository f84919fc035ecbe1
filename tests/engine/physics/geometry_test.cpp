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

TEST(Geometry, GrazingSweepStopsAtATiltedBox) {
    // A capsule across a tilted box has no closed form; a shallow approach must still be caught.
    glm::quat tilt = glm::angleAxis(0.3f, glm::vec3(1, 0, 0));
    WorldShape ramp = WorldShape::Box({0, 0, 0}, {5, 0.5f, 50}, tilt);
    glm::vec3 up = tilt * glm::vec3(0, 1, 0), along = tilt * glm::vec3(0, 0, 1);
    SweptShape mover;
    mover.center = up * 2.0f;
    mover.halfSegment = 0.5f;
    mover.radius = 0.3f;
    float startGap = Gap(ramp, mover).distance;
    for (float angle : {0.5f, 0.2f, 0.1f, 0.05f}) {
        glm::vec3 direction = std::cos(angle) * along - std::sin(angle) * up;
        auto contact = Cast(ramp, mover, direction, 40);
        ASSERT_TRUE(contact) << angle;
        SweptShape moved = mover;
        moved.center += direction * contact->distance;
        EXPECT_NEAR(Gap(ramp, moved).distance, 0, 1e-3f) << angle;
        EXPECT_NEAR(contact->distance, startGap / std::sin(angle), 0.02f) << angle;
    }
    // Moving away from the face, or along it, finds nothing.
    EXPECT_FALSE(Cast(ramp, mover, up, 40));
    EXPECT_FALSE(Cast(ramp, mover, along, 40));
}

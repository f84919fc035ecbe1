/*
 * Checks the vector, rotation, smoothing and box helpers against values worked out by hand.
 * Results that pass through roots or trigonometry get a tolerance, while those that must be exact,
 * such as a zero vector or a reached target, use plain equality. Rotations are compared by what
 * they do to axes, since a round trip through Euler angles may return other numbers for the same
 * turn. One test ties the Euler functions to the content reader, so the two must change together.
 */
#include "engine/base/maths.h"
#include "engine/content/field_codec.h"

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

using namespace engine;

namespace {

// Compares component by component, so a failure names the axis that is off. Callers pass a looser
// tolerance where the error builds up over frames or is measured in degrees.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

/// Two rotations are the same when they turn every axis alike (q and -q are one rotation).
void ExpectSameRotation(const glm::quat& actual, const glm::quat& expected) {
    // Two axes are enough: a rotation keeps angles and handedness, so where x and y go decides
    // where z goes.
    ExpectNear(actual * glm::vec3(1, 0, 0), expected * glm::vec3(1, 0, 0));
    ExpectNear(actual * glm::vec3(0, 1, 0), expected * glm::vec3(0, 1, 0));
}

}  // namespace

TEST(Maths, NormalizeGivesZeroBelowTheThreshold) {
    ExpectNear(Normalize(glm::vec3(3, 0, 4)), {0.6f, 0, 0.8f});
    // The threshold lies between 9e-6 and 2e-5: the shorter vector becomes exactly zero, the
    // longer one below is scaled to full length. A zero vector gives zero and not NaN.
    EXPECT_EQ(Normalize(glm::vec3(9e-6f, 0, 0)), glm::vec3(0));
    EXPECT_EQ(Normalize(glm::vec3(0)), glm::vec3(0));
    ExpectNear(Normalize(glm::vec3(2e-5f, 0, 0)), {1, 0, 0});
    EXPECT_EQ(Normalize(glm::vec2(0, 5)), glm::vec2(0, 1));
}

TEST(Maths, MovesAndClampsLengths) {
    ExpectNear(MoveTowards(glm::vec3(0), glm::vec3(10, 0, 0), 3), {3, 0, 0});
    EXPECT_EQ(MoveTowards(glm::vec3(0), glm::vec3(1, 0, 0), 3), glm::vec3(1, 0, 0));
    // Start and target coincide, so there is no direction to move in and no distance to divide by;
    // the point must come back exactly.
    EXPECT_EQ(MoveTowards(glm::vec3(2), glm::vec3(2), 1), glm::vec3(2));
    // (6, 8, 0) has length 10, so a limit of 5 halves it. A vector already within the limit is
    // returned as it is, not stretched.
    ExpectNear(ClampMagnitude(glm::vec3(6, 8, 0), 5), {3, 4, 0});
    EXPECT_EQ(ClampMagnitude(glm::vec3(1, 0, 0), 5), glm::vec3(1, 0, 0));
}

TEST(Maths, MeasuresAnglesClockwiseAboutUp) {
    EXPECT_FLOAT_EQ(Angle(glm::vec3(1, 0, 0), glm::vec3(0, 0, 1)), 90);
    // A zero vector has no direction; its angle to anything is given as 0.
    EXPECT_EQ(Angle(glm::vec3(0), glm::vec3(0, 0, 1)), 0);
    EXPECT_NEAR(Angle(glm::vec3(1, 0, 0), glm::vec3(-1, 0, 0)), 180, 1e-3f);
    // Seen from above in a left-handed space, forward to right is a clockwise turn.
    EXPECT_FLOAT_EQ(SignedAngle(glm::vec3(0, 0, 1), glm::vec3(1, 0, 0), glm::vec3(0, 1, 0)), 90);
    EXPECT_FLOAT_EQ(SignedAngle(glm::vec3(0, 0, 1), glm::vec3(-1, 0, 0), glm::vec3(0, 1, 0)), -90);
    // The angle between rotations is the whole turn of 30 degrees, not the half angle that a
    // quaternion's components are built from.
    EXPECT_NEAR(Angle(glm::quat(1, 0, 0, 0), AngleAxis(30, {0, 1, 0})), 30, 1e-3f);
}

TEST(Maths, LookRotationTurnsForwardToTheDirection) {
    // The last two are the hard ones: almost straight down and exactly straight up, where the
    // direction lies along the up axis and their cross product is nearly or exactly zero.
    const glm::vec3 directions[] = {{1, 0, 0}, {0, 0, -1}, {1, 1, 1}, {0, -1, 0.001f}, {0, 1, 0}};
    for (const glm::vec3& direction : directions) {
        const glm::quat rotation = LookRotation(direction);
        ExpectNear(rotation * glm::vec3(0, 0, 1), Normalize(direction));
        EXPECT_NEAR(glm::length(rotation), 1, 1e-5f);
    }
    // Right stays level: x maps to the right of the direction, seen from above.
    ExpectNear(LookRotation({1, 0, 0}) * glm::vec3(1, 0, 0), {0, 0, -1});
    // Without a direction there is nothing to turn to, so the result is the identity.
    EXPECT_EQ(LookRotation(glm::vec3(0)), glm::quat(1, 0, 0, 0));
}

TEST(Maths, EulerAnglesGoBothWays) {
    // Applied z, then x, then y, as content writes rotations.
    const glm::quat composed = AngleAxis(30, {0, 1, 0}) * AngleAxis(20, {1, 0, 0}) * AngleAxis(10, {0, 0, 1});
    // The vector holds degrees about x, y and z in that order, which is not the order of the
    // factors above: 20 about x, 30 about y, 10 about z.
    ExpectSameRotation(EulerToQuat({20, 30, 10}), composed);
    // With x at 90 or 270, y and z turn about the same line and the original angles cannot be told
    // apart. That is why the loop compares rotations after a second conversion and not the angles
    // themselves.
    const glm::vec3 angles[] = {{20, 30, 10}, {0, 270, 0}, {350, 10, 200},
                                {90, 45, 0},  {270, 0, 0}, {0, 0, 0}};
    for (const glm::vec3& degrees : angles)
        ExpectSameRotation(EulerToQuat(QuatToEuler(EulerToQuat(degrees))), EulerToQuat(degrees));
    // -10 comes back as 350, so callers who want a signed angle have to wrap it themselves.
    ExpectNear(QuatToEuler(EulerToQuat({-10, 0, 0})), {350, 0, 0}, 1e-3f);
}

TEST(Maths, EulerAnglesMatchHowContentReadsThem) {
    ReadContext context;
    for (const glm::vec3& degrees : {glm::vec3(20, 30, 10), glm::vec3(-45, 190, 75), glm::vec3(90, 0, 0)}) {
        // Starts as the identity, which none of the listed angles produce, so a read that left it
        // untouched would fail.
        glm::quat read(1, 0, 0, 0);
        FieldCodec<glm::quat>::Read(nlohmann::ordered_json{degrees.x, degrees.y, degrees.z}, read, context);
        ExpectSameRotation(read, EulerToQuat(degrees));
    }
}

TEST(Maths, RotatesTowardsWithoutPassing) {
    const glm::quat from(1, 0, 0, 0), to = AngleAxis(90, {0, 1, 0});
    EXPECT_NEAR(Angle(RotateTowards(from, to, 30), from), 30, 1e-3f);
    // 120 degrees is more than the 90 between the two, so the turn stops at the target.
    ExpectSameRotation(RotateTowards(from, to, 120), to);
}

TEST(Maths, SmoothDampSettlesWithoutOvershoot) {
    // SmoothDamp updates the velocity it is given, so the same variable has to be passed every
    // frame; a fresh zero each time would restart the motion.
    float value = 0, velocity = 0;
    float previous = value;
    for (int frame = 0; frame < 120; ++frame) {
        value = SmoothDamp(value, 10, velocity, 0.3f, 1.0f / 60);
        // Checked in every frame, not just at the end: the value may neither pass 10 nor step
        // back.
        EXPECT_LE(value, 10);
        EXPECT_GE(value, previous);
        previous = value;
    }
    EXPECT_NEAR(value, 10, 0.01f);
    // The speed limit holds.
    float limited = 0, limitedVelocity = 0;
    // At most 5 units a second for a step of 0.1 seconds allows a move of 0.5, however far away
    // the target is.
    limited = SmoothDamp(limited, 100, limitedVelocity, 0.1f, 0.1f, 5);
    EXPECT_LE(limited, 0.5f + 1e-4f);

    glm::vec3 position(0), vectorVelocity(0);
    for (int frame = 0; frame < 240; ++frame)
        position = SmoothDamp(position, glm::vec3(0, 0, 5), vectorVelocity, 0.5f, 1.0f / 60);
    ExpectNear(position, {0, 0, 5}, 0.01f);
    // No time passes: nothing moves, and nothing divides by zero.
    float still = 3, stillVelocity = 0;
    EXPECT_EQ(SmoothDamp(still, 5, stillVelocity, 0.2f, 0), 3);
    // By plain subtraction 10 lies 340 degrees back, but only 20 ahead the short way. The value
    // climbs to 370 and is not wrapped to 10.
    float angle = 350, angleVelocity = 0;
    for (int frame = 0; frame < 120; ++frame)
        angle = SmoothDampAngle(angle, 10, angleVelocity, 0.2f, 1.0f / 60);
    EXPECT_NEAR(angle, 370, 0.01f);  // the short way, through 360
}

TEST(Maths, RectanglesAndBoxes) {
    // A corner and a size: {9, 4} with {2, 2} reaches from 9 to 11 and from 4 to 6. The far edge
    // counts as inside for Contains, while Overlaps needs a shared area.
    const Rect rect{{0, 0}, {10, 5}};
    EXPECT_TRUE(rect.Contains({10, 5}));
    EXPECT_FALSE(rect.Contains({10.1f, 5}));
    EXPECT_TRUE(rect.Overlaps({{9, 4}, {2, 2}}));
    EXPECT_FALSE(rect.Overlaps({{10, 0}, {2, 2}}));  // sharing an edge only
    EXPECT_EQ(rect.Center(), glm::vec2(5, 2.5f));

    // A centre and a full size, so this box reaches from -1 to 1 on each axis.
    Bounds box({0, 0, 0}, {2, 2, 2});
    EXPECT_TRUE(box.Contains({1, 1, 1}));
    EXPECT_FALSE(box.Contains({1.1f, 0, 0}));
    box.Add(glm::vec3(3, 0, 0));
    EXPECT_EQ(box.min, glm::vec3(-1, -1, -1));
    EXPECT_EQ(box.max, glm::vec3(3, 1, 1));
    // This box begins at x = 3, exactly where the grown one ends: touching counts here, unlike for
    // rectangles. The next one begins at 4.5 and misses.
    EXPECT_TRUE(box.Intersects(Bounds({4, 0, 0}, {2, 2, 2})));
    EXPECT_FALSE(box.Intersects(Bounds({5, 0, 0}, {1, 1, 1})));
    // Each axis is clamped on its own: 10 to 3, 0 stays, -10 to -1.
    EXPECT_EQ(box.ClosestPoint({10, 0, -10}), glm::vec3(3, 0, -1));
}

TEST(Maths, AnEmptyBoxAddsNothingAndMeetsNothing) {
    // A default box is empty, which is not a box of size zero at the origin: it does not even
    // contain the origin.
    const Bounds empty;
    EXPECT_TRUE(empty.Empty());
    EXPECT_FALSE(empty.Contains({0, 0, 0}));
    EXPECT_FALSE(empty.Intersects(Bounds({0, 0, 0}, {100, 100, 100})));
    EXPECT_TRUE(empty.Transformed(glm::mat4(2)).Empty());

    Bounds box({1, 1, 1}, {2, 2, 2});
    box.Add(empty);  // a part without triangles must not grow the box around a model
    EXPECT_EQ(box, Bounds({1, 1, 1}, {2, 2, 2}));

    // Turned a quarter about up: the box around the turned box.
    const glm::mat4 turn = glm::rotate(glm::mat4(1), glm::radians(90.0f), glm::vec3(0, 1, 0));
    // The turn sends (x, y, z) to (z, y, -x), so x from 0 to 4 becomes z from -4 to 0, and z from
    // 0 to 2 becomes x from 0 to 2.
    const Bounds turned = Bounds::FromMinMax({0, 0, 0}, {4, 1, 2}).Transformed(turn);
    ExpectNear(turned.min, {0, 0, -4});
    ExpectNear(turned.max, {2, 1, 0});
}

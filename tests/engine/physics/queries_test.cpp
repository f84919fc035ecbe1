/*
 * Checks the spatial queries of PhysicsWorld: rays, swept spheres, line casts and overlap tests.
 * The tests build a small world of boxes, spheres and capsules, run queries against it, and
 * compare the returned body ids and distances with values worked out by hand from the shapes.
 * Single-hit casts skip a shape that already holds their start, while the casts that fill a buffer
 * report such a shape at distance 0. The tests share no world, so bodies added in one cannot
 * change the results of another.
 */
#include "engine/physics/world.h"

#include <gtest/gtest.h>

#include <limits>

using namespace engine;

namespace {

constexpr glm::vec3 forward{0, 0, 1};

/// A wall 1 thick across the z axis at z = 5..6, and a few more shapes behind it.
struct Range {
    PhysicsWorld world;
    // The initializer calls into world, so world must stay declared above it: members are
    // initialized in declaration order. The third vector component is a half extent, 5.5 - 0.5 = 5
    // for the near face.
    BodyId wall = world.AddBody(WorldShape::Box({0, 0, 5.5f}, {5, 2, 0.5f}), 0);
};

}  // namespace

TEST(Raycast, HitsTheNearestFaceWithItsNormal) {
    Range range;
    auto hit = range.world.Raycast({0, 0, 0}, forward, 20);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->body, range.wall);
    EXPECT_FLOAT_EQ(hit->distance, 5);
    // Exact comparison works because 5.5, 0.5 and 5 have no rounding error in binary floats.
    EXPECT_EQ(hit->point, glm::vec3(0, 0, 5));
    EXPECT_EQ(hit->normal, glm::vec3(0, 0, -1));
    // The length limit ends the ray 0.1 short of the face at z = 5.
    EXPECT_FALSE(range.world.Raycast({0, 0, 0}, forward, 4.9f));
    EXPECT_FALSE(range.world.Raycast({0, 0, 0}, -forward, 20));
    EXPECT_FALSE(range.world.Raycast({0, 0, 0}, glm::vec3(0), 20)) << "a zero direction hits nothing";
}

TEST(Raycast, FirstHitIgnoresWhatItStartsInside) {
    Range range;
    BodyId behind = range.world.AddBody(WorldShape::Sphere({0, 0, 10}, 1), 0);
    // The start is in the middle of the wall. With the wall skipped, the next surface is the
    // sphere's near side at 10 - 1 = 9, which is 9 - 5.5 = 3.5 away.
    auto hit = range.world.Raycast({0, 0, 5.5f}, forward, 20);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->body, behind);
    EXPECT_FLOAT_EQ(hit->distance, 3.5f);

    // The sphere reaches z = 4.8 + 0.5 = 5.3, past the wall's face at 5, so it overlaps at the
    // start although its center is still outside.
    auto sphereHit = range.world.SphereCast({0, 0, 4.8f}, 0.5f, forward, 20);
    ASSERT_TRUE(sphereHit) << "a sphere that starts overlapping the wall ignores it";
    EXPECT_EQ(sphereHit->body, behind);
}

TEST(Raycast, ManyHitsComeNearestFirstAndReportAStartInsideAtZero) {
    Range range;
    PhysicsWorld& world = range.world;
    // Added before the nearer sphere on purpose: results returned in the order of adding would put
    // this one first and fail.
    BodyId far = world.AddBody(WorldShape::Sphere({0, 0, 12}, 1), 0);
    BodyId near = world.AddBody(WorldShape::Sphere({0, 0, 8}, 1), 0);
    BodyId around = world.AddBody(WorldShape::Box({0, 0, 0}, glm::vec3(1)), 0);
    RaycastHit hits[8];
    std::size_t count = world.RaycastAll({0, 0, 0}, forward, 20, hits);
    ASSERT_EQ(count, 4u);
    EXPECT_EQ(hits[0].body, around);
    EXPECT_EQ(hits[0].distance, 0);
    EXPECT_EQ(hits[0].point, glm::vec3(0));
    EXPECT_EQ(hits[1].body, range.wall);
    EXPECT_EQ(hits[2].body, near);
    // The sphere's center is at 8 and its radius is 1, so the ray meets it at 7. The far one
    // follows at 12 - 1 = 11.
    EXPECT_FLOAT_EQ(hits[2].distance, 7);
    EXPECT_EQ(hits[3].body, far);

    RaycastHit two[2];
    ASSERT_EQ(world.RaycastAll({0, 0, 0}, forward, 20, two), 2u) << "a short buffer keeps the nearest";
    EXPECT_EQ(two[0].body, around);
    EXPECT_EQ(two[1].body, range.wall);

    // As a trigger this sphere is left out by default. If it counted, it would come in second at 3
    // - 0.5 - 0.75 = 1.75, ahead of the wall.
    world.AddBody(WorldShape::Sphere({0, 0, 3}, 0.5f), 0, true);
    // A plain ray misses this one, 1.2 to the side with radius 0.5. The swept radius brings the
    // reach to 0.5 + 0.75 = 1.25, so it touches at 8 - sqrt(1.25² - 1.2²) = 7.65, between the near
    // sphere's 6.25 and the far one's 10.25.
    BodyId beside = world.AddBody(WorldShape::Sphere({1.2f, 0, 8}, 0.5f), 0);
    count = world.SphereCastAll({0, 0, 0}, 0.75f, forward, 20, hits);
    ASSERT_EQ(count, 5u) << "a sphere also grazes the one beside, and still ignores the trigger";
    EXPECT_EQ(hits[0].body, around);
    EXPECT_EQ(hits[1].body, range.wall);
    // The sphere's front touches first, so its radius comes off the distance: 5 - 0.75.
    EXPECT_FLOAT_EQ(hits[1].distance, 4.25f);
    EXPECT_EQ(hits[2].body, near);
    EXPECT_EQ(hits[3].body, beside);
    EXPECT_EQ(hits[4].body, far);
}

// Three boxes stand in line with near faces at z = 2, 5 and 8, so the expected body is the first
// one that passes both filters. Bit n of the mask admits layer n. In the third case the trigger
// shares layer 0 with the plain box, yet is passed over because triggers are ignored.
TEST(Raycast, MasksAndTriggersChooseWhatIsSeen) {
    PhysicsWorld world;
    BodyId volume = world.AddBody(WorldShape::Box({0, 0, 3}, glm::vec3(1)), 0, true);
    BodyId onLayer3 = world.AddBody(WorldShape::Box({0, 0, 6}, glm::vec3(1)), 3);
    BodyId plain = world.AddBody(WorldShape::Box({0, 0, 9}, glm::vec3(1)), 0);
    const struct {
        LayerMask mask;
        QueryTriggers triggers;
        BodyId expected;
    } cases[] = {{allLayers, QueryTriggers::Ignore, onLayer3},
                 {allLayers, QueryTriggers::Collide, volume},
                 {1u << 0, QueryTriggers::Ignore, plain},
                 {1u << 3, QueryTriggers::Collide, onLayer3},
                 {1u << 5, QueryTriggers::Collide, noBody}};
    for (const auto& [mask, triggers, expected] : cases) {
        auto hit = world.Raycast({0, 0, 0}, forward, 20, mask, triggers);
        // A miss is turned into noBody, so the case whose mask selects an empty layer fits in the
        // same table.
        EXPECT_EQ(hit ? hit->body : noBody, expected) << mask;
    }
}

TEST(Raycast, LinecastStopsAtItsEnd) {
    Range range;
    EXPECT_FALSE(range.world.Linecast({0, 0, 0}, {0, 0, 4.99f}));
    auto hit = range.world.Linecast({0, 0, 0}, {0, 0, 8});
    ASSERT_TRUE(hit);
    // The distance is measured in world units from the start, not as a fraction of the segment,
    // which would be 5 / 8.
    EXPECT_FLOAT_EQ(hit->distance, 5);
}

TEST(Raycast, BadInputIsAnError) {
    Range range;
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_THROW(range.world.Raycast({nan, 0, 0}, forward, 1), Error);
    EXPECT_THROW(range.world.Raycast({0, 0, 0}, {0, nan, 1}, 1), Error);
    EXPECT_THROW(range.world.Raycast({0, 0, 0}, forward, nan), Error);
    EXPECT_THROW(range.world.SphereCast({0, 0, 0}, -1, forward, 1), Error);
    EXPECT_THROW(range.world.AddBody(WorldShape::Sphere({0, 0, 0}, -1), 0), Error);
    // Layers run from 0 to 31, one for each bit of a 32-bit mask, so 32 is the first that is
    // refused.
    EXPECT_THROW(range.world.AddBody(WorldShape::Sphere({0, 0, 0}, 1), 32), IndexError);
    EXPECT_THROW(range.world.RemoveBody(99), IndexError);
    auto infinite = range.world.Raycast({0, 0, 0}, forward, std::numeric_limits<float>::infinity());
    EXPECT_TRUE(infinite) << "an endless ray is allowed";
}

TEST(SphereCast, TouchesEdgesCornersAndRoundShapesExactly) {
    PhysicsWorld world;
    world.AddBody(WorldShape::Box({0, 0, 0}, glm::vec3(1)), 0);
    const struct {
        glm::vec3 origin, direction;
        // A negative distance marks a case that must miss.
        float radius, distance;
    } cases[] = {
        {{0, 0, -5}, {0, 0, 1}, 0.5f, 3.5f},                                // a face
        {{1.2f, 0, -5}, {0, 0, 1}, 0.5f, 4 - std::sqrt(0.25f - 0.04f)},     // past the edge: the rounded part
        {{1.2f, 1.2f, -5}, {0, 0, 1}, 0.5f, 4 - std::sqrt(0.25f - 0.08f)},  // past the corner
        {{1.6f, 0, -5}, {0, 0, 1}, 0.5f, -1},                               // beside it
        {{-5, 0, 0}, {1, 0, 0}, 0, 4},                                      // radius 0 is a ray
    };
    // A box merely grown by the radius would give 3.5 for the edge and the corner as well. The
    // true shape is rounded there: 0.2 past the edge the contact comes at 4 - sqrt(0.21), about
    // 3.54, and 0.2 past in both x and y at 4 - sqrt(0.17), about 3.59. At x = 1.6 the gap of 0.6
    // exceeds the radius, so nothing is hit.
    for (const auto& [origin, direction, radius, distance] : cases) {
        auto hit = world.SphereCast(origin, radius, direction, 20);
        if (distance < 0) {
            EXPECT_FALSE(hit) << origin.x;
            continue;
        }
        ASSERT_TRUE(hit) << origin.x;
        EXPECT_NEAR(hit->distance, distance, 1e-4f) << origin.x << " " << origin.y;
    }

    PhysicsWorld round;
    round.AddBody(WorldShape::Sphere({0, 0, 0}, 1), 0);
    round.AddBody(WorldShape::Capsule({5, -1, 0}, {5, 1, 0}, 0.5f), 0);
    EXPECT_NEAR(round.SphereCast({0, 0, -5}, 0.5f, forward, 20)->distance, 3.5f, 1e-5f);
    // The path crosses at y = 0.5, within the segment from -1 to 1, so it meets the capsule's
    // straight side and not a cap: 5 - 0.5 - 0.5 = 4.
    auto capsule = round.SphereCast({5, 0.5f, -5}, 0.5f, forward, 20);
    ASSERT_TRUE(capsule);
    EXPECT_NEAR(capsule->distance, 4, 1e-5f);
    EXPECT_NEAR(capsule->normal.z, -1, 1e-5f);
}

TEST(Overlap, FindsShapesInTheOrderAdded) {
    PhysicsWorld world;
    BodyId box =
        world.AddBody(WorldShape::Box({0, 0, 0}, glm::vec3(1), glm::angleAxis(0.7f, glm::vec3(0, 1, 0))), 0);
    BodyId ball = world.AddBody(WorldShape::Sphere({3, 0, 0}, 1), 0);
    BodyId capsule = world.AddBody(WorldShape::Capsule({0, 0, 3}, {0, 0, 6}, 0.5f), 2);
    BodyId volume = world.AddBody(WorldShape::Sphere({0, 0, -3}, 1), 0, true);
    // Four slots match the four bodies in the world, so the widest query is not cut short.
    BodyId found[4];
    const struct {
        WorldShape query;
        LayerMask mask;
        QueryTriggers triggers;
        std::vector<BodyId> expected;
    } cases[] = {
        {WorldShape::Sphere({1.5f, 0, 0}, 0.6f), allLayers, QueryTriggers::Ignore, {box, ball}},
        {WorldShape::Sphere({1.7f, 0, 0}, 0.2f), allLayers, QueryTriggers::Ignore, {}},
        {WorldShape::Box({0, 0, 4.5f}, {0.2f, 0.2f, 0.2f}), allLayers, QueryTriggers::Ignore, {capsule}},
        {WorldShape::Box({0, 0, 4.5f}, {0.2f, 0.2f, 0.2f}), 1u, QueryTriggers::Ignore, {}},
        {WorldShape::Box({1.4f, 1.4f, 0}, {0.3f, 0.3f, 0.3f}), allLayers, QueryTriggers::Ignore, {}},
        {WorldShape::Box({0, 0, 0}, {10, 1, 10}),
         allLayers,
         QueryTriggers::Collide,
         {box, ball, capsule, volume}},
        {WorldShape::Capsule({-1, 0, -3}, {4, 0, -3}, 0.1f), allLayers, QueryTriggers::Collide, {volume}},
        {WorldShape::Capsule({-1, 0, -3}, {4, 0, -3}, 0.1f), allLayers, QueryTriggers::Ignore, {}},
    };
    for (const auto& [query, mask, triggers, expected] : cases) {
        std::size_t count = world.Overlap(query, found, mask, triggers);
        // Comparing whole vectors checks the order as well as the count.
        EXPECT_EQ(std::vector<BodyId>(found, found + count), expected)
            << query.center.x << " " << query.center.z;
        // The yes-or-no query must agree with the listing under the same mask and trigger choice.
        EXPECT_EQ(world.CheckOverlap(query, mask, triggers), !expected.empty());
    }
}

TEST(Overlap, FollowsAMovedBody) {
    PhysicsWorld world;
    BodyId ball = world.AddBody(WorldShape::Sphere({0, 0, 0}, 1), 0);
    EXPECT_TRUE(world.CheckOverlap(WorldShape::Sphere({0, 0, 0}, 0.1f)));
    // The id stays valid while its shape is replaced. Later queries must miss the old place and
    // find the new one, where the spheres reach 1 + 0.6 = 1.6 across a distance of 1.5.
    world.SetShape(ball, WorldShape::Sphere({50, 0, 0}, 1));
    EXPECT_FALSE(world.CheckOverlap(WorldShape::Sphere({0, 0, 0}, 0.1f)));
    EXPECT_TRUE(world.CheckOverlap(WorldShape::Sphere({50, 0, 1.5f}, 0.6f)));
    EXPECT_TRUE(world.Raycast({50, 0, -10}, forward, 20));
    world.RemoveBody(ball);
    EXPECT_FALSE(world.Raycast({50, 0, -10}, forward, 20));
}

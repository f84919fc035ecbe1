/*
 * Drives the physics world directly, without nodes: static boxes and upright capsules are added as
 * bodies, then swept by a displacement, and the flags, hits and final pose are checked against
 * distances worked out by hand. A character's move changes its body in the world, so successive
 * calls build on each other and their order matters. The last part steps a falling sphere, whose
 * velocity and sleep live in a state the caller keeps between steps.
 */
#include "engine/physics/world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

using namespace engine;

namespace {

// The gap a sweep keeps between the capsule and what stops it. Expected stopping places are
// therefore the surface, less the radius, less this.
constexpr float skin = 0.02f;

// The capsule's segment is the height less both round ends: height 2 and radius 0.5 give a half
// segment of 0.5 around a centre 1 above the feet. If the radius reaches half the height, the
// segment is clamped to zero and the shape is a sphere.
WorldShape Upright(glm::vec3 feet, float radius, float height = 2) {
    float half = std::max(0.0f, height * 0.5f - radius);
    glm::vec3 center = feet + glm::vec3(0, height * 0.5f, 0);
    return WorldShape::Capsule(center - glm::vec3(0, half, 0), center + glm::vec3(0, half, 0), radius);
}

// Takes off half the default height of 2, so it holds only for capsules made without another
// height.
glm::vec3 Feet(const PhysicsWorld& world, BodyId body) {
    return world.Shape(body).center - glm::vec3(0, 1, 0);
}

}  // namespace

TEST(CharacterSweep, SlidesAlongAWallAndReportsIt) {
    PhysicsWorld world;
    // The wall's near face is at z = 3 - 0.5 = 2.5, so a capsule of radius 0.5 comes to rest at
    // 2.5 - 0.5 - 0.02 = 1.98.
    BodyId wall = world.AddBody(WorldShape::Box({0, 1, 3}, {10, 1, 0.5f}), 0);
    BodyId hero = world.AddBody(Upright({0, 0, 0}, 0.5f), 0);
    ControllerHit hits[4];
    CharacterMove move = world.MoveCharacter(hero, {4, 0, 4}, skin, hits);
    EXPECT_EQ(move.flags, CollisionFlags::Sides);
    ASSERT_EQ(move.hitCount, 1u);
    EXPECT_EQ(hits[0].body, wall);
    // The normal points from the wall back at the character, against its forward motion.
    EXPECT_NEAR(hits[0].normal.z, -1, 1e-5f);
    EXPECT_NEAR(hits[0].point.z, 2.5f, 1e-4f);
    // The length of the whole requested move, sqrt(16 + 16), not of the part that was travelled
    // before the hit.
    EXPECT_NEAR(hits[0].moveLength, std::sqrt(32.0f), 1e-5f);
    glm::vec3 feet = Feet(world, hero);
    EXPECT_NEAR(feet.z, 2.5f - 0.5f - skin, 1e-4f) << "stops a skin away from the wall";
    EXPECT_NEAR(feet.x, 4, 1e-4f) << "keeps what runs along the wall";
    EXPECT_NEAR(move.displacement.x, 4, 1e-4f);

    CharacterMove away = world.MoveCharacter(hero, {0, 0, -1}, skin, hits);
    EXPECT_EQ(away.flags, CollisionFlags::None) << "leaving a wall it touches is free";
    EXPECT_NEAR(Feet(world, hero).z, 2.5f - 0.5f - skin - 1, 1e-4f);
}

TEST(CharacterSweep, StopsInACornerInsteadOfSlippingThrough) {
    PhysicsWorld world;
    world.AddBody(WorldShape::Box({0, 1, 3}, {10, 1, 0.5f}), 0);
    world.AddBody(WorldShape::Box({3, 1, 0}, {0.5f, 1, 10}), 0);
    BodyId hero = world.AddBody(Upright({0, 0, 0}, 0.5f), 0);
    // Unhindered, the steps would add up to 14 in x and 10 in z, far beyond both walls. Repeating
    // them shows that sliding along one wall does not creep into the other, frame by frame. The
    // empty hit list shows that a caller may ask for no hits.
    for (int frame = 0; frame < 20; ++frame)
        world.MoveCharacter(hero, {0.7f, 0, 0.5f}, skin, {});
    glm::vec3 feet = Feet(world, hero);
    EXPECT_NEAR(feet.x, 2.5f - 0.5f - skin, 1e-3f);
    EXPECT_NEAR(feet.z, 2.5f - 0.5f - skin, 1e-3f);
}

TEST(CharacterSweep, FloorAndCeilingSetTheirFlags) {
    PhysicsWorld world;
    world.AddBody(WorldShape::Box({0, -0.5f, 0}, {10, 0.5f, 10}), 0);
    // The underside is at y = 3 and the character is 2 tall, so it has less than 1 of headroom and
    // the upward move of 5 must be cut short.
    world.AddBody(WorldShape::Box({0, 3.5f, 0}, {10, 0.5f, 10}), 0);
    BodyId hero = world.AddBody(Upright({0, 0.5f, 0}, 0.5f), 0);
    EXPECT_EQ(world.MoveCharacter(hero, {0, -2, 0}, skin, {}).flags, CollisionFlags::Below);
    EXPECT_NEAR(Feet(world, hero).y, skin, 1e-4f);
    // The last move left it a skin above the floor, so a level move runs parallel to the floor and
    // does not count as a hit.
    EXPECT_EQ(world.MoveCharacter(hero, {1, 0, 0}, skin, {}).flags, CollisionFlags::None)
        << "walks on the floor";
    EXPECT_EQ(world.MoveCharacter(hero, {0, 5, 0}, skin, {}).flags, CollisionFlags::Above);
    EXPECT_EQ(world.MoveCharacter(hero, {0, 0, 0}, skin, {}).displacement, glm::vec3(0)) << "no gravity";
}

TEST(CharacterSweep, BlocksOtherCharactersAndAllowsRadiusZero) {
    PhysicsWorld world;
    BodyId wall = world.AddBody(WorldShape::Box({0, 1, 10}, {10, 1, 0.5f}), 0);
    BodyId a = world.AddBody(Upright({0, 0, 0}, 0.5f), 0);
    BodyId b = world.AddBody(Upright({0, 0, 3}, 0.5f), 0);
    ControllerHit hits[2];
    CharacterMove move = world.MoveCharacter(a, {0, 0, 5}, skin, hits);
    EXPECT_EQ(hits[0].body, b);
    EXPECT_EQ(move.flags, CollisionFlags::Sides);
    // Two radii of 0.5 plus the skin keep the centres 1.02 apart, so it stops at 1.98.
    EXPECT_NEAR(Feet(world, a).z, 3 - 1 - skin, 1e-4f);
    EXPECT_EQ(Feet(world, b), glm::vec3(0, 0, 3)) << "pushes nobody";

    // With radius 0 the capsule is a bare vertical segment. At x = 5 it passes the two other
    // characters and meets only the wall, whose face is at 9.5.
    BodyId thin = world.AddBody(Upright({5, 0, 0}, 0), 0);
    CharacterMove thinMove = world.MoveCharacter(thin, {0, 0, 20}, skin, hits);
    EXPECT_EQ(hits[0].body, wall);
    EXPECT_EQ(thinMove.flags, CollisionFlags::Sides);
    EXPECT_NEAR(Feet(world, thin).z, 9.5f - skin, 1e-4f);
}

TEST(CharacterSweep, ABodyThrownPastEveryScaleLeavesTheOthersAsTheyWere) {
    // A body whose place went wrong is kept, moved and removed without harm, and walls still stop a
    // character; a place that is no number is refused outright.
    PhysicsWorld world;
    BodyId wall = world.AddBody(WorldShape::Box({0, 1, 3}, {10, 1, 0.5f}), 0);
    BodyId lost = world.AddBody(WorldShape::Box({1e30f, 1, -1e30f}, {1, 1, 1}), 0);
    BodyId hero = world.AddBody(Upright({0, 0, 0}, 0.5f), 0);
    ControllerHit hits[2];
    // The first box reaches to 3e38 + 3e38 in x, which overflows to infinity. The last is an
    // ordinary place again, behind the hero and out of its path, so the way back from nowhere is
    // covered as well.
    for (const WorldShape& nowhere :
         {WorldShape::Box({3e38f, 1, 0}, {3e38f, 1, 3e38f}), Upright({-1e38f, 0, 1e38f}, 0.5f),
          WorldShape::Box({0, 1, -20}, {1, 1, 1})}) {
        world.SetShape(lost, nowhere);
        world.MoveCharacter(hero, {0, 0, 4}, skin, hits);
        EXPECT_EQ(hits[0].body, wall);
        EXPECT_NEAR(Feet(world, hero).z, 2.5f - 0.5f - skin, 1e-4f);
        // Brings the hero from 1.98 back to -0.02, so that the next round has to travel to the
        // wall again.
        world.MoveCharacter(hero, {0, 0, -2}, skin, hits);
    }
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_ANY_THROW(world.SetShape(lost, WorldShape::Box({nan, 1, nan}, {1, 1, 1})));
    world.RemoveBody(lost);
    EXPECT_EQ(world.MoveCharacter(hero, {0, 0, 4}, skin, hits).flags, CollisionFlags::Sides);
}

TEST(CharacterSweep, LayersThatDoNotCollideLetItPass) {
    PhysicsWorld world;
    // Must stand before the sweep: layer 0 is the hero's, layer 4 the first wall's. The second
    // wall shares the hero's layer and lets it through only because it is added as a trigger.
    world.layers.SetCollides(0, 4, false);
    world.AddBody(WorldShape::Box({0, 1, 3}, {10, 1, 0.5f}), 4);
    world.AddBody(WorldShape::Box({0, 1, 6}, {10, 1, 0.5f}), 0, true);
    BodyId hero = world.AddBody(Upright({0, 0, 0}, 0.5f), 0);
    EXPECT_EQ(world.MoveCharacter(hero, {0, 0, 8}, skin, {}).flags, CollisionFlags::None)
        << "neither a layer it does not collide with nor a trigger stops it";
}

TEST(CharacterSweep, ClimbsOutOfAnOverlapWithoutEnteringAWall) {
    PhysicsWorld world;
    world.AddBody(WorldShape::Box({-1.5f, 1, 0}, {0.5f, 1, 10}), 0);
    BodyId resting = world.AddBody(Upright({0, 0, 0}, 0.5f), 0);
    // The wall's face is at x = -1, so this one can go only 0.2 further left before touching it.
    // Its centre is 0.3 from the other's and has to end up 1 away, so it cannot get free by
    // backing straight off.
    BodyId dropped = world.AddBody(Upright({-0.3f, 0, 0}, 0.5f), 0);  // spawned onto the other
    // A move of zero still resolves overlaps; the calls below rely on this to part the two without
    // pushing them.
    world.MoveCharacter(dropped, {0, 0, 0}, skin, {});
    glm::vec3 feet = Feet(world, dropped);
    EXPECT_GE(feet.x, -1 + 0.5f - 1e-4f) << "not into the wall";
    world.MoveCharacter(resting, {0.01f, 0, 0}, skin, {});
    // Both take turns, because one move changes only the body it is called for. Parting may take
    // more than one frame.
    for (int frame = 0; frame < 3; ++frame) {
        world.MoveCharacter(dropped, {0, 0, 0}, skin, {});
        world.MoveCharacter(resting, {0, 0, 0}, skin, {});
    }
    float apart = glm::length(Feet(world, resting) - Feet(world, dropped));
    EXPECT_GT(apart, 1 - 1e-3f);

    // With equal centres there is no direction from one to the other to part along, so the sweep
    // has to choose one, and it must be level.
    BodyId twin = world.AddBody(Upright(Feet(world, resting), 0.5f), 0);  // on the very same spot
    for (int frame = 0; frame < 3; ++frame) {
        world.MoveCharacter(twin, {0, 0, 0}, skin, {});
        world.MoveCharacter(resting, {0, 0, 0}, skin, {});
    }
    glm::vec3 parted = Feet(world, twin) - Feet(world, resting);
    EXPECT_NEAR(parted.y, 0, 1e-6f) << "parted sideways, not stacked";
    EXPECT_GT(glm::length(parted), 1 - 1e-3f);
}

/// Moves a crowd into a corridor closed at its far end, every member pushing forward and a little
/// sideways at random, and checks now and then that no one left it through a wall and that no two
/// overlap. Returns where they ended.
std::vector<glm::vec3> PushCrowd(int count, int frames) {
    // The side walls' inner faces lie at z = -4 and 4 and the end wall's at x = 40. The walls
    // start at x = -1 and the near end is open.
    constexpr float radius = 0.4f, halfWidth = 4, length = 40;
    PhysicsWorld world;
    world.AddBody(WorldShape::Box({length / 2, 1, -halfWidth - 0.5f}, {length / 2 + 1, 1, 0.5f}), 0);
    world.AddBody(WorldShape::Box({length / 2, 1, halfWidth + 0.5f}, {length / 2 + 1, 1, 0.5f}), 0);
    world.AddBody(WorldShape::Box({length + 0.5f, 1, 0}, {0.5f, 1, halfWidth + 1}), 0);
    std::vector<BodyId> crowd;
    // Rows of eight, 0.9 apart along the corridor and 1 apart across it. That is more than the
    // diameter of 0.8, so nobody starts in an overlap. 300 members fill 38 rows, the front one at
    // x = 33.3.
    for (int i = 0; i < count; ++i)
        crowd.push_back(world.AddBody(Upright({(i / 8) * 0.9f, 0, -3.5f + (i % 8) * 1.0f}, radius), 0));
    // A small generator of its own keeps the input identical on every run. Unsigned arithmetic
    // wraps by definition, and the top 24 bits fit a float exactly, so the result lies from -0.5
    // up to but not including 0.5.
    std::uint32_t seed = 12345;
    auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        return float(seed >> 8) / float(1 << 24) - 0.5f;
    };
    for (int frame = 0; frame < frames; ++frame) {
        for (BodyId body : crowd) {
            float sideways = next();
            world.MoveCharacter(body, glm::vec3(0.12f, 0, sideways * 0.2f), skin, {});
        }
        // Checks at frames 19, 39 and so on, since comparing all pairs is costly: 300 members make
        // 44850.
        if (frame % 20 != 19) continue;
        for (int i = 0; i < count; ++i) {
            glm::vec3 p = world.Shape(crowd[i]).center;
            // The limit leaves out the skin: a crowd may squeeze into that gap, but not into the
            // wall.
            EXPECT_LE(std::abs(p.z), halfWidth - radius + 1e-4f) << i << " left through a side wall";
            EXPECT_LE(p.x, length - radius + 1e-4f) << i << " left through the end wall";
            for (int j = i + 1; j < count; ++j) {
                glm::vec3 q = world.Shape(crowd[j]).center;
                float apart = glm::length(glm::vec2(p.x - q.x, p.z - q.z));
                EXPECT_GE(apart, 2 * radius - 1e-4f) << i << " and " << j << " overlap at frame " << frame;
            }
        }
        // One bad check can already report many pairs, so the run stops there.
        if (testing::Test::HasFailure()) break;
    }
    std::vector<glm::vec3> ends;
    for (BodyId body : crowd)
        ends.push_back(world.Shape(body).center);
    return ends;
}

TEST(CharacterSweep, ACrowdInACorridorNeverPassesThroughWallsOrEachOther) {
    std::vector<glm::vec3> ends = PushCrowd(300, 150);
    float front = 0;
    for (glm::vec3 end : ends)
        front = std::max(front, end.x);
    // The front row starts at 33.3 and pushes for 150 * 0.12 = 18, enough to reach the end. A
    // centre can get no further than 39.6.
    EXPECT_GT(front, 40 - 1) << "the crowd was pressed against the far end";
}

TEST(CharacterSweep, TheSameInputGivesTheSamePosesBitForBit) {
    std::vector<glm::vec3> first = PushCrowd(80, 60), second = PushCrowd(80, 60);
    ASSERT_EQ(first.size(), second.size());
    // Comparing bytes is stricter than comparing floats: 0 and -0 would differ. The sizes are
    // asserted first because the length is taken from the first list alone.
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(glm::vec3)), 0);
}

TEST(FallingStep, BouncesThenFallsAsleepOnTheFloor) {
    PhysicsWorld world;
    world.AddBody(WorldShape::Box({0, -0.5f, 0}, {10, 0.5f, 10}), 0);
    BodyId ball = world.AddBody(WorldShape::Sphere({0, 3, 0}, 0.25f), 0);
    FallingState state;
    // The ball drops 2.75 before touching and lands at about 7.3 per second, so half of that comes
    // back on the first bounce, well above the 1 per second looked for below.
    state.bounciness = 0.5f;
    bool bounced = false;
    int frames = 0;
    for (; frames < 600 && !state.asleep; ++frames) {
        world.StepFalling(ball, state, {0, -9.81f, 0}, 1.0f / 60);
        if (state.velocity.y > 1) bounced = true;
        // The centre may not come nearer to the floor than the radius, in any frame and not just
        // at the end.
        ASSERT_GE(world.Shape(ball).center.y, 0.25f - 1e-4f) << "never sinks into the floor";
    }
    EXPECT_TRUE(bounced);
    EXPECT_TRUE(state.asleep);
    EXPECT_LT(frames, 600);
    EXPECT_NEAR(world.Shape(ball).center.y, 0.25f, 0.01f);
    glm::vec3 rest = world.Shape(ball).center;
    // Gravity is still passed in, but a sleeping state must leave the pose exactly equal, hence no
    // tolerance below.
    world.StepFalling(ball, state, {0, -9.81f, 0}, 1.0f / 60);
    EXPECT_EQ(world.Shape(ball).center, rest) << "asleep, it stays put";
}

// Collision and character movement: our sweep and slide beside Bullet's own controller.
#include "engine/physics/bullet.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/world.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"

#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Weverything"
#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletDynamics/Character/btKinematicCharacterController.h>
#pragma clang diagnostic pop

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace engine;

namespace {

// Times 300 upright capsules walking and single rays cast through a walled stage. Seeded or
// grid-computed starts feed either a scene of character controllers, a bare physics world for the
// rays, or a Bullet collision world with its own kinematic controllers. The two packed-crowd runs
// share start positions, floor size, step length and 240 untimed warm-up steps, so their times can
// be compared; changing one of these on one side only breaks that. World building stays outside
// the timed loops.
constexpr int crowdSize = 300;
constexpr float radius = 0.4f, height = 1.8f, speed = 3, frame = 1.0f / 60;

/// A small deterministic source, so that every run walks the same crowd.
struct Dice {
    std::uint32_t seed = 7;
    float Next() {
        seed = seed * 1664525u + 1013904223u;
        // Dropping the low 8 bits leaves 24, which a float holds exactly, so the result is at
        // least 0 and stays below 1.
        return float(seed >> 8) / float(1 << 24);
    }
};

WorldShape Upright(glm::vec3 feet) {
    // Half the distance between the cap centres: 0.9 - 0.4 = 0.5. With feet at y = 0 the centres
    // lie at 0.4 and 1.4, and the capsule spans 0 to 1.8.
    float half = height * 0.5f - radius;
    glm::vec3 center = feet + glm::vec3(0, height * 0.5f, 0);
    return WorldShape::Capsule(center - glm::vec3(0, half, 0), center + glm::vec3(0, half, 0), radius);
}

/// The boxes of a stage: a floor and, on a grid of 10 m tiles, a wall piece on two sides of each.
std::vector<WorldShape> StageBoxes(int tiles) {
    std::vector<WorldShape> boxes;
    float half = tiles * 5.0f;
    // Boxes take a centre and half extents, so the floor's top is at y = 0. Ten tiles give half =
    // 50 and a floor reaching 55 m each way, 5 m past the grid.
    boxes.push_back(WorldShape::Box({0, -0.5f, 0}, {half + 5, 0.5f, half + 5}));
    for (int x = 0; x < tiles; ++x)
        for (int z = 0; z < tiles; ++z) {
            glm::vec3 corner(-half + x * 10.0f, 0, -half + z * 10.0f);
            // Measured from the tile's corner, this piece covers x 0 to 6 and the next one z 4 to
            // 8. Both are 3 m high and 0.5 m thick, and the gaps between them let walkers and rays
            // through.
            boxes.push_back(WorldShape::Box(corner + glm::vec3(3, 1.5f, 0), {3, 1.5f, 0.25f}));
            boxes.push_back(WorldShape::Box(corner + glm::vec3(0, 1.5f, 6), {0.25f, 1.5f, 2}));
        }
    return boxes;
}

/// The crowd starts in a block and every member walks to the middle, where it packs tight.
std::vector<glm::vec3> CrowdStarts() {
    std::vector<glm::vec3> starts;
    // Rows of 20 make 15 rows, from (-12, -9) to (10.8, 7.8). The 1.2 m spacing exceeds the 0.8 m
    // capsule diameter, so nobody overlaps at the start.
    for (int i = 0; i < crowdSize; ++i)
        starts.push_back({-12 + (i % 20) * 1.2f, 0, -9 + (i / 20) * 1.2f});
    return starts;
}

glm::vec3 TowardsMiddle(glm::vec3 feet) {
    glm::vec3 way(-feet.x, 0, -feet.z);
    float length = glm::length(way);
    // One step is 3 / 60 = 0.05 m, so stopping within that distance prevents overshooting the
    // middle and dividing by zero. Feet at (3, 0, 4) give (0.03, 0, 0.04).
    return length > 0.05f ? way / length * (speed * frame) : glm::vec3(0);
}

/// A stage of walls with a crowd standing on it, for the queries.
struct StageWithCrowd {
    PhysicsWorld world;
    std::vector<BodyId> members;

    explicit StageWithCrowd(const std::vector<WorldShape>& boxes, const std::vector<glm::vec3>& starts) {
        for (const auto& box : boxes)
            world.AddBody(box, 0);
        // The 1 cm lift keeps the capsules from starting in contact with the floor.
        for (glm::vec3 start : starts)
            members.push_back(world.AddBody(Upright(start + glm::vec3(0, 0.01f, 0)), 0));
    }
};

/// The crowd as the game has it: character controllers on nodes in a scene.
struct SceneCrowd {
    Application app;
    std::vector<Ref<CharacterController>> members;

    SceneCrowd(const std::vector<WorldShape>& boxes, const std::vector<glm::vec3>& starts) {
        for (const auto& box : boxes) {
            auto node = app.ActiveScene().CreateNode("wall");
            node->SetLocalPose(box.center, box.rotation);
            node->AddComponent<BoxCollider>()->SetSize(box.halfExtents * 2.0f);
        }
        for (glm::vec3 start : starts) {
            auto node = app.ActiveScene().CreateNode("walker");
            node->SetLocalPosition(start + glm::vec3(0, 0.01f, 0));
            auto controller = node->AddComponent<CharacterController>();
            controller->SetRadius(radius);
            controller->SetHeight(height);
            // Raising the centre by half the height puts the node's origin at the feet, which is
            // what the step function passes to TowardsMiddle.
            controller->SetCenter({0, height * 0.5f, 0});
            members.push_back(controller);
        }
    }
};

void CrowdInOneGroup(benchmark::State& state) {
    SceneCrowd crowd({WorldShape::Box({0, -0.5f, 0}, {60, 0.5f, 60})}, CrowdStarts());
    auto step = [&] {
        for (const auto& member : crowd.members)
            member->Move(TowardsMiddle(member->Owner().WorldPosition()));
    };
    // 240 steps cover at most 12 m each, so timing begins with the crowd already pressed together
    // instead of still walking in.
    for (int warm = 0; warm < 240; ++warm)
        step();
    for (auto _ : state)
        step();
}

void CrowdSpread(benchmark::State& state) {
    Dice dice;
    std::vector<glm::vec3> starts, headings;
    for (int i = 0; i < crowdSize; ++i) {
        // Braced arguments are evaluated left to right, so x is drawn before z and the layout
        // stays the same from run to run.
        starts.push_back({-48 + dice.Next() * 96, 0, -48 + dice.Next() * 96});
        float angle = dice.Next() * 6.2831853f;
        headings.push_back(glm::vec3(std::cos(angle), 0, std::sin(angle)) * (speed * frame));
    }
    SceneCrowd crowd(StageBoxes(10), starts);
    for (auto _ : state) {
        // Headings outlast the iteration: a walker that touches something sideways turns round for
        // its next move, which keeps the crowd moving instead of pushing against walls.
        for (int i = 0; i < crowdSize; ++i)
            if (Has(crowd.members[i]->Move(headings[i]), CollisionFlags::Sides)) headings[i] = -headings[i];
    }
}

void RaycastAcrossAStage(benchmark::State& state) {
    Dice dice;
    std::vector<glm::vec3> starts;
    for (int i = 0; i < crowdSize; ++i)
        starts.push_back({-48 + dice.Next() * 96, 0, -48 + dice.Next() * 96});
    StageWithCrowd crowd(StageBoxes(10), starts);
    struct Ray {
        glm::vec3 origin, direction;
    };
    // Rays are drawn beforehand to keep random numbers and trigonometry out of the timing. They
    // run level at y = 1, low enough to meet both the 3 m walls and the 1.8 m capsules.
    std::vector<Ray> rays;
    for (int i = 0; i < 1024; ++i) {
        float angle = dice.Next() * 6.2831853f;
        rays.push_back(
            {{-45 + dice.Next() * 90, 1, -45 + dice.Next() * 90}, {std::cos(angle), 0, std::sin(angle)}});
    }
    std::size_t next = 0, hits = 0;
    for (auto _ : state) {
        // The mask works as a modulo only because the ray count is a power of two: index 1024
        // wraps to 0.
        const Ray& ray = rays[next++ & 1023];
        auto hit = crowd.world.Raycast(ray.origin, ray.direction, 20);
        hits += hit.has_value();
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit share"] = double(hits) / double(state.iterations());
}

/// The same crowd as `Crowd/300`, moved by Bullet's kinematic character controller.
void CrowdWithBulletController(benchmark::State& state) {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btGhostPairCallback ghostPairs;
    // Ghost objects learn of their overlaps through this callback, so it has to be set before any
    // of them joins the world.
    broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&ghostPairs);
    btCollisionWorld world(&dispatcher, &broadphase, &configuration);

    btBoxShape floorShape(btVector3(60, 0.5f, 60));
    btCollisionObject floor;
    floor.setCollisionShape(&floorShape);
    floor.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
    world.addCollisionObject(&floor, btBroadphaseProxy::StaticFilter,
                             btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);

    // Bullet's capsule height excludes the caps: 1.8 - 0.8 = 1.0. All ghosts share this one shape,
    // which Bullet does not own, so it must outlive them.
    btCapsuleShape capsule(radius, height - 2 * radius);
    std::vector<std::unique_ptr<btPairCachingGhostObject>> ghosts;
    std::vector<std::unique_ptr<btKinematicCharacterController>> controllers;
    for (glm::vec3 start : CrowdStarts()) {
        auto ghost = std::make_unique<btPairCachingGhostObject>();
        ghost->setCollisionShape(&capsule);
        ghost->setCollisionFlags(btCollisionObject::CF_CHARACTER_OBJECT);
        ghost->setWorldTransform(btTransform(btQuaternion::getIdentity(),
                                             ToBullet(start + glm::vec3(0, height * 0.5f + 0.01f, 0))));
        world.addCollisionObject(ghost.get(), btBroadphaseProxy::CharacterFilter,
                                 btBroadphaseProxy::AllFilter);
        auto controller = std::make_unique<btKinematicCharacterController>(ghost.get(), &capsule, 0.35f,
                                                                           btVector3(0, 1, 0));
        // Without gravity the walkers are driven by their horizontal steps alone, like the scene's
        // controllers, whose moves have no vertical part.
        controller->setGravity(btVector3(0, 0, 0));
        ghosts.push_back(std::move(ghost));
        controllers.push_back(std::move(controller));
    }
    auto step = [&] {
        // A plain collision world has no simulation step to drive the controllers, so the pairs
        // are refreshed here and each controller is updated by hand.
        world.computeOverlappingPairs();
        for (std::size_t i = 0; i < controllers.size(); ++i) {
            glm::vec3 feet =
                FromBullet(ghosts[i]->getWorldTransform().getOrigin()) - glm::vec3(0, height * 0.5f, 0);
            // Bullet expects a displacement per step here, not a velocity, so the 0.05 m vector
            // fits as it is.
            controllers[i]->setWalkDirection(ToBullet(TowardsMiddle(feet)));
            controllers[i]->updateAction(&world, frame);
        }
    };
    for (int warm = 0; warm < 240; ++warm)
        step();
    for (auto _ : state)
        step();
    // The ghosts and the floor are declared after the world and so destroyed before it. Removing
    // them first keeps the world's destructor from reaching dead objects.
    for (auto& ghost : ghosts)
        world.removeCollisionObject(ghost.get());
    world.removeCollisionObject(&floor);
}

}  // namespace

BENCHMARK(CrowdInOneGroup)->Name("Crowd/300")->Unit(benchmark::kMillisecond);
BENCHMARK(CrowdSpread)->Name("Crowd/300Spread")->Unit(benchmark::kMillisecond);
// An iteration here is a single ray, hence microseconds; in the crowd runs it moves all 300
// members.
BENCHMARK(RaycastAcrossAStage)->Name("Raycast/20m")->Unit(benchmark::kMicrosecond);
BENCHMARK(CrowdWithBulletController)->Name("Crowd/300Bullet")->Unit(benchmark::kMillisecond);

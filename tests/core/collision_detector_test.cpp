/*
 * A ray probe is checked once against a wall and once against empty space, by way of the three
 * results it stores on itself: length, end point and node hit.
 */
#include "core/collision_detector.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(CollisionDetector, TheProbeKeepsWhatItMetFirstOrItsWholeLength) {
    engine::Application app;
    auto& scene = app.ActiveScene();
    auto wall = scene.CreateNode("wall");
    wall->SetWorldPosition({0, 0, 5});
    wall->AddComponent<engine::BoxCollider>();
    auto probe = scene.CreateNode("probe")->AddComponent<CollisionDetector>();
    // No frame is stepped here, so the wall's placement is handed to the physics explicitly before
    // the first ray.
    engine::Physics::SyncTransforms();
    probe->Probe();
    // The wall's centre is at z = 5 and its default box is one unit deep, so the near face is at
    // 4.5.
    EXPECT_NEAR(probe->RayLength, 4.5f, 0.01f);
    EXPECT_NEAR(probe->HitPosition.z, 4.5f, 0.01f);
    EXPECT_EQ(probe->FirstHit, wall);
    // Turned away, it meets nothing and reaches its full length.
    probe->Owner().SetWorldRotation(glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0)));
    probe->Probe();
    EXPECT_FLOAT_EQ(probe->RayLength, 10);
    // After the half turn about the y axis the ray runs towards negative z for its full 10 units.
    EXPECT_NEAR(probe->HitPosition.z, -10, 0.01f);
    EXPECT_FALSE(probe->FirstHit);
}

}  // namespace
}  // namespace game

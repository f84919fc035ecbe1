/*
 * Drives a single pickup through tossing, hitting a wall, landing and cooling down, without a pool
 * around it. The arena performs the pool's calls itself and then advances the scene and the pickup
 * together, and a small subclass counts how often the cooled-down hook fires.
 */
#include "effects/pickups/pickup_object.h"

#include "engine/content/type_info.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"

#include <gtest/gtest.h>

namespace game {
namespace {

/// A pickup that counts how often it landed or cooled down.
class CountingPickup : public PickupObject {
public:
    int cooledDown = 0;

protected:
    void OnCooledDown() override { ++cooledDown; }
};
ENGINE_REGISTER(CountingPickup, PickupObject);

class PickupArena {
public:
    PickupArena() {
        auto node = app.ActiveScene().CreateNode("pickup");
        // The node is inactive while the component is added and initialised, and is switched on
        // only after PoolStart.
        node->SetActive(false);
        pickup = node->AddComponent<CountingPickup>();
        pickup->PoolInitialize();
        pickup->PoolStart();
        pickup->SetActive(true);
    }

    void Run(float seconds) {
        // Adding 0.5 rounds to the nearest frame, so a product just under 54 for 0.9 seconds is
        // not cut to 53.
        const int frames = static_cast<int>(seconds * 60 + 0.5f);
        for (int i = 0; i < frames; ++i) {
            app.Step(1.0 / 60);
            pickup->ForceUpdate();
        }
    }

    glm::vec3 Position() const { return pickup->Owner().WorldPosition(); }

    // Declared before the reference, so the application is destroyed after it.
    engine::Application app;
    engine::Ref<CountingPickup> pickup;
};

TEST(PickupObjects, ATossedPickupFallsLandsOnceAndLiesStill) {
    PickupArena arena;
    arena.pickup->Owner().SetWorldPosition({0, 1, 0});
    arena.pickup->Launch({2, 3, 0});
    arena.Run(0.3f);
    EXPECT_GT(arena.Position().y, 0.5f);
    EXPECT_EQ(arena.pickup->cooledDown, 0);
    arena.Run(2);
    EXPECT_NEAR(arena.Position().y, 0, 0.1f);
    // Taken once the pickup has landed; a further second must neither move it nor fire the hook
    // again.
    const float restingX = arena.Position().x;
    arena.Run(1);
    EXPECT_FLOAT_EQ(arena.Position().x, restingX);
    EXPECT_EQ(arena.pickup->cooledDown, 1);
    EXPECT_TRUE(arena.pickup->IsCooledDown());
}

TEST(PickupObjects, APickupThrownIntoAWallStopsInFrontOfItAndDropsThere) {
    PickupArena arena;
    auto wall = arena.app.ActiveScene().CreateNode("wall");
    wall->SetWorldPosition({0, 1, 2});
    wall->AddComponent<engine::BoxCollider>()->SetSize({6, 2, 0.5f});
    // Makes the physics side take over the wall's new position before the pickup flies.
    engine::Physics::SyncTransforms();
    arena.pickup->Owner().SetWorldPosition({0, 1.2f, 0});
    arena.pickup->Launch({0, 0, 12});
    arena.Run(2);
    // The wall is centred on z = 2 and 0.5 deep, so its front face is at 1.75.
    EXPECT_LT(arena.Position().z, 1.75f);
    EXPECT_GT(arena.Position().z, 1);
    EXPECT_NEAR(arena.Position().y, 0, 0.1f);
    EXPECT_EQ(arena.pickup->cooledDown, 1);
}

TEST(PickupObjects, ItCoolsDownForAboutASecondWhereverItIs) {
    PickupArena arena;
    EXPECT_GE(arena.pickup->Cooldown(), 1);
    EXPECT_LE(arena.pickup->Cooldown(), 1.3f);
    // Starting between 1 and 1.3, at least 0.1 is left after 0.9 seconds, and nothing after 1.4.
    arena.Run(0.9f);
    EXPECT_GT(arena.pickup->Cooldown(), 0);
    arena.Run(0.5f);
    EXPECT_LE(arena.pickup->Cooldown(), 0);
}

}  // namespace
}  // namespace game

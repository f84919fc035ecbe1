/*
 * Configures a fresh layer table and checks the shared masks, the collision pairs and the layer
 * names against it. Expected masks are built from layer names looked up in that table, so the test
 * depends on no fixed index.
 */
#include "core/physics_layers.h"

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(PhysicsLayers, MasksHoldTheirNamedLayers) {
    engine::LayerTable table;
    ConfigurePhysicsLayers(table);
    // One bit per layer index: index 3 gives 1u << 3 = 8.
    auto bit = [&](std::string_view name) { return static_cast<int32_t>(1u << table.IndexOf(name)); };
    const auto& masks = RuntimeConstants::Layers();
    EXPECT_EQ(masks.ProjectileCheck,
              bit("Default") | bit("GroundLayer") | bit("ActorLayer") | bit("Interactable"));
    EXPECT_EQ(masks.ClearShotCheck, bit("Default") | bit("GroundLayer") | bit("Interactable"));
    EXPECT_EQ(masks.ActorsScan, bit("ActorLayer"));
    EXPECT_EQ(masks.ActorMoveCheck, masks.ActorSpawnCheck);
    EXPECT_EQ(masks.PickupCheck,
              bit("Default") | bit("GroundLayer") | bit("ProjectileIgnore") | bit("ActorBlock"));
    EXPECT_EQ(masks.InteractablesScan, bit("Interactable"));
    // This one is a plain index and not a mask, so it is compared without the shift.
    EXPECT_EQ(masks.RagdollLayer, table.IndexOf("Ragdoll"));
    EXPECT_FALSE(table.Collides(table.IndexOf("Ragdoll"), table.IndexOf("ActorLayer")));
    EXPECT_TRUE(table.Collides(table.IndexOf("ActorLayer"), table.IndexOf("Default")));
    for (const auto& layer : GameLayers())
        EXPECT_EQ(table.Name(layer.index), layer.name);
}

}  // namespace
}  // namespace game

#pragma once
#include "engine/physics/layers.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace game {

/// One named collision layer of the game.
struct GameLayer {
    int index;
    std::string_view name;
};

/// The game's collision layers: names and numbers that content, the physics world and the masks
/// below all use.
std::span<const GameLayer> GameLayers();

/// Names the layers of a table and sets which of them collide with each other. The game fills the
/// application's table (`engine::PhysicsLayers::Table()`) with it at start-up.
void ConfigurePhysicsLayers(engine::LayerTable& layers);

/// The sets of layers that the game's rays, sphere casts and overlap tests ask for.
class RuntimeConstants {
public:
    struct LayerMasks {
        explicit LayerMasks(const engine::LayerTable& layers);
        int32_t ProjectileCheck;
        int32_t ClearShotCheck;
        int32_t ActorsScan;
        int32_t ActorMoveCheck;
        int32_t ActorFlyCheck;
        int32_t ActorSpawnCheck;
        int32_t PickupCheck;
        int32_t MagicCheck;
        int32_t GroundCheck;
        int32_t InteractablesScan;
        /// A layer index, not a mask: given to a dead actor's ragdoll colliders.
        int32_t RagdollLayer;
    };

    /// Built from the game's layers on first use.
    static const LayerMasks& Layers();
    static void SetLayers(const LayerMasks& masks);
};

}  // namespace game

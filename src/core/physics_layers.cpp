/*
 * Defines the game's collision layers, the pairs that ignore each other, and the masks that
 * queries use. The layer names tie these together: ConfigurePhysicsLayers writes names and pairs
 * into a table, and LayerMasks looks the same names up in a table to build its bits. The masks in
 * use sit in one shared slot, which Layers fills on demand and SetLayers overwrites.
 */
#include "core/physics_layers.h"

#include <optional>

namespace game {
namespace {

// Numbers 6 and 7 are skipped, so a layer's position in this array is not always its index.
constexpr GameLayer layers[] = {
    {0, "Default"},           {1, "TransparentFX"}, {2, "Ignore Raycast"},
    {3, "IgnoreCollision"},   {4, "Water"},         {5, "UI"},
    {8, "GroundLayer"},       {9, "ActorLayer"},    {10, "Interactable"},
    {11, "ProjectileIgnore"}, {12, "ActorBlock"},   {13, "Ragdoll"},
    {14, "Pickup"},           {15, "Trigger"},
};

/// Pairs of layers that never touch: everything else collides.
constexpr std::string_view apart[][2] = {
    {"Ragdoll", "ActorLayer"},
    {"Ragdoll", "Interactable"},
    {"Ragdoll", "ActorBlock"},
    {"Ragdoll", "ProjectileIgnore"},
    {"Ragdoll", "Pickup"},
    {"Ragdoll", "Ragdoll"},
    {"UI", "Default"},
    {"UI", "GroundLayer"},
    {"UI", "ActorLayer"},
    {"Pickup", "ActorBlock"},
    {"Pickup", "Pickup"},
    {"Trigger", "Trigger"},
    {"Ignore Raycast", "UI"},
    {"TransparentFX", "ActorLayer"},
    {"IgnoreCollision", "ActorLayer"},
};

// Empty until Layers or SetLayers first fills it.
std::optional<RuntimeConstants::LayerMasks>& Current() {
    static std::optional<RuntimeConstants::LayerMasks> masks;
    return masks;
}

int32_t Mask(const engine::LayerTable& names, std::initializer_list<std::string_view> layerNames) {
    return static_cast<int32_t>(
        names.MaskOf(std::span<const std::string_view>(layerNames.begin(), layerNames.size())));
}

}  // namespace

std::span<const GameLayer> GameLayers() {
    return layers;
}

void ConfigurePhysicsLayers(engine::LayerTable& physics) {
    for (const auto& layer : layers)
        physics.Define(layer.index, std::string(layer.name));
    // Runs after all layers are named, since the pairs are resolved by name. A pair with a
    // negative index on either side is left out.
    for (const auto& pair : apart) {
        int a = physics.IndexOf(pair[0]);
        int b = physics.IndexOf(pair[1]);
        if (a >= 0 && b >= 0) physics.SetCollides(a, b, false);
    }
}

// The table must already hold the layer names, because each mask is worked out here once and does
// not follow later changes to the table.
RuntimeConstants::LayerMasks::LayerMasks(const engine::LayerTable& names)
    : ProjectileCheck(Mask(names, {"Default", "GroundLayer", "ActorLayer", "Interactable"})),
      ClearShotCheck(Mask(names, {"Default", "GroundLayer", "Interactable"})),
      ActorsScan(Mask(names, {"ActorLayer"})),
      ActorMoveCheck(Mask(names, {"Default", "Interactable", "ProjectileIgnore", "ActorBlock"})),
      ActorFlyCheck(Mask(names, {"Default", "Interactable", "ActorBlock"})),
      ActorSpawnCheck(Mask(names, {"Default", "Interactable", "ProjectileIgnore", "ActorBlock"})),
      PickupCheck(Mask(names, {"Default", "GroundLayer", "ProjectileIgnore", "ActorBlock"})),
      MagicCheck(Mask(names, {"Default", "GroundLayer"})),
      GroundCheck(Mask(names, {"GroundLayer"})),
      InteractablesScan(Mask(names, {"Interactable"})),
      RagdollLayer(names.IndexOf("Ragdoll")) {}

const RuntimeConstants::LayerMasks& RuntimeConstants::Layers() {
    auto& masks = Current();
    if (!masks) {
        // Uses a table of its own, so the masks do not depend on whether the application's table
        // has been filled yet.
        engine::LayerTable physics;
        ConfigurePhysicsLayers(physics);
        masks.emplace(physics);
    }
    return *masks;
}

// Called before the first use of Layers, this keeps the default masks from being built. Called
// later, it assigns over the stored masks, so references already obtained from Layers see the new
// values.
void RuntimeConstants::SetLayers(const LayerMasks& replacement) {
    Current() = replacement;
}

}  // namespace game

/*
 * Keeps the names of 32 layers and a matrix of which pairs collide, one row of bits per layer.
 * PhysicsLayers has no state of its own and forwards to the table of the current PhysicsWorld.
 * Layer numbers pass CheckedLayer before they index a row or a name.
 */
#include "engine/physics/layers.h"

#include "engine/base/errors.h"
#include "engine/physics/world.h"

#include <fmt/format.h>

namespace engine {

int CheckedLayer(int layer) {
    if (layer < 0 || layer >= layerCount) throw IndexError(fmt::format("no collision layer {}", layer));
    return layer;
}

LayerTable::LayerTable() {
    matrix.fill(allLayers);
    names[0] = "Default";
}

void LayerTable::Define(int layer, std::string name) {
    CheckedLayer(layer);
    // Runs before the write, so a refused name leaves the table as it was. Giving a layer its own
    // name again is allowed.
    if (int existing = IndexOf(name); existing >= 0 && existing != layer)
        throw Error(fmt::format("collision layer \"{}\" is already layer {}", name, existing));
    names[layer] = std::move(name);
}

const std::string& LayerTable::Name(int layer) const {
    return names[CheckedLayer(layer)];
}

int LayerTable::IndexOf(std::string_view name) const {
    // Unnamed layers hold empty strings, and an empty name would match the first of them.
    if (name.empty()) return -1;
    for (int layer = 0; layer < layerCount; ++layer)
        if (names[layer] == name) return layer;
    return -1;
}

LayerMask LayerTable::MaskOf(std::span<const std::string_view> list) const {
    LayerMask mask = 0;
    for (std::string_view name : list)
        if (int layer = IndexOf(name); layer >= 0) mask |= LayerMask{1} << layer;
    return mask;
}

void LayerTable::SetCollides(int a, int b, bool collides) {
    // Both numbers are checked before either row changes.
    LayerMask bitA = LayerMask{1} << CheckedLayer(a), bitB = LayerMask{1} << CheckedLayer(b);
    // Writing both rows keeps the matrix symmetric: SetCollides(1, 3, false) clears bit 3 of row 1
    // and bit 1 of row 3.
    matrix[a] = collides ? matrix[a] | bitB : matrix[a] & ~bitB;
    matrix[b] = collides ? matrix[b] | bitA : matrix[b] & ~bitA;
}

bool LayerTable::Collides(int a, int b) const {
    return (matrix[CheckedLayer(a)] >> CheckedLayer(b)) & 1;
}

LayerMask LayerTable::CollisionMask(int layer) const {
    return matrix[CheckedLayer(layer)];
}

LayerTable& PhysicsLayers::Table() {
    return PhysicsWorld::Current().layers;
}
void PhysicsLayers::Define(int layer, std::string name) {
    Table().Define(layer, std::move(name));
}
const std::string& PhysicsLayers::LayerToName(int layer) {
    return Table().Name(layer);
}
int PhysicsLayers::NameToLayer(std::string_view name) {
    return Table().IndexOf(name);
}
LayerMask PhysicsLayers::GetMask(std::initializer_list<std::string_view> names) {
    return Table().MaskOf(std::span<const std::string_view>(names.begin(), names.size()));
}
LayerMask PhysicsLayers::GetMask(std::span<const std::string_view> names) {
    return Table().MaskOf(names);
}
void PhysicsLayers::SetCollides(int a, int b, bool collides) {
    Table().SetCollides(a, b, collides);
}
bool PhysicsLayers::Collides(int a, int b) {
    return Table().Collides(a, b);
}

}  // namespace engine

#pragma once
#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace engine {

/// A set of collision layers: bit i stands for layer i.
using LayerMask = std::uint32_t;
constexpr int layerCount = 32;
constexpr LayerMask allLayers = ~LayerMask{0};

/// The named collision layers and which of them collide with each other. Queries ask for layers by
/// mask and ignore the matrix; characters, falling bodies and triggers obey it. Every pair collides
/// until told otherwise; only layer 0, "Default", has a name until the game gives the others.
class LayerTable {
public:
    LayerTable();

    /// Names a layer; a name may stand for one layer only.
    void Define(int layer, std::string name);
    const std::string& Name(int layer) const;
    /// The layer of that name, or -1.
    int IndexOf(std::string_view name) const;
    /// The mask of the named layers; unknown names add nothing.
    LayerMask MaskOf(std::span<const std::string_view> names) const;

    void SetCollides(int a, int b, bool collides);
    bool Collides(int a, int b) const;
    /// The layers that collide with `layer`.
    LayerMask CollisionMask(int layer) const;

private:
    std::array<std::string, layerCount> names;
    std::array<LayerMask, layerCount> matrix;
};

/// The application's layer table, which the game fills from its own list at start-up.
class PhysicsLayers {
public:
    static void Define(int layer, std::string name);
    static const std::string& LayerToName(int layer);
    static int NameToLayer(std::string_view name);
    static LayerMask GetMask(std::initializer_list<std::string_view> names);
    static LayerMask GetMask(std::span<const std::string_view> names);
    static void SetCollides(int a, int b, bool collides);
    static bool Collides(int a, int b);
    static LayerTable& Table();
};

/// Throws IndexError unless 0 <= layer < layerCount.
int CheckedLayer(int layer);

}  // namespace engine

#pragma once
#include "engine/scene/object.h"

#include <fmt/format.h>
#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

namespace engine {
class Component;
class Node;
class Template;
}  // namespace engine

namespace game {

class Actor;
class WorldComponent;
class RoomGenerator;
class ATileDescriptor;
class GenTileDescriptor;

/// What a map cell is: outside the level, on the main path, or a playable tile beside it.
enum class TileType : int32_t { Void = 0, Main = 1, Side = 2 };

/// The four sides of a tile, numbered as every per-side array of a tile is indexed.
namespace Direction {
constexpr int North = 0;  ///< +Y, world +z
constexpr int South = 1;  ///< -Y
constexpr int West = 2;   ///< -X
constexpr int East = 3;   ///< +X
}  // namespace Direction

/// The number of teams an actor can be on (good, bad, neutral); a tile keeps one list each.
constexpr int kTeamCount = 3;

/// A map coordinate of two signed bytes. Whole numbers given to it are cut to their low 8 bits;
/// sums and differences are clamped to the byte's range instead.
struct ByteCoord {
    int8_t X = 0;
    int8_t Y = 0;

    constexpr ByteCoord() = default;
    constexpr ByteCoord(int x, int y) : X(static_cast<int8_t>(x)), Y(static_cast<int8_t>(y)) {}
    explicit constexpr ByteCoord(glm::ivec2 v) : ByteCoord(v.x, v.y) {}

    constexpr void Set(int x, int y) { *this = ByteCoord(x, y); }
    constexpr void Set(ByteCoord other) { *this = other; }

    friend constexpr ByteCoord operator+(ByteCoord a, ByteCoord b) {
        return FromClamped(int(a.X) + b.X, int(a.Y) + b.Y);
    }
    friend constexpr ByteCoord operator-(ByteCoord a, ByteCoord b) {
        return FromClamped(int(a.X) - b.X, int(a.Y) - b.Y);
    }
    friend constexpr bool operator==(ByteCoord, ByteCoord) = default;

    /// X sign-extended, or Y sign-extended and shifted by a byte.
    constexpr int32_t Hash() const { return int32_t(X) | (int32_t(Y) << 8); }
    std::string ToString() const { return fmt::format("[{}, {}]", X, Y); }

    static constexpr int8_t Clamp(int v) { return static_cast<int8_t>(v < -128 ? -128 : v > 127 ? 127 : v); }
    static constexpr ByteCoord FromClamped(int x, int y) {
        ByteCoord c;
        c.X = Clamp(x);
        c.Y = Clamp(y);
        return c;
    }
};

/// A tile descriptor reserved for a map cell, with the way it is turned: the generator script
/// and the path builders reserve, the tile fillers build it instead of choosing one.
struct ObjectOrientation {
    /// The descriptor's own scene object, or another one when the reservation names it.
    std::shared_ptr<engine::Template> Object;
    int Rotation = 0;  ///< a direction, 0 to 3
    /// The descriptor on the template's root, as the kit lists it.
    engine::Ref<ATileDescriptor> TileDescriptor;

    ObjectOrientation() = default;
    ObjectOrientation(engine::Ref<ATileDescriptor> descriptor, int rotation);
    ObjectOrientation(std::shared_ptr<engine::Template> object, int rotation,
                      engine::Ref<ATileDescriptor> descriptor)
        : Object(std::move(object)), Rotation(rotation), TileDescriptor(descriptor) {}
};

/// One cell of the stage's 100 by 100 map: what generation decided for the place (its kind, its
/// descriptor, its links along the main path, its doorways, walls and hub), the walk distances
/// computed from it, and during play the world components and actors standing on it. The map owns
/// every tile for the whole stage, so tiles refer to each other by plain pointers.
class LevelTile {
public:
    explicit LevelTile(RoomGenerator* room) : rgen(room) {}
    LevelTile(const LevelTile&) = delete;
    LevelTile& operator=(const LevelTile&) = delete;

    bool Active = true;
    std::vector<engine::Ref<Actor>> Actors;
    glm::vec3 Center{0};
    std::vector<LevelTile*> ChildTiles;
    std::vector<engine::Ref<WorldComponent>> Components;
    ByteCoord Coord;
    int32_t DistanceFromEnd = 0;
    int32_t DistanceFromStart = 0;
    int32_t DistanceToInside = 0;
    std::array<bool, 4> Doorways{};
    int32_t EnemyCount = 0;
    bool EventExclusive = false;
    bool First = false;
    bool Last = false;
    LevelTile* HubRoot = nullptr;
    std::vector<LevelTile*> HubTiles;
    int32_t InflowDirection = 0;
    glm::vec3 InPoint{0};
    bool IsHub = false;
    LevelTile* Next = nullptr;
    LevelTile* Previous = nullptr;
    int32_t OutflowDirection = 0;
    glm::vec3 OutPoint{0};
    int32_t PathStepID = 0;
    int32_t ProgressionID = 0;
    std::optional<ObjectOrientation> ReservedTile;
    float Size = 0;
    std::array<std::vector<engine::Ref<Actor>>, kTeamCount> Teams;
    int32_t TID = 0;
    bool TileFilled = false;
    /// The descriptor of the tile built here.
    engine::Ref<ATileDescriptor> TileObject;
    /// Walk paths from this tile to every tile, indexed by the other tile's TID: the cells walked
    /// after leaving this one, ending with the other; none where there is no way.
    std::vector<std::optional<std::vector<ByteCoord>>> TilePaths;
    LevelTile* TowardEnd = nullptr;
    LevelTile* TowardStart = nullptr;
    LevelTile* TowardsInside = nullptr;
    TileType Type = TileType::Void;
    std::array<bool, 4> Walls{};
    int32_t NavRobin = 0;
    int32_t ThinkRobin = 0;

    RoomGenerator* RGen() const { return rgen; }

    int TileX() const { return Coord.X; }
    int TileY() const { return Coord.Y; }
    void SetTileX(int x) { Coord.X = ByteCoord::Clamp(x); }
    void SetTileY(int y) { Coord.Y = ByteCoord::Clamp(y); }

    int GoodCount() const { return int(Teams[0].size()); }
    int BadCount() const { return int(Teams[1].size()); }
    int NeutralCount() const { return int(Teams[2].size()); }
    bool HasAny(int team) const { return !Teams.at(team).empty(); }

    /// The placed descriptor when it is a generated one.
    engine::Ref<GenTileDescriptor> GenTileObject() const;

    /// Registers a world component on the tile. An actor moved between tiles is only transferred;
    /// one put here for the first time also joins the crowd.
    void Put(engine::Ref<WorldComponent> component, bool transferOnly);
    void Remove(engine::Ref<WorldComponent> component, bool transferOnly);

    void PutSpecialObject(const std::string& name, engine::Ref<engine::Node> object);
    void RemoveSpecialObject(const std::string& name, engine::Ref<engine::Node> object);
    const std::vector<engine::Ref<engine::Node>>* GetSpecialObjects(const std::string& name) const;

    void PutSpecialComponent(const std::string& name, engine::Component& component);
    void RemoveSpecialComponent(const std::string& name, engine::Component& component);
    template <typename T>
    std::vector<engine::Ref<T>> GetSpecialComponents(const std::string& name) const {
        std::vector<engine::Ref<T>> found;
        auto byName = specialComponents.find(name);
        if (byName == specialComponents.end()) return found;
        auto byType = byName->second.find(typeid(T));
        if (byType == byName->second.end()) return found;
        for (const auto& component : byType->second)
            if (auto typed = component.template As<T>()) found.push_back(typed);
        return found;
    }

    /// Whether a wall (or tower) closes side `direction`; an edge of the map counts as closed.
    bool HasWallToward(int direction) const;

    void RaiseAllBarriers();
    void LowerAllBarriers();
    void RaiseBarriersTowardsNonHub();
    void RaiseBarriersForConnectedHub();
    void LowerBarriersForConnectedHub();

private:
    void SetBarriers(bool raised, bool onlyTowardsNonHub);

    RoomGenerator* rgen;
    std::map<std::string, std::map<std::type_index, std::vector<engine::Ref<engine::Component>>>>
        specialComponents;
    std::map<std::string, std::vector<engine::Ref<engine::Node>>> specialObjects;
};

}  // namespace game

template <>
struct std::hash<game::ByteCoord> {
    std::size_t operator()(game::ByteCoord c) const { return std::hash<int32_t>()(c.Hash()); }
};

#pragma once
#include "flow/manager/game_component.h"

#include <cstdint>
#include <memory>

namespace engine {
class ImpulseDefinition;
class TimelineDirector;
}  // namespace engine

namespace game {

class LevelTile;
class RoomGenerator;

/// A game component that stands on a level tile: it knows its tile coordinate, is
/// filed in the tile's registry and re-parented under the tile's node, and is told when its tile
/// changes or is shown or hidden. Actors, pickups, spawners, traps, chests and shops are world
/// components. The room generator updates those on tiles inside its widened camera window; the
/// manager updates only the always-on ones outside it.
class WorldComponent : public GameComponent {
public:
    static void Describe(engine::TypeInfo<WorldComponent>& type);

    /// Either tile may be null.
    virtual void OnTileChange(LevelTile* previous, LevelTile* current) {}
    /// The room generator calls these (and enables or disables the component) when the tile
    /// becomes active or inactive.
    virtual void ViewActivate() {}
    virtual void ViewDeactivate() {}

    /// Recomputes the tile from the world position and refiles the component.
    void UpdateTiling(bool force);
    /// Leaves the tile and the manager registries for good.
    void Unregister();

    int TileX() const { return tileX; }
    int TileY() const { return tileY; }
    /// The current tile's path step and progression id, or -1 without a tile.
    int CurrentPathStep() const;
    int CurrentProgressionID() const;
    bool IsOnSafeTile() const;
    bool IsTileActive() const;
    bool IsWorldStatic() const { return worldStatic; }
    /// Setting it to false re-tiles at once.
    void SetWorldStatic(bool value);
    bool IsUnregistered() const { return unregistered; }
    LevelTile* CurrentTile() const;
    bool WasInside() const { return wasInside; }

    /// Updated every frame by the manager even outside the camera's tile bounds (set on the
    /// template).
    bool AlwaysUpdate = false;
    /// Follows its tile coordinate, but is never filed in a tile nor re-parented.
    bool dontChangeParent = false;
    std::shared_ptr<engine::ImpulseDefinition> cameraShakeDefinition;
    engine::Ref<engine::TimelineDirector> director;
    float cameraBlendTime = 1.0f;
    bool isCameraRigTimeBound = true;

protected:
    void InternalAwake() override;
    void InternalUpdate() override;
    void InternalDestroy() override;

    /// The tile coordinate; (-1, -1) until the first tiling. Two signed bytes (`ByteCoord`).
    std::int8_t tileX = -1;
    std::int8_t tileY = -1;
    bool unregistered = false;
    bool worldStatic = false;
    /// Read only through `CurrentTile`, which knows whether the tile is still there.
    LevelTile* currentTile = nullptr;
    /// The room generator whose map holds `currentTile`, and the map's generation then: a
    /// generator that built its map again has freed that tile.
    engine::Ref<RoomGenerator> tileOwner;
    std::uint32_t tileMapGeneration = 0;
    bool wasInside = false;
};

}  // namespace game

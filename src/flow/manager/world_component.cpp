/*
 * Keeps a component's place on the level grid in step with its world position. `UpdateTiling` does
 * the work: it turns the position into a cell, moves the component from the old tile's registry to
 * the new one and hangs its node under the tile's object. Waking tiles it once and each update
 * repeats that unless it is static or unregistered. The tile queries go through `CurrentTile`,
 * which compares map generations before it gives out the raw pointer.
 */
#include "flow/manager/world_component.h"

#include "engine/base/log.h"
#include "engine/camera/impulse.h"
#include "engine/camera/timeline.h"
#include "engine/content/type_info.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "flow/manager/game_manager.h"
#include "levelgen/level_tile.h"
#include "levelgen/room_generator.h"
#include "levelgen/tile_descriptor.h"

namespace game {

void WorldComponent::Describe(engine::TypeInfo<WorldComponent>& type) {
    type.Field("AlwaysUpdate", &WorldComponent::AlwaysUpdate);
    type.Field("dontChangeParent", &WorldComponent::dontChangeParent);
    type.Field("worldStatic", &WorldComponent::worldStatic);
    type.Field("cameraShakeDefinition", &WorldComponent::cameraShakeDefinition);
    type.Field("director", &WorldComponent::director);
    type.Field("cameraBlendTime", &WorldComponent::cameraBlendTime);
    type.Field("isCameraRigTimeBound", &WorldComponent::isCameraRigTimeBound);
}

namespace {

/// The scene's room generator: the well-known one, else the first in the active scene.
RoomGenerator* FindGenerator(const GameManager& manager) {
    // A well-known entry that is missing or of another type falls through to the search of the
    // scene's roots.
    if (auto known = manager.WellKnown("RoomGenerator"))
        if (auto* generator = dynamic_cast<RoomGenerator*>(known.Get())) return generator;
    engine::Scene& scene = engine::Application::Current().ActiveScene();
    for (std::size_t i = 0; i < scene.RootCount(); ++i)
        if (auto root = scene.Root(i))
            if (auto found = root->GetComponentInChildren<RoomGenerator>(true)) return found.Get();
    return nullptr;
}

}  // namespace

LevelTile* WorldComponent::CurrentTile() const {
    // A tile lives as long as its map: once the generator is gone, or has built its map again, the
    // component stands on none until it is filed anew.
    const RoomGenerator* owner = tileOwner.Get();
    // A component filed at map generation 3 reads null as soon as the generator reports 4, so the
    // freed tile is not touched.
    return owner && owner->MapGeneration() == tileMapGeneration ? currentTile : nullptr;
}

int WorldComponent::CurrentPathStep() const {
    LevelTile* tile = CurrentTile();
    return tile ? tile->PathStepID : -1;
}

int WorldComponent::CurrentProgressionID() const {
    LevelTile* tile = CurrentTile();
    return tile ? tile->ProgressionID : -1;
}

bool WorldComponent::IsOnSafeTile() const {
    LevelTile* tile = CurrentTile();
    return tile && tile->TileObject && tile->TileObject->safeTile;
}

bool WorldComponent::IsTileActive() const {
    LevelTile* tile = CurrentTile();
    return tile && tile->Active;
}

void WorldComponent::SetWorldStatic(bool value) {
    worldStatic = value;
    // While static, updates skipped the tiling, so the tile may be out of date by now.
    if (!value) UpdateTiling(false);
}

void WorldComponent::UpdateTiling(bool force) {
    GameManager* manager = Manager().Get();
    if (!manager || !OwnerOrNull()) return;
    RoomGenerator* generator = FindGenerator(*manager);
    if (!generator) return;
    // Has to be read before `tileOwner` and `tileMapGeneration` are overwritten below: judged by
    // the new generation, a pointer into the old map would pass as live.
    LevelTile* previous = CurrentTile();
    // One whose tile went with its map is filed on the new map as on its first tiling.
    const bool lostTile = currentTile && !previous;
    std::int8_t oldX = tileX, oldY = tileY;
    glm::ivec2 cell = generator->WorldToTile(Owner().WorldPosition());
    // The coordinate is held in signed bytes, so cells are expected within -128 to 127.
    tileX = static_cast<std::int8_t>(cell.x);
    tileY = static_cast<std::int8_t>(cell.y);
    tileOwner = engine::Ref<RoomGenerator>(generator);
    tileMapGeneration = generator->MapGeneration();
    currentTile = &generator->GetTile(static_cast<int>(tileX), static_cast<int>(tileY));
    // By now the coordinate and the tile pointer are up to date even when nothing is refiled, so
    // the tile queries also answer for a `dontChangeParent` component.
    if ((tileX == oldX && tileY == oldY && !force && !lostTile) || dontChangeParent) return;
    engine::Ref<WorldComponent> self(this);
    // Removal comes before filing: a forced refile can have the same tile on both sides, and the
    // other order would take out the fresh entry.
    if (previous) previous->Remove(self, true);
    currentTile->Put(self, true);
    if (!currentTile->TileObject)
        engine::LogError("TILE {}, {} DOESN'T HAVE A TileObject!", static_cast<int>(tileX),
                         static_cast<int>(tileY));
    // Once set it stays set, even when the component later stands on a void tile.
    wasInside = wasInside || currentTile->Type != TileType::Void;
    if (currentTile->TileObject && currentTile->TileObject->OwnerOrNull())
        Owner().SetParent(currentTile->TileObject->GetNode(), true);
    // Told last, when registry and parent are already those of the new tile; `previous` is null on
    // the first tiling and after a map rebuild.
    OnTileChange(previous, currentTile);
}

void WorldComponent::Unregister() {
    if (LevelTile* tile = CurrentTile()) tile->Remove(engine::Ref<WorldComponent>(this), false);
    // Cleared so that the later destruction does not take the component out of the tile a second
    // time.
    currentTile = nullptr;
    if (auto* manager = Manager().Get()) manager->UnregisterComponent(*this);
    unregistered = true;
}

void WorldComponent::InternalAwake() {
    GameComponent::InternalAwake();
    UpdateTiling(false);
}

void WorldComponent::InternalUpdate() {
    GameComponent::InternalUpdate();
    if (!worldStatic && !unregistered) UpdateTiling(false);
}

void WorldComponent::InternalDestroy() {
    GameComponent::InternalDestroy();
    if (LevelTile* tile = CurrentTile()) tile->Remove(engine::Ref<WorldComponent>(this), false);
    currentTile = nullptr;
}

ENGINE_REGISTER(WorldComponent, GameComponent);

}  // namespace game

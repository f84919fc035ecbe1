#include "flow/manager/world_component.h"

#include "engine/camera/impulse.h"
#include "engine/camera/timeline.h"
#include "engine/content/type_info.h"
#include "flow/manager/game_manager.h"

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

int WorldComponent::CurrentPathStep() const {
    // TODO(LevelTile): the current tile's PathStepID.
    return -1;
}

int WorldComponent::CurrentProgressionID() const {
    // TODO(LevelTile): the current tile's ProgressionID.
    return -1;
}

bool WorldComponent::IsOnSafeTile() const {
    // TODO(LevelTile): the current tile's tile object marks a safe tile.
    return false;
}

bool WorldComponent::IsTileActive() const {
    // TODO(LevelTile): the current tile is active (shown).
    return false;
}

void WorldComponent::SetWorldStatic(bool value) {
    worldStatic = value;
    if (!value) UpdateTiling(false);
}

void WorldComponent::UpdateTiling(bool force) {
    if (!GMgr) return;
    // TODO(RoomGenerator): steps 2 to 10 of Part 3.101 with the generator's origin, tile size and
    // tiles (LevelTile::Put and Remove as transfers, re-parenting under the tile object).
    (void)force;
}

void WorldComponent::Unregister() {
    // TODO(LevelTile): a full removal from the current tile (an actor also leaves the crowd).
    currentTile = nullptr;
    if (auto* manager = GMgr.Get()) manager->UnregisterComponent(*this);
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
    // TODO(LevelTile): a full removal from the current tile when there is one.
    currentTile = nullptr;
}

ENGINE_REGISTER(WorldComponent, GameComponent);

}  // namespace game

/*
 * Keeps the books of one map cell during play and works the barriers on its open sides.
 * Components, actors and named objects are entered and taken out in matching pairs of calls, and a
 * removal that finds nothing changes nothing. For actors, a transfer edits the tile's own lists,
 * while a first entry or final exit goes through the crowd and tells the room generator that the
 * teams changed. The public barrier calls all end in one routine, which consults the wall grid and
 * the hub links before touching a side.
 */
#include "levelgen/level_tile.h"

#include "actors/core/actor.h"
#include "enemies/crowd_control.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "flow/level/tile_barriers.h"
#include "levelgen/room_generator.h"
#include "levelgen/sg_util.h"
#include "levelgen/tile_descriptor.h"

#include <algorithm>

namespace game {

// An empty descriptor is accepted and leaves the template null; the rotation is stored unchecked.
ObjectOrientation::ObjectOrientation(engine::Ref<ATileDescriptor> descriptor, int rotation)
    : Object(descriptor ? descriptor->SourceTemplate() : nullptr),
      Rotation(rotation),
      TileDescriptor(descriptor) {}

engine::Ref<GenTileDescriptor> LevelTile::GenTileObject() const {
    return TileObject.As<GenTileDescriptor>();
}

namespace {
/// Without the component's class at hand: the same slot and generation.
template <typename T>
bool SameObject(const engine::Ref<T>& a, const engine::Ref<T>& b) {
    // The slot alone would not do: the generation must match too before two references count as
    // the same object.
    return a.Slot() == b.Slot() && a.Generation() == b.Generation();
}
}  // namespace

// Every component goes into the general list, but only actors go further. With `transferOnly`
// false, `Actors` and `Teams` are not touched here.
void LevelTile::Put(engine::Ref<WorldComponent> component, bool transferOnly) {
    Components.push_back(component);
    auto actor = component.As<Actor>();
    if (!actor) return;
    if (transferOnly) {
        Actors.push_back(actor);
        Teams[static_cast<size_t>(actor->GetTeam())].push_back(actor);
    } else {
        if (auto crowd = actor->Crowd.Get()) crowd->Register(*actor);
        if (rgen) rgen->NotifyTeamsDirty();
    }
}

// Takes out at most one matching entry, so a component put twice stays listed once. Pass the
// `transferOnly` that fits the move, since it decides which records are undone.
void LevelTile::Remove(engine::Ref<WorldComponent> component, bool transferOnly) {
    if (auto at = std::find_if(Components.begin(), Components.end(),
                               [&](const auto& held) { return SameObject(held, component); });
        at != Components.end())
        Components.erase(at);
    auto actor = component.As<Actor>();
    if (!actor) return;
    if (transferOnly) {
        auto drop = [&](std::vector<engine::Ref<Actor>>& list) {
            if (auto found = std::find(list.begin(), list.end(), actor); found != list.end())
                list.erase(found);
        };
        drop(Actors);
        // The list is picked by the team the actor has now, so the actor must still be on the team
        // it was filed under to be found.
        drop(Teams[static_cast<size_t>(actor->GetTeam())]);
    } else {
        if (auto crowd = actor->Crowd.Get()) crowd->Unregister(*actor);
        if (rgen) rgen->NotifyTeamsDirty();
    }
}

void LevelTile::PutSpecialObject(const std::string& name, engine::Ref<engine::Node> object) {
    specialObjects[name].push_back(object);
}

void LevelTile::RemoveSpecialObject(const std::string& name, engine::Ref<engine::Node> object) {
    auto found = specialObjects.find(name);
    if (found == specialObjects.end()) return;
    auto& list = found->second;
    if (auto at = std::find(list.begin(), list.end(), object); at != list.end()) list.erase(at);
}

// Null means the name was never used here; a name whose objects have all been removed gives an
// empty list. The pointer leads into the tile's own map, so later puts and removals under that
// name show through it.
const std::vector<engine::Ref<engine::Node>>* LevelTile::GetSpecialObjects(const std::string& name) const {
    auto found = specialObjects.find(name);
    return found == specialObjects.end() ? nullptr : &found->second;
}

void LevelTile::PutSpecialComponent(const std::string& name, engine::Component& component) {
    // Filed by the component's own type. `GetSpecialComponents` looks up exactly the type asked
    // for, so asking for a base class does not find a derived component.
    specialComponents[name][typeid(component)].emplace_back(&component);
}

void LevelTile::RemoveSpecialComponent(const std::string& name, engine::Component& component) {
    auto byName = specialComponents.find(name);
    if (byName == specialComponents.end()) return;
    auto byType = byName->second.find(typeid(component));
    if (byType == byName->second.end()) return;
    auto& list = byType->second;
    if (auto at = std::find(list.begin(), list.end(), engine::Ref<engine::Component>(&component));
        at != list.end())
        list.erase(at);
}

void LevelTile::RaiseAllBarriers() {
    SetBarriers(true, false);
}
void LevelTile::LowerAllBarriers() {
    SetBarriers(false, false);
}
void LevelTile::RaiseBarriersTowardsNonHub() {
    SetBarriers(true, true);
}

// Closes the hub off from its surroundings: each tile skips the sides facing tiles with the same
// `HubRoot`, so passages inside the hub stay as they were.
void LevelTile::RaiseBarriersForConnectedHub() {
    for (LevelTile* tile : HubTiles)
        tile->RaiseBarriersTowardsNonHub();
}

// Lowers the inner barriers as well, not just those the raising call closed.
void LevelTile::LowerBarriersForConnectedHub() {
    for (LevelTile* tile : HubTiles)
        tile->LowerAllBarriers();
}

bool LevelTile::HasWallToward(int direction) const {
    if (Walls[static_cast<size_t>(direction)]) return true;
    if (!rgen) return false;
    // The wall grid has two steps per tile, which puts the border between two tiles on the odd
    // index between them. Tile (3, 5) looking east reads column 7, row 10; a tile in column 0
    // looking west gets column -1 and counts as closed.
    const int column = 2 * TileX() + SGUtil::DirectionX[direction];
    const int row = 2 * TileY() + SGUtil::DirectionY[direction];
    if (column < 0 || row < 0 || column >= 2 * rgen->MapWidth || row >= 2 * rgen->MapHeight) return true;
    const WallType type = rgen->Wall(column, row).Type;
    return type != WallType::None && type != WallType::Doorway;
}

void LevelTile::SetBarriers(bool raised, bool onlyTowardsNonHub) {
    auto generic = GenTileObject();
    if (!generic) return;
    // The order must follow the `Direction` numbers, because `dir` indexes this array, the walls
    // and the direction tables alike.
    const engine::Ref<engine::Node> sides[4] = {generic->barrierNorth, generic->barrierSouth,
                                                generic->barrierWest, generic->barrierEast};
    for (int dir = 0; dir < 4; ++dir) {
        if (HasWallToward(dir) || !sides[dir]) continue;
        if (onlyTowardsNonHub && rgen) {
            const LevelTile& other =
                rgen->GetTile(TileX() + SGUtil::DirectionX[dir], TileY() + SGUtil::DirectionY[dir]);
            // The root must be set before comparing, or two tiles outside any hub would match on
            // null and lose their barrier.
            if (HubRoot && other.HubRoot == HubRoot) continue;
        }
        auto barrier = sides[dir]->GetComponentInChildren<TileBarrier>(true);
        if (!barrier) continue;
        if (raised)
            barrier->Raise();
        else
            barrier->Lower();
    }
}

}  // namespace game

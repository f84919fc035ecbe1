/*
 * Recounts which progression steps the teams occupy, then switches tiles on and off around the
 * registry's tile bounds and updates the components inside. The list visibleTiles carries one
 * pass's window into the next, so tiles that fell out of range are switched off before the new
 * window is walked. An initial pass starts from the whole map instead. Without a registry,
 * visibility stays as it was.
 */
#include "engine/base/log.h"
#include "engine/scene/node.h"
#include "flow/manager/game_registry.h"
#include "flow/manager/world_component.h"
#include "flow/session/current_run.h"
#include "levelgen/room_generator.h"

#include <algorithm>

namespace game {

void RoomGenerator::InternalUpdate() {
    GameComponent::InternalUpdate();
    EnumerateTeams();
    if (isRoomGenerated) UpdateVisibility(false);
}

void RoomGenerator::EnumerateTeams() {
    // The starting values form an empty range, minimum above maximum, for a team that is found
    // nowhere. With last = 8 an absent team keeps 9 and -1, while one standing on steps 2 and 5
    // ends with 2 and 5.
    const int32_t last = MaxProgressionStep();
    teamProgStepMin.fill(HasProgression() ? last + 1 : 1);
    teamProgStepMax.fill(-1);
    // The last step holds only the exit, where nobody is counted.
    for (int32_t step = 0; HasProgression() && step < last; ++step)
        for (const LevelTile* tile : *GetTilesForProgressionStep(step))
            for (int team = 0; team < kTeamCount; ++team)
                if (tile->HasAny(team)) {
                    teamProgStepMin[static_cast<size_t>(team)] =
                        std::min(teamProgStepMin[static_cast<size_t>(team)], step);
                    teamProgStepMax[static_cast<size_t>(team)] =
                        std::max(teamProgStepMax[static_cast<size_t>(team)], step);
                }
    teamsDirty = false;
}

RoomGenerator::TileWindow RoomGenerator::UpdateWindowFor(glm::ivec2 low, glm::ivec2 high) const {
    TileWindow window;
    // The clamp leaves out the outermost ring of the map and keeps the indices valid for Map: with
    // a width of 40 and an extension of 2, bounds 0 to 39 become 1 to 38.
    window.Min = {std::clamp(low.x - updateRangeExtension, 1, MapWidth - 2),
                  std::clamp(low.y - updateRangeExtension, 1, MapHeight - 2)};
    window.Max = {std::clamp(high.x + updateRangeExtension, 1, MapWidth - 2),
                  std::clamp(high.y + updateRangeExtension, 1, MapHeight - 2)};
    return window;
}

RoomGenerator::TileWindow RoomGenerator::UpdateWindow() const {
    auto manager = GameRegistry::GetInstance();
    if (!manager) return {};
    return UpdateWindowFor(manager->TileBoundAA, manager->TileBoundBB);
}

void RoomGenerator::UpdateVisibility(bool initial) {
    auto manager = GameRegistry::GetInstance();
    if (!manager) return;
    // Puts every tile through the check once, since the list from an earlier pass covers only a
    // window.
    if (initial) {
        visibleTiles.clear();
        for (int x = 0; x < MapWidth; ++x)
            for (int y = 0; y < MapHeight; ++y)
                visibleTiles.push_back(&Map(x, y));
    }
    for (LevelTile* tile : visibleTiles)
        CheckTileVisibility(*tile);
    visibleTiles.clear();
    const TileWindow window = UpdateWindowFor(manager->TileBoundAA, manager->TileBoundBB);
    for (int x = window.Min.x; x <= window.Max.x; ++x)
        for (int y = window.Min.y; y <= window.Max.y; ++y) {
            LevelTile& tile = Map(x, y);
            visibleTiles.push_back(&tile);
            CheckTileVisibility(tile);
            // A component may leave the tile while it updates.
            const auto components = tile.Components;
            for (const auto& held : components) {
                WorldComponent* component = held.Get();
                if (!component || !component->Owner().ActiveInHierarchy()) continue;
                // Caught per component, so one that throws does not keep the others from updating.
                try {
                    component->ForceUpdate();
                } catch (const std::exception& error) {
                    engine::LogError("[RGen] EXCEPTION in world component: {}\n{}", error.what(),
                                     component->Owner().Path());
                }
            }
        }
}

void RoomGenerator::CheckTileVisibility(LevelTile& tile) {
    auto manager = GameRegistry::GetInstance();
    if (!manager) return;
    const glm::ivec2 low = manager->TileBoundAA, high = manager->TileBoundBB;
    const int ext = updateRangeExtension;
    const bool shown = low.x - ext <= tile.TileX() && tile.TileX() <= high.x + ext &&
                       low.y - ext <= tile.TileY() && tile.TileY() <= high.y + ext;
    // Components hear only of changes; a tile that stays in or out of range costs no calls.
    if (shown == tile.Active) return;
    tile.Active = shown;
    // Walks a copy, so the loop stays valid if a component leaves the tile during its view call.
    const auto components = tile.Components;
    for (const auto& held : components) {
        WorldComponent* component = held.Get();
        if (!component) continue;
        if (shown) {
            // In both directions the view call comes before the enabled flag changes.
            component->ViewActivate();
            component->SetEnabled(true);
        } else {
            component->ViewDeactivate();
            component->SetEnabled(false);
        }
    }
}

}  // namespace game

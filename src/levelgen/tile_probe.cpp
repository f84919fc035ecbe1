/*
 * Copies an object's map cell, the state of that tile and the object's visibility into described
 * fields each frame, asking the game manager and its generator and changing neither.
 */
#include "levelgen/tile_probe.h"

#include "engine/content/content_use.h"
#include "engine/content/type_info.h"
#include "engine/scene/node.h"
#include "flow/manager/game_registry.h"
#include "flow/session/current_run.h"
#include "levelgen/level_tile.h"
#include "levelgen/room_generator.h"

namespace game {

void TileProbe::Describe(engine::TypeInfo<TileProbe>& type) {
    type.Field("tileX", &TileProbe::tileX);
    type.Field("tileY", &TileProbe::tileY);
    type.Field("tileActive", &TileProbe::tileActive);
    type.Field("screenVisible", &TileProbe::screenVisible);
}

void TileProbe::InternalUpdate() {
    GameComponent::InternalUpdate();
    if (!GMgr) return;
    const glm::vec3 position = Owner().WorldPosition();
    // Without a generated room the three tile fields keep their last values, while visibility is
    // still refreshed below.
    if (auto generator = GMgr->Generator(); generator && generator->IsRoomGenerated()) {
        const glm::ivec2 cell = generator->WorldToTile(position);
        tileX = cell.x;
        tileY = cell.y;
        // The bounds test must come first, because an object may stand outside the map, where
        // there is no tile to look up.
        tileActive = generator->OnMap(cell.x, cell.y) && generator->Map(cell.x, cell.y).Active;
    }
    screenVisible = GMgr->IsPointVisible(position);
}

ENGINE_REGISTER(TileProbe, GameComponent);
ENGINE_NOT_IN_THIS_GAME(TileProbe,
                        "a probe for looking at a scene in an editor, which this game does not have");

}  // namespace game

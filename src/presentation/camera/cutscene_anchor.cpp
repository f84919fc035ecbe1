/*
 * Moves its node onto the player character in OnEnable, copying the world position and leaving the
 * rotation alone; without a registry or a registered "PlayerController" the node stays where it
 * is.
 */
#include "presentation/camera/cutscene_anchor.h"

#include "engine/content/type_info.h"
#include "engine/scene/node.h"
#include "flow/manager/game_component.h"
#include "flow/manager/game_registry.h"
#include "flow/session/current_run.h"

namespace game {

void CutsceneAnchor::Describe(engine::TypeInfo<CutsceneAnchor>&) {}

void CutsceneAnchor::OnEnable() {
    auto manager = GameRegistry::GetInstance();
    if (!manager) return;
    if (auto player = manager->WellKnown("PlayerController"))
        Owner().SetWorldPosition(player->Owner().WorldPosition());
}

ENGINE_REGISTER(CutsceneAnchor, engine::Component);

}  // namespace game

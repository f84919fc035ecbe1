/*
 * Turns the player character's entry into a trigger volume into the end of a stage, a return to
 * the front end or a checkpoint leave, each carried out by the game manager. Both triggers ask
 * IsPlayerCharacterCollider first, so other bodies have no effect. The home base's gate is no
 * trigger: it answers a point test and can be gathered from a scene.
 */
#include "flow/level/level_ender.h"

#include "actors/core/actor.h"
#include "engine/content/type_info.h"
#include "engine/scene/node.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"
#include "flow/manager/game_manager.h"
#include "player/player_controller.h"

#include <cmath>

namespace game {

void WayOut::Describe(engine::TypeInfo<WayOut>& type) {
    type.Field("halfWidth", &WayOut::halfWidth).NonZero();
    type.Field("depth", &WayOut::depth).NonZero();
}

// Tests in the gate's own space, so its place and turn don't matter, and ignores height. With
// halfWidth 3 and depth 2.5, local (2, 0, -1) is inside, while (2, 0, 1) lies beyond the fence
// line and is not.
bool WayOut::Contains(glm::vec3 point) const {
    const glm::vec3 local = Owner().InverseTransformPoint(point);
    return std::abs(local.x) <= halfWidth && local.z <= 0 && local.z >= -depth;
}

std::vector<engine::Ref<WayOut>> WayOut::InScene(engine::Scene& scene) {
    std::vector<engine::Ref<WayOut>> found;
    for (std::size_t i = 0; i < scene.RootCount(); ++i)
        if (const auto root = scene.Root(i))
            for (const auto& way : root->GetComponentsInChildren<WayOut>(true))
                found.push_back(way);
    return found;
}

ENGINE_REGISTER(WayOut, engine::Component);

bool IsPlayerCharacterCollider(const GameManager& manager, const engine::Collider& collider) {
    auto player = manager.PlayerCharacter();
    if (!player || !player->OwnerOrNull() || !collider.OwnerOrNull()) return false;
    // The collider sits on the character's node or below it.
    for (const engine::Node* node = &collider.Owner(); node; node = node->Parent().Get())
        if (node == &player->Owner()) return true;
    return false;
}

void LevelEnder::Describe(engine::TypeInfo<LevelEnder>& type) {
    type.Field("IsHomebaseTrigger", &LevelEnder::IsHomebaseTrigger);
}

void LevelEnder::OnTriggerEnter(engine::Collider& other) {
    GameManager* manager = Manager().Get();
    if (!manager || !IsPlayerCharacterCollider(*manager, other)) return;
    if (!IsHomebaseTrigger) {
        manager->OnStageEnd();
        return;
    }
    // Control goes before the wait starts, so the character can't be steered during it.
    if (auto actor = manager->PlayerCharacter<Actor>()) actor->IsControlAllowed = false;
    StartRoutine(ReturnToFrontEnd());
}

engine::Routine LevelEnder::ReturnToFrontEnd() {
    co_await engine::RealSeconds(1);
    // Looked up again, since the manager may be gone after the wait.
    if (GameManager* manager = Manager().Get()) manager->ReturnToFrontEnd();
}

void CheckpointExit::Describe(engine::TypeInfo<CheckpointExit>&) {}

// `left` is not reset here: a pad that has already been used stays spent when enabled again.
void CheckpointExit::OnEnable() {
    litFrame = engine::Time::Frame();
    standingIn = false;
}

void CheckpointExit::OnTriggerEnter(engine::Collider& other) {
    GameManager* manager = Manager().Get();
    if (!manager || left || !IsPlayerCharacterCollider(*manager, other)) return;
    // One standing where the pad lit up did not choose to go home: it waits for a step onto it.
    if (standingIn || engine::Time::Frame() - litFrame <= 2) {
        // Lit on frame 100, an entry on 102 ends here and one on 103 leaves. The flag then holds
        // off later entries until OnTriggerExit clears it.
        standingIn = true;
        return;
    }
    // A second step onto the pad while the curtain closes would skip a stage.
    left = true;
    manager->CheckpointLeave();
}

void CheckpointExit::OnTriggerExit(engine::Collider& other) {
    GameManager* manager = Manager().Get();
    if (manager && IsPlayerCharacterCollider(*manager, other)) standingIn = false;
}

ENGINE_REGISTER(LevelEnder, GameComponent);
ENGINE_REGISTER(CheckpointExit, GameComponent);

}  // namespace game

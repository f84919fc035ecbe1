/*
 * Places a prop from a template in front of the performer and answers questions about items that
 * do so. InternalPerform tests the room with the template's own prop and makes a node only once
 * that succeeds. The item methods stand here because they look through an item's actions for a
 * SpawnPropAction and read its settings.
 */
#include "actors/actions/spawn_prop_action.h"

#include "actors/core/actor.h"
#include "core/data/items.h"
#include "engine/base/log.h"
#include "engine/content/content.h"
#include "engine/content/type_info.h"
#include "engine/scene/node.h"
#include "player/props/actor_prop.h"
#include "player/props/gun_turret_prop.h"

namespace game {

void SpawnPropAction::Describe(engine::TypeInfo<SpawnPropAction>& type) {
    type.Field("prefab", &SpawnPropAction::prefab).Required();
    type.Field("lifetimeOverride", &SpawnPropAction::lifetimeOverride);
}

namespace {

/// The prop on a template's root, read without waking the template.
ActorProp* PropOf(const engine::Template* prefab) {
    return prefab && prefab->root ? prefab->root->GetComponent<ActorProp>().Get() : nullptr;
}

/// The first action of the item that places a prop. Loaded assets live as long as the game.
const SpawnPropAction* DeployActionOf(const GameItem& item) {
    // Empty paths, missing content and actions of other kinds are passed over; the first match
    // wins.
    for (const auto& path : item.itemActions)
        if (!path.empty() && engine::Content::Exists(path))
            if (auto action = std::dynamic_pointer_cast<SpawnPropAction>(engine::Content::Load(path)))
                return action.get();
    return nullptr;
}

}  // namespace

std::string SpawnPropAction::GenerateInfoText() {
    const ActorProp* prop = PropOf(prefab.get());
    if (!prop) return "Spawns nothing";
    return "Spawns " + (prop->uiName.empty() ? prop->uniqueTag : prop->uiName);
}

bool SpawnPropAction::InternalPerform(float scale) {
    Actor* performer = Performer.Get();
    const ActorProp* model = PropOf(prefab.get());
    if (!performer || !model) return false;
    glm::vec3 facing = performer->Owner().Forward();
    facing.y = 0;
    // Facing (0.6, 0.8, 0) becomes (1, 0, 0). Looking straight up or down leaves no length to
    // normalize, so +z stands in.
    facing = glm::dot(facing, facing) > 1e-8f ? glm::normalize(facing) : glm::vec3(0, 0, 1);
    if (!model->CanBePlaced(performer->GroundPosition(), facing)) {
        engine::LogInfo("Can't spawn!");
        return false;
    }
    auto node = engine::Instantiate(*prefab, performer->GroundPosition(), glm::quat(1, 0, 0, 0));
    auto prop = node->GetComponent<ActorProp>();
    // The scale is applied before AnimateSpawn starts the prop off.
    if (scale != 1) prop->ScaleToMultiplier(scale);
    prop->AnimateSpawn(performer, performer->TargetingCenter, facing, lifetimeOverride, false, true, false);
    return true;
}

// -1 stands for no override, as in lifetimeOverride itself.
float GameItem::TurretLifetime() const {
    if (type != ItemType::TURRET) return -1;
    const SpawnPropAction* deploy = DeployActionOf(*this);
    return deploy ? deploy->lifetimeOverride : -1;
}

// Null when the item places nothing or its prop is no gun turret. The result points into the
// template's prop, not to a copy.
const WeaponStats* TurretItem::TurretStats() const {
    const SpawnPropAction* deploy = DeployActionOf(*this);
    const auto* gun = deploy ? dynamic_cast<const GunTurretProp*>(PropOf(deploy->prefab.get())) : nullptr;
    return gun ? &gun->baseStats : nullptr;
}

ENGINE_REGISTER(SpawnPropAction, ActorAction);

}  // namespace game

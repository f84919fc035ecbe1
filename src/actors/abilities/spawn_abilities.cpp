// The abilities that put a prop down beside the character instead of hitting anything: the
// explosive barrel and the turret.
#include "actors/abilities/spawn_abilities.h"

#include "actors/abilities/taunt_dummy_actor.h"
#include "engine/content/content.h"
#include "engine/content/type_info.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "flow/level/hazards/shootable_prop.h"
#include "player/player_controller.h"
#include "player/props/actor_prop.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>

namespace game {

namespace {

// Counts turrets asked for, not turrets standing: it goes up at each use and is not lowered when
// one disappears.
struct TurretStatics {
    int32_t count = 0;
};

// A prop that is gone leaves an empty reference in the list, which would otherwise still count
// towards the limit.
void ForgetGoneProps(std::vector<engine::Ref<ActorProp>>& props) {
    std::erase_if(props, [](const engine::Ref<ActorProp>& prop) { return !prop; });
}

}  // namespace

// Tries forward, right, left and back in that order and returns the first side where the prop
// fits, as an offset from the performer and not a world position. With a distance of 2, a blocked
// front and a free right side of (1, 0, 0), the result is (2, 0, 0).
glm::vec3 SpawnAbility::PlacementOffset(const Actor& performer, const ActorProp& prop, float distance) {
    const engine::Node& node = performer.Owner();
    const glm::vec3 forward = node.Forward();
    const glm::vec3 right = node.Right();
    for (const glm::vec3 side : {forward, right, -right, -forward})
        if (prop.CanBePlaced(performer.GroundPosition(), side)) return side * distance;
    // No side fits: the prop goes in front all the same, by the flat forward vector, without
    // `distance`.
    return {forward.x, 0, forward.z};
}

// Makes room for one new prop, so it has to run before that prop joins the list: with a limit of 3
// and three standing, the oldest goes and two remain. It removes at most one per call. Barrels and
// turrets share `propsList`, so the oldest may be of either kind.
void SpawnAbility::TrimProps(PlayerController& player, int32_t limit, bool explodeOldest) {
    auto& props = player.propsList;
    ForgetGoneProps(props);
    if (props.empty() || static_cast<int32_t>(props.size()) < limit) return;
    // Copied out because `erase` destroys the list's own entry. The list is already settled when
    // the barrel explodes.
    const engine::Ref<ActorProp> oldest = props.front();
    props.erase(props.begin());
    if (explodeOldest)
        if (auto barrel = oldest->Owner().GetComponent<ShootableProp>()) barrel->Explode();
    // Tested again, since the explosion may have removed the prop.
    if (oldest) oldest->Deactivate();
}

void SpawnAbility::Place(PlayerController& player, ActorProp& prop, glm::vec3 offset, float lifetime) {
    const glm::vec3 centre = player.TargetingCenter;
    // Takes x and z from the player's centre but the height from the offset alone: a centre of (4,
    // 1, 6) and an offset of (0, 0, 2) give (4, 0, 8).
    const glm::vec3 source(centre.x + offset.x, offset.y, centre.z + offset.z);
    prop.AnimateSpawn(&player, source, offset, lifetime, false, false, true);
    // Placed after `AnimateSpawn`, at the prop's position as it then is; the -1 means that no
    // removal is scheduled.
    PlaceVisual(player.abilityVFX, prop.Owner().WorldPosition(), glm::vec3(0), -1);
}

void SpawnBarrel::Describe(engine::TypeInfo<SpawnBarrel>& type) {
    type.Field("barrelPrefab", &SpawnBarrel::barrelPrefab).Required();
    type.Field("spawnDistance", &SpawnBarrel::spawnDistance);
    type.Field("lifetimeOverride", &SpawnBarrel::lifetimeOverride);
    type.Field("barrelMaxNumber", &SpawnBarrel::barrelMaxNumber);
    type.Field("delayActiveBarrel", &SpawnBarrel::delayActiveBarrel);
}

void SpawnBarrel::PerformAbility() {
    auto* player = dynamic_cast<PlayerController*>(Performer.Get());
    if (!player || !barrelPrefab) return;
    // Turned first, because `PlacementOffset` reads the node's forward and right.
    FaceYaw(*player, player->abilityDirection);
    TrimProps(*player, barrelMaxNumber, true);
    auto node = engine::Instantiate(*barrelPrefab);
    auto prop = node->GetComponent<ActorProp>();
    if (!prop) return;
    player->propsList.push_back(prop);
    if (auto barrel = node->GetComponent<ShootableProp>()) {
        barrel->SetDelayShootable(delayActiveBarrel);
        barrel->actorException = player;
    }
    // The fit is asked of the template's own prop where its root has one; otherwise the new copy
    // answers.
    const ActorProp* model =
        barrelPrefab->root ? barrelPrefab->root->GetComponent<ActorProp>().Get() : prop.Get();
    Place(*player, *prop, PlacementOffset(*player, model ? *model : *prop, spawnDistance), lifetimeOverride);
}

void SpawnTurret::Describe(engine::TypeInfo<SpawnTurret>& type) {
    type.Field("turretPrefabList", &SpawnTurret::turretPrefabList).Required();
    type.Field("spawnDistance", &SpawnTurret::spawnDistance);
    type.Field("lifetimeOverride", &SpawnTurret::lifetimeOverride);
    type.Field("turrretMaxNumber", &SpawnTurret::turrretMaxNumber);
    type.Field("turretTaunt", &SpawnTurret::turretTaunt);
}

// Kept per application and not in the ability, so the rotation carries on from one `SpawnTurret`
// object to the next.
int32_t& SpawnTurret::turretCount() {
    return engine::AppStatic<TurretStatics>().count;
}

void SpawnTurret::PerformAbility() {
    auto* player = dynamic_cast<PlayerController*>(Performer.Get());
    if (!player || turretPrefabList.empty()) return;
    FaceYaw(*player, player->abilityDirection);
    TrimProps(*player, turrretMaxNumber, false);
    const int32_t index = turretCount()++;
    const int32_t count = static_cast<int32_t>(turretPrefabList.size());
    // Goes round the list in turn: with three templates, count 4 picks index 1. Adding `count`
    // before the second remainder keeps a negative count in range too: -1 gives 2.
    const auto& chosen = turretPrefabList[static_cast<std::size_t>(((index % count) + count) % count)];
    if (!chosen) return;
    auto node = engine::Instantiate(*chosen);
    auto prop = node->GetComponent<ActorProp>();
    if (!prop) return;
    player->propsList.push_back(prop);
    Place(*player, *prop, PlacementOffset(*player, *prop, spawnDistance), lifetimeOverride);
    if (!turretTaunt) return;
    // Made as a child of the turret's node, with the turret's lifetime, so that the decoy goes
    // with the turret it draws enemies to.
    auto taunt = engine::Instantiate(*turretTaunt, node);
    if (auto decoy = taunt->GetComponentInChildren<TauntDummyActor>(true)) {
        decoy->explodeOnDeath = true;
        decoy->dummyLifetime = lifetimeOverride;
    }
}

ENGINE_REGISTER(SpawnAbility, PlayerAbility);
ENGINE_REGISTER(SpawnBarrel, SpawnAbility);
ENGINE_REGISTER(SpawnTurret, SpawnAbility);

}  // namespace game

/*
 * Holds effects that put objects into the level: props at once or in batches, an object after the
 * owner has stood still, and a drone beside the player. Each works through the start, update and
 * stop hooks of ActorEffect. The props and the drone are remembered and removed when their effect
 * stops, while objects spawned by standing still are not tracked here.
 */
#include "effects/spawning/spawn_effects.h"

#include "actors/core/actor.h"
#include "core/physics_layers.h"
#include "core/random/util_random.h"
#include "engine/audio/audio_clip.h"
#include "engine/base/log.h"
#include "engine/base/number_format.h"
#include "engine/content/content.h"
#include "engine/content/content_use.h"
#include "engine/content/type_info.h"
#include "engine/physics/physics.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "flow/level/hazards/ground_hazard.h"
#include "flow/manager/game_manager.h"
#include "levelgen/level_tile.h"
#include "levelgen/room_generator.h"
#include "levelgen/tile_descriptor.h"
#include "player/player_controller.h"
#include "player/props/actor_prop.h"

#include <nlohmann/json.hpp>

namespace game {
namespace {

/// The drone body's own offset from the player, read from its controller's field list.
glm::vec3 DroneOffset(const engine::Template& drone) {
    if (!drone.root) return glm::vec3(0);
    for (const auto& component : drone.root->GetComponents<engine::Component>()) {
        const engine::TypeRecord* record = engine::Types::Of(*component);
        // Walking up the base records also finds controllers derived from DroneController. The
        // field is then looked up from the component's own type.
        for (; record; record = record->Base()) {
            if (record->name != "DroneController") continue;
            const engine::FieldRecord* field = engine::Types::Of(*component)->FindField("positionOffset");
            // The first matching controller settles the result: without a readable positionOffset
            // the offset is zero, and no further component is tried.
            if (!field || !field->write) return glm::vec3(0);
            // The field is read through its serialized form, an array whose first three numbers
            // become x, y and z: [0, 2, -1] gives (0, 2, -1).
            const auto value = field->write(engine::Types::Of(*component)->Self(*component));
            if (!value.is_array() || value.size() < 3) return glm::vec3(0);
            return {value[0].get<float>(), value[1].get<float>(), value[2].get<float>()};
        }
    }
    return glm::vec3(0);
}

}  // namespace

// Props.

void SpawnPropsEffect::Describe(engine::TypeInfo<SpawnPropsEffect>& type) {
    type.Field("propTemplate", &SpawnPropsEffect::propTemplate).Required();
    type.Field("periodicSpawning", &SpawnPropsEffect::periodicSpawning);
    type.Field("spawnPeriod", &SpawnPropsEffect::spawnPeriod);
    type.Field("spawnCount", &SpawnPropsEffect::spawnCount);
    type.Field("spreadThroughStage", &SpawnPropsEffect::spreadThroughStage);
}

void SpawnPropsEffect::InternalStartEffect() {
    spawnedProps.clear();
    if (periodicSpawning) {
        // Starting with a full phase makes the first update spawn a batch at once instead of after
        // a whole period.
        spawnPhase = spawnPeriod;
        return;
    }
    for (int32_t i = 0; i < spawnCount; ++i)
        SpawnProp();
}

void SpawnPropsEffect::InternalUpdate() {
    if (!periodicSpawning) return;
    if (spawnPhase >= spawnPeriod) {
        for (int32_t i = 0; i < spawnCount; ++i)
            SpawnProp();
        // Time beyond the period is dropped, and a long frame still yields just one batch. With a
        // period of 2 and frames of 0.3 s, batches come every 2.1 s.
        spawnPhase = 0;
    }
    spawnPhase += engine::Time::Delta();
}

void SpawnPropsEffect::SpawnProp() {
    Actor* owner = Owner.Get();
    if (!owner || !propTemplate) return;
    // The owner's ground point is the fallback: it stays in use when there is no generator, no
    // progression or no usable tile.
    glm::vec3 place = owner->GroundPosition();
    if (spreadThroughStage) {
        GameManager* manager = GMgr.Get();
        RoomGenerator* generator = manager ? manager->Generator().Get() : nullptr;
        if (generator && generator->HasProgression()) {
            const int32_t steps = generator->MaxProgressionStep();
            // The step is drawn anew for each prop, so one batch can scatter over the stage. A
            // maximum of 0 skips the draw and uses step 0.
            const int32_t step = steps > 0 ? Util::EngineRange(0, steps) : 0;
            const std::vector<LevelTile*>* tiles = generator->GetTilesForProgressionStep(step);
            // Only the first tile of the step is considered, and its object chooses the spot.
            if (tiles && !tiles->empty() && tiles->front() && tiles->front()->TileObject)
                place = tiles->front()->TileObject->TakeSmallSpawnSpot(false);
        }
    }
    auto prop = engine::Instantiate(*propTemplate);
    prop->SetWorldPosition(place);
    // Only props with an ActorProp get the spawn animation; others simply stand at the place set
    // above.
    if (auto actorProp = prop->GetComponent<ActorProp>())
        actorProp->AnimateSpawn(owner, place, glm::vec3(0, 0, 1), -1, false, true, false);
    spawnedProps.emplace_back(prop);
}

void SpawnPropsEffect::InternalStopEffect() {
    // A prop may have been destroyed during the effect, so each handle is tested before its node
    // is removed.
    for (const auto& prop : spawnedProps)
        if (prop.IsAlive()) engine::Destroy(prop);
    spawnedProps.clear();
}

std::string SpawnPropsEffect::GenerateInfoText() {
    std::string text =
        "Spawn " + (propTemplate && propTemplate->root ? propTemplate->root->name : std::string());
    if (periodicSpawning) text += " every " + engine::FormatFloat(spawnPeriod) + "s";
    return text;
}

// Standing still.

void SpawnOnStillEffect::Describe(engine::TypeInfo<SpawnOnStillEffect>& type) {
    type.Field("chargeTime", &SpawnOnStillEffect::chargeTime);
    type.Field("fullChargeDelay", &SpawnOnStillEffect::fullChargeDelay);
    type.Field("dechargeMultiplier", &SpawnOnStillEffect::dechargeMultiplier);
    type.Field("spawnObjectTemplate", &SpawnOnStillEffect::spawnObjectTemplate).Required();
    type.Field("randomizePosition", &SpawnOnStillEffect::randomizePosition);
    type.Field("minRadius", &SpawnOnStillEffect::minRadius);
    type.Field("maxRadius", &SpawnOnStillEffect::maxRadius);
    type.Field("spawnDirections", &SpawnOnStillEffect::spawnDirections);
    type.Field("positionOffset", &SpawnOnStillEffect::positionOffset);
}

void SpawnOnStillEffect::InternalUpdate() {
    // The charge neither grows nor shrinks during the delay, so two spawns are at least
    // fullChargeDelay plus chargeTime apart.
    if (delayPhaseCooldown > 0) {
        delayPhaseCooldown -= engine::Time::Delta();
        return;
    }
    const Actor* owner = Owner.Get();
    if (!owner) return;
    ChangeCharge(!owner->IsMoving() && owner->CanChargeEffects);
}

void SpawnOnStillEffect::ChangeCharge(bool charging) {
    const float dt = engine::Time::Delta();
    if (charging) {
        charge += dt;
        // When no spot is found, the charge is kept, so the spawn is tried again on the next frame
        // the owner stands still.
        if (charge >= chargeTime && SpawnObject()) {
            canSpawn = false;
            charge = 0;
            delayPhaseCooldown = fullChargeDelay;
        }
    } else if (charge != 0) {
        // Moving drains the charge rather than clearing it: with a dechargeMultiplier of 2, half a
        // second of walking takes away 1 s, down to 0 at the lowest.
        charge = std::max(0.0f, charge - dt * dechargeMultiplier);
    }
}

bool SpawnOnStillEffect::SpawnObject() {
    const Actor* owner = Owner.Get();
    GameManager* manager = GMgr.Get();
    if (!owner || !manager || !spawnObjectTemplate) return false;
    // The retries help only with random positions; a fixed offset tests the same point again
    // unless something moves. Giving up after five bounds the work in one frame.
    for (int attempt = 0; attempt < 5; ++attempt) {
        glm::vec3 offset = positionOffset;
        if (randomizePosition) {
            const float r1 = Util::EngineRange(minRadius, maxRadius);
            const float r2 = Util::EngineRange(minRadius, maxRadius);
            const float r3 = Util::EngineRange(minRadius, maxRadius);
            const auto k1 = static_cast<float>(Util::EngineRange(-1, 2));
            const auto k2 = static_cast<float>(Util::EngineRange(-1, 2));
            // The random offset replaces positionOffset instead of adding to it. The factors k1
            // and k2 can mirror or cancel x and z, while y has no such factor: with directions (1,
            // 0, 1), r1 = 3 and k1 = -1, x becomes -3 and y stays 0.
            offset = {spawnDirections.x * r1 * k1, spawnDirections.y * r2, spawnDirections.z * r3 * k2};
        }
        const glm::vec3 point = owner->GroundPosition() + offset;
        if (!manager->IsPointVisible(point)) continue;
        // The sphere's lowest point is 0.05 above the spot (0.2 - 0.15), so level ground at that
        // height does not itself block the spawn.
        if (engine::Physics::CheckSphere(point + glm::vec3(0, 0.2f, 0), 0.15f,
                                         RuntimeConstants::Layers().ActorSpawnCheck))
            continue;
        canSpawn = true;
        auto spawned = engine::Instantiate(*spawnObjectTemplate);
        spawned->SetWorldPosition(point);
        ObjectSpawned(spawned);
        return true;
    }
    return false;
}

// Ground hazards grow into place; any other object appears as its template has it.
void SpawnOnStillEffect::ObjectSpawned(const engine::Ref<engine::Node>& spawnedObject) {
    if (auto hazard = spawnedObject->GetComponent<GroundHazardController>()) hazard->ScaleUp(0.5f);
}

std::string SpawnOnStillEffect::GenerateInfoText() {
    return "Spawn object after standing still for " + engine::FormatFloat(chargeTime) + "s";
}

// Item spawns.

void SpawnItemEffect::Describe(engine::TypeInfo<SpawnItemEffect>&) {}

std::string SpawnItemEffect::GenerateInfoText() {
    // A Duration of 0 or less is worded as lasting the whole stage.
    return "Spawn item for " +
           (Duration > 0 ? engine::FormatFloat(Duration) : std::string(" duration of the whole stage"));
}

// Drones.

void DroneEffect::Describe(engine::TypeInfo<DroneEffect>& type) {
    type.Field("mortarDroneTemplate", &DroneEffect::mortarDroneTemplate).Required();
}

void DroneEffect::InternalStartEffect() {
    GameManager* manager = GMgr.Get();
    // The drone is placed by the manager's player character, not by the effect's Owner.
    auto player = manager ? manager->PlayerCharacter() : engine::Ref<PlayerController>();
    if (!mortarDroneTemplate || !player) return;
    droneObject = engine::Instantiate(*mortarDroneTemplate);
    // The offset comes from the template, so the drone starts out at its own place relative to the
    // player instead of at the ground point.
    droneObject->SetWorldPosition(player->GroundPosition() + DroneOffset(*mortarDroneTemplate));
    droneController = droneObject->GetComponent<Actor>();
}

void DroneEffect::InternalStopEffect() {
    // The drone may have gone before its effect (shot down, or its stage unloaded).
    if (!droneObject.IsAlive()) {
        droneObject = nullptr;
        droneController = nullptr;
        return;
    }
    // The kill needs the actor's node, so it must come before Destroy. A drone without an Actor
    // component, or one already dead, is just removed.
    if (Actor* drone = droneController.Get(); drone && drone->Alive()) drone->NeutralKill();
    engine::Destroy(droneObject);
    // With the handles cleared, a repeated stop takes the early return above and touches nothing.
    droneObject = nullptr;
    droneController = nullptr;
}

ENGINE_REGISTER(SpawnPropsEffect, ActorEffect);
ENGINE_REGISTER(SpawnOnStillEffect, ActorEffect);
ENGINE_REGISTER(SpawnItemEffect, ActorEffect);
ENGINE_NOT_IN_THIS_GAME(
    SpawnItemEffect,
    "it does nothing and only carries a text; the belt items that place things tell their own use");
ENGINE_REGISTER(DroneEffect, ActorEffect);

}  // namespace game

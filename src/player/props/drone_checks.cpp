// The content check's rules for drones: a drone that circles needs a circle, each weapon part a
// trigger to cut with, each action an action, and whatever makes a drone a template with one.
#include "effects/spawning/spawn_effects.h"
#include "enemies/drone_controller.h"
#include "enemies/zombie_action.h"
#include "engine/base/errors.h"
#include "engine/content/content.h"
#include "engine/content/content_root.h"
#include "engine/physics/collider.h"
#include "engine/scene/node.h"
#include "player/props/drone_scrap.h"

#include <fmt/format.h>

namespace game {
namespace {

// A null template, one without a root and one whose root lacks the component all count as having
// no drone, so callers need no check of their own first.
bool HasDrone(const std::shared_ptr<engine::Template>& made) {
    return made && made->root && made->root->GetComponent<DroneController>();
}

// One trigger among the node's colliders is enough; solid ones beside it make no difference.
bool HasTrigger(const engine::Node& node) {
    for (const auto& collider : node.GetComponents<engine::Collider>())
        if (collider && collider->IsTrigger()) return true;
    return false;
}

// Goes on after each problem, so one run lists them all. Indices count from 0: the second weapon
// is reported at "/DroneController/droneWeapons/1".
void CheckDroneBody(const std::string& file, const DroneController& drone, engine::ContentReport& report) {
    if (drone.movementType == MovementType::Orbiting && drone.orbitRadius <= 0)
        report.Error(file, "/DroneController/orbitRadius",
                     "an orbiting drone needs a radius above 0: it would sit on the player");
    for (std::size_t i = 0; i < drone.droneWeapons.size(); ++i) {
        // An empty reference has to be caught before the trigger test, which goes through the
        // weapon's owner.
        const DroneWeapon* weapon = drone.droneWeapons[i].Get();
        const std::string at = fmt::format("/DroneController/droneWeapons/{}", i);
        if (!weapon)
            report.Error(file, at, "names no part with a DroneWeapon");
        else if (!HasTrigger(weapon->Owner()))
            report.Error(file, at, "the weapon's part has no trigger collider: it would never cut");
    }
    for (std::size_t i = 0; i < drone.availableActions.size(); ++i) {
        const DroneAction* action = drone.availableActions[i].get();
        // A null entry is passed over; an entry without its Action is reported.
        if (action && !action->Action)
            report.Error(file, fmt::format("/DroneController/availableActions/{}/Action", i),
                         "a drone's action needs an action to perform");
    }
}

void CheckDrones(engine::ContentReport& report) {
    for (const std::string& file : engine::ListContentFiles("templates", ".json")) {
        // Loading takes the path without its extension: ".json" is 5 characters, so
        // "templates/a.json" becomes "templates/a".
        const std::string path = file.substr(0, file.size() - 5);
        // The try stands inside the loop so that one broken file doesn't keep the rest from being
        // checked.
        try {
            const auto made = engine::Content::LoadTemplate(path);
            if (!made || !made->root) continue;
            if (auto drone = made->root->GetComponent<DroneController>())
                CheckDroneBody(file, *drone, report);
            // Not an else of the test above, as one root may hold both components. An unset
            // droneTemplate is reported too, since HasDrone is false for null.
            if (auto scrap = made->root->GetComponent<DroneScrap>(); scrap && !HasDrone(scrap->droneTemplate))
                report.Error(file, "/DroneScrap/droneTemplate", "names a template without a DroneController");
        } catch (const engine::ContentError&) {
            // The templates' own check reports a broken file.
        }
    }
    for (const std::string& file : engine::ListContentFiles("data/effects", ".json")) {
        const std::string path = file.substr(0, file.size() - 5);
        try {
            // The cast gives null for other kinds of effect, which are then passed over.
            const auto effect = std::dynamic_pointer_cast<DroneEffect>(engine::Content::Load(path));
            if (effect && !HasDrone(effect->mortarDroneTemplate))
                report.Error(file, "/mortarDroneTemplate", "names a template without a DroneController");
        } catch (const engine::ContentError&) {
            // The effects' own check reports a broken file.
        }
    }
}

// Nothing refers to this object by name: constructing it at static initialisation is what hands
// CheckDrones over.
const engine::ContentCheck dronesCheck("drones", CheckDrones);

}  // namespace
}  // namespace game

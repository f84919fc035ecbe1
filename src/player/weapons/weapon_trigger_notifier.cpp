/*
 * Forwards trigger contacts from a collider's object to the weapon found on or above it.
 */
#include "player/weapons/weapon_trigger_notifier.h"

#include "engine/content/type_info.h"
#include "engine/scene/node.h"
#include "player/weapons/weapon_controller.h"

namespace game {

void WeaponTriggerNotifier::Describe(engine::TypeInfo<WeaponTriggerNotifier>& type) {
    type.Field("weapon", &WeaponTriggerNotifier::weapon);
}

void WeaponTriggerNotifier::OnCreate() {
    // A weapon already set is kept; the search upwards only fills an empty ref. If it finds none,
    // later contacts are ignored.
    if (!weapon) weapon = Owner().GetComponentInParent<WeaponController>();
}

void WeaponTriggerNotifier::OnTriggerEnter(engine::Collider& other) {
    if (weapon) weapon->ManualTriggerEnter(other);
}

ENGINE_REGISTER(WeaponTriggerNotifier, engine::Component);

}  // namespace game

#pragma once
#include "engine/physics/collider.h"
#include "engine/scene/component.h"

namespace game {

class WeaponController;

/// Sits on the swing collider below a melee weapon and hands what the swing touches to the weapon,
/// which decides whether it is a hit.
class WeaponTriggerNotifier : public engine::Component, public engine::TriggerListener {
public:
    static void Describe(engine::TypeInfo<WeaponTriggerNotifier>& type);
    void OnCreate() override;
    void OnTriggerEnter(engine::Collider& other) override;

    /// The nearest weapon on this object or above it, found on waking.
    engine::Ref<WeaponController> weapon;
};

}  // namespace game

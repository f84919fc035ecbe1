#pragma once
#include "player/weapons/weapon_controller.h"

namespace game {

/// A gun that winds up before it fires: asked to shoot, it flashes, remembers whom and where it
/// aimed at and lets its shot go `chargeTime` seconds later. While it charges it is not ready for
/// another shot. The release is the ordinary shot, scaled by the holder's damage alone.
class ChargingWeaponController : public WeaponController {
public:
    static void Describe(engine::TypeInfo<ChargingWeaponController>& type);

    bool Shoot(Actor* shooter, glm::vec3 target, Actor* targetActor, BulletHell* bulletHell) override;

    bool IsCharging() const { return charging; }
    float ChargeCountdown() const { return chargeCountdown; }

    /// Seconds from the request to the release; 0 or less releases at once.
    float chargeTime = 1;

protected:
    void CustomUpdate() override;

private:
    void Release();

    float chargeCountdown = 0;
    bool charging = false;
    engine::Ref<Actor> shooter;
    glm::vec3 target{0};
    engine::Ref<Actor> targetActor;
    engine::Ref<BulletHell> simulator;
};

}  // namespace game

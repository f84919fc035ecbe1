#include "player/weapons/charging_weapon_controller.h"

#include "actors/core/actor.h"
#include "engine/content/type_info.h"
#include "engine/scene/time.h"
#include "player/projectiles/bullet_hell.h"

namespace game {

void ChargingWeaponController::Describe(engine::TypeInfo<ChargingWeaponController>& type) {
    type.Field("chargeTime", &ChargingWeaponController::chargeTime);
}

bool ChargingWeaponController::Shoot(Actor* shooterActor, glm::vec3 targetPoint, Actor* aimedActor,
                                     BulletHell* bulletHell) {
    if (!CanShoot()) return false;
    UniqueCheck = false;
    charging = true;
    chargeCountdown = chargeTime;
    cooldown = chargeTime;
    shooter = engine::Ref<Actor>(shooterActor);
    target = targetPoint;
    targetActor = engine::Ref<Actor>(aimedActor);
    simulator = engine::Ref<BulletHell>(bulletHell);
    ShowMuzzleFlash(false);
    // Without a charge time the shot goes at once.
    if (chargeCountdown <= 0) Release();
    return true;
}

void ChargingWeaponController::CustomUpdate() {
    if (!charging) return;
    // The charge runs on the frame's time: attack speed shortens the cooldown, not the charge.
    chargeCountdown -= engine::Time::Delta();
    if (chargeCountdown <= 0) Release();
}

void ChargingWeaponController::Release() {
    chargeCountdown = 0;
    charging = false;
    Actor* aimed = targetActor.Get();
    // The shot flies to where the aimed actor stands now; a gone actor leaves the remembered point.
    Fire(shooter.Get(), aimed, aimed ? aimed->TargetingCenter : target, simulator.Get(), nullptr, true);
    UniqueCheck = true;
}

ENGINE_REGISTER(ChargingWeaponController, WeaponController);

}  // namespace game

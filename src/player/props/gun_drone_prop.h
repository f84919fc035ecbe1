#pragma once
#include "player/props/gun_turret_prop.h"

namespace engine {
class CharacterController;
}

namespace game {

/// A small gun on rotors that flies after its owner at its own height and shoots what the owner
/// fights: it keeps within reach of its owner, closes in on a target beyond its shooting radius,
/// and without a target of its own flies to the owner's. A pet item brings one that stays for
/// good; the belt's drone lasts its lifetime.
class GunDroneProp : public GunTurretProp {
public:
    static void Describe(engine::TypeInfo<GunDroneProp>& type);

    void Shoot(Actor* shooter, glm::vec3 targetPoint, Actor* targetActor, BulletHell* bulletHell) override;
    void CustomSpawn() override;
    void CustomActivate() override;
    void CustomDeactivate() override;
    /// The drone keeps the spawner's multiplier as its own `externalScale`.
    void ScaleToMultiplier(float multiplier) override { externalScale = multiplier; }

    float preferedAltitude = 5;
    float speed = 5;
    float playerDistanceMax = 5;
    SoundGroup startupSound;
    SoundGroup shutdownSound;
    engine::Ref<engine::CharacterController> characterController;
    /// Whether the drone's controller collides; without, the drone flies through everything.
    bool enableCollisions = false;
    float shootingRadius = 5;
    glm::vec3 projectileGravity{0};
    float externalScale = 1;

protected:
    void InternalAwake() override;
    void InternalUpdate() override;
    glm::vec3 ScanCentre() const override;
    float StrengthMultiplier() const override { return externalScale; }

private:
    void Fly();
    glm::vec3 GroundPoint() const;

    glm::vec3 currentInertia{0};
    glm::vec3 inertiaDamping{0};
};

}  // namespace game

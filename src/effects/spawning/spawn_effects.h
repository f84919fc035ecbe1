#pragma once
#include "effects/actor_effect.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Node;
class Template;
}  // namespace engine

namespace game {

/// Deployable props beside the owner, or on spawn spots across the stage, once or now and then.
class SpawnPropsEffect : public ActorEffect {
public:
    static void Describe(engine::TypeInfo<SpawnPropsEffect>& type);
    void SpawnProp();
    void Scale(float) override {}
    std::string GenerateInfoText() override;
    void GatherTraits(const EquipmentLevel&, std::vector<std::shared_ptr<EquipmentTrait>>&, float,
                      float) override {}
    const std::vector<engine::Ref<engine::Node>>& SpawnedProps() const { return spawnedProps; }

    std::shared_ptr<engine::Template> propTemplate;
    bool periodicSpawning = true;
    float spawnPeriod = 0;
    int32_t spawnCount = 1;
    bool spreadThroughStage = false;

protected:
    void InternalStartEffect() override;
    void InternalStopEffect() override;
    void InternalUpdate() override;

private:
    float spawnPhase = 0;
    std::vector<engine::Ref<engine::Node>> spawnedProps;
};

/// Places an object once its owner has stood still long enough.
class SpawnOnStillEffect : public ActorEffect, public IAE_ChargeOnStill, public IAE_PerFrame {
public:
    static void Describe(engine::TypeInfo<SpawnOnStillEffect>& type);
    void ChangeCharge(bool charging) override;
    float ChargePercent() override { return chargeTime > 0 ? charge / chargeTime : 1; }
    float DelayPercent() override { return fullChargeDelay > 0 ? delayPhaseCooldown / fullChargeDelay : 0; }
    /// Up to five tries at a free, visible spot; true when one took the object.
    bool SpawnObject();
    void Scale(float) override {}
    std::string GenerateInfoText() override;
    void GatherTraits(const EquipmentLevel&, std::vector<std::shared_ptr<EquipmentTrait>>&, float,
                      float) override {}
    float Charge() const { return charge; }

    float chargeTime = 0;
    float fullChargeDelay = 0;
    float dechargeMultiplier = 0;
    std::shared_ptr<engine::Template> spawnObjectTemplate;
    bool randomizePosition = false;
    float minRadius = 0.05f, maxRadius = 0.15f;
    glm::vec3 spawnDirections{0};
    glm::vec3 positionOffset{0};

protected:
    void InternalUpdate() override;
    virtual void ObjectSpawned(const engine::Ref<engine::Node>& spawnedObject);

private:
    float charge = 0;
    float delayPhaseCooldown = 0;
    bool canSpawn = false;
};

/// Carries the text of an item that spawns for a while; it does nothing itself.
class SpawnItemEffect : public ActorEffect {
public:
    static void Describe(engine::TypeInfo<SpawnItemEffect>& type);
    void Scale(float) override {}
    std::string GenerateInfoText() override;
    void GatherTraits(const EquipmentLevel&, std::vector<std::shared_ptr<EquipmentTrait>>&, float,
                      float) override {}
};

/// A mortar drone that follows the player while the effect lasts.
class DroneEffect : public ActorEffect, public IAE_Drone {
public:
    static void Describe(engine::TypeInfo<DroneEffect>& type);
    void Scale(float) override {}
    std::string GenerateInfoText() override { return "Mortar drone"; }
    void GatherTraits(const EquipmentLevel&, std::vector<std::shared_ptr<EquipmentTrait>>&, float,
                      float) override {}
    const engine::Ref<engine::Node>& Drone() const { return droneObject; }

    std::shared_ptr<engine::Template> mortarDroneTemplate;

protected:
    void InternalStartEffect() override;
    void InternalStopEffect() override;

private:
    engine::Ref<engine::Node> droneObject;
    engine::Ref<Actor> droneController;
};

}  // namespace game

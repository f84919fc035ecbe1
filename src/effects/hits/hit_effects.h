#pragma once
#include "actors/core/damage.h"
#include "effects/actor_effect.h"

#include <boost/describe/enum.hpp>
#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

namespace engine {
class AudioClip;
class Template;
}  // namespace engine

namespace game {

BOOST_DESCRIBE_ENUM(IAE_AbilityEffect::EffectTarget, Player, Zombie)

/// The weapons an on-hit effect works with: by class, by tag and from a level on.
struct HitWeaponFilter {
    bool filterByClass = false;
    int32_t weaponClass = 0;
    bool filterByTag = false;
    std::string weaponTag;
    int32_t minWeaponLevel = 0;

    /// Without a weapon only a filter that is wholly off passes.
    bool Passes(const WeaponController* weapon) const;

    /// The five fields in an effect's own field list.
    template <typename T>
    static void DescribeFilter(engine::TypeInfo<T>& type);
};

/// Puts an effect on each actor the owner's shots and swings hit, by chance.
class InflictEffectOnHit : public ActorEffect, public IAE_HitCallback, public HitWeaponFilter {
public:
    static void Describe(engine::TypeInfo<InflictEffectOnHit>& type);
    void OnActorHitCallback(Actor& hitActor, glm::vec3 position, glm::vec3 direction) override;
    void OnEnvironmentHitCallback(engine::Collider*, glm::vec3, glm::vec3) override {}
    bool IsApplicable(WeaponController* weapon) override { return Passes(weapon); }
    void Scale(float percentage) override;
    std::string GenerateInfoText() override;
    void GatherTraits(const EquipmentLevel& equipment, std::vector<std::shared_ptr<EquipmentTrait>>& traits,
                      float scale, float nextScale) override;

    std::shared_ptr<ActorEffect> targetEffect;
    float durationMin = 0, durationMax = 0;
    float inflictChance = 1;
    bool normalizePerSecond = false;
    bool allowOnBosses = false;
};

/// Kills the hit actor outright, by chance, with a bolt from the sky if asked.
class SmiteOnHit : public ActorEffect, public IAE_HitCallback, public HitWeaponFilter {
public:
    static void Describe(engine::TypeInfo<SmiteOnHit>& type);
    void OnActorHitCallback(Actor& hitActor, glm::vec3 position, glm::vec3 direction) override;
    void OnEnvironmentHitCallback(engine::Collider*, glm::vec3, glm::vec3) override {}
    bool IsApplicable(WeaponController* weapon) override { return Passes(weapon); }
    void Scale(float) override {}
    std::string GenerateInfoText() override;
    void GatherTraits(const EquipmentLevel&, std::vector<std::shared_ptr<EquipmentTrait>>&, float,
                      float) override {}

    float inflictChance = 1;
    bool allowOnBosses = false;
    bool showThunder = false;
    bool explodeTarget = false;
    bool showPopup = false;
    float screenShake = 0;
    std::vector<std::shared_ptr<engine::AudioClip>> sounds;
};

/// Works where the owner's shots land: on actors, and on the level unless `onlyOnHit`.
class InflictOnImpact : public ActorEffect, public IAE_HitCallback, public HitWeaponFilter {
public:
    static void Describe(engine::TypeInfo<InflictOnImpact>& type);
    void OnActorHitCallback(Actor& hitActor, glm::vec3 position, glm::vec3 direction) override;
    void OnEnvironmentHitCallback(engine::Collider* environment, glm::vec3 position,
                                  glm::vec3 direction) override;
    bool IsApplicable(WeaponController* weapon) override { return Passes(weapon); }
    virtual void InflictEffect(glm::vec3 position) {}

    bool onlyOnHit = false;
};

/// Puts an effect on the enemies around each impact.
class InflictEffectOnImpact : public InflictOnImpact {
public:
    static void Describe(engine::TypeInfo<InflictEffectOnImpact>& type);
    void OnActorHitCallback(Actor& hitActor, glm::vec3 position, glm::vec3 direction) override;
    void OnEnvironmentHitCallback(engine::Collider* environment, glm::vec3 position,
                                  glm::vec3 direction) override;
    void InflictEffect(glm::vec3 position) override;
    void Scale(float percentage) override;
    std::string GenerateInfoText() override;
    void GatherTraits(const EquipmentLevel& equipment, std::vector<std::shared_ptr<EquipmentTrait>>& traits,
                      float scale, float nextScale) override;

    std::shared_ptr<ActorEffect> targetEffect;
    float radius = 3;
    int32_t maxActors = 8;
    float durationMin = 0, durationMax = 0;
    bool allowOnBosses = false;
};

/// Leaves a decoy at the impact that the enemies around must attack until it bursts.
class TauntOnImpactEffect : public InflictOnImpact {
public:
    static void Describe(engine::TypeInfo<TauntOnImpactEffect>& type);
    void InflictEffect(glm::vec3 position) override;
    void Scale(float) override {}
    std::string GenerateInfoText() override;
    void GatherTraits(const EquipmentLevel&, std::vector<std::shared_ptr<EquipmentTrait>>&, float,
                      float) override {}

    std::shared_ptr<engine::Template> tauntTargetTemplate;
    std::shared_ptr<ActorEffect> tauntEffect;
    DamageBlock damage;
    float tauntRadius = 5;
    float damageRadius = 5;
    float pushForce = 1;
    int32_t maxActors = 8;
    float durationMin = 0, durationMax = 0;
    float inflictChance = 1;
    bool allowOnBosses = false;
};

/// Leaves a ground hazard at the impact, by chance.
class SpawnSpillOnImpact : public InflictOnImpact {
public:
    static void Describe(engine::TypeInfo<SpawnSpillOnImpact>& type);
    void InflictEffect(glm::vec3 position) override;
    void Scale(float) override {}
    std::string GenerateInfoText() override;
    void GatherTraits(const EquipmentLevel&, std::vector<std::shared_ptr<EquipmentTrait>>&, float,
                      float) override {}

    float chance = 0.1f;
    std::shared_ptr<engine::Template> targetSpill;
    std::shared_ptr<engine::Template> explosionEffect;
};

/// Puts an effect on whatever the owner's ability hits, or on the owner as it performs one.
class InflictOnAbilityHitEffect : public ActorEffect, public IAE_AbilityEffect {
public:
    static void Describe(engine::TypeInfo<InflictOnAbilityHitEffect>& type);
    EffectTarget Target() override { return target; }
    void TriggerEffect(Actor& actor) override;
    void Scale(float percentage) override;
    std::string GenerateInfoText() override;
    void GatherTraits(const EquipmentLevel& equipment, std::vector<std::shared_ptr<EquipmentTrait>>& traits,
                      float scale, float nextScale) override;

    EffectTarget target = EffectTarget::Player;
    float chance = 0;
    float duration = 0;
    std::shared_ptr<ActorEffect> effect;
    std::shared_ptr<engine::Template> vfxTemplate;

protected:
    void InternalStartEffect() override;
};

/// A dying enemy bursts by chance, hurting those around it by a share of its health.
class TargetExplodeEffect : public ActorEffect, public IAE_KillCallback {
public:
    static void Describe(engine::TypeInfo<TargetExplodeEffect>& type);
    void OnActorKillCallback(Actor& deadActor) override;
    void Scale(float percentage) override;
    std::string GenerateInfoText() override;
    void GatherTraits(const EquipmentLevel& equipment, std::vector<std::shared_ptr<EquipmentTrait>>& traits,
                      float scale, float nextScale) override;
    /// The damage tag of the owner's bursts.
    std::string DamageTag() const;

    float chance = 1;
    bool normalizePerSecond = false;
    bool ownerTeam = false;
    ActorSize maxSize = ActorSize::Medium;
    float radius = 3;
    float falloff = 0.5f;
    DamageType damageType = DamageType::Acid;
    int32_t damageMinFixed = 0, damageMaxFixed = 0;
    float damageMinHealth = 0.1f, damageMaxHealth = 0.2f;
    bool weaponBound = true;
    std::string customDamageTag;
    float pushForce = 1;
};

}  // namespace game

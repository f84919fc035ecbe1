#pragma once
#include "actors/core/damage.h"
#include "effects/actor_effect.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Node;
class Template;
}  // namespace engine

namespace game {

/// A blast around its owner every few seconds while the owner is up and fighting: the fire and
/// frost auras of equipment, a boss's acid pulse. The type of its damage decides what else the
/// blast does (fire sets alight, ice chills).
class PeriodicExplosionEffect : public ActorEffect, public IAE_PerFrame, public IAE_OnDeath {
public:
    static void Describe(engine::TypeInfo<PeriodicExplosionEffect>& type);

    void Scale(float percentage) override;
    std::string GenerateInfoText() override;
    void GatherTraits(const EquipmentLevel& equipment, std::vector<std::shared_ptr<EquipmentTrait>>& traits,
                      float scale, float nextScale) override;
    void OnDeath(bool& cancelDeath) override;

    float radius = 3;
    bool scaleRadius = false;
    float falloff = 0.5f;
    bool ignoreFrozen = false;
    float periodMin = 3, periodMax = 3;
    int32_t damageMin = 0, damageMax = 0;
    bool scaleDamage = true;
    DamageType damageType = DamageType::Acid;
    DamageOrigin damageOrigin = DamageOrigin::NativeEffect;
    std::string damageTag;
    /// The damage tag is the owner's `BaseTag`.
    bool actorBound = true;
    bool showDamageVisual = false;
    /// A visual that follows the owner, sized by the radius.
    std::shared_ptr<engine::Template> customAuraTemplate;
    float customAuraScaleMultiplier = 1;

    /// Seconds to the next blast.
    float Cooldown() const { return cooldown; }

protected:
    void InternalStartEffect() override;
    void InternalStopEffect() override;
    void InternalUpdate() override;

private:
    void RollCooldown();

    engine::Ref<engine::Node> auraInstance;
    float cooldown = 0;
    float multiplier = 1;
    int32_t scaledDamageMin = 0, scaledDamageMax = 0;
};

}  // namespace game

#pragma once
#include "actors/core/actor.h"
#include "actors/core/damage.h"
#include "effects/actor_effect.h"
#include "engine/physics/collider.h"
#include "flow/manager/game_component.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class ImpulseDefinition;
}

namespace game {

/// The trigger box of an ability's short-lived area (a slash, a kick, a cone of fire). Each actor
/// that enters it is hurt once, cut by a slash and given the ability's effects; the first hit
/// shakes the camera. The dead, the frozen and the one actor the ability spares are let through.
class ColliderChecker : public GameComponent, public engine::TriggerListener {
public:
    static void Describe(engine::TypeInfo<ColliderChecker>& type);
    bool SingleInstance() const override { return false; }

    /// What a hit does, and the size of the box: `width` by `height`, 3 deep. Only the arguments
    /// named in the fields are kept; the others are the area's look, which its ability draws.
    void SetDamageStat(glm::vec3 position, glm::vec3 direction, float width, float height,
                       DamageType damageType, int32_t damageMin, int32_t damageMax, DamageOrigin origin,
                       const std::string& pdamageTag, float ppushForce, float falloff, Team psourceTeam,
                       Actor* pshooter, Actor* pexception, bool showVisual, bool ignoreFrozen, bool showSlash,
                       const std::vector<EffectCapability<IAE_AbilityEffect>>* pabilityEffects,
                       engine::Node* rectObj,
                       const std::shared_ptr<engine::ImpulseDefinition>& impulseDefinition);
    void OnTriggerEnter(engine::Collider& other) override;

    /// The actors this box has hit, in order.
    std::vector<engine::Ref<Actor>> collideList;
    int32_t damage = 0;
    glm::vec3 originPos{0};
    engine::Ref<Actor> shooter;
    engine::Ref<Actor> exception;
    Team sourceTeam = Team::Neutral;
    DamageType damageType = DamageType::Piercing;
    DamageOrigin damageOrigin = DamageOrigin::Melee;
    std::string damageTag;
    float pushForce = 0;
    /// The ability's effects on enemies, triggered on every hit actor of another team; none
    /// when the ability passes none.
    std::vector<EffectCapability<IAE_AbilityEffect>> abilityEffects;
    std::shared_ptr<engine::ImpulseDefinition> impulseDefinition;
    bool cameraEffectUsed = false;

private:
    bool AlreadyHit(const Actor& actor) const;
};

}  // namespace game

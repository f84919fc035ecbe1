#pragma once
#include "actors/abilities/player_ability.h"
#include "actors/core/damage.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <memory>

namespace engine {
class GroundShape;
class Template;
}  // namespace engine

namespace game {

/// A stomp that sends rows of small blasts out in a cone along the ability's direction, one row
/// every 0.05 s, each row wider than the last.
class ConeAttack : public PlayerAbility {
public:
    static void Describe(engine::TypeInfo<ConeAttack>& type);
    void PerformAbility() override;
    /// The blasts of one row; `segment` counts from 1.
    virtual void DelayExplosition(int32_t segment, float segmentdRadius, glm::vec3 target,
                                  glm::vec3 direction, float angle);
    /// One blast with its visual.
    void ConeExplosionFragment(glm::vec3 target);
    virtual void UpdateKickArea(engine::GroundShape& area, float time) {}
    /// How long after the cusp the last blast comes.
    virtual float LastBlastDelay() const;

    std::shared_ptr<engine::Template> coneAreaPrefab;
    float vfxHeightPos = 1;
    float range = 3;
    float angle = 90;
    float damage = 1;
    float pushForce = 50;
    float feedbackduration = 1.5f;
    float randomAmplitude = 0.5f;
    engine::Ref<engine::GroundShape> coneArea;
};

/// A cone attack whose every row goes off a second time, at the same place, a moment later.
class ConeAttackDouble : public ConeAttack {
public:
    static void Describe(engine::TypeInfo<ConeAttackDouble>& type);
    void DelayExplosition(int32_t segment, float segmentdRadius, glm::vec3 target, glm::vec3 direction,
                          float angle) override;
    void DelayDoubleExplosion(int32_t segment, float segmentdRadius, glm::vec3 target, glm::vec3 direction,
                              float angle);
    float LastBlastDelay() const override;

    float delayAttackDouble = 1;
};

/// One blast all round the character, whose damage and push the character's ability stats
/// (perks and gear) can change.
class Kick : public PlayerAbility {
public:
    /// How an ability-stat record's damage changes the kick's.
    enum class DamageMode : int32_t {
        DontTouch = 0,
        Add = 1,
        Replace = 2,
        PercentageChange = 3,
        ConversionPercent = 4,
        AdditivePercent = 5
    };
    static void Describe(engine::TypeInfo<Kick>& type);
    void PerformAbility() override;
    /// The kick's own damage changed by one ability-stat record.
    DamageBlock ModifyDamage(const DamageBlock& statDamage, int32_t damageMode) const;
    void UpdateKickArea(engine::GroundShape& area, float time) const;

    std::shared_ptr<engine::Template> kickAreaPrefab;
    glm::vec4 kickInnerAreaColor{1, 1, 1, 0.6f};
    glm::vec4 kickOuterAreaColor{1, 1, 1, 0.2f};
    DamageBlock damage;
    float vfxHeightPos = 1;
    float range = 3;
    float pushForce = 50;
    float feedbackduration = 1.5f;
    engine::Ref<engine::GroundShape> kickArea;
};

}  // namespace game

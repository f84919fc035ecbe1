#pragma once
#include "actors/actions/actor_action.h"
#include "actors/core/actor.h"
#include "actors/core/damage.h"
#include "effects/actor_effect.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace game {

/// What a body's blow and shot share: each is timed by the performer's attack rate and rests for
/// its cool-down, may stand the performer still while it swings, plays one of its animations
/// with its swing's sound, and reads its settings from one of the performer's native attacks.
class UnarmedAttack : public ActorAction, public IAE_MovementControl {
public:
    bool AimingLayerActive() const override;
    std::string GenerateInfoText() override { return {}; }
    bool IsMovementOverridden() override;
    bool CanPerformActions() override { return true; }
    bool CanAnimate() override { return true; }

protected:
    void InternalPrepare() override;

    /// The performer's native attack of this kind.
    virtual NativeAttack& Native(Actor& performer) const = 0;
    virtual bool CheckForAnimations(Actor& performer);
    virtual const std::vector<std::string>& Animations(Actor& performer);
    const std::string& PickAnimation(Actor& performer);
    virtual bool IsStationary(Actor& performer);
    virtual DamageBlock& GetBaseDamage(Actor& performer);
    virtual float GetPushForce(Actor& performer);
    /// The burst and sound where the blow lands or the shot leaves, at `point`, turned along
    /// `direction`.
    virtual void PlayAttackEffects(Actor& performer, glm::vec3 point, glm::vec3 direction);
    virtual void PlaySwingEffect(Actor& performer);
    /// Times the attack at the performer's speed and stands the performer still when the attack
    /// is stationary.
    void Begin(Actor& performer);
    /// One of the attack's animations at its speed, on the native attack's layer.
    void Animate(Actor& performer, std::string_view speedParameter);

    bool attackInProgress = false;
    DamageBlock damageCache;
    float mainDuration = 0;
    /// Whether this attack stands still, fixed at its start.
    bool standing = false;
};

/// A blow with the body (claws, bites, slams). It strikes on the cusps of its animation: the
/// target in front and within reach is hit, and a splash around the impact point when the attack
/// has a radius. Every setting comes from the performer's native melee attack;
/// `CustomMeleeAttack` brings its own.
class ActorMeleeUnarmedAttack : public UnarmedAttack {
public:
    static void Describe(engine::TypeInfo<ActorMeleeUnarmedAttack>& type);

    void OnAnimationCusp() override;
    bool CanMove() override;

protected:
    bool InternalPerform(float scale) override;
    void InternalInterrupt() override;
    void InternalComplete() override;
    void InternalUpdate() override;

    NativeAttack& Native(Actor& performer) const override { return performer.nativeMelee; }
    virtual bool CheckCapabilityAndRange(Actor& performer);
    virtual int32_t StrikeCount() { return 1; }
    virtual glm::vec3 GetImpactPoint(Actor& performer, Actor& target);
    virtual float GetRadius(Actor& performer);
    virtual float GetShake(Actor& performer);

    bool stoppedAdjusting = false;
};

/// A thrown or spat projectile, aimed at the target's centre or feet on its animation's cusp.
class ActorRangedUnarmedAttack : public UnarmedAttack {
public:
    static void Describe(engine::TypeInfo<ActorRangedUnarmedAttack>& type);

    void OnAnimationCusp() override;
    bool CanMove() override;

protected:
    bool InternalPerform(float scale) override;
    void InternalInterrupt() override;
    void InternalComplete() override;
    void InternalUpdate() override;

    NativeAttack& Native(Actor& performer) const override { return performer.nativeRanged; }
    virtual bool CheckCapabilityAndRange(Actor& performer);
    virtual glm::vec3 GetShootPoint(Actor& performer);
    /// What the shot flies as; none fires nothing.
    virtual const ProjectileDescriptor* GetProjectile(Actor& performer);
    void Aim(Actor& performer);

    glm::vec3 rangedTarget{0};
};

/// A melee attack asset that a template lists in place of its native blow, with its own reach,
/// strikes, damage and impact markers.
class CustomMeleeAttack : public ActorMeleeUnarmedAttack {
public:
    static void Describe(engine::TypeInfo<CustomMeleeAttack>& type);

    float rangeStart = 1;
    int32_t strikeCount = 1;
    bool stationary = true;
    std::vector<std::string> animations;
    DamageBlock baseDamage;
    float splashRadius = 0;
    float screenShake = 0;
    float pushForce = 0;
    bool useCustomImpactPoint = false;
    std::vector<Actor::AttachmentMarker> impactPoint{Actor::AttachmentMarker::RightHand};
    std::shared_ptr<engine::Template> impactVFX;
    /// The impact burst sits on the ground under the blow.
    bool groundedEffect = false;
    SoundGroup swingSFX;
    SoundGroup impactSFX;

    void PrewarmEffects(EffectsContainer* effects) override;

protected:
    bool CheckCapabilityAndRange(Actor& performer) override;
    int32_t StrikeCount() override { return strikeCount; }
    const std::vector<std::string>& Animations(Actor&) override { return animations; }
    bool IsStationary(Actor&) override { return stationary; }
    glm::vec3 GetImpactPoint(Actor& performer, Actor& target) override;
    DamageBlock& GetBaseDamage(Actor&) override { return baseDamage; }
    float GetRadius(Actor&) override { return splashRadius; }
    float GetShake(Actor&) override { return screenShake; }
    float GetPushForce(Actor&) override { return pushForce; }
    void PlayAttackEffects(Actor& performer, glm::vec3 point, glm::vec3 direction) override;
    void PlaySwingEffect(Actor& performer) override;
};

/// A ranged attack asset that a template lists in place of its native shot.
class CustomRangedAttack : public ActorRangedUnarmedAttack {
public:
    static void Describe(engine::TypeInfo<CustomRangedAttack>& type);

    float rangeStart = 10;
    bool stationary = true;
    std::vector<std::string> animations;
    DamageBlock baseDamage;
    std::shared_ptr<ProjectileDescriptor> projectile;
    float pushForce = 0;
    bool useCustomShootPoint = false;
    Actor::AttachmentMarker shootPoint = Actor::AttachmentMarker::RightHand;
    std::shared_ptr<engine::Template> shootVFX;
    SoundGroup swingSFX;
    SoundGroup shootSFX;

    void PrewarmEffects(EffectsContainer* effects) override;

protected:
    bool CheckCapabilityAndRange(Actor& performer) override;
    const std::vector<std::string>& Animations(Actor&) override { return animations; }
    bool IsStationary(Actor&) override { return stationary; }
    glm::vec3 GetShootPoint(Actor& performer) override;
    const ProjectileDescriptor* GetProjectile(Actor&) override { return projectile.get(); }
    DamageBlock& GetBaseDamage(Actor&) override { return baseDamage; }
    float GetPushForce(Actor&) override { return pushForce; }
    void PlayAttackEffects(Actor& performer, glm::vec3 point, glm::vec3 direction) override;
    void PlaySwingEffect(Actor& performer) override;
};

}  // namespace game

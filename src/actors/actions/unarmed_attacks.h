#pragma once
#include "actors/actions/actor_action.h"
#include "actors/core/actor.h"
#include "actors/core/damage.h"
#include "effects/actor_effect.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace game {

/// A blow with the body (claws, bites, slams), timed by the performer's attack rate. It strikes
/// on the cusps of its animation: the target in front and within reach is hit, and a splash
/// around the impact point when the attack has a radius. Every setting comes from the performer's
/// native melee fields; `CustomMeleeAttack` brings its own.
class ActorMeleeUnarmedAttack : public ActorAction, public IAE_MovementControl {
public:
    static void Describe(engine::TypeInfo<ActorMeleeUnarmedAttack>& type);

    bool AimingLayerActive() const override;
    void OnAnimationCusp() override;
    std::string GenerateInfoText() override { return {}; }
    bool IsMovementOverridden() override;
    bool CanMove() override;
    bool CanPerformActions() override { return true; }
    bool CanAnimate() override { return true; }

protected:
    void InternalPrepare() override;
    bool InternalPerform(float scale) override;
    void InternalInterrupt() override;
    void InternalComplete() override;
    void InternalUpdate() override;

    virtual bool CheckCapabilityAndRange(Actor& performer);
    virtual bool CheckForAnimations(Actor& performer);
    virtual int32_t StrikeCount() { return 1; }
    virtual const std::vector<std::string>& Animations(Actor& performer);
    const std::string& PickAnimation(Actor& performer);
    virtual bool IsStationary(Actor& performer);
    virtual glm::vec3 GetImpactPoint(Actor& performer, Actor& target);
    virtual DamageBlock& GetBaseDamage(Actor& performer);
    /// The native blow's burst at `point`, turned along `direction`.
    virtual void PlayImpactEffects(Actor& performer, glm::vec3 point, glm::vec3 direction);
    virtual void PlaySwingEffect(Actor& performer);
    virtual float GetRadius(Actor& performer);
    virtual float GetShake(Actor& performer);
    virtual float GetPushForce(Actor& performer);

    bool attackInProgress = false;
    DamageBlock damageCache;
    float mainDuration = 0;
    bool stoppedAdjusting = false;
    /// Whether this attack stands still, fixed at its start.
    bool standing = false;
};

/// A thrown or spat projectile, aimed at the target's centre or feet on its animation's cusp.
class ActorRangedUnarmedAttack : public ActorAction, public IAE_MovementControl {
public:
    static void Describe(engine::TypeInfo<ActorRangedUnarmedAttack>& type);

    bool AimingLayerActive() const override;
    void OnAnimationCusp() override;
    std::string GenerateInfoText() override { return {}; }
    bool IsMovementOverridden() override;
    bool CanMove() override;
    bool CanPerformActions() override { return true; }
    bool CanAnimate() override { return true; }

protected:
    void InternalPrepare() override;
    bool InternalPerform(float scale) override;
    void InternalInterrupt() override;
    void InternalComplete() override;
    void InternalUpdate() override;

    virtual bool CheckCapabilityAndRange(Actor& performer);
    virtual bool CheckForAnimations(Actor& performer);
    virtual const std::vector<std::string>& Animations(Actor& performer);
    const std::string& PickAnimation(Actor& performer);
    virtual bool IsStationary(Actor& performer);
    virtual glm::vec3 GetShootPoint(Actor& performer);
    virtual DamageBlock& GetBaseDamage(Actor& performer);
    /// The native shot's puff at `point`, turned along `direction`.
    virtual void PlayShootEffects(Actor& performer, glm::vec3 point, glm::vec3 direction);
    virtual void PlaySwingEffect(Actor& performer);
    virtual float GetPushForce(Actor& performer);
    void Aim(Actor& performer);

    bool attackInProgress = false;
    DamageBlock damageCache;
    float mainDuration = 0;
    glm::vec3 rangedTarget{0};
    bool standing = false;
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
    void PlayImpactEffects(Actor& performer, glm::vec3 point, glm::vec3 direction) override;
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
    DamageBlock& GetBaseDamage(Actor&) override { return baseDamage; }
    float GetPushForce(Actor&) override { return pushForce; }
    void PlayShootEffects(Actor& performer, glm::vec3 point, glm::vec3 direction) override;
    void PlaySwingEffect(Actor& performer) override;
};

}  // namespace game

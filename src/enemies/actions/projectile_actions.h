#pragma once
#include "actors/actions/actor_action.h"
#include "actors/core/actor.h"
#include "actors/core/damage.h"
#include "effects/actor_effect.h"

#include <glm/glm.hpp>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace game {

class ProjectileDescriptor;

/// One projectile at the target, lobbed on an arc or shot straight with a lead against its
/// gravity, from the performer's centre or from one of its body's markers. The projectile action
/// of items carries impact effects as well.
class SpecialProjectileAction : public ActorAction {
public:
    static void Describe(engine::TypeInfo<SpecialProjectileAction>& type);

    void OnAnimationCusp() override;
    std::string GenerateInfoText() override;
    /// Aims from `rangedProjectileOrigin` at the current target; false when the arc has no way there.
    bool Compute();
    glm::vec3 Velocity() const { return velocity; }

    std::string damageTag;
    DamageOrigin damageOrigin = DamageOrigin::SpecialProjectile;
    DamageBlock damage;
    std::shared_ptr<ProjectileDescriptor> projectileDescriptor;
    bool useArc = true;
    glm::vec3 gravity{0};
    float projectileSpeed = 0;
    bool aimAtFeet = false;
    float maxArcScale = 1;
    bool useBodyMarker = false;
    Actor::AttachmentMarker bodyMarker = Actor::AttachmentMarker::LeftHand;
    glm::vec3 firingOffset{0};
    float pushForce = 0;
    engine::Ref<engine::AudioSource> attackSource;
    std::vector<std::shared_ptr<engine::AudioClip>> rangedThrowSounds;

protected:
    bool InternalPerform(float scale) override;
    /// Hands the shot its impact effects; none here.
    virtual const std::array<std::shared_ptr<ActorEffect>, 4>* HitCallbacks(Actor& performer) {
        return nullptr;
    }
    /// The straight shot's aim is followed by a cusp from the animation only; items fire at once.
    virtual bool CuspAtOnceWhenStraight() const { return true; }

    float computedGravity = 0;
    glm::vec3 rangedProjectileOrigin{0};
    DamageBlock scaledDamage;
    glm::vec3 velocity{0};
};

/// The projectile that items throw, whose hits carry impact effects: the first four entries of
/// `hitEfffects` ride on the projectile, each started on the thrower so that it knows its owner.
class InflictEffectProjectileAction : public SpecialProjectileAction {
public:
    static void Describe(engine::TypeInfo<InflictEffectProjectileAction>& type);

    std::vector<std::shared_ptr<ActorEffect>> hitEfffects;

protected:
    const std::array<std::shared_ptr<ActorEffect>, 4>* HitCallbacks(Actor& performer) override;
    bool CuspAtOnceWhenStraight() const override { return false; }

private:
    std::array<std::shared_ptr<ActorEffect>, 4> callbacks;
};

/// A shell lobbed at the target, landing somewhere within `accuracyRadius` of its feet: one at
/// the start and one at every cusp of the animation.
class MortarAttackAction : public ActorAction {
public:
    static void Describe(engine::TypeInfo<MortarAttackAction>& type);

    void OnAnimationCusp() override;
    std::string GenerateInfoText() override { return "Mortar type of attack"; }
    /// One shell at the current target; none without one.
    void FireGrenade();

    std::shared_ptr<ProjectileDescriptor> projectilePrefab;
    DamageOrigin damageOrigin = DamageOrigin::SpecialProjectile;
    DamageBlock damage;
    float accuracyRadius = 0.5f;
    float projectileSpeed = 15;
    float maxArcScale = 5;
    glm::vec3 gravity{0};
    bool bounce = false;

protected:
    bool InternalPerform(float scale) override;

private:
    DamageBlock scaledDamage;
};

/// A spiral: volleys of projectiles spread evenly around the performer, each volley turned a
/// little further than the last.
class ProjectileSpreadAction : public ActorAction {
public:
    static void Describe(engine::TypeInfo<ProjectileSpreadAction>& type);

    void OnAnimationCusp() override;
    std::string GenerateInfoText() override;

    std::string damageTag;
    DamageOrigin damageOrigin = DamageOrigin::SpecialProjectile;
    DamageBlock damage;
    std::shared_ptr<ProjectileDescriptor> projectileDescriptor;
    glm::vec3 gravity{0};
    float piercingChance = 0;
    bool bounce = false;
    bool performOnCusp = false;
    float additionalDelay = 0;
    float stepCooldown = 0;
    float speed = 0;
    int32_t angleSegments = 2;
    int32_t angleStepDivision = 20;
    int32_t angleStepCount = 10;
    float angleStepInitialOffset = 0;
    float startingDistance = 0.75f;

protected:
    bool InternalPerform(float scale) override;
    void InternalUpdate() override;

private:
    void FireVolley(Actor& performer);

    bool firing = false;
    float volleyStep = 0;
    float segmentAngle = 0;
    float currentOffset = 0;
    int32_t volleysRemaining = 0;
    float fireCountdown = 0;
    DamageBlock scaledDamage;
};

/// Fans of projectiles in waves: each repetition sweeps its wavefronts over `fullAngle`, each
/// wavefront a fan of `projectilesPerWavefront`, centred on the target when asked.
class ProjectileWaveAction : public ActorAction {
public:
    static void Describe(engine::TypeInfo<ProjectileWaveAction>& type);

    void OnAnimationCusp() override;
    std::string GenerateInfoText() override { return "Waves of projectiles"; }

    bool performOnCusp = false;
    bool useMarker = false;
    Actor::AttachmentMarker originMarker = Actor::AttachmentMarker::RightHand;
    int32_t repetitions = 1;
    float repetitionDelay = 0.5f;
    bool orientTowardsTarget = false;
    float angleOffset = 0;
    float fullAngle = 360;
    int32_t wavefronts = 1;
    float wavefrontDelay = 0;
    int32_t projectilesPerWavefront = 3;
    float wavefrontSpreadAngle = 30;
    float projectileSpeed = 10;
    float postfinalRepetitionCooldown = 0;
    std::string damageTag;
    DamageOrigin damageOrigin = DamageOrigin::SpecialProjectile;
    DamageBlock damage;
    std::shared_ptr<ProjectileDescriptor> projectileDescriptor;
    glm::vec3 gravity{0};
    float piercingChance = 0;
    bool bounce = false;

protected:
    bool InternalPerform(float scale) override;
    void InternalUpdate() override;

private:
    void FireWavefront(Actor& performer, glm::vec3 origin, float center);

    bool performing = false;
    int32_t repetition = 0;
    int32_t wave = 0;
    float waitCountdown = 0;
    float finalCountdown = 0;
    DamageBlock scaledDamage;
};

/// Lightning from the sky onto the target, jumping at half strength to its friends nearby. It
/// strikes the instant it is performed; one that waits for its cusp marks the target's spot at the
/// start instead and falls there, so that a target that stepped out of the mark is missed.
class ThunderAction : public ActorAction {
public:
    static void Describe(engine::TypeInfo<ThunderAction>& type);

    std::string GenerateInfoText() override;
    void OnAnimationCusp() override;
    /// Where a thunder that waits for its cusp will fall.
    glm::vec3 StrikeSpot() const { return strikeSpot; }

    float radius = 0;
    int32_t damageMin = 0;
    int32_t damageMax = 0;
    DamageOrigin damageOrigin = DamageOrigin::Powerup;
    std::string damageTag;
    std::vector<std::shared_ptr<engine::AudioClip>> arcingSounds;
    float secondaryPushForce = 0;
    bool performOnCusp = false;
    /// How near the marked spot the target must still stand to be struck.
    float strikeRadius = 1.5f;
    /// Presentation: a red ring over the marked spot and a crackle from the hands, for this long
    /// from the start (0: none).
    float WarningTime = 0;

protected:
    bool InternalPerform(float scale) override;

private:
    void Strike(Actor& performer, const engine::Ref<Actor>& targetRef);

    std::array<engine::Ref<Actor>, 8> scanCache;
    engine::Ref<Actor> marked;
    glm::vec3 strikeSpot{0};
    bool struck = false;
    int32_t scaledMin = 0;
    int32_t scaledMax = 0;
};

}  // namespace game

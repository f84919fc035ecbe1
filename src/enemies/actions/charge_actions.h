#pragma once
#include "actors/actions/actor_action.h"
#include "actors/core/damage.h"
#include "effects/actor_effect.h"
#include "engine/base/curve.h"

#include <glm/glm.hpp>

#include <array>
#include <string>
#include <vector>

namespace game {

/// A charge: the performer winds up, then runs straight at where its target stood and hurts what
/// it bumps into. Friends in the way are ploughed through unless the data says otherwise; an
/// enemy or a wall stops it, and after a long enough run the bump pains the charger itself.
class BullRush : public ActorAction, public IAE_MovementControl {
public:
    static void Describe(engine::TypeInfo<BullRush>& type);

    bool CanBeInterruptedByPerformer() const override { return UserInterruptable && windupPhase; }
    void OnAnimationCusp() override;
    std::string GenerateInfoText() override { return {}; }
    bool IsMovementOverridden() override { return runningPhase || windupPhase; }
    bool CanMove() override { return !windupPhase; }
    bool CanPerformActions() override { return !IsActive; }
    bool CanAnimate() override { return true; }

    bool IsRunning() const { return runningPhase; }
    bool IsWindingUp() const { return windupPhase; }
    float DistanceTraveled() const { return distanceTraveled; }

    float speedMultiplier = 3;
    float maxDistance = 7;
    std::shared_ptr<ActorEffect> hitEffectSelf;
    bool painSelfAtHit = true;
    float minDistance = 1.5f;
    bool showAnnouncer = true;
    float bumpRadius = 1;
    bool friendlyFire = true;
    bool stopOnFriendly = false;
    std::shared_ptr<ActorEffect> inflictedEffect;
    float pushForce = 0;
    bool damageFriendlies = true;
    DamageBlock damageDealt;
    bool painTargetAtHit = true;
    std::string runningBoolParam;
    std::string runningFloatParam;
    SoundGroup hitActorSound;
    SoundGroup hitEnvironmentSound;
    SoundGroup exhaustDistanceSound;

protected:
    bool InternalPerform(float scale) override;
    void InternalInterrupt() override;
    void InternalUpdate() override;

private:
    /// The run's step of a frame, for the performer the update began with.
    void Run(Actor& performer);
    /// Hurts what stands at the bump; whether it hit anyone, and anyone of another team.
    void HitAtBump(Actor& performer, bool& hit, bool& hitEnemy);
    void StopRunning(Actor& performer);
    void SetRunningParameters(Actor& performer, bool running);

    /// The animator's hashes of the two parameter names, -1 for none; taken at each perform.
    int32_t apRunningBool = -1;
    int32_t apRunningFloat = -1;
    std::array<engine::Ref<Actor>, 8> collisionCache;
    glm::vec3 direction{0};
    float distanceTraveled = 0;
    std::vector<engine::Ref<Actor>> hitActors;
    glm::vec3 previousPosition{0};
    bool runningPhase = false;
    float runningTime = 0;
    DamageBlock scaledDamage;
    bool windupPhase = false;
};

/// A jump onto the target along an arc, over what stands between, landing with a splash. The
/// landing can be marked on the ground in red for as long as the leap takes.
class LeapAction : public ActorAction {
public:
    static void Describe(engine::TypeInfo<LeapAction>& type);

    bool CanBeInterruptedByPerformer() const override { return UserInterruptable && !leaping; }
    bool CanBeInterruptedByDamage() const override { return !leaping; }
    std::string GenerateInfoText() override { return "Jump ahead"; }

    glm::vec3 LandingPosition() const { return landingPosition; }
    bool IsLeaping() const { return leaping; }

    float MaxDistance = 6;
    float GroundClearance = 1.5f;
    float CastRadius = 0.5f;
    float Falloff = 1;
    engine::Curve FlyingCurve;
    bool AnnounceLanding = false;
    float ScreenShake = 0;
    float SplashRadius = 0;
    DamageBlock SplashDamage;
    std::shared_ptr<ActorEffect> InflictedEffect;
    bool LandingDust = false;
    glm::vec4 DustColor{1};
    float DustSize = 1;
    float LandingSoundVolume = 1;
    SoundGroup LandingSound;
    float LeapStartTime = 0.28f;
    float LeapEndTime = 1.17f;
    bool AnimateY = true;

protected:
    bool InternalPerform(float scale) override;
    void InternalInterrupt() override;
    void InternalComplete() override;
    void InternalUpdate() override;

private:
    void Land(Actor& performer);
    /// The controller on again and the facing free.
    void Release();

    glm::vec3 landingPosition{0};
    glm::vec3 takeoffPosition{0};
    bool leaping = false;
    float leapTime = 0;
    DamageBlock scaledDamage;
};

}  // namespace game

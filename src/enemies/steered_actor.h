#pragma once
#include "actors/core/actor.h"

#include <glm/glm.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace engine {
class Template;
}  // namespace engine

namespace game {

class ActionRule;

/// One steering probe as last cast: from the ground below the body, along a world direction.
struct NavRay {
    glm::vec3 origin{0};
    glm::vec3 direction{0};
};

/// An actor that a `ZombieAI` drives: a zombie's body or a drone. It keeps the AI's move target,
/// steers towards it along six remembered probes, tests whether its shots are clear, and may blow
/// up a moment after it dies. What the two bodies do beyond that is their own.
class SteeredActor : public Actor {
public:
    static void Describe(engine::TypeInfo<SteeredActor>& type);
    SteeredActor();

    /// Local directions of probes 1 to 5: ahead, 30 degrees left and right, 60 right and left.
    static const std::array<glm::vec3, 5> RayLocalAngles;
    static constexpr int32_t ProbeCount = 6;
    static constexpr float ProbeLength = 10;

    // For the AI.
    void SetCurrentMoveTarget(glm::vec3 target, float reachRange);
    virtual void ClearMoveTarget();
    int32_t MovementFailureCount() const { return movementFailureCount; }
    void ResetMovementFailure() { movementFailureCount = 0; }
    bool HasSpecialActions() const { return ActionCount() > 0; }
    /// The special action rules the AI chooses from, by index.
    virtual std::size_t ActionCount() const = 0;
    virtual const ActionRule* ActionAt(std::size_t index) const = 0;
    /// How near a target may come before the AI backs off; a body that never backs off has 0.
    virtual float RunAwayDistance() const { return 0; }
    bool HasMoveTarget() const { return hasMoveTarget; }
    glm::vec3 MoveTarget() const { return moveTarget; }
    glm::vec3 MovementCourse() const { return currentMovementCourse; }
    float SpeedMultiplier() const { return speedMultiplier; }
    void SetCurrentMovementCourse(glm::vec3 course) { currentMovementCourse = course; }

    /// The steering step: the clear-shot test and the choice of course along the probes.
    void UpdateNavigation();
    /// The death explosion.
    virtual void Explode() = 0;
    float ExplosionCountdown() const { return explosionCountdown; }
    const std::array<float, ProbeCount>& ProbeLengths() const { return navRayLengths; }

    // What the frame update reads comes first, right after the actor's own fields (see Actor).
    float targetNoticeRange = 5;
    float targetLoseRange = 10;
    bool nonViolent = false;
    bool wantsToExit = false;
    bool activeTargetSearching = false;
    bool suicideOnContact = false;
    float actionTimeoutMin = 3;
    float actionTimeoutMax = 5;

    DamageType deathExplosionType = DamageType::Acid;
    int32_t deathExplosionMin = 0;
    int32_t deathExplosionMax = 0;
    float deathExplosionRadius = 0;
    float deathExplosionDelay = 0.75f;
    float deathExplosionForce = 2;
    std::shared_ptr<engine::Template> explodeEffect;
    std::shared_ptr<engine::Template> explosionSpill;
    /// The ring on the ground that blinks before the death explosion.
    engine::Ref<engine::Node> dashedMarker;

protected:
    /// Counts the death explosion down and blinks its marker; true once the body has exploded.
    bool UpdateExplosionCountdown(float dt);
    /// Moves `moveDelta` towards `targetMovementDelta` over the smoothing time, snapping to rest.
    void SmoothMovement(float smoothTime, float dt);
    /// Starts the countdown of the death explosion, when the body has one, and warns the good
    /// team's zombies of a bad body's blast.
    void ArmDeathExplosion();
    /// The explosion at a point with this body's death-explosion numbers, from the source team.
    void ExplodeAt(glm::vec3 epicenter, Team sourceTeam);
    void SpillAt(glm::vec3 epicenter, const std::shared_ptr<engine::Template>& spill);
    /// The explosion, the spill and the effect at the body's centre, then the body goes.
    void ExplodeHere(Team sourceTeam);
    /// The suicide on contact of a body that has it, else the actor's own attack.
    bool SpecialPriorityAttack(bool userInitiated, bool considerClearShot, bool& clearShotIssue) override;

    glm::vec3 moveTarget{0};
    glm::vec3 currentMovementCourse{0};
    glm::vec3 targetMovementDelta{0};
    glm::vec3 movementVelocity{0};
    glm::vec3 lastPosition{0};
    float moveTargetRange = 0;
    float speedMultiplier = 1;
    float explosionCountdown = 0;
    bool hasMoveTarget = false;

    /// Whether the target and the secondary target can be shot at from here.
    void UpdateTargetClearance();

private:
    void UpdateNavRays(glm::vec3 target);

    // What the frame update seldom reads.
    int32_t navRobin = 0;
    std::array<NavRay, ProbeCount> navRays{};
    std::array<float, ProbeCount> navRayLengths{};
    std::array<glm::vec3, ProbeCount> worldRayDirections{};
};

}  // namespace game

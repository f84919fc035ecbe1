#pragma once
#include "engine/scene/object.h"
#include "levelgen/level_tile.h"

#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
class Node;
}

namespace game {

class Actor;
class GameManager;
class RoomGenerator;
class ActionRule;
class SteeredActor;

/// The orders a zombie's AI gives its body.
enum class AIMoveState : int32_t {
    NotMoving = 0,
    IdleMoving = 1,
    Backoff = 2,
    MovingToAttack = 3,
    StandingForAction = 4,
    MovingToRally = 5,
    MovingToObjective = 6,
    ForcedMove = 7,
    StageExitMove = 8,
};

struct AIMoveStateUtil {
    /// Every state but `NotMoving` and `StandingForAction`.
    static bool IsMoving(AIMoveState state);
    /// Whether an order of kind `next` may replace a running order of kind `current`.
    static bool CanBeInterruptedBy(AIMoveState current, AIMoveState next);
    static const char* Name(AIMoveState state);
};

/// The decision maker of one zombie, owned by its body and asked to think once in every update of
/// it. It chooses and drops targets, decides whether to attack, rally, flee or walk in, fires the
/// zombie's special actions and turns the destination into a move target for the body one tile
/// at a time along the stage's precomputed tile paths. Its random draws are the engine's, not the
/// run's seeded ones.
class ZombieAI {
public:
    ZombieAI(SteeredActor& owner, engine::Ref<GameManager> gameManager);
    virtual ~ZombieAI() = default;

    virtual void Think();
    bool MoveTo(glm::vec3 position, AIMoveState movementType, float distanceTarget, float timeLimit,
                bool force);
    void CancelMovement();
    void RallyTo(engine::Ref<engine::Node> rallyTarget, float moveRange, float teleportRange);
    void ClearRally();
    void NotifyHit(glm::vec3 position, Actor* shooter, int32_t damage);
    void DangerWarningSphere(Actor* source, glm::vec3 position, float radius);
    void DangerWarningCapsule(Actor* source, glm::vec3 start, glm::vec3 end, float radius);
    void DumpState() const;

    AIMoveState State = AIMoveState::NotMoving;
    glm::vec3 MoveTarget() const { return moveFinalTarget; }
    bool UsingWaypoint() const { return usingWaypoint; }
    glm::vec3 WaypointTarget() const { return moveWaypointTarget; }
    float SpecialActionCooldown() const { return specialActionCooldown; }
    int32_t TargetScanCooldown() const { return targetScanCooldown; }
    int32_t TargetRecheckCountdown() const { return targetRecheckCountdown; }
    float WarningCooldown() const { return warningCooldown; }
    const std::vector<int32_t>& ActionRepeats() const { return actionRepeats; }
    /// The nearest targetable actor of exactly that team within the range (the body's notice range
    /// when the range is 0 or less), or null.
    Actor* TargetSearch(int32_t targetTeam, float rangeOverride);

protected:
    void UpdateTargeting();
    void UpdateApproach();
    void UpdateSpecialActions();
    void UpdateMovement();
    void UpdateTarget();
    RoomGenerator* Generator() const;
    ByteCoord TileOf(glm::vec3 point) const;
    LevelTile* TileAt(ByteCoord coord) const;
    /// A small spawn spot of the tile's descriptor, not taken; the descriptor's own position when it
    /// has none.
    glm::vec3 WaypointIn(ByteCoord coord) const;
    void SetTimeLimit(float timeLimit);
    void SteerStraight();
    void DropTarget();

    // What a think reads every frame comes first, on the object's first two cache lines; the
    // target scan's results and the special actions' books follow.
    engine::Ref<GameManager> GMgr;
    glm::vec3 moveFinalTarget{0};
    ByteCoord moveFinalTile{-1, -1};
    float moveGoalDistance = 0.25f;
    bool moveLimited = false;
    engine::Ref<engine::Node> moveRally;
    bool rallying = false;
    float moveTimeLimit = 0;
    glm::vec3 moveWaypointTarget{0};
    ByteCoord moveWaypointTile{-1, -1};
    SteeredActor& owner;
    float quarterTileSq = 0;
    float rallyMoveDistance = 0;
    float rallyTeleportDistance = 0;
    float specialActionCooldown = 0;
    int32_t targetRecheckCountdown = 10;
    int32_t targetScanCooldown = 1;
    bool usingWaypoint = false;
    float warningCooldown = 0;
    std::vector<int32_t> actionRepeats;
    std::unordered_map<const ActionRule*, float> specialActionTimestamps;
    std::vector<const ActionRule*> eligibleActions;
    std::vector<int32_t> eligibleIndices;
    std::array<engine::Ref<Actor>, 32> scanCache;
};

}  // namespace game

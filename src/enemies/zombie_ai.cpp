/*
 * Steers one body by choosing its target, its attacks, its special actions and where it walks.
 * Think runs these stages in a fixed order, and they communicate through State and the move
 * fields: earlier stages place orders with MoveTo, and UpdateMovement carries out whichever order
 * stands at the end. MoveTo accepts an order only if the current state may be interrupted by it,
 * unless the order is forced. A walk heads straight for its goal within one tile's walk and
 * otherwise goes from waypoint to waypoint along the generator's route. CancelMovement is the
 * common way back to rest, and rally data outlives it.
 */
#include "enemies/zombie_ai.h"

#include "core/physics_layers.h"
#include "core/random/util_random.h"
#include "enemies/crowd_control.h"
#include "enemies/steered_actor.h"
#include "enemies/zombie_action.h"
#include "engine/base/log.h"
#include "engine/physics/physics.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "flow/manager/game_manager.h"
#include "levelgen/room_generator.h"
#include "levelgen/tile_descriptor.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {
namespace {

glm::vec3 Flat(glm::vec3 v) {
    return {v.x, 0, v.z};
}

// A vector with almost no ground length gives zero instead of a division by nearly nothing, so
// callers must accept a zero direction.
glm::vec3 FlatNormalized(glm::vec3 v) {
    v.y = 0;
    const float length = glm::length(v);
    return length < 0.00001f ? glm::vec3(0) : v / length;
}

/// A random direction on the ground plane, or zero when the draw lies on the vertical axis.
glm::vec3 RandomGroundDirection() {
    auto& random = Util::EngineRandom();
    for (;;) {
        const glm::vec3 v(random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f));
        const float squared = glm::dot(v, v);
        // Points outside the unit sphere are redrawn, because keeping the corners of the cube
        // would favour diagonals: (0.9, 0.9, 0) has a squared length of 1.62 and is rejected. The
        // zero test protects the division below.
        if (squared > 1 || squared == 0) continue;
        return FlatNormalized(v / std::sqrt(squared));
    }
}

}  // namespace

bool AIMoveStateUtil::IsMoving(AIMoveState state) {
    return state != AIMoveState::NotMoving && state != AIMoveState::StandingForAction;
}

// Decides whether an unforced order may replace the current one. A Backoff may be renewed by
// another Backoff, but a rally walk refuses a second rally order, so repeating that order does not
// restart its time limit. StandingForAction yields only to ForcedMove, which keeps a body in place
// during a blocking action.
bool AIMoveStateUtil::CanBeInterruptedBy(AIMoveState current, AIMoveState next) {
    switch (current) {
        case AIMoveState::NotMoving:
        case AIMoveState::IdleMoving:
        case AIMoveState::MovingToAttack:
            return true;
        case AIMoveState::Backoff:
            return next != AIMoveState::IdleMoving && next != AIMoveState::MovingToAttack;
        case AIMoveState::MovingToRally:
            return next == AIMoveState::MovingToObjective || next == AIMoveState::ForcedMove;
        case AIMoveState::StandingForAction:
        case AIMoveState::MovingToObjective:
        case AIMoveState::ForcedMove:
        case AIMoveState::StageExitMove:
            return next == AIMoveState::ForcedMove;
    }
    return false;
}

const char* AIMoveStateUtil::Name(AIMoveState state) {
    switch (state) {
        case AIMoveState::NotMoving:
            return "NotMoving";
        case AIMoveState::IdleMoving:
            return "IdleMoving";
        case AIMoveState::Backoff:
            return "Backoff";
        case AIMoveState::MovingToAttack:
            return "MovingToAttack";
        case AIMoveState::StandingForAction:
            return "StandingForAction";
        case AIMoveState::MovingToRally:
            return "MovingToRally";
        case AIMoveState::MovingToObjective:
            return "MovingToObjective";
        case AIMoveState::ForcedMove:
            return "ForcedMove";
        case AIMoveState::StageExitMove:
            return "StageExitMove";
    }
    return "?";
}

// actionRepeats is sized once and indexed by action position, so the owner's action list must be
// complete by now and must not grow later. Starting the cooldown at its maximum delays the first
// special action, and the random scan delay spreads the searches of bodies created together over
// different frames.
ZombieAI::ZombieAI(SteeredActor& owner, engine::Ref<GameManager> gameManager)
    : GMgr(std::move(gameManager)), owner(owner), actionRepeats(owner.ActionCount(), 0) {
    if (RoomGenerator* generator = Generator()) {
        const float quarter = generator->TileSize() * 0.25f;
        quarterTileSq = quarter * quarter;
    }
    specialActionCooldown = owner.actionTimeoutMax;
    targetScanCooldown = Util::EngineRange(1, 60);
    eligibleActions.reserve(owner.ActionCount());
    eligibleIndices.reserve(owner.ActionCount());
}

// The generator of the tile underfoot takes precedence over the manager's. Null is a normal
// result, and callers test for it.
RoomGenerator* ZombieAI::Generator() const {
    if (LevelTile* tile = owner.CurrentTile(); tile && tile->RGen()) return tile->RGen();
    return GMgr ? GMgr->Generator().Get() : nullptr;
}

// Adding half a tile makes TileToLocal(0, 0) the centre of tile 0 instead of its corner. With
// tiles of 10 and the origin at 0, x = 14 gives 1.9 and so tile 1, while x = 16 gives 2.1 and so
// tile 2. The finite check is there because converting NaN or infinity to int is undefined.
ByteCoord ZombieAI::TileOf(glm::vec3 point) const {
    RoomGenerator* generator = Generator();
    if (!generator) return {-1, -1};
    const float size = generator->TileSize();
    const glm::vec3 origin = generator->TileToLocal(0, 0);
    auto axis = [size](float value) {
        const float quotient = (value + size / 2) / size;
        return std::isfinite(quotient) ? static_cast<int>(quotient) : 0;
    };
    return ByteCoord(axis(point.x - origin.x), axis(point.z - origin.z));
}

LevelTile* ZombieAI::TileAt(ByteCoord coord) const {
    RoomGenerator* generator = Generator();
    if (!generator || !generator->OnMap(coord.X, coord.Y)) return nullptr;
    return &generator->Map(coord.X, coord.Y);
}

// Picks a point to walk to inside a tile: a spawn spot if the tile has a descriptor, else its
// centre. Off the map, the final target itself serves as the waypoint.
glm::vec3 ZombieAI::WaypointIn(ByteCoord coord) const {
    LevelTile* tile = TileAt(coord);
    if (!tile) return moveFinalTarget;
    if (ATileDescriptor* descriptor = tile->TileObject.Get()) return descriptor->TakeSmallSpawnSpot(true);
    return tile->Center;
}

// Think.

void ZombieAI::Think() {
    // While regular AI is off, the cooldowns stand still as well. Movement is cancelled once,
    // since the state is NotMoving from then on.
    if (GMgr && !GMgr->RegularAI()) {
        if (State != AIMoveState::NotMoving) CancelMovement();
        return;
    }
    if (warningCooldown > 0) warningCooldown -= engine::Time::Delta();
    // The order matters: the approach needs a current target, and movement comes last so that
    // orders given in this call take effect in the same call.
    UpdateTargeting();
    UpdateApproach();
    UpdateSpecialActions();
    UpdateMovement();
}

// An override of zero or less means the owner's notice range. The scan can return no more than
// scanCache holds, and the nearest targetable candidate on the ground wins; on equal distance the
// first one found stays.
Actor* ZombieAI::TargetSearch(int32_t targetTeam, float rangeOverride) {
    if (!owner.Crowd) return nullptr;
    const float range = rangeOverride > 0 ? rangeOverride : owner.targetNoticeRange;
    const int32_t found = owner.Crowd->ActorScan(owner.TargetingCenter, range, scanCache, targetTeam,
                                                 static_cast<int32_t>(scanCache.size()));
    Actor* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (int32_t i = 0; i < found; ++i) {
        Actor* candidate = scanCache[static_cast<std::size_t>(i)].Get();
        // Each entry is emptied once read, so the cache keeps no references to actors between
        // scans.
        scanCache[static_cast<std::size_t>(i)] = {};
        if (!candidate || static_cast<int32_t>(candidate->team) != targetTeam || !candidate->IsTargetable())
            continue;
        const glm::vec3 offset = candidate->GroundPosition() - owner.GroundPosition();
        const float distance = glm::dot(offset, offset);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = candidate;
        }
    }
    return best;
}

void ZombieAI::DropTarget() {
    owner.SetTarget(nullptr);
    targetScanCooldown = Util::EngineRange(1, 60);
}

void ZombieAI::UpdateTargeting() {
    LevelTile* tile = owner.CurrentTile();
    // A body that has not yet been inside looks for no target while it stands on a void tile or on
    // none.
    if ((!tile || tile->Type == TileType::Void) && !owner.WasInside()) return;
    const int32_t opposite = static_cast<int32_t>(TeamUtil::Opposite(owner.team));
    Actor* target = owner.CurrentTarget.Get();
    if (!target) {
        if (owner.IsOnSafeTile()) return;
        // This cooldown counts calls, not seconds: a value of 3 skips three calls, and the fourth
        // one scans.
        if (targetScanCooldown > 0) {
            --targetScanCooldown;
            return;
        }
        targetScanCooldown = Util::EngineRange(1, 60);
        if (Actor* found = TargetSearch(opposite, 0)) owner.SetTarget(found);
        return;
    }
    const glm::vec3 gap = Flat(target->GroundPosition() - owner.GroundPosition());
    // Safe ground under either party ends the pursuit, as do a switch to the owner's team and a
    // target that is no longer targetable. Distance is compared squared, which saves a root.
    if (owner.IsOnSafeTile() || target->IsOnSafeTile() || !target->IsTargetable() ||
        target->team == owner.team || glm::dot(gap, gap) > owner.targetLoseRange * owner.targetLoseRange) {
        DropTarget();
        return;
    }
    // An actively searching owner looks for a better target on each call. Others wait out the
    // countdown: reset to 5, it lets the fifth call through.
    if (!owner.activeTargetSearching) {
        --targetRecheckCountdown;
        if (targetRecheckCountdown > 0) return;
    }
    targetRecheckCountdown = Util::EngineRange(5, 15);
    const float spacing = owner.TargetSpacing;
    // With a target in hand, only half the target spacing is searched, so the body switches only
    // to someone close by: a spacing of 4 searches 2 units. A spacing of zero passes 0, which
    // TargetSearch turns into the full notice range.
    Actor* nearer = TargetSearch(opposite, spacing > 0 ? spacing * 0.5f : 0);
    if (nearer && nearer != target && !owner.IsOnSafeTile()) owner.SetTarget(nearer);
}

void ZombieAI::UpdateApproach() {
    // The state test keeps the exit order from being placed again while it is under way. If its
    // five-second limit runs out, the state falls back to NotMoving and the next call orders the
    // exit afresh.
    if (owner.wantsToExit && State != AIMoveState::StageExitMove && GMgr && GMgr->IsStageCleared()) {
        RoomGenerator* generator = Generator();
        if (generator && generator->EndTile && generator->EndTile->TileObject) {
            ATileDescriptor* end = generator->EndTile->TileObject.Get();
            auto* ending = dynamic_cast<GenTileDescriptor*>(end);
            const glm::vec3 exit = ending && ending->endingLight ? ending->endingLight->WorldPosition()
                                                                 : end->Owner().WorldPosition();
            // Leaving overrides every other order, a rally's among them.
            MoveTo(exit, AIMoveState::StageExitMove, 1, 5, true);
        }
        return;
    }
    // A rally point that is gone (a caller that died) ends the rally, not only its walk.
    if (rallying && !moveRally) ClearRally();
    if (rallying) {
        glm::vec3 rally = moveRally->WorldPosition();
        rally.y = 0;
        const float distance = glm::length(owner.GroundPosition() - rally);
        // Far from the rally point and unhurt for over 3 seconds, the body jumps to a spot 3 units
        // from it, provided a sphere of radius 0.8 finds room there; if not, a later call tries
        // another direction. A body hurt more recently walks instead.
        if (distance > rallyTeleportDistance && owner.TimeWithoutDamage > 3 &&
            State != AIMoveState::StageExitMove) {
            const glm::vec3 direction = RandomGroundDirection();
            const glm::vec3 point(rally.x + direction.x * 3, 0, rally.z + direction.z * 3);
            if (!engine::Physics::CheckSphere(point + glm::vec3(0, 1, 0), 0.8f,
                                              RuntimeConstants::Layers().ActorSpawnCheck,
                                              engine::QueryTriggers::Ignore))
                owner.TeleportTo(point);
        } else if (distance > rallyMoveDistance) {
            // The walk aims for half the rally range, so a body that arrives is well inside and
            // does not set off again at once: with a range of 4 it starts beyond 4 and stops
            // within 2. MoveTo refuses a repeated rally order, so the target is cleared only when
            // the walk begins.
            if (MoveTo(rally, AIMoveState::MovingToRally, rallyMoveDistance * 0.5f, 5, false))
                owner.SetTarget(nullptr);
        }
    }
    const bool approachState = State == AIMoveState::NotMoving || State == AIMoveState::IdleMoving ||
                               State == AIMoveState::Backoff || State == AIMoveState::MovingToAttack;
    // Normal attacks stop once a special action is due, which gives that action its chance. A body
    // without special actions never counts this cooldown down, so its initial value,
    // actionTimeoutMax, must be positive for it to attack here. Bodies with an aiming layer may
    // also shoot during other walks, such as a rally.
    if (!owner.nonViolent && owner.HasTarget() && owner.CanPerformAction() && specialActionCooldown > 0 &&
        (approachState || (owner.useAimingLayer && owner.CanWeaponRangedAttack()))) {
        bool success = false, clearShotIssue = false;
        const auto [attacked, attempted] = owner.AutoAttack(true, success, clearShotIssue, true);
        (void)attacked;
        // Without an attempted attack the body closes in, to 90% of its furthest range (9 units
        // for a range of 10), which leaves some margin. If a clear shot was the problem, stopping
        // at range would not help, so it goes on to 0.5. A Backoff in progress refuses this order
        // and finishes first.
        if (!attempted && approachState)
            if (Actor* target = owner.CurrentTarget.Get()) {
                glm::vec3 goal = target->GroundPosition();
                goal.y = 0;
                MoveTo(goal, AIMoveState::MovingToAttack,
                       clearShotIssue ? 0.5f : 0.9f * owner.FurthestAttackRange(), 5, false);
            }
    }
    // Brings a waiting body in from the void. Its position is clamped to 45% of a tile around the
    // inner tile's centre, so it takes the shortest way in: with tiles of 10 and a centre at x =
    // 20, a body at x = 33 heads for 24.5 and keeps its z if that is already within bounds.
    if (State == AIMoveState::NotMoving && !owner.WasInside()) {
        LevelTile* tile = owner.CurrentTile();
        if (tile && tile->Type == TileType::Void && tile->TowardsInside) {
            LevelTile* inside = tile->TowardsInside;
            const glm::vec3 center =
                inside->TileObject ? inside->TileObject->Owner().WorldPosition() : inside->Center;
            const float half = 0.45f * tile->Size;
            glm::vec3 position = owner.Owner().WorldPosition();
            position.x = std::clamp(position.x, center.x - half, center.x + half);
            position.z = std::clamp(position.z, center.z - half, center.z + half);
            MoveTo(position, AIMoveState::IdleMoving, 0.25f, 5, false);
        }
    }
}

void ZombieAI::UpdateSpecialActions() {
    if (!owner.HasSpecialActions()) return;
    if (specialActionCooldown > 0) {
        specialActionCooldown -= engine::Time::Delta();
        if (specialActionCooldown > 0) return;
    }
    if (owner.CanPerformAction()) {
        eligibleActions.clear();
        eligibleIndices.clear();
        for (std::size_t i = 0; i < owner.ActionCount(); ++i) {
            const ActionRule* action = owner.ActionAt(i);
            if (!action) continue;
            // A MaxRepeats of 0 means no limit.
            if (action->MaxRepeats != 0 && action->MaxRepeats <= actionRepeats[i]) continue;
            if (!action->IsEligibleFor(owner)) continue;
            auto last = specialActionTimestamps.find(action);
            // A rule not yet performed counts as performed infinitely long ago, so its timeout
            // cannot hold it back. Otherwise, a rule performed at lifetime 10 with a TimeoutMin of
            // 4 becomes available just after 14.
            const float when =
                last != specialActionTimestamps.end() ? last->second : std::numeric_limits<float>::lowest();
            if (!(when < owner.Lifetime - action->TimeoutMin)) continue;
            eligibleActions.push_back(action);
            eligibleIndices.push_back(static_cast<int32_t>(i));
        }
        const int32_t picked = Util::PickIndexByFrequency(eligibleActions, nullptr);
        // The pick indexes the filtered list, and eligibleIndices leads back to the action's own
        // slot. Repeats are counted per slot but timestamps per rule, so a rule listed twice
        // shares its timeout between both slots.
        if (picked >= 0 && eligibleActions[static_cast<std::size_t>(picked)]->PerformBy(owner)) {
            ++actionRepeats[static_cast<std::size_t>(eligibleIndices[static_cast<std::size_t>(picked)])];
            specialActionCooldown = Util::EngineRange(owner.actionTimeoutMin, owner.actionTimeoutMax);
            specialActionTimestamps[eligibleActions[static_cast<std::size_t>(picked)]] = owner.Lifetime;
        } else {
            // With nothing eligible or the start refused, the short wait avoids testing all rules
            // each frame and, being above zero, lets normal attacks go on meanwhile.
            specialActionCooldown = Util::EngineRange(0.5f, 1.0f);
        }
        return;
    }
    // A body that is busy tries again after half a second to a second. During a native attack the
    // cooldown stays expired, so the special action is considered as soon as the body can act
    // again.
    if (!owner.IsPerformingNativeAttack())
        specialActionCooldown = std::max(specialActionCooldown, Util::EngineRange(0.5f, 1.0f));
}

void ZombieAI::UpdateMovement() {
    const AIMoveState entry = State;
    const bool entryMoving = AIMoveStateUtil::IsMoving(entry);
    // CancelMovement sets NotMoving, so StandingForAction has to be assigned after it. That state
    // then holds off new walks until the action is over.
    if (owner.IsPerformingControlBlockingAction() && entryMoving) {
        CancelMovement();
        State = AIMoveState::StandingForAction;
        return;
    }
    if (!owner.IsPerformingAction() && State == AIMoveState::StandingForAction)
        State = AIMoveState::NotMoving;
    // The goal is refreshed before the checks below, so they judge where the target or rally point
    // is now.
    UpdateTarget();
    if (moveLimited) {
        moveTimeLimit -= engine::Time::Delta();
        if (moveTimeLimit <= 0) {
            CancelMovement();
            return;
        }
    }
    // Teams other than Good give up a walk whose next or final tile is safe. Coordinates below 1,
    // among them the -1 that marks an unknown tile, are not looked up.
    if (owner.team != Team::Good) {
        auto safe = [this](ByteCoord c) {
            if (c.X < 1 || c.Y < 1) return false;
            LevelTile* tile = TileAt(c);
            return tile && tile->TileObject && tile->TileObject->safeTile;
        };
        if (safe(moveWaypointTile) || safe(moveFinalTile)) {
            CancelMovement();
            owner.ClearMoveTarget();
            if (entryMoving) owner.StopMoving();
            return;
        }
    }
    Actor* target = owner.CurrentTarget.Get();
    const float runAway = owner.RunAwayDistance();
    if (runAway > 0 && target && owner.IsControlAllowed && State != AIMoveState::ForcedMove &&
        glm::length(target->GroundPosition() - owner.GroundPosition()) < runAway) {
        LevelTile* tile = owner.CurrentTile();
        RoomGenerator* generator = Generator();
        if (tile && generator) {
            const glm::vec3 away = owner.GroundPosition() - target->GroundPosition();
            const float awayLength = glm::length(away);
            const glm::vec3 awayDirection = awayLength > 0 ? FlatNormalized(away / awayLength) : glm::vec3(0);
            // Tries points away from the target, with some random spread, at shrinking distances
            // from the tile's centre: 7.5, 3.75 and 1.875 for a tile of 10. The first lies beyond
            // the tile's edge, the others within it, so a body with void or safe ground behind it
            // still has somewhere to go.
            for (float scale : {0.75f, 0.375f, 0.1875f}) {
                const glm::vec3 direction = FlatNormalized(awayDirection + RandomGroundDirection() * 0.5f);
                const glm::vec3 point = tile->Center + direction * (scale * tile->Size);
                LevelTile* there = TileAt(TileOf(point));
                if (there && there->Type != TileType::Void && there->TileObject &&
                    !there->TileObject->safeTile)
                    MoveTo(point, AIMoveState::Backoff, 0.25f, Util::EngineRange(0.5f, 1.0f), false);
            }
        }
    }
    if (AIMoveStateUtil::IsMoving(State)) {
        const glm::vec3 offset = owner.GroundPosition() - moveFinalTarget;
        const float d2 = glm::dot(offset, offset);
        if (usingWaypoint) {
            if (RoomGenerator* generator = Generator()) {
                const ByteCoord next = generator->NextStepTowards(moveWaypointTile, moveFinalTile);
                if (d2 < quarterTileSq) {
                    moveWaypointTile = next;
                    moveWaypointTarget = WaypointIn(next);
                }
            }
        } else if (d2 < moveGoalDistance * moveGoalDistance) {
            // Reaching the exit takes the body out of the stage by switching its node off. This is
            // checked before CancelMovement, which would erase the StageExitMove state it depends
            // on.
            if (owner.wantsToExit && GMgr && GMgr->IsStageCleared() && State == AIMoveState::StageExitMove) {
                owner.ViewDeactivate();
                owner.Owner().SetActive(false);
            }
            // Arrival ends the grace period after a danger warning, so the next one is heeded at
            // once.
            warningCooldown = 0;
            CancelMovement();
            return;
        }
        // A body that keeps failing to move is sent briefly to a random point around its tile to
        // work itself free. The count is reset even if no such order could be given, so the next
        // try comes only after a new run of failures.
        if (owner.MovementFailureCount() >= 21) {
            if (LevelTile* tile = owner.CurrentTile()) {
                const glm::vec3 point = tile->Center + RandomGroundDirection() * (0.75f * tile->Size);
                MoveTo(point, AIMoveState::Backoff, 0.25f, Util::EngineRange(0.5f, 1.0f), false);
            }
            owner.ResetMovementFailure();
        }
    }
    // State is read again because the steps above may have ended the walk or begun another.
    // StopMoving is called only if the body was walking when this call began.
    if (AIMoveStateUtil::IsMoving(State)) {
        owner.SetCurrentMoveTarget(moveWaypointTarget, 0.1f);
    } else {
        owner.ClearMoveTarget();
        if (entryMoving) owner.StopMoving();
    }
    if (owner.IsControlAllowed && !owner.IsPerformingMovementBlockingAction()) {
        if (target && owner.IsMobile() && owner.useAimingLayer)
            owner.ForceOrientation(
                FlatNormalized(target->Owner().WorldPosition() - owner.Owner().WorldPosition()));
        else
            owner.UnforceOrientation();
    }
}

// Attack and rally walks follow something that can move, so their goal is renewed here, and losing
// it ends the walk. Other walks keep the point they were given, and only their route is updated.
void ZombieAI::UpdateTarget() {
    if (!AIMoveStateUtil::IsMoving(State)) return;
    if (State == AIMoveState::MovingToAttack) {
        Actor* target = owner.CurrentTarget.Get();
        if (!target) {
            CancelMovement();
            return;
        }
        moveFinalTarget = target->GroundPosition();
        moveFinalTarget.y = 0;
        moveFinalTile = TileOf(moveFinalTarget);
    } else if (State == AIMoveState::MovingToRally) {
        if (!rallying || !moveRally) {
            CancelMovement();
            return;
        }
        moveFinalTarget = moveRally->WorldPosition();
        moveFinalTarget.y = 0;
        moveFinalTile = TileOf(moveFinalTarget);
    }
    RoomGenerator* generator = Generator();
    LevelTile* tile = owner.CurrentTile();
    if (!generator || !tile) return;
    const ByteCoord own = tile->Coord;
    const bool inside = tile->Type != TileType::Void;
    // From the void the body goes through a waypoint even when the goal is near; straight steering
    // is for bodies already on a real tile.
    if (inside && (moveFinalTile == own || generator->WalkDistance(own, moveFinalTile) <= 1)) {
        SteerStraight();
        return;
    }
    const ByteCoord step = generator->NextStepTowards(own, moveFinalTile);
    // A next step equal to the body's own tile means there is no way onward, so the walk ends. In
    // the void the same answer is accepted and leads to a waypoint in that tile.
    if (step == own && inside) {
        CancelMovement();
        return;
    }
    // A waypoint is chosen only when the next tile changes, so the point does not shift while the
    // body is walking towards it.
    if (!(step == moveWaypointTile)) {
        moveWaypointTile = step;
        moveWaypointTarget = WaypointIn(step);
    }
    usingWaypoint = true;
}

void ZombieAI::SteerStraight() {
    usingWaypoint = false;
    moveWaypointTarget = moveFinalTarget;
    moveWaypointTile = moveFinalTile;
}

// Zero or a negative limit means that the walk may last indefinitely.
void ZombieAI::SetTimeLimit(float timeLimit) {
    moveLimited = timeLimit > 0;
    moveTimeLimit = moveLimited ? timeLimit : 0;
}

// Returns whether the walk began, and false has two meanings: if the current state refused the
// order, the old walk goes on untouched; if no route leads to the goal, the old walk is cancelled
// too. Without a generator there is no route to ask for, so the body heads straight for the
// position.
bool ZombieAI::MoveTo(glm::vec3 position, AIMoveState movementType, float distanceTarget, float timeLimit,
                      bool force) {
    if (!force && !AIMoveStateUtil::CanBeInterruptedBy(State, movementType)) return false;
    moveFinalTarget = position;
    moveFinalTile = TileOf(position);
    moveGoalDistance = distanceTarget;
    RoomGenerator* generator = Generator();
    LevelTile* tile = owner.CurrentTile();
    const ByteCoord own = tile ? tile->Coord : TileOf(owner.GroundPosition());
    if (!generator || generator->WalkDistance(own, moveFinalTile) <= 1) {
        SetTimeLimit(timeLimit);
        State = movementType;
        SteerStraight();
        return true;
    }
    const ByteCoord step = generator->NextStepTowards(own, moveFinalTile);
    if (step == own) {
        CancelMovement();
        return false;
    }
    SetTimeLimit(timeLimit);
    State = movementType;
    moveWaypointTile = step;
    moveWaypointTarget = WaypointIn(step);
    usingWaypoint = true;
    return true;
}

void ZombieAI::CancelMovement() {
    // Read before State is reset, since the owner is told to stop only if it was in fact walking.
    const bool wasMoving = AIMoveStateUtil::IsMoving(State);
    moveFinalTarget = moveWaypointTarget = owner.GroundPosition();
    LevelTile* tile = owner.CurrentTile();
    moveFinalTile = moveWaypointTile = tile ? tile->Coord : ByteCoord(-1, -1);
    State = AIMoveState::NotMoving;
    moveLimited = false;
    moveTimeLimit = 0;
    usingWaypoint = false;
    owner.ClearMoveTarget();
    if (wasMoving) owner.StopMoving();
}

// Only records the rally; the next UpdateApproach compares distances and gives the order. An empty
// reference leaves the body not rallying.
void ZombieAI::RallyTo(engine::Ref<engine::Node> rallyTarget, float moveRange, float teleportRange) {
    moveRally = std::move(rallyTarget);
    rallying = static_cast<bool>(moveRally);
    rallyMoveDistance = moveRange;
    rallyTeleportDistance = teleportRange;
}

// Only a walk towards the rally point is cancelled, so an attack or a retreat under way continues.
void ZombieAI::ClearRally() {
    moveRally = {};
    rallying = false;
    rallyMoveDistance = rallyTeleportDistance = 0;
    if (State == AIMoveState::MovingToRally) CancelMovement();
}

// A hit gives a body without a target its shooter at once, without waiting for the scan cooldown.
// A body that has a target keeps it.
void ZombieAI::NotifyHit(glm::vec3, Actor* shooter, int32_t) {
    if (shooter && shooter->IsTargetable() && !owner.HasTarget()) owner.SetTarget(shooter);
}

// Moves radius + 2 units directly away from the centre, 5 units for a radius of 3, which ends
// outside the sphere wherever the body stood in it. The order is forced, so it breaks even a stage
// exit or a stand for an action. Further sphere warnings are then ignored for 1.5 seconds or until
// arrival.
void ZombieAI::DangerWarningSphere(Actor*, glm::vec3 position, float radius) {
    if (warningCooldown > 0) return;
    const glm::vec3 direction = FlatNormalized(owner.Owner().WorldPosition() - position);
    MoveTo(owner.Owner().WorldPosition() + direction * (radius + 2), AIMoveState::Backoff, 0.25f, 5, true);
    warningCooldown = 1.5f;
}

// Steps sideways off the capsule's axis, towards the side the body is already on; a body exactly
// on the axis takes the positive side. For an axis from (0, 0, 0) to (10, 0, 0) with radius 1, the
// perpendicular is +z, so a body at (4, 0, -1) gets side -1 and moves 3 units to (4, 0, -4).
void ZombieAI::DangerWarningCapsule(Actor*, glm::vec3 start, glm::vec3 end, float radius) {
    const glm::vec3 body = owner.Owner().WorldPosition();
    const glm::vec3 line = end - start;
    const float length = glm::length(line);
    const glm::vec3 along = length > 0 ? line / length : glm::vec3(0);
    const glm::vec3 nearest = start + along * glm::dot(body - start, along);
    const glm::vec3 perpendicular = FlatNormalized(glm::cross(along, glm::vec3(0, 1, 0)));
    const float side = glm::dot(body - nearest, perpendicular) < 0 ? -1.0f : 1.0f;
    MoveTo(body + perpendicular * (side * (radius + 2)), AIMoveState::Backoff, 0.25f, 5, true);
    warningCooldown = 1.5f;
}

// The rally node can vanish before UpdateApproach notices, so its name is read only if it still
// exists.
void ZombieAI::DumpState() const {
    const std::string& name = owner.Owner().name;
    const std::string rule(name.size(), '=');
    Actor* target = owner.CurrentTarget.Get();
    engine::LogInfo(
        "{}\n{}\nSTATE: {}\nRally: {}\nSpecial Action Cooldown: {}\nCurrent Target: {}\nTarget Scan "
        "Cooldown: "
        "{}\nMove Final Target: ({}, {}, {})\nMove Using Waypoint: {}\nMove time limit: {}\n{}",
        name, rule, AIMoveStateUtil::Name(State),
        rallying ? fmt::format("{} @ {} / {}", moveRally ? moveRally->name : std::string(), rallyMoveDistance,
                               rallyTeleportDistance)
                 : std::string("N/A"),
        specialActionCooldown, target ? target->Owner().name : std::string("none"), targetScanCooldown,
        moveFinalTarget.x, moveFinalTarget.y, moveFinalTarget.z, usingWaypoint,
        moveLimited ? fmt::format("{}", moveTimeLimit) : std::string("N/A"), rule);
}

}  // namespace game

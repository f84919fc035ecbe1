// The actor's heartbeat: the frame update that the game manager runs for each awoken actor, and
// the movement step that the concrete controllers run after setting their input.
#include "actors/actions/actor_action.h"
#include "actors/core/actor.h"
#include "actors/core/actor_detail.h"
#include "core/object_pool.h"
#include "effects/actor_effect.h"
#include "enemies/crowd_control.h"
#include "engine/animation/animator.h"
#include "engine/base/numeric.h"
#include "engine/base/random.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/particles.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/falling_body.h"
#include "engine/physics/world.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "flow/feedback/feedback.h"
#include "flow/manager/game_registry.h"
#include "flow/session/current_run.h"
#include "flow/session/play_session.h"
#include "player/weapons/weapon_controller.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <limits>

namespace game {
namespace {

// Advances an actor by one frame and turns movement input into controller motion, facing and
// animator values. InternalUpdate counts the timers down, then runs the current action, the
// effects and the gates derived from them, and ends with living state, burning, rim and materials.
// The gates it stores (effectsAllowMovement, IsControlAllowed) decide whether SetMovementInput and
// SetAnimatedMovement may change moveDelta, which UpdateMovement later consumes. Sliding is a
// second source of motion with a vector of its own, moved from InternalUpdate. Lists whose entries
// may come and go during a callback are walked over a copy.
float SquaredLength(glm::vec3 v) {
    return glm::dot(v, v);
}

/// The rotation about the vertical axis that looks along the direction.
glm::quat YawToward(glm::vec3 direction) {
    return glm::angleAxis(std::atan2(direction.x, direction.z), glm::vec3(0, 1, 0));
}

// Drops pitch and roll by turning the forward axis and keeping only its x and z. A forward that
// points straight up has neither, and atan2(0, 0) yields yaw 0.
glm::quat YawOnly(glm::quat rotation) {
    const glm::vec3 forward = rotation * glm::vec3(0, 0, 1);
    return YawToward(forward);
}

/// Visits each entry that a list held when the visit began, though entries leave or join the list
/// on the way. The entries wait on a stack that every list of every actor shares, so that a frame
/// copies them without allocating; a visit that walks another list meanwhile stacks that list's
/// entries above them and takes them off again before this visit goes on.
template <typename Entry, typename Visit>
void ForEachHeld(const std::vector<Entry>& list, Visit&& visit) {
    thread_local std::vector<Entry> held;
    // Trims the stack back to the height found on entry, also when a visit throws, so an outer
    // walk finds its own entries untouched.
    struct Unstack {
        std::vector<Entry>& stack;
        std::size_t base;
        ~Unstack() { stack.erase(stack.begin() + static_cast<std::ptrdiff_t>(base), stack.end()); }
    } unstack{held, held.size()};
    held.insert(held.end(), list.begin(), list.end());
    // Fixed before the first visit: nested walks push above this index, and reading held.size() in
    // the loop instead would tie this walk to their entries.
    const std::size_t end = held.size();
    for (std::size_t i = unstack.base; i < end; ++i) {
        // A copy: a nested visit may move the stack.
        const Entry entry = held[i];
        visit(entry);
    }
}

}  // namespace

void Actor::InternalUpdate() {
    if (inHelicopter) return;
    const float dt = engine::Time::Delta();
    // Cleared here so that a frame in which UpdateMovement does not run leaves no stale attempt
    // behind.
    lastMovementAttempt = glm::vec3(0);
    WorldComponent::InternalUpdate();
    Lifetime += dt;
    // The actor's own flags first: a body in view reads no tile here.
    if (!viewActivated && visibleOnScreen && IsTileActive()) ViewActivate();
    UpdateMarkers();
    if (tooltipDelay > 0 && !speech.empty()) {
        tooltipDelay -= dt;
        if (tooltipDelay <= 0) {
            Feedback::Of(GMgr).EndSpeech(Owner());
            speech.clear();
            tooltipDelay = 0;
        }
    }
    if (AlwaysUpdate && GMgr && GMgr->MainCamera)
        UpdateSilhouetteVisibility(GMgr->MainCamera->Owner().WorldPosition());
    // Without a target the spacing is the largest float, so a test for "closer than" fails without
    // a separate null check.
    TargetSpacing = CurrentTarget ? SpacingBetween(*CurrentTarget) : std::numeric_limits<float>::max();
    SecondaryTargetSpacing =
        SecondaryTarget ? SpacingBetween(*SecondaryTarget) : std::numeric_limits<float>::max();
    UpdateFlashOutlineAnnouncer();
    std::erase_if(minions, [](const engine::Ref<Actor>& minion) { return !minion || minion->Health < 1; });
    if (ragdollStarted && !ragdollDone) {
        // Bodies that are gone or disabled count as asleep, and so does an empty list. One body
        // still awake keeps the whole ragdoll simulated; once all rest, bodies and colliders are
        // switched off a single time, guarded by ragdollDone.
        const bool asleep = std::ranges::all_of(ragdollBodies, [](const auto& body) {
            return !body || !body->IsActiveAndEnabled() || body->IsSleeping();
        });
        if (asleep) {
            ragdollDone = true;
            for (const auto& body : ragdollBodies)
                if (body) body->SetEnabled(false);
            for (const auto& collider : ragdollColliders)
                if (collider) collider->SetEnabled(false);
        }
    }
    // With a zero delta nothing in this block runs, so actions, effects and weapons stand still,
    // while the visual updates after it still do.
    if (dt > 0) {
        if (!CurrentAction) actionlessTime += dt;
        if (painCountdown > 0) {
            painCountdown -= dt;
            // Immunity starts when the pain ends and lasts twice as long: a painLength of 0.4
            // gives 0.8 seconds. The else-if keeps the two from counting down in the same frame.
            if (painCountdown <= 0) painImmunity = 2 * CurrentStats->painLength;
        } else if (painImmunity > 0) {
            painImmunity -= dt;
        }
        if (hurtSoundCooldown > 0) hurtSoundCooldown -= dt;
        if (movementAnimMultiplier < 1)
            movementAnimMultiplier = engine::Clamp01(movementAnimMultiplier + 1.5f * dt);
        UpdateSliding(dt);
        // The countdown runs only while damage or its direction is stored. Adding 0.1 instead of
        // assigning it carries the overshoot into the next window: a countdown at -0.02 restarts
        // at 0.08.
        if (damageAccumulator > 0 || SquaredLength(damageVector) >= 1e-10f) {
            damageAccumReset -= dt;
            if (damageAccumReset <= 0) {
                damageAccumReset += 0.1f;
                damageAccumulator = 0;
                damageVector = glm::vec3(0);
            }
        }
        // The action goes first because UpdateEffectGates inspects CurrentAction; the other way
        // round, the gates would describe an action that may have ended or been replaced this
        // frame.
        UpdateCurrentAction();
        UpdateMetabolism();
        UpdatePerFrameEffects();
        UpdateEffectGates();
        if (modelAnimator && modelAnimator->Enabled() != IsAnimated())
            modelAnimator->SetEnabled(IsAnimated());
        UpdateWeapon();
        if (modelAnimator && useAimingLayer && modelAnimator->LayerCount() >= 2) {
            const bool busy = weapon && weapon->IsBusy() && !usingAbility;
            modelAnimator->SetLayerWeight(1, busy ? 1.0f : aimingWeight);
        }
        if (weapon && weaponPivot) {
            if (CurrentTarget)
                weaponPivot->SetWorldRotation(
                    actor_detail::LookAlong(CurrentTarget->TargetingCenter - weaponPivot->WorldPosition()));
            else
                weaponPivot->SetLocalRotation(glm::quat(1, 0, 0, 0));
        } else if (weaponPivot && !CurrentTarget) {
            weaponPivot->SetLocalRotation(glm::quat(1, 0, 0, 0));
        }
        if (statsDirty) RecalculateStats(false);
    }
    // These also run at zero delta. UpdateRim must precede UpdateMaterials, which writes the rim
    // colour to the renderers, or the model would show the previous frame's colour.
    UpdateLiving(dt);
    UpdateBurning(dt);
    UpdateRim(dt);
    UpdateMaterials(false);
    lastCharacterPosition = Owner().WorldPosition();
}

// Decays the slide in steps of 0.1 seconds, at most one per call, and moves by it every frame that
// allows it. With a slidingMultiplier of 1 and a volume scale of 1 a step halves the vector: a
// speed of 0.5 goes to 0.25 (squared 0.0625, kept), then 0.125 (squared 0.016, below 0.05), which
// becomes zero.
void Actor::UpdateSliding(float dt) {
    if (SquaredLength(slideMovementVector) < 1e-10f) return;
    slideSlowdownTick -= dt;
    if (slideSlowdownTick <= 0) {
        slideSlowdownTick += 0.1f;
        slideMovementVector *= slidingMultiplier / (1 + ActorSizeUtils::VolumeScale(sizeClass));
        if (SquaredLength(slideMovementVector) < 0.05f) slideMovementVector = glm::vec3(0);
    }
    // The decay above has already happened, so a slide fades even while an action holds the actor
    // in place.
    if (IsPerformingMovementBlockingAction() || !characterController ||
        !characterController->IsActiveAndEnabled())
        return;
    const engine::CollisionFlags flags = characterController->Move(slideMovementVector * dt);
    // The comparison is for equality: a contact with the sides alone ends the slide, while one
    // that also reports another side of the capsule does not.
    if (flags == engine::CollisionFlags::Sides) slideMovementVector = glm::vec3(0);
}

void Actor::UpdateCurrentAction() {
    // The local pointer keeps the action alive if its own Update replaces CurrentAction. The
    // second check then clears the field only if it still holds this action, so a successor
    // started from within is not lost.
    if (const std::shared_ptr<ActorAction> action = CurrentAction) {
        action->Update();
        if (CurrentAction == action && !action->IsActive) CurrentAction = nullptr;
    }
    if (CurrentAction || actionQueue.empty()) return;
    const std::shared_ptr<ActorAction> next = actionQueue.front();
    const float scale = actionScaleQueue.front();
    // Both queues run in parallel, one scale for each action, and must be popped together. They
    // are popped before PerformAction so that code it calls does not find the started action still
    // waiting.
    actionQueue.pop_front();
    actionScaleQueue.pop_front();
    PerformAction(next, false, true, false, false, scale);
}

void Actor::UpdateMetabolism() {
    metabolismTimer += engine::Time::Delta();
    if (metabolismTimer <= 0.5f) return;
    metabolismTimer -= 0.5f;
    metabolismEven = !metabolismEven;
    // Two pulses a second share the rate, and the alternating 1 saves the half that integer
    // division would drop: a rate of 5 gives 3 on one pulse and 2 on the next.
    const int32_t rate = (CurrentStats->recoveryPerSecond + (metabolismEven ? 1 : 0)) / 2;
    const int32_t maxHealth = CurrentStats->maxHealth;
    const int32_t queuedBefore = HealingQueue;
    const int32_t healthBefore = Health;
    const int32_t heal = std::min(HealingQueue, rate);
    HealingQueue -= heal;
    Health += heal;
    // Counts only health that was really missing: at 98 of 100 with a heal of 5 the session
    // records 2, Health is capped at 100 and the rest of the queue is dropped.
    if (PlaySession* session = RunSession())
        session->IncrementHealingDone(std::min(heal, maxHealth - healthBefore));
    if (Health > maxHealth) {
        Health = maxHealth;
        HealingQueue = 0;
    }
    // The earlier amount is tested too, so the emitter is stopped on the pulse that empties the
    // queue and not on each idle pulse after it.
    if (queuedBefore >= 1 && HealingQueue <= 0) actor_detail::StopEmitting(healingEffect, true);
    // Health owed from poison returns at the same rate and in the same pulse, on top of the
    // healing, but is not recorded as healing done.
    const int32_t back = std::min(PoisonQueue, rate);
    PoisonQueue -= back;
    Health += back;
    if (Health > maxHealth) {
        Health = maxHealth;
        PoisonQueue = 0;
    }
}

void Actor::UpdatePerFrameEffects() {
    // Effects leave the list while it is walked; each one that is still listed is visited once.
    ForEachHeld(perFrameEffects, [this](const std::shared_ptr<ActorEffect>& effect) {
        // An effect visited earlier in this walk may have removed this one, and the copied list
        // would still hold it. Health is likewise read anew per effect, so if one kills the actor,
        // those after it take the death branch.
        if (std::ranges::find(perFrameEffects, effect) == perFrameEffects.end()) return;
        if (Health > 0)
            effect->Update();
        else if (effect->StopOnDeath)
            effect->CancelEffect();
    });
}

// Combines the votes of the listed effects, where a single refusal is enough. The results gather
// in locals and are stored at the end, so an effect asked on the way still sees the previous gates
// and not a half-finished set.
void Actor::UpdateEffectGates() {
    bool allowActions = true;
    bool allowAnimation = true;
    bool allowVulnerability = true;
    bool allowMovement = !IsPerformingMovementBlockingAction();
    bool controlAllowed = !IsControlBlocked;
    ForEachHeld(movementControlEffects, [&](const std::shared_ptr<ActorEffect>& effect) {
        auto* control = dynamic_cast<IAE_MovementControl*>(effect.get());
        if (!control) return;
        allowMovement = allowMovement && control->CanMove();
        allowAnimation = allowAnimation && control->CanAnimate();
        allowActions = allowActions && control->CanPerformActions();
        controlAllowed = controlAllowed && !control->IsMovementOverridden();
    });
    ForEachHeld(vulnerabilityControl,
                [&](const auto& entry) { allowVulnerability = allowVulnerability && entry->IsVulnerable(); });
    effectsAllowActions = allowActions;
    effectsAllowAnimation = allowAnimation;
    effectsAllowMovement = allowMovement;
    effectsAllowVulnerability = allowVulnerability;
    IsControlAllowed = controlAllowed;
    IsPositionControlledByEffects = dynamic_cast<IAE_PositionControl*>(CurrentAction.get()) != nullptr;
    // The current action can only take control away here, never give it back when an effect or
    // IsControlBlocked has already refused it.
    if (auto* control = dynamic_cast<IAE_MovementControl*>(CurrentAction.get()); control && IsControlAllowed)
        IsControlAllowed = !control->IsMovementOverridden();
}

void Actor::UpdateLiving(float dt) {
    if (Health >= 1) {
        blobOpacity = engine::Clamp01(blobOpacity + 2 * dt);
        TimeWithoutDamage += dt;
        if (timedInvulnerability > 0) {
            timedInvulnerability -= dt;
            // Only a running timer clears the flag: invulnerability set without a time never
            // enters this branch and stays.
            if (timedInvulnerability <= 0) {
                invulnerable = false;
                timedInvulnerability = 0;
            }
        }
        if (resurrectionMoveCooldown > 0) {
            resurrectionMoveCooldown -= dt;
            if (resurrectionMoveCooldown <= 0) specialMovementBlock = false;
        }
    } else {
        blobOpacity = engine::Clamp01(blobOpacity - dt);
    }
    // Nothing else writes the shadow's colour, and only the shadows setting shows or hides it
    // (`ReloadSettings`, which forgets what it showed): so the shadow is looked at only when the
    // opacity changes, and a hidden one gets the opacity it has when it is shown again.
    if (blobOpacity != shownBlobOpacity && blobShadowObject) {
        if (blobShadowObject->ActiveInHierarchy())
            if (auto blob = blobShadowObject->GetComponent<engine::MeshRenderer>())
                blob->MaterialInstance().SetColor("color",
                                                  glm::vec4(0, 0, 0, originalBlobAlpha * blobOpacity));
        shownBlobOpacity = blobOpacity;
    }
}

void Actor::UpdateBurning(float dt) {
    if (fireDmgMax >= 1 && fireEffectLength > 0) {
        fireEffectLength -= dt;
        if (fireEffectLength > 0) {
            // The frame that brings the cooldown to zero deals no damage; the next one does. With
            // an interval of 0.5 and frames of 0.125, four frames count down and the fifth hits. A
            // cooldown of zero at ignition hits on the first update.
            if (fireCooldown > 0) {
                fireCooldown -= dt;
            } else {
                fireCooldown = fireInterval;
                const int32_t points = actor_detail::SharedRandom().Range(fireDmgMin, fireDmgMax);
                Damage(TargetingCenter, glm::vec3(0, 1, 0), actorIgniter.Get(), this, lastFireTeam, points,
                       false, DamageType::Fire, DamageSource::Self, DamageOrigin::Residual, "burn", 0);
            }
        } else {
            fireDmgMax = 0;
            fireDmgMin = 0;
            fireCooldown = 0;
            actor_detail::StopEmitting(onFireEffect, false);
        }
        // Fire takes precedence: the freeze does not count down while the actor burns, nor in the
        // frame in which the fire goes out.
        return;
    }
    if (!IsFrozen()) return;
    freezeLength -= dt;
    if (freezeLength > 0 || frozenOverride) return;
    iceDamageCumulative = 0;
    freezeLength = 0;
    EnableAnimatorIfAnimated();
}

void Actor::EnableAnimatorIfAnimated() {
    if (modelAnimator) modelAnimator->SetEnabled(IsAnimated());
}

void Actor::UpdateMovement() {
    const float dt = engine::Time::Delta();
    if (!Alive() || !IsInternalAwakeDone() || !characterController || !mobile) {
        LastCollisionFlags = 0;
        return;
    }
    if (!IsMobile()) moveDelta = glm::vec3(0);
    moveDelta.y = 0;
    // The actor's own state first: a body that stands still never reads its controller here.
    const bool canMove = IsMobile() && moveDelta != glm::vec3(0) && dt > 0 && !isMidair &&
                         characterController->IsActiveAndEnabled();
    if (canMove) {
        // moveDelta is a velocity, since SetAnimatedMovement has already applied the speed, so
        // only the frame time and the burning factor are missing.
        lastMovementAttempt = moveDelta * dt * OnFireMovementMultiplier();
        const glm::vec3 before = Owner().WorldPosition();
        LastCollisionFlags = static_cast<int32_t>(characterController->Move(lastMovementAttempt));
        const glm::vec3 moved = Owner().WorldPosition() - before;
        const float length = glm::length(lastMovementAttempt);
        // The share of the attempt that was achieved along its own direction: one division makes
        // it a unit vector, the other scales the result. An attempt of 0.1 that moves 0.05 ahead
        // gives 0.5; being pushed straight sideways gives 0.
        movementSuccessFactor = length > 0 ? glm::dot(lastMovementAttempt / length, moved / length) : 0;
        // The failure count stays within 0 and 100, rising by one per blocked frame and falling by
        // one per good or idle frame, so a brief bump is forgotten and a lasting obstacle adds up.
        if (movementSuccessFactor > 0.2f)
            movementFailureCount = std::max(0, movementFailureCount - 1);
        else
            movementFailureCount = std::min(100, movementFailureCount + 1);
    } else {
        movementFailureCount = std::max(0, movementFailureCount - 1);
        lastMovementAttempt = glm::vec3(0);
        LastCollisionFlags = 0;
    }
    bool moving = false;
    if (!usingAbility) {
        moving = glm::length(moveDelta) > 0;
        const bool forced = forceOrientation || externalForcedOrientation;
        engine::Node& body = Owner();
        // A forced orientation wins over the walking direction. The length test matters because a
        // zero direction would read as yaw 0 and turn the body toward world +Z. The clamp keeps a
        // long frame from turning past the goal.
        if (moving && !forced && SquaredLength(moveDelta) >= 1e-10f)
            body.SetWorldRotation(YawOnly(glm::slerp(body.WorldRotation(), YawToward(moveDelta),
                                                     engine::Clamp01(orientationSmoothingFactor * dt))));
        if (forced && SquaredLength(forcedOrientation) >= 1e-10f)
            body.SetWorldRotation(
                YawOnly(glm::slerp(body.WorldRotation(), YawToward(forcedOrientation),
                                   engine::Clamp01(externalOrientationSmoothingFactor * dt))));
    }
    if (!modelAnimator) return;
    const float burning = OnFireMovementMultiplier();
    const float success = useMovementSuccessScaling ? movementSuccessFactor : 1;
    const float k = burning * movementAnimMultiplier * animationParameterMultiplier * success;
    auto write = [&](bool drives, int32_t id, float value) {
        if (drives) modelAnimator->SetFloat(id, value);
    };
    // The flag and the zeros are written only on a change, so a standing actor does not write to
    // its animator every frame.
    if (animHasMoving && moving != previousMoving) {
        if (drivesMoving) modelAnimator->SetBool(apMoving, moving);
        if (!moving) {
            write(drivesMoveX, apMoveX, 0);
            write(drivesMoveY, apMoveY, 0);
        }
        previousMoving = moving;
    }
    if (moving) {
        // Projected on the body's axes after this frame's turn: walking the way it faces gives X
        // near 0 and Y near the speed times k, and a sidestep the reverse.
        write(drivesMoveX, apMoveX, glm::dot(Owner().Right(), moveDelta) * k);
        write(drivesMoveY, apMoveY, glm::dot(Owner().Forward(), moveDelta) * k);
    }
}

// For input that the actor's controller chooses, which an overriding effect must be able to shut
// out. A refused call leaves the earlier moveDelta as it was; it does not stop the actor.
void Actor::SetMovementInput(glm::vec3 movement, float multiplier) {
    if (!effectsAllowMovement || !IsControlAllowed) return;
    SetAnimatedMovement(movement, multiplier);
}

void Actor::SetAnimatedMovement(glm::vec3 movement, float multiplier) {
    if (!effectsAllowMovement) return;
    moveDelta = movement;
    // Shortened before the multiplier, so a multiplier above 1 still speeds up. Input (3, 0, 4)
    // becomes (0.6, 0, 0.8); with a multiplier of 0.5 and a speed of 6 the result has length 3.
    // Input shorter than 1 keeps its length and walks slower.
    if (SquaredLength(moveDelta) > 1) moveDelta = actor_detail::NormalizedOrZero(moveDelta);
    if (multiplier != 1) moveDelta *= multiplier;
    moveDelta *= CurrentStats ? CurrentStats->speed : 0;
}

// Pushes add up, and their vertical part is dropped. One whose horizontal length is below about
// 0.32 (squared 0.1) is ignored.
void Actor::ApplySlidingForce(glm::vec3 direction) {
    if (slidingMultiplier == 0 || direction.x * direction.x + direction.z * direction.z < 0.1f) return;
    slideMovementVector += glm::vec3(direction.x * slidingMultiplier, 0, direction.z * slidingMultiplier);
}

// Does not turn the body at once: UpdateMovement eases toward the direction, and the flag keeps
// overriding the walking direction until it is cleared.
void Actor::ForceOrientation(glm::vec3 direction) {
    forcedOrientation = direction;
    externalForcedOrientation = true;
}

void Actor::SetRotation(glm::quat rotation) {
    Owner().SetWorldRotation(YawOnly(rotation));
}

void Actor::StopMoving() {
    if (!Alive()) return;
    moveDelta = glm::vec3(0);
    if (!modelAnimator) return;
    if (drivesMoveX) modelAnimator->SetFloat(apMoveX, 0);
    if (drivesMoveY) modelAnimator->SetFloat(apMoveY, 0);
}

void Actor::Interrupt() {
    if (!Alive() || !CurrentAction) return;
    // Held locally so that the action outlives its own Interrupt, even if that clears
    // CurrentAction.
    const std::shared_ptr<ActorAction> action = CurrentAction;
    action->Interrupt();
    if (modelAnimator) modelAnimator->Rebind();
    UpdateAnimatorStats();
}

void Actor::ViewActivate() {
    if (modelAnimator) modelAnimator->SetEnabled(IsAnimated());
    for (const auto& component : RelatedComponents) {
        engine::Component* related = component.Get();
        if (!related) continue;
        if (!related->Owner().ActiveSelf()) related->Owner().SetActive(true);
        if (!related->Enabled()) related->SetEnabled(true);
    }
    if (Alive() && generalDamagable)
        if (auto crowd = Crowd.Get()) crowd->RegisterHealthBarFor(*this);
    // Copied because a callback may add or remove effects. The flag is set only after the
    // callbacks, so they still see the actor as not activated.
    const auto effects = viewStateEffects;
    for (const auto& entry : effects)
        entry->OnActorViewActivated();
    viewActivated = true;
}

void Actor::ViewDeactivate() {
    if (modelAnimator) modelAnimator->SetEnabled(false);
    viewActivated = false;
    if (auto bar = AttachedHealthBar) bar->PoolStop();
    const auto effects = viewStateEffects;
    for (const auto& entry : effects)
        entry->OnActorViewDeactivated();
}

void Actor::OnControllerHit(const engine::ControllerHit& hit) {
    // Only a clearly downward move counts, which singles out coming down on another actor from
    // walking into it.
    if (hit.moveDirection.y >= -0.3f || IsPerformingMovementBlockingAction() || !hit.collider) return;
    Actor* other = hit.collider->Owner().GetComponentInParent<Actor>().Get();
    if (!other || other == this) return;
    const glm::vec3 position = Owner().WorldPosition();
    const float otherHeight = other->Owner().WorldPosition().y;
    if (otherHeight >= position.y || !characterController) return;
    // The controller is off while the position is written, so the drop is a plain placement and
    // not a collision step. An actor at height 1.8 on top of one at 0 ends at 0 with its x and z
    // unchanged.
    characterController->SetEnabled(false);
    Owner().SetWorldPosition({position.x, otherHeight, position.z});
    characterController->SetEnabled(true);
}

}  // namespace game

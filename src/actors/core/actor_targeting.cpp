// Whom an actor fights and how: its current and secondary target, the spacing between bodies,
// the choice of attack, the held weapon and its aiming weight, and switching sides.
#include "actors/actions/actor_action.h"
#include "actors/core/actor.h"
#include "actors/core/actor_detail.h"
#include "effects/actor_effect.h"
#include "enemies/crowd_control.h"
#include "engine/base/numeric.h"
#include "engine/base/random.h"
#include "engine/content/content.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"

#include <algorithm>
#include <limits>

namespace game {

float Actor::SpacingBetween(const Actor& other) const {
    const float distance = glm::distance(worldSpaceGroundPosition, other.worldSpaceGroundPosition);
    return std::max(0.0f, distance - SphereRadius - other.SphereRadius);
}

void Actor::SetTarget(Actor* target) {
    const auto controls = targetControlEffects;
    for (const auto& control : controls)
        if (!control->CanChangeTarget() || !control->CanTarget()) return;
    if (Actor* previous = CurrentTarget.Get()) {
        --previous->TargetedCount;
        if (outlineTargets) previous->SetOutlineEnabled(false);
    }
    CurrentTarget = Health <= 0 ? nullptr : target;
    if (Actor* current = CurrentTarget.Get()) {
        TargetSpacing = SpacingBetween(*current);
        ++current->TargetedCount;
        if (outlineTargets) current->SetOutlineEnabled(true);
    } else {
        TargetSpacing = std::numeric_limits<float>::max();
    }
    if (isUsingSecondaryTarget && SecondaryTarget != CurrentTarget) {
        isUsingSecondaryTarget = false;
        SetSecondaryTarget(nullptr);
    }
    isUsingSecondaryTarget = SecondaryTarget && SecondaryTarget == CurrentTarget;
}

void Actor::SetSecondaryTarget(Actor* target) {
    if (Actor* previous = SecondaryTarget.Get()) {
        --previous->TargetedCount;
        if (outlineTargets) previous->SetOutlineEnabled(false);
    }
    SecondaryTarget = Health <= 0 || CurrentTarget == target ? nullptr : target;
    if (Actor* current = SecondaryTarget.Get()) {
        SecondaryTargetSpacing = SpacingBetween(*current);
        ++current->TargetedCount;
        if (outlineTargets) current->SetOutlineEnabled(true);
    } else {
        SecondaryTargetSpacing = std::numeric_limits<float>::max();
    }
    isUsingSecondaryTarget = SecondaryTarget && SecondaryTarget == CurrentTarget;
}

void Actor::SwitchToSecondaryTarget() {
    // TODO(ShootableProp): a secondary target that is a shootable prop explodes at once.
    if (Actor* secondary = SecondaryTarget.Get()) SetTarget(secondary);
}

bool Actor::FreeToAct() const {
    return IsMobile() && !IsPerformingMovementBlockingAction() && CurrentTarget && !IsOnSafeTile() &&
           !CurrentTarget->IsOnSafeTile() && !IsControlBlocked;
}

bool Actor::CanNativeMeleeAttack() const {
    return hasNativeMeleeAttack && FreeToAct() && TargetSpacing <= nativeMeleeRangeStart;
}

bool Actor::CanNativeRangedAttack() const {
    return hasNativeRangedAttack && FreeToAct() && TargetSpacing <= nativeRangedRangeStart;
}

bool Actor::CanWeaponMeleeAttack() const {
    // TODO(WeaponController): a held melee weapon that can shoot, free to act, within its melee range.
    return false;
}

bool Actor::CanWeaponRangedAttack() const {
    // TODO(WeaponController): a held throwable or conventional weapon, free to act.
    return false;
}

bool Actor::CanWeaponRangedSecondaryAttack() const {
    // TODO(WeaponController): as the ranged weapon attack, at the secondary target.
    return false;
}

bool Actor::CanAttack() const {
    return IsMobile() && !IsPerformingMovementBlockingAction() && CurrentTarget && !IsOnSafeTile() &&
           !CurrentTarget->IsOnSafeTile() &&
           (CanNativeMeleeAttack() || CanNativeRangedAttack() || CanWeaponMeleeAttack() ||
            CanWeaponRangedAttack());
}

bool Actor::SpecialPriorityAttack(bool, bool, bool& clearShotIssue) {
    clearShotIssue = false;
    return false;
}

std::pair<bool, bool> Actor::AutoAttack(bool userInitiated, bool& success, bool& clearShotIssue,
                                        bool considerClearShot) {
    clearShotIssue = false;
    if (IsOnSafeTile() || (CurrentTarget && CurrentTarget->IsOnSafeTile())) {
        success = false;
        return {false, false};
    }
    if (SpecialPriorityAttack(userInitiated, considerClearShot, clearShotIssue)) {
        success = true;
        return {true, true};
    }
    // TODO(WeaponController): the melee weapon's swing when CanWeaponMeleeAttack.
    if (CanNativeMeleeAttack()) {
        success = PerformNativeMeleeAttack(userInitiated);
        return {success, true};
    }
    // TODO(WeaponController): the ranged weapon's shot when CanWeaponRangedAttack.
    if (CanNativeRangedAttack()) {
        if (considerClearShot && !HasClearShot()) {
            clearShotIssue = true;
            success = false;
            return {false, false};
        }
        if (useAimingLayer && aimingWeight < 1) {
            success = false;
            return {false, true};
        }
        success = PerformNativeRangedAttack(userInitiated);
        return {success, true};
    }
    success = false;
    return {false, false};
}

bool Actor::PerformNativeAttack(bool userInitiated, bool has, const std::shared_ptr<ActorAction>& native,
                                std::vector<std::shared_ptr<ActorAction>>& custom, bool comboLike,
                                int32_t& combo) {
    if (!has || (!native && custom.empty()) || !CanPerformAction()) return false;
    std::shared_ptr<ActorAction> action = native;
    if (!custom.empty()) {
        const auto count = static_cast<int32_t>(custom.size());
        if (comboLike) {
            if (actionlessTime > 0.25f) combo = 0;
            action = custom[static_cast<std::size_t>(combo)];
            combo = (combo + 1) % count;
        } else {
            action = custom[static_cast<std::size_t>(actor_detail::SharedRandom().Range(0, count))];
        }
    }
    PerformAction(action, userInitiated, true, false, false, 1);
    return true;
}

bool Actor::PerformNativeMeleeAttack(bool userInitiated) {
    return PerformNativeAttack(userInitiated, hasNativeMeleeAttack, natUnarmedMelee, customMeleeAttacks,
                               customMeleeComboLike, natUnarmedMeleeCombo);
}

bool Actor::PerformNativeRangedAttack(bool userInitiated) {
    return PerformNativeAttack(userInitiated, hasNativeRangedAttack, natUnarmedRanged, customRangedAttacks,
                               customRangedComboLike, natUnarmedRangedCombo);
}

bool Actor::PerformWeaponAttack(bool userInitiated) {
    // TODO(WeaponController): also the weapon's CanShoot.
    if (!HasWeapon() || !natWeaponFire || !CanPerformAction()) return false;
    PerformAction(natWeaponFire, userInitiated, true, false, false, 1);
    return true;
}

bool Actor::HasWeapon() const {
    // TODO(WeaponController): whether a weapon is held.
    return false;
}

void Actor::EquipWeapon(const std::shared_ptr<engine::Template>& nextWeapon, int32_t level) {
    // TODO(WeaponController): destroy the held weapon's object, copy the next one under
    // weaponsContainer with the actor's layer, set its level and load its magazine.
    (void)nextWeapon;
    weaponLevel = level;
}

void Actor::UpdateWeapon() {
    const float dt = engine::Time::Delta();
    float rate = 0;
    const std::shared_ptr<ActorAction>& action = CurrentAction;
    if (IsControlAllowed) {
        if (IsOnSafeTile())
            rate = -1;
        else if (Alive() && CurrentTarget && (shootWhileMoving || !IsMoving()) && !action)
            rate = 3;
        else if (Alive() && SpecialTargeting() && !action)
            rate = 6;
        else if (IsPerformingMovementBlockingAction() && !action->AimingLayerActive())
            rate = -5;
        else if (action && action->AimingLayerActive())
            rate = 6;
        else
            rate = -1;
    } else {
        rate = action && action->AimingLayerActive() && !IsOnSafeTile() ? 6 : -2;
    }
    aimingWeight = engine::Clamp01(aimingWeight + rate * dt);
}

void Actor::SwitchTeam(Team newTeam) {
    if (newTeam == team) return;
    if (!IsInternalAwakeDone()) {
        team = newTeam;
        return;
    }
    UnforceOrientation();
    SetTarget(nullptr);
    SetSecondaryTarget(nullptr);
    auto crowd = Crowd;
    if (crowd) crowd->Unregister(*this);
    team = newTeam;
    UpdateTiling(true);
    if (crowd) crowd->Register(*this);
}

float Actor::MagazineEffectsMultiplier() const {
    // TODO(WeaponController): 1 without ammunition; else the product of the magazine effects whose
    // check passes for the rounds fired from the magazine.
    return 1;
}

float Actor::FurthestAttackRange() const {
    float range = 0;
    // TODO(WeaponController): the held weapon's melee or shooting range.
    if (hasNativeMeleeAttack) range = std::max(range, nativeMeleeRangeStart);
    if (hasNativeRangedAttack) range = std::max(range, nativeRangedRangeStart);
    return range;
}

void Actor::UpdateIK(engine::Animator& animator) {
    // TODO(WeaponController): the held weapon's aiming with the animator, the target, the weight and
    // lookAtHeight.
    (void)animator;
}

}  // namespace game

// Whom an actor fights and how: its current and secondary target, the spacing between bodies,
// the choice of attack, the held weapon and its aiming weight, and switching sides.
#include "actors/actions/actor_action.h"
#include "actors/core/actor.h"
#include "actors/core/actor_detail.h"
#include "core/scene_util.h"
#include "effects/actor_effect.h"
#include "enemies/crowd_control.h"
#include "engine/base/numeric.h"
#include "engine/base/random.h"
#include "engine/content/content.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "flow/level/hazards/shootable_prop.h"
#include "flow/manager/game_registry.h"
#include "flow/session/current_run.h"
#include "player/projectiles/bullet_hell.h"
#include "player/weapons/weapon_controller.h"

#include <algorithm>
#include <limits>

namespace game {

// Measures the gap between the bodies' edges: centres 5 apart with radii 1 and 0.5 leave 3.5.
// Overlapping bodies give 0, not a negative gap.
float Actor::SpacingBetween(const Actor& other) const {
    const float distance = glm::distance(worldSpaceGroundPosition, other.worldSpaceGroundPosition);
    return std::max(0.0f, distance - SphereRadius - other.SphereRadius);
}

// Keeps TargetedCount in balance: the old target is released before the new one is counted, so
// setting the same target again changes nothing. SpacingBetween is measured here so that range
// checks have a value at once.
void Actor::SetTarget(Actor* target) {
    const auto controls = targetControlEffects;
    // One refusal leaves target, counts and outlines as they are. That includes a call with null,
    // which would otherwise clear the target.
    for (const auto& control : controls)
        if (!control->CanChangeTarget() || !control->CanTarget()) return;
    if (Actor* previous = CurrentTarget.Get()) {
        --previous->TargetedCount;
        if (outlineTargets) previous->SetOutlineEnabled(false);
    }
    // An actor without health can hold no target, whatever the caller passes.
    CurrentTarget = Health <= 0 ? nullptr : target;
    if (Actor* current = CurrentTarget.Get()) {
        TargetSpacing = SpacingBetween(*current);
        ++current->TargetedCount;
        if (outlineTargets) current->SetOutlineEnabled(true);
    } else {
        // The largest float makes the comparisons with an attack range fail while there is no
        // target.
        TargetSpacing = std::numeric_limits<float>::max();
    }
    // After a switch to the secondary target, the same actor is held, and counted, in both roles.
    // Once the current target moves on, the secondary role has to be given up too, or its count
    // would remain. The flag is cleared before the nested call.
    if (isUsingSecondaryTarget && SecondaryTarget != CurrentTarget) {
        isUsingSecondaryTarget = false;
        SetSecondaryTarget(nullptr);
    }
    isUsingSecondaryTarget = SecondaryTarget && SecondaryTarget == CurrentTarget;
}

// Follows the same release-then-count order as SetTarget, but doesn't consult the target control
// effects. Passing the current target clears the secondary one, so this call can't fill both roles
// with one actor.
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
    Actor* secondary = SecondaryTarget.Get();
    if (!secondary) return;
    // A barrel or another shootable prop is set off at once rather than aimed at: it is gone
    // by the end of the frame.
    if (auto prop = secondary->Owner().GetComponent<ShootableProp>()) {
        prop->Explode();
        return;
    }
    // SecondaryTarget is kept, which makes SetTarget mark the secondary target as in use.
    SetTarget(secondary);
}

// The common gate for attacks on the current target. Either side standing on a safe tile is enough
// to forbid them.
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

// The reach comes from the weapon, not from nativeMeleeRangeStart, and the weapon must be ready to
// shoot.
bool Actor::CanWeaponMeleeAttack() const {
    const WeaponController* held = weapon.Get();
    return held && held->melee && held->CanShoot() && FreeToAct() && TargetSpacing <= held->meleeRange;
}

// Tests neither distance nor CanShoot, so true doesn't promise a shot; the result of
// FireWeaponAtTarget tells whether one was fired.
bool Actor::CanWeaponRangedAttack() const {
    const WeaponController* held = weapon.Get();
    return held && (held->throwable || held->ConventionalWeapon()) && FreeToAct();
}

// Spells out the conditions of FreeToAct for the secondary target, since FreeToAct itself demands
// a current one.
bool Actor::CanWeaponRangedSecondaryAttack() const {
    const WeaponController* held = weapon.Get();
    return held && (held->throwable || held->ConventionalWeapon()) && IsMobile() &&
           !IsPerformingMovementBlockingAction() && SecondaryTarget && !IsOnSafeTile() &&
           !SecondaryTarget->IsOnSafeTile() && !IsControlBlocked;
}

bool Actor::FireWeaponAtTarget() {
    WeaponController* held = weapon.Get();
    Actor* target = CurrentTarget.Get();
    if (!held || !target) return false;
    BulletHell* simulator = GMgr ? GMgr->BulletHellComponent().Get() : nullptr;
    return held->Shoot(this, target->TargetingCenter, target, simulator);
}

bool Actor::CanAttack() const {
    return IsMobile() && !IsPerformingMovementBlockingAction() && CurrentTarget && !IsOnSafeTile() &&
           !CurrentTarget->IsOnSafeTile() &&
           (CanNativeMeleeAttack() || CanNativeRangedAttack() || CanWeaponMeleeAttack() ||
            CanWeaponRangedAttack());
}

// Claims no attack here. Returning true would make AutoAttack stop at once and report a success.
bool Actor::SpecialPriorityAttack(bool, bool, bool& clearShotIssue) {
    clearShotIssue = false;
    return false;
}

// Tries a special attack, then weapon melee, native melee, weapon ranged and native ranged; the
// first one that applies decides. The pair's first value equals success. The second is true when
// an attack was chosen, even if it failed or still waits for the aim.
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
    if (CanWeaponMeleeAttack()) {
        success = FireWeaponAtTarget();
        return {success, true};
    }
    if (CanNativeMeleeAttack()) {
        success = PerformNativeMeleeAttack(userInitiated);
        return {success, true};
    }
    if (CanWeaponRangedAttack()) {
        if (considerClearShot && !HasClearShot()) {
            // No return here: a native ranged attack may still get its turn, and the flag stays
            // set for the caller if none follows.
            clearShotIssue = true;
        } else if (useAimingLayer && aimingWeight < 1) {
            // The weapon is not fully raised yet. Reporting false and true tells the caller that
            // an attack is chosen but must wait until UpdateWeapon has brought aimingWeight to 1.
            success = false;
            return {false, true};
        } else {
            success = FireWeaponAtTarget();
            return {success, true};
        }
    }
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

// Custom attacks take precedence over the native action, which is used when the list is empty. The
// caller's combo counter is passed by reference, so it carries over to the next attack.
bool Actor::PerformNativeAttack(bool userInitiated, bool has, const std::shared_ptr<ActorAction>& native,
                                const NativeAttack& attack, int32_t& combo) {
    const auto& custom = attack.customAttacks;
    if (!has || (!native && custom.empty()) || !CanPerformAction()) return false;
    std::shared_ptr<ActorAction> action = native;
    if (!custom.empty()) {
        const auto count = static_cast<int32_t>(custom.size());
        if (attack.customComboLike) {
            // With three combo attacks, quick successive calls play 0, 1, 2 and 0 again. More than
            // 0.25 of actionlessTime starts over at 0.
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

// Melee and ranged attacks keep separate combo counters, so one doesn't advance the other.
bool Actor::PerformNativeMeleeAttack(bool userInitiated) {
    return PerformNativeAttack(userInitiated, hasNativeMeleeAttack, natUnarmedMelee, nativeMelee,
                               natUnarmedMeleeCombo);
}

bool Actor::PerformNativeRangedAttack(bool userInitiated) {
    return PerformNativeAttack(userInitiated, hasNativeRangedAttack, natUnarmedRanged, nativeRanged,
                               natUnarmedRangedCombo);
}

bool Actor::PerformWeaponAttack(bool userInitiated) {
    // HasWeapon must stay in front: the short-circuit protects the weapon->CanShoot call at the
    // end.
    if (!HasWeapon() || !natWeaponFire || !CanPerformAction() || !weapon->CanShoot()) return false;
    PerformAction(natWeaponFire, userInitiated, true, false, false, 1);
    return true;
}

bool Actor::HasWeapon() const {
    return static_cast<bool>(weapon);
}

// Passing null disarms the actor: the held weapon is destroyed first and weaponLevel keeps its
// last value.
void Actor::EquipWeapon(const std::shared_ptr<engine::Template>& nextWeapon, int32_t level) {
    if (weapon) {
        engine::Destroy(weapon->GetNode());
        // Emptied at once, so that the actor no longer refers to the destroyed weapon if the call
        // returns early.
        weapon = {};
    }
    if (!nextWeapon) return;
    weaponLevel = level;
    const engine::Ref<engine::Node> parent = weaponsContainer ? weaponsContainer : GetNode();
    engine::Ref<engine::Node> copy = engine::Instantiate(*nextWeapon, parent);
    auto held = copy->GetComponentInChildren<WeaponController>(true);
    if (!held) return;
    // Order matters: level first, then the reset, and Equip last, because it takes the magazine
    // size and ammo from CurrentStats.
    held->SetWeaponLevel(level);
    held->ResetToBaseStats();
    Util::SetLayerRecursive(copy, Owner().layer);
    weapon = held;
    held->Equip(held->CurrentStats().magazineSize, held->CurrentStats().maxAmmoAmount);
}

// Moves aimingWeight by a rate per second: 3 raises the weapon from 0 to 1 in a third of a second,
// 6 in a sixth, and -1 lowers it in a full second. The first matching case decides, so a safe tile
// lowers the weapon even with a target in view.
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
        // Without control the actor doesn't aim by itself; an action that uses the aiming layer
        // can still raise the weapon.
        rate = action && action->AimingLayerActive() && !IsOnSafeTile() ? 6 : -2;
    }
    // Clamping lets the weight reach exactly 1, the value AutoAttack waits for.
    aimingWeight = engine::Clamp01(aimingWeight + rate * dt);
}

void Actor::SwitchTeam(Team newTeam) {
    if (newTeam == team) return;
    // Before the internal awake is done, changing the field is enough; the later steps are for an
    // actor already set up.
    if (!IsInternalAwakeDone()) {
        team = newTeam;
        return;
    }
    UnforceOrientation();
    SetTarget(nullptr);
    SetSecondaryTarget(nullptr);
    auto crowd = Crowd;
    // The crowd must see the actor leave under its old team and return under the new one, so the
    // assignment stays between the two calls.
    if (crowd) crowd->Unregister(*this);
    team = newTeam;
    UpdateTiling(true);
    if (crowd) crowd->Register(*this);
}

float Actor::MagazineEffectsMultiplier() const {
    const WeaponController* held = weapon.Get();
    if (!held || !held->HasAmmo()) return 1;
    const int32_t size = held->CurrentStats().magazineSize;
    // Counts the shots already spent: a magazine of 10 with 7 left gives 3. Matching effects
    // multiply, so 1.5 and 2 together give 3.
    const int32_t shots = size - held->CurrentMagazineAmmoCount();
    float multiplier = 1;
    for (const auto& effect : magazineEffect)
        if (effect->MagPositionCheck(shots, size)) multiplier *= effect->DamageMultiplier();
    return multiplier;
}

// Takes the longest reach among the held weapon and the native attacks, whether or not they could
// be used right now. Without any of them the result is 0.
float Actor::FurthestAttackRange() const {
    float range = 0;
    if (const WeaponController* held = weapon.Get()) {
        if (held->melee) range = std::max(range, std::max(0.0f, held->meleeRange));
        if (held->ConventionalWeapon() || held->throwable) range = std::max(range, held->range);
    }
    if (hasNativeMeleeAttack) range = std::max(range, nativeMeleeRangeStart);
    if (hasNativeRangedAttack) range = std::max(range, nativeRangedRangeStart);
    return range;
}

void Actor::UpdateIK(engine::Animator& animator) {
    WeaponController* held = weapon.Get();
    if (!IsInternalAwakeDone() || !held || usingAbility) return;
    // Without an aiming layer the weight is 0, yet the weapon still gets its IK update.
    held->UpdateIK(animator, CurrentTarget.Get(), useAimingLayer ? aimingWeight : 0, lookAtHeight);
}

}  // namespace game

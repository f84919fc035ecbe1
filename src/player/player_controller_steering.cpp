// The player's character in the fight: it walks where the stick or the keys point, picks its
// target by itself, shoots it, charges its ability and lets it go when the finger leaves the
// stick, and turns its attention to an object within reach in front of it.
#include "flow/feedback/feedback.h"
#include "player/player_controller.h"

#include "actors/abilities/player_ability.h"
#include "actors/actions/actor_action.h"
#include "core/data/data_manager.h"
#include "core/data/worlds.h"
#include "core/localization/loc_man.h"
#include "core/physics_layers.h"
#include "enemies/crowd_control.h"
#include "engine/animation/animator.h"
#include "engine/base/numeric.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/shape_renderers.h"
#include "engine/gui/rect_transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/input.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "flow/camera/camera_follower.h"
#include "flow/level/interactables/interactable_object.h"
#include "flow/manager/game_manager.h"
#include "flow/session/play_session.h"
#include "player/input/touch_joystick.h"
#include "player/weapons/weapon_controller.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {

namespace {

// Dropping the height keeps directions and distances on the ground, whatever the slope or the
// difference in height.
glm::vec3 Flat(glm::vec3 v) {
    return {v.x, 0, v.z};
}

// A vector no longer than epsilon gives zero instead of a division by almost nothing; (3, 0, 4)
// gives (0.6, 0, 0.8).
glm::vec3 NormalizedOrZero(glm::vec3 v, float epsilon = 1e-5f) {
    const float length = glm::length(v);
    return length <= epsilon ? glm::vec3(0) : v / length;
}

float GroundDistance(glm::vec3 a, glm::vec3 b) {
    return glm::length(Flat(a - b));
}

}  // namespace

// Scans for actors around the character, filters them by team and state, and picks the lowest
// score of distance over importance. The neutral flag selects only neutral actors; without it they
// are left out along with the character's own team. Null means that no choice passed the final
// checks.
Actor* PlayerController::FindTarget(float range, bool neutral) {
    if (!GMgr) return nullptr;
    const glm::vec3 origin = GroundPosition();
    // The scan reaches one unit past the range, since it meets colliders; the choice is later held
    // to the range by ground distance.
    const std::size_t found = engine::Physics::OverlapSphere(
        origin + glm::vec3(0, 1, 0), range + 1, scanCache, RuntimeConstants::Layers().ActorsScan);
    Actor* choice = nullptr;
    float choiceScore = std::numeric_limits<float>::max();
    float choiceDistance = 0;
    std::size_t candidates = 0;
    for (std::size_t i = 0; i < found; ++i) {
        engine::Collider* collider = scanCache[i].Get();
        if (!collider) continue;
        auto candidateRef = collider->Owner().GetComponentInParent<Actor>();
        Actor* candidate = candidateRef.Get();
        if (!candidate || candidate == this) continue;
        bool seen = false;
        // An actor with several colliders turns up several times in the scan, so those already
        // looked at are skipped. Once targetsCache is full, further actors are passed over.
        for (std::size_t j = 0; j < candidates && !seen; ++j)
            seen = targetsCache[j].Get() == candidate;
        if (seen || candidates >= targetsCache.size()) continue;
        targetsCache[candidates++] = candidate;
        // Visibility is brought up to date before IsVisible is read just below.
        candidate->UpdateVisibility();
        const bool teamFits = neutral ? candidate->team == Team::Neutral
                                      : candidate->team != team && candidate->team != Team::Neutral;
        if (!teamFits || !candidate->Alive() || !candidate->IsVisible() || !candidate->IsTargetable() ||
            candidate->IsOnSafeTile())
            continue;
        const float distance = GroundDistance(origin, candidate->GroundPosition());
        // Importance makes an actor count as nearer: 6 away with importance 2 scores 3 and beats 4
        // away with importance 1. The floor keeps an importance of zero from dividing by zero.
        const float score = distance / std::max(candidate->targetImportance, 1e-6f);
        if (!choice || score < choiceScore) {
            choice = candidate;
            choiceScore = score;
            choiceDistance = distance;
        }
    }
    // The entries used are emptied, so nothing from this scan stays in the cache until the next.
    for (std::size_t j = 0; j < candidates; ++j)
        targetsCache[j] = {};
    if (choice && choiceDistance < range && choice->Alive() && choice->IsVisible() && choice->IsValidTarget)
        return choice;
    return nullptr;
}

// A target is also let go when the character itself steps on a safe tile. Visibility isn't asked
// here, though FindTarget requires it, so going out of sight alone doesn't lose a target.
bool PlayerController::ShouldDropTarget(const Actor& target, float lostRange) const {
    return GroundDistance(GroundPosition(), target.GroundPosition()) > lostRange || !target.Alive() ||
           !target.IsTargetable() || OnSafeTile() || target.team == team;
}

void PlayerController::UpdateTargeting() {
    if (Manager() && Manager()->IsInPreStartPhase()) return;
    const float weaponRange = weapon ? weapon->range : 0;
    if (Actor* current = CurrentTarget.Get()) {
        // The target is kept until at least 2 beyond the weapon's range, so one that hovers at
        // that edge isn't dropped and retaken: a weapon range of 8 and a targetLostRange of 9 give
        // 10. After a drop the method goes on and may find a new target in the same call.
        if (ShouldDropTarget(*current, std::max(targetLostRange, weaponRange + 2))) {
            SetTarget(nullptr);
        } else if (current != SecondaryTarget.Get()) {
            const float distance = GroundDistance(GroundPosition(), current->GroundPosition());
            // Only an actor well inside the present distance can take over: with the target 10
            // away, the other must be nearer than 8.5. This keeps the aim from flickering between
            // two at similar distances.
            Actor* better = FindTarget(0.85f * distance, false);
            if (better && better != current && !OnSafeTile()) SetTarget(better);
            return;
        } else {
            // A current target that is also the secondary one isn't traded for a nearer actor;
            // UpdateInput releases it when the special press ends.
            return;
        }
    }
    if (targetingDelay > 0) {
        targetingDelay -= engine::Time::Delta();
        // The burst is the revive's own: it goes off only in the delay after a resurrection.
        if (targetingDelay <= 0.75f && resurrectionDelay && !reviveDamageFired) {
            // The flag is set before the explosion, so the burst can't go off again as the delay
            // runs on. Even a long frame that takes the delay straight below zero still fires it.
            reviveDamageFired = true;
            if (auto crowd = GMgr ? GMgr->Crowd() : engine::Ref<CrowdControl>{})
                crowd->Explosion(GroundPosition(), reviveDamageRadius, reviveDamage,
                                 DamageOrigin::ReviveExplosion, "player-revive", 2, 1, team, this, nullptr,
                                 true, false, nullptr);
        }
        // No target is sought while the delay lasts; the frame that ends it goes straight on to
        // the search.
        if (targetingDelay > 0) return;
        resurrectionDelay = false;
    }
    if (OnSafeTile()) return;
    if (Actor* found = FindTarget(std::max(weaponRange, targetRange), false)) SetTarget(found);
}

void PlayerController::UpdateSecondaryTargeting() {
    if (Manager() && Manager()->IsInPreStartPhase()) return;
    // A secondary target that is also the current one is left alone here, and the search at the
    // end doesn't run because the slot is filled.
    if (Actor* secondary = SecondaryTarget.Get(); secondary && secondary != CurrentTarget.Get()) {
        if (ShouldDropTarget(*secondary, secondaryTargetLostRange)) {
            SetSecondaryTarget(nullptr);
            return;
        }
        // The limit is 85% of the fixed secondary range, not of the present distance as in
        // UpdateTargeting.
        Actor* better = FindTarget(0.85f * secondaryTargetRange, true);
        if (better && better != secondary && !OnSafeTile()) SetSecondaryTarget(better);
        return;
    }
    // This method only reads the delay; UpdateTargeting is what counts it down.
    if (!SecondaryTarget && targetingDelay <= 0 && !OnSafeTile())
        if (Actor* found = FindTarget(secondaryTargetRange, true)) SetSecondaryTarget(found);
}

void PlayerController::UpdateClearShot() {
    Actor* secondary = SecondaryTarget.Get();
    if (!secondary || !weapon || !(weapon->ConventionalWeapon() || weapon->throwable)) return;
    glm::vec3 from = TargetingCenter, to = secondary->TargetingCenter;
    // Both ends are raised to at least 1.1 because the cast sphere has radius 1: its lower edge
    // then stays 0.1 above height zero and doesn't catch on flat ground there.
    from.y = std::max(from.y, 1.1f);
    to.y = std::max(to.y, 1.1f);
    const glm::vec3 offset = to - from;
    const float length = glm::length(offset);
    // Two centres at the same point count as clear, which also avoids dividing by a zero length.
    hasSecondaryClearShot =
        length <= 0 || !engine::Physics::SphereCast(from, 1, offset / length, length,
                                                    RuntimeConstants::Layers().ClearShotCheck);
}

void PlayerController::UpdateInput() {
    float horizontal = engine::Input::GetAxis("Horizontal");
    float vertical = engine::Input::GetAxis("Vertical");
    TouchJoystick* stick = touchJoystick.Get();
    // A stick that is pushed replaces the keys entirely; at rest it leaves them in charge.
    if (stick && stick->Output() != glm::vec2(0)) {
        horizontal = stick->Output().x;
        vertical = stick->Output().y;
    }
    glm::vec2 input(horizontal, vertical);
    // Keys give a diagonal of length above 1; it walks no faster than the stick.
    if (glm::length(input) > 1) input = glm::normalize(input);
    // Holding the special press aims at the secondary target. Once it is released, that target is
    // dropped as the current one and UpdateTargeting can choose again.
    if (stick && stick->SpecialPressed()) {
        if (SecondaryTarget && SecondaryTarget.Get() != CurrentTarget.Get())
            SwitchToSecondaryTarget();
        else if (!SecondaryTarget && shootableJoystick)
            shootableJoystick->Reset();
    } else if (CurrentTarget && CurrentTarget.Get() == SecondaryTarget.Get()) {
        SetTarget(nullptr);
    }
    float x = input.x, z = input.y;
    if (GMgr)
        if (auto camera = GMgr->CameraController();
            camera && camera->mode == CameraMode::DynamicThirdPerson) {
            // Under this camera, up on the stick means away from the camera. Both axes are
            // flattened and normalized so that the camera's tilt doesn't slow the walk: with the
            // camera facing along x, an input of (0, 1) becomes x 1, z 0.
            const glm::vec3 forward = NormalizedOrZero(Flat(camera->Owner().Forward()));
            const glm::vec3 right =
                NormalizedOrZero(Flat(camera->Owner().WorldRotation() * glm::vec3(1, 0, 0)));
            x = input.y * forward.x + input.x * right.x;
            z = input.y * forward.z + input.x * right.z;
        }
    const float penalty = CurrentStats ? CurrentStats->aimingMovementPenalty : 0;
    // Aiming slows the walk by its weight: a penalty of 0.4 at weight 0.5 leaves 80% of the speed.
    const glm::vec3 movement = glm::vec3(x, 0, z) * Speed() * (1 - penalty * engine::Clamp01(aimingWeight));
    const float squared = glm::dot(movement, movement);
    // The limits are squared speeds: 0.25 means 0.5, so a slight nudge of the stick doesn't break
    // off an action.
    if (squared >= 0.25f && CurrentAction && CurrentAction->PreventsMovement &&
        CurrentAction->CanBeInterruptedByPerformer())
        CurrentAction->Interrupt();
    // The last clear direction is kept when the movement stops, because the ability goes off as
    // the finger lifts and the stick no longer points anywhere.
    if (squared >= 0.1f && !usingAbility) abilityDirection = NormalizedOrZero(movement);
    if (IsControlAllowed) {
        moveDelta = movement;
        // With a target the character faces it while walking any way; without one its orientation
        // is freed.
        if (CurrentTarget && IsMobile())
            ForceOrientation(
                NormalizedOrZero(Flat(CurrentTarget->Owner().WorldPosition() - Owner().WorldPosition())));
        else
            UnforceOrientation();
    }
}

bool PlayerController::Shoot() {
    // Attacks are tried in a fixed order: native melee within its range, then the weapon if there
    // is a target, then the native ranged attack. The idle time is reset even if none of them
    // applies.
    if (!CanAttack()) return false;
    timeWithoutAttacking = 0;
    if (hasNativeMeleeAttack && TargetSpacing <= nativeMeleeRangeStart) return PerformNativeMeleeAttack(true);
    if (weapon && CurrentTarget) return FireWeaponAtTarget();
    if (hasNativeRangedAttack && TargetSpacing <= nativeRangedRangeStart)
        return PerformNativeRangedAttack(true);
    return false;
}

bool PlayerController::CanUseAbility() {
    if (!ability) return false;
    auto crowd = GMgr ? GMgr->Crowd() : engine::Ref<CrowdControl>{};
    // Once the crowd reports completion, only an ability with useWhenNoZombie may still be used.
    // Without a crowd nothing holds it back.
    const bool available = ability->useWhenNoZombie || !crowd || !crowd->CheckForCompletion();
    return available && _countAbility >= ability->cooldown && !isInteracting && IsMobile() &&
           CanChargeEffects;
}

void PlayerController::UpdateAbility() {
    TouchJoystick* stick = touchJoystick.Get();
    // Leaving here also keeps the charge from growing, as the count is raised only further down.
    if (!ability || !stick || (Session() && Session()->IsHomeBase())) {
        ShowAbilityCharge(false, false);
        return;
    }
    auto crowd = GMgr ? GMgr->Crowd() : engine::Ref<CrowdControl>{};
    const bool available = ability->useWhenNoZombie || !crowd || !crowd->CheckForCompletion();
    const bool charged = _countAbility >= ability->cooldown;
    // A quick click presses and lifts within one frame: it counts as a lift after a drag.
    const bool pressedSince = stick->Presses() != seenStickPresses;
    seenStickPresses = stick->Presses();
    if (!stick->IsDragging() && (_canUseAbility || pressedSince) && charged && available && !isInteracting &&
        IsMobile()) {
        // One full charge can cover several uses. With abilityCharge 2, the first lift leaves the
        // cooldown count full, so the next lift works at once; the second sets both counts to
        // zero.
        _chargeAbility += 1;
        if (_chargeAbility >= ability->abilityCharge) {
            _chargeAbility = 0;
            _countAbility = 0;
        }
        PerformAction(ability, true, true, false, true, 1);
        // Only its own tip goes: a lesson's tip on the same panel stays for the lesson to end.
        if (tutoAbilityisShown) HideAbilityTip();
        tutoAbilityisShown = false;
    }
    // This keeps the drag state for the next call, where a drag that has ended is seen as the
    // lift. It must come after the test above.
    _canUseAbility = stick->IsDragging();
    // With IsTooYoungToDie the charge fills 1.8 times as fast: a cooldown of 9 takes 5 seconds.
    _countAbility += engine::Time::Delta() * (Session() && Session()->IsTooYoungToDie ? 1.8f : 1.0f);
    ShowAbilityCharge(available, _countAbility >= ability->cooldown);
    // The tip waits for the next charge once the ability has gone off in this frame.
    if (_countAbility >= ability->cooldown && available && ShouldTeachAbility()) {
        // The first stage of the first world says, a few times, how the charged ability goes off.
        if (stick->topAnchor) Feedback::Of(GMgr).ShowAbilityTip(*stick->topAnchor, AbilityTipText());
        tutoAbilityisShown = true;
        ++tutoAbilityShownCount;
    }
}

void PlayerController::ShowAbilityCharge(bool available, bool charged) {
    if (engine::GroundShape* ring = cooldownMeter.Get()) {
        ring->SetEnabled(available);
        // A cooldown of zero counts as full. Otherwise 3 out of 12 gives a quarter, an arc of 90
        // degrees; the count may run past the cooldown, so the angle is clamped.
        const float share = ability && ability->cooldown > 0 ? _countAbility / ability->cooldown : 1;
        ring->kind = engine::GroundShapeKind::Arc;
        ring->fromDegrees = 0;
        ring->toDegrees = std::clamp(share * 360, 0.0f, 360.0f);
        // Full, it glows: the gold fades out toward its rim.
        ring->innerColor = charged ? cooldownChargedColor : cooldownColor;
        ring->outerColor = charged ? glm::vec4(glm::vec3(cooldownChargedColor), 0.25f) : cooldownColor;
    }
    const bool ready = available && charged;
    if (engine::Node* aura = directionsAuraObj.Get()) {
        const glm::vec3 way = Flat(abilityDirection);
        // The aura needs a direction as well as a charge, since a zero vector can't be normalized
        // into a rotation.
        const bool shown = ready && glm::dot(way, way) > 1e-6f;
        aura->SetActive(shown);
        if (shown) aura->SetWorldRotation(glm::quatLookAtLH(glm::normalize(way), glm::vec3(0, 1, 0)));
    }
    engine::Ref<engine::Model> outlined = outline2;
    if (!outlined && appliedSkin >= 0)
        if (auto skin = skins[static_cast<std::size_t>(appliedSkin)].object)
            outlined = skin->GetComponent<engine::Model>();
    // The renderers are gathered again only when the outlined model changes, and the old ones are
    // switched off first, or a skin just left would keep its outline.
    if (outlined.Get() != outlinedModel.Get()) {
        for (const auto& renderer : outlinedRenderers)
            if (renderer) renderer->outline.enabled = false;
        outlinedModel = outlined;
        outlinedRenderers =
            outlined ? outlined->Renderers() : std::vector<engine::Ref<engine::MeshRenderer>>{};
    }
    // The curve is read over a repeating second, which makes the outline pulse; when the ability
    // isn't ready, the width is 0 and the outline goes off.
    const float pulse = outlineActiveCurve.Evaluate(static_cast<float>(std::fmod(engine::Time::Now(), 1.0)));
    const float width = ready ? pulse * outlinWidthValue : 0;
    for (const auto& renderer : outlinedRenderers)
        if (renderer) renderer->outline = {width > 0, width, outlineColor};
}

bool PlayerController::ShouldTeachAbility() const {
    // The tip isn't repeated while it shows, appears at most three times by this count, and needs
    // stage 0 of the first world in the list. Open weapon or perk pickers hold it back.
    if (tutoAbilityisShown || tutoAbilityShownCount >= 3 || !Session() || Session()->Stage != 0) return false;
    if (Manager() && (Manager()->IsInWeaponPicker || Manager()->IsInPerkPicker)) return false;
    const auto& worlds = DataManager::Instance().ProgressionWorlds();
    return worlds.Count() > 0 && worlds[0]->Tag == Session()->WorldTag;
}

std::string PlayerController::AbilityTipText() const {
    return "Lift finger to " + (ability ? LocMan::Get(ability->tutoName) : std::string());
}

void PlayerController::HideAbilityTip() {
    Feedback::Of(GMgr).HideAbilityTip();
}

void PlayerController::UpdateInteractables() {
    // The object within reach in front of the character, which it faces (or which can be used
    // from any side), takes the character's attention: a fight goes first unless it says otherwise.
    const glm::vec3 forward = Owner().Forward();
    // The sphere of radius 1 sits one unit ahead, so it reaches from the character's centre to 2
    // units in front. Trigger colliders count too.
    const std::size_t found = engine::Physics::OverlapSphere(TargetingCenter + forward, 1, interactablesCache,
                                                             RuntimeConstants::Layers().InteractablesScan,
                                                             engine::QueryTriggers::Collide);
    if (found == 0) {
        CanChargeEffects = true;
        return;
    }
    for (std::size_t i = 0; i < found; ++i) {
        engine::Collider* collider = interactablesCache[i].Get();
        auto object = collider ? collider->Owner().GetComponent<InteractableObject>()
                               : engine::Ref<InteractableObject>{};
        if (!object || !(object->attackPriority || !CurrentTarget)) continue;
        // A spent object (a chest already opened) leaves the reach to the one beside it, but a
        // cabinet whose question is still open keeps it until it is answered.
        if (!object->CanBeUsed()) {
            if (object->KeepsReach()) break;
            continue;
        }
        // The character must look against the object's own forward: face to face gives -1, and
        // anything 60 degrees or more off that line is refused.
        if (!object->omnidirectional && glm::dot(forward, object->WorldSpaceForward()) >= -0.5f) continue;
        object->ContributeConfirm(*this);
        // This makes CanUseAbility refuse while an object holds the attention; an empty reach
        // allows it again.
        CanChargeEffects = false;
        if (CurrentTarget) {
            // The short delay keeps UpdateTargeting from taking the target straight back, and the
            // maximum preserves a longer delay already running.
            targetingDelay = std::max(targetingDelay, 0.25f);
            SetTarget(nullptr);
        }
        break;
    }
    for (std::size_t i = 0; i < found; ++i)
        interactablesCache[i] = {};
}

bool PlayerController::SpecialTargeting() const {
    // Layer 2 is read below, so a model with fewer than three layers can't be in special
    // targeting.
    if (!modelAnimator || modelAnimator->LayerCount() < 3) return false;
    return modelAnimator->CurrentState(2).name != "Idle";
}

}  // namespace game

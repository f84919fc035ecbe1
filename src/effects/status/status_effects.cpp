/*
 * Implements the timed conditions an actor can carry, from stuns and slows to a change of sides
 * and a renewing shield. Effects act in two ways: start and stop hooks change the owner directly,
 * while overridden queries such as `CanMove` or `IsVulnerable` answer from the effect's current
 * state. Those that alter lasting state on the owner, fear and the team switch, note that they did
 * so, and their stop hook undoes only what was noted. The spit attack has no stop hook, so its
 * changes stay. Owners are looked up through `Owner` on each call and may be gone.
 */
#include "effects/status/status_effects.h"

#include "core/data/data_manager.h"
#include "core/data/equipment_traits.h"
#include "core/random/util_random.h"
#include "core/util.h"
#include "enemies/zombie_ai.h"
#include "enemies/zombie_controller.h"
#include "engine/base/number_format.h"
#include "engine/content/type_info.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "flow/manager/game_manager.h"
#include "player/projectiles/bullet_hell.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <utility>

namespace game {
namespace {

constexpr glm::vec4 Yellow{1, 0.92156863f, 0.015686275f, 1};

// Builds the look for traits shown by a single icon: the tint is the caller's, the frame is opaque
// black.
CustomTrait::Look IconLook(const char* icon, glm::vec4 color) {
    CustomTrait::Look look;
    look.mainIcon = DataManager::Instance().Icons().Get(icon, icon);
    look.mainIconColor = color;
    look.frameColor = {0, 0, 0, 1};
    return look;
}

}  // namespace

// Stun.

void StunEffect::Describe(engine::TypeInfo<StunEffect>&) {}

// Cuts off what the owner is doing at this moment. Keeping it still afterwards is left to the
// `IsActive` queries, so nothing has to be undone at the end.
void StunEffect::InternalStartEffect() {
    if (Actor* owner = Owner.Get()) {
        owner->Interrupt();
        owner->StopMoving();
    }
}

std::string StunEffect::GenerateInfoText() {
    return "Stun for " + engine::FormatFloat(DefaultDuration) + "s";
}

// Fear.

void FearEffect::Describe(engine::TypeInfo<FearEffect>& type) {
    type.Field("runAwayRange", &FearEffect::runAwayRange);
}

void FearEffect::InternalStartEffect() {
    auto* body = dynamic_cast<ZombieController*>(Owner.Get());
    if (!body) {
        // Only zombies have a run-away distance to override. For another owner `started` is not
        // set here, so a stop has nothing to clear.
        StopEffect();
        return;
    }
    // Remembers the body that received the override, so that the stop clears it on that same body.
    zombie = body;
    body->SetRunAwayDistanceOverride(runAwayRange);
    started = true;
}

void FearEffect::InternalStopEffect() {
    if (started) {
        if (ZombieController* body = zombie.Get()) body->ClearRunAwayDistanceOverride();
        zombie = nullptr;
    }
    started = false;
}

std::string FearEffect::GenerateInfoText() {
    return "Zombie runs away " + engine::FormatFloat(runAwayRange) + " m";
}

// Slow.

void SlowEffect::Describe(engine::TypeInfo<SlowEffect>& type) {
    type.Field("multiplier", &SlowEffect::multiplier);
}

void SlowEffect::OnStatsCalculation() {
    Actor* owner = Owner.Get();
    if (!owner || !owner->CurrentStats) return;
    // The slowdown is a divisor, not a percentage taken off: a multiplier of 0.5 divides speed by
    // 1.5, leaving about 67%, and 1 halves it. Dividing the current value lets several slows
    // compound.
    owner->CurrentStats->speed /= multiplier + 1;
}

std::string SlowEffect::GenerateInfoText() {
    // A negative number brings its own minus sign, so only the plus is added by hand: 0.25 gives
    // +25%.
    return (multiplier >= 0 ? "+" : "") + engine::FormatFloat(multiplier * 100) + "% movement slowdown";
}

void SlowEffect::GatherTraits(const EquipmentLevel& equipment,
                              std::vector<std::shared_ptr<EquipmentTrait>>& traits, float scale,
                              float nextScale) {
    // The description scales the whole divisor, `multiplier + 1`, so a multiplier of 0.5 goes in
    // as 1.5.
    CustomTrait::Look look = IconLook("slow", Yellow);
    traits.push_back(std::make_shared<CustomTrait>(
        equipment, EquipmentTrait::GetMultiplierLabel(multiplier, scale, nextScale, true, true), "Slowdown",
        Util::GetRelativePercentage(Util::GetScaledModifier(multiplier + 1, scale), true) +
            " movement slowdown",
        look));
}

// Taunt.

void TauntedEffect::Describe(engine::TypeInfo<TauntedEffect>&) {}

void TauntedEffect::InternalStartEffect() {
    // The target is set before `taunted`, because from then on `CanChangeTarget` refuses changes
    // while the effect is active.
    if (Actor* owner = Owner.Get()) owner->SetTarget(SourceActor.Get());
    taunted = true;
}

std::string TauntedEffect::GenerateInfoText() {
    return "Forced to attack given target for " + engine::FormatFloat(DefaultDuration) + "s";
}

// Team switch.

void TeamSwitchEffect::Describe(engine::TypeInfo<TeamSwitchEffect>& type) {
    type.Field("auraColor", &TeamSwitchEffect::auraColor);
    type.Field("enableRallying", &TeamSwitchEffect::enableRallying);
    type.Field("moveRange", &TeamSwitchEffect::moveRange);
    type.Field("teleportRange", &TeamSwitchEffect::teleportRange);
}

void TeamSwitchEffect::InternalStartEffect() {
    Actor* owner = Owner.Get();
    Actor* source = SourceActor.Get();
    // Without a living side to join (a starting or boss effect names none), nothing converts.
    if (!owner || !source || !SourceActor.IsAlive() || owner->GetTeam() == source->GetTeam() ||
        owner->GetActorType() == ActorType::Player) {
        StopEffect();
        return;
    }
    // The old side must be read before `SwitchTeam` overwrites it; the stop hook needs it to
    // decide between a kill and a return.
    originalTeam = owner->GetTeam();
    converted = true;
    owner->SwitchTeam(source->GetTeam());
    auto* body = dynamic_cast<ZombieController*>(owner);
    if (body) {
        // An ally is no kill: whatever ends it, its death earns nothing while it is converted.
        heldXP = std::exchange(body->xpReward, 0);
        heldWeaponXP = std::exchange(body->weaponXPReward, 0);
    }
    // Rallying is for zombies only: the body gathers on the source's node, and movement already
    // under way is cancelled so that it doesn't finish a path chosen as an enemy.
    if (body && enableRallying) {
        body->SetRally(source->GetNode(), moveRange, teleportRange);
        if (ZombieAI* ai = body->AI()) ai->CancelMovement();
        rallying = true;
    }
}

// Undoes a conversion in one of three ways: a former enemy is killed if the stage is already
// cleared, a dead body is left as it is, and a living one gets back its team and then its rewards.
void TeamSwitchEffect::InternalStopEffect() {
    if (!converted) return;
    // Cleared before anything else, so a second stop, for instance one set off by the kill below,
    // returns at once.
    converted = false;
    Actor* owner = Owner.Get();
    if (!owner) return;
    auto* body = dynamic_cast<ZombieController*>(owner);
    if (rallying) {
        if (body) body->ClearRally();
        rallying = false;
    }
    GameManager* manager = GMgr.Get();
    if (originalTeam == Team::Bad && manager && manager->IsStageCleared()) {
        // The held rewards are not put back on this path, so the body dies with both at zero.
        owner->NeutralKill();
        return;
    }
    // A body that died converted stays off the enemies' list: it must not hold the stage open.
    if (!owner->Alive()) return;
    owner->SwitchTeam(originalTeam);
    if (body) {
        body->xpReward = heldXP;
        body->weaponXPReward = heldWeaponXP;
    }
}

void TeamSwitchEffect::OnActorViewDeactivated() {
    // A converted enemy that wanders out of the camera's range dies.
    if (originalTeam != Team::Bad || !converted) return;
    if (Actor* owner = Owner.Get()) owner->NeutralKill();
}

glm::vec4 TeamSwitchEffect::GetGlowContribution(float stageTime, float& rimFactor) {
    if (!IsActive) {
        rimFactor = 0;
        return {0, 0, 0, 0};
    }
    // Swings between 0.10 and 0.40 around 0.25, about three times a second, so the rim never goes
    // fully dark while the effect is active.
    rimFactor = std::sin(stageTime * 20) * 0.15f + 0.25f;
    return auraColor;
}

// Spitter.

void SpitterEffect::Describe(engine::TypeInfo<SpitterEffect>& type) {
    type.Field("damage", &SpitterEffect::damage);
    type.Field("projectile", &SpitterEffect::projectile);
    type.Field("projectileSpeed", &SpitterEffect::projectileSpeed);
    type.Field("rangeMin", &SpitterEffect::rangeMin);
    type.Field("setOriginPoint", &SpitterEffect::setOriginPoint);
    type.Field("originMarker", &SpitterEffect::originMarker);
}

// Rewrites the zombie's native ranged attack from this effect's fields. An owner of another kind
// is left unchanged.
void SpitterEffect::InternalStartEffect() {
    auto* owner = dynamic_cast<ZombieController*>(Owner.Get());
    if (!owner) return;
    owner->hasNativeRangedAttack = true;
    owner->nativeRanged.stationary = true;
    // A marker is looked up only on request. If there is none, the shot starts from the targeting
    // centre, moved forward by a quarter of the height scale: a scale of 2 gives 0.5.
    engine::Ref<engine::Node> marker = setOriginPoint ? owner->GetMarker(originMarker) : nullptr;
    if (marker)
        owner->nativeRanged.marker = marker;
    else
        owner->nativeRangedProjectilePoint =
            owner->targetingCenterPoint +
            glm::vec3(0, 0, 1) * (ActorSizeUtils::HeightScale(owner->sizeClass) * 0.25f);
    // Animations the zombie already has are kept; the default is only for an empty list.
    if (owner->nativeRanged.animations.empty()) owner->nativeRanged.animations = {"ranged_attack"};
    owner->nativeRanged.damage = damage;
    owner->nativeRangedRangeStart = rangeMin;
    owner->nativeRangedProjectileSpeed = projectileSpeed;
    owner->nativeRangedProjectile = projectile;
}

std::string SpitterEffect::GenerateInfoText() {
    return "Converts to ranged damage (" + damage.ToString() + ")";
}

// Invulnerability.

void InvulnerabilityEffect::Describe(engine::TypeInfo<InvulnerabilityEffect>&) {}

glm::vec4 InvulnerabilityEffect::GetGlowContribution(float stageTime, float& rimFactor) {
    if (!IsActive) {
        rimFactor = 0;
        return {1, 1, 1, 0};
    }
    // Pulses four times a second between 0 and 0.5. The clamp leaves this alone until the last
    // second, then fades it out: with 0.5 s remaining the peak is 0.25.
    rimFactor =
        (std::sin(stageTime * 8 * glm::pi<float>()) * 0.25f + 0.25f) * std::clamp(TimeRemaining, 0.0f, 1.0f);
    return {1, 1, 1, 1};
}

std::string InvulnerabilityEffect::GenerateInfoText() {
    return "Invulnerability for " + engine::FormatFloat(DefaultDuration) + "s";
}

void InvulnerabilityEffect::GatherTraits(const EquipmentLevel& equipment,
                                         std::vector<std::shared_ptr<EquipmentTrait>>& traits, float, float) {
    const std::string seconds = Util::NiceRound(DefaultDuration) + "s";
    traits.push_back(std::make_shared<CustomTrait>(equipment, seconds, "Invulnerability",
                                                   "Become completely invulnerable for " + seconds,
                                                   IconLook("invulnerability", {1, 1, 1, 1})));
}

// Shield.

void ShieldEffect::Describe(engine::TypeInfo<ShieldEffect>& type) {
    type.Field("hitBlocks", &ShieldEffect::hitBlocks);
    type.Field("scaleTimer", &ShieldEffect::scaleTimer);
    type.Field("periodMin", &ShieldEffect::periodMin);
    type.Field("periodMax", &ShieldEffect::periodMax);
}

void ShieldEffect::RollRefresh(Timer& shared) const {
    // A random wait is drawn only from a real range; with equal or reversed bounds it is
    // `periodMin`, so the default 20 and 20 wait a steady 20 seconds.
    shared.refreshTime = periodMax > periodMin ? Util::EngineRange(periodMin, periodMax) : periodMin;
}

void ShieldEffect::InternalStartEffect() {
    Actor* owner = Owner.Get();
    if (!owner) return;
    // The shields of one owner share one renewal timer; another owner's shields keep their own.
    timer = nullptr;
    // Looks for a timer among the owner's other shields; the first one found is adopted.
    for (const auto& effect : owner->ActiveEffects())
        if (auto* other = dynamic_cast<ShieldEffect*>(effect.get()); other && other != this && other->timer) {
            timer = other->timer;
            break;
        }
    if (!timer) timer = std::make_shared<Timer>();
    // Starting grants a shield at once and restarts the wait. On a shared timer this also discards
    // the progress of the shields already there.
    timer->phase = 0;
    RollRefresh(*timer);
    owner->SetShields(1);
}

void ShieldEffect::InternalUpdate() {
    Actor* owner = Owner.Get();
    if (!owner || !timer) return;
    if (timer->phase < timer->refreshTime) {
        // Each shield that updates adds its own frame time to the shared phase, so two of them get
        // through a 20-second wait in about 10.
        timer->phase += engine::Time::Delta();
        return;
    }
    // Reached on the first update after the phase has met the wait. Any overshoot is dropped, and
    // the next wait is drawn from the range of whichever shield got here.
    timer->phase = 0;
    RollRefresh(*timer);
    owner->SetShields(1);
}

// Zero until the effect has started with an owner, as is `RefreshTime`, so a caller computing a
// ratio must allow for a zero divisor.
float ShieldEffect::Phase() const {
    return timer ? timer->phase : 0;
}

float ShieldEffect::RefreshTime() const {
    return timer ? timer->refreshTime : 0;
}

void ShieldEffect::Scale(float percentage) {
    if (!scaleTimer) return;
    // Dividing makes a stronger shield return sooner: a percentage of 2 turns 20 seconds into 10.
    // A wait already drawn keeps its length.
    periodMin /= percentage;
    periodMax /= percentage;
}

std::string ShieldEffect::GenerateInfoText() {
    return std::to_string(hitBlocks) + " blocks every " + engine::FormatFloat(periodMin) + " - " +
           engine::FormatFloat(periodMax) + " sesconds";
}

ENGINE_REGISTER(StunEffect, ActorEffect);
ENGINE_REGISTER(FearEffect, ActorEffect);
ENGINE_REGISTER(SlowEffect, ActorEffect);
ENGINE_REGISTER(TauntedEffect, ActorEffect);
ENGINE_REGISTER(TeamSwitchEffect, ActorEffect);
ENGINE_REGISTER(SpitterEffect, ActorEffect);
ENGINE_REGISTER(InvulnerabilityEffect, ActorEffect);
ENGINE_REGISTER(ShieldEffect, ActorEffect);

}  // namespace game

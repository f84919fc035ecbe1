// How an actor takes damage: the two entry points, the per-type side effects (fire burns, ice
// freezes, poison lingers), dodge, shields, reflection, pain and the hurt flash.
#include "actors/actions/actor_action.h"
#include "actors/core/actor.h"
#include "actors/core/actor_detail.h"
#include "engine/animation/animator.h"
#include "engine/base/numeric.h"
#include "engine/base/random.h"
#include "engine/graphics/particles.h"
#include "engine/scene/node.h"
#include "flow/feedback/feedback.h"
#include "flow/manager/game_manager.h"
#include "flow/session/play_session.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <optional>
#include <span>

namespace game {
namespace {

/// The percentage of a damage value, rounded up.
int32_t CeilPercentOf(int32_t damage, int32_t percent) {
    // Adding 99 before the integer division rounds up: 25 percent of 10 is (250 + 99) / 100 = 3.
    // Positive damage with a positive percentage therefore gives at least 1.
    return (damage * percent + 99) / 100;
}

}  // namespace

// Both Damage overloads call this first and stop on false. It is more than a query: it can use up
// a shield block, roll the dodge and set the last attacker, so call it once per hit.
bool Actor::PassesDamageGate(Actor* shooter, Team damageTeam, DamageSource source, glm::vec3 point) {
    if (Health < 1 || !generalDamagable || invulnerable || !effectsAllowVulnerability || damageTeam == team ||
        IsOnSafeTile())
        return false;
    // A block absorbs one whole hit, whatever its size, before any dodge is rolled. With 2 blocks,
    // two hits are swallowed, and the second also swaps the shield effect for the break effect.
    if (shieldHitBlocks >= 1) {
        --shieldHitBlocks;
        if (shieldHitBlocks == 0 && shieldEffect) {
            actor_detail::StopEmitting(shieldEffect, true);
            actor_detail::SetEffectShown(shieldEffect, false);
            actor_detail::SetEffectShown(shieldBreakEffect, true);
            actor_detail::StartEmitting(shieldBreakEffect, false);
        }
        return false;
    }
    if (CheckForDodge(source, point)) return false;
    // Reached only by hits that got past shield and dodge, so absorbed hits don't change the last
    // attacker. Hits without a shooter, or by the actor itself, leave the previous one in place.
    if (shooter && shooter != this) {
        LastAttacker = shooter;
        if (shooter->type == ActorType::Player) LastPlayerAttacker = shooter;
    }
    return true;
}

// Rolls every damage type of the block, lets ApplyDamageType reduce each one, then postprocesses
// the sum once. Health drops only near the end, so the steps before that still compare against the
// health from before the hit. False means that no health was lost.
bool Actor::Damage(glm::vec3 point, glm::vec3 direction, Actor* shooter, Actor* target, Team damageTeam,
                   const DamageBlock& damage, bool isCritical, DamageSource source, DamageOrigin origin,
                   const std::string& damageTag, float pushForce) {
    if (!PassesDamageGate(shooter, damageTeam, source, point)) return false;
    // The block may belong to a shooter that this hit destroys; read it from a copy: its numbers
    // on the stack, and the whole block only when the hit may be reflected.
    const bool mayReflect = source == DamageSource::Melee && shooter && CurrentStats->damageReflection > 0;
    std::optional<DamageBlock> incoming;
    if (mayReflect) incoming = damage;
    // Blocks with up to DamageTypesCount entries stay on the stack; larger ones move to the
    // vector, and the span hides which storage is in use.
    std::array<DamageStat, DamageBlock::DamageTypesCount> fewStats;
    std::vector<DamageStat> manyStats;
    std::span<DamageStat> stats(fewStats.data(), damage.Damages.size());
    if (damage.Damages.size() > fewStats.size()) {
        manyStats.resize(damage.Damages.size());
        stats = manyStats;
    }
    for (std::size_t i = 0; i < stats.size(); ++i) {
        stats[i].Type = damage.Damages[i].Type;
        stats[i].Min = damage.Damages[i].Min;
        stats[i].Max = damage.Damages[i].Max;
    }
    int32_t sum = 0;
    for (const DamageStat& stat : stats) {
        // Types with a maximum below 1 are skipped, so they are neither rolled nor able to burn,
        // freeze or poison.
        if (stat.Max < 1) continue;
        const int32_t rolled = stat.Roll();
        sum += ApplyDamageType(point, direction, shooter, target, damageTeam, rolled, false, stat.Type,
                               source, origin, damageTag);
    }
    int32_t dealt =
        PostprocessDamage(sum, shooter, target, damageTeam, isCritical, source, origin, damageTag);
    // An action that damage can't interrupt also keeps its performer alive: with 30 health a hit
    // of 50 becomes 29. At 1 health the result is 0 and the next line drops the hit.
    if (CurrentAction && !CurrentAction->CanBeInterruptedByDamage() && dealt >= Health) dealt = Health - 1;
    if (dealt < 1) return false;
    RecordHit(point, direction, dealt, pushForce);
    if (incoming && source == DamageSource::Melee && shooter && CurrentStats->damageReflection > 0) {
        DamageBlock copy = *incoming;
        // The block is scaled by damageReflection and sent back only if it can still deal at least
        // 1 point.
        reflectionBlock.CopyFrom(copy, CurrentStats->damageReflection);
        if (reflectionBlock.MaxDamage() >= 1) {
            // Another copy, because reflectionBlock is a member that a nested hit on this actor
            // could overwrite while the reflected damage is being read.
            const DamageBlock reflected = reflectionBlock;
            const engine::Ref<Actor> attacker(shooter);
            // Reflected damage carries the source Reflection, not Melee, so it can't be reflected
            // again and two reflecting actors don't bounce one hit forever.
            shooter->Damage(shooter->TargetingCenter, -direction, this, shooter, team, reflected, false,
                            DamageSource::Reflection, DamageOrigin::Reflection, damageTag, 0);
            // A reflected hit may have set off a blast that killed this actor: it is dead already.
            if (Health < 1) return true;
        }
    }
    // Must come before the subtraction: PresentHit compares dealt with the current Health to
    // detect a deadly hit, and StartThePain does nothing once Health is below 1.
    PresentHit(point, dealt, isCritical);
    Health -= dealt;
    if (Health <= 0) InternalKill(shooter, origin, source, damageTag);
    return true;
}

// The variant for a single, already rolled amount of one type. Unlike the block variant it
// reflects before applying the hit, from the raw points: with damageReflection 0.3 and 10 points,
// 3 go back.
bool Actor::Damage(glm::vec3 point, glm::vec3 direction, Actor* shooter, Actor* target, Team damageTeam,
                   int32_t pts, bool isCritical, DamageType type, DamageSource source, DamageOrigin origin,
                   const std::string& damageTag, float pushForce) {
    if (!PassesDamageGate(shooter, damageTeam, source, point)) return false;
    if (source == DamageSource::Melee && shooter && CurrentStats->damageReflection > 0) {
        const int32_t reflected =
            engine::RoundToInt(CurrentStats->damageReflection * static_cast<float>(pts));
        if (reflected >= 1)
            shooter->Damage(shooter->TargetingCenter, direction, this, shooter, team, reflected, false, type,
                            DamageSource::Reflection, DamageOrigin::Reflection, damageTag, 0);
        // The reflected hit can set off effects that kill this actor, so its health is checked
        // again before the rest of the hit is applied.
        if (Health < 1) return false;
    }
    const int32_t applied = ApplyDamageType(point, direction, shooter, target, damageTeam, pts, false, type,
                                            source, origin, damageTag);
    const int32_t dealt =
        PostprocessDamage(applied, shooter, target, damageTeam, isCritical, source, origin, damageTag);
    if (dealt < 1) return false;
    RecordHit(point, direction, dealt, pushForce);
    PresentHit(point, dealt, isCritical);
    Health -= dealt;
    if (Health <= 0) InternalKill(shooter, origin, source, damageTag);
    return true;
}

// Collects what Depart needs if the actor dies: the total damage decides whether the body bursts,
// while the vector and the last direction decide where it flies.
void Actor::RecordHit(glm::vec3 point, glm::vec3 direction, int32_t dealt, float pushForce) {
    damageAccumulator += dealt;
    if (pushForce > 0) {
        // Each push is weighted by its damage: 20 points along x, then 10 along z, give (20, 0,
        // 10). Hits without push force add nothing, which is why lastDamageDirection is kept as
        // well.
        damageVector += direction * static_cast<float>(dealt);
        ApplySlidingForce(direction * pushForce);
    }
    lastDamagePoint = point;
    lastDamageDirection = direction;
}

void Actor::PresentHit(glm::vec3 point, int32_t dealt, bool isCritical) {
    if (hurtFlash.w > 0) {
        // The flash reaches full strength at a quarter of maximum health and never drops below
        // half. With 100 maximum health, 20 points give 20 / 25 = 0.8, while 5 points give 0.2,
        // raised to 0.5.
        const float share = static_cast<float>(dealt) / (static_cast<float>(MaxHealth()) * 0.25f);
        flashColor = hurtFlash;
        flashColor.w = hurtFlash.w * engine::Clamp(share, 0.5f, 1.0f);
        flashCountdown = dealt >= Health ? 1.0f / 3.0f : 1.0f / 6.0f;
        // The speed is chosen so that the flash fades to zero exactly over its countdown.
        flashFadeSpeed = flashColor.w / flashCountdown;
    }
    GameManager* manager = Manager().Get();
    // A critical hit starts the pain without a roll; an ordinary one has to pass painChance and
    // otherwise only slows the movement animation.
    if (isCritical) {
        if (manager) {
            Feedback& view = manager->View();
            view.ShowPopup(PopupKind::CriticalDamage, point, dealt);
            view.CriticalFlash(point);
            view.Shake(0.2f);
        }
        StartThePain();
        return;
    }
    if (manager) manager->View().ShowPopup(PopupKind::Damage, point, dealt);
    if (actor_detail::SharedRandom().Value() < CurrentStats->painChance) {
        StartThePain();
    } else {
        const float stagger = actor_detail::SharedRandom().Range(0.4f, 0.6f);
        // Taking the minimum means a lighter stagger can't speed up an actor that is already
        // slowed more.
        movementAnimMultiplier = std::min(movementAnimMultiplier, stagger);
    }
}

// Returns the damage left after resistances and starts the side effects of its type, but doesn't
// touch Health; the caller subtracts after postprocessing.
int32_t Actor::ApplyDamageType(glm::vec3 point, glm::vec3 direction, Actor* shooter, Actor* target,
                               Team damageTeam, int32_t pts, bool isCritical, DamageType type,
                               DamageSource source, DamageOrigin origin, const std::string& damageTag) {
    (void)isCritical;
    (void)damageTag;
    // Repeats part of the gate because the state can change between the types of one block, for
    // instance when an earlier one has side effects.
    if (Health < 1 || !generalDamagable || invulnerable || !effectsAllowVulnerability || damageTeam == team)
        return 0;
    int32_t damage = CurrentStats->ResistancesFor(source).GetResistance(type).Apply(pts, type);
    // Poison is capped at one point below current health: at 12 health, 20 points of poison become
    // 11. At 1 health nothing is left and the method returns 0.
    if (type == DamageType::Poison && damage >= Health) damage = Health - 1;
    if (damage < 1) return 0;
    TimeWithoutDamage = 0;
    if (this->type != ActorType::DestructableProp) {
        // An action that damage can't interrupt also keeps the actor from being ignited or
        // chilled; the damage itself still counts, and poison is queued regardless.
        const bool interruptible = !CurrentAction || CurrentAction->CanBeInterruptedByDamage();
        if (type == DamageType::Fire && interruptible) Ignite(damage, shooter, damageTeam, source);
        if (type == DamageType::Ice && interruptible) Chill(damage, shooter);
        // The queue remembers how much health poison took, so that HealPoison or FlushHealthQueues
        // can give it back.
        if (type == DamageType::Poison) PoisonQueue += damage;
    }
    HandleHit(point, direction, shooter, target, damage, type, source, origin);
    return damage;
}

// Repeated fire hits don't add up: the strongest values so far are kept. A hit of 10 sets a
// minimum of 3 and a maximum of 5, and a later hit of 4 changes neither.
void Actor::Ignite(int32_t damage, Actor* shooter, Team damageTeam, DamageSource source) {
    fireDmgMin = std::max(fireDmgMin, CeilPercentOf(damage, 25));
    fireDmgMax = std::max(fireDmgMax, CeilPercentOf(damage, 50));
    fireCooldown = 0.25f;
    // Damage with the source Self refreshes the burn but leaves its team, igniter and length as
    // they were, so a burn can't prolong itself or lose its owner this way.
    if (source != DamageSource::Self) {
        lastFireTeam = damageTeam;
        actorIgniter = shooter;
        const float length =
            static_cast<float>(fireDmgMax) / static_cast<float>(MaxHealth()) * FireDamageLengthMultiplier;
        fireEffectLength = std::max(fireEffectLength, length);
        // The flag limits the ignite counter to the first time this actor is set on fire.
        if (!wasIgnited) {
            wasIgnited = true;
            if (const PlaySession* session = RunSession())
                CountInAccount(session->CounterSpecialPrefix + "ignite." + BaseTag);
        }
    }
    actor_detail::SetEffectShown(onFireEffect, true);
    actor_detail::StartEmitting(onFireEffect, false);
    if (IsFrozen()) {
        iceDamageCumulative = 0;
        freezeLength = 0;
        actorFreezer = nullptr;
        // IsFrozen is asked again after the reset, so the animator resumes only if nothing else
        // still keeps the actor frozen.
        if (!IsFrozen() && modelAnimator && IsAnimated()) modelAnimator->SetEnabled(true);
    }
}

void Actor::Chill(int32_t damage, Actor* shooter) {
    const bool wasFrozen = IsFrozen();
    bool newlyFrozen = false;
    iceDamageCumulative += damage;
    const int32_t maxHealth = MaxHealth();
    // Ice builds up over several hits until it reaches a quarter of maximum health. With 100
    // maximum health, hits of 15 and 10 reach 25 and give a length of 25 / 100 * 3 = 0.75, capped
    // by maxFreezeTime. Further ice on a frozen actor adds to the sum but doesn't lengthen the
    // freeze.
    if (!wasFrozen && iceDamageCumulative >= maxHealth / 4) {
        const float length = static_cast<float>(iceDamageCumulative) / static_cast<float>(maxHealth) * 3;
        freezeLength = std::min(std::max(freezeLength, length), maxFreezeTime);
        actorFreezer = shooter;
        if (const PlaySession* session = RunSession())
            CountInAccount(session->CounterSpecialPrefix + "freeze." + BaseTag);
        newlyFrozen = true;
    }
    // A deadly ice hit marks a basic enemy as frozen even below the threshold, so that Depart can
    // treat the body as a frozen one.
    if (damage >= Health && type == ActorType::BasicEnemy) frozenOverride = true;
    if (!wasFrozen && !newlyFrozen && IsFrozen()) {
        fireCooldown = 0;
        fireDmgMax = 0;
        fireDmgMin = 0;
        actorIgniter = nullptr;
        if (modelAnimator && IsAnimated()) modelAnimator->SetEnabled(true);
        actor_detail::StopEmitting(onFireEffect, false);
    }
}

bool Actor::CheckForDodge(DamageSource source, glm::vec3 point) {
    if (source == DamageSource::Self) return false;
    // Agility counts more as health falls: with dodgeChance 0.1 and agility 0.2, an actor at half
    // health dodges with 0.1 + 0.5 * 0.2 = 0.2.
    const float chance = CurrentStats->dodgeChance + (1 - HealthFraction()) * CurrentStats->agility;
    if (chance <= 0) return false;
    if (actor_detail::SharedRandom().Value() > chance) return false;
    if (GameManager* manager = Manager().Get()) {
        manager->View().ShowPopup(PopupKind::Dodge, point, 0);
        if (!manager->dodgeSounds.empty()) manager->View().Play(manager->dodgeSounds, point, 1);
    }
    return true;
}

void Actor::HandleHit(glm::vec3 position, glm::vec3 direction, Actor* shooter, Actor* target, int32_t damage,
                      DamageType type, DamageSource source, DamageOrigin origin) {
    Feedback& view = Feedback::Of(GMgr);
    if (source == DamageSource::Melee && shooter)
        view.Play(StockSound::PunchHit, position,
                  engine::Clamp01(ActorSizeUtils::HeightScale(shooter->sizeClass) * 0.5f));
    // The cooldown is shared by all hits, so a block with several damage types or a burst of quick
    // hits plays one hurt sound, not one for each.
    if (hurtSoundCooldown <= 0) {
        view.Play(&hurtSounds, TargetingCenter);
        hurtSoundCooldown = 1;
    }
}

// Dead, frozen, immune or already hurting actors are left alone, as are those performing an
// ability.
void Actor::StartThePain() {
    if (Health < 1 || painCountdown > 0 || IsFrozen() || IsPerformingAbility || painImmunity > 0) return;
    // The local pointer keeps the action alive while Interrupt runs, even if that clears
    // CurrentAction.
    if (const std::shared_ptr<ActorAction> action = CurrentAction) {
        if (!action->CanBeInterruptedByDamage()) return;
        action->Interrupt();
    }
    if (!CanBeInterrupted()) return;
    Interrupt();
    painCountdown = CurrentStats->painLength;
    PainInterruption();
    moveDelta = glm::vec3(0);
    UpdateMovement();
    if (!modelAnimator) return;
    if (animPainCount >= 1) {
        // The speed is the inverse of the pain length, so a painLength of 0.5 plays at 2 and the
        // clip shortens along with the pain.
        if (modelAnimator->HasParameter("PainSpeed"))
            modelAnimator->SetFloat("PainSpeed", 1 / CurrentStats->painLength);
        // Pain states are numbered from 1 and the upper bound is exclusive, hence the + 1: with 3
        // states the result is 1, 2 or 3.
        const int32_t which = actor_detail::SharedRandom().Range(1, animPainCount + 1);
        modelAnimator->CrossFade(fmt::format("{}{}", animPainPrefix, which), 0.15f, 0);
    } else {
        modelAnimator->Play(animIdleStateName, 0);
    }
}

void Actor::SetShields(int32_t hitBlocks) {
    // Replaces the remaining blocks and doesn't add to them. The count works without any effect;
    // only the visuals need one.
    shieldHitBlocks = hitBlocks;
    if (!shieldEffect) return;
    actor_detail::SetEffectShown(shieldBreakEffect, false);
    actor_detail::SetEffectShown(shieldEffect, true);
    actor_detail::StartEmitting(shieldEffect, true);
}

// Without overrideDuration a call can lengthen the protection but not shorten it: with 3 left, a
// call for 2 changes neither the time nor the invisible flag, while a call for 5 sets both.
void Actor::SetTimedInvulnerability(float time, bool overrideDuration, bool invisible) {
    if (time <= 0) return;
    invulnerable = true;
    if (overrideDuration) {
        timedInvulnerability = time;
        invisibleInvulnerability = invisible;
        return;
    }
    if (time > timedInvulnerability) invisibleInvulnerability = invisible;
    timedInvulnerability = std::max(timedInvulnerability, time);
}

}  // namespace game

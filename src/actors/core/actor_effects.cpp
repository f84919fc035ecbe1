// The actor's registry of running effects, filed by capability, and the rebuild of its stats
// from its template, the difficulty and its stat effects.
#include "actors/core/actor.h"
#include "actors/core/actor_detail.h"
#include "effects/actor_effect.h"
#include "engine/base/log.h"
#include "engine/base/numeric.h"
#include "engine/content/type_info.h"
#include "engine/graphics/particles.h"
#include "engine/scene/node.h"

#include <fmt/format.h>

#include <algorithm>

namespace game {
namespace {

/// Inserts keeping the highest priority first; equal priorities keep their order.
void AddSorted(std::vector<std::shared_ptr<ActorEffect>>& list, const std::shared_ptr<ActorEffect>& effect) {
    // With priorities 5, 3, 3, 1 in the list, a new 3 goes in front of the 1. When nothing has a
    // lower priority the search ends at end() and the effect is appended.
    const auto at =
        std::ranges::find_if(list, [&](const auto& other) { return other->Priority < effect->Priority; });
    list.insert(at, effect);
}

void RemoveOne(std::vector<std::shared_ptr<ActorEffect>>& list, const ActorEffect& effect) {
    // Compares identity, not content. An absent effect is ignored, which lets UnregisterEffect
    // call this without knowing whether the list took the effect.
    const auto found = std::ranges::find_if(list, [&](const auto& entry) { return entry.get() == &effect; });
    if (found != list.end()) list.erase(found);
}

// Stores the cast pointer beside the shared one, so users of the list need no further cast; the
// shared pointer keeps the cast one valid. Entries stay in order of registration, not of priority.
template <typename I>
bool AddCapability(std::vector<EffectCapability<I>>& list, const std::shared_ptr<ActorEffect>& effect) {
    I* capability = dynamic_cast<I*>(effect.get());
    if (!capability) return false;
    list.push_back({effect, capability});
    return true;
}

template <typename I>
bool RemoveCapability(std::vector<EffectCapability<I>>& list, const ActorEffect& effect) {
    const auto found =
        std::ranges::find_if(list, [&](const auto& entry) { return entry.effect.get() == &effect; });
    if (found == list.end()) return false;
    list.erase(found);
    return true;
}

template <typename I>
bool Has(const ActorEffect& effect) {
    return dynamic_cast<const I*>(&effect) != nullptr;
}

}  // namespace

// The effect passed in serves as a pattern: its copy is configured, started and registered. A null
// result means null input, while a non-null one may still be inactive and unregistered, so callers
// should look at IsActive.
std::shared_ptr<ActorEffect> Actor::ApplyEffect(const std::shared_ptr<ActorEffect>& effect,
                                                float durationOverride, bool firstTime, Actor* sourceActor,
                                                glm::vec3 incomingDirection, int32_t levelIterations,
                                                float scale) {
    if (!effect) return nullptr;
    auto copy = effect->Copy();
    // Iterations and scale are set before StartEffect, so that the start already works with the
    // final values.
    copy->LevelIterations = levelIterations;
    if (scale != 1) copy->Scale(scale);
    copy->StartEffect(Manager(), this, firstTime, durationOverride, sourceActor, incomingDirection);
    if (copy->IsActive) RegisterEffect(copy);
    return copy;
}

// The effect must not be null, as it is dereferenced at once. There is no check for duplicates,
// and UnregisterEffect takes one entry out of a list, so register an effect once. A new list here
// needs its counterpart there.
std::shared_ptr<ActorEffect> Actor::RegisterEffect(const std::shared_ptr<ActorEffect>& effect) {
    const ActorEffect& e = *effect;
    AddSorted(activeEffects, effect);
    if (Has<IAE_DamageReceivied>(e)) AddSorted(damageEffects, effect);
    if (Has<IAE_OnDeath>(e)) AddSorted(deathEffects, effect);
    // Timed effects are filed here even without IAE_PerFrame, so code that walks this list can't
    // assume that interface.
    if (Has<IAE_PerFrame>(e) || e.IsTimed()) AddSorted(perFrameEffects, effect);
    if (Has<IAE_MovementControl>(e)) AddSorted(movementControlEffects, effect);
    if (e.IsUserVisible && !e.Icon.empty()) visibleEffects.push_back(effect);
    AddCapability(hitCallbackEffects, effect);
    AddCapability(viewStateEffects, effect);
    if (Has<IAE_KillCallback>(e)) AddSorted(killCallbackEffects, effect);
    AddCapability(vulnerabilityControl, effect);
    AddCapability(glowControl, effect);
    if (Has<IAE_Stats>(e)) {
        AddSorted(statsEffects, effect);
        // Nothing is recalculated here; the flag lets the next RecalculateStats call do the work,
        // so several effects added in a row cost one pass.
        statsDirty = true;
    }
    AddCapability(targetControlEffects, effect);
    if (Has<IAE_OnReload>(e)) AddSorted(reloadEffects, effect);
    AddCapability(chargeOnStillEffects, effect);
    AddCapability(abilityEffects, effect);
    AddCapability(abilityStats, effect);
    AddCapability(magazineEffect, effect);
    if (e.IsPerk) perkEffects.push_back(effect);
    return effect;
}

void Actor::UnregisterEffect(ActorEffect& effect) {
    // The lists may hold the last references; keep the effect for the length of the call.
    const auto held = std::static_pointer_cast<ActorEffect>(effect.shared_from_this());
    // Cancelling comes first, while the effect is still filed in the actor's lists.
    if (effect.IsActive) effect.CancelEffect();
    RemoveOne(activeEffects, effect);
    if (Has<IAE_DamageReceivied>(effect)) RemoveOne(damageEffects, effect);
    if (Has<IAE_OnDeath>(effect)) RemoveOne(deathEffects, effect);
    // Removed without asking for IAE_PerFrame, because a timed effect may be in this list without
    // it.
    RemoveOne(perFrameEffects, effect);
    if (Has<IAE_MovementControl>(effect)) RemoveOne(movementControlEffects, effect);
    RemoveOne(visibleEffects, effect);
    RemoveCapability(hitCallbackEffects, effect);
    RemoveCapability(viewStateEffects, effect);
    RemoveOne(killCallbackEffects, effect);
    RemoveCapability(vulnerabilityControl, effect);
    RemoveCapability(glowControl, effect);
    if (Has<IAE_Stats>(effect)) {
        RemoveOne(statsEffects, effect);
        // The bonus stays in CurrentStats until RecalculateStats rebuilds them without this
        // effect.
        statsDirty = true;
    }
    RemoveCapability(targetControlEffects, effect);
    RemoveOne(reloadEffects, effect);
    RemoveCapability(chargeOnStillEffects, effect);
    RemoveCapability(abilityEffects, effect);
    RemoveCapability(abilityStats, effect);
    RemoveCapability(magazineEffect, effect);
    RemoveOne(perkEffects, effect);
}

void Actor::ClearPerks() {
    // UnregisterEffect erases from perkEffects, which would invalidate the iterators of a loop
    // over the list itself.
    const auto snapshot = perkEffects;
    for (const auto& effect : snapshot)
        UnregisterEffect(*effect);
}

// Goes through UnregisterEffect rather than just emptying the lists, so that active effects are
// cancelled and stat effects mark the stats dirty.
void Actor::ForceClearAllEffects() {
    const auto snapshot = activeEffects;
    for (const auto& effect : snapshot)
        UnregisterEffect(*effect);
    activeEffects.clear();
    damageEffects.clear();
    deathEffects.clear();
    perFrameEffects.clear();
    statsEffects.clear();
    movementControlEffects.clear();
    visibleEffects.clear();
    killCallbackEffects.clear();
    reloadEffects.clear();
    chargeOnStillEffects.clear();
    abilityEffects.clear();
    abilityStats.clear();
    magazineEffect.clear();
    perkEffects.clear();
}

// Writes the whole span: with two callbacks and four slots, the last two become null. Callbacks
// beyond the span's size are left out.
void Actor::FillUpHitCallbackEffects(std::span<std::shared_ptr<ActorEffect>> array) const {
    for (std::size_t index = 0; index < array.size(); ++index)
        array[index] = index < hitCallbackEffects.size() ? hitCallbackEffects[index].effect : nullptr;
}

void Actor::KillCallback(Actor& deadActor) {
    // The copy lets a callback register or unregister effects during the loop and keeps them
    // alive. An effect removed halfway is still called in this round.
    const auto snapshot = killCallbackEffects;
    for (const auto& effect : snapshot)
        if (auto* callback = dynamic_cast<IAE_KillCallback*>(effect.get()))
            callback->OnActorKillCallback(deadActor);
    InternalKillCallback(deadActor);
}

void Actor::OnReloadStart() {
    const auto snapshot = reloadEffects;
    for (const auto& effect : snapshot)
        if (auto* reload = dynamic_cast<IAE_OnReload*>(effect.get())) reload->OnReload(true);
}

void Actor::OnReloadEnd() {
    // The actor's own reload step comes before the effects hear of the end, so they see its
    // result.
    InternalOnReload();
    const auto snapshot = reloadEffects;
    for (const auto& effect : snapshot)
        if (auto* reload = dynamic_cast<IAE_OnReload*>(effect.get())) reload->OnReload(false);
}

// Rebuilds from the template, then lets the stat effects change the result in priority order.
// Example with difficulty scale 1: template maximum 100, an effect raising it to 150, health 120.
// The reset turns 120/150 into 80/100, the effect brings the maximum back to 150, and health
// returns to 120. If the effect has gone, the maximum stays at 100 and health at 80, the same
// share.
void Actor::RecalculateStats(bool force) {
    if (!statsDirty && !force) return;
    ResetToBaseStats();
    const auto snapshot = statsEffects;
    for (const auto& effect : snapshot)
        if (auto* stats = dynamic_cast<IAE_Stats*>(effect.get())) stats->OnStatsCalculation();
    Health = std::min(CurrentStats->maxHealth, Health);
    statsDirty = false;
    // An unchanged maximum means the rescaling in ResetToBaseStats was a detour; restoring the
    // saved number avoids rounding loss.
    if (CurrentStats->maxHealth == PreCalculationMaxHealth) Health = PreCalculationHealth;
    // From here on the PreCalculation fields describe the finished result, no longer the state
    // before the pass.
    PreCalculationHealth = Health;
    PreCalculationMaxHealth = CurrentStats->maxHealth;
    PreCalculationHealthPercentage =
        CurrentStats->maxHealth != 0
            ? static_cast<float>(Health) / static_cast<float>(CurrentStats->maxHealth)
            : 0;
    PostStatsCalculation();
    UpdateAnimatorStats();
}

void Actor::ResetToBaseStats() {
    if (CurrentStats) {
        PreCalculationHealth = Health;
        PreCalculationMaxHealth = CurrentStats->maxHealth;
    } else {
        // On the first pass there are no earlier stats, so the template's maximum stands in for
        // both. If the computed maximum then equals it, RecalculateStats sets health to full.
        PreCalculationHealth = baseStats.maxHealth;
        PreCalculationMaxHealth = baseStats.maxHealth;
    }
    PreCalculationHealthPercentage =
        PreCalculationMaxHealth != 0
            ? static_cast<float>(Health) / static_cast<float>(PreCalculationMaxHealth)
            : 0;
    // Effects scale the native melee block in place: each recalculation starts again from the
    // template's, so that every such effect counts once.
    if (authoredMeleeDamage)
        nativeMelee.damage = *authoredMeleeDamage;
    else
        authoredMeleeDamage = nativeMelee.damage;
    ActorStats fresh = baseStats;
    if (fresh.maxHealth != PreCalculationMaxHealth) {
        const bool wasAlive = Health > 0;
        Health = engine::RoundToInt(PreCalculationHealthPercentage * static_cast<float>(fresh.maxHealth));
        // A living actor keeps at least 1 health: 1 of 300 rescaled to a maximum of 100 rounds to
        // 0 and is raised to 1. A dead one stays at 0.
        Health = std::min(std::max(Health, wasAlive ? 1 : 0), fresh.maxHealth);
    }
    // Difficulty is applied to the fresh copy, before the stat effects run, so they build on
    // scaled values and baseStats stays untouched.
    fresh.maxHealth = engine::RoundToInt(static_cast<float>(fresh.maxHealth) * diff_maxHealthScale);
    fresh.speed *= diff_movementSpeedScale;
    fresh.damageMultiplier *= diff_damageScale;
    fresh.attackSpeedMultiplier *= diff_attackSpeedScale;
    fresh.projectileSpeedMultiplier *= diff_projectileSpeedScale;
    CurrentStats = std::move(fresh);
    stats = &*CurrentStats;
    // Health and both queues together may not exceed the maximum; healing gives way first. With
    // maximum 100, health 90, healing 20 and poison 15 the excess is 25: healing drops to 0 and
    // poison to 10.
    const int32_t excess = Health + HealingQueue + PoisonQueue - CurrentStats->maxHealth;
    if (excess > 0) {
        const int32_t fromHealing = std::min(excess, HealingQueue);
        HealingQueue -= fromHealing;
        PoisonQueue = std::max(0, PoisonQueue - (excess - fromHealing));
    }
    if (HealingQueue == 0) actor_detail::StopEmitting(healingEffect, true);
}

void Actor::DBG_DumpEffects() const {
    // Entries follow activeEffects, so the log shows the highest priority first, numbered from 1.
    const std::size_t count = activeEffects.size();
    engine::LogInfo("Total of {} effect(s) on {} ({})", count, Owner().name, ClassName());
    for (std::size_t index = 0; index < count; ++index) {
        const ActorEffect& effect = *activeEffects[index];
        std::string line = fmt::format("[{}/{}] {} ({} / {})", index + 1, count, effect.ClassName(),
                                       effect.LocName(), effect.Tag);
        if (effect.IsTimed()) line += fmt::format(" TIMED [{} / {}]", effect.TimeRemaining, effect.Duration);
        engine::LogInfo("{}", line);
    }
}

}  // namespace game

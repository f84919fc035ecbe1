/*
 * Runs a held weapon from its stats through its attacks to its poses. Shoot either fires at once
 * or marks a swing or throw as pending, which the animation triggers later carry out; Fire turns
 * one shot into projectiles, spends a round and starts recoil and cooldown. OnUpdate then runs
 * those timers down, along with the reload and the time limit on a pending attack, and CanShoot
 * reads them to decide on the next one. Stats come from a table built per level, and the running
 * copy of them can change without touching that table. The rest serves the shop, perks and data
 * export.
 */
#include "player/weapons/weapon_controller.h"
#include "flow/feedback/feedback.h"

#include "account/inventories/equipment_inventory.h"
#include "account/user_account.h"
#include "actors/core/actor.h"
#include "core/data/data_manager.h"
#include "core/data/perks.h"
#include "core/data/worlds.h"
#include "core/random/util_random.h"
#include "effects/actor_effect.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/base/numeric.h"
#include "engine/base/random.h"
#include "engine/content/content.h"
#include "engine/content/type_info.h"
#include "engine/graphics/particles.h"
#include "engine/physics/collider.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "flow/manager/game_registry.h"
#include "flow/session/current_run.h"
#include "flow/session/play_session.h"
#include "player/player_controller.h"
#include "player/projectiles/bullet_hell.h"
#include "player/weapons/ammo.h"
#include "player/weapons/ballistics.h"
#include "player/weapons/shot_spread.h"

#include <fmt/format.h>
#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// Lengths up to epsilon give a zero vector, which keeps NaN out of directions and velocities.
glm::vec3 Normalized(glm::vec3 v, float epsilon = 0.00001f) {
    const float length = glm::length(v);
    return length <= epsilon ? glm::vec3(0) : v / length;
}

// Builds an upper-case key with dashes turned into underscores: prefix WEAPON, tag ice-gun and
// suffix NAME give WEAPON_ICE_GUN_NAME. The cast to unsigned char is needed because toupper is
// undefined for negative values.
std::string Key(const std::string& prefix, const std::string& tag, const char* suffix) {
    std::string upper;
    for (char c : tag)
        upper += c == '-' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return fmt::format("{}_{}_{}", prefix, upper, suffix);
}

}  // namespace

// A try succeeds with a chance of about 52 percent, the share of the cube that the sphere fills,
// so two tries are typical. The number of draws varies from call to call, and so does how far the
// shared random source advances.
glm::vec3 InsideUnitSphere() {
    auto& random = Util::EngineRandom();
    for (;;) {
        const float x = random.Range(-1.0f, 1.0f);
        const float y = random.Range(-1.0f, 1.0f);
        const float z = random.Range(-1.0f, 1.0f);
        if (x * x + y * y + z * z <= 1) return {x, y, z};
    }
}

void WeaponMarkers::Describe(engine::TypeInfo<WeaponMarkers>& type) {
    type.Field("characterTag", &WeaponMarkers::characterTag);
    type.Field("marker", &WeaponMarkers::marker);
}

// Registers the fields by name. Running state such as the cooldown, recoil phase and ammunition
// counts is not among them; OnCreate, Equip and the attacks set it.
void WeaponController::Describe(engine::TypeInfo<WeaponController>& type) {
    type.Field("melee", &WeaponController::melee);
    type.Field("ammoBased", &WeaponController::ammoBased);
    type.Field("farmTool", &WeaponController::farmTool);
    type.Field("abilityWeapon", &WeaponController::abilityWeapon);
    type.Field("sequentialMeleeAnimations", &WeaponController::sequentialMeleeAnimations);
    type.Field("throwable", &WeaponController::throwable);
    type.Field("sequentialThrowAnimations", &WeaponController::sequentialThrowAnimations);
    type.Field("meleeRange", &WeaponController::meleeRange);
    type.Field("rightHandRest", &WeaponController::rightHandRest);
    type.Field("visualAiming", &WeaponController::visualAiming);
    type.Field("throwRecoveryLength", &WeaponController::throwRecoveryLength);
    type.Field("alignProjectile", &WeaponController::alignProjectile);
    type.Field("arcProjectile", &WeaponController::arcProjectile);
    type.Field("arcGravity", &WeaponController::arcGravity);
    type.Field("maxArcScale", &WeaponController::maxArcScale);
    type.Field("aimAtFeet", &WeaponController::aimAtFeet);
    type.Field("mainModel", &WeaponController::mainModel);
    type.Field("muzzleFlash", &WeaponController::muzzleFlash);
    type.Field("empoweredMuzzleFlash", &WeaponController::empoweredMuzzleFlash);
    type.Field("shellEjection", &WeaponController::shellEjection);
    type.Field("farmingEffect", &WeaponController::farmingEffect);
    type.Field("rarity", &WeaponController::rarity);
    type.Field("showInStore", &WeaponController::showInStore);
    type.Field("generateCards", &WeaponController::generateCards);
    type.Field("price", &WeaponController::price);
    type.Field("unlockAtWorld", &WeaponController::unlockAtWorld);
    type.Field("upgradePrices", &WeaponController::upgradePrices);
    type.Field("icon", &WeaponController::icon);
    type.Field("iconScale", &WeaponController::iconScale);
    type.Field("shopIcon", &WeaponController::shopIcon);
    type.Field("shopIconScale", &WeaponController::shopIconScale);
    type.Field("uiName", &WeaponController::uiName);
    type.Field("uiDescription", &WeaponController::uiDescription);
    type.Field("UIPosition", &WeaponController::UIPosition);
    type.Field("UIRotation", &WeaponController::UIRotation);
    type.Field("UIScale", &WeaponController::UIScale);
    type.Field("aimPoses", &WeaponController::aimPoses);
    type.Field("recoilPoses", &WeaponController::recoilPoses);
    type.Field("restPoses", &WeaponController::restPoses);
    type.Field("bulletTip", &WeaponController::bulletTip);
    type.Field("leftHandGrip", &WeaponController::leftHandGrip);
    type.Field("rightHandGrip", &WeaponController::rightHandGrip);
    type.Field("sharpPoint", &WeaponController::sharpPoint);
    type.Field("recoilCurve", &WeaponController::recoilCurve);
    type.Field("aimRotationMulitplier", &WeaponController::aimRotationMulitplier);
    type.Field("uniqueTag", &WeaponController::uniqueTag);
    type.Field("weaponClass", &WeaponController::weaponClass);
    type.Field("idleType", &WeaponController::idleType);
    type.Field("aimIdleType", &WeaponController::aimIdleType);
    type.Field("range", &WeaponController::range);
    type.Field("muzzleFlashFrames", &WeaponController::muzzleFlashFrames);
    type.Field("projectileDescriptor", &WeaponController::projectileDescriptor);
    type.Field("defaultAmmo", &WeaponController::defaultAmmo);
    type.Field("animReload", &WeaponController::animReload);
    type.Field("baseStats", &WeaponController::baseStats);
    type.Field("statsLevelIncrement", &WeaponController::statsLevelIncrement);
    type.Field("maxLevel", &WeaponController::maxLevel);
    type.Field("recoilTimeWeight", &WeaponController::recoilTimeWeight);
    type.Field("cooldownMinWeight", &WeaponController::cooldownMinWeight);
    type.Field("cooldownMaxWeight", &WeaponController::cooldownMaxWeight);
    type.Field("recoilRange", &WeaponController::recoilRange);
    type.Field("recoilAffectsReload", &WeaponController::recoilAffectsReload);
    type.Field("homingFactor", &WeaponController::homingFactor);
    type.Field("projectileCollisionSize", &WeaponController::projectileCollisionSize);
    type.Field("secondaryRadius", &WeaponController::secondaryRadius);
    type.Field("maxSecondaryArcs", &WeaponController::maxSecondaryArcs);
    type.Field("concentrateArcs", &WeaponController::concentrateArcs);
    type.Field("shotSounds", &WeaponController::shotSounds);
}

WeaponController::WeaponController() = default;
WeaponController::~WeaponController() = default;

void WeaponController::OnCreate() {
    // Makes a second call harmless: it would otherwise hide a flash or close a swing collider in
    // the middle of an attack.
    if (awoken) return;
    awoken = true;
    if (!currentStats) ResetToBaseStats();
    holder = Owner().GetComponentInParent<Actor>();
    swingCollider = Owner().GetComponentInChildren<engine::Collider>(true);
    SetSwingCollider(false);
    if (ammoBased && !currentAmmo) currentAmmo = defaultAmmo;
    // ResetToBaseStats makes the same test, but its call above can run before the holder is known.
    // Repeating it here gives a player's default weapon its unlimited reserve, marked by -1.
    if (auto* player = dynamic_cast<PlayerController*>(holder.Get());
        player && player->DefaultWeapon == uniqueTag)
        totalAmmoCount = -1;
    if (!currentCoreStats)
        currentCoreStats = HasAmmo() ? &currentAmmo->baseStats.coreStats : &currentStats->coreStats;
    HideMuzzleFlashes();
    // Runs last, so that a derived class finds the holder, stats and ammunition in place.
    InternalAwake();
}

// Builds the table once, with entries for level 0 up to and including maxLevel: a maxLevel of 4
// makes 5 entries. It is rebuilt only when that count changes, so later edits to baseStats or
// statsLevelIncrement do not show in it.
void WeaponController::CalculateLevelStats() {
    const auto count = static_cast<std::size_t>(std::max(0, maxLevel) + 1);
    if (levelStats.size() == count) return;
    levelStats.assign(count, WeaponStats{});
    for (std::size_t level = 0; level < count; ++level) {
        baseStats.CopyTo(levelStats[level]);
        // Each level starts from the base stats and receives its own level number, not the result
        // of the level before.
        if (level > 0) statsLevelIncrement.Modify(levelStats[level], static_cast<int32_t>(level));
    }
}

int32_t WeaponController::ClampLevel(int32_t level) const {
    // A negative maxLevel counts as 0, which keeps the clamp's bounds in order and leaves level 0
    // valid.
    return std::clamp(level, 0, std::max(0, maxLevel));
}

// Out-of-range levels give the nearest existing one: with a maxLevel of 4, level 9 returns level
// 4. The reference points into the table, so don't hold it across a change of maxLevel, which
// reallocates or refills the entries.
const WeaponStats& WeaponController::GetStatsForLevel(int32_t level) {
    CalculateLevelStats();
    return levelStats[static_cast<std::size_t>(ClampLevel(level))];
}

// Refills the running stats and the ammunition from the table for the current level. Changes made
// to the running copy are lost, and both magazine and reserve go back to their starting amounts.
void WeaponController::ResetToBaseStats() {
    // Created only once and copied into afterwards, so that currentCoreStats, which may point
    // inside it, stays valid.
    if (!currentStats) currentStats.emplace();
    GetStatsForLevel(Level).CopyTo(*currentStats);
    // The stat is a percentage and the multiplier a factor: 150 becomes 1.5.
    CriticalDamageMultiplier = static_cast<float>(currentStats->criticalHitDamage) / 100;
    magazineAmmoCount = currentStats->magazineSize;
    totalAmmoCount = currentStats->maxAmmoAmount;
    if (auto* player = dynamic_cast<PlayerController*>(holder.Get());
        player && player->DefaultWeapon == uniqueTag)
        totalAmmoCount = -1;
    if (!HasAmmo()) currentCoreStats = &currentStats->coreStats;
}

void WeaponController::EndEffectApplication() {
    // The factor is a cached value. Once currentStats has been changed it must be worked out
    // again, or critical hits keep using the old one.
    CriticalDamageMultiplier = static_cast<float>(currentStats->criticalHitDamage) / 100;
}

// A negative magAmmo asks for a full magazine taken out of totalAmmo: with a magazine of 30,
// Equip(-1, 100) leaves 30 loaded and 70 in reserve. Otherwise the given counts are restored, the
// magazine capped at its size, and an empty one starts reloading.
void WeaponController::Equip(int32_t magAmmo, int32_t totalAmmo) {
    recoilPhase = 0;
    reloadCountdown = 0;
    // CanShoot refuses while this is above 0, so a freshly drawn weapon waits half a second at
    // normal attack speed.
    cooldown = 0.5f;
    muzzleCountdown = empoweredMuzzleCountdown = 0;
    if (!HasAmmo()) return;
    const int32_t magazine = currentStats->magazineSize;
    // Read before the counts change: an unlimited reserve must stay negative whatever totalAmmo
    // says.
    const bool unlimited = totalAmmoCount < 0;
    if (magAmmo < 0) {
        magazineAmmoCount = magazine;
        // A limited reserve smaller than a magazine ends empty, never below 0 (which would read
        // as unlimited).
        if (!unlimited) totalAmmoCount = std::max(0, totalAmmo - magazine);
    } else {
        if (!unlimited) totalAmmoCount = totalAmmo;
        magazineAmmoCount = std::min(magazine, magAmmo);
        if (magazineAmmoCount <= 0) ReloadMagazine();
    }
}

// Switches the ammunition and with it the stats a shot is made from. The magazine is full at once,
// but CanShoot holds fire until the reload countdown ends; by then no rounds are missing, so a
// limited reserve pays nothing for the swap.
void WeaponController::EquipAmmo(const std::shared_ptr<Ammo>& ammo) {
    currentAmmo = ammo;
    reloadCountdown = reloadTimeout = Util::EngineRange(currentStats->reloadMin, currentStats->reloadMax);
    currentCoreStats = HasAmmo() ? &currentAmmo->baseStats.coreStats : &currentStats->coreStats;
    magazineAmmoCount = currentStats->magazineSize;
}

// The weapon's value and the bonus of the loaded ammunition add up, as they do in the two critical
// getters below: 10 and 5 make 15. Without ammunition the weapon's own value stands alone.
float WeaponController::PushForce() const {
    return currentStats->pushForce + (HasAmmo() ? currentAmmo->baseStats.pushForce : 0);
}

int32_t WeaponController::CriticalHitChance() const {
    return currentStats->criticalHitChance + (HasAmmo() ? currentAmmo->baseStats.criticalHitChanceBonus : 0);
}

int32_t WeaponController::CriticalHitDamage() const {
    return currentStats->criticalHitDamage + (HasAmmo() ? currentAmmo->baseStats.criticalHitDamageBonus : 0);
}

bool WeaponController::CanShoot() const {
    if (meleePending || meleePerforming || throwPending) return false;
    // Recoil and cooldown run one after the other, so both have to be over. A cooldown slightly
    // below 0 is a carried remainder and doesn't block.
    if (recoilPhase > 0 || cooldown > 0) return false;
    // A busy weapon (one that charges) is not ready, with ammunition or without.
    if (!UniqueCheck) return false;
    if (!HasAmmo()) return true;
    // EquipAmmo and Equip can leave rounds in the magazine while a countdown runs, hence both
    // tests.
    return reloadCountdown <= 0 && magazineAmmoCount >= 1;
}

// A result of true means that the attack has begun, not that it hit. A conventional weapon fires
// within this call; a melee or thrown one only stores the attack, and OnAnimationStartTrigger
// carries it out at the right moment of the animation.
bool WeaponController::Shoot(Actor* shooter, glm::vec3 target, Actor* targetActor, BulletHell* simulator) {
    if (!CanShoot()) return false;
    // Kept aside before being overwritten, as the choice of the first animation below compares the
    // old target and time with the new.
    Actor* previousTarget = lastTarget.Get();
    const float previousTime = lastAttackTime;
    lastTarget = targetActor;
    if (shooter && shooter->GMgr) lastAttackTime = shooter->GMgr->RealPlayTime();
    if (ConventionalWeapon()) {
        Fire(shooter, targetActor, target, simulator, nullptr);
        return true;
    }
    const glm::vec3 from = shooter ? shooter->TargetingCenter : Owner().WorldPosition();
    const glm::vec3 to = targetActor ? targetActor->TargetingCenter : target;
    const bool withinMelee = glm::distance(from, to) <= meleeRange;
    // Within meleeRange only a melee weapon may attack, and beyond it only a throwable one. A
    // weapon that is both picks by distance.
    if (withinMelee ? !melee : !throwable) return false;
    FillCallbacks(shooter, false);
    swinger = shooter;
    throwTarget = target;
    throwAtActor = targetActor;
    bulletHell = simulator;
    if (withinMelee)
        meleePending = true;
    else
        throwPending = true;
    if (shooter) {
        // A new target or a pause begins the animation sequence again. With a base fire rate of 2
        // attacks a second the pause has to exceed 1.1 / 2 = 0.55 seconds.
        const bool restart =
            targetActor != previousTarget || lastAttackTime - previousTime > 1.1f / baseStats.fireRate;
        if (withinMelee && restart) meleeAttackRobin = 0;
        if (!withinMelee && restart) rangedThrowRobin = 0;
        StartAttackAnimation(*shooter, targetActor, withinMelee);
    }
    // If the animation's trigger doesn't arrive within a second, OnUpdate calls Interrupt.
    // Otherwise the pending flag would make CanShoot refuse for good.
    interruptionGrace = 1;
    return true;
}

// Picks one of the shooter's attack states and fades into it. Swings and throws keep separate
// counters, so alternating between them doesn't disturb either sequence.
void WeaponController::StartAttackAnimation(Actor& shooter, Actor*, bool meleeAttack) {
    auto animator = shooter.Animator();
    const auto& states = meleeAttack ? shooter.animMeleeAttack : shooter.animThrowAttack;
    if (!animator || states.empty()) return;
    const int layer = meleeAttack ? shooter.meleeAttackLayer : shooter.throwAttackLayer;
    const bool sequential = meleeAttack ? sequentialMeleeAnimations : sequentialThrowAnimations;
    int32_t& robin = meleeAttack ? meleeAttackRobin : rangedThrowRobin;
    std::size_t index;
    if (sequential) {
        // The remainder keeps the index valid even if the counter was left by a longer list. With
        // 3 states the sequence runs 0, 1, 2, 0.
        index = static_cast<std::size_t>(robin) % states.size();
        robin = static_cast<int32_t>((index + 1) % states.size());
    } else {
        index = static_cast<std::size_t>(Util::EngineRange(0, static_cast<int32_t>(states.size())));
    }
    animator->CrossFade(states[index], 0.1f, layer);
}

// Rebuilds the effects that hits report to: the shooter's own first, then those of the ammunition
// if asked for. The list is shared by the weapon's attacks, so clearing it first keeps an earlier
// attack's effects out, even when there is no shooter.
void WeaponController::FillCallbacks(Actor* shooter, bool withAmmo) {
    for (auto& callback : callbacks)
        callback = nullptr;
    if (!shooter) return;
    shooter->FillUpHitCallbackEffects(callbacks);
    if (!withAmmo || !currentAmmo) return;
    std::size_t slot = 0;
    while (slot < callbacks.size() && callbacks[slot])
        ++slot;
    // With every slot taken, the first ammunition effect replaces the last entry rather than being
    // dropped: with 4 slots in use it goes to index 3. Effects that no longer fit after that are
    // left out.
    slot = std::min(slot, callbacks.size() - 1);
    for (const auto& effect : currentAmmo->effects) {
        if (slot >= callbacks.size()) break;
        callbacks[slot++] = effect;
    }
}

// Returns the movement and hands the speed back through the reference, for callers to divide one
// by the other. Without a shooter it gives 0 and 1, which reads as standing still and is fine to
// divide by.
float WeaponController::MovementOf(const Actor* shooter, float& speed) const {
    if (!shooter) {
        speed = 1;
        return 0;
    }
    speed = shooter->Speed();
    return glm::length(shooter->MovementDelta());
}

// Fires without asking CanShoot, because a throw or a charged release arrives here while the
// weapon still counts as busy or has already passed that test. A charged shot leaves out the
// magazine multiplier and the muzzle flash.
void WeaponController::Fire(Actor* shooter, Actor* targetActor, glm::vec3 target, BulletHell* simulator,
                            engine::Node* referenceTransform, bool charged) {
    float speed = 1;
    const float movement = MovementOf(shooter, speed);
    FillCallbacks(shooter, true);
    const CoreWeaponStats& shot = *currentCoreStats;
    // The share of the full movement spread, from 0 to 1: moving at 2 with a limit of 4 gives 0.5.
    // A limit of 0 means no movement spread and must not reach the division.
    const float movementSpread =
        shot.maxMovementSpreadSpeed == 0 ? 0 : std::clamp(movement / shot.maxMovementSpreadSpeed, 0.0f, 1.0f);
    // A holder that stands still (speed 0) moves not at all, so the critical chance stays whole.
    const float moving = speed > 0 ? movement / speed : 0;
    const float criticalModulator = std::clamp(1 - 1.2f * moving, 0.0f, 1.0f);
    const glm::vec3 origin = bulletTip ? bulletTip->WorldPosition() : Owner().WorldPosition();
    glm::vec3 aim = target - origin;
    // A target less than one unit from the muzzle, or behind it at that distance, would turn the
    // shot sideways or backwards, so it goes where the weapon faces.
    if (glm::length(aim) < 1) aim = Owner().Forward();
    glm::vec3 direction = Normalized(aim);
    const bool withStats = shooter && shooter->CurrentStats;
    const float magazineMultiplier = withStats && !charged ? shooter->MagazineEffectsMultiplier() : 1;
    const float damageMultiplier = withStats ? magazineMultiplier * shooter->DamageScale() : 1;
    glm::vec3 gravity(0);
    float flightSpeed = shot.projectileSpeed;
    // If no arc can be solved, direction, speed and zero gravity keep their values from above and
    // the shot flies straight.
    if (arcProjectile && targetActor) {
        const glm::vec3 aimPoint = aimAtFeet ? targetActor->GroundPosition() : targetActor->TargetingCenter;
        // The apex height follows the distance: at 10 units and a maxArcScale of 1 the lob rises
        // to 5.
        const float d = glm::distance(origin, aimPoint);
        glm::vec3 velocity(0);
        float solved = 0;
        if (Ballistics::LateralArc(origin, shot.projectileSpeed, aimPoint, d * 0.5f * maxArcScale, velocity,
                                   solved)) {
            // The lob keeps its solved speed: cut down to the projectile speed it would fall short.
            direction = Normalized(velocity);
            flightSpeed = glm::length(velocity);
            // The solver returns a positive magnitude, and y points up, so the sign is turned
            // here.
            gravity = {0, -solved, 0};
        }
    }
    // Handed to the simulator separately from the weapon's own damage; null when no ammunition is
    // in use.
    const DamageBlock* bonus = HasAmmo() ? &currentAmmo->baseStats.coreStats.damages : nullptr;
    for (int32_t i = 0; i < shot.projectiles; ++i) {
        // In a burst of two or more the first projectile flies exactly along the aim and the
        // others scatter. A single projectile does scatter. Halving y makes the scatter flatter
        // than it is wide.
        const glm::vec3 offset = shot.projectiles >= 2 && i == 0 ? glm::vec3(0) : [] {
            glm::vec3 point = InsideUnitSphere();
            point.y *= 0.5f;
            return point;
        }();
        // Rolled for each projectile, so one burst can mix critical and ordinary hits.
        const bool critical = RollForCritical(criticalModulator);
        // Movement widens the scatter: a projectileSpread of 0.05 with a maxSpreadMultiplier of 2
        // at half movement spread becomes (1 + 2 * 0.5) * 0.05 = 0.1. Normalizing before the speed
        // is applied lets the scatter turn the shot without making it faster or slower.
        const glm::vec3 velocity = Normalized(direction + (1 + shot.maxSpreadMultiplier * movementSpread) *
                                                              shot.projectileSpread * offset) *
                                   flightSpeed;
        const float multiplier = critical ? damageMultiplier * CriticalDamageMultiplier : damageMultiplier;
        if (simulator && projectileDescriptor)
            simulator->Fire(shooter, DamageOrigin::WeaponDirect, uniqueTag, *projectileDescriptor, Damages(),
                            bonus, critical, origin, velocity, gravity, shot.piercingChance,
                            shot.projectileRicochet, shot.explodeAtDeath, true, multiplier, &callbacks,
                            targetActor, alignProjectile ? referenceTransform : nullptr, PushForce());
    }
    notFiringTime = 0;
    if (HasAmmo()) {
        // One call costs one round, however many projectiles it launched.
        magazineAmmoCount -= 1;
        if (magazineAmmoCount <= 0) {
            // Tests for not 0 instead of above 0, because -1 stands for an unlimited reserve.
            if (totalAmmoCount != 0)
                ReloadMagazine();
            else if (Actor* carrier = holder.Get())
                carrier->NoWeaponAmmo();
        }
    }
    if (!shotSounds.clips.empty() && shooter && shooter->GMgr)
        shooter->GMgr->View().Play(&shotSounds, origin, 1);
    const float fireRate = currentStats->fireRate;
    // Weights divided by the rate give seconds: with 4 shots a second and weights of 0.9 and 1.1
    // the cooldown lies between 0.225 and 0.275.
    StartCooldown(Util::EngineRange(cooldownMinWeight / fireRate, cooldownMaxWeight / fireRate));
    // The phase runs from 1 down to 0 in OnUpdate, and the cooldown starts to shrink only after
    // that. UpdateWeapon reads the same value for the recoil pose.
    recoilPhase = 1;
    if (!charged) ShowMuzzleFlash(magazineMultiplier > 1);
    if (shellEjection && shellEjection->Owner().ActiveInHierarchy()) shellEjection->Emit(1);
}

// Falls back to the ordinary flash when there is no empowered one. The countdown is in frames, not
// seconds, and OnUpdate switches the node off when it reaches 0.
void WeaponController::ShowMuzzleFlash(bool empowered) {
    if (empowered && empoweredMuzzleFlash) {
        empoweredMuzzleFlash->SetActive(true);
        empoweredMuzzleCountdown = muzzleFlashFrames;
    } else if (muzzleFlash) {
        muzzleFlash->SetActive(true);
        muzzleCountdown = muzzleFlashFrames;
    }
}

void WeaponController::HideMuzzleFlashes() {
    if (muzzleFlash) muzzleFlash->SetActive(false);
    if (empoweredMuzzleFlash) empoweredMuzzleFlash->SetActive(false);
}

bool WeaponController::RollForCritical(float chanceModulator) const {
    const int32_t roll = Util::EngineRange(0, 100);
    const int32_t chance = engine::RoundToInt(static_cast<float>(CriticalHitChance()) * chanceModulator);
    return roll < chance;
}

void WeaponController::SetSwingCollider(bool enabled) {
    if (swingCollider) swingCollider->SetEnabled(enabled);
}

// Called at the moment of the animation where the attack takes effect. A pending swing opens its
// collider, and ManualTriggerEnter then deals the hits; a pending throw launches its projectile
// here. With nothing pending, for instance after Interrupt, the call does nothing.
void WeaponController::OnAnimationStartTrigger() {
    if (meleePending) {
        meleePending = false;
        meleePerforming = true;
        // Starts the time limit afresh for the swing itself: should the end trigger fail to come,
        // Interrupt closes the collider after a second.
        interruptionGrace = 1;
        SetSwingCollider(true);
        if (Actor* shooter = swinger.Get(); shooter && shooter->GMgr && !shotSounds.clips.empty())
            shooter->GMgr->View().Play(&shotSounds, Owner().WorldPosition(), 1);
        return;
    }
    if (throwPending) {
        throwPending = false;
        interruptionGrace = 0.5f;
        // The thrown weapon vanishes from the hand. OnUpdate grows it back while throwRecovery
        // runs down.
        Owner().SetLocalScale(glm::vec3(0));
        throwRecovery = throwRecoveryLength;
        // The remembered point serves only if the actor is gone; otherwise the throw goes to where
        // that actor is now.
        glm::vec3 target = throwTarget;
        if (Actor* at = throwAtActor.Get()) target = at->TargetingCenter;
        Fire(swinger.Get(), throwAtActor.Get(), target, bulletHell.Get(), bulletTip.Get());
    }
}

void WeaponController::OnAnimationEndTrigger() {
    // A late trigger after an interrupted swing must not start a new cooldown.
    if (!meleePerforming) return;
    meleePerforming = false;
    const float fireRate = currentStats->fireRate;
    // A swing has no recoil, so its cooldown is set directly here, at the end of the swing instead
    // of at its start.
    cooldown = Util::EngineRange(cooldownMinWeight / fireRate, cooldownMaxWeight / fireRate);
    SetSwingCollider(false);
}

// Contacts count only between the two animation triggers. Actors of the shooter's own team are
// ignored, and so are colliders that belong to no actor.
void WeaponController::ManualTriggerEnter(engine::Collider& other) {
    if (!meleePerforming) return;
    Actor* shooter = swinger.Get();
    auto hitRef = other.Owner().GetComponentInParent<Actor>();
    Actor* hitActor = hitRef.Get();
    if (!hitActor || !shooter || hitActor->team == shooter->team) return;
    // The contact itself gives no point, so the blade's marker stands in for it, or the weapon's
    // own position without one.
    const glm::vec3 position = sharpPoint ? sharpPoint->WorldPosition() : Owner().WorldPosition();
    const glm::vec3 direction = Owner().Forward();
    // Filled again at each contact, so the effects are those the shooter has at the moment of the
    // hit. Ammunition effects play no part in a swing.
    FillCallbacks(shooter, false);
    shooter->HitCallback(*hitActor, position);
    for (const auto& callback : callbacks)
        if (auto* capability = dynamic_cast<IAE_HitCallback*>(callback.get()))
            capability->OnActorHitCallback(*hitActor, position, direction);
    float speed = 1;
    const float movement = MovementOf(shooter, speed);
    const float moving = speed > 0 ? movement / speed : 0;
    const bool critical = RollForCritical(std::clamp(1 - 1.2f * moving, 0.0f, 1.0f));
    hitActor->Damage(position, direction, shooter, shooter->CurrentTarget.Get(), shooter->team, Damages(),
                     critical, DamageSource::Melee, DamageOrigin::WeaponDirect, uniqueTag, PushForce());
}

// Only starts the countdown; OnUpdate moves the rounds when it ends. reloadTimeout keeps the full
// length beside the shrinking countdown.
void WeaponController::ReloadMagazine() {
    reloadCountdown = reloadTimeout = Util::EngineRange(currentStats->reloadMin, currentStats->reloadMax);
    if (Actor* carrier = holder.Get()) {
        if (carrier->useAimingLayer && carrier->Animator() && !animReload.empty())
            carrier->Animator()->Play("RELOAD_" + animReload, 1);
        carrier->OnReloadStart();
    }
}

// Drops the current attack together with its recoil, cooldown and flashes. The reload countdown
// and the regrowing of a thrown weapon are left to run on.
void WeaponController::Interrupt() {
    meleePending = meleePerforming = throwPending = false;
    recoilPhase = 0;
    cooldown = 0;
    muzzleCountdown = empoweredMuzzleCountdown = 0;
    HideMuzzleFlashes();
    SetSwingCollider(false);
}

void WeaponController::Cheat_Reload(Actor& player) {
    auto* controller = dynamic_cast<PlayerController*>(&player);
    if (controller && controller->CheatHotkeysEnabled) ReloadMagazine();
}

void WeaponController::OnUpdate() {
    if (abilityWeapon) return;
    // Comes before the timers, so a shot that a derived class releases here already has its recoil
    // run down by this frame's time.
    CustomUpdate();
    const float dt = engine::Time::Delta();
    // The first test stops the counter at 0, so the node is switched off once, on the frame the
    // count runs out.
    if (muzzleCountdown > 0 && --muzzleCountdown == 0 && muzzleFlash) muzzleFlash->SetActive(false);
    if (empoweredMuzzleCountdown > 0 && --empoweredMuzzleCountdown == 0 && empoweredMuzzleFlash)
        empoweredMuzzleFlash->SetActive(false);
    Actor* carrier = holder.Get();
    float attackScale = 1, reloadScale = 1;
    if (carrier && carrier->CurrentStats) {
        attackScale = carrier->AttackSpeedScale();
        reloadScale = carrier->ReloadSpeedScale();
    }
    if (carrier) {
        float speed = 1;
        // Standing still speeds up attacks in proportion: moving at 1 of a speed of 4 gives a
        // stillness of 0.75, and with a boost of 0.2 the attack scale grows by 1 + 0.75 * 0.2 =
        // 1.15.
        const float movement = MovementOf(carrier, speed);
        // At speed 0 a holder cannot move, so it stands wholly still.
        const float stillness = 1 - std::min(speed > 0 ? movement / speed : 0.0f, 1.0f);
        const float boost = carrier->CurrentStats ? carrier->CurrentStats->standStillFireBoost : 0;
        attackScale *= 1 + stillness * boost;
    }
    notFiringTime += dt;
    const bool intro = carrier && carrier->GMgr && CurrentRun::Get() && CurrentRun::Get()->IntroMode();
    // Tops up a partly used magazine after a pause in firing, except during the intro. The
    // countdown test keeps a running reload from being started over each frame.
    if (carrier && !intro && notFiringTime >= AUTO_RELOAD_WAIT_TIME && HasAmmo() &&
        magazineAmmoCount < currentStats->magazineSize && reloadCountdown <= 0 &&
        (totalAmmoCount > 0 || totalAmmoCount == -1))
        ReloadMagazine();
    // A weapon that stood ready through a whole frame without firing keeps no remainder of it.
    if (recoilPhase <= 0 && cooldown < 0) cooldown = 0;
    // The frame's attack time runs the recoil down, then the cooldown. What is left of the frame
    // when the recoil ends goes on to the cooldown, and a cooldown that runs out part way through a
    // frame keeps the rest (below 0) for the next shot, so that no shot loses time to frame rounding.
    float attackTime = attackScale * dt;
    // Remembers that the recoil ended in this very frame, since the phase alone can't be told from
    // that of an idle weapon.
    bool recoilEnded = false;
    if (recoilPhase > 0) {
        const float recoilTime = RecoilTime();
        // A recoil time of 0 ends the recoil at once (also in a paused frame).
        if (recoilTime <= 0 || !std::isfinite(recoilTime)) {
            recoilPhase = 0;
            recoilEnded = true;
        } else if (const float recoilLeft = recoilPhase * recoilTime; attackTime < recoilLeft) {
            recoilPhase = std::clamp(recoilPhase - attackTime / recoilTime, 0.0f, 1.0f);
            attackTime = 0;
        } else {
            // With 0.1 seconds of attack time and 0.06 of recoil left, 0.04 goes on to the
            // cooldown, so a cooldown of 0.2 drops to 0.16 in the same frame.
            recoilPhase = 0;
            recoilEnded = true;
            attackTime -= recoilLeft;
        }
    }
    // An idle weapon fails both tests, so its cooldown doesn't sink further below 0 and store up
    // time for later shots.
    if (recoilPhase <= 0 && (cooldown > 0 || recoilEnded)) cooldown -= attackTime;
    // With recoilAffectsReload the reload stands still, without losing progress, until recoil and
    // cooldown are over.
    const bool blocked = recoilAffectsReload && (recoilPhase > 0 || cooldown > 0);
    if (reloadCountdown > 0 && !blocked && !(carrier && carrier->IsPerformingAbility)) {
        reloadCountdown -= reloadScale * dt;
        if (reloadCountdown <= 0) {
            reloadCountdown = 0;
            const int32_t missing = currentStats->magazineSize - magazineAmmoCount;
            if (totalAmmoCount < 0) {
                magazineAmmoCount = currentStats->magazineSize;
            } else {
                // Only the missing rounds are taken, and no more than the reserve holds: with 12
                // of 30 loaded and 10 in reserve the result is 22 and 0, with 100 in reserve it is
                // 30 and 82. The floor at 0 covers a magazine that holds more than its present
                // size.
                const int32_t taken = std::max(0, std::min(totalAmmoCount, missing));
                magazineAmmoCount += taken;
                totalAmmoCount -= taken;
            }
            if (carrier) carrier->OnReloadEnd();
        }
    }
    // The time limit set by Shoot and the start trigger. When it runs out, whatever attack is
    // still marked as pending or performing is dropped.
    if (interruptionGrace > 0) {
        interruptionGrace -= dt;
        if (interruptionGrace <= 0) {
            interruptionGrace = 0;
            Interrupt();
        }
    }
    if (throwRecovery > 0) {
        throwRecovery -= dt;
        // Grows from 0 to 1 as the recovery runs down: with a length of 0.5 and 0.2 left the scale
        // is 0.6. The last step gives exactly 1, however far the timer overshoots.
        const float scale =
            throwRecovery > 0 && throwRecoveryLength > 0 ? 1 - throwRecovery / throwRecoveryLength : 1;
        Owner().SetLocalScale(glm::vec3(std::max(0.0f, scale)));
    }
}

// Looks for the marker of the holder's character and falls back to the first entry. An empty list
// gives an empty reference, which UpdateWeapon takes as having no pose.
engine::Ref<engine::Node> WeaponController::MarkerFor(const std::vector<WeaponMarkers>& markers) const {
    if (markers.empty()) return {};
    const std::string tag = holder ? holder->uniqueTag : std::string();
    for (const auto& entry : markers)
        if (entry.characterTag == tag) return entry.marker;
    return markers.front().marker;
}

engine::Ref<engine::Node> WeaponController::GetAimTransform() const {
    return MarkerFor(aimPoses);
}
engine::Ref<engine::Node> WeaponController::GetRecoilTransform() const {
    return MarkerFor(recoilPoses);
}
engine::Ref<engine::Node> WeaponController::GetRestTransform() const {
    return MarkerFor(restPoses);
}

// Places the model between the hand and its aiming pose. The pose itself is a blend of the aim and
// recoil markers, so both must exist; without them the model simply follows the hand.
void WeaponController::UpdateWeapon(engine::Node& mainHand, float aimingWeight) {
    engine::Node& model = mainModel ? *mainModel : Owner();
    auto aim = GetAimTransform();
    auto recoil = GetRecoilTransform();
    if (!aim || !recoil) {
        model.SetWorldPosition(mainHand.WorldPosition());
        model.SetWorldRotation(mainHand.WorldRotation());
        return;
    }
    // The curve is read from 0 right after the shot to 1 when the recoil is over, so a phase of
    // 0.25 reads it at 0.75.
    const float r = recoilCurve.Evaluate(1 - recoilPhase) * recoilRange;
    const float blend = std::clamp(r, 0.0f, 1.0f);
    const glm::quat poseRotation = glm::slerp(aim->WorldRotation(), recoil->WorldRotation(), blend);
    const glm::vec3 posePosition = glm::mix(aim->WorldPosition(), recoil->WorldPosition(), blend);
    // During a reload the weight is 0 and the model follows the hand, which the reload animation
    // moves.
    const float weight = std::clamp(IsReloading() ? 0.0f : aimingWeight, 0.0f, 1.0f);
    model.SetWorldPosition(glm::mix(mainHand.WorldPosition(), posePosition, weight));
    model.SetWorldRotation(glm::slerp(mainHand.WorldRotation(), poseRotation, weight));
}

// Sets the look and hand targets for the animator first, then how strongly each applies. The
// weights are written on every call, even when no target was set, so that a hold from an earlier
// frame is released.
void WeaponController::UpdateIK(engine::Animator& animator, Actor* currentTarget, float aimingWeight,
                                float lookAtHeight) {
    bool left = false, right = false;
    if (aimingWeight > 0 || currentTarget) {
        // The point is remembered, so that the head keeps looking there while the aim fades out
        // after the target is gone.
        if (currentTarget)
            lastLookTarget = currentTarget->Owner().WorldPosition() + glm::vec3(0, lookAtHeight, 0);
        animator.SetLookAtPosition(lastLookTarget);
        if (visualAiming) {
            const glm::vec3 forward = Owner().Forward();
            const glm::vec3 side = Owner().WorldRotation() * glm::vec3(1, 0, 0);
            if (leftHandGrip) {
                animator.SetIKPosition(engine::IKGoal::LeftHand, leftHandGrip->WorldPosition());
                animator.SetIKRotation(engine::IKGoal::LeftHand, leftHandGrip->WorldRotation());
                // The hint lies a quarter unit behind the grip and as far to the side, mirrored
                // for the other hand, so the elbows bend outwards.
                animator.SetIKHintPosition(engine::IKGoal::LeftHand,
                                           leftHandGrip->WorldPosition() - 0.25f * forward - 0.25f * side);
                left = true;
            }
            if (rightHandGrip) {
                animator.SetIKPosition(engine::IKGoal::RightHand, rightHandGrip->WorldPosition());
                animator.SetIKRotation(engine::IKGoal::RightHand, rightHandGrip->WorldRotation());
                animator.SetIKHintPosition(engine::IKGoal::RightHand,
                                           rightHandGrip->WorldPosition() - 0.25f * forward + 0.25f * side);
                right = true;
            }
        }
    }
    float weight = aimingWeight;
    // Swings, throws and reloads move the arms by animation, and pulling the hands to the grips
    // would fight it.
    if (meleePending || meleePerforming || throwPending || IsReloading()) weight = 0;
    animator.SetLookAtWeight(weight);
    animator.SetIKPositionWeight(engine::IKGoal::LeftHand, left ? weight : 0);
    animator.SetIKRotationWeight(engine::IKGoal::LeftHand, left ? weight * aimRotationMulitplier : 0);
    animator.SetIKPositionWeight(engine::IKGoal::RightHand, right ? weight : 0);
    animator.SetIKRotationWeight(engine::IKGoal::RightHand, right ? weight * aimRotationMulitplier : 0);
}

void WeaponController::TriggerFarmVFX() {
    // An effect that is already playing is left alone, so repeated calls don't restart it.
    if (farmTool && farmingEffect && !farmingEffect->IsPlaying()) farmingEffect->Play();
}

float WeaponController::GetCurrentUpgradeAvgDamageDifference() {
    return GetNextBaseStats().Damages().GetAveragedSum() - GetCurrentBaseStats().Damages().GetAveragedSum();
}

float WeaponController::GetCurrentUpgradeAvgFireRateDifference() {
    return GetNextBaseStats().fireRate - GetCurrentBaseStats().fireRate;
}

// The ratio of average damage at that level to the base: 30 against 20 gives 1.5. Levels out of
// range are clamped by GetStatsForLevel.
float WeaponController::GetDamageScalingForLevel(int32_t level, const Actor*) {
    const float base = baseStats.Damages().GetAveragedSum();
    // A weapon whose base deals nothing has no scale to give.
    if (base == 0) return 1;
    return GetStatsForLevel(level).Damages().GetAveragedSum() / base;
}

float WeaponController::GetAttackSpeedScalingForLevel(int32_t level, const Actor*) {
    // A base rate of 0 gives the neutral factor 1 instead of a division by zero.
    if (baseStats.fireRate == 0) return 1;
    return GetStatsForLevel(level).fireRate / baseStats.fireRate;
}

// Levels beyond the list use its last entry: with 3 entries, level 7 reads index 2. An empty list
// asks for nothing, and testing that first keeps the clamp's upper bound from becoming -1.
int32_t WeaponController::GetLevelRequirements(int32_t level) const {
    const auto& requirements = rarity.levelShardRequirements;
    if (requirements.empty()) return 0;
    return requirements[static_cast<std::size_t>(
        std::clamp(level, 0, static_cast<int32_t>(requirements.size()) - 1))];
}

// Ownership is tested first, so an owned weapon is never shown as locked, whatever world has been
// reached. Otherwise the latest world decides: with unlockAtWorld at 3, an index of 2 is locked
// and 3 can be bought. Without a latest world the weapon counts as not bought.
WeaponState WeaponController::GetWeaponState(const UserAccount& account) const {
    if (const EquipmentInventory* inventory = account.EquipmentInventory.get();
        inventory && inventory->IsOwned(uniqueTag)) {
        const auto held = inventory->GetEquippedItem(EquipmentSlotType::MainWeapon);
        return held && held->definition && held->definition->uniqueTag == uniqueTag
                   ? WeaponState::IN_USE
                   : WeaponState::IN_POSESSION;
    }
    const auto latest = account.GetLatestUnlockedWorld(0);
    return latest && latest->ProgressionIndex < unlockAtWorld ? WeaponState::LOCKED_SILHOUETTE
                                                              : WeaponState::NOT_BOUGHT;
}

// Finds the weapon's entry by its tag; a null weapon or a tag without an entry gives null.
std::shared_ptr<EquipmentItem> EquipmentInventory::GetEquipmentForWeapon(
    const WeaponController* weapon) const {
    if (!weapon) return nullptr;
    const auto entry = (*this)[weapon->uniqueTag];
    return entry ? entry->definition : nullptr;
}

bool PerkDescriptor::IsSpecificFor(const WeaponController& weapon) const {
    // The path is checked before loading, so a perk without an effect, or with one that is not
    // there, is simply not specific to a weapon.
    if (actorEffect.empty() || !engine::Content::Exists(actorEffect)) return false;
    const auto* effect = dynamic_cast<const IAE_WeaponSpecific*>(engine::Content::Load(actorEffect).get());
    return effect && effect->IsSpecificFor(weapon.uniqueTag, weapon.Level);
}

// The level does not change the list: each perk compares its minimum level with the weapon's own.
std::vector<std::shared_ptr<PerkDescriptor>> WeaponController::GetWeaponPerks(int32_t) const {
    std::vector<std::shared_ptr<PerkDescriptor>> found;
    for (const auto& perk : DataManager::Instance().Perks().perks)
        if (perk && perk->IsSpecificFor(*this)) found.push_back(perk);
    return found;
}

std::string WeaponController::NameKey() const {
    return Key("WEAPON", uniqueTag, "NAME");
}
std::string WeaponController::DescriptionKey() const {
    return Key("WEAPON", uniqueTag, "DESC");
}

// The titles match DataValues position by position, 15 in each, so a column added or moved in one
// has to change in the other as well.
const std::vector<std::string>& WeaponController::ColumnTitles() {
    static const std::vector<std::string> titles{"Weapon name",  "DMG L1",
                                                 "APS L1",       "DMG L2",
                                                 "APS L2",       "Upg. Price 2",
                                                 "DMG L3",       "APS L3",
                                                 "Upg. Price 3", "DMG L4",
                                                 "APS L4",       "Upg. Price 4",
                                                 "Unique Perks", "Num.of projectiles",
                                                 "Price in GEMS"};
    return titles;
}

std::vector<std::string> WeaponController::DataValues() {
    // Index 0 is the price of level 2, as level 1 has none, and a missing price leaves its cell
    // empty. The name hides the member of the same name, which is why the last column reads
    // this->price.
    auto price = [&](std::size_t index) {
        return index < rarity.upgradePrices.size() ? std::to_string(rarity.upgradePrices[index])
                                                   : std::string();
    };
    // Levels above maxLevel are clamped, so a weapon with fewer levels repeats its highest one in
    // the remaining columns.
    auto damage = [&](int32_t level) { return GetStatsForLevel(level).Damages().ToString(); };
    auto rate = [&](int32_t level) { return fmt::format("{:.1f}", GetStatsForLevel(level).fireRate); };
    return {uiName,
            damage(1),
            rate(1),
            damage(2),
            rate(2),
            price(0),
            damage(3),
            rate(3),
            price(1),
            damage(4),
            rate(4),
            price(2),
            std::string(),
            std::to_string(baseStats.coreStats.projectiles),
            std::to_string(this->price)};
}

ENGINE_REGISTER(WeaponController, engine::Component);

}  // namespace game

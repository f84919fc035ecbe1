#pragma once
#include "engine/base/curve.h"
#include "engine/base/event.h"
#include "engine/scene/component.h"
#include "flow/feedback/sound_effect.h"
#include "player/weapons/weapon_stats.h"

#include <boost/describe/enum.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Animator;
class Collider;
class Node;
class ParticleSystem;
}  // namespace engine

namespace game {

class Actor;
class ActorEffect;
class Ammo;
class BulletHell;
class IAE_HitCallback;
class PerkDescriptor;
class ProjectileDescriptor;
class UserAccount;

/// The kinds of weapon that effects filter by; a weapon may be several.
enum class WeaponClass : int32_t {
    Special = 0,
    Pistol = 1,
    Shotgun = 2,
    Assault = 4,
    Electrical = 8,
    Melee = 16,
    Flamethrower = 32,
    Explosive = 64,
    Bow = 128,
    Buzzsaw = 256,
    Charging = 512,
};

/// The holder's idle while carrying the weapon.
enum class WeaponIdle : int32_t { REGULAR = 0, SMALL = 1, BIG = 2, BOW = 3 };
BOOST_DESCRIBE_ENUM(WeaponIdle, REGULAR, SMALL, BIG, BOW)
/// The holder's idle while aiming the weapon.
enum class WeaponAnimIdle : int32_t { REGULAR = 0, PISTOL = 1, SHOULDER = 2, HIPS = 3, BOW = 4 };
BOOST_DESCRIBE_ENUM(WeaponAnimIdle, REGULAR, PISTOL, SHOULDER, HIPS, BOW)
/// The weapon's state in the shop.
enum class WeaponState : int32_t {
    IN_USE = 0,
    IN_POSESSION = 1,
    NOT_BOUGHT = 2,
    LOCKED_SILHOUETTE = 3,
    LOCKED = 4
};

/// A pose marker of one character.
struct WeaponMarkers {
    static void Describe(engine::TypeInfo<WeaponMarkers>& type);
    std::string characterTag;
    engine::Ref<engine::Node> marker;
};

/// The weapon on every weapon's template, held by at most one actor. A conventional gun fires
/// projectiles into the projectile simulator; a melee weapon swings and hurts what its swing
/// collider touches; a throwable one is thrown at the throw clip's start event and then fires
/// its projectiles. It keeps the weapon's stats at its level with the holder's weapon effects,
/// its magazine and reserve (-1 is unlimited), the reload, recoil and cooldown timers, and rolls
/// critical hits.
class WeaponController : public engine::Component {
public:
    static void Describe(engine::TypeInfo<WeaponController>& type);
    WeaponController();
    ~WeaponController() override;

    static constexpr float AUTO_RELOAD_WAIT_TIME = 5.0f;

    // Loading and stats.
    /// Loads the counts the run keeps: a negative magazine count means a full magazine.
    void Equip(int32_t magAmmo, int32_t totalAmmo);
    /// The level's stats, a full magazine and reserve.
    void ResetToBaseStats();
    /// Takes effect at the next `ResetToBaseStats`.
    void SetWeaponLevel(int32_t level) { Level = level; }
    void StartEffectApplication() { ResetToBaseStats(); }
    void EndEffectApplication();
    void EquipAmmo(const std::shared_ptr<Ammo>& ammo);

    // Attacks.
    bool CanShoot() const;
    /// Starts an attack at `target` (the aimed actor's targeting centre); false when the weapon
    /// is not ready or cannot reach that far.
    virtual bool Shoot(Actor* shooter, glm::vec3 target, Actor* targetActor, BulletHell* bulletHell);
    void OnAnimationStartTrigger();
    void OnAnimationEndTrigger();
    /// A collider touched during a swing, relayed by the swing collider's `WeaponTriggerNotifier`.
    void ManualTriggerEnter(engine::Collider& other);
    bool RollForCritical(float chanceModulator) const;
    void ReloadMagazine();
    void Interrupt();
    void Cheat_Reload(Actor& player);

    // Level table, poses and the interface's values.
    void CalculateLevelStats();
    int32_t ClampLevel(int32_t level) const;
    const WeaponStats& GetStatsForLevel(int32_t level);
    const WeaponStats& GetCurrentBaseStats() { return GetStatsForLevel(Level); }
    const WeaponStats& GetNextBaseStats() { return GetStatsForLevel(Level + 1); }
    float CurrentBaseAvgFireRate() { return GetCurrentBaseStats().fireRate; }
    float NextBaseAvgFireRate() { return GetNextBaseStats().fireRate; }
    float BaseAvgFireRate() const { return baseStats.fireRate; }
    float BaseAvgFireInterval() const { return 1 / baseStats.fireRate; }
    float GetCurrentUpgradeAvgDamageDifference();
    float GetCurrentUpgradeAvgFireRateDifference();
    /// The level's averaged damage over the base's; 1 when the base deals nothing.
    float GetDamageScalingForLevel(int32_t level, const Actor* carrier);
    /// The level's fire rate over the base's; 1 when the base rate is 0.
    float GetAttackSpeedScalingForLevel(int32_t level, const Actor* carrier);
    int32_t GetLevelRequirements(int32_t level) const;
    WeaponState GetWeaponState(const UserAccount& account) const;
    std::vector<std::shared_ptr<PerkDescriptor>> GetWeaponPerks(int32_t level = 0) const;
    /// Places the model between the hand and the aim and recoil poses, after animation.
    void UpdateWeapon(engine::Node& mainHand, float aimingWeight);
    void UpdateIK(engine::Animator& animator, Actor* currentTarget, float aimingWeight, float lookAtHeight);
    engine::Ref<engine::Node> GetAimTransform() const;
    engine::Ref<engine::Node> GetRecoilTransform() const;
    engine::Ref<engine::Node> GetRestTransform() const;
    void TriggerFarmVFX();
    const std::string& UniqueTag() const { return uniqueTag; }
    const std::string& UIName() const { return uiName; }
    const std::string& UIDescription() const { return uiDescription; }
    /// "WEAPON_" + the upper-case tag (hyphens as underscores) + "_NAME".
    std::string NameKey() const;
    std::string DescriptionKey() const;
    static const std::vector<std::string>& ColumnTitles();
    std::vector<std::string> DataValues();

    // Read-only values.
    bool HasAmmo() const { return ammoBased && currentAmmo != nullptr; }
    bool ConventionalWeapon() const { return !melee && !throwable; }
    bool IsReloading() const { return reloadCountdown > 0; }
    bool IsBusy() const { return reloadCountdown > 0; }
    float ReloadCountdown() const { return reloadCountdown; }
    float ReloadPhase() const { return reloadTimeout == 0 ? 0 : reloadCountdown / reloadTimeout; }
    float RecoilTime() const { return recoilTimeWeight / currentStats->fireRate; }
    float CooldownMin() const { return cooldownMinWeight / currentStats->fireRate; }
    float CooldownMax() const { return cooldownMaxWeight / currentStats->fireRate; }
    float RecoilRange() const { return recoilRange; }
    float RecoilPhase() const { return recoilPhase; }
    float Cooldown() const { return cooldown; }
    const WeaponStats& CurrentStats() const { return *currentStats; }
    WeaponStats& CurrentStats() { return *currentStats; }
    const CoreWeaponStats& CurrentCoreStats() const { return *currentCoreStats; }
    const std::shared_ptr<Ammo>& CurrentAmmo() const { return currentAmmo; }
    int32_t CurrentMagazineAmmoCount() const { return magazineAmmoCount; }
    int32_t CurrentTotalAmmoCount() const { return totalAmmoCount; }
    int32_t MaxLevel() const { return maxLevel; }
    int32_t Projectiles() const { return currentCoreStats->projectiles; }
    float PiercingChance() const { return currentCoreStats->piercingChance; }
    float ProjectileSpeed() const { return currentCoreStats->projectileSpeed; }
    float ProjectileSpread() const { return currentCoreStats->projectileSpread; }
    bool ProjectileRicochet() const { return currentCoreStats->projectileRicochet; }
    bool ExplodeAtDeath() const { return currentCoreStats->explodeAtDeath; }
    DamageBlock& Damages() { return currentStats->Damages(); }
    float PushForce() const;
    int32_t CriticalHitChance() const;
    int32_t CriticalHitDamage() const;
    bool IsMeleePending() const { return meleePending; }
    bool IsMeleePerforming() const { return meleePerforming; }
    bool IsThrowPending() const { return throwPending; }
    engine::Ref<Actor> Holder() const { return holder; }

    // Weapon data.
    bool melee = false;
    bool ammoBased = false;
    bool farmTool = false;
    bool abilityWeapon = false;
    bool sequentialMeleeAnimations = false;
    bool throwable = false;
    bool sequentialThrowAnimations = false;
    float meleeRange = 1.5f;
    bool rightHandRest = true;
    bool visualAiming = true;
    float throwRecoveryLength = 1;
    bool alignProjectile = false;
    bool arcProjectile = false;
    float arcGravity = 1;
    float maxArcScale = 1;
    bool aimAtFeet = false;
    engine::Ref<engine::Node> mainModel, muzzleFlash, empoweredMuzzleFlash;
    engine::Ref<engine::ParticleSystem> shellEjection, farmingEffect;
    WeaponRarity rarity;
    bool showInStore = true, generateCards = true;
    int32_t price = 0;
    int32_t unlockAtWorld = 0;
    std::vector<int32_t> upgradePrices;
    std::string icon;
    float iconScale = 1;
    std::string shopIcon;
    float shopIconScale = 1;
    std::string uiName, uiDescription;
    glm::vec3 UIPosition{0}, UIRotation{0}, UIScale{1};
    std::vector<WeaponMarkers> aimPoses, recoilPoses, restPoses;
    engine::Ref<engine::Node> bulletTip, leftHandGrip, rightHandGrip, sharpPoint;
    engine::Curve recoilCurve;
    float aimRotationMulitplier = 1;
    std::string uniqueTag = "weapon";
    int32_t weaponClass = 0;
    WeaponIdle idleType = WeaponIdle::REGULAR;
    WeaponAnimIdle aimIdleType = WeaponAnimIdle::REGULAR;
    float range = 15;
    int32_t muzzleFlashFrames = 2;
    std::shared_ptr<ProjectileDescriptor> projectileDescriptor;
    std::shared_ptr<Ammo> defaultAmmo;
    std::string animReload;
    WeaponStats baseStats;
    WeaponStatsLeveling statsLevelIncrement;
    int32_t maxLevel = 20;
    float recoilTimeWeight = 0, cooldownMinWeight = 0, cooldownMaxWeight = 0;
    float recoilRange = 0;
    bool recoilAffectsReload = false;
    float homingFactor = 0, projectileCollisionSize = 0;
    float secondaryRadius = 5;
    int32_t maxSecondaryArcs = 3;
    bool concentrateArcs = false;
    SoundGroup shotSounds;

    // Run-time state that the holder sets.
    int32_t Level = 1;
    float CriticalDamageMultiplier = 1;
    /// An extra condition of `CanShoot` that busy subclasses clear.
    bool UniqueCheck = true;

protected:
    /// Starts the cooldown after a shot; the part of a frame by which the last one overran goes
    /// towards it.
    void StartCooldown(float length) { cooldown = std::min(cooldown, 0.0f) + length; }
    void OnCreate() override;
    void OnUpdate() override;
    /// Runs at the end of the wake-up.
    virtual void InternalAwake() {}
    /// Runs first in every frame update.
    virtual void CustomUpdate() {}

    /// Launches the shot's projectiles; `referenceTransform` aligns them to the muzzle. A
    /// `charged` release scales its damage by the holder's alone (no magazine effects) and shows
    /// no muzzle flash: the flash came when the charge began.
    void Fire(Actor* shooter, Actor* targetActor, glm::vec3 target, BulletHell* simulator,
              engine::Node* referenceTransform, bool charged = false);
    void FillCallbacks(Actor* shooter, bool withAmmo);
    void StartAttackAnimation(Actor& shooter, Actor* targetActor, bool meleeAttack);
    void ShowMuzzleFlash(bool empowered);
    void HideMuzzleFlashes();
    void SetSwingCollider(bool enabled);
    float MovementOf(const Actor* shooter, float& speed) const;
    engine::Ref<engine::Node> MarkerFor(const std::vector<WeaponMarkers>& markers) const;

    engine::Ref<Actor> holder;
    std::optional<WeaponStats> currentStats;
    const CoreWeaponStats* currentCoreStats = nullptr;
    std::shared_ptr<Ammo> currentAmmo;
    std::vector<WeaponStats> levelStats;
    int32_t magazineAmmoCount = 0, totalAmmoCount = 0;
    float reloadCountdown = 0, reloadTimeout = 0;
    float recoilPhase = 0;
    float cooldown = 0;
    float notFiringTime = 0;
    float interruptionGrace = 0;
    bool meleePending = false, meleePerforming = false, throwPending = false;
    engine::Ref<Actor> swinger, throwAtActor;
    glm::vec3 throwTarget{0};
    engine::Ref<BulletHell> bulletHell;
    int32_t meleeAttackRobin = 0, rangedThrowRobin = 0;
    engine::Ref<Actor> lastTarget;
    float lastAttackTime = -1000;
    int32_t muzzleCountdown = 0, empoweredMuzzleCountdown = 0;
    float throwRecovery = 0;
    engine::Ref<engine::Collider> swingCollider;
    std::array<std::shared_ptr<ActorEffect>, 4> callbacks;
    glm::vec3 lastLookTarget{0};
    bool awoken = false;
};

/// The weapon of the template of that tag, which shops and cards read; none when no template has
/// that tag.
engine::Ref<WeaponController> WeaponTemplateFor(const std::string& weaponTag);
/// The stats of the weapon of that tag at a level, from its template; none when no template has
/// that tag.
std::optional<WeaponStats> WeaponStatsFor(const std::string& weaponTag, int32_t level);

}  // namespace game

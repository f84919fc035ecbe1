#pragma once
#include "actors/core/damage.h"
#include "engine/base/event.h"
#include "engine/content/link.h"
#include "flow/feedback/sound_effect.h"
#include "flow/manager/game_speed.h"
#include "flow/manager/world_component.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Animator;
class CharacterController;
class Collider;
struct ControllerHit;
class FallingBody;
class MeshRenderer;
class Node;
class ParticleSystem;
class Template;
template <typename T>
class TypeInfo;
}  // namespace engine

namespace game {

class ActorAction;
class ActorEffect;
class CrowdControl;
class PlaySession;
class PoolableComponent;
class ProjectileDescriptor;
class IAE_AbilityEffect;
class IGroundRing;
class IAE_AbilityStats;
class IAE_ChargeOnStill;
class IAE_GlowControl;
class IAE_HitCallback;
class IAE_MagazinePosition;
class IAE_TargetControl;
class IAE_ViewStateControl;
class IAE_VulnerabilityControl;
class WeaponController;

enum class ActorType : int32_t {
    Player = 0,
    Ally = 1,
    NPC = 2,
    BasicEnemy = 3,
    RareEnemy = 4,
    BossEnemy = 5,
    UniqueEnemy = 6,
    DestructableProp = 7,
};
BOOST_DESCRIBE_ENUM(ActorType, Player, Ally, NPC, BasicEnemy, RareEnemy, BossEnemy, UniqueEnemy,
                    DestructableProp)

/// The attachment points of a body (`Actor::AttachmentMarker`).
enum class ActorAttachmentMarker : int32_t {
    Head = 0,
    LeftHand = 1,
    RightHand = 2,
    Belt = 3,
    Backpack = 4,
    LeftLeg = 5,
    RightLeg = 6,
    Special1 = 7,
    Special2 = 8,
};
BOOST_DESCRIBE_ENUM(ActorAttachmentMarker, Head, LeftHand, RightHand, Belt, Backpack, LeftLeg, RightLeg,
                    Special1, Special2)

/// A running effect as one of its capabilities: the effect is held for as long as it is listed.
template <typename I>
struct EffectCapability {
    std::shared_ptr<ActorEffect> effect;
    I* capability = nullptr;
    I* operator->() const { return capability; }
};

/// One of a body's own attacks, its blow or its shot, as its template sets it: how fast it swings
/// and how long it rests, whether it stands still meanwhile, its damage, push and animations, the
/// node and burst where it lands or leaves, its sounds, and the attack assets that may be
/// performed in its place. Its reach is read every frame and stays among the actor's hot fields.
struct NativeAttack {
    bool stationary = false;
    float attackRate = 1;
    float attackCooldown = 0;
    DamageBlock damage;
    float pushForce = 0;
    std::vector<std::string> animations;
    int32_t attackLayer = 0;
    /// Where the blow lands or the shot leaves, when set.
    engine::Ref<engine::Node> marker;
    /// The burst where the blow lands or the puff where the shot leaves; on the ground when
    /// `groundedEffect`.
    std::shared_ptr<engine::Template> effect;
    bool groundedEffect = false;
    /// The whoosh or wind-up as it starts, and the smack where it lands or the spit as it leaves.
    SoundGroup swingSFX;
    SoundGroup hitSFX;
    /// Performed in its place: in turn when `customComboLike`, else one drawn at random.
    std::vector<std::shared_ptr<ActorAction>> customAttacks;
    bool customComboLike = false;
};

/// The body of every living thing of a run: the player's character, zombies, bosses, drones,
/// decoys and shootable props. It takes typed damage against its resistances, burns, freezes,
/// dies and revives, carries effects that change its stats and what it may do, targets one actor
/// (the player also a second), and performs one action at a time, whose hits land on the clip
/// events of its model. The kinds of actor derive from it and override its virtual steps.
///
/// An actor starts on a cache line, so that the fields its frame update reads fill as few lines
/// as their bytes need, and its derived kinds' hot fields start a line of their own.
class alignas(64) Actor : public WorldComponent, public ISettingsListener {
public:
    static void Describe(engine::TypeInfo<Actor>& type);

    using AttachmentMarker = ActorAttachmentMarker;

    static constexpr float SilhouetteRangeMin = 15.0f;
    static constexpr float SilhouetteRangeMax = 25.0f;
    static constexpr float FireDamageLengthMultiplier = 30.0f;
    static constexpr int32_t HurtFlashFrames = 10;
    static constexpr int32_t AnnouncerBlinkInterval = 4;
    static constexpr int32_t AnnouncerBlinkCount = 4;
    static inline const glm::vec4 IceShatterColor{0.8f, 0.9f, 1, 1};
    /// Actors awoken in this application; each takes the next number as its `ID`.
    static int32_t& ActorCount();

    Actor();
    ~Actor() override;

    bool SingleInstance() const override { return false; }
    void OnTileChange(LevelTile* previous, LevelTile* current) override;
    void ViewActivate() override;
    void ViewDeactivate() override;
    void ReloadSettings() override;

    // Set-up and identity.
    /// The single entry "ACTOR_" + upper-case base tag + "_NAME" with `uiName`.
    std::map<std::string, std::string> GenerateLocalizationEntries() const;
    const std::string& LocName();
    void ForceName(const std::string& name);
    engine::Ref<engine::Node> GetMarker(AttachmentMarker marker) const;
    void ReindexRenderers(const engine::Ref<engine::Node>& root);
    void AddMinion(Actor& minion);
    void RemoveMinion(Actor& minion);
    void IncreaseSoftCurrencyDebt(float amount) { softCurrencyDebt += amount; }
    void SetSoftCurrencyDebt(float amount) { softCurrencyDebt = amount; }
    void Sit();
    virtual void SwitchBackWeapon(bool active) { usingAbility = active; }

    // Frame update and movement.
    void UpdateMovement();
    void SetMovementInput(glm::vec3 movement, float multiplier = 1);
    void SetAnimatedMovement(glm::vec3 movement, float multiplier = 1);
    void ApplySlidingForce(glm::vec3 direction);
    void ForceOrientation(glm::vec3 direction);
    void UnforceOrientation() { externalForcedOrientation = false; }
    void SetRotation(glm::quat rotation);
    /// Puts the actor's node on the named collision layer once `seconds` have passed.
    void ChangeTempLayer(const std::string& layerName, float seconds);
    virtual void StopMoving();
    virtual void Interrupt();

    // Targeting and attacks.
    float SpacingBetween(const Actor& other) const;
    void SetTarget(Actor* target);
    void SetSecondaryTarget(Actor* target);
    void SwitchToSecondaryTarget();
    /// (attacked, attempted).
    std::pair<bool, bool> AutoAttack(bool userInitiated, bool& success, bool& clearShotIssue,
                                     bool considerClearShot);
    virtual bool SpecialPriorityAttack(bool userInitiated, bool considerClearShot, bool& clearShotIssue);
    bool PerformNativeMeleeAttack(bool userInitiated);
    bool PerformNativeRangedAttack(bool userInitiated);
    bool PerformWeaponAttack(bool userInitiated);
    /// The held weapon's attack at the current target.
    bool FireWeaponAtTarget();
    void EquipWeapon(const std::shared_ptr<engine::Template>& nextWeapon, int32_t level);
    virtual void UpdateWeapon();
    void SwitchTeam(Team newTeam);
    float MagazineEffectsMultiplier() const;
    bool CanNativeMeleeAttack() const;
    bool CanNativeRangedAttack() const;
    bool CanWeaponMeleeAttack() const;
    bool CanWeaponRangedAttack() const;
    bool CanWeaponRangedSecondaryAttack() const;
    bool CanAttack() const;

    // Visuals.
    virtual void UpdateMarkers();
    void UpdateMaterials(bool force);
    void FlashColor(glm::vec4 color, float time);
    bool OutlineEnabled() const;
    void SetOutlineEnabled(bool enabled);
    void UpdateSilhouetteVisibility(glm::vec3 cameraPosition);
    void ShowLineAnnouncer();
    void ShowLineAnnouncer(glm::vec4 color);
    void HideLineAnnouncer();
    void Say(const std::string& message, float length);
    bool UpdateVisibility();

    // Actions.
    /// The action that was started or queued, or null.
    std::shared_ptr<ActorAction> PerformAction(const std::shared_ptr<ActorAction>& action, bool userInitiated,
                                               bool allowCancelling, bool allowQueueing, bool instantiate,
                                               float scale = 1);
    bool PlayActionAnimation(const std::string& animationName);
    void CheckAction();
    void ActionAnimationTrigger();
    void ActionCompletedTrigger();
    void AttackStartTrigger();
    void AttackEndTrigger();

    // Damage.
    bool Damage(glm::vec3 point, glm::vec3 direction, Actor* shooter, Actor* target, Team damageTeam,
                const DamageBlock& damage, bool isCritical, DamageSource source, DamageOrigin origin,
                const std::string& damageTag, float pushForce);
    bool Damage(glm::vec3 point, glm::vec3 direction, Actor* shooter, Actor* target, Team damageTeam,
                int32_t pts, bool isCritical, DamageType type, DamageSource source, DamageOrigin origin,
                const std::string& damageTag, float pushForce);
    int32_t ApplyDamageType(glm::vec3 point, glm::vec3 direction, Actor* shooter, Actor* target,
                            Team damageTeam, int32_t pts, bool isCritical, DamageType type,
                            DamageSource source, DamageOrigin origin, const std::string& damageTag);
    bool CheckForDodge(DamageSource source, glm::vec3 point);
    void StartThePain();
    void SetShields(int32_t hitBlocks);
    void SetTimedInvulnerability(float time, bool overrideDuration, bool invisibleInvulnerability);

    // Effects and stats.
    std::shared_ptr<ActorEffect> ApplyEffect(const std::shared_ptr<ActorEffect>& effect,
                                             float durationOverride = 0, bool firstTime = true,
                                             Actor* sourceActor = nullptr,
                                             glm::vec3 incomingDirection = glm::vec3(0),
                                             int32_t levelIterations = 1, float scale = 1);
    std::shared_ptr<ActorEffect> RegisterEffect(const std::shared_ptr<ActorEffect>& effect);
    void UnregisterEffect(ActorEffect& effect);
    void ClearPerks();
    void ForceClearAllEffects();
    void FillUpHitCallbackEffects(std::span<std::shared_ptr<ActorEffect>> array) const;
    void HitCallback(Actor& hitActor, glm::vec3 position) { InternalHitCallback(hitActor, position); }
    void KillCallback(Actor& deadActor);
    void OnReloadStart();
    void OnReloadEnd();
    void NoWeaponAmmo() { InternalOnNoWeaponAmmo(); }
    void RecalculateStats(bool force);
    void DBG_DumpEffects() const;

    // Death, healing and resurrection.
    void InternalKill(Actor* shooter, DamageOrigin origin, DamageSource source, const std::string& damageTag);
    void KillBy(Actor* killer, DamageOrigin origin, DamageSource source, const std::string& damageTag);
    void NeutralKill();
    void Suicide();
    void Heal(int32_t hp, bool overtime, bool showVFX);
    void HealPoison(int32_t hp);
    void FlushHealthQueues();
    void ClearHealthQueues();
    void SetHealthFraction(float fraction);
    void Resurrect(float timedInvul, float healthFraction);
    void TeleportTo(glm::vec3 position);

    // Aiming.
    void UpdateIK(engine::Animator& animator);

    // Computed properties.
    bool IsAtMaxProgressionID() const;
    int32_t MaxHealth() const { return CurrentStats ? CurrentStats->maxHealth : 0; }
    int32_t FreezeHealthThreshold() const { return MaxHealth() / 4; }
    bool IsOnFire() const { return fireDmgMax > 0 && fireEffectLength > 0; }
    float OnFireMovementMultiplier() const { return IsOnFire() ? 0.7f : 1.0f; }
    bool IsFrozen() const;
    bool Alive() const { return Health > 0; }
    bool IsInPain() const { return painCountdown > 0; }
    bool IsMobile() const;
    bool IsAnimated() const;
    bool IsShielded() const { return shieldHitBlocks > 0; }
    bool HasWeapon() const;
    bool HasTarget() const { return static_cast<bool>(CurrentTarget); }
    bool HasSecondaryTarget() const { return static_cast<bool>(SecondaryTarget); }
    bool HasClearShot() const { return HasTarget() && hasClearShot; }
    bool HasSecondaryClearShot() const { return HasSecondaryTarget() && hasSecondaryClearShot; }
    bool IsTargeted() const { return TargetedCount > 0; }
    bool IsVisible() const;
    glm::vec2 MovementDelta() const { return {moveDelta.x, moveDelta.z}; }
    bool IsMoving() const { return moveDelta.x != 0 || moveDelta.z != 0; }
    bool HasBumpedSideways() const { return (LastCollisionFlags & 1) != 0; }
    int32_t HealthWithQueue() const { return Health + HealingQueue + PoisonQueue; }
    float HealthFraction() const;
    float HealthWithQueueFraction() const;
    virtual float DamageScale() const;
    virtual float AttackSpeedScale() const;
    virtual float ReloadSpeedScale() const;
    float Speed() const {
        // Read through the pointer: the optional's own flag lies three cache lines further on.
        return stats ? stats->speed : SpeedWithoutStatsFlag();
    }
    void SetSpeed(float value) { CurrentStats->speed = value; }
    int32_t RecoveryPerSecond() const { return CurrentStats ? CurrentStats->recoveryPerSecond : 0; }
    bool IsHealing() const { return HealingQueue > 0; }
    bool IsPoisoned() const { return PoisonQueue > 0; }
    bool IsPerformingAction() const { return CurrentAction != nullptr; }
    virtual bool IsPerformingMovementBlockingAction() const;
    virtual bool IsPerformingControlBlockingAction() const;
    bool IsPerformingNativeAttack() const;
    bool CanPerformAction() const;
    bool IsVulnerable() const;
    bool IsTargetable() const;
    bool IsMinion() const { return static_cast<bool>(minionLeader); }
    int32_t MinionCount() const { return static_cast<int32_t>(minions.size()); }
    float FurthestAttackRange() const;
    const glm::vec3& HealthBarPosition() const { return worldSpaceHealthBar; }
    const glm::vec3& GroundPosition() const { return worldSpaceGroundPosition; }
    const std::vector<std::shared_ptr<ActorEffect>>& VisibleEffects() const { return visibleEffects; }
    const std::vector<std::shared_ptr<ActorEffect>>& ActiveEffects() const { return activeEffects; }
    const std::vector<EffectCapability<IAE_ChargeOnStill>>& ChargeOnStillEffects() const {
        return chargeOnStillEffects;
    }
    const std::vector<EffectCapability<IAE_AbilityEffect>>& AbilityEffects() const { return abilityEffects; }
    const std::vector<EffectCapability<IAE_AbilityStats>>& AbilityStatsEffects() const {
        return abilityStats;
    }
    const std::vector<engine::Ref<Actor>>& Minions() const { return minions; }
    engine::Ref<engine::Animator> Animator() const { return modelAnimator; }
    engine::Ref<engine::CharacterController> CharacterController() const { return characterController; }
    engine::Ref<engine::Node> ModelObject() const { return modelObject; }
    engine::Ref<WeaponController> Weapon() const { return weapon; }
    float SoftCurrencyDebt() const { return softCurrencyDebt; }
    bool IsMidair() const { return isMidair; }
    /// Lifts the body off the ground or puts it down, with the animator's falling flag.
    void SetMidair(bool midair);
    Team GetTeam() const { return team; }
    ActorType GetActorType() const { return type; }

    // What the frame update reads and writes of every actor comes first, beside the fields of its
    // base classes, so that a crowd's update brings in a few cache lines of each actor instead of
    // most of its four kilobytes; everything else follows, by topic. The designer-set fields
    // among them are read every frame too.
    int32_t Health = 0;
    engine::Ref<Actor> CurrentTarget;
    engine::Ref<Actor> SecondaryTarget;
    float TargetSpacing = std::numeric_limits<float>::max();
    float SecondaryTargetSpacing = std::numeric_limits<float>::max();
    float SphereRadius = 1;
    int32_t LastCollisionFlags = 0;
    std::shared_ptr<ActorAction> CurrentAction;
    float Lifetime = 0;
    float TimeWithoutDamage = 0;
    glm::vec3 TargetingCenter{0};
    bool IsValidTarget = true;
    bool ExternalStunLock = false;
    bool IsControlAllowed = true;
    bool IsControlBlocked = false;
    bool IsPositionControlledByEffects = false;
    Team team = Team::Good;
    bool mobile = true;
    bool generalTargetable = true;
    bool generalDamagable = true;
    bool invulnerable = false;
    bool inHelicopter = false;
    bool useAimingLayer = true;
    bool shootWhileMoving = true;
    bool useMovementSuccessScaling = true;
    bool hasNativeMeleeAttack = false;
    bool hasNativeRangedAttack = false;
    float nativeMeleeRangeStart = 0.3f;
    float nativeRangedRangeStart = 1;
    float orientationSmoothingFactor = 5;
    float externalOrientationSmoothingFactor = 10;
    float animationParameterMultiplier = 10;
    glm::vec3 healthBarPoint{0};
    glm::vec3 targetingCenterPoint{0};

protected:
    // What the crowd's visibility pass reads and writes, on one line.
    bool visibleOnScreen = false;
    glm::vec3 worldSpaceGroundPosition{0};

public:
    glm::vec4 defaultRim{1, 1, 1, 0.25f};
    engine::Ref<engine::Node> weaponPivot;
    engine::Ref<engine::Node> blobShadowObject;
    /// The ring round the feet that effects flash to show their reach.
    engine::Link<IGroundRing> groundMarker;

protected:
    glm::vec3 worldSpaceHealthBar{0};
    glm::vec3 lastCharacterPosition{0}, lastMovementAttempt{0}, moveDelta{0};
    glm::vec3 forcedOrientation{0};
    glm::vec3 slideMovementVector{0};
    glm::vec3 damageVector{0};
    float movementAnimMultiplier = 1;
    float movementSuccessFactor = 0;
    int32_t movementFailureCount = 0;
    float actionlessTime = 1000;
    float painCountdown = 0, painImmunity = 0, hurtSoundCooldown = 0;
    float timedInvulnerability = 0;
    float resurrectionMoveCooldown = 0;
    float metabolismTimer = 0;
    int32_t damageAccumulator = 0;
    int32_t fireDmgMax = 0, fireDmgMin = 0;
    float fireEffectLength = 0;
    float freezeLength = 0;
    float tooltipDelay = 0;
    float aimingWeight = 0;
    float blobOpacity = 1;
    /// The blob opacity last put on the shadow's material, or -1.
    float shownBlobOpacity = -1;
    float currentOutlineWidth = 0;
    float flashCountdown = 0, flashFadeSpeed = 0;
    float rimAlpha = 0;
    float rimFactor = 0;
    glm::vec4 flashColor{0};
    glm::vec4 rimColor{0};
    /// The rim colour, flash colour and rim factor last written to every living renderer's
    /// material; -1 until the first write.
    struct MaterialCache {
        glm::vec4 rim{-1};
        glm::vec4 flash{-1};
        float rimFactor = -1;
    };
    MaterialCache shownMaterial;
    bool forceOrientation = false, externalForcedOrientation = false, isMidair = false;
    bool previousMoving = false;
    bool usingAbility = false;
    bool effectsAllowActions = true, effectsAllowAnimation = true, effectsAllowMovement = true,
         effectsAllowVulnerability = true;
    bool ragdollStarted = false, ragdollDone = false;
    bool specialMovementBlock = false;
    bool frozenOverride = false;
    bool statsDirty = false;
    bool projectileAnnouncerVisible = false;
    bool viewActivated = false;
    bool animHasMoveX = false, animHasMoveY = false, animHasMoving = false, animHasFalling = false;
    /// The animator has the movement parameter the actor drives each frame (read with the rest).
    bool drivesMoveX = false, drivesMoveY = false, drivesMoving = false;
    int32_t apMoveX = -1, apMoveY = -1, apMoving = -1, apFalling = -1;
    engine::Ref<engine::Animator> modelAnimator;
    engine::Ref<engine::CharacterController> characterController;
    engine::Ref<WeaponController> weapon;
    /// The value of `CurrentStats` once the stats were worked out; it never loses it again.
    const ActorStats* stats = nullptr;
    bool HasParameter(int32_t id) const { return std::ranges::binary_search(validParameters, id); }
    std::vector<std::shared_ptr<ActorEffect>> perFrameEffects, movementControlEffects;
    std::vector<EffectCapability<IAE_VulnerabilityControl>> vulnerabilityControl;
    std::vector<EffectCapability<IAE_GlowControl>> glowControl;
    std::vector<engine::Ref<Actor>> minions;
    std::deque<std::shared_ptr<ActorAction>> actionQueue;

public:
    // Plain run-time values that others read and write.
    /// Its first line (health and speed) ends the hot fields; the rest is read now and then.
    std::optional<ActorStats> CurrentStats;
    int32_t ID = 0;
    engine::Ref<CrowdControl> Crowd;
    float TimeSpentInCurrentTile = 0;
    int32_t MinimumProgressionID = -1;
    int32_t MaximumProgressionID = -1;
    int32_t TargetedCount = 0;
    bool CanChargeEffects = true;
    int32_t HealingQueue = 0;
    int32_t PoisonQueue = 0;
    /// The view's bar over the actor, while one is attached.
    engine::Ref<PoolableComponent> AttachedHealthBar;
    int32_t PreCalculationHealth = 0;
    int32_t PreCalculationMaxHealth = 0;
    float PreCalculationHealthPercentage = 0;
    std::string BaseTag;
    engine::Ref<Actor> LastAttacker;
    engine::Ref<Actor> LastPlayerAttacker;
    bool IsPerformingAbility = false;

    // Designer-set fields of the template.
    std::string uniqueTag;
    ActorType type = ActorType::Player;
    ActorSize sizeClass = ActorSize::Tiny;
    std::string uiName = "Unknown";
    std::string locNameOverride;
    float targetImportance = 1;
    float resurrectionBlockTime = 1.2f;
    bool outlineTargets = false;
    bool instantDestroyable = true;
    float sphereRadius = 0;
    float slidingMultiplier = 1;
    float explodeThreshold = 0.3f;
    ActorStats baseStats;

    float overallDifficultyInfluence = 1;
    float healthDifficultyInfluence = 1;
    float damageDifficultyInfluence = 1;
    float attackSpeedDifficultyInfluence = 0;
    float projectileSpeedDifficultyInfluence = 0;
    float movementSpeedDifficultyInfluence = 0;

    std::shared_ptr<engine::Template> startingWeapon;
    int32_t startingWeaponLevel = 0;
    /// Effects whose pools are made when the actor wakes, so that a fight makes none.
    std::vector<std::shared_ptr<engine::Template>> prewarmedEffects;
    engine::Ref<engine::Node> weaponsContainer;
    engine::Ref<engine::Node> wpHandIdle;
    int32_t meleeAttackLayer = 0;
    std::vector<std::string> animMeleeAttack;
    int32_t throwAttackLayer = 0;
    std::vector<std::string> animThrowAttack;

    NativeAttack nativeMelee;
    float nativeMeleeRangeComplete = 0.5f;
    float nativeMeleeAdjustmentSpeed = 0;
    float nativeMeleeSplashRadius = 0;
    float nativeMeleeScreenShake = 0;

    NativeAttack nativeRanged;
    float nativeRangedProjectileSpeed = 5;
    glm::vec3 nativeRangedProjectilePoint{0};
    bool nativeProjectileAimAtFeet = false;
    float nativeProjectileOvershot = 0;
    /// What the native ranged attack fires.
    std::shared_ptr<ProjectileDescriptor> nativeRangedProjectile;

    std::vector<engine::Ref<engine::Collider>> additionalColliders;
    engine::Ref<engine::Node> leftHand, rightHand, head, backpack, belt, leftLeg, rightLeg,
        specialAttachment1, specialAttachment2;
    std::string animMoveX = "MoveSideways";
    std::string animMoveY = "MoveForward";
    std::string animMoving = "Moving";
    std::string animIdle = "Idle";
    std::string animAimIdle = "AimIdle";
    std::string animIdleStateName = "Idle";
    std::string animDeadStateName = "Dead";
    std::string animDeadPrefix;
    std::string animInterruptTrigger = "Interrupt";
    std::string animAttackSpeed;
    /// The animator's flag for a body off the ground; none when empty.
    std::string animFalling;
    std::string animPainPrefix = "Pain";
    int32_t animPainCount = 0;
    float lookAtHeight = 1.5f;
    float healthBarMultiplier = 1;
    float maxFreezeTime = 5;

    engine::Ref<engine::ParticleSystem> onFireEffect, healingEffect, shieldEffect, shieldBreakEffect;
    std::vector<glm::vec4> fireColors{{1, 0.5f, 0.2f, 1}, {1, 1, 0.2f, 1}};
    glm::vec4 hurtFlash{1, 1, 1, 0.5f};
    bool gibsOnExplode = true;
    std::vector<engine::Ref<engine::FallingBody>> ragdollBodies;
    std::vector<engine::Ref<engine::Collider>> ragdollColliders;
    engine::Ref<engine::MeshRenderer> projectileAnnouncer;
    engine::Ref<engine::MeshRenderer> silhouetteRenderer;
    SoundEffect hurtSounds;
    SoundEffect deathSounds;
    std::vector<engine::Ref<engine::Component>> RelatedComponents;
    int32_t stepAbility = 0;
    /// Written by the player's controller.
    glm::vec3 abilityDirection{0};

protected:
    void InternalAwake() override;
    void InternalDestroy() override;
    void InternalUpdate() override;
    void OnDisable() override;

    virtual bool SpecialTargeting() const { return false; }
    virtual bool CanBeInterrupted() const { return true; }
    virtual bool InternalTargetable() const { return true; }
    virtual void InternalHitCallback(Actor& hitActor, glm::vec3 position) {}
    virtual void InternalKillCallback(Actor& deadActor) {}
    virtual void InternalOnReload() {}
    virtual void InternalOnNoWeaponAmmo() {}
    virtual void UpdateAnimatorStats() {}
    virtual void PostStatsCalculation() {}
    virtual void ResetToBaseStats();
    virtual void HandleHit(glm::vec3 position, glm::vec3 direction, Actor* shooter, Actor* target,
                           int32_t damage, DamageType type, DamageSource source, DamageOrigin origin);
    virtual void HandleDeath();
    virtual int32_t PostprocessDamage(int32_t pts, Actor* shooter, Actor* target, Team damageTeam,
                                      bool isCritical, DamageSource source, DamageOrigin origin,
                                      const std::string& damageTag) {
        return pts;
    }
    virtual void PainInterruption() {}
    virtual void InternalResurrect() {}

    void SetUpDifficulty();
    void SetUpSphereRadius();
    void SetUpModel();
    /// Reads the model animator's parameters and the ids of the names the actor drives; again
    /// whenever the model's animator changes (a skin put on).
    void CheckAnimationState();
    void UpdateRim(float dt);
    void UpdateFlashOutlineAnnouncer();
    void UpdateSliding(float dt);
    void UpdateCurrentAction();
    void UpdateMetabolism();
    void UpdatePerFrameEffects();
    void UpdateEffectGates();
    void UpdateBurning(float dt);
    void UpdateLiving(float dt);
    void EnableAnimatorIfAnimated();
    /// Keeps an actor from coming to rest on top of another one.
    void OnControllerHit(const engine::ControllerHit& hit);
    void RemoveBody();

    float SpeedWithoutStatsFlag() const;
    /// The run this actor fights in, when it stands in a playing scene.
    PlaySession* RunSession() const;
    /// Adds one to a statistics counter of the run's account.
    void CountInAccount(const std::string& tag) const;
    bool FreeToAct() const;
    bool PerformNativeAttack(bool userInitiated, bool has, const std::shared_ptr<ActorAction>& native,
                             const NativeAttack& attack, int32_t& combo);
    bool PassesDamageGate(Actor* shooter, Team damageTeam, DamageSource source, glm::vec3 point);
    void RecordHit(glm::vec3 point, glm::vec3 direction, int32_t dealt, float pushForce);
    void PresentHit(glm::vec3 point, int32_t dealt, bool isCritical);
    void Ignite(int32_t damage, Actor* shooter, Team damageTeam, DamageSource source);
    void Chill(int32_t damage, Actor* shooter);
    void Depart(DamageSource source);

    void PlayDeathAnimation();
    void AnimatorDeath();
    /// Starts the ragdoll with a push at that point.
    void DoStuff(glm::vec3 point, glm::vec3 force, float explosionBoost);

    // Run-time state, by the step that works it.
    std::string localizedName;

    std::deque<float> actionScaleQueue;
    std::shared_ptr<ActorAction> lastPerformedAction;

    std::vector<std::shared_ptr<ActorEffect>> activeEffects, damageEffects, deathEffects, killCallbackEffects,
        perkEffects, statsEffects, reloadEffects, visibleEffects;
    std::vector<EffectCapability<IAE_HitCallback>> hitCallbackEffects;
    std::vector<EffectCapability<IAE_TargetControl>> targetControlEffects;
    std::vector<EffectCapability<IAE_ViewStateControl>> viewStateEffects;
    std::vector<EffectCapability<IAE_ChargeOnStill>> chargeOnStillEffects;
    std::vector<EffectCapability<IAE_AbilityEffect>> abilityEffects;
    std::vector<EffectCapability<IAE_AbilityStats>> abilityStats;
    std::vector<EffectCapability<IAE_MagazinePosition>> magazineEffect;

    engine::Ref<Actor> actorFreezer, actorIgniter;
    float fireCooldown = 0;
    float fireInterval = 0.5f;
    Team lastFireTeam = Team::Neutral;
    bool wasIgnited = false;
    int32_t iceDamageCumulative = 0;
    bool invisibleInvulnerability = false;
    int32_t shieldHitBlocks = 0;
    float damageAccumReset = 0.1f;
    glm::vec3 lastDamageDirection{0}, lastDamagePoint{0};
    bool hasExploded = false;
    bool metabolismEven = false;
    DamageBlock reflectionBlock;
    /// The native melee block as the template set it, before any effect scaled it.
    std::optional<DamageBlock> authoredMeleeDamage;

    float diff_attackSpeedScale = 1, diff_damageScale = 1, diff_maxHealthScale = 1,
          diff_movementSpeedScale = 1, diff_projectileSpeedScale = 1;

    std::optional<std::vector<int32_t>> apDeadStates;
    /// The model animator's parameter ids, sorted: looked up when the actor's animations are set up.
    std::vector<int32_t> validParameters;
    /// Read only when the look changes (`UpdateMaterials`).
    std::vector<engine::Ref<engine::MeshRenderer>> renderers;
    bool animHasAimIdle = false, animHasAttackSpeed = false, animHasDead = false, animHasIdle = false,
         animHasInterrupt = false;
    int32_t apAimIdle = -1, apAttackSpeed = -1, apDead = -1, apIdle = -1, apInterrupt = -1;

    int32_t announcerFrames = 0;
    float originalBlobAlpha = 1;
    bool previouslyVisible = true;
    float lastCameraDistance = std::numeric_limits<float>::max();
    glm::vec4 silhouetteBaseColor{0, 0, 0, 1}, silhouetteCurrentColor{0, 0, 0, 1};
    std::string speech;

    engine::Subscription controllerHits;
    float slideSlowdownTick = 0.1f;
    glm::vec3 modelNominalPosition{0};
    engine::Ref<engine::Node> modelObject, modelRoot;

    std::shared_ptr<ActorAction> natUnarmedMelee, natUnarmedRanged, natWeaponFire;
    int32_t natUnarmedMeleeCombo = 0, natUnarmedRangedCombo = 0;
    bool hasClearShot = false, hasSecondaryClearShot = false, isUsingSecondaryTarget = false;
    int32_t weaponLevel = 1;
    float softCurrencyDebt = 0;
    engine::Ref<Actor> minionLeader;
    float randomOffset = 0;

    friend class ActorAction;
    friend class ActorEffect;
};

}  // namespace game

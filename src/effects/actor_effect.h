#pragma once
#include "actors/core/damage.h"
#include "core/hash_list.h"
#include "engine/content/asset.h"
#include "engine/scene/object.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Collider;
class ImpulseDefinition;
template <typename T>
class TypeInfo;
}  // namespace engine

namespace game {

class Actor;
class EquipmentItem;
class EquipmentTrait;
class GameManager;
class WeaponController;
struct AbilityStats;

/// An equipment item at a level, whose stat list an effect adds its rows to.
using EquipmentLevel = LevelOf<std::shared_ptr<EquipmentItem>>;

/// One lasting change to an actor: a perk, an equipment bonus, a powerup's work, a stun or a
/// slow on an enemy, an aura. The asset is never changed in play: `Actor::ApplyEffect` runs a copy
/// of it on one actor, its owner, which files the copy by the capabilities (`IAE_...`) its class
/// implements and calls it at fixed moments until it stops.
class ActorEffect : public engine::Asset {
public:
    static void Describe(engine::TypeInfo<ActorEffect>& type);

    /// Binds the copy to its owner and runs the start hook, which may stop it again at once.
    void StartEffect(const engine::Ref<GameManager>& gmgr, Actor* owner, bool firstTime,
                     float durationOverride, Actor* source, glm::vec3 incomingDirection);
    /// One frame: a timed effect counts down and stops at 0 without running its hook that frame.
    void Update();
    /// Runs the stop hook, clears `IsActive` and leaves the owner's lists.
    void StopEffect();
    void CancelEffect() { StopEffect(); }
    void OverrideDuration(float time);

    /// A new copy with `Scale(percentage)` applied; this one is left alone.
    std::shared_ptr<ActorEffect> GetScaled(float percentage) const;
    /// A plain copy of this asset, ready to start.
    std::shared_ptr<ActorEffect> Copy() const;

    /// Multiplies the effect's strength; 1 leaves it as it is.
    virtual void Scale(float percentage) = 0;
    virtual std::string GenerateInfoText() = 0;
    /// Adds the effect's rows to an equipment item's traits at that strength and the next.
    virtual void GatherTraits(const EquipmentLevel& equipment,
                              std::vector<std::shared_ptr<EquipmentTrait>>& traits, float scale,
                              float nextScale) = 0;
    /// Other's priority minus this one's: higher priorities sort first.
    virtual int32_t CompareTo(const ActorEffect& other) const { return other.Priority - Priority; }

    const std::string& Info();
    void RegenerateInfoText() { infoText = GenerateInfoText(); }
    bool IsTimed() const { return Duration > 0; }
    std::string LocName() const;

    std::string LocNameKey;
    std::string Tag;
    bool StopOnDeath = false;
    int32_t Priority = 0;
    float DefaultDuration = 0;
    bool IsPerk = false;
    bool IsUserVisible = false;
    std::string Icon;
    bool SpinIcon = false;
    std::shared_ptr<engine::ImpulseDefinition> cameraShakeDefinition;

    // The running copy's state.
    float Duration = 0;
    float TimeRemaining = 0;
    bool IsActive = false;
    engine::Ref<Actor> Owner;
    engine::Ref<Actor> SourceActor;
    glm::vec3 IncomingDirection{0};
    engine::Ref<GameManager> GMgr;
    bool IsFirstTime = false;
    int32_t LevelIterations = 1;

protected:
    virtual void InternalStartEffect() {}
    virtual void InternalStopEffect() {}
    virtual void InternalUpdate() {}

    std::string infoText;
};

/// Every effect asset by its unique tag.
class ActorEffectIndex : public engine::Asset {
public:
    static void Describe(engine::TypeInfo<ActorEffectIndex>& type);
    /// The index of the game's content ("data/actor-effects"), loaded on first use.
    static ActorEffectIndex& Instance();

    /// The asset with that tag, or null. A repeated tag is reported and the first one kept.
    std::shared_ptr<ActorEffect> GetEffect(std::string_view tag);
    void CreateMap();

    std::vector<std::shared_ptr<ActorEffect>> ActorEffects;

private:
    bool mapBuilt = false;
    std::vector<std::pair<std::string, std::shared_ptr<ActorEffect>>> map;
};

// The capabilities by which an owner files its effects. Each is asked only through the owner's
// list of that capability.

/// Changes the owner's current stats during each recalculation.
class IAE_Stats {
public:
    virtual ~IAE_Stats() = default;
    virtual void OnStatsCalculation() = 0;
};

/// Ticked every frame (timed effects are ticked without it).
class IAE_PerFrame {
public:
    virtual ~IAE_PerFrame() = default;
};

/// Asked every frame what the owner may do; actions that steer their performer answer it too.
class IAE_MovementControl {
public:
    virtual ~IAE_MovementControl() = default;
    virtual bool IsMovementOverridden() = 0;
    virtual bool CanMove() = 0;
    virtual bool CanPerformActions() = 0;
    virtual bool CanAnimate() = 0;
};

/// Moves its performer itself (asked of the current action only).
class IAE_PositionControl {
public:
    virtual ~IAE_PositionControl() = default;
};

class IAE_VulnerabilityControl {
public:
    virtual ~IAE_VulnerabilityControl() = default;
    virtual bool IsVulnerable() = 0;
};

/// Tints the owner: a colour with alpha above 0 wins the rim, with its rim factor.
class IAE_GlowControl {
public:
    virtual ~IAE_GlowControl() = default;
    virtual glm::vec4 GetGlowContribution(float stageTime, float& rimFactor) = 0;
};

/// Any false answer keeps the owner's current target.
class IAE_TargetControl {
public:
    virtual ~IAE_TargetControl() = default;
    virtual bool CanChangeTarget() = 0;
    virtual bool CanTarget() = 0;
};

/// Told of each hit of the owner's shots and swings before their damage lands.
class IAE_HitCallback {
public:
    virtual ~IAE_HitCallback() = default;
    virtual void OnActorHitCallback(Actor& hitActor, glm::vec3 position, glm::vec3 direction) = 0;
    virtual void OnEnvironmentHitCallback(engine::Collider* environment, glm::vec3 position,
                                          glm::vec3 direction) = 0;
    virtual bool IsApplicable(WeaponController* weapon) = 0;
};

class IAE_KillCallback {
public:
    virtual ~IAE_KillCallback() = default;
    virtual void OnActorKillCallback(Actor& deadActor) = 0;
};

class IAE_OnReload {
public:
    virtual ~IAE_OnReload() = default;
    virtual void OnReload(bool startOfReload) = 0;
};

/// Multiplies a shot's damage by where it sits in the magazine.
class IAE_MagazinePosition {
public:
    virtual ~IAE_MagazinePosition() = default;
    virtual bool MagPositionCheck(int32_t bulletIndex, int32_t magazineSize) = 0;
    virtual float DamageMultiplier() = 0;
};

class IAE_ChargeOnStill {
public:
    virtual ~IAE_ChargeOnStill() = default;
    virtual void ChangeCharge(bool charging) = 0;
    virtual float ChargePercent() = 0;
    virtual float DelayPercent() = 0;
};

/// Belongs to one weapon from a level on, as a weapon's own perk does: the weapon lists the perks
/// whose effect names it.
class IAE_WeaponSpecific {
public:
    virtual ~IAE_WeaponSpecific() = default;
    virtual bool IsSpecificFor(const std::string& weaponTag, int32_t weaponLevel) const = 0;
};

/// Works on ability hits: on the ability's user (`Player`) or on each enemy it reaches (`Zombie`).
class IAE_AbilityEffect {
public:
    enum class EffectTarget : int32_t { Player = 0, Zombie = 1 };
    virtual ~IAE_AbilityEffect() = default;
    virtual EffectTarget Target() = 0;
    virtual void TriggerEffect(Actor& target) = 0;
};

class IAE_AbilityStats {
public:
    virtual ~IAE_AbilityStats() = default;
    virtual AbilityStats AbilityStatsModifier() = 0;
};

/// Told when the owner's view is shown or hidden.
class IAE_ViewStateControl {
public:
    virtual ~IAE_ViewStateControl() = default;
    virtual void OnActorViewActivated() = 0;
    virtual void OnActorViewDeactivated() = 0;
    virtual void OnStageCleared() = 0;
};

/// Filed by the owner; nothing asks it yet.
class IAE_DamageReceivied {
public:
    virtual ~IAE_DamageReceivied() = default;
    virtual void OnDamageReceived(glm::vec3 point, Actor* shooter, Team damageTeam, int32_t& pts,
                                  DamageType& type, DamageSource source, bool& cancelProcessing) = 0;
};

/// Filed by the owner; nothing asks it yet.
class IAE_OnDeath {
public:
    virtual ~IAE_OnDeath() = default;
    virtual void OnDeath(bool& cancelDeath) = 0;
};

class IAE_Drone {
public:
    virtual ~IAE_Drone() = default;
};

}  // namespace game

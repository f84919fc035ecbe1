#pragma once
#include "flow/feedback/sound_effect.h"
#include "player/props/actor_prop.h"
#include "player/weapons/weapon_stats.h"

#include <array>
#include <memory>
#include <optional>

namespace engine {
class ParticleSystem;
}

namespace game {

class ActorEffect;
class BulletHell;
class ProjectileDescriptor;

/// A gun on a stand that fights for whoever put it down: it picks the nearest enemy in its
/// radius (weighed by how much that enemy matters), turns to it and fires level shots at it. Its
/// weapon stats grow with the item level it is given and with its owner's damage and attack speed.
class GunTurretProp : public ActorProp {
public:
    static void Describe(engine::TypeInfo<GunTurretProp>& type);

    void RecalculateStats();
    /// The best target within `range` of the prop, or none.
    Actor* FindTarget(int32_t queries, float range);
    /// A new target costs at least 0.2 s before the next shot.
    void SetTarget(Actor* newTarget);
    virtual void Shoot(Actor* shooter, glm::vec3 targetPoint, Actor* targetActor, BulletHell* bulletHell);
    void StartEffectApplication() { RecalculateStats(); }
    void EndEffectApplication() {}

    void CustomSpawn() override { RecalculateStats(); }
    void CustomActivate() override;
    void CustomDeactivate() override;
    void ScaleToLevel(int32_t newLevel) override;
    void ScaleToMultiplier(float multiplier) override;

    /// The base stats leveled to `atLevel`, clamped to 0..maxLevel, without the owner's scaling.
    WeaponStats StatsAt(int32_t atLevel) const;
    const WeaponStats& CurrentStats() const;
    bool CanShoot() const { return IsRunning && recoilPhase <= 0 && cooldown <= 0; }
    bool HasTarget() const { return static_cast<bool>(currentTarget); }
    Actor* CurrentTarget() const { return currentTarget.Get(); }
    int32_t Level() const { return level; }
    float Cooldown() const { return cooldown; }
    float RecoilTime() const { return recoilTimeWeight * CurrentStats().FireInterval(); }
    float CooldownMin() const { return cooldownMinWeight * CurrentStats().FireInterval(); }
    float CooldownMax() const { return cooldownMaxWeight * CurrentStats().FireInterval(); }

    engine::Ref<engine::Node> mainModel;
    engine::Ref<engine::Node> muzzleFlash;
    engine::Ref<engine::ParticleSystem> shellEjection;
    std::shared_ptr<ProjectileDescriptor> projectileDescriptor;
    float targetingRadius = 10;
    engine::Ref<engine::Node> radiusMarker;
    bool autoShoot = true;
    float recoilTimeWeight = 0;
    float cooldownMinWeight = 1, cooldownMaxWeight = 1;
    engine::Ref<engine::Node> bulletTip;
    int32_t muzzleFlashFrames = 2;
    WeaponStats baseStats;
    WeaponStatsLeveling statsLevelIncrement;
    int32_t maxLevel = 20;
    float turnSpeed = 100;
    SoundGroup shotSounds;

protected:
    void InternalAwake() override;
    void InternalUpdate() override;
    /// The muzzle and the recoil and cooldown clocks.
    void UpdateFireCycle();
    /// The recoil and cooldown clocks alone.
    void UpdateClocks();
    /// Keeps, drops or replaces the target; distances from `from`.
    void UpdateTargeting(glm::vec3 from, float searchRadius);
    /// Turns the main model towards `direction` by `factor`.
    void TurnTowards(glm::vec3 direction, float factor);
    glm::vec3 MuzzlePosition() const;
    /// Fires the stats' projectiles along `aim` (of length 1), spread, then the shot's sound,
    /// flash, shell and cooldown.
    void FireVolley(Actor* shooter, glm::vec3 muzzle, glm::vec3 aim, glm::vec3 gravity,
                    BulletHell* bulletHell);
    void AfterShot(glm::vec3 muzzle);
    static glm::vec3 Unit(glm::vec3 vector);

    std::array<std::shared_ptr<ActorEffect>, 4> callbacks;
    float cooldown = 0;
    engine::Ref<Actor> currentTarget;
    float internalScale = 1;
    int32_t level = 0;
    int32_t muzzleCountdown = 0;
    float recoilPhase = 0;
    std::optional<WeaponStats> currentStats;
    /// Where the scan is centred; the drone scans at its ground point.
    virtual glm::vec3 ScanCentre() const;

    /// The spawner's strength multiplier that the damage is scaled by.
    virtual float StrengthMultiplier() const { return internalScale; }

private:
    std::array<engine::Ref<Actor>, 16> targetsCache;
    std::array<engine::Ref<Actor>, 16> targetCandidates;
    std::array<glm::vec3, 16> targetPositions{};
};

}  // namespace game

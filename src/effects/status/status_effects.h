#pragma once
#include "actors/core/actor.h"
#include "actors/core/damage.h"
#include "effects/actor_effect.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

namespace game {

class ProjectileDescriptor;
class ZombieController;

/// Holds its owner where it stands: no steps, no attacks, for its duration.
class StunEffect : public ActorEffect, public IAE_MovementControl {
public:
    static void Describe(engine::TypeInfo<StunEffect>& type);
    bool IsMovementOverridden() override { return IsActive; }
    bool CanMove() override { return !IsActive; }
    bool CanPerformActions() override { return !IsActive; }
    bool CanAnimate() override { return true; }
    void Scale(float) override {}
    std::string GenerateInfoText() override;
    void GatherTraits(const EquipmentLevel&, std::vector<std::shared_ptr<EquipmentTrait>>&, float,
                      float) override {}

protected:
    void InternalStartEffect() override;
};

/// Makes a zombie back away from its target instead of attacking it.
class FearEffect : public ActorEffect, public IAE_MovementControl {
public:
    static void Describe(engine::TypeInfo<FearEffect>& type);
    bool IsMovementOverridden() override { return false; }
    bool CanMove() override { return true; }
    bool CanPerformActions() override { return !started; }
    bool CanAnimate() override { return true; }
    void Scale(float) override {}
    std::string GenerateInfoText() override;
    void GatherTraits(const EquipmentLevel&, std::vector<std::shared_ptr<EquipmentTrait>>&, float,
                      float) override {}

    float runAwayRange = 6;

protected:
    void InternalStartEffect() override;
    void InternalStopEffect() override;

private:
    bool started = false;
    engine::Ref<ZombieController> zombie;
};

/// Divides the owner's movement speed by one plus its multiplier.
class SlowEffect : public ActorEffect, public IAE_Stats {
public:
    static void Describe(engine::TypeInfo<SlowEffect>& type);
    void OnStatsCalculation() override;
    void Scale(float percentage) override { multiplier *= percentage; }
    std::string GenerateInfoText() override;
    void GatherTraits(const EquipmentLevel& equipment, std::vector<std::shared_ptr<EquipmentTrait>>& traits,
                      float scale, float nextScale) override;

    float multiplier = 0;
};

/// Makes whoever applied it the owner's target, and keeps it so while the taunt lasts.
class TauntedEffect : public ActorEffect, public IAE_TargetControl {
public:
    static void Describe(engine::TypeInfo<TauntedEffect>& type);
    bool CanChangeTarget() override { return !(taunted && IsActive); }
    bool CanTarget() override { return true; }
    void Scale(float) override {}
    std::string GenerateInfoText() override;
    void GatherTraits(const EquipmentLevel&, std::vector<std::shared_ptr<EquipmentTrait>>&, float,
                      float) override {}

protected:
    void InternalStartEffect() override;

private:
    bool taunted = false;
};

/// Turns an enemy to the side of whoever applied it while it lasts.
class TeamSwitchEffect : public ActorEffect, public IAE_GlowControl, public IAE_ViewStateControl {
public:
    static void Describe(engine::TypeInfo<TeamSwitchEffect>& type);
    glm::vec4 GetGlowContribution(float stageTime, float& rimFactor) override;
    void OnActorViewActivated() override {}
    void OnActorViewDeactivated() override;
    void OnStageCleared() override {}
    void Scale(float) override {}
    std::string GenerateInfoText() override { return "Converts enemy to be friendly"; }
    void GatherTraits(const EquipmentLevel&, std::vector<std::shared_ptr<EquipmentTrait>>&, float,
                      float) override {}
    bool Converted() const { return converted; }

    glm::vec4 auraColor{1, 1, 1, 0};
    bool enableRallying = false;
    float moveRange = 5;
    float teleportRange = 10;

protected:
    void InternalStartEffect() override;
    void InternalStopEffect() override;

private:
    Team originalTeam = Team::Bad;
    bool converted = false;
    bool rallying = false;
    /// A converted zombie's rewards, held back while it fights on the other side.
    int32_t heldXP = 0, heldWeaponXP = 0;
};

/// Gives a zombie a spit attack that it uses standing still, for good.
class SpitterEffect : public ActorEffect {
public:
    static void Describe(engine::TypeInfo<SpitterEffect>& type);
    void Scale(float percentage) override { damage.Scale(percentage); }
    std::string GenerateInfoText() override;
    void GatherTraits(const EquipmentLevel&, std::vector<std::shared_ptr<EquipmentTrait>>&, float,
                      float) override {}

    DamageBlock damage;
    std::shared_ptr<ProjectileDescriptor> projectile;
    float projectileSpeed = 7;
    float rangeMin = 7;
    bool setOriginPoint = false;
    ActorAttachmentMarker originMarker = ActorAttachmentMarker::LeftHand;

protected:
    void InternalStartEffect() override;
};

/// Nothing hurts the owner while it lasts; it pulses white as it runs out.
class InvulnerabilityEffect : public ActorEffect, public IAE_VulnerabilityControl, public IAE_GlowControl {
public:
    static void Describe(engine::TypeInfo<InvulnerabilityEffect>& type);
    bool IsVulnerable() override { return !IsActive; }
    glm::vec4 GetGlowContribution(float stageTime, float& rimFactor) override;
    void Scale(float) override {}
    std::string GenerateInfoText() override;
    void GatherTraits(const EquipmentLevel& equipment, std::vector<std::shared_ptr<EquipmentTrait>>& traits,
                      float scale, float nextScale) override;
};

/// A shield of one block that comes back at random intervals.
class ShieldEffect : public ActorEffect, public IAE_PerFrame {
public:
    static void Describe(engine::TypeInfo<ShieldEffect>& type);
    void Scale(float percentage) override;
    std::string GenerateInfoText() override;
    void GatherTraits(const EquipmentLevel&, std::vector<std::shared_ptr<EquipmentTrait>>&, float,
                      float) override {}
    float Phase() const;
    float RefreshTime() const;

    int32_t hitBlocks = 1;
    bool scaleTimer = true;
    float periodMin = 20, periodMax = 20;

protected:
    void InternalStartEffect() override;
    void InternalUpdate() override;

private:
    /// The renewal timer of one owner, shared by the shields it carries.
    struct Timer {
        float phase = 0;
        float refreshTime = 0;
    };
    void RollRefresh(Timer& timer) const;
    std::shared_ptr<Timer> timer;
};

}  // namespace game

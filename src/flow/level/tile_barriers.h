#pragma once
#include "actors/core/damage.h"
#include "engine/base/curve.h"
#include "engine/physics/collider.h"
#include "flow/manager/world_component.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class AudioClip;
class AudioSource;
class Node;
class ParticleSystem;
class Routine;
}  // namespace engine

namespace game {

class LevelTile;
class ProjectileDescriptor;
class TileDoorController;

/// A rail that closes one side of a tile: it rises out of the ground and sinks back, raising dust.
/// Lowered (and hidden) until its tile raises it.
class TileBarrier : public WorldComponent {
public:
    static void Describe(engine::TypeInfo<TileBarrier>& type);
    TileBarrier();
    bool SingleInstance() const override { return false; }

    void Raise();
    void Lower();
    bool IsRaised() const { return raised; }

    engine::Ref<engine::Node> RailObject;
    glm::vec3 DownPosition{0, -5, 0};
    bool DisableWhenLowered = true;
    engine::Curve RaiseAnimation;
    float RaiseTime = 0.5f;
    engine::Curve LowerAnimation;
    float LowerTime = 1;
    engine::Ref<engine::ParticleSystem> DustParticles;
    std::shared_ptr<engine::AudioClip> RaiseSound, LowerSound;

protected:
    void InternalAwake() override;

private:
    engine::Routine MoveRail(glm::vec3 to, float time, const engine::Curve* curve, bool hideAtEnd);
    void PlaySound(const std::shared_ptr<engine::AudioClip>& clip) const;
    void RestartDust() const;

    bool raised = false;
};

/// Shuts the player in: stepping onto the tile raises all its barriers, and they sink again once
/// the tile holds no zombie (after three seconds at least) or the player leaves. A hub keeps its
/// barriers down.
class BarrierTrapEvent : public WorldComponent, public engine::TriggerListener {
public:
    static void Describe(engine::TypeInfo<BarrierTrapEvent>& type);
    bool SingleInstance() const override { return false; }
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    bool BarriersRaised() const { return barriersRaised; }
    bool PlayerIn() const { return playerIn; }

protected:
    void InternalUpdate() override;

private:
    void SetBarriers(bool raise);

    bool barriersRaised = false;
    bool playerIn = false;
    float minimalCooldown = 0;
};

/// Keeps the doors of a safe tile shut toward neighbouring tiles that still hold zombies, and
/// optionally toward the way back while there is a way on. The doors are listed north, south,
/// west, east.
class SafeTileGuards : public WorldComponent {
public:
    static void Describe(engine::TypeInfo<SafeTileGuards>& type);
    bool SingleInstance() const override { return false; }

    std::vector<engine::Ref<TileDoorController>> doors;
    bool preventBacktracking = true;

    bool IsConnected(int direction) const { return connections[static_cast<size_t>(direction)]; }
    bool IsLocked(int direction) const { return locked[static_cast<size_t>(direction)]; }
    int32_t ConnectionCount() const { return connectionCount; }

protected:
    void InternalAwake() override;
    void InternalUpdate() override;

private:
    std::array<LevelTile*, 4> neighbors{};
    std::array<bool, 4> connections{}, backwards{}, locked{};
    int32_t connectionCount = 0;
    int32_t nonBackwardsCount = 0;
};

/// A spinning turret of the scenery that fires volleys in four directions at whoever stands in
/// the way.
class AutoTurret : public WorldComponent {
public:
    static void Describe(engine::TypeInfo<AutoTurret>& type);
    bool SingleInstance() const override { return false; }

    std::string uniqueTag;
    engine::Ref<engine::Node> projectileOrigin;
    DamageBlock damage;
    std::shared_ptr<ProjectileDescriptor> projectileDescriptor;
    glm::vec3 gravity{0};
    float piercingChance = 0;
    bool bounce = false;
    bool firingEnabled = true;
    float firingSpeedMultiplier = 1;
    float cooldownMin = 1, cooldownMax = 2;
    float speedMin = 8, speedMax = 10;
    bool spinningEnabled = true;
    engine::Ref<engine::Node> spinnerObject;
    float spinSpeed = 20;
    glm::vec3 spinAxis{0, 0, 1};
    engine::Ref<engine::AudioSource> soundSource;
    Team team = Team::Neutral;

    /// Fires one volley now.
    void Volley();
    const DamageBlock* ScaledDamage() const { return scaledDamage ? &*scaledDamage : nullptr; }

protected:
    void InternalAwake() override;
    void InternalUpdate() override;

private:
    float cooldown = 0;
    std::optional<DamageBlock> scaledDamage;
};

}  // namespace game

/*
 * Declares effects that an actor carries: pulses of projectiles, lightning, auras that pass on
 * another effect, coin drops, acid spills and slides. Public fields hold the settings, which Scale
 * adjusts by a factor, and private fields hold the state of a running effect. The second base
 * class decides how an effect gets its turn: the per-frame ones work from InternalUpdate after
 * InternalStartEffect, the coin drop waits for OnDeath, and the slide also answers questions about
 * what its owner may do.
 */
#pragma once
#include "actors/core/damage.h"
#include "effects/actor_effect.h"

#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
// Forward declarations are enough because these types appear here only inside shared pointers;
// code that creates or reads one needs its full definition.
class AudioClip;
class Template;
}  // namespace engine

namespace game {

class ProjectileDescriptor;

/// A ring of projectiles out of its owner every few seconds while it fights.
class PulserEffect : public ActorEffect, public IAE_PerFrame {
public:
    static void Describe(engine::TypeInfo<PulserEffect>& type);
    // Hands the factor to the damage block alone: projectile count, speed and timeout keep their
    // values.
    void Scale(float percentage) override { damage.Scale(percentage); }
    std::string GenerateInfoText() override;
    void GatherTraits(const EquipmentLevel&, std::vector<std::shared_ptr<EquipmentTrait>>&, float,
                      float) override;

    std::string damageTag;
    DamageBlock damage;
    std::shared_ptr<ProjectileDescriptor> projectile;
    float projectileSpeed = 7;
    float timeout = 2;
    int32_t projectileCount = 8;
    float originHeight = 0.5f;

protected:
    void InternalStartEffect() override;
    void InternalUpdate() override;

private:
    float cooldown = 0;
    // Kept apart from `damage`, the setting that Scale changes, so a run can hold its own figures
    // without altering the setting.
    DamageBlock scaledDamage;
};

/// Lightning from its owner to an actor nearby, now and then.
class ZapperEffect : public ActorEffect, public IAE_PerFrame {
public:
    // Fixes the length of `sphereCheck`, so a scan into that buffer can hold no more than 8
    // actors.
    static constexpr std::size_t ScanSize = 8;
    static void Describe(engine::TypeInfo<ZapperEffect>& type);
    void Scale(float percentage) override;
    std::string GenerateInfoText() override;
    // The empty body means a zapper adds no rows to the equipment item that grants it.
    void GatherTraits(const EquipmentLevel&, std::vector<std::shared_ptr<EquipmentTrait>>&, float,
                      float) override {}

    float radius = 0;
    bool scaleRadius = false;
    int32_t damageMin = 0, damageMax = 0;
    DamageOrigin damageOrigin = DamageOrigin::Powerup;
    std::string damageTag;
    float cooldownMin = 0, cooldownMax = 0;
    std::vector<std::shared_ptr<engine::AudioClip>> arcingSounds;

protected:
    void InternalStartEffect() override;
    void InternalUpdate() override;

private:
    int32_t scaledDamageMin = 0, scaledDamageMax = 0;
    std::array<engine::Ref<Actor>, ScanSize> sphereCheck;
    float zapCooldown = 0;
};

/// Keeps an effect on every actor within its radius: the burning and freezing auras.
class InflictEffectEffect : public ActorEffect, public IAE_PerFrame {
public:
    // Larger than the default `maxActors` of 8, which leaves room for scanned actors that are
    // passed over; a `maxActors` above 32 would outgrow the buffer.
    static constexpr std::size_t ScanSize = 32;
    static void Describe(engine::TypeInfo<InflictEffectEffect>& type);
    void PerformScan();
    void Scale(float percentage) override;
    std::string GenerateInfoText() override;
    void GatherTraits(const EquipmentLevel& equipment, std::vector<std::shared_ptr<EquipmentTrait>>& traits,
                      float scale, float nextScale) override;
    /// The actors that carry a copy of the effect now.
    const std::vector<engine::Ref<Actor>>& Affected() const { return actorList; }
    /// The copy running on an affected actor, or null.
    std::shared_ptr<ActorEffect> CopyOn(const Actor& actor) const;

    float radius = 3;
    bool scaleRadius = false;
    int32_t maxActors = 8;
    float timeInterval = 0.15f;
    std::shared_ptr<ActorEffect> effect;
    bool scaleEffect = true;
    bool self = false;
    bool sameTeam = false;
    bool otherTeams = true;
    bool excludeBosses = false;
    bool showRadius = false;
    glm::vec4 radiusColor{1, 1, 1, 1};

protected:
    void InternalStartEffect() override;
    void InternalStopEffect() override;
    void InternalUpdate() override;

private:
    void MakeLocalInstance();

    std::shared_ptr<ActorEffect> localInstance;
    float radiusScale = 1;
    float countDown = 0;
    // Index i here belongs with index i in `buffer`: adding, removing or reordering entries has to
    // happen in both, or an actor would be matched with another's copy.
    std::vector<engine::Ref<Actor>> actorList;
    std::vector<std::int64_t> scanTimestamp;
    /// The copy started on each entry of `actorList`, in the same order.
    std::vector<std::shared_ptr<ActorEffect>> buffer;
    std::array<engine::Ref<Actor>, ScanSize> sphereCheck;
};

/// Coins out of its owner when it dies.
class RitchEffect : public ActorEffect, public IAE_OnDeath {
public:
    static void Describe(engine::TypeInfo<RitchEffect>& type);
    void OnDeath(bool& cancelDeath) override;
    void Scale(float percentage) override;
    std::string GenerateInfoText() override;
    void GatherTraits(const EquipmentLevel&, std::vector<std::shared_ptr<EquipmentTrait>>&, float,
                      float) override {}

    int32_t coinDropMin = 2, coinDropMax = 5;
};

/// Spills acid under its owner's target each time its health falls past a threshold.
class SwamperEffect : public ActorEffect, public IAE_PerFrame {
public:
    static void Describe(engine::TypeInfo<SwamperEffect>& type);
    void Scale(float percentage) override;
    std::string GenerateInfoText() override;
    void GatherTraits(const EquipmentLevel&, std::vector<std::shared_ptr<EquipmentTrait>>&, float,
                      float) override {}
    int32_t LastSpawned() const { return lastSpawned; }

    int32_t acidMin = 2, acidMax = 5;
    std::shared_ptr<engine::Template> spillTemplate;
    int32_t count = 2;

protected:
    void InternalStartEffect() override;
    void InternalUpdate() override;

private:
    // Starts at -1 so that LastSpawned can tell a fresh effect from one that has stored 0.
    int32_t lastSpawned = -1;
    int32_t scaledAcidMin = 0, scaledAcidMax = 0;
};

/// Knocks its owner back along the way the hit came, slowing down as it slides.
class LandSlideEffect : public ActorEffect, public IAE_MovementControl {
public:
    static void Describe(engine::TypeInfo<LandSlideEffect>& type);
    // The control queries read IsActive and keep no state of their own, so ordinary movement
    // returns as soon as the effect is no longer active.
    bool IsMovementOverridden() override { return IsActive; }
    bool CanMove() override { return !IsActive; }
    // While sliding, `allowActions` decides: with the default true the owner can still act though
    // CanMove is false. Once inactive, the answer is true either way.
    bool CanPerformActions() override { return !IsActive || allowActions; }
    bool CanAnimate() override { return true; }
    void Scale(float percentage) override;
    std::string GenerateInfoText() override;
    void GatherTraits(const EquipmentLevel&, std::vector<std::shared_ptr<EquipmentTrait>>&, float,
                      float) override {}
    float LengthCovered() const { return lengthCovered; }

    float slideLength = 2;
    float speed = 5;
    bool allowActions = true;
    float slowdownMultiplier = 0.6f;
    float slowdownCutoff = 0.25f;
    float slowdownTick = 0.1f;

protected:
    void InternalStartEffect() override;
    void InternalUpdate() override;

private:
    float lengthCovered = 0;
    // Zeroed explicitly, since glm's default constructor normally leaves a vector uninitialized.
    glm::vec3 movementVector{0};
    float slowdownBuffer = 0;
};

}  // namespace game

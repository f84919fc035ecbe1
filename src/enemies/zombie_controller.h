#pragma once
#include "account/gifts/meta_chest.h"
#include "enemies/steered_actor.h"
#include "engine/scene/routine.h"

#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class AudioClip;
class Template;
}  // namespace engine

namespace game {

class ZombieAI;
class ZombieAction;

/// The body of every enemy of a run and of the kinds that derive from it (bosses, throwers,
/// barrel zombies, farm animals). It wakes with a `ZombieAI` that thinks once in each of its
/// updates, steers towards the AI's move target along six remembered probes, staggers and bleeds
/// when hit, growls, catches up with the player when it falls behind, can rise from the grave, and
/// at death pays out experience, drops its loot and may explode after a delay.
///
/// Crowd control gives it its navigation updates (a few per visible tile and frame) and its
/// catch-up; everything else runs in its own update.
class ZombieController : public SteeredActor {
public:
    static void Describe(engine::TypeInfo<ZombieController>& type);
    ZombieController();
    ~ZombieController() override;

    /// No zombie starts a growl before this game time; shared by all.
    static float& LastGrowl();

    // For the AI.
    float RunAwayDistance() const override { return runAwayOverridden ? runAwayOverride : runAwayRange; }
    ZombieAI* AI() const { return ai.get(); }
    /// Replaces the AI (a boss does once its effects are set).
    void ResetAI();

    // For effects and events.
    void SetRunAwayDistanceOverride(float distance);
    void ClearRunAwayDistanceOverride();
    void SetRally(engine::Ref<engine::Node> rallyTarget, float rallyDistance, float teleportDistance);
    void ClearRally();
    /// The entrance of a spawned zombie: up out of the ground in about a third of a second.
    void RiseFromGrave(glm::vec3 targetPosition, glm::quat targetRotation, bool jumpOut);

    // For crowd control.
    bool ShouldCatchUp() const;
    void CatchUpToTarget();

    bool IsTargetAhead(const Actor& target) const;

    /// The death explosion; the barrel zombie has its own.
    void Explode() override;
    std::size_t ActionCount() const override { return availableActions.size(); }
    const ActionRule* ActionAt(std::size_t index) const override;

    // What the frame update reads comes first, right after the actor's own fields (see Actor).
    float runAwayRange = 0;
    std::vector<std::shared_ptr<ZombieAction>> availableActions;
    SoundGroup growlSounds;

protected:
    std::unique_ptr<ZombieAI> ai;

private:
    float growlCooldown = 5;
    float outsideTime = 0;
    float runAwayOverride = 0;
    bool runAwayOverridden = false;

public:
    // Tuning of the template.
    float speedStagger = 0;
    std::shared_ptr<engine::Template> customPierceEffect;
    float statFuzzing = 0.1f;
    std::vector<std::shared_ptr<ActorEffect>> startingEffects;
    float startingEffectChance = 0;
    bool needsSpawningVisibility = false;

    // Rewards, drops and the death explosion.
    int32_t xpReward = 50;
    int32_t weaponXPReward = 5;
    int32_t dukatsFixedReward = -1;
    float dukatsChance = 1;
    int32_t dukatsMin = 0;
    int32_t dukatsMax = 0;
    float dukatsScale = 1;
    int32_t zbdFixedReward = -1;
    float zbdScale = 1;
    int32_t gemsFixedReward = -1;
    float gemsScale = 0.1f;
    std::vector<std::string> itemFixedReward;
    std::vector<std::string> characterShardsFixedReward;
    /// Chest keys the stage gives this zombie to drop; set by the generator, never by its template.
    std::vector<MetaChest> chestFixedReward;
    std::vector<std::string> cardFixedReward;
    /// Gifts dropped on death, each in a box of its own.
    std::vector<GiftItem> gifts;
    std::string powerupsReward;
    /// The kind's look atlas: `textureVariations` columns by rows of cells, row by row in
    /// `variationAtlas`, each a tint over the model's own colours. Every body wears one cell,
    /// chosen at random when it wakes, on every renderer below `variationRenderer`.
    engine::Ref<engine::Node> variationRenderer;
    glm::ivec2 textureVariations{0, 0};
    std::vector<glm::vec4> variationAtlas;
    /// The cell this body wears (row × columns + column), or -1.
    int32_t VariationCell() const { return variationCell; }

    /// Real-time seconds of the last powerup made by the developer switch.
    static double& dbg_lastGeneratedPowerup();

protected:
    void InternalAwake() override;
    void InternalUpdate() override;
    bool CanBeInterrupted() const override;
    bool InternalTargetable() const override;
    void UpdateAnimatorStats() override;
    void HandleHit(glm::vec3 position, glm::vec3 direction, Actor* shooter, Actor* target, int32_t damage,
                   DamageType type, DamageSource source, DamageOrigin origin) override;
    void HandleDeath() override;

    /// The explosion at a point with this body's death-explosion numbers.
    void ExplodeAt(glm::vec3 epicenter) { SteeredActor::ExplodeAt(epicenter, Team::Neutral); }

private:
    void ApplyTextureVariation();
    void UpdateGroundContact(float dt);
    void DropLoot();
    engine::Routine RiseRoutine(glm::vec3 targetPosition, glm::quat targetRotation, bool jumpOut);

    // What the frame update seldom reads.
    int32_t apAttack = -1;
    int32_t variationCell = -1;
};

}  // namespace game

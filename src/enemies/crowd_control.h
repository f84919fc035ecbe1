#pragma once
#include "actors/core/actor.h"
#include "actors/core/damage.h"
#include "engine/base/random.h"
#include "engine/content/link.h"
#include "engine/physics/world.h"
#include "engine/scene/routine.h"
#include "flow/manager/game_component.h"

#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {
class ImpulseDefinition;
class Template;
}  // namespace engine

namespace game {

class LevelTile;
class RoomGenerator;
class IBlastMarkers;
class IHealthBars;

/// The gameplay scene's registry of living actors and the scheduler of the zombie crowd. It keeps
/// one list of actors per team (and tells the game manager when the last enemy is gone), gives a
/// bounded number of zombies per visible tile their navigation each frame and moves at most one
/// straggler forward, answers which actors stand within a radius of a point by walking only the
/// tiles under the circle, deals area damage and area effects, and lets dead bodies lie, sink and
/// vanish.
///
/// Scans write into arrays allocated once. Explosions may nest (a kill inside one can set off
/// another), so each depth of nesting has its own result array.
class CrowdControl : public GameComponent {
public:
    static void Describe(engine::TypeInfo<CrowdControl>& type);
    CrowdControl();
    ~CrowdControl() override;
    bool SingleInstance() const override { return true; }

    /// Zombie navigation updates per visible tile and frame.
    static constexpr int32_t NavigationBudget = 5;
    /// Seconds a dead body lies still, then sinks, before it is destroyed.
    static constexpr float DecayDelay = 5.0f;
    static constexpr float DecaySlideLength = 4.0f;
    static constexpr std::size_t HitCacheSize = 32;
    static constexpr std::size_t WarningCacheSize = 16;
    /// The scan mask of every area operation: good and bad actors, never neutral ones.
    static constexpr int32_t AreaMask = 1;

    /// Whether an actor of the team passes a scan's team mask: the mask lists the team bits that
    /// may be set, so the good team (0) always passes, the bad one (1) with bit 0 and the neutral
    /// one (2) with bit 1.
    static constexpr bool PassesTeamMask(Team team, int32_t teamMask) {
        return (static_cast<int32_t>(team) & ~teamMask) == 0;
    }

    // Registry.
    void Register(Actor& actor);
    void RegisterHealthBarFor(Actor& actor);
    void Unregister(Actor& actor);
    /// True when no enemy is left and the stage has a generator.
    bool CheckForCompletion() const;
    std::span<const engine::Ref<Actor>> GetTeamList(Team team) const;
    /// A registered actor of the team drawn at random, or null.
    Actor* GetRandomFromTeam(Team team);

    // Spatial queries.
    /// The number of actors written to the front of `output`: those on awake tiles under the
    /// circle whose team passes the mask and whose centre lies within `radius` plus their own
    /// radius. At most `maxCount` when it is positive, never more than the output holds.
    int32_t ActorScan(glm::vec3 origin, float radius, std::span<engine::Ref<Actor>> output, int32_t teamMask,
                      int32_t maxCount = 0) const;
    /// Tells the AI of the zombies of `targetTeam` around a coming danger to back off.
    void WarnAISphere(Actor* source, glm::vec3 position, float radius, Team targetTeam);
    /// The same for a danger along a segment.
    void WarnAICapsule(Actor* source, glm::vec3 start, glm::vec3 end, float radius, Team targetTeam);

    // Area damage and effects; each returns the number of actors processed.
    /// Damage of one type, doubled against the bad team; `falloff` is the multiplier at the rim.
    int32_t Explosion(glm::vec3 epicenter, float radius, DamageType damageType, int32_t damageMin,
                      int32_t damageMax, DamageOrigin origin, const std::string& damageTag, float pushForce,
                      float falloff, Team sourceTeam, Actor* shooter, Actor* exception, bool showVisual,
                      bool ignoreFrozen, const std::shared_ptr<engine::ImpulseDefinition>& impulseDefinition,
                      bool showSlash = false,
                      std::span<const EffectCapability<IAE_AbilityEffect>> abilityEffects = {});
    /// Damage given as a block, scaled by the falloff; no doubling.
    int32_t Explosion(glm::vec3 epicenter, float radius, const DamageBlock& damage, DamageOrigin origin,
                      const std::string& damageTag, float pushForce, float falloff, Team sourceTeam,
                      Actor* shooter, Actor* exception, bool showVisual, bool ignoreFrozen,
                      const std::shared_ptr<engine::ImpulseDefinition>& impulseDefinition,
                      std::span<const EffectCapability<IAE_AbilityEffect>> abilityEffects = {});
    /// Damage in a ring sector around `direction`, `angle` degrees to either side, falling off
    /// with the distance over `maxRadius` even beyond it.
    int32_t ExplosionInArc(glm::vec3 epicenter, glm::vec3 direction, float maxRadius, float minRadius,
                           float angle, DamageType damageType, int32_t damageMin, int32_t damageMax,
                           DamageOrigin origin, const std::string& damageTag, float pushForce, float falloff,
                           Team sourceTeam, Actor* shooter, Actor* exception, bool ignoreFrozen,
                           const std::shared_ptr<engine::ImpulseDefinition>& impulseDefinition);
    int32_t SplashEffect(glm::vec3 origin, float radius, const std::shared_ptr<ActorEffect>& effect,
                         float chance, float durationOverride, int32_t maxActors, Actor* caster,
                         bool sameTeam, bool self, bool otherTeams, bool excludeBosses,
                         const std::shared_ptr<engine::ImpulseDefinition>& impulseDefinition);
    /// The player charges through the crowd for `duration` seconds, passing through it and
    /// hurting each actor near it once.
    void OffensiveDash(Actor& player, float radius, int32_t damage, float duration);
    /// Dashes running now.
    int32_t RunningDashes() const { return runningDashes; }

    // Corpses.
    void StartDecay(Actor& actor);
    std::size_t DecayingCount() const { return decayingList.size(); }

    /// Shows the ring of an explosion, when the scene has one.
    engine::Link<IBlastMarkers> explosionMarkers;
    /// The floating health bars that registered and re-shown actors get.
    engine::Link<IHealthBars> healthBarPool;
    /// The slash shown on actors that an explosion or a dash cuts, when set.
    std::shared_ptr<engine::Template> slashEffect;

protected:
    void InternalAwake() override;
    void InternalUpdate() override;

private:
    /// A dead body lies still for `decayDelay` seconds, then sinks for `decaySlide`.
    struct Decay {
        engine::Ref<Actor> body;
        float decayDelay = 0;
        float decaySlide = 0;
    };
    using HitArray = std::array<engine::Ref<Actor>, HitCacheSize>;

    RoomGenerator* Generator() const;
    void VisibilityPass(RoomGenerator& generator);
    void NavigationPass(RoomGenerator& generator);
    void CatchUpPass();
    void DecayPass();
    /// The result array of the next nesting depth; its scope frees it for reuse.
    struct HitScope {
        explicit HitScope(CrowdControl& crowd);
        ~HitScope();
        HitScope(const HitScope&) = delete;
        HitScope& operator=(const HitScope&) = delete;
        CrowdControl& crowd;
        HitArray& hits;
    };
    /// A body that an explosion reaches, and where it stands from the epicenter.
    struct BlastTarget {
        Actor& actor;
        /// Turns false once the hit has done away with the body.
        const engine::Ref<Actor>& entry;
        glm::vec3 offset;
        float distance;
        /// Away from the epicenter; none for a body on it.
        glm::vec3 direction;
    };
    /// The scan of every explosion: each body within `radius` of the epicenter that is alive, is
    /// not `exception`, is not frozen when `ignoreFrozen`, and that `reaches` lets through, in scan
    /// order, is handed to `hit`. Returns their number.
    template <typename Reaches, typename Hit>
    int32_t Blast(glm::vec3 epicenter, float radius, Actor* exception, bool ignoreFrozen, Reaches&& reaches,
                  Hit&& hit);
    void AfterExplosion(glm::vec3 epicenter, float radius, glm::vec4 color, bool showVisual, int32_t count,
                        const std::shared_ptr<engine::ImpulseDefinition>& impulseDefinition);
    void ShowSlash(Actor& actor);
    engine::Routine DashRoutine(engine::Ref<Actor> player, float radius, int32_t damage, float duration);

    /// The scene's generator while it is not a well-known component.
    mutable engine::Ref<RoomGenerator> generatorCache;
    std::array<std::vector<engine::Ref<Actor>>, 3> teamLists;
    int32_t catchUpRobin = 0;
    std::vector<Decay> decayingList;
    std::vector<std::unique_ptr<HitArray>> hitStack;
    std::size_t hitDepth = 0;
    std::array<engine::Ref<Actor>, WarningCacheSize> scanCache;
    std::array<engine::RaycastHit, WarningCacheSize> physCache;
    engine::Random rnd;
    int32_t runningDashes = 0;
    float dashRememberedRadius = 0;
};

}  // namespace game

#pragma once
#include "actors/actions/actor_action.h"
#include "actors/core/damage.h"
#include "effects/actor_effect.h"

#include <glm/glm.hpp>

#include <array>
#include <memory>
#include <string>

namespace engine {
class Node;
class Template;
}  // namespace engine

namespace game {

/// A channelled attack in front of the performer, a breath or a spray: spheres that grow along a
/// cone strike one after another, from its mouth to its end and again, for a while.
class ConeAttackAction : public ActorAction {
public:
    static void Describe(engine::TypeInfo<ConeAttackAction>& type);

    void OnAnimationCusp() override;
    std::string GenerateInfoText() override { return "Attacks in a cone"; }
    bool IsChanneling() const { return channeling; }

    glm::vec3 coneOrigin{0};
    float originRadius = 0.2f;
    /// The cone's axis in the performer's own axes; its length is the cone's.
    glm::vec3 coneDirection{0};
    float endRadius = 1.5f;
    DamageBlock damage;
    float hitInterval = 0.1f;
    float performLength = 2;
    int32_t sphereSegments = 3;
    bool damageSameTeam = false;
    float pushForce = 0;
    std::shared_ptr<engine::Template> visualEffect;
    glm::vec3 effectOffset{0};
    bool doSplatter = false;

protected:
    bool InternalPerform(float scale) override;
    void InternalInterrupt() override { Release(); }
    void InternalComplete() override { Release(); }
    void InternalUpdate() override;

private:
    glm::vec3 StartPoint(const Actor& performer) const;
    void Strike(Actor& performer);
    void Release();

    bool channeling = false;
    std::array<engine::Ref<Actor>, 16> collisionCache;
    int32_t coneRobin = 0;
    glm::vec3 startPoint{0};
    glm::vec3 endPoint{0};
    float intervalTimer = 0;
    float performTime = 0;
    DamageBlock scaledDamage;
    engine::Ref<engine::Node> spawnedEffect;
};

/// Puts an effect, and damage when asked, on the actors around the performer or on the performer
/// alone: the adrenaline powerup's guard, a boss's roar that slows. While it runs it may keep its
/// performer from harm.
class InflictEffectAction : public ActorAction, public IAE_VulnerabilityControl {
public:
    static void Describe(engine::TypeInfo<InflictEffectAction>& type);

    void OnAnimationCusp() override;
    std::string GenerateInfoText() override;
    bool IsVulnerable() override { return !(running && performerInvulnerable); }

    float radius = 3;
    int32_t maxActors = 8;
    bool performerInvulnerable = false;
    std::shared_ptr<ActorEffect> effect;
    float durationOverride = 0;
    float chance = 1;
    bool self = false;
    bool sameTeam = false;
    bool otherTeams = true;
    bool excludeBosses = false;
    bool inflictDamage = false;
    DamageBlock damage;
    DamageSource damageSource = DamageSource::Explosion;
    DamageOrigin damageOrigin = DamageOrigin::Powerup;
    std::string damageTag;
    bool showRadius = false;
    glm::vec4 radiusColor{1};
    float screenShake = 0;
    /// Presentation: a red ring of the reach round the performer from the start, for this long
    /// (0: none).
    float WarningTime = 0;

protected:
    bool InternalPerform(float scale) override;
    void InternalInterrupt() override { running = false; }
    void InternalComplete() override { running = false; }

private:
    void InflictOnSelf(Actor& performer);
    void InflictAround(Actor& performer, glm::vec3 origin);
    bool Skips(const Actor& performer, const Actor& actor) const;

    bool running = false;
    DamageBlock scaledDamage;
    std::array<engine::Ref<Actor>, 32> sphereCheck;
};

}  // namespace game

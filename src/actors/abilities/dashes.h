#pragma once
#include "actors/abilities/player_ability.h"
#include "actors/core/damage.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <memory>
#include <optional>

namespace engine {
class GroundShape;
class Template;
}  // namespace engine

namespace game {

class ActorEffect;

/// A dash that leaves a decoy where the character was: the zombies around are drawn to it, and
/// it blows up when it dies.
class DecoyDash : public Dash {
public:
    static void Describe(engine::TypeInfo<DecoyDash>& type);
    void PerformAbility() override;
    /// Its decoy bursts among the zombies it drew.
    bool CanHurt() const override { return true; }

    /// The decoy: a template whose root carries a `TauntDummyActor`.
    std::shared_ptr<engine::Template> tauntTargetTemplate;
    /// Put on the enemies around; none leaves them to find the decoy by themselves.
    std::shared_ptr<ActorEffect> tauntEffect;
    DamageBlock damage;
    float tauntRadius = 5;
    float damageRadius = 5;
    float pushForce = 1;
    int32_t maxActors = 8;
    /// The decoy's lifetime and the taunt's, in seconds; content must give it.
    std::optional<float> duration;
    bool allowOnBosses = false;
};

/// A dash with the character turned round: it slides forwards facing back, and at the second cusp
/// it fires a burst of short-lived area boxes backwards, with a recoil.
class BackDash : public PlayerAbility {
public:
    static void Describe(engine::TypeInfo<BackDash>& type);
    void PerformAbility() override;
    /// One area box from the character towards `direction`.
    void Shoot(glm::vec3 direction);

    float backDashItensity = 25;
    float fireimpulseItensity = 10;
    int32_t damage = 100;
    float pushForce = 1;
    float widthArea = 3;
    float heightArea = 3;
    /// The area: its first child carries a trigger box, a drawn rectangle and a `ColliderChecker`.
    std::shared_ptr<engine::Template> shootColliderObj;
    bool tripleShoot = false;
    float tripleShootAngle = 30;
    bool Stealth = false;
    float StealthDuration = 5;

protected:
    bool InternalPerform(float scale) override;
};

/// A dash through the crowd that cuts every enemy it passes.
class OffensiveDash : public PlayerAbility {
public:
    static void Describe(engine::TypeInfo<OffensiveDash>& type);
    void PerformAbility() override;

    float vfxHeightPos = 1;
    float dashItensity = 40;
    int32_t damageDash = 1;
    float dashRadius = 2;
};

/// An offensive dash that ends in a slash all round the character, marked on the ground by a disc
/// that fades.
class OffensiveDash2 : public OffensiveDash {
public:
    static void Describe(engine::TypeInfo<OffensiveDash2>& type);
    void PerformAbility() override;
    /// The slash; nothing without a performer (the ability has ended).
    void Slash();
    void UpdateslashArea(engine::GroundShape& area, float time) const;

    int32_t damageSlash = 1;
    int32_t rangeSlash = 4;
    float pushForceSlash = 50;
    /// The marker: a template that carries a drawn disc.
    std::shared_ptr<engine::Template> slashAreaPrefab;
    glm::vec4 slashInnerAreaColor{1, 1, 1, 0.6f};
    glm::vec4 slashOuterAreaColor{1, 1, 1, 0.2f};
    float slashAreaDuration = 2;
    /// The disc of the current marker.
    engine::Ref<engine::GroundShape> slashArea;
};

}  // namespace game

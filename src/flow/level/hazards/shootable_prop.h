#pragma once
#include "actors/core/actor.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class ImpulseDefinition;
class Template;
}  // namespace engine

namespace game {

/// A destructible thing of the level, such as a barrel, that the player can target and shoot. It
/// may tell another object each time it is shot, may count only the shots aimed at it, drops
/// dukats when destroyed, and may blow up, hurting everything around it and leaving a pool of
/// harm behind.
class ShootableProp : public Actor {
public:
    static void Describe(engine::TypeInfo<ShootableProp>& type);

    /// Blows the prop up at once: the blast, its effect and its pool, then the prop is gone. A prop
    /// blown up this way drops no dukats. It blows up once, however many causes come in its last
    /// frame.
    virtual void Explode();
    bool Exploded() const { return exploded; }
    /// Makes the prop no target at once, and a target again after `duration` seconds of game time.
    void SetDelayShootable(float duration);

    /// Only damage aimed at the prop counts: blasts and stray shots leave it whole.
    bool triggerShotsOnly = true;
    /// Told `triggerMessage` (a handler of its components) at every shot aimed at the prop.
    engine::Ref<engine::Node> triggerTarget;
    std::string triggerMessage;
    bool hasDeathExplosion = false;
    DamageType deathExplosionType = DamageType::Acid;
    int32_t deathExplosionMin = 0;
    int32_t deathExplosionMax = 0;
    float deathExplosionRadius = 0;
    float deathExplosionForce = 2;
    std::shared_ptr<engine::Template> explodeEffect;
    /// The pool left behind: a template with a `GroundHazardController`.
    std::shared_ptr<engine::Template> explosionSpill;
    std::shared_ptr<engine::ImpulseDefinition> cameraShakeDefinition;
    /// The ring on the ground under the prop, hidden when it blows up.
    engine::Ref<engine::Node> dashedMarker;
    /// Dukats dropped, from `dukatsMin` to below `dukatsMax`.
    int32_t dukatsMin = 0;
    int32_t dukatsMax = 0;
    /// Spared by the blast: the character who put the prop down.
    engine::Ref<Actor> actorException;

protected:
    void HandleHit(glm::vec3 position, glm::vec3 direction, Actor* shooter, Actor* target, int32_t damage,
                   DamageType type, DamageSource source, DamageOrigin origin) override;
    void HandleDeath() override;
    int32_t PostprocessDamage(int32_t pts, Actor* shooter, Actor* target, Team damageTeam, bool isCritical,
                              DamageSource source, DamageOrigin origin,
                              const std::string& damageTag) override;

private:
    void DropDukats();
    engine::Routine ShootableAfter(float duration);
    engine::RoutineHandle delay;
    bool exploded = false;
};

/// On a child of a prop: an enemy that walks into its trigger volume sets the prop off as soon as
/// the prop can be a target.
class ShootablePropTrigger : public engine::Component, public engine::TriggerListener {
public:
    static void Describe(engine::TypeInfo<ShootablePropTrigger>& type);
    void OnTriggerEnter(engine::Collider& other) override;

    bool CanExplode() const { return canExplode; }

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    engine::Ref<ShootableProp> shootable;
    bool canExplode = false;
};

}  // namespace game

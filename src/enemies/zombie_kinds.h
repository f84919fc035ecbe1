#pragma once
#include "enemies/zombie_controller.h"
#include "engine/scene/component.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class AudioClip;
class Material;
class Template;
}  // namespace engine

namespace game {

class ProjectileDescriptor;

/// What a thrower zombie hurls: speed, damage and aim of its ranged attack, and the materials that
/// dress it to match.
struct ZombieProjectileDefinition {
    static void Describe(engine::TypeInfo<ZombieProjectileDefinition>& type);
    std::shared_ptr<ProjectileDescriptor> projectileDescriptor;
    float rangedProjectileSpeed = 5;
    DamageBlock rangedDamage;
    float projectileOvershot = 0;
    bool projectileAimAtFeet = false;
    std::vector<std::shared_ptr<const engine::Material>> baseMaterialOverrides;
};

/// A zombie that wakes with one of several throwing kits, drawn at random.
class ThrowerZombieController : public ZombieController {
public:
    static void Describe(engine::TypeInfo<ThrowerZombieController>& type);
    std::vector<ZombieProjectileDefinition> projectileDefinition;
    std::vector<engine::Ref<engine::MeshRenderer>> baseRenderers;
    ZombieProjectileDefinition currentDefinition;

protected:
    void InternalAwake() override;
};

/// One explosive barrel a barrel zombie may carry.
struct BarrelDefinition {
    static void Describe(engine::TypeInfo<BarrelDefinition>& type);
    engine::Ref<engine::Node> barrel;
    std::shared_ptr<engine::Template> explosionEffect;
    std::shared_ptr<engine::Template> spill;
    DamageType explosionDamageType = DamageType::Fire;
    int32_t explosionDamageMin = 0;
    int32_t explosionDamageMax = 0;
    float explosionRadius = 0;
    std::vector<std::shared_ptr<engine::AudioClip>> explosionSounds;
    float explosionSoundVolume = 1;
    float pushForce = 2;
};

/// A zombie with a barrel on its back: it runs at its target, kills itself on contact and, after
/// its fuse, the barrel goes off. The body stays and decays like any other.
class BarrelZombieController : public ZombieController {
public:
    static void Describe(engine::TypeInfo<BarrelZombieController>& type);
    void Explode() override;
    engine::Ref<engine::Node> explosionPoint;
    std::vector<BarrelDefinition> explosionDefinitions;
    int32_t CurrentBarrel() const { return currentBarrel; }

protected:
    void InternalAwake() override;

private:
    int32_t currentBarrel = -1;
};

/// A farm animal of the home base, a hen: a zombie body of no side that pecks about its yard and
/// now and then struts to another spot of it. Nothing takes it for a target: no zombie, turret or
/// player aims at it, and its own mind never looks for anyone.
class AnimalController : public ZombieController {
public:
    static void Describe(engine::TypeInfo<AnimalController>& type);
    void SetBoolWalk(const std::string& animName, bool active);

    /// The animator's truth value that the animal sets while it walks.
    static constexpr const char* WalkParameter = "Walk";
    /// The yard is the tile the animal stands on, kept this far from the tile's edges, where the
    /// fences and the neighbours' things stand.
    static constexpr float YardMargin = 1.5f;
    /// A spot of the yard, the square of half-width `halfSize` about `center`, picked by two
    /// draws of 0..1 (others are clamped).
    static glm::vec3 WanderPoint(glm::vec3 center, float halfSize, float u, float v);

protected:
    void InternalAwake() override;
    bool InternalTargetable() const override { return false; }
};

/// On a decorative zombie: starts its idle at a random point so that a crowd of them does not
/// sway in step.
class ZombieBackgroundOffseter : public engine::Component {
public:
    static void Describe(engine::TypeInfo<ZombieBackgroundOffseter>& type);
    engine::Ref<engine::Animator> animator;

protected:
    void OnStart() override;
};

}  // namespace game

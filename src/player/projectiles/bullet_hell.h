#pragma once
#include "actors/core/damage.h"
#include "engine/content/asset.h"
#include "engine/physics/world.h"
#include "flow/feedback/sound_effect.h"
#include "flow/manager/game_component.h"

#include <boost/describe/enum.hpp>
#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class ImpulseDefinition;
class MeshRenderer;
class Node;
class ParticleSystem;
class Template;
}  // namespace engine

namespace game {

class Actor;
class ActorEffect;
class ParticleEffectPool;
class PooledParticleEffect;

/// Selects a projectile's look and hit effects, never its flight.
enum class ProjectileType : int32_t {
    Bullet = 0,
    Spit = 1,
    Fireball = 2,
    Flameball = 3,
    IceBall = 4,
    Grenade = 5,
    Molotov = 6,
    StunGrenade = 7,
    TauntGrenade = 8,
    Vinyl = 9,
    Frisbee = 10,
    Boomerang = 11,
    Skull = 12,
    SkullFire = 13,
    Throwable = 14,
    Cookie = 15,
    Normal = 16,
    AmmoGrenade = 17,
    Arrow = 18,
    Bolt = 19,
    Ray = 20,
    Buzzsaw = 21,
    Mortar = 22,
    MagazineGrenade = 23,
};
BOOST_DESCRIBE_ENUM(ProjectileType, Bullet, Spit, Fireball, Flameball, IceBall, Grenade, Molotov, StunGrenade,
                    TauntGrenade, Vinyl, Frisbee, Boomerang, Skull, SkullFire, Throwable, Cookie, Normal,
                    AmmoGrenade, Arrow, Bolt, Ray, Buzzsaw, Mortar, MagazineGrenade)
inline constexpr int32_t ProjectileTypeCount = 24;

/// One kind of projectile as the simulator shows it, with the look and sound of its three kinds
/// of hit: on the ground and walls, on an actor, and when it bounces.
struct ProjectileDefinition {
    static void Describe(engine::TypeInfo<ProjectileDefinition>& type);
    std::string Name;
    ProjectileType Type = ProjectileType::Bullet;
    std::shared_ptr<engine::Template> Visual;

    float EnvironmentHitVolume = 1;
    float EnvironmentHitScaleInfluence = 1;
    float EnvironmentHitVolumeInfluence = 1;
    engine::Ref<ParticleEffectPool> EnvironmentHitPooledVisual;
    bool EnvironmentHitColorize = false;
    glm::vec4 EnvironmentHitColor{1, 1, 1, 1};
    SoundGroup EnvironmentHitSound;
    bool EnvironmentSparks = false;

    float ActorHitVolume = 1;
    float ActorHitScaleInfluence = 1;
    float ActorHitVolumeInfluence = 1;
    engine::Ref<ParticleEffectPool> ActorHitPooledVisual;
    bool ActorHitColorize = false;
    glm::vec4 ActorHitColor{1, 1, 1, 1};
    SoundGroup ActorHitSound;

    float RicochetHitVolume = 1;
    float RicochetHitScaleInfluence = 1;
    float RicochetHitVolumeInfluence = 1;
    engine::Ref<ParticleEffectPool> RicochetHitPooledVisual;
    bool RicochetHitColorize = false;
    glm::vec4 RicochetHitColor{1, 1, 1, 1};
    SoundGroup RicochetHitSound;
    /// Kept with the definition but not read: only a hit on the environment throws sparks.
    bool RicochetSparks = false;
};

/// Where one of a definition's hit groups lies, so that the three share one way of playing.
struct ProjectileHitGroup {
    float ProjectileDefinition::* volume;
    float ProjectileDefinition::* scaleInfluence;
    float ProjectileDefinition::* volumeInfluence;
    engine::Ref<ParticleEffectPool> ProjectileDefinition::* pooledVisual;
    bool ProjectileDefinition::* colorize;
    glm::vec4 ProjectileDefinition::* color;
    SoundGroup ProjectileDefinition::* sound;
};

/// On every projectile's visual: its body and its trail, switched apart so that a trail can stay
/// after the projectile is gone.
class ProjectileObject : public engine::Component {
public:
    static void Describe(engine::TypeInfo<ProjectileObject>& type);
    void SetCoreEnabled(bool enabled);
    void SetTrailingEnabled(bool enabled);
    void EnableAll() {
        SetCoreEnabled(true);
        SetTrailingEnabled(true);
    }
    void DisableAll() {
        SetCoreEnabled(false);
        SetTrailingEnabled(false);
    }

    std::vector<engine::Ref<engine::MeshRenderer>> coreRenderers, trailingRenderers;
    std::vector<engine::Ref<engine::ParticleSystem>> trailingParticles;
    bool showMarker = false;
    engine::Ref<PooledParticleEffect> Marker;
};

/// A kind of projectile as shooters fire it.
class ProjectileDescriptor : public engine::Asset {
public:
    static void Describe(engine::TypeInfo<ProjectileDescriptor>& type);
    float bulletScale = 1;
    ProjectileType bulletID = ProjectileType::Spit;
    float bulletSplash = 0;
    float projectileCollisionSize = 0.25f;
    float homingFactor = 0;
    /// Frames at 60 a second.
    int32_t projectileTTL = 100;
    /// Read by the shooters that pass gravity, not by the simulator.
    float projectileGravityMultiplier = 1;
    int32_t residualTTL = 0;
    bool moveWhileHidden = true;
    int32_t showDelay = 0;
};

/// One projectile slot.
struct Bullet {
    bool Active = false;
    bool Alive = false;
    bool Bounced = false;
    float BulletScale = 1;
    DamageBlock Damage;
    std::string DamageTag;
    glm::vec3 Direction{0};
    bool ExplodeAtDeath = false;
    int32_t FramesAlive = 0;
    glm::vec3 Gravity{0};
    bool HasGravity = false;
    std::array<std::shared_ptr<ActorEffect>, 4> HitCallbacks;
    float HomingFactor = 0;
    bool IsCritical = false;
    engine::Ref<Actor> LastActor;
    bool MoveWhileHidden = true;
    glm::vec3 NormalizedDirection{0};
    DamageOrigin Origin = DamageOrigin::WeaponDirect;
    engine::Ref<Actor> Owner;
    float PiercingChance = 0;
    glm::vec3 Position{0};
    int32_t PrefID = 0;
    float ProjectileSize = 0;
    float PushForce = 0;
    float ResidualTTL = 0;
    bool Ricochet = false;
    float ShowDelay = 0;
    float Speed = 0;
    float SplashRadius = 0;
    engine::Ref<Actor> Target;
    Team ProjectileTeam = Team::Neutral;
    float TTL = 0;
    std::shared_ptr<engine::ImpulseDefinition> ImpulseDefinition;
};

/// The one simulator of every projectile in flight of a playing scene. It owns a fixed number of
/// slots with a visual each, sweeps every live projectile once a frame, and deals damage,
/// reflection, piercing, ricochet, homing, gravity and splash. Nothing is allocated per shot or
/// per frame.
class BulletHell : public GameComponent {
public:
    static void Describe(engine::TypeInfo<BulletHell>& type);
    BulletHell();
    ~BulletHell() override;
    bool SingleInstance() const override { return true; }

    static constexpr float RicochetCutoff = 0.26666668f;
    static constexpr float HomingInterval = 0.033333335f;
    static constexpr int32_t BulletTTL = 32;
    static constexpr int32_t BileTTL = 100;
    static constexpr int32_t DamageCount = 8;
    static constexpr std::size_t HitBufferSize = 16;

    /// False when every slot is taken: the shot is dropped.
    bool Fire(Actor* shooter, DamageOrigin damageOrigin, const std::string& damageTag,
              ProjectileType projectileType, int32_t ttl, int32_t residualTTL, float bulletScale,
              float bulletCollisionSize, const DamageBlock& damage, const DamageBlock* bonusDamage,
              bool isCritical, glm::vec3 origin, glm::vec3 direction, glm::vec3 gravity, float piecingChance,
              bool ricochet, float splashRadius, bool explodeAtDeath, bool updateFirstFrame,
              float damageMultiplier, const std::array<std::shared_ptr<ActorEffect>, 4>* callbacks,
              Actor* target, float homingFactor, engine::Node* referenceTransform, int32_t showDelay,
              bool moveWhileHidden, float pushForce,
              const std::shared_ptr<engine::ImpulseDefinition>& definition);
    /// The descriptor's kind of projectile, without bonus damage.
    bool Fire(Actor* shooter, DamageOrigin damageOrigin, const std::string& damageTag,
              const ProjectileDescriptor& projectile, const DamageBlock& damage, bool isCritical,
              glm::vec3 origin, glm::vec3 direction, glm::vec3 gravity, float piecingChance, bool ricochet,
              bool explodeAtDeath, bool updateFirstFrame, float damageMultiplier,
              const std::array<std::shared_ptr<ActorEffect>, 4>* callbacks, Actor* target,
              engine::Node* referenceTransform, float pushForce,
              const std::shared_ptr<engine::ImpulseDefinition>& definition);
    /// The weapons' form: with bonus damage, without a camera impulse.
    bool Fire(Actor* shooter, DamageOrigin damageOrigin, const std::string& damageTag,
              const ProjectileDescriptor& projectile, const DamageBlock& damage,
              const DamageBlock* bonusDamage, bool isCritical, glm::vec3 origin, glm::vec3 direction,
              glm::vec3 gravity, float piecingChance, bool ricochet, bool explodeAtDeath,
              bool updateFirstFrame, float damageMultiplier,
              const std::array<std::shared_ptr<ActorEffect>, 4>* callbacks, Actor* target,
              engine::Node* referenceTransform, float pushForce);
    /// The colour of the block's last damage type that reaches 1, else the first colour.
    glm::vec4 GetColorFor(const DamageBlock& damage) const;

    const std::vector<Bullet>& Slots() const { return data; }
    /// The visual bound to a slot, or null.
    ProjectileObject* VisualOf(std::size_t slot) const;
    int32_t AliveCount() const;

    int32_t bulletMax = 32;
    std::vector<ProjectileDefinition> projectileDefinitions;
    std::vector<glm::vec4> bulletColors;
    float cameraOffsetScale = 0.25f;

protected:
    void InternalAwake() override;
    void InternalUpdate() override;

private:
    void ProcessHits(Bullet& bullet, std::size_t slot, std::size_t count, float dt);
    void Kill(Bullet& bullet, std::size_t slot);
    void Explode(Bullet& bullet, Actor* exception);
    void HitEffect(const ProjectileDefinition& definition, const ProjectileHitGroup& group,
                   const Bullet& bullet, glm::vec3 point);
    void PlaceVisual(std::size_t slot, glm::vec3 position, glm::vec3 direction);
    const ProjectileDefinition* DefinitionOf(const Bullet& bullet) const;

    std::array<const ProjectileDefinition*, ProjectileTypeCount> definitions{};
    std::vector<Bullet> data;
    std::vector<engine::Ref<ProjectileObject>> visual;
    std::array<std::vector<engine::Ref<ProjectileObject>>, ProjectileTypeCount> visualPool;
    std::array<engine::RaycastHit, HitBufferSize> hitResults{};
    float timeAccumulation = 0;
    glm::vec3 cameraOffset{0};
    bool awoken = false;
};

}  // namespace game

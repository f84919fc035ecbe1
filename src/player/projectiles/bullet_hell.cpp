/*
 * Flies projectiles as plain records in a fixed array and finds what they meet with ray or sphere
 * casts along each frame's path. Fire claims a slot whose shot is no longer alive, fills in the
 * whole record and may sweep the first step at once; InternalUpdate then casts, steers, moves and
 * ages every living shot. Both hand the shared hitResults buffer to ProcessHits, which deals
 * damage and decides whether the shot pierces, bounces or ends. The slot number ties a record to
 * its visual, and each projectile type has one ready-made visual per slot. A finished shot may
 * keep its trail for a residual time, during which its slot can already be taken again.
 */
#include "player/projectiles/bullet_hell.h"
#include "flow/feedback/feedback.h"

#include "actors/core/actor.h"
#include "core/physics_layers.h"
#include "core/random/util_random.h"
#include "effects/actor_effect.h"
#include "enemies/crowd_control.h"
#include "engine/base/random.h"
#include "engine/content/content.h"
#include "engine/content/type_info.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/particles.h"
#include "engine/physics/physics.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "flow/feedback/pooled_particle_effect.h"
#include "flow/manager/game_registry.h"
#include "flow/session/current_run.h"
#include "flow/session/play_session.h"
#include "player/player_controller.h"
#include "player/weapons/weapon_controller.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace game {

namespace {

// Vectors shorter than 0.00001 give zero instead of a division that would blow up. Callers
// therefore have to cope with a zero result, as PlaceVisual does by leaving the rotation alone.
glm::vec3 Normalized(glm::vec3 v) {
    const float length = glm::length(v);
    return length < 1e-5f ? glm::vec3(0) : v / length;
}

/// A cast that starts inside a collider reports the origin as its point.
glm::vec3 HitPointOr(const engine::RaycastHit& hit, glm::vec3 fallback) {
    // The test is for a point within 0.00001 of the world origin. Callers pass the last known hit
    // point, which starts as the projectile's position, so effects and damage do not jump to (0,
    // 0, 0).
    return glm::dot(hit.point, hit.point) < 1e-10f ? fallback : hit.point;
}

}  // namespace

// Pastes the prefix onto seven field names and yields pointers to those members. The list is
// positional, so its order must match the fields of ProjectileHitGroup; swapping two entries of
// the same type would still compile.
#define PROJECTILE_HIT_GROUP(prefix)                 \
    {&ProjectileDefinition::prefix##Volume,          \
     &ProjectileDefinition::prefix##ScaleInfluence,  \
     &ProjectileDefinition::prefix##VolumeInfluence, \
     &ProjectileDefinition::prefix##PooledVisual,    \
     &ProjectileDefinition::prefix##Colorize,        \
     &ProjectileDefinition::prefix##Color,           \
     &ProjectileDefinition::prefix##Sound}

namespace {

// These three tables let HitEffect serve every kind of hit: it reads the definition through the
// group it is given instead of having a branch for each prefix.
const ProjectileHitGroup EnvironmentHit = PROJECTILE_HIT_GROUP(EnvironmentHit);
const ProjectileHitGroup ActorHit = PROJECTILE_HIT_GROUP(ActorHit);
const ProjectileHitGroup RicochetHit = PROJECTILE_HIT_GROUP(RicochetHit);

}  // namespace

#undef PROJECTILE_HIT_GROUP

// Only Visual is marked as required. InternalAwake still copes with a definition that has none by
// leaving its pool empty, and shots of that type then fly unseen.
void ProjectileDefinition::Describe(engine::TypeInfo<ProjectileDefinition>& type) {
    type.Field("Name", &ProjectileDefinition::Name);
    type.Field("Type", &ProjectileDefinition::Type);
    type.Field("Visual", &ProjectileDefinition::Visual).Required();
    type.Field("EnvironmentHitVolume", &ProjectileDefinition::EnvironmentHitVolume);
    type.Field("EnvironmentHitScaleInfluence", &ProjectileDefinition::EnvironmentHitScaleInfluence);
    type.Field("EnvironmentHitVolumeInfluence", &ProjectileDefinition::EnvironmentHitVolumeInfluence);
    type.Field("EnvironmentHitPooledVisual", &ProjectileDefinition::EnvironmentHitPooledVisual);
    type.Field("EnvironmentHitColorize", &ProjectileDefinition::EnvironmentHitColorize);
    type.Field("EnvironmentHitColor", &ProjectileDefinition::EnvironmentHitColor);
    type.Field("EnvironmentHitSound", &ProjectileDefinition::EnvironmentHitSound);
    type.Field("EnvironmentSparks", &ProjectileDefinition::EnvironmentSparks);
    type.Field("ActorHitVolume", &ProjectileDefinition::ActorHitVolume);
    type.Field("ActorHitScaleInfluence", &ProjectileDefinition::ActorHitScaleInfluence);
    type.Field("ActorHitVolumeInfluence", &ProjectileDefinition::ActorHitVolumeInfluence);
    type.Field("ActorHitPooledVisual", &ProjectileDefinition::ActorHitPooledVisual);
    type.Field("ActorHitColorize", &ProjectileDefinition::ActorHitColorize);
    type.Field("ActorHitColor", &ProjectileDefinition::ActorHitColor);
    type.Field("ActorHitSound", &ProjectileDefinition::ActorHitSound);
    type.Field("RicochetHitVolume", &ProjectileDefinition::RicochetHitVolume);
    type.Field("RicochetHitScaleInfluence", &ProjectileDefinition::RicochetHitScaleInfluence);
    type.Field("RicochetHitVolumeInfluence", &ProjectileDefinition::RicochetHitVolumeInfluence);
    type.Field("RicochetHitPooledVisual", &ProjectileDefinition::RicochetHitPooledVisual);
    type.Field("RicochetHitColorize", &ProjectileDefinition::RicochetHitColorize);
    type.Field("RicochetHitColor", &ProjectileDefinition::RicochetHitColor);
    type.Field("RicochetHitSound", &ProjectileDefinition::RicochetHitSound);
    type.Field("RicochetSparks", &ProjectileDefinition::RicochetSparks);
}

void ProjectileObject::Describe(engine::TypeInfo<ProjectileObject>& type) {
    type.Field("coreRenderers", &ProjectileObject::coreRenderers);
    type.Field("trailingRenderers", &ProjectileObject::trailingRenderers);
    type.Field("trailingParticles", &ProjectileObject::trailingParticles);
    type.Field("showMarker", &ProjectileObject::showMarker);
}

// The search fills coreRenderers once and later calls reuse it. Naming even one trailing renderer
// turns the search off, so such a visual must also name its core renderers if they are to be
// switched here.
void ProjectileObject::SetCoreEnabled(bool enabled) {
    // A visual that names no body draws every renderer below it as its body.
    if (coreRenderers.empty() && trailingRenderers.empty())
        for (const auto& renderer : Owner().GetComponentsInChildren<engine::MeshRenderer>(true))
            coreRenderers.emplace_back(renderer.Get());
    for (const auto& renderer : coreRenderers)
        if (renderer) renderer->SetEnabled(enabled);
}

// Renderers are switched on and off, while particles are started and stopped. Entries that point
// to nothing are skipped in both lists.
void ProjectileObject::SetTrailingEnabled(bool enabled) {
    for (const auto& renderer : trailingRenderers)
        if (renderer) renderer->SetEnabled(enabled);
    for (const auto& particles : trailingParticles) {
        if (!particles) continue;
        if (enabled)
            particles->Play();
        else
            particles->Stop();
    }
}

// The lifetimes and the show delay are whole counts of sixtieths of a second, which Fire turns
// into seconds: a projectileTTL of 90 flies for 1.5 seconds. A projectileCollisionSize of 0 makes
// the flight checks use a thin ray instead of a sphere.
void ProjectileDescriptor::Describe(engine::TypeInfo<ProjectileDescriptor>& type) {
    type.Field("bulletScale", &ProjectileDescriptor::bulletScale);
    type.Field("bulletID", &ProjectileDescriptor::bulletID);
    type.Field("bulletSplash", &ProjectileDescriptor::bulletSplash);
    type.Field("projectileCollisionSize", &ProjectileDescriptor::projectileCollisionSize);
    type.Field("homingFactor", &ProjectileDescriptor::homingFactor);
    type.Field("projectileTTL", &ProjectileDescriptor::projectileTTL);
    type.Field("projectileGravityMultiplier", &ProjectileDescriptor::projectileGravityMultiplier);
    type.Field("residualTTL", &ProjectileDescriptor::residualTTL);
    type.Field("moveWhileHidden", &ProjectileDescriptor::moveWhileHidden);
    type.Field("showDelay", &ProjectileDescriptor::showDelay);
}

void BulletHell::Describe(engine::TypeInfo<BulletHell>& type) {
    type.Field("bulletMax", &BulletHell::bulletMax).NonZero();
    type.Field("projectileDefinitions", &BulletHell::projectileDefinitions);
    type.Field("bulletColors", &BulletHell::bulletColors);
    type.Field("cameraOffsetScale", &BulletHell::cameraOffsetScale);
}

BulletHell::BulletHell() = default;
BulletHell::~BulletHell() = default;

// Runs its work once. Fire and InternalUpdate both call it when needed, so the pools exist
// whichever comes first. A negative bulletMax is treated as 0, which leaves no slots and makes
// every Fire return false.
void BulletHell::InternalAwake() {
    if (awoken) return;
    awoken = true;
    const auto count = static_cast<std::size_t>(std::max(0, bulletMax));
    data.assign(count, Bullet{});
    visual.assign(count, {});
    for (auto& found : definitions)
        found = nullptr;
    // When two definitions share a Type the first one wins, and a Type outside the table is
    // ignored. The table keeps pointers into projectileDefinitions, so that list must not be
    // resized or reordered afterwards.
    for (const auto& definition : projectileDefinitions) {
        const auto index = static_cast<std::size_t>(definition.Type);
        if (index < definitions.size() && !definitions[index]) definitions[index] = &definition;
    }
    for (std::size_t type = 0; type < definitions.size(); ++type) {
        visualPool[type].clear();
        const ProjectileDefinition* definition = definitions[type];
        if (!definition || !definition->Visual) continue;
        // Every type gets as many visuals as there are slots. Slot 7 firing type 2 takes entry 7
        // of pool 2, so a visual is never searched for and never runs out. The price is memory:
        // 100 slots and 5 types with visuals make 500 nodes.
        visualPool[type].reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            auto node = engine::Instantiate(*definition->Visual, GetNode());
            auto object = node->GetComponentInChildren<ProjectileObject>(true);
            // A visual without the component gets one added, which keeps the pool's entries in
            // step with the slot numbers.
            if (!object) object = node->AddComponent<ProjectileObject>();
            node->SetActive(false);
            visualPool[type].push_back(object);
        }
    }
}

// Shots that have ended but still show their residual trail are not counted.
int32_t BulletHell::AliveCount() const {
    int32_t alive = 0;
    for (const auto& bullet : data)
        alive += bullet.Alive ? 1 : 0;
    return alive;
}

// Null is an ordinary answer, for a slot out of range or a shot without a visual, so callers test
// it before use.
ProjectileObject* BulletHell::VisualOf(std::size_t slot) const {
    return slot < visual.size() ? visual[slot].Get() : nullptr;
}

// A negative PrefID turns into a huge unsigned index, so the single range test rejects it too.
const ProjectileDefinition* BulletHell::DefinitionOf(const Bullet& bullet) const {
    const auto index = static_cast<std::size_t>(bullet.PrefID);
    return index < definitions.size() ? definitions[index] : nullptr;
}

// Moves the visual even when the direction is zero, but then keeps its previous rotation.
void BulletHell::PlaceVisual(std::size_t slot, glm::vec3 position, glm::vec3 direction) {
    ProjectileObject* object = VisualOf(slot);
    if (!object) return;
    const glm::vec3 along = Normalized(direction);
    object->Owner().SetWorldPosition(position);
    if (along == glm::vec3(0)) return;
    // A look rotation needs an up vector that is not parallel to the view direction. Within about
    // 0.8 degrees of straight up or down, the z axis takes over from the y axis.
    const glm::vec3 up = std::abs(along.y) > 0.9999f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    object->Owner().SetWorldRotation(glm::quatLookAtLH(along, up));
}

// Unpacks the descriptor for the full overload, without bonus damage but with an impulse
// definition. The call is a long positional list with many neighbouring floats, where a swapped
// pair would compile unnoticed.
bool BulletHell::Fire(Actor* shooter, DamageOrigin damageOrigin, const std::string& damageTag,
                      const ProjectileDescriptor& projectile, const DamageBlock& damage, bool isCritical,
                      glm::vec3 origin, glm::vec3 direction, glm::vec3 gravity, float piecingChance,
                      bool ricochet, bool explodeAtDeath, bool updateFirstFrame, float damageMultiplier,
                      const std::array<std::shared_ptr<ActorEffect>, 4>* callbacks, Actor* target,
                      engine::Node* referenceTransform, float pushForce,
                      const std::shared_ptr<engine::ImpulseDefinition>& definition) {
    return Fire(shooter, damageOrigin, damageTag, projectile.bulletID, projectile.projectileTTL,
                projectile.residualTTL, projectile.bulletScale, projectile.projectileCollisionSize, damage,
                nullptr, isCritical, origin, direction, gravity, piecingChance, ricochet,
                projectile.bulletSplash, explodeAtDeath, updateFirstFrame, damageMultiplier, callbacks,
                target, projectile.homingFactor, referenceTransform, projectile.showDelay,
                projectile.moveWhileHidden, pushForce, definition);
}

// The counterpart that takes bonus damage and has no impulse definition. As in the overload above,
// gravity is passed on as the caller gives it.
bool BulletHell::Fire(Actor* shooter, DamageOrigin damageOrigin, const std::string& damageTag,
                      const ProjectileDescriptor& projectile, const DamageBlock& damage,
                      const DamageBlock* bonusDamage, bool isCritical, glm::vec3 origin, glm::vec3 direction,
                      glm::vec3 gravity, float piecingChance, bool ricochet, bool explodeAtDeath,
                      bool updateFirstFrame, float damageMultiplier,
                      const std::array<std::shared_ptr<ActorEffect>, 4>* callbacks, Actor* target,
                      engine::Node* referenceTransform, float pushForce) {
    return Fire(shooter, damageOrigin, damageTag, projectile.bulletID, projectile.projectileTTL,
                projectile.residualTTL, projectile.bulletScale, projectile.projectileCollisionSize, damage,
                bonusDamage, isCritical, origin, direction, gravity, piecingChance, ricochet,
                projectile.bulletSplash, explodeAtDeath, updateFirstFrame, damageMultiplier, callbacks,
                target, projectile.homingFactor, referenceTransform, projectile.showDelay,
                projectile.moveWhileHidden, pushForce, nullptr);
}

// Returns false only when every slot holds a living shot, and then nothing has been changed.
// Direction carries the speed in its length: (0, 0, 20) flies at 20 units a second along z.
// Because slots are reused, every field that a former shot may have left behind has to be written
// here.
bool BulletHell::Fire(Actor* shooter, DamageOrigin damageOrigin, const std::string& damageTag,
                      ProjectileType projectileType, int32_t ttl, int32_t residualTTL, float bulletScale,
                      float bulletCollisionSize, const DamageBlock& damage, const DamageBlock* bonusDamage,
                      bool isCritical, glm::vec3 origin, glm::vec3 direction, glm::vec3 gravity,
                      float piecingChance, bool ricochet, float splashRadius, bool explodeAtDeath,
                      bool updateFirstFrame, float damageMultiplier,
                      const std::array<std::shared_ptr<ActorEffect>, 4>* callbacks, Actor* target,
                      float homingFactor, engine::Node* referenceTransform, int32_t showDelay,
                      bool moveWhileHidden, float pushForce,
                      const std::shared_ptr<engine::ImpulseDefinition>& definition) {
    if (!awoken) InternalAwake();
    std::size_t slot = 0;
    // Only Alive blocks a slot, so a shot in its residual time gives way to a new one.
    while (slot < data.size() && data[slot].Alive)
        ++slot;
    if (slot >= data.size()) return false;
    Bullet& bullet = data[slot];
    // The former shot may have used a visual from another type's pool. It is switched off now,
    // because visual[slot] is about to point elsewhere and the old one could no longer be reached
    // from it.
    if (bullet.Active)
        if (ProjectileObject* old = VisualOf(slot)) old->DisableAll();

    bullet.Position = origin;
    bullet.FramesAlive = 0;
    bullet.MoveWhileHidden = moveWhileHidden;
    bullet.PrefID = static_cast<int32_t>(projectileType);
    bullet.ShowDelay = static_cast<float>(showDelay) / 60;
    bullet.Active = bullet.Alive = true;
    bullet.TTL = static_cast<float>(ttl) / 60;
    bullet.ResidualTTL = static_cast<float>(residualTTL) / 60;
    bullet.Direction = direction;
    bullet.Gravity = gravity;
    bullet.HasGravity = glm::dot(gravity, gravity) > 0;
    bullet.Speed = glm::length(direction);
    bullet.ProjectileSize = bulletCollisionSize;
    bullet.NormalizedDirection = bullet.Speed > 0 ? direction / bullet.Speed : glm::vec3(0);
    bullet.Owner = shooter;
    // The team is copied at firing time, so the shot still knows whom to spare if its shooter is
    // gone before it lands.
    bullet.ProjectileTeam = shooter ? shooter->team : Team::Neutral;
    bullet.LastActor = {};
    bullet.PiercingChance = piecingChance;
    bullet.Ricochet = ricochet;
    bullet.ExplodeAtDeath = explodeAtDeath;
    bullet.SplashRadius = splashRadius;
    bullet.DamageTag = damageTag;
    bullet.BulletScale = bulletScale;
    bullet.Bounced = false;
    bullet.Origin = damageOrigin;
    bullet.Target = target;
    bullet.IsCritical = isCritical;
    // Without a target the factor is stored as 0, so a target gained later through reflection does
    // not make a plain shot start homing.
    bullet.HomingFactor = target ? homingFactor : 0;
    bullet.ImpulseDefinition = definition;
    bullet.PushForce = pushForce;
    // All four entries are written even when no callbacks are given, otherwise a reused slot would
    // run the effects of its former shot.
    for (std::size_t i = 0; i < bullet.HitCallbacks.size(); ++i)
        bullet.HitCallbacks[i] = callbacks ? (*callbacks)[i] : nullptr;
    if (bonusDamage)
        bullet.Damage.CopyFrom(damage, *bonusDamage, damageMultiplier);
    else
        bullet.Damage.CopyFrom(damage, damageMultiplier);

    const auto type = static_cast<std::size_t>(projectileType);
    visual[slot] = type < visualPool.size() && slot < visualPool[type].size()
                       ? visualPool[type][slot]
                       : engine::Ref<ProjectileObject>{};
    ProjectileObject* object = VisualOf(slot);
    if (object) {
        object->Owner().SetLocalScale(glm::vec3(bulletScale));
        object->Owner().SetActive(true);
        object->Marker = {};
        engine::Ref<ParticleEffectPool> markers =
            GMgr ? GMgr->MortarMarkerPool : engine::Ref<ParticleEffectPool>{};
        // Only shots under gravity get a landing marker. The landing time solves height + rise * t
        // + gravity * t * t / 2 = 0, and a negative root means the path never meets the ground at
        // height 0.
        if (object->showMarker && markers && gravity.y != 0) {
            const float root = direction.y * direction.y - 2 * gravity.y * origin.y;
            if (root >= 0) {
                // With downward gravity this root is the later crossing, the landing. From height
                // 1 with a rise of 4 and gravity -10, root is 16 + 20 = 36 and t = (-4 - 6) / -10
                // = 1, so the marker lies one second of level travel away.
                const float t = (-direction.y - std::sqrt(root)) / gravity.y;
                if (std::isfinite(t)) {
                    object->Marker = markers->Get();
                    if (object->Marker)
                        object->Marker->Owner().SetWorldPosition(
                            {origin.x + direction.x * t, 0.02f, origin.z + direction.z * t});
                }
            }
        }
        if (bullet.ShowDelay > 0)
            object->DisableAll();
        else
            object->EnableAll();
    }

    // Moves the shot one step right away and sweeps the stretch around it. At speed 30 and a frame
    // of 1/60 the step is 0.5; the ray then starts at the muzzle and reaches 1.1 units, a little
    // past the new position.
    if (updateFirstFrame) {
        const float dt = engine::Time::Delta();
        bullet.Position += bullet.Direction * dt;
        glm::vec3 from = bullet.Position - bullet.NormalizedDirection * 0.5f;
        float length = bullet.Speed * dt * 1.2f + 0.5f;
        // A zombie pressed against the shooter holds the muzzle inside its body, where a ray that
        // starts does not meet it: the ray starts level with the shooter's middle instead, so that
        // a shot at arm's length hits in the frame it is fired.
        if (shooter && shooter->OwnerOrNull()) {
            glm::vec3 middle = shooter->Owner().WorldPosition();
            middle.y = origin.y;
            // This is how far the ray's start lies ahead of the shooter's middle along the flight.
            // If it is 0.8, the start moves back by 0.8 and the length grows by the same, so the
            // far end stays where it was.
            const float behind = glm::dot(from - middle, bullet.NormalizedDirection);
            if (behind > 0) {
                from -= bullet.NormalizedDirection * behind;
                length += behind;
            }
        }
        const std::size_t count = engine::Physics::RaycastAll(
            from, bullet.NormalizedDirection, length, hitResults, RuntimeConstants::Layers().ProjectileCheck);
        // The shot may already end here. Fire still returns true, since it was fired and has to
        // count as such.
        if (count > 0) ProcessHits(bullet, slot, count, dt);
    }

    if (object) {
        // The visual's first pose can come from a reference node instead of the simulated
        // position. The next PlaceVisual call moves it onto the real path.
        if (referenceTransform) {
            object->Owner().SetWorldPosition(referenceTransform->WorldPosition());
            object->Owner().SetWorldRotation(referenceTransform->WorldRotation());
        } else
            PlaceVisual(slot, bullet.Position, direction);
    }

    // Only a player's direct or ricochet weapon shots are counted as fired. The count comes last,
    // so a shot that found no free slot is not included.
    if ((damageOrigin == DamageOrigin::WeaponDirect || damageOrigin == DamageOrigin::WeaponRicochet) &&
        shooter)
        if (auto* player = dynamic_cast<PlayerController*>(shooter))
            if (auto weapon = player->Weapon(); weapon && GMgr)
                if (PlaySession* session = CurrentRun::Get())
                    session->IncrementProjectilesFired(weapon->uniqueTag, 1);
    return true;
}

void BulletHell::InternalUpdate() {
    if (!awoken) InternalAwake();
    cameraOffset = glm::vec3(0);
    // Shifts hit effects against the camera's view direction, that is towards the camera, by
    // cameraOffsetScale. Without a camera the offset stays zero.
    if (GMgr && GMgr->MainCamera) cameraOffset = -cameraOffsetScale * GMgr->MainCamera->Owner().Forward();
    const float dt = engine::Time::Delta();
    // Below a time scale of 1 the flight and residual times stop counting down, while movement and
    // hit checks go on with the frame's delta.
    const bool running = engine::Time::Scale() >= 1;
    const float accumulated = timeAccumulation + dt;
    // Steering happens on at most one frame per HomingInterval, and the same frame serves all
    // shots. The surplus is carried over so that the rhythm does not drift; a long frame still
    // steers only once.
    const bool homingFrame = accumulated >= HomingInterval;
    timeAccumulation = homingFrame ? accumulated - HomingInterval : accumulated;
    const int32_t mask = RuntimeConstants::Layers().ProjectileCheck;

    for (std::size_t slot = 0; slot < data.size(); ++slot) {
        Bullet& bullet = data[slot];
        ProjectileObject* object = VisualOf(slot);
        if (!bullet.Alive) {
            // Dead slots come by here only to run down the trail, and the visual is hidden when
            // that time is used up.
            if (bullet.Active && running && bullet.ResidualTTL > 0) {
                bullet.ResidualTTL -= dt;
                if (bullet.ResidualTTL <= 0 && object) object->Owner().SetActive(false);
            }
            continue;
        }
        bullet.FramesAlive += 1;
        if (bullet.ShowDelay > 0) {
            bullet.ShowDelay -= dt;
            if (bullet.ShowDelay <= 0) {
                if (object) object->EnableAll();
            } else if (!bullet.MoveWhileHidden) {
                // A hidden shot that must wait skips everything below, so it neither hits, moves
                // nor ages. Its flight time starts once the delay is over.
                continue;
            }
        }
        // The cast looks ahead along the step about to be taken, a tenth further than the move
        // itself. At speed 30 and a frame of 1/60 it checks 0.55 units for a move of 0.5, so
        // consecutive sweeps overlap and leave no gap.
        const float length = glm::length(bullet.Direction) * dt * 1.1f;
        const std::size_t count =
            bullet.ProjectileSize != 0
                ? engine::Physics::SphereCastAll(bullet.Position, bullet.ProjectileSize,
                                                 bullet.NormalizedDirection, length, hitResults, mask)
                : engine::Physics::RaycastAll(bullet.Position, bullet.NormalizedDirection, length, hitResults,
                                              mask);
        if (count > 0) {
            ProcessHits(bullet, slot, count, dt);
            // ProcessHits can leave the shot alive after a pierce, a bounce or a pass through its
            // own side; only a dead one skips the rest of the step.
            if (!bullet.Alive) continue;
        }
        if (homingFrame && bullet.Target && bullet.HomingFactor > 0) {
            const float s = glm::length(bullet.Direction);
            const glm::vec3 d = s > 0 ? bullet.Direction / s : glm::vec3(0);
            const glm::vec3 t = Normalized(bullet.Target->TargetingCenter - bullet.Position);
            // Turns the heading part of the way towards the target and keeps the speed. Heading
            // along x with the target along z, a factor of 0.5 gives (0.71, 0, 0.71), and 1 points
            // straight at it. The clamp stops a larger factor from swinging past the target.
            const float h = std::clamp(bullet.HomingFactor, 0.0f, 1.0f);
            const glm::vec3 n = Normalized(d + (t - d) * h);
            bullet.Direction = n * s;
            bullet.NormalizedDirection = n;
        }
        bullet.Position += bullet.Direction * dt;
        if (running) bullet.TTL -= dt;
        if (bullet.HasGravity) {
            // Gravity changes the velocity after the move, so it first shows in the next step. The
            // unit direction has to follow, because the casts and the damage call use it.
            bullet.Direction += bullet.Gravity * dt;
            bullet.NormalizedDirection = Normalized(bullet.Direction);
        }
        // Running out of time is handled apart from hits. With residual time left only the core is
        // hidden and the trail stays. ExplodeAtDeath matters only here; a shot that ends on a hit
        // explodes by its splash radius alone.
        if (bullet.TTL <= 0) {
            bullet.Alive = false;
            if (object) {
                if (bullet.ResidualTTL <= 0)
                    object->Owner().SetActive(false);
                else
                    object->SetCoreEnabled(false);
            }
            if (bullet.ExplodeAtDeath) {
                if (bullet.SplashRadius > 0) Explode(bullet, nullptr);
                if (const ProjectileDefinition* definition = DefinitionOf(bullet))
                    HitEffect(*definition, EnvironmentHit, bullet, bullet.Position + cameraOffset);
            }
        } else {
            PlaceVisual(slot, bullet.Position, bullet.Direction);
        }
    }
}

// Goes through all hits of one sweep first and decides the shot's fate once afterwards, so two
// enemies inside the same sweep can both be hurt. An actor hit outranks a bounce, and a bounce
// outranks a plain environment hit.
void BulletHell::ProcessHits(Bullet& bullet, std::size_t slot, std::size_t count, float dt) {
    glm::vec3 hitPoint = bullet.Position;
    glm::vec3 normal(0, 1, 0);
    bool actorHit = false, ownerTouched = false, reflected = false, anyHit = false;
    bool touchedLast = false, touchedOther = false;
    Actor* lastDamaged = nullptr;
    PlaySession* session = GMgr ? CurrentRun::Get() : nullptr;
    for (std::size_t i = 0; i < count && bullet.Alive; ++i) {
        const engine::RaycastHit& hit = hitResults[i];
        engine::Collider* collider = hit.collider.Get();
        if (!collider || collider->IsTrigger()) continue;
        auto actorRef = collider->Owner().GetComponentInParent<Actor>();
        if (Actor* actor = actorRef.Get()) {
            // The shooter and its team are passed through without effect. They still count as
            // touched, which matters for the early return after the loop.
            if (actor->team == bullet.ProjectileTeam || actor == bullet.Owner.Get()) {
                ownerTouched = actor == bullet.Owner.Get();
                touchedOther = true;
                continue;
            }
            // A piercing shot can spend several frames inside one body, and LastActor keeps it
            // from hurting that actor in each of them.
            if (actor == bullet.LastActor.Get()) {
                touchedLast = true;
                continue;
            }
            touchedOther = true;
            hitPoint = HitPointOr(hit, hitPoint);
            normal = hit.normal;
            const float reflection =
                actor->CurrentStats ? actor->CurrentStats->projectileReflectionChance : 0;
            if (reflection > 0 && Util::EngineRandom().Value() <= reflection) {
                // The target must be taken from Owner before Owner is overwritten. The shot now
                // belongs to the actor that reflected it, so it can hurt the side it came from and
                // spares the reflector's.
                bullet.Target = bullet.Owner;
                bullet.Owner = actor;
                bullet.ProjectileTeam = actor->team;
                reflected = anyHit = true;
                continue;
            }
            Actor* owner = bullet.Owner.Get();
            // The shooter's callback and the shot's effects run before Damage, so they meet the
            // actor before this hit has been applied. The owner may be null by now, and Damage is
            // then called without one.
            if (owner) owner->HitCallback(*actor, hitPoint);
            for (const auto& callback : bullet.HitCallbacks)
                if (auto* capability = dynamic_cast<IAE_HitCallback*>(callback.get()))
                    capability->OnActorHitCallback(*actor, hitPoint, bullet.NormalizedDirection);
            actor->Damage(hitPoint - bullet.NormalizedDirection * 0.25f, bullet.NormalizedDirection, owner,
                          bullet.Target.Get(), bullet.ProjectileTeam, bullet.Damage, bullet.IsCritical,
                          DamageSource::Projectile, bullet.Origin, bullet.DamageTag, bullet.PushForce);
            // Counted once per actor hurt, not per shot, so a piercing shot can add several hits
            // to a single shot fired.
            if (auto* player = dynamic_cast<PlayerController*>(owner); player && session)
                if (auto weapon = player->Weapon()) session->IncrementProjectilesHit(weapon->uniqueTag);
            bullet.LastActor = actor;
            lastDamaged = actor;
            actorHit = anyHit = true;
        } else {
            touchedOther = true;
            hitPoint = HitPointOr(hit, hitPoint);
            normal = hit.normal;
            anyHit = true;
        }
    }
    // A sweep that met nothing but the actor this projectile hurt last changes nothing: a
    // piercing shot passing through it must not forget it and hit it again.
    if (touchedLast && !touchedOther) return;
    if (!actorHit && !ownerTouched) {
        // Once a sweep has met something else without hurting anyone, the last actor is forgotten.
        // A shot that bounces off a wall can then hurt the same actor again.
        bullet.LastActor = {};
        for (const auto& callback : bullet.HitCallbacks)
            if (auto* capability = dynamic_cast<IAE_HitCallback*>(callback.get()))
                capability->OnEnvironmentHitCallback(nullptr, hitPoint, bullet.NormalizedDirection);
    }
    if (!anyHit) return;
    const glm::vec3 effectPoint = hitPoint + cameraOffset;
    const ProjectileDefinition* definition = DefinitionOf(bullet);
    if (actorHit) {
        if (definition) HitEffect(*definition, ActorHit, bullet, effectPoint);
        // A chance of 0 skips the roll, and 1 always passes. A piercing shot returns here, so it
        // keeps its landing marker and sets off neither splash nor shake on the way.
        if (bullet.PiercingChance != 0 && Util::EngineRandom().Value() <= bullet.PiercingChance) return;
        Kill(bullet, slot);
    } else if (reflected || (bullet.Ricochet && bullet.TTL >= RicochetCutoff)) {
        if (definition) HitEffect(*definition, RicochetHit, bullet, effectPoint);
        // Mirrors the velocity at the surface, then halves the vertical part and restores the
        // speed, which makes bounces flatter. Velocity (10, -10, 0) on level ground mirrors to
        // (10, 10, 0), flattens to (10, 5, 0) and leaves as about (12.6, 6.3, 0), still at speed
        // 14.1.
        const glm::vec3 r = bullet.Direction - 2 * glm::dot(bullet.Direction, normal) * normal;
        const float s = glm::length(r);
        const glm::vec3 n = Normalized({r.x, r.y * 0.5f, r.z});
        bullet.Direction = n * s;
        bullet.NormalizedDirection = n;
        bullet.Position += bullet.Direction * dt;
        bullet.Bounced = true;
        // Damage dealt after the bounce is booked as a ricochet. Shots of any other origin keep
        // theirs.
        if (bullet.Origin == DamageOrigin::WeaponDirect) bullet.Origin = DamageOrigin::WeaponRicochet;
        PlaceVisual(slot, bullet.Position, bullet.Direction);
        return;
    } else {
        if (definition && definition->EnvironmentSparks && GMgr) GMgr->View().Sparks(effectPoint);
        if (definition) HitEffect(*definition, EnvironmentHit, bullet, effectPoint);
        Kill(bullet, slot);
    }
    // Only shots that have just ended get this far. The marker goes back to its pool and the
    // reference is cleared, so this visual does not hold on to a marker that another shot may be
    // given.
    if (ProjectileObject* object = VisualOf(slot); object && object->Marker) {
        object->Marker->PoolStop();
        object->Marker = {};
    }
    if (bullet.SplashRadius > 0)
        Explode(bullet, lastDamaged);
    else if (actorHit && GMgr)
        GMgr->View().Shake(bullet.ImpulseDefinition);
}

// Ends the shot but leaves its position, damage and owner in the record, because Explode reads
// them afterwards. A remaining residual time is run down by InternalUpdate.
void BulletHell::Kill(Bullet& bullet, std::size_t slot) {
    bullet.TTL = 0;
    bullet.Alive = false;
    if (ProjectileObject* object = VisualOf(slot)) {
        if (bullet.ResidualTTL <= 0)
            object->Owner().SetActive(false);
        else
            object->SetCoreEnabled(false);
    }
}

// Leaves the whole blast to the crowd control and does nothing without one. It does not end the
// shot; callers have done that before.
void BulletHell::Explode(Bullet& bullet, Actor* exception) {
    if (!GMgr) return;
    auto crowd = GMgr->Crowd();
    if (!crowd) return;
    crowd->Explosion(bullet.Position, bullet.SplashRadius, bullet.Damage, bullet.Origin, bullet.DamageTag,
                     bullet.PushForce, 1, bullet.ProjectileTeam, bullet.Owner.Get(), exception, true, false,
                     bullet.ImpulseDefinition);
}

// The visual and the sound are independent: either can be absent from the definition, and an empty
// pool does not silence the sound.
void BulletHell::HitEffect(const ProjectileDefinition& definition, const ProjectileHitGroup& group,
                           const Bullet& bullet, glm::vec3 point) {
    if (const auto& pool = definition.*group.pooledVisual) {
        if (auto effect = pool->Get()) {
            if (definition.*group.colorize) effect->SetColor(definition.*group.color, true);
            effect->Owner().SetWorldPosition(point);
            const float influence = std::clamp(definition.*group.scaleInfluence, 0.0f, 1.0f);
            // The influence blends between size 1 and the bullet's own scale. A scale of 3 gives 3
            // at influence 1, 2 at influence 0.5 and 1 at influence 0. The sound's volume below
            // follows the same rule.
            effect->Owner().SetLocalScale(glm::vec3(1 + (bullet.BulletScale - 1) * influence));
        }
    }
    const SoundGroup& sound = definition.*group.sound;
    if (!sound.clips.empty() && GMgr && GMgr->View().PlaysSounds()) {
        // A random factor between 0.75 and 1 varies the loudness of repeated hits, so the
        // configured volume is the upper end for a bullet of scale 1.
        const float random = Util::EngineRange(0.75f, 1.0f);
        const float influence = std::clamp(definition.*group.volumeInfluence, 0.0f, 1.0f);
        const float volume = random * definition.*group.volume * (1 + (bullet.BulletScale - 1) * influence);
        GMgr->View().Play(&sound, point, volume);
    }
}

// The last damage entry with a maximum of at least 1 picks the colour: maxima of 10, 0 and 3 give
// index 2, even though the first is larger. With no such entry index 0 is used. An index beyond
// the list falls back to the first colour, and an empty list gives white.
glm::vec4 BulletHell::GetColorFor(const DamageBlock& damage) const {
    std::size_t found = 0;
    for (std::size_t i = 0; i < damage.Damages.size(); ++i)
        if (damage.Damages[i].Max >= 1) found = i;
    if (found < bulletColors.size()) return bulletColors[found];
    return bulletColors.empty() ? glm::vec4(1) : bulletColors.front();
}

ENGINE_REGISTER(BulletHell, GameComponent);
ENGINE_REGISTER(ProjectileObject, engine::Component);
ENGINE_REGISTER(ProjectileDescriptor, engine::Asset);

}  // namespace game

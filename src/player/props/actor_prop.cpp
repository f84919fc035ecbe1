/*
 * Runs a prop that an actor puts into the level, from its spawn movement through its timed life to
 * its removal, and equips pets, which are such props without a time limit. AnimateSpawn records
 * source, target, size and time, then either activates the prop at once or starts a routine that
 * ends in Land and Activate. InternalUpdate counts the time down only while the prop runs and ends
 * it through Deactivate, whose routine shrinks the node and destroys it. Tied components, nodes
 * and colliders are on only between activation and deactivation.
 */
#include "player/props/actor_prop.h"

#include "actors/core/actor.h"
#include "core/data/equipment.h"
#include "core/physics_layers.h"
#include "enemies/crowd_control.h"
#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/base/maths.h"
#include "engine/content/content.h"
#include "engine/content/type_info.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/routine.h"
#include "engine/scene/time.h"
#include "flow/level/hazards/shootable_prop.h"
#include "flow/manager/game_registry.h"
#include "flow/session/current_run.h"

#include <algorithm>
#include <array>

namespace game {

void ActorProp::Describe(engine::TypeInfo<ActorProp>& type) {
    type.Field("uniqueTag", &ActorProp::uniqueTag);
    type.Field("uiName", &ActorProp::uiName);
    type.Field("spawnAnimationTime", &ActorProp::spawnAnimationTime);
    type.Field("despawnAnimationTime", &ActorProp::despawnAnimationTime);
    type.Field("requiredRadius", &ActorProp::requiredRadius);
    type.Field("requiredHeight", &ActorProp::requiredHeight);
    type.Field("placingMargin", &ActorProp::placingMargin);
    type.Field("tiedComponents", &ActorProp::tiedComponents);
    type.Field("tiedObjects", &ActorProp::tiedObjects);
    type.Field("tiedColliders", &ActorProp::tiedColliders);
    type.Field("explosionOnDestruct", &ActorProp::explosionOnDestruct);
    type.Field("lifetime", &ActorProp::lifetime);
    type.Field("cooldownMeter", &ActorProp::cooldownMeter);
    type.Field("deathDamage", &ActorProp::deathDamage);
    type.Field("deathDamageRadius", &ActorProp::deathDamageRadius);
    type.Field("deathDamagePushForce", &ActorProp::deathDamagePushForce);
}

namespace {

/// The horizontal part of a vector, of length 1, or zero when it has next to none.
glm::vec3 Lateral(glm::vec3 vector) {
    vector.y = 0;
    const float length = glm::length(vector);
    return length < 1e-5f ? glm::vec3(0) : vector / length;
}

}  // namespace

// Must run before the prop can count down or despawn, since it captures the size and time that the
// later steps use. The custom branch leaves the prop at its source and activates it at once,
// without going through Land.
void ActorProp::AnimateSpawn(Actor* owner, glm::vec3 sourcePoint, glm::vec3 placeDirection,
                             float timeOverride, bool actorAsSource, bool spawnAnim, bool customAnim) {
    PropOwner = engine::Ref<Actor>(owner);
    useActorAsSource = actorAsSource;
    // Without an owner the given point serves as the source, even when the actor was asked for.
    source = useActorAsSource && owner ? owner->TargetingCenter : sourcePoint;
    direction = placeDirection;
    const float reach = requiredRadius + placingMargin;
    // The target lies on height 0, in front of the source by radius plus margin. With radius 0.5,
    // margin 0.25, source (2, 1, 3) and direction (0, 0, 1) it is (2, 0, 3.75). The direction is
    // not normalized here, so its length scales the distance.
    target = {sourcePoint.x + direction.x * reach, 0, sourcePoint.z + direction.z * reach};
    scale = Owner().LocalScale();
    Owner().SetWorldPosition(sourcePoint);
    lateralVector = Lateral(target - sourcePoint);
    if (lateralVector != glm::vec3(0)) Owner().SetLocalRotation(engine::LookRotation(lateralVector));
    // A negative override means the prop's own lifetime. An override of 0 counts as given and
    // yields a prop that does not expire, because autoDestruct needs a time above 0.
    const float time = timeOverride >= 0 ? timeOverride : lifetime;
    timeRemaining = maxTimeremaining = time;
    autoDestruct = time > 0;
    DisableTiedObjects();
    CustomSpawn();
    if (customAnim) {
        UpdatePositioning();
        UpdateTiling(false);
        Activate();
        return;
    }
    StartRoutine(SpawnAnimation(spawnAnim));
}

void ActorProp::Activate() {
    IsRunning = true;
    EnableTiedObjects();
    CustomActivate();
}

// Repeated calls after the first return early, so only one despawn routine is started.
void ActorProp::Deactivate() {
    if (despawning) return;
    IsRunning = false;
    DisableTiedObjects();
    CustomDeactivate();
    despawning = true;
    // A spawn routine still under way would otherwise go on scaling the node and finally activate
    // the prop again through Land.
    StopAllRoutines();
    StartRoutine(DespawnAnimation());
}

// Replaces the described death values. They are used only when the time runs out in
// InternalUpdate; a direct call to Deactivate sets off no explosion.
void ActorProp::SetExplosionOnDestruct(const DamageBlock& damage, float radius, float pushForce) {
    explosionOnDestruct = true;
    deathDamage = damage;
    deathDamageRadius = radius;
    deathDamagePushForce = pushForce;
}

// Tests the spot that AnimateSpawn would target from the same position and direction. The height
// is measured from 0 and ignores position.y.
bool ActorProp::CanBePlaced(glm::vec3 position, glm::vec3 placeDirection) const {
    const float reach = requiredRadius + placingMargin;
    const glm::vec3 centre(position.x + placeDirection.x * reach, requiredHeight * 0.5f + 0.1f,
                           position.z + placeDirection.z * reach);
    // Half the distance between the centres of the capsule's end spheres. Height 2 and radius 0.5
    // give 0.5, so the centres lie at 0.6 and 1.6 and the capsule spans 0.1 to 2.1, just clear of
    // the ground. A height below twice the radius gives 0, which leaves a sphere.
    const float half = std::max(requiredHeight - 2 * requiredRadius, 0.0f) * 0.5f;
    std::array<engine::Ref<engine::Collider>, 16> cache;
    const std::size_t found = engine::Physics::OverlapCapsule(
        centre - glm::vec3(0, half, 0), centre + glm::vec3(0, half, 0), requiredRadius, cache,
        RuntimeConstants::Layers().ActorSpawnCheck, engine::QueryTriggers::Ignore);
    if (found == 0) return true;
    engine::LogInfo("lolwut");
    return false;
}

// Reads the owner's targeting centre anew, as the owner may have moved since the call. It also
// captures the current scale as the full size, so it has to run before an animation changes that
// scale.
void ActorProp::UpdatePositioning() {
    if (useActorAsSource && PropOwner) source = PropOwner->TargetingCenter;
    const float reach = requiredRadius + placingMargin;
    target = {source.x + direction.x * reach, 0, source.z + direction.z * reach};
    scale = Owner().LocalScale();
    Owner().SetWorldPosition(source);
    lateralVector = Lateral(target - source);
    // With the target straight below the source there is no heading, and the node keeps its
    // rotation.
    if (lateralVector != glm::vec3(0)) Owner().SetLocalRotation(engine::LookRotation(lateralVector));
}

void ActorProp::EnableTiedObjects() {
    for (const auto& component : tiedComponents)
        if (component) component->SetEnabled(true);
    for (const auto& node : tiedObjects)
        if (node) node->SetActive(true);
    for (const auto& collider : tiedColliders)
        if (collider) collider->SetEnabled(true);
}

void ActorProp::DisableTiedObjects() {
    for (const auto& component : tiedComponents)
        if (component) component->SetEnabled(false);
    for (const auto& node : tiedObjects)
        if (node) node->SetActive(false);
    for (const auto& collider : tiedColliders)
        if (collider) collider->SetEnabled(false);
}

glm::quat ActorProp::LookAlong(glm::vec3 forward) {
    return engine::LookRotation(forward);
}

// Grows from 0 to 360 degrees as the time is used up: with 2.5 of 10 seconds left it is 270. A
// prop without a time limit stays at 0, which also avoids dividing by zero.
float ActorProp::MeterAngle() const {
    if (maxTimeremaining <= 0) return 0;
    return std::clamp(360 - timeRemaining / maxTimeremaining * 360, 0.0f, 360.0f);
}

void ActorProp::Land() {
    Owner().SetWorldPosition(target);
    Owner().SetLocalScale(scale);
    UpdateTiling(false);
    Activate();
}

engine::Routine ActorProp::SpawnAnimation(bool spawnAnim) {
    UpdatePositioning();
    float elapsed = 0;
    // The prop starts at its source, so the first frame shows it there at no size.
    while (elapsed < spawnAnimationTime) {
        const float t = elapsed / spawnAnimationTime;
        // Height and size follow the square of the time while the horizontal movement is linear,
        // which makes a falling arc. Halfway through, a prop from height 2 has covered half the
        // ground distance but is still at 1.5, at a quarter of its size.
        const float q = std::min(t * t, 1.0f);
        if (spawnAnim) {
            const float along = std::clamp(t, 0.0f, 1.0f);
            Owner().SetWorldPosition({source.x + (target.x - source.x) * along,
                                      source.y + (target.y - source.y) * q,
                                      source.z + (target.z - source.z) * along});
        } else {
            Owner().SetWorldPosition(target);
        }
        Owner().SetLocalScale(scale * q);
        co_await engine::NextFrame();
        elapsed += engine::Time::Delta();
    }
    // The last frame seldom hits the end exactly, so landing sets the final position and full
    // scale before the prop becomes active.
    Land();
}

engine::Routine ActorProp::DespawnAnimation() {
    float elapsed = 0;
    while (elapsed < despawnAnimationTime) {
        Owner().SetLocalScale(scale * (1 - std::clamp(elapsed / despawnAnimationTime, 0.0f, 1.0f)));
        co_await engine::NextFrame();
        elapsed += engine::Time::Delta();
    }
    Owner().SetLocalScale(glm::vec3(0));
    engine::Destroy(engine::Ref<engine::Object>(&Owner()));
}

void ActorProp::InternalUpdate() {
    WorldComponent::InternalUpdate();
    // Time spent in the spawn animation does not count, as IsRunning is set only on activation.
    // Props without a time limit leave here too, so their meter is not turned.
    if (!IsRunning || !autoDestruct) return;
    timeRemaining -= engine::Time::Delta();
    if (timeRemaining <= 0) {
        timeRemaining = 0;
        const glm::vec3 position = Owner().WorldPosition();
        if (explosionOnDestruct && GMgr)
            if (auto crowd = GMgr->Crowd<CrowdControl>())
                crowd->Explosion(position, deathDamageRadius, deathDamage, DamageOrigin::DeathExplosion,
                                 "dummy-death", deathDamagePushForce, 1, Team::Good, nullptr, nullptr, true,
                                 false, cameraShakeDefinition);
        // A prop that can also be shot (a barrel) blows up as well.
        if (auto shootable = Owner().GetComponent<ShootableProp>()) shootable->Explode();
        // Clears IsRunning, so the expiry branch with its explosion is not entered again while the
        // node shrinks. The meter below still gets its final 360 degrees in this frame.
        Deactivate();
    }
    if (cooldownMeter)
        cooldownMeter->SetLocalRotation(glm::angleAxis(glm::radians(MeterAngle()), glm::vec3(0, 1, 0)));
}

// Having nothing to spawn, because the player is no actor, has no game manager or the template is
// empty, also counts as success. A template without a prop is a content error and throws.
bool PetEquipment::Equip(engine::Object* player, int32_t itemLevel, bool /*firstTime*/) {
    auto* character = dynamic_cast<Actor*>(player);
    if (!character || !character->GMgr || petTemplate.empty()) return true;
    const std::string path = "templates/" + petTemplate;
    const auto pattern = engine::Content::LoadTemplate(path);
    // Read from the template itself, so the tags can be compared before anything is instantiated.
    const ActorProp* model = pattern->root->GetComponent<ActorProp>().Get();
    if (!model)
        throw engine::Error("The pet '" + uniqueTag + "' names '" + path + "', which carries no prop");
    // The equipment is read again at every change of the character's stats: the companion that
    // is already out stays and only takes the item's level.
    const engine::Ref<engine::Object> self(player);
    if (auto current = Slots().PetOf(self))
        if (auto* pet = dynamic_cast<engine::Node*>(current.Get()))
            if (auto prop = pet->GetComponent<ActorProp>(); prop && prop->uniqueTag == model->uniqueTag) {
                prop->ScaleToLevel(itemLevel);
                return true;
            }
    auto node = engine::Instantiate(*pattern, character->Owner().WorldPosition(), glm::quat(1, 0, 0, 0));
    auto prop = node->GetComponent<ActorProp>();
    // The time of 0 overrides the prop's lifetime, so a companion does not expire.
    prop->AnimateSpawn(character, character->Owner().WorldPosition(), character->Owner().Forward(), 0, false,
                       true, false);
    prop->ScaleToLevel(itemLevel);
    // The new companion takes the slot first; a different one that held it is then destroyed
    // directly, without the despawn animation of Deactivate.
    if (auto earlier = Slots().Replace(self, engine::Ref<engine::Object>(node.Get())))
        engine::Destroy(earlier);
    return true;
}

ENGINE_REGISTER(ActorProp, WorldComponent);

}  // namespace game

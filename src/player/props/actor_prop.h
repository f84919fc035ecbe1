#pragma once
#include "actors/core/damage.h"
#include "flow/manager/world_component.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Collider;
class Routine;
}  // namespace engine

namespace game {

class Actor;

/// Something an actor puts down in the level that then works on its own for a while: a turret, a
/// drone, a barrel. The prop lands in front of where it was placed from (its radius plus a margin
/// away), flies or grows in, runs for its lifetime (a lifetime of 0 runs until it is deactivated),
/// optionally blows up at the end, and shrinks away. Its tied parts (components, nodes, colliders)
/// are on only while it runs. Kinds of prop hook in at five points.
class ActorProp : public WorldComponent {
public:
    static void Describe(engine::TypeInfo<ActorProp>& type);
    bool SingleInstance() const override { return false; }

    /// Places and starts a prop just made from its template. A `timeOverride` of 0 or more
    /// replaces `lifetime`; `spawnAnim` flies it in from the source; `customAnim` starts it at
    /// once, without any animation.
    void AnimateSpawn(Actor* owner, glm::vec3 sourcePoint, glm::vec3 placeDirection, float timeOverride = -1,
                      bool actorAsSource = false, bool spawnAnim = true, bool customAnim = false);
    void Activate();
    /// Stops the prop and shrinks it away; its node is destroyed at the end.
    void Deactivate();
    void SetExplosionOnDestruct(const DamageBlock& damage, float radius, float pushForce);
    /// True when the space the prop needs in front of `position` along `placeDirection` is free
    /// (at a fixed height above the ground, whatever the height of `position`).
    bool CanBePlaced(glm::vec3 position, glm::vec3 placeDirection) const;
    void UpdatePositioning();
    void EnableTiedObjects();
    void DisableTiedObjects();

    // The kinds' hooks.
    /// The prop has just been placed, before any animation.
    virtual void CustomSpawn() {}
    virtual void CustomActivate() {}
    virtual void CustomDeactivate() {}
    /// The spawner gives an item level.
    virtual void ScaleToLevel(int32_t level) {}
    /// The spawner gives a strength multiplier.
    virtual void ScaleToMultiplier(float multiplier) {}

    /// The actor that placed the prop.
    engine::Ref<Actor> PropOwner;
    bool IsRunning = false;
    float TimeRemaining() const { return timeRemaining; }
    float MaxTimeRemaining() const { return maxTimeremaining; }
    bool AutoDestruct() const { return autoDestruct; }
    glm::vec3 Target() const { return target; }
    /// The meter's end angle in degrees: 0 at the start of the lifetime, 360 at its end.
    float MeterAngle() const;

    std::string uniqueTag;
    std::string uiName;
    float spawnAnimationTime = 1;
    float despawnAnimationTime = 1;
    float requiredRadius = 0.5f;
    float requiredHeight = 1;
    float placingMargin = 0.5f;
    std::vector<engine::Ref<engine::Component>> tiedComponents;
    std::vector<engine::Ref<engine::Node>> tiedObjects;
    std::vector<engine::Ref<engine::Collider>> tiedColliders;
    bool explosionOnDestruct = false;
    float lifetime = 0;
    /// A node turned about its up axis by the meter's angle: the lifetime's hand.
    engine::Ref<engine::Node> cooldownMeter;
    DamageBlock deathDamage;
    float deathDamageRadius = 5;
    float deathDamagePushForce = 0;

protected:
    void InternalUpdate() override;
    /// The rotation that looks along `forward` with the world's up.
    static glm::quat LookAlong(glm::vec3 forward);

private:
    engine::Routine SpawnAnimation(bool spawnAnim);
    engine::Routine DespawnAnimation();
    void Land();

    bool autoDestruct = false;
    glm::vec3 direction{0, 0, 1};
    glm::vec3 lateralVector{0};
    glm::vec3 scale{1};
    glm::vec3 source{0};
    glm::vec3 target{0};
    float timeRemaining = 0;
    float maxTimeremaining = 0;
    bool useActorAsSource = false;
    bool despawning = false;
};

}  // namespace game

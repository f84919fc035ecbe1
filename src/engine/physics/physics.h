#pragma once
#include "engine/physics/collider.h"
#include "engine/physics/world.h"
#include "engine/scene/application.h"

namespace engine {

class FallingBody;

/// The queries of the application's physics world, by collider. Casts and overlaps allocate
/// nothing: callers pass the buffer. Poses are those of the frame's start, except for characters
/// and falling bodies, which keep theirs current; after placing many things at once (a stage being
/// built) call `SyncTransforms` before asking.
class Physics {
public:
    static std::optional<RaycastHit> Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                             LayerMask mask = allLayers,
                                             QueryTriggers triggers = QueryTriggers::Ignore);
    static std::size_t RaycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                  std::span<RaycastHit> hits, LayerMask mask = allLayers,
                                  QueryTriggers triggers = QueryTriggers::Ignore);
    static std::optional<RaycastHit> Linecast(glm::vec3 from, glm::vec3 to, LayerMask mask = allLayers,
                                              QueryTriggers triggers = QueryTriggers::Ignore);
    static std::optional<RaycastHit> SphereCast(glm::vec3 origin, float radius, glm::vec3 direction,
                                                float maxDistance, LayerMask mask = allLayers,
                                                QueryTriggers triggers = QueryTriggers::Ignore);
    static std::size_t SphereCastAll(glm::vec3 origin, float radius, glm::vec3 direction, float maxDistance,
                                     std::span<RaycastHit> hits, LayerMask mask = allLayers,
                                     QueryTriggers triggers = QueryTriggers::Ignore);

    static std::size_t OverlapSphere(glm::vec3 center, float radius, std::span<Ref<Collider>> found,
                                     LayerMask mask = allLayers,
                                     QueryTriggers triggers = QueryTriggers::Ignore);
    static std::size_t OverlapCapsule(glm::vec3 point0, glm::vec3 point1, float radius,
                                      std::span<Ref<Collider>> found, LayerMask mask = allLayers,
                                      QueryTriggers triggers = QueryTriggers::Ignore);
    static std::size_t OverlapBox(glm::vec3 center, glm::vec3 halfExtents, glm::quat rotation,
                                  std::span<Ref<Collider>> found, LayerMask mask = allLayers,
                                  QueryTriggers triggers = QueryTriggers::Ignore);
    static bool CheckSphere(glm::vec3 center, float radius, LayerMask mask = allLayers,
                            QueryTriggers triggers = QueryTriggers::Ignore);
    static bool CheckCapsule(glm::vec3 point0, glm::vec3 point1, float radius, LayerMask mask = allLayers,
                             QueryTriggers triggers = QueryTriggers::Ignore);
    static bool CheckBox(glm::vec3 center, glm::vec3 halfExtents, glm::quat rotation,
                         LayerMask mask = allLayers, QueryTriggers triggers = QueryTriggers::Ignore);

    /// Brings every collider to its node's pose and layer now.
    static void SyncTransforms();
    /// What falling bodies fall by, in units per second squared.
    static glm::vec3 Gravity();
    static void SetGravity(glm::vec3 gravity);
};

/// The frame's physics: falling bodies step, colliders follow their nodes, then triggers report.
/// It runs as a system in `FramePhase::Triggers` from the first collider on.
class PhysicsSystem {
public:
    PhysicsSystem();
    static PhysicsSystem& Current() { return AppStatic<PhysicsSystem>(); }

    void Run();
    void SyncAll();
    /// Tells the listeners of both sides, skipping entries that a handler already undid.
    static void Dispatch(std::span<const TriggerEvent> events);

    glm::vec3 gravity{0, -9.81f, 0};
    /// Falling bodies step at most this long at a time.
    static constexpr float maxStep = 1.0f / 60;

private:
    friend class FallingBody;
    Subscription system;
    std::vector<Ref<FallingBody>> fallingBodies;  ///< in the order enabled
    std::vector<TriggerEvent> events;
    std::vector<TriggerEvent> spareEvents;
};

}  // namespace engine

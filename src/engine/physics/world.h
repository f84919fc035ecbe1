#pragma once
#include "engine/physics/body_grid.h"
#include "engine/physics/geometry.h"
#include "engine/physics/layers.h"
#include "engine/scene/object.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class btCollisionWorld;
class btCollisionObject;
class btCollisionShape;
class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btBroadphaseInterface;
class btOverlappingPairCache;

namespace engine {

class Collider;

/// A body's place in the world; stable while the body exists, reused after it is removed.
using BodyId = std::uint32_t;
constexpr BodyId noBody = ~BodyId{0};

/// Whether a query sees trigger volumes.
enum class QueryTriggers { Ignore, Collide };

/// One hit of a ray, line or sphere cast. A cast that starts inside a collider reports it (in the
/// casts that return many) at distance 0 with the point at the origin of the world.
struct RaycastHit {
    Ref<Collider> collider;
    BodyId body = noBody;
    glm::vec3 point{0};
    /// Points away from the hit surface, towards where the cast came from.
    glm::vec3 normal{0};
    float distance = 0;
};

/// Where a character's last move touched something.
enum class CollisionFlags : std::uint8_t { None = 0, Sides = 1, Above = 2, Below = 4 };
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return CollisionFlags(std::uint8_t(a) | std::uint8_t(b));
}
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
    return CollisionFlags(std::uint8_t(a) & std::uint8_t(b));
}
constexpr bool Has(CollisionFlags flags, CollisionFlags flag) {
    return (flags & flag) != CollisionFlags::None;
}

/// One contact of a character's move with a collider that stopped or turned it.
struct ControllerHit {
    Ref<Collider> collider;
    BodyId body = noBody;
    glm::vec3 point{0};
    glm::vec3 normal{0};
    /// The whole move that was asked for: its direction and length.
    glm::vec3 moveDirection{0};
    float moveLength = 0;
};

struct CharacterMove {
    CollisionFlags flags = CollisionFlags::None;
    glm::vec3 displacement{0};
    /// Contacts in the order they happened; more than the buffer held are counted, not kept.
    std::size_t hitCount = 0;
};

/// A trigger volume and a moving body started or stopped overlapping.
struct TriggerEvent {
    BodyId trigger = noBody;
    BodyId other = noBody;
    Ref<Collider> triggerCollider;
    Ref<Collider> otherCollider;
    bool entered = false;
    /// For a leaving: which sides heard of the entry and so hear of this.
    bool tellTrigger = true;
    bool tellOther = true;
};

/// A falling body's motion between steps.
struct FallingState {
    glm::vec3 velocity{0};
    /// 0 stops dead on impact, 1 bounces back as fast as it came.
    float bounciness = 0.3f;
    /// The share of the sliding speed that one contact takes away.
    float friction = 0.2f;
    float stillSeconds = 0;
    bool asleep = false;
};

/// Every collider of the application in one Bullet collision world, which finds the candidates of
/// each query; the exact tests, the character sweep, the falling bodies and the trigger pairs are
/// our own, so that one input always gives the same result. Bodies are visited in the order they
/// were added wherever order shows.
class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The application's world.
    static PhysicsWorld& Current();

    LayerTable layers;

    // Bodies.
    BodyId AddBody(const WorldShape& shape, int layer, bool trigger = false, Ref<Collider> owner = {});
    /// Removes a body; pairs it was in leave, and their exits are added to `exits`.
    void RemoveBody(BodyId body, std::vector<TriggerEvent>* exits = nullptr);
    void SetShape(BodyId body, const WorldShape& shape);
    void SetLayer(BodyId body, int layer);
    void SetTrigger(BodyId body, bool trigger);
    /// Moving bodies (characters and falling bodies) are what triggers report.
    void SetMoving(BodyId body, bool moving);
    const WorldShape& Shape(BodyId body) const;
    int Layer(BodyId body) const;
    bool IsTrigger(BodyId body) const;
    Ref<Collider> Owner(BodyId body) const;
    std::size_t BodyCount() const;
    /// Bodies in the order of their slots, for a pass over all of them.
    BodyId SlotCount() const;
    bool Exists(BodyId body) const;

    // Queries. Directions need not be unit length; a zero direction hits nothing. Non-finite input
    // is an error. The first-hit casts ignore what they start inside.
    std::optional<RaycastHit> Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                      LayerMask mask = allLayers,
                                      QueryTriggers triggers = QueryTriggers::Ignore);
    /// Every hit, nearest first (ties in the order the bodies were added); the nearest that fit.
    std::size_t RaycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                           std::span<RaycastHit> hits, LayerMask mask = allLayers,
                           QueryTriggers triggers = QueryTriggers::Ignore);
    std::optional<RaycastHit> Linecast(glm::vec3 from, glm::vec3 to, LayerMask mask = allLayers,
                                       QueryTriggers triggers = QueryTriggers::Ignore);
    std::optional<RaycastHit> SphereCast(glm::vec3 origin, float radius, glm::vec3 direction,
                                         float maxDistance, LayerMask mask = allLayers,
                                         QueryTriggers triggers = QueryTriggers::Ignore);
    std::size_t SphereCastAll(glm::vec3 origin, float radius, glm::vec3 direction, float maxDistance,
                              std::span<RaycastHit> hits, LayerMask mask = allLayers,
                              QueryTriggers triggers = QueryTriggers::Ignore);
    /// The bodies that overlap the shape, in the order they were added; the first that fit.
    std::size_t Overlap(const WorldShape& shape, std::span<BodyId> found, LayerMask mask = allLayers,
                        QueryTriggers triggers = QueryTriggers::Ignore);
    std::size_t Overlap(const WorldShape& shape, std::span<Ref<Collider>> found, LayerMask mask = allLayers,
                        QueryTriggers triggers = QueryTriggers::Ignore);
    bool CheckOverlap(const WorldShape& shape, LayerMask mask = allLayers,
                      QueryTriggers triggers = QueryTriggers::Ignore);

    /// Moves a character's capsule by `motion`, sliding along what it meets and keeping `skin`
    /// away from it. It is blocked by every non-trigger body whose layer collides with its own,
    /// other characters too, and climbs out of overlaps without entering anything else.
    CharacterMove MoveCharacter(BodyId body, glm::vec3 motion, float skin, std::span<ControllerHit> hits);

    /// Advances a falling body by `seconds` under `gravity`: it bounces off what its layer collides
    /// with and falls asleep once it has been still for a while.
    void StepFalling(BodyId body, FallingState& state, glm::vec3 gravity, float seconds);

    /// Compares every trigger's overlaps with the last pass and appends the changes to `events`:
    /// for each trigger in the order added, exits and entries in the order the others were added.
    void UpdateTriggers(std::vector<TriggerEvent>& events);
    /// Marks an entry as told to one side (the trigger's or the other's), when its pair still
    /// overlaps as of the last pass and the bodies still have the same colliders (a handler may
    /// have removed them since). A side hears of leaving only when it heard of the entry.
    bool ConfirmEntry(const TriggerEvent& event, bool triggerSide);

    static constexpr float fallingSleepSpeed = 0.25f;
    static constexpr float fallingSleepSeconds = 0.5f;

private:
    struct Body;
    struct TriggerPair {
        std::uint64_t triggerSequence;
        std::uint64_t otherSequence;
        BodyId trigger;
        BodyId other;
        bool toldTrigger = false;
        bool toldOther = false;
        bool Told() const { return toldTrigger || toldOther; }
        auto Key() const { return std::pair(triggerSequence, otherSequence); }
    };
    class Scratch;
    friend class Scratch;

    void Gather(glm::vec3 min, glm::vec3 max, std::vector<BodyId>& out);
    std::size_t Overlapping(const WorldShape& shape, LayerMask mask, QueryTriggers triggers,
                            std::vector<BodyId>& found);
    bool Accepts(const Body& body, LayerMask mask, QueryTriggers triggers) const;
    std::size_t Cast(const SweptShape& mover, glm::vec3 direction, float maxDistance,
                     std::span<RaycastHit> hits, bool firstOnly, LayerMask mask, QueryTriggers triggers);
    struct Sweep;
    struct KnownGap;
    /// `known`, when given, holds one entry per candidate: the gaps measured at the mover's
    /// present place, reused and filled in.
    Sweep SweepOnce(BodyId self, const SweptShape& mover, glm::vec3 motion, float skin,
                    std::span<const BodyId> candidates, std::span<KnownGap> known = {}) const;
    void Refit(Body& body);
    TriggerEvent MakeEvent(const TriggerPair& pair, bool entered) const;

    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btOverlappingPairCache> pairCache;
    std::unique_ptr<btBroadphaseInterface> broadphase;
    std::unique_ptr<btCollisionWorld> collisionWorld;
    std::vector<Body> bodies;
    /// Every body's box again, for the box queries: the broadphase answers the casts.
    BodyGrid grid;
    std::vector<BodyId> freeBodies;
    std::vector<BodyId> triggerBodies;  ///< in the order added
    std::vector<TriggerPair> pairs;     ///< sorted by key
    std::vector<TriggerPair> nextPairs;
    std::vector<BodyId> candidates;
    std::vector<KnownGap> knownGaps;  ///< a character move's, beside its candidates
    bool scratchInUse = false;
    std::uint64_t nextSequence = 1;
};

}  // namespace engine

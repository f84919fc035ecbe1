#include "engine/physics/world.h"

#include "engine/base/errors.h"
#include "engine/physics/bullet.h"
#include "engine/physics/collider.h"
#include "engine/scene/application.h"

#include <glm/gtx/quaternion.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace engine {
namespace {

/// An axis-aligned box round a shape or a move.
struct Reach {
    glm::vec3 min, max;
    bool Overlaps(const Reach& other) const {
        return glm::all(glm::lessThanEqual(min, other.max)) && glm::all(glm::lessThanEqual(other.min, max));
    }
};

Reach ReachOf(const WorldShape& shape) {
    glm::vec3 extent;
    switch (shape.kind) {
        case ShapeKind::Box: {
            const glm::mat3 turn = glm::mat3_cast(shape.rotation);
            extent = glm::abs(turn[0]) * shape.halfExtents.x + glm::abs(turn[1]) * shape.halfExtents.y +
                     glm::abs(turn[2]) * shape.halfExtents.z;
            break;
        }
        case ShapeKind::Sphere:
            extent = glm::vec3(shape.radius);
            break;
        case ShapeKind::Capsule:
            extent = glm::abs(shape.axis) * shape.halfSegment + glm::vec3(shape.radius);
            break;
    }
    return {shape.center - extent, shape.center + extent};
}

}  // namespace

/// Two cache lines. A character's move tests every body near against its box, order and layer,
/// which share the first line; only the bodies it may reach have their shape read, on the second.
struct alignas(64) PhysicsWorld::Body {
    /// The box round `shape`, kept with it.
    Reach reach{};
    std::uint64_t sequence = 0;
    int layer = 0;
    bool trigger = false;
    bool moving = false;
    bool used = false;
    Ref<Collider> owner;
    /// The body's entry in the broadphase, which a refit moves.
    btDbvtProxy* proxy = nullptr;
    WorldShape shape;
    std::unique_ptr<btCollisionShape> bulletShape;
    std::unique_ptr<btCollisionObject> object;
};

/// The gap to a candidate body as measured from where a character stands. A character pressing
/// on what it touches slides without moving (in a crowd, most of its slides): its next slide
/// meets the same gaps, and takes them from here.
struct PhysicsWorld::KnownGap {
    SegmentContact gap;
    bool measured = false;
};

struct PhysicsWorld::Sweep {
    float distance = 0;
    BodyId body = noBody;
    glm::vec3 normal{0};
    glm::vec3 point{0};
};

/// The candidate list of one query. A query that runs while another holds the shared list (which
/// only a future caller could do) gets a list of its own.
class PhysicsWorld::Scratch {
public:
    explicit Scratch(PhysicsWorld& world) : world(world), shared(!world.scratchInUse) {
        list = shared ? &world.candidates : &own;
        world.scratchInUse = true;
        list->clear();
    }
    ~Scratch() {
        if (shared) world.scratchInUse = false;
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    std::vector<BodyId>& operator*() { return *list; }

private:
    PhysicsWorld& world;
    bool shared;
    std::vector<BodyId> own;
    std::vector<BodyId>* list;
};

namespace {

/// Casts longer than this (an infinite ray too) stop here.
constexpr float farthest = 1e6f;
constexpr int maxSlides = 4;
constexpr int maxBounces = 3;
constexpr float fallingSkin = 0.005f;
/// A contact normal steeper than this counts as ground (or as a ceiling when pointing down).
constexpr float groundNormalY = 0.7071f;
/// How far a character may move towards something it touches and still count as moving along it.
constexpr float alongTolerance = 1e-4f;
/// A gap closes by no more than the distance moved, so a body whose gap exceeds the skin by more
/// than the move cannot be met; this much more, and no rounding of the cast could meet it either.
constexpr float unreachableSlack = 1e-3f;
/// How much a body's box in the broadphase and the grid exceeds its shape's, as the collision
/// world pads it.
constexpr float broadphasePad = 0.02f;

BodyGrid::Box Padded(const Reach& reach) {
    return {reach.min - glm::vec3(broadphasePad), reach.max + glm::vec3(broadphasePad)};
}

bool Finite(glm::vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

void RequireFinite(glm::vec3 v, const char* what) {
    if (!Finite(v))
        throw Error(fmt::format("physics: the {} ({}, {}, {}) is not finite", what, v.x, v.y, v.z));
}

void RequireRadius(float radius) {
    if (!(radius >= 0) || !std::isfinite(radius)) throw Error(fmt::format("physics: bad radius {}", radius));
}

void RequireShape(const WorldShape& shape) {
    RequireFinite(shape.center, "shape's centre");
    RequireFinite(shape.axis, "shape's axis");
    RequireFinite(shape.halfExtents, "shape's size");
    RequireRadius(shape.radius);
    if (!(shape.halfSegment >= 0) || !std::isfinite(shape.halfSegment))
        throw Error(fmt::format("physics: bad capsule length {}", shape.halfSegment));
    if (shape.halfExtents.x < 0 || shape.halfExtents.y < 0 || shape.halfExtents.z < 0)
        throw Error("physics: a box's size may not be negative");
    glm::vec4 q(shape.rotation.x, shape.rotation.y, shape.rotation.z, shape.rotation.w);
    if (!std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z) || !std::isfinite(q.w))
        throw Error("physics: the shape's rotation is not finite");
}

bool SameDimensions(const WorldShape& a, const WorldShape& b) {
    return a.kind == b.kind && a.halfExtents == b.halfExtents && a.radius == b.radius &&
           a.halfSegment == b.halfSegment;
}

bool SameShape(const WorldShape& a, const WorldShape& b) {
    return SameDimensions(a, b) && a.center == b.center && a.rotation == b.rotation && a.axis == b.axis;
}

std::unique_ptr<btCollisionShape> MakeBulletShape(const WorldShape& shape) {
    switch (shape.kind) {
        case ShapeKind::Box:
            return std::make_unique<btBoxShape>(ToBullet(shape.halfExtents));
        case ShapeKind::Sphere:
            return std::make_unique<btSphereShape>(shape.radius);
        case ShapeKind::Capsule:
            return std::make_unique<btCapsuleShape>(shape.radius, 2 * shape.halfSegment);
    }
    return nullptr;
}

/// Gives a shape of the same kind its new measures in place, so that nothing is allocated: a limb
/// that turns under a scaled parent comes out a rounding error larger or smaller every frame.
void Remeasure(btCollisionShape& made, const WorldShape& shape) {
    switch (shape.kind) {
        case ShapeKind::Box:
            static_cast<btBoxShape&>(made).~btBoxShape();
            new (&made) btBoxShape(ToBullet(shape.halfExtents));
            return;
        case ShapeKind::Sphere:
            static_cast<btSphereShape&>(made).~btSphereShape();
            new (&made) btSphereShape(shape.radius);
            return;
        case ShapeKind::Capsule:
            static_cast<btCapsuleShape&>(made).~btCapsuleShape();
            new (&made) btCapsuleShape(shape.radius, 2 * shape.halfSegment);
            return;
    }
}

btTransform TransformOf(const WorldShape& shape) {
    glm::quat rotation(1, 0, 0, 0);
    if (shape.kind == ShapeKind::Box) rotation = shape.rotation;
    if (shape.kind == ShapeKind::Capsule) rotation = glm::rotation(glm::vec3(0, 1, 0), shape.axis);
    return btTransform(ToBullet(rotation), ToBullet(shape.center));
}

glm::vec3 Extent(const SweptShape& mover) {
    return glm::abs(mover.axis) * mover.halfSegment + glm::vec3(mover.radius);
}

/// Farther from a shape's box than a rounding error, on any axis, is beyond the skin.
constexpr float reachMargin = 1e-3f;
/// The measures take a capsule nearly parallel to a box's or another capsule's axis as parallel,
/// which moves its ends sideways by up to this share of its half length.
constexpr float nearlyParallelDrift = 5e-3f;

/// All that the mover, grown by `skin`, passes through on `motion`, as the measures see it.
Reach ReachOf(const SweptShape& mover, glm::vec3 motion, float skin) {
    const glm::vec3 extent =
        Extent(mover) + glm::vec3(skin + reachMargin + mover.halfSegment * nearlyParallelDrift);
    const glm::vec3 end = mover.center + motion;
    return {glm::min(mover.center, end) - extent, glm::max(mover.center, end) + extent};
}

/// What a falling body sweeps: its sphere or capsule, a box as the ball that fits inside it.
SweptShape FallingMover(const WorldShape& shape) {
    SweptShape mover = SweptShape::Of(shape);
    if (shape.kind == ShapeKind::Box)
        mover.radius = std::min(shape.halfExtents.x, std::min(shape.halfExtents.y, shape.halfExtents.z));
    return mover;
}

CollisionFlags FlagOf(glm::vec3 normal) {
    if (normal.y > groundNormalY) return CollisionFlags::Below;
    if (normal.y < -groundNormalY) return CollisionFlags::Above;
    return CollisionFlags::Sides;
}

/// A body's number rides in its broadphase entry's filter group (pairs are never filtered here),
/// so that a query reads the entry alone, not the collision object behind it.
BodyId BodyOf(const btBroadphaseProxy* proxy) {
    return BodyId(proxy->m_collisionFilterGroup);
}

}  // namespace

PhysicsWorld::PhysicsWorld() {
    configuration = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<btCollisionDispatcher>(configuration.get());
    // Pairs are our own business: the broadphase only answers the casts.
    pairCache = std::make_unique<btNullPairCache>();
    auto tree = std::make_unique<btDbvtBroadphase>(pairCache.get());
    tree->m_deferedcollide = true;
    broadphase = std::move(tree);
    collisionWorld =
        std::make_unique<btCollisionWorld>(dispatcher.get(), broadphase.get(), configuration.get());
    collisionWorld->setForceUpdateAllAabbs(false);
}

namespace {

/// The world that `Current` found last, and the application that holds it: colliders and
/// characters ask for it thousands of times a frame. A world clears it when it goes.
struct LastWorld {
    const Application* application = nullptr;
    PhysicsWorld* world = nullptr;
};
constinit LastWorld lastWorld;

}  // namespace

PhysicsWorld::~PhysicsWorld() {
    if (lastWorld.world == this) lastWorld = {};
    for (auto& body : bodies) {
        if (!body.used) continue;
        if (Collider* owner = body.owner.Get()) owner->body = noBody;
        collisionWorld->removeCollisionObject(body.object.get());
    }
    bodies.clear();
}

PhysicsWorld& PhysicsWorld::Current() {
    Application& application = Application::Current();
    if (lastWorld.application == &application && lastWorld.world) return *lastWorld.world;
    PhysicsWorld& world = application.Static<PhysicsWorld>();
    lastWorld = {&application, &world};
    return world;
}

std::size_t PhysicsWorld::BodyCount() const {
    return bodies.size() - freeBodies.size();
}
BodyId PhysicsWorld::SlotCount() const {
    return BodyId(bodies.size());
}
bool PhysicsWorld::Exists(BodyId body) const {
    return body < bodies.size() && bodies[body].used;
}

namespace {
[[noreturn]] void NoBody(BodyId body) {
    throw IndexError(fmt::format("physics: no body {}", body));
}
}  // namespace

BodyId PhysicsWorld::AddBody(const WorldShape& shape, int layer, bool trigger, Ref<Collider> owner) {
    RequireShape(shape);
    CheckedLayer(layer);
    BodyId id;
    if (!freeBodies.empty()) {
        id = freeBodies.back();
        freeBodies.pop_back();
    } else {
        id = BodyId(bodies.size());
        bodies.emplace_back();
    }
    Body& body = bodies[id];
    body.owner = owner;
    body.shape = shape;
    body.reach = ReachOf(shape);
    grid.Insert(id, Padded(body.reach));
    body.layer = layer;
    body.trigger = trigger;
    body.moving = false;
    body.used = true;
    body.sequence = nextSequence++;
    body.bulletShape = MakeBulletShape(shape);
    body.object = std::make_unique<btCollisionObject>();
    body.object->setCollisionShape(body.bulletShape.get());
    body.object->setWorldTransform(TransformOf(shape));
    body.object->setUserIndex(int(id));
    // No filter mask: the broadphase never pairs anything by itself.
    collisionWorld->addCollisionObject(body.object.get(), int(id), 0);
    body.proxy = static_cast<btDbvtProxy*>(body.object->getBroadphaseHandle());
    Refit(body);
    if (trigger) triggerBodies.push_back(id);
    return id;
}

void PhysicsWorld::RemoveBody(BodyId id, std::vector<TriggerEvent>* exits) {
    if (!Exists(id)) NoBody(id);
    std::erase_if(pairs, [&](const TriggerPair& pair) {
        if (pair.trigger != id && pair.other != id) return false;
        if (exits && pair.Told()) exits->push_back(MakeEvent(pair, false));
        return true;
    });
    std::erase(triggerBodies, id);
    Body& body = bodies[id];
    grid.Remove(id, Padded(body.reach));
    collisionWorld->removeCollisionObject(body.object.get());
    body = Body{};
    freeBodies.push_back(id);
}

void PhysicsWorld::Refit(Body& body) {
    const Reach was = body.reach;
    body.reach = ReachOf(body.shape);
    grid.Move(BodyId(&body - bodies.data()), Padded(was), Padded(body.reach));
    // Queries read nothing of a body in the broadphase but its box, so only the box is moved: the
    // collision object's pose and the broadphase's books of pairs to find are never read. The box
    // is padded as the collision world pads its own, and its tree entry is moved as the broadphase
    // itself would.
    auto& tree = static_cast<btDbvtBroadphase&>(*broadphase);
    btDbvtProxy& proxy = *body.proxy;
    const BodyGrid::Box padded = Padded(body.reach);
    const btVector3 min = ToBullet(padded.min), max = ToBullet(padded.max);
    if (proxy.stage == btDbvtBroadphase::STAGECOUNT) {
        // Among the resting bodies, which no frame here makes: the broadphase moves it out.
        tree.setAabb(&proxy, min, max, dispatcher.get());
        return;
    }
    btDbvtVolume box = btDbvtVolume::FromMM(min, max);
    if (Intersect(proxy.leaf->volume, box)) {
        btVector3 ahead = (proxy.m_aabbMax - proxy.m_aabbMin) / 2 * tree.m_prediction;
        const btVector3 moved = min - proxy.m_aabbMin;
        for (int axis = 0; axis < 3; ++axis)
            if (moved[axis] < 0) ahead[axis] = -ahead[axis];
        tree.m_sets[0].update(proxy.leaf, box, ahead, gDbvtMargin);
    } else {
        tree.m_sets[0].update(proxy.leaf, box);
    }
    proxy.m_aabbMin = min;
    proxy.m_aabbMax = max;
}

void PhysicsWorld::SetShape(BodyId id, const WorldShape& shape) {
    if (!Exists(id)) NoBody(id);
    RequireShape(shape);
    Body& body = bodies[id];
    // A character that only turned keeps its upright capsule: nothing to refit.
    if (SameShape(body.shape, shape)) return;
    if (body.shape.kind == shape.kind && !SameDimensions(body.shape, shape)) {
        Remeasure(*body.bulletShape, shape);
        body.object->setCollisionShape(body.bulletShape.get());
    } else if (!SameDimensions(body.shape, shape)) {
        auto rebuilt = MakeBulletShape(shape);
        body.object->setCollisionShape(rebuilt.get());
        body.bulletShape = std::move(rebuilt);
    }
    body.shape = shape;
    Refit(body);
}

void PhysicsWorld::SetLayer(BodyId id, int layer) {
    if (!Exists(id)) NoBody(id);
    bodies[id].layer = CheckedLayer(layer);
}

void PhysicsWorld::SetTrigger(BodyId id, bool trigger) {
    if (!Exists(id)) NoBody(id);
    Body& body = bodies[id];
    if (body.trigger == trigger) return;
    body.trigger = trigger;
    if (!trigger) return std::erase(triggerBodies, id), void();
    auto at = std::find_if(triggerBodies.begin(), triggerBodies.end(),
                           [&](BodyId other) { return bodies[other].sequence > body.sequence; });
    triggerBodies.insert(at, id);
}

void PhysicsWorld::SetMoving(BodyId id, bool moving) {
    if (!Exists(id)) NoBody(id);
    bodies[id].moving = moving;
}

const WorldShape& PhysicsWorld::Shape(BodyId id) const {
    if (!Exists(id)) NoBody(id);
    return bodies[id].shape;
}

int PhysicsWorld::Layer(BodyId id) const {
    if (!Exists(id)) NoBody(id);
    return bodies[id].layer;
}

bool PhysicsWorld::IsTrigger(BodyId id) const {
    if (!Exists(id)) NoBody(id);
    return bodies[id].trigger;
}

Ref<Collider> PhysicsWorld::Owner(BodyId id) const {
    if (!Exists(id)) NoBody(id);
    return bodies[id].owner;
}

void PhysicsWorld::Gather(glm::vec3 min, glm::vec3 max, std::vector<BodyId>& out) {
    grid.Query({min, max}, out);
}

bool PhysicsWorld::Accepts(const Body& body, LayerMask mask, QueryTriggers triggers) const {
    return ((mask >> body.layer) & 1) && (!body.trigger || triggers == QueryTriggers::Collide);
}

// Casts ------------------------------------------------------------------------------------------

std::size_t PhysicsWorld::Cast(const SweptShape& mover, glm::vec3 direction, float maxDistance,
                               std::span<RaycastHit> hits, bool firstOnly, LayerMask mask,
                               QueryTriggers triggers) {
    RequireFinite(mover.center, "cast's origin");
    RequireFinite(direction, "cast's direction");
    RequireRadius(mover.radius);
    if (std::isnan(maxDistance)) throw Error("physics: the cast's length is not a number");
    float length = glm::length(direction);
    if (!(maxDistance >= 0) || length < 1e-12f || hits.empty()) return 0;
    direction /= length;
    maxDistance = std::min(maxDistance, farthest);

    struct Collector : btBroadphaseRayCallback {
        PhysicsWorld& world;
        const SweptShape& mover;
        glm::vec3 direction;
        float limit;
        std::span<RaycastHit> hits;
        bool firstOnly;
        LayerMask mask;
        QueryTriggers triggers;
        std::size_t count = 0;

        Collector(PhysicsWorld& world, const SweptShape& mover, glm::vec3 direction, float limit,
                  std::span<RaycastHit> hits, bool firstOnly, LayerMask mask, QueryTriggers triggers)
            : world(world),
              mover(mover),
              direction(direction),
              limit(limit),
              hits(hits),
              firstOnly(firstOnly),
              mask(mask),
              triggers(triggers) {}

        bool Before(const RaycastHit& a, const RaycastHit& b) const {
            if (a.distance != b.distance) return a.distance < b.distance;
            return world.bodies[a.body].sequence < world.bodies[b.body].sequence;
        }
        void Insert(const RaycastHit& hit) {
            std::size_t at = count;
            if (count == hits.size()) {
                if (!Before(hit, hits[count - 1])) return;
                at = count - 1;
            } else {
                ++count;
            }
            while (at > 0 && Before(hit, hits[at - 1])) {
                hits[at] = hits[at - 1];
                --at;
            }
            hits[at] = hit;
        }
        bool process(const btBroadphaseProxy* proxy) override {
            const BodyId id = BodyOf(proxy);
            const Body& body = world.bodies[id];
            if (!world.Accepts(body, mask, triggers)) return true;
            RaycastHit hit;
            hit.collider = body.owner;
            hit.body = id;
            if (Gap(body.shape, mover).distance <= 0) {
                // A first hit ignores what it starts inside; the many-hit casts report it at 0.
                if (firstOnly) return true;
                hit.normal = -direction;
            } else {
                auto contact = engine::Cast(body.shape, mover, direction, limit);
                if (!contact) return true;
                hit.point = contact->point;
                hit.normal = contact->normal;
                hit.distance = contact->distance;
            }
            Insert(hit);
            if (firstOnly) limit = hits[0].distance;
            return true;
        }
    };

    Collector collector(*this, mover, direction, maxDistance, hits, firstOnly, mask, triggers);
    btVector3 bulletDirection = ToBullet(direction);
    for (int axis = 0; axis < 3; ++axis) {
        collector.m_rayDirectionInverse[axis] =
            bulletDirection[axis] == 0 ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / bulletDirection[axis];
        collector.m_signs[axis] = collector.m_rayDirectionInverse[axis] < 0;
    }
    collector.m_lambda_max = maxDistance;
    glm::vec3 extent = Extent(mover);
    broadphase->rayTest(ToBullet(mover.center), ToBullet(mover.center + direction * maxDistance), collector,
                        ToBullet(-extent), ToBullet(extent));
    return collector.count;
}

std::optional<RaycastHit> PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                                LayerMask mask, QueryTriggers triggers) {
    return SphereCast(origin, 0, direction, maxDistance, mask, triggers);
}

std::size_t PhysicsWorld::RaycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                     std::span<RaycastHit> hits, LayerMask mask, QueryTriggers triggers) {
    return SphereCastAll(origin, 0, direction, maxDistance, hits, mask, triggers);
}

std::optional<RaycastHit> PhysicsWorld::Linecast(glm::vec3 from, glm::vec3 to, LayerMask mask,
                                                 QueryTriggers triggers) {
    RequireFinite(to, "line's end");
    return Raycast(from, to - from, glm::length(to - from), mask, triggers);
}

std::optional<RaycastHit> PhysicsWorld::SphereCast(glm::vec3 origin, float radius, glm::vec3 direction,
                                                   float maxDistance, LayerMask mask,
                                                   QueryTriggers triggers) {
    SweptShape mover;
    mover.center = origin;
    mover.radius = radius;
    RaycastHit hit[1];
    if (Cast(mover, direction, maxDistance, hit, true, mask, triggers) == 0) return std::nullopt;
    return hit[0];
}

std::size_t PhysicsWorld::SphereCastAll(glm::vec3 origin, float radius, glm::vec3 direction,
                                        float maxDistance, std::span<RaycastHit> hits, LayerMask mask,
                                        QueryTriggers triggers) {
    SweptShape mover;
    mover.center = origin;
    mover.radius = radius;
    return Cast(mover, direction, maxDistance, hits, false, mask, triggers);
}

// Overlaps ---------------------------------------------------------------------------------------

std::size_t PhysicsWorld::Overlapping(const WorldShape& shape, LayerMask mask, QueryTriggers triggers,
                                      std::vector<BodyId>& found) {
    RequireShape(shape);
    glm::vec3 min, max;
    ShapeBounds(shape, min, max);
    Gather(min, max, found);
    std::erase_if(found, [&](BodyId id) {
        const Body& body = bodies[id];
        return !Accepts(body, mask, triggers) || !Overlaps(shape, body.shape);
    });
    std::sort(found.begin(), found.end(),
              [&](BodyId a, BodyId b) { return bodies[a].sequence < bodies[b].sequence; });
    return found.size();
}

std::size_t PhysicsWorld::Overlap(const WorldShape& shape, std::span<BodyId> found, LayerMask mask,
                                  QueryTriggers triggers) {
    Scratch scratch(*this);
    std::size_t count = std::min(Overlapping(shape, mask, triggers, *scratch), found.size());
    std::copy_n((*scratch).begin(), count, found.begin());
    return count;
}

std::size_t PhysicsWorld::Overlap(const WorldShape& shape, std::span<Ref<Collider>> found, LayerMask mask,
                                  QueryTriggers triggers) {
    Scratch scratch(*this);
    std::size_t count = std::min(Overlapping(shape, mask, triggers, *scratch), found.size());
    for (std::size_t i = 0; i < count; ++i)
        found[i] = bodies[(*scratch)[i]].owner;
    return count;
}

bool PhysicsWorld::CheckOverlap(const WorldShape& shape, LayerMask mask, QueryTriggers triggers) {
    BodyId one[1];
    return Overlap(shape, one, mask, triggers) > 0;
}

// Characters and falling bodies ------------------------------------------------------------------

PhysicsWorld::Sweep PhysicsWorld::SweepOnce(BodyId self, const SweptShape& mover, glm::vec3 motion,
                                            float skin, std::span<const BodyId> near,
                                            std::span<KnownGap> known) const {
    Sweep best;
    float length = glm::length(motion);
    best.distance = length;
    if (length < 1e-12f) return best;
    glm::vec3 direction = motion / length;
    SweptShape padded = mover;
    padded.radius += skin;
    // A body whose box the move does not reach is neither touched nor hit: no need to measure.
    const Reach reach = ReachOf(mover, motion, skin);
    for (std::size_t i = 0; i < near.size(); ++i) {
        const BodyId id = near[i];
        if (id == self) continue;
        const Body& body = bodies[id];
        if (!reach.Overlaps(body.reach)) continue;
        SegmentContact gap;
        if (i < known.size()) {
            if (!known[i].measured) known[i] = {Gap(body.shape, mover), true};
            gap = known[i].gap;
        } else {
            gap = Gap(body.shape, mover);
        }
        float distance;
        glm::vec3 normal, point;
        if (gap.distance < skin) {
            // Already touching: only a move into it is stopped; moving along or away is free.
            if (glm::dot(direction, gap.normal) >= -alongTolerance) continue;
            distance = 0;
            normal = gap.normal;
            point = gap.pointOnSegment - gap.normal * (mover.radius + gap.distance);
        } else {
            if (gap.distance - skin > best.distance + unreachableSlack) continue;
            auto contact = engine::Cast(body.shape, padded, direction, best.distance);
            if (!contact) continue;
            distance = contact->distance;
            normal = contact->normal;
            point = contact->point;
        }
        if (distance < best.distance || (best.body == noBody && distance <= best.distance)) {
            best.distance = distance;
            best.body = id;
            best.normal = normal;
            best.point = point;
        }
    }
    return best;
}

CharacterMove PhysicsWorld::MoveCharacter(BodyId id, glm::vec3 motion, float skin,
                                          std::span<ControllerHit> hits) {
    if (!Exists(id)) NoBody(id);
    RequireFinite(motion, "character's move");
    RequireRadius(skin);
    Body& self = bodies[id];
    SweptShape mover = SweptShape::Of(self.shape);
    glm::vec3 start = mover.center;
    CharacterMove result;
    float moveLength = glm::length(motion);
    glm::vec3 moveDirection = moveLength > 0 ? motion / moveLength : glm::vec3(0);

    glm::vec3 reach = Extent(mover) + glm::vec3(moveLength + 2 * skin + mover.radius);
    Scratch scratch(*this);
    std::vector<BodyId>& near = *scratch;
    Gather(start - reach, start + reach, near);
    LayerMask collides = layers.CollisionMask(self.layer);
    std::erase_if(near, [&](BodyId other) {
        const Body& body = bodies[other];
        return other == id || body.trigger || !((collides >> body.layer) & 1);
    });
    // Ties between equally near contacts go to the body added first.
    std::sort(near.begin(), near.end(),
              [&](BodyId a, BodyId b) { return bodies[a].sequence < bodies[b].sequence; });

    // The gaps hold while the character stays where it was measured from, to the bit. Nothing
    // that this move calls moves another character, so the list is this move's alone.
    knownGaps.assign(near.size(), KnownGap{});
    glm::vec3 measuredAt = mover.center;
    auto knownHere = [&]() -> std::span<KnownGap> {
        if (std::memcmp(&measuredAt, &mover.center, sizeof measuredAt) != 0) {
            knownGaps.assign(near.size(), KnownGap{});
            measuredAt = mover.center;
        }
        return knownGaps;
    };

    glm::vec3 remaining = motion;
    std::optional<glm::vec3> previousNormal;
    for (int slide = 0; slide < maxSlides && glm::dot(remaining, remaining) > 1e-12f; ++slide) {
        Sweep sweep = SweepOnce(id, mover, remaining, skin, near, knownHere());
        float length = glm::length(remaining);
        glm::vec3 direction = remaining / length;
        mover.center += direction * sweep.distance;
        if (sweep.body == noBody) break;
        if (result.hitCount < hits.size())
            hits[result.hitCount] = {
                bodies[sweep.body].owner, sweep.body, sweep.point, sweep.normal, moveDirection, moveLength};
        ++result.hitCount;
        result.flags = result.flags | FlagOf(sweep.normal);
        glm::vec3 left = direction * (length - sweep.distance);
        left -= sweep.normal * std::min(glm::dot(left, sweep.normal), 0.0f);
        if (previousNormal && glm::dot(left, *previousNormal) < 0) {
            // Sliding off one wall into the other: follow the crease between them.
            glm::vec3 crease = glm::cross(*previousNormal, sweep.normal);
            float crease2 = glm::dot(crease, crease);
            left = crease2 > 1e-8f ? crease * (glm::dot(left, crease) / crease2) : glm::vec3(0);
        }
        previousNormal = sweep.normal;
        remaining = left;
    }

    // Climb out of overlaps (after a teleport, or a spawn on top of another), by a swept move so
    // that it cannot enter anything else on the way.
    glm::vec3 push(0);
    const Reach overlapping = ReachOf(mover, glm::vec3(0), 0);
    const std::span<KnownGap> known = knownHere();
    for (std::size_t i = 0; i < near.size(); ++i) {
        const Body& body = bodies[near[i]];
        if (!overlapping.Overlaps(body.reach)) continue;
        if (!known[i].measured) known[i] = {Gap(body.shape, mover), true};
        const SegmentContact& gap = known[i].gap;
        if (gap.distance >= 0) continue;
        glm::vec3 normal = gap.normal;
        glm::vec3 offset = mover.center - body.shape.center;
        offset -= mover.axis * glm::dot(offset, mover.axis);
        if (body.shape.kind != ShapeKind::Box && glm::dot(offset, offset) < 1e-12f) {
            // Two spawned on one spot have no side to part to: the later one steps aside.
            glm::vec3 aside = glm::abs(mover.axis.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 0, 1);
            aside -= mover.axis * glm::dot(aside, mover.axis);
            normal = glm::normalize(aside) * (self.sequence > body.sequence ? 1.0f : -1.0f);
        }
        push += normal * -gap.distance;
    }
    if (glm::dot(push, push) > 1e-12f) {
        Sweep sweep = SweepOnce(id, mover, push, skin, near, known);
        mover.center += glm::normalize(push) * sweep.distance;
    }

    // One held in the crowd ends where it stood: its box, and the broadphase's, stay as they are.
    if (std::memcmp(&self.shape.center, &mover.center, sizeof mover.center) != 0) {
        self.shape.center = mover.center;
        Refit(self);
    }
    result.displacement = mover.center - start;
    return result;
}

void PhysicsWorld::StepFalling(BodyId id, FallingState& state, glm::vec3 gravity, float seconds) {
    if (!Exists(id)) NoBody(id);
    RequireFinite(gravity, "gravity");
    RequireFinite(state.velocity, "falling body's velocity");
    if (state.asleep || !(seconds > 0)) return;
    Body& self = bodies[id];
    SweptShape mover = FallingMover(self.shape);
    glm::vec3 start = mover.center;
    state.velocity += gravity * seconds;
    glm::vec3 motion = state.velocity * seconds;

    glm::vec3 reach = Extent(mover) + glm::vec3(glm::length(motion) + 2 * fallingSkin);
    Scratch scratch(*this);
    std::vector<BodyId>& near = *scratch;
    Gather(start - reach, start + reach, near);
    LayerMask collides = layers.CollisionMask(self.layer);
    std::erase_if(near, [&](BodyId other) {
        const Body& body = bodies[other];
        return other == id || body.trigger || !((collides >> body.layer) & 1);
    });
    std::sort(near.begin(), near.end(),
              [&](BodyId a, BodyId b) { return bodies[a].sequence < bodies[b].sequence; });

    for (int bounce = 0; bounce < maxBounces && glm::dot(motion, motion) > 1e-12f; ++bounce) {
        Sweep sweep = SweepOnce(id, mover, motion, fallingSkin, near);
        float length = glm::length(motion);
        glm::vec3 direction = motion / length;
        mover.center += direction * sweep.distance;
        if (sweep.body == noBody) break;
        glm::vec3 normal = sweep.normal;
        float into = glm::dot(state.velocity, normal);
        if (into < 0) {
            glm::vec3 along = state.velocity - normal * into;
            state.velocity = along * (1 - state.friction) - normal * (into * state.bounciness);
        }
        glm::vec3 left = direction * (length - sweep.distance);
        motion = left - normal * std::min(glm::dot(left, normal), 0.0f);
    }
    self.shape.center = mover.center;
    Refit(self);

    if (glm::length(state.velocity) < fallingSleepSpeed) {
        state.stillSeconds += seconds;
        if (state.stillSeconds >= fallingSleepSeconds) {
            state.asleep = true;
            state.velocity = glm::vec3(0);
        }
    } else {
        state.stillSeconds = 0;
    }
}

// Triggers ---------------------------------------------------------------------------------------

TriggerEvent PhysicsWorld::MakeEvent(const TriggerPair& pair, bool entered) const {
    TriggerEvent event;
    event.trigger = pair.trigger;
    event.other = pair.other;
    event.triggerCollider = bodies[pair.trigger].owner;
    event.otherCollider = bodies[pair.other].owner;
    event.entered = entered;
    event.tellTrigger = pair.toldTrigger;
    event.tellOther = pair.toldOther;
    return event;
}

void PhysicsWorld::UpdateTriggers(std::vector<TriggerEvent>& events) {
    nextPairs.clear();
    {
        Scratch scratch(*this);
        std::vector<BodyId>& near = *scratch;
        for (BodyId trigger : triggerBodies) {
            const Body& volume = bodies[trigger];
            glm::vec3 min, max;
            ShapeBounds(volume.shape, min, max);
            near.clear();
            Gather(min, max, near);
            std::size_t first = nextPairs.size();
            for (BodyId other : near) {
                const Body& body = bodies[other];
                if (other == trigger || body.trigger || !body.moving ||
                    !layers.Collides(volume.layer, body.layer))
                    continue;
                if (Overlaps(volume.shape, body.shape))
                    nextPairs.push_back({volume.sequence, body.sequence, trigger, other});
            }
            // Sequences are unique, so this order is the same on every run.
            std::sort(
                nextPairs.begin() + std::ptrdiff_t(first), nextPairs.end(),
                [](const TriggerPair& a, const TriggerPair& b) { return a.otherSequence < b.otherSequence; });
        }
    }
    std::size_t i = 0, j = 0;
    while (i < pairs.size() || j < nextPairs.size()) {
        if (j == nextPairs.size() || (i < pairs.size() && pairs[i].Key() < nextPairs[j].Key())) {
            if (pairs[i].Told()) events.push_back(MakeEvent(pairs[i], false));
            ++i;
        } else if (i == pairs.size() || nextPairs[j].Key() < pairs[i].Key()) {
            events.push_back(MakeEvent(nextPairs[j++], true));
        } else {
            nextPairs[j].toldTrigger = pairs[i].toldTrigger;
            nextPairs[j++].toldOther = pairs[i++].toldOther;
        }
    }
    pairs.swap(nextPairs);
}

bool PhysicsWorld::ConfirmEntry(const TriggerEvent& event, bool triggerSide) {
    if (!Exists(event.trigger) || !Exists(event.other)) return false;
    if (bodies[event.trigger].owner != event.triggerCollider ||
        bodies[event.other].owner != event.otherCollider)
        return false;
    auto key = std::pair(bodies[event.trigger].sequence, bodies[event.other].sequence);
    auto found =
        std::lower_bound(pairs.begin(), pairs.end(), key,
                         [](const TriggerPair& pair, const auto& wanted) { return pair.Key() < wanted; });
    if (found == pairs.end() || found->Key() != key) return false;
    (triggerSide ? found->toldTrigger : found->toldOther) = true;
    return true;
}

}  // namespace engine

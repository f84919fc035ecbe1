/*
 * Offers the world's queries as static calls and runs the physics work of the trigger phase. Run
 * steps the falling bodies, syncs the colliders, lets the world collect trigger events and then
 * tells both sides of each. That order matters, as triggers would otherwise be measured against
 * places from before the step. Handlers may throw or remove objects, so exceptions are logged
 * where they occur and references are read again before use.
 */
#include "engine/physics/physics.h"

#include "engine/base/log.h"
#include "engine/physics/falling_body.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"

#include <array>
#include <cmath>

namespace engine {
namespace {

PhysicsWorld& World() {
    return PhysicsWorld::Current();
}

// Raises the collider's own event first, then calls the TriggerListener components on its node.
// The reference to the other side lets the loop notice if a handler has destroyed it.
void Tell(Collider& side, Collider& other, bool entered) {
    Ref<Collider> otherRef(&other);
    const char* hook = entered ? "OnTriggerEnter" : "OnTriggerExit";
    try {
        (entered ? side.onTriggerEnter : side.onTriggerExit).Raise(other);
    } catch (const std::exception& error) {
        LogException(error, fmt::format("{} of {}", hook, side.ClassName()));
    }
    Ref<Node> node = side.GetNode();
    if (!node) return;
    // Handlers may add or remove components: gather first, then call those still there. The
    // first few are gathered on the stack, as a crowd walks through triggers every frame.
    constexpr std::size_t onStack = 16;
    std::array<Ref<Component>, onStack> gathered;
    std::vector<Ref<Component>> more;
    std::size_t count = 0;
    for (std::size_t i = 0; i < node->ComponentCount(); ++i) {
        Ref<Component> component = node->ComponentAt(i);
        // Components that are not listeners are left out here, so they take no room in the array.
        if (!component || component->IsDestroying() || !dynamic_cast<TriggerListener*>(component.Get()))
            continue;
        if (count < onStack)
            gathered[count++] = component;
        else
            more.push_back(component);
    }
    // The first 16 are in the array and the rest in the vector, so index 16 is more[0].
    for (std::size_t i = 0; i < count + more.size(); ++i) {
        Component* component = (i < onStack ? gathered[i] : more[i - onStack]).Get();
        // Read anew each turn, because the listener called before may have destroyed the other
        // collider or this component.
        Collider* target = otherRef.Get();
        if (!component || !target || component->IsDestroying()) continue;
        // One try per listener, so a handler that throws does not silence those after it.
        try {
            auto* listener = dynamic_cast<TriggerListener*>(component);
            entered ? listener->OnTriggerEnter(*target) : listener->OnTriggerExit(*target);
        } catch (const std::exception& error) {
            LogException(error, fmt::format("{} of {}", hook, component->ClassName()));
        }
    }
}

}  // namespace

std::optional<RaycastHit> Physics::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                           LayerMask mask, QueryTriggers triggers) {
    return World().Raycast(origin, direction, maxDistance, mask, triggers);
}

std::size_t Physics::RaycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                std::span<RaycastHit> hits, LayerMask mask, QueryTriggers triggers) {
    return World().RaycastAll(origin, direction, maxDistance, hits, mask, triggers);
}

std::optional<RaycastHit> Physics::Linecast(glm::vec3 from, glm::vec3 to, LayerMask mask,
                                            QueryTriggers triggers) {
    return World().Linecast(from, to, mask, triggers);
}

std::optional<RaycastHit> Physics::SphereCast(glm::vec3 origin, float radius, glm::vec3 direction,
                                              float maxDistance, LayerMask mask, QueryTriggers triggers) {
    return World().SphereCast(origin, radius, direction, maxDistance, mask, triggers);
}

std::size_t Physics::SphereCastAll(glm::vec3 origin, float radius, glm::vec3 direction, float maxDistance,
                                   std::span<RaycastHit> hits, LayerMask mask, QueryTriggers triggers) {
    return World().SphereCastAll(origin, radius, direction, maxDistance, hits, mask, triggers);
}

std::size_t Physics::OverlapSphere(glm::vec3 center, float radius, std::span<Ref<Collider>> found,
                                   LayerMask mask, QueryTriggers triggers) {
    return World().Overlap(WorldShape::Sphere(center, radius), found, mask, triggers);
}

std::size_t Physics::OverlapCapsule(glm::vec3 point0, glm::vec3 point1, float radius,
                                    std::span<Ref<Collider>> found, LayerMask mask, QueryTriggers triggers) {
    return World().Overlap(WorldShape::Capsule(point0, point1, radius), found, mask, triggers);
}

std::size_t Physics::OverlapBox(glm::vec3 center, glm::vec3 halfExtents, glm::quat rotation,
                                std::span<Ref<Collider>> found, LayerMask mask, QueryTriggers triggers) {
    return World().Overlap(WorldShape::Box(center, halfExtents, rotation), found, mask, triggers);
}

bool Physics::CheckSphere(glm::vec3 center, float radius, LayerMask mask, QueryTriggers triggers) {
    return World().CheckOverlap(WorldShape::Sphere(center, radius), mask, triggers);
}

bool Physics::CheckCapsule(glm::vec3 point0, glm::vec3 point1, float radius, LayerMask mask,
                           QueryTriggers triggers) {
    return World().CheckOverlap(WorldShape::Capsule(point0, point1, radius), mask, triggers);
}

bool Physics::CheckBox(glm::vec3 center, glm::vec3 halfExtents, glm::quat rotation, LayerMask mask,
                       QueryTriggers triggers) {
    return World().CheckOverlap(WorldShape::Box(center, halfExtents, rotation), mask, triggers);
}

void Physics::SyncTransforms() {
    // The same pass that Run makes, for callers that cannot wait until then.
    PhysicsSystem::Current().SyncAll();
}
glm::vec3 Physics::Gravity() {
    return PhysicsSystem::Current().gravity;
}
void Physics::SetGravity(glm::vec3 gravity) {
    // Gravity belongs to the system, not the world; Run hands it to each falling body's step.
    PhysicsSystem::Current().gravity = gravity;
}

PhysicsSystem::PhysicsSystem() {
    // The callback captures this object's address, so the object must not move or die while the
    // registration stands.
    system = Application::Current().AddSystem(FramePhase::Triggers, [this] { Run(); });
}

void PhysicsSystem::Run() {
    float seconds = Time::Delta();
    // With no time passed the bodies rest, but syncing and triggers below still run.
    if (seconds > 0 && !fallingBodies.empty()) {
        // Splits the frame into equal steps no longer than maxStep. If maxStep were 0.02, a frame
        // of 0.05 would take 3 steps of about 0.0167.
        int steps = std::max(1, int(std::ceil(seconds / maxStep)));
        float step = seconds / float(steps);
        // A copy, so that a step which adds or removes bodies cannot upset the loop. A body that
        // is gone yields null and is skipped.
        auto bodies = fallingBodies;
        for (int i = 0; i < steps; ++i)
            for (const auto& ref : bodies)
                if (FallingBody* body = ref.Get()) {
                    // A body that throws loses this step only; the others still move.
                    try {
                        body->Step(step, gravity);
                    } catch (const std::exception& error) {
                        LogException(error, "falling body");
                    }
                }
    }
    SyncAll();
    events.clear();
    World().UpdateTriggers(events);
    // Handlers may cause the next pass's events; they must not overwrite this list. The two lists
    // trade their room, so that a frame with events allocates nothing.
    std::vector<TriggerEvent> now = std::move(spareEvents);
    // This frame's events go to the local list, and the spare list's room goes to the member for
    // the next pass.
    now.swap(events);
    events.clear();
    Dispatch(now);
    // Emptying the list keeps its capacity, which goes back to the spare for the next frame.
    now.clear();
    spareEvents = std::move(now);
}

void PhysicsSystem::SyncAll() {
    PhysicsWorld& world = World();
    // The slot count is read on each turn, so slots added by a Sync are visited in the same pass.
    for (BodyId id = 0; id < world.SlotCount(); ++id) {
        if (!world.Exists(id)) continue;
        if (Collider* collider = world.Owner(id).Get()) {
            try {
                collider->Sync();
            } catch (const std::exception& error) {
                LogException(error, fmt::format("syncing {}", collider->ClassName()));
            }
        }
    }
}

// Entries are checked with the world just before each side is told. Exits follow the flags stored
// in the event, as there is no contact left to confirm.
void PhysicsSystem::Dispatch(std::span<const TriggerEvent> events) {
    for (const TriggerEvent& event : events) {
        // An entry that an earlier handler undid (by moving or removing either side) is skipped,
        // also between telling one side and the other.
        if (event.entered ? World().ConfirmEntry(event, true) : event.tellTrigger) {
            Collider* trigger = event.triggerCollider.Get();
            Collider* other = event.otherCollider.Get();
            if (trigger && other) Tell(*trigger, *other, event.entered);
        }
        if (event.entered ? World().ConfirmEntry(event, false) : event.tellOther) {
            // Both references are read again, since telling the trigger may have destroyed either
            // collider.
            Collider* trigger = event.triggerCollider.Get();
            Collider* other = event.otherCollider.Get();
            if (trigger && other) Tell(*other, *trigger, event.entered);
        }
    }
}

}  // namespace engine

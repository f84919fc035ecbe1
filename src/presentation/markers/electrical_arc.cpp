/*
 * Runs lightning bolts that are taken from a pool, bound to two ends and switched off when their
 * time is up. Bind copies the ends and the lifetime; from then on OnUpdate refreshes the ends,
 * rebuilds the line with new jitter, counts duration down and derives the fade and the spark size
 * from duration over startingDuration. Those two have to be set together, as Bind, Restart and
 * PoolStart do, or the ratio does not start at 1.
 */
#include "presentation/markers/electrical_arc.h"

#include "actors/core/actor.h"
#include "engine/base/random.h"
#include "engine/content/type_info.h"
#include "engine/graphics/shape_renderers.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "presentation/effects/ground_effects.h"

#include <algorithm>

namespace game {

namespace {
/// The inner points stray this share of the arc's length, anew every frame.
constexpr float kJitter = 0.1f;

// Draws points from the enclosing cube and throws away those outside the sphere, which keeps the
// spread even. About 52% pass, so a call takes some two rounds on average and uses a varying count
// of random numbers.
glm::vec3 InsideUnitSphere(engine::Random& random) {
    for (;;) {
        const float x = random.Range(-1.0f, 1.0f);
        const float y = random.Range(-1.0f, 1.0f);
        const float z = random.Range(-1.0f, 1.0f);
        const glm::vec3 point{x, y, z};
        if (glm::dot(point, point) <= 1) return point;
    }
}
}  // namespace

void ElectricalArc::Describe(engine::TypeInfo<ElectricalArc>& type) {
    type.Field("duration", &ElectricalArc::duration);
    type.Field("sparkA", &ElectricalArc::sparkA);
    type.Field("sparkB", &ElectricalArc::sparkB);
    type.Field("lineRenderer", &ElectricalArc::lineRenderer).Required();
    type.Field("tintColor", &ElectricalArc::tintColor);
}

void ElectricalArc::PoolInitialize() {
    Owner().SetActive(false);
    if (!sparkA) return;
    startingSparkScale = sparkA->LocalScale();
    sparkMaxScale = (startingSparkScale.x + startingSparkScale.y + startingSparkScale.z) / 3;
}

void ElectricalArc::PoolStart() {
    startingDuration = duration;
    UpdateShape();
    frameCount = 0;
    UpdateShape();
    Owner().SetActive(true);
}

void ElectricalArc::Bind(const End& start, const End& end, float seconds, bool sparkStart, bool sparkEnd,
                         const engine::Ref<SparkEffect>& sparks) {
    transformA = start.transform;
    actorA = start.actor;
    pointA = start.point;
    transformB = end.transform;
    actorB = end.actor;
    pointB = end.point;
    startingDuration = seconds;
    duration = seconds;
    // The sparks are switched before UpdateShape, which moves only active ones, and the hits come
    // after it, once pointA and pointB have been read from the objects or actors.
    if (sparkA) sparkA->SetActive(sparkStart);
    if (sparkB) sparkB->SetActive(sparkEnd);
    UpdateShape();
    frameCount = 0;
    if (!sparks) return;
    if (sparkStart) sparks->Hit(pointA);
    if (sparkEnd) sparks->Hit(pointB);
}

void ElectricalArc::Restart() {
    startingDuration = duration;
    UpdateShape();
    frameCount = 0;
}

void ElectricalArc::UpdateShape() {
    if (!materialMade && lineRenderer) {
        // The line's colours have to be read once, before Tint overwrites them; read again later
        // they would carry the earlier tint and fade.
        materialMade = true;
        lightningMaterial = {lineRenderer->startColor, lineRenderer->endColor};
    }
    // An end whose object or actor is gone stays where it was last.
    if (transformA) pointA = transformA->WorldPosition();
    if (transformB) pointB = transformB->WorldPosition();
    // An actor wins over an object when an end has both.
    if (actorA) pointA = actorA->TargetingCenter;
    if (actorB) pointB = actorB->TargetingCenter;
    if (sparkA && sparkA->ActiveSelf()) sparkA->SetWorldPosition(pointA);
    if (sparkB && sparkB->ActiveSelf()) sparkB->SetWorldPosition(pointB);
    if (!lineRenderer) return;
    auto& points = lineRenderer->positions;
    const std::size_t count = points.size();
    if (count < 2) return;
    const float length = glm::distance(pointA, pointB);
    for (std::size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(count - 1);
        glm::vec3 point = pointA + (pointB - pointA) * t;
        if (i > 0 && i + 1 < count) {
            // Height follows the square of t while x and z run straight: between heights 0 and 4
            // the middle point lies at 1, not 2, before the jitter. The first and last points skip
            // this and sit exactly on the ends.
            point.y = pointA.y + (pointB.y - pointA.y) * t * t;
            point += InsideUnitSphere(flicker) * (kJitter * length);
        }
        lineRenderer->SetPosition(static_cast<int>(i), point);
    }
}

void ElectricalArc::Tint() {
    if (!lineRenderer) return;
    const glm::vec4 tint(glm::vec3(tintColor), alpha);
    lineRenderer->startColor = lightningMaterial.start * tint;
    lineRenderer->endColor = lightningMaterial.end * tint;
}

void ElectricalArc::OnUpdate() {
    const float dt = engine::Time::Delta();
    if (dt <= 0 || !Active()) return;
    UpdateShape();
    duration -= dt;
    // Full until half the time is left: of 0.5 seconds, 0.3 left gives 1.2, cut to 1, and 0.2 left
    // gives 0.8. The first update after a start uses full strength whatever its dt.
    alpha = frameCount == 0 ? 1.0f : std::clamp(duration / startingDuration * 2, 0.0f, 1.0f);
    if (duration <= 0) {
        Owner().SetActive(false);
        SetActive(false);
        return;
    }
    Tint();
    // Unlike the fade, the sparks shrink from the start.
    sparkScale = glm::vec3(duration / startingDuration * sparkMaxScale);
    for (const auto& spark : {sparkA, sparkB})
        if (spark && spark->ActiveSelf()) spark->SetLocalScale(sparkScale);
    ++frameCount;
}

void ElectricalArcPool::Describe(engine::TypeInfo<ElectricalArcPool>& type) {
    type.Field<engine::Ref<ElectricalArc>>("templateComponent", &ElectricalArcPool::templateComponent)
        .Required();
    type.Field<int32_t>("prewarmCount", &ElectricalArcPool::prewarmCount);
    type.Field("sparkEffect", &ElectricalArcPool::sparkEffect);
    type.Implements<IArcs>();
}

engine::Ref<ElectricalArc> ElectricalArcPool::Zap(const ElectricalArc::End& start,
                                                  const ElectricalArc::End& end, float seconds,
                                                  bool sparkStart, bool sparkEnd) {
    engine::Ref<ElectricalArc> arc = Get();
    // Bind replaces both ends, whatever the last use left in them; an empty result means the pool
    // gave no arc.
    if (arc) arc->Bind(start, end, seconds, sparkStart, sparkEnd, sparkEffect);
    return arc;
}

ENGINE_REGISTER(ElectricalArc, PoolableComponent);
ENGINE_REGISTER(ElectricalArcPool, engine::Component);

}  // namespace game

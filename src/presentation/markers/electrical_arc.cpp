#include "presentation/markers/electrical_arc.h"

#include "core/random/util_random.h"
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

glm::vec3 InsideUnitSphere() {
    auto& random = Util::EngineRandom();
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
    a = start;
    b = end;
    startingDuration = seconds;
    duration = seconds;
    if (sparkA) sparkA->SetActive(sparkStart);
    if (sparkB) sparkB->SetActive(sparkEnd);
    UpdateShape();
    frameCount = 0;
    if (!sparks) return;
    if (sparkStart) sparks->Hit(a.point);
    if (sparkEnd) sparks->Hit(b.point);
}

void ElectricalArc::Restart() {
    startingDuration = duration;
    UpdateShape();
    frameCount = 0;
}

void ElectricalArc::UpdateShape() {
    // An end whose object is gone stays where it was last.
    if (a.transform) a.point = a.transform->WorldPosition();
    if (b.transform) b.point = b.transform->WorldPosition();
    if (sparkA && sparkA->ActiveSelf()) sparkA->SetWorldPosition(a.point);
    if (sparkB && sparkB->ActiveSelf()) sparkB->SetWorldPosition(b.point);
    if (!lineRenderer) return;
    auto& points = lineRenderer->positions;
    const std::size_t count = points.size();
    if (count < 2) return;
    const float length = glm::distance(a.point, b.point);
    for (std::size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(count - 1);
        glm::vec3 point = a.point + (b.point - a.point) * t;
        if (i > 0 && i + 1 < count) {
            point.y = a.point.y + (b.point.y - a.point.y) * t * t;
            point += InsideUnitSphere() * (kJitter * length);
        }
        lineRenderer->SetPosition(static_cast<int>(i), point);
    }
}

void ElectricalArc::OnUpdate() {
    const float dt = engine::Time::Delta();
    if (dt <= 0 || !Active()) return;
    UpdateShape();
    duration -= dt;
    alpha = frameCount == 0 ? 1.0f : std::clamp(duration / startingDuration * 2, 0.0f, 1.0f);
    if (duration <= 0) {
        Owner().SetActive(false);
        SetActive(false);
        return;
    }
    if (lineRenderer) {
        lineRenderer->startColor = glm::vec4(glm::vec3(tintColor), alpha);
        lineRenderer->endColor = glm::vec4(glm::vec3(tintColor), alpha);
    }
    const float share = duration / startingDuration * sparkMaxScale;
    for (const auto& spark : {sparkA, sparkB})
        if (spark && spark->ActiveSelf()) spark->SetLocalScale(glm::vec3(share));
    ++frameCount;
}

void ElectricalArcPool::Describe(engine::TypeInfo<ElectricalArcPool>& type) {
    type.Field<engine::Ref<ElectricalArc>>("templateComponent", &ElectricalArcPool::templateComponent)
        .Required();
    type.Field<int32_t>("prewarmCount", &ElectricalArcPool::prewarmCount);
    type.Field("sparkEffect", &ElectricalArcPool::sparkEffect);
}

engine::Ref<ElectricalArc> ElectricalArcPool::Zap(const ElectricalArc::End& start,
                                                  const ElectricalArc::End& end, float seconds,
                                                  bool sparkStart, bool sparkEnd) {
    engine::Ref<ElectricalArc> arc = Get();
    if (arc) arc->Bind(start, end, seconds, sparkStart, sparkEnd, sparkEffect);
    return arc;
}

engine::Ref<ElectricalArc> ElectricalArcPool::Zap(const engine::Ref<engine::Node>& start,
                                                  const engine::Ref<engine::Node>& end, float seconds,
                                                  bool sparkStart, bool sparkEnd) {
    return Zap(ElectricalArc::End{start, start ? start->WorldPosition() : glm::vec3(0)},
               ElectricalArc::End{end, end ? end->WorldPosition() : glm::vec3(0)}, seconds, sparkStart,
               sparkEnd);
}

engine::Ref<ElectricalArc> ElectricalArcPool::Zap(glm::vec3 start, const engine::Ref<engine::Node>& end,
                                                  float seconds, bool sparkStart, bool sparkEnd) {
    return Zap(ElectricalArc::End{{}, start},
               ElectricalArc::End{end, end ? end->WorldPosition() : glm::vec3(0)}, seconds, sparkStart,
               sparkEnd);
}

engine::Ref<ElectricalArc> ElectricalArcPool::Zap(const engine::Ref<engine::Node>& start, glm::vec3 end,
                                                  float seconds, bool sparkStart, bool sparkEnd) {
    return Zap(ElectricalArc::End{start, start ? start->WorldPosition() : glm::vec3(0)},
               ElectricalArc::End{{}, end}, seconds, sparkStart, sparkEnd);
}

engine::Ref<ElectricalArc> ElectricalArcPool::Zap(glm::vec3 start, glm::vec3 end, float seconds,
                                                  bool sparkStart, bool sparkEnd) {
    return Zap(ElectricalArc::End{{}, start}, ElectricalArc::End{{}, end}, seconds, sparkStart, sparkEnd);
}

ENGINE_REGISTER(ElectricalArc, PoolableComponent);
ENGINE_REGISTER(ElectricalArcPool, engine::Component);

}  // namespace game

#pragma once
#include "core/object_pool.h"

#include <glm/glm.hpp>

namespace engine {
class LineRenderer;
class Node;
}  // namespace engine

namespace game {

class SparkEffect;

/// A short-lived bolt of lightning between two ends that may follow moving objects: it flickers
/// every frame, throws sparks where it starts and ends, and fades out over the second half of
/// its life.
class ElectricalArc : public PoolableComponent {
public:
    static void Describe(engine::TypeInfo<ElectricalArc>& type);

    /// One end: an object to follow, else a fixed point.
    struct End {
        engine::Ref<engine::Node> transform;
        glm::vec3 point{0};
    };

    void Bind(const End& start, const End& end, float seconds, bool sparkStart, bool sparkEnd,
              const engine::Ref<SparkEffect>& sparks);
    /// Starts the fade again, for a caller that lengthened `duration`.
    void Restart();

    void PoolInitialize() override;
    void PoolStart() override;

    float duration = 0.5f;
    engine::Ref<engine::Node> sparkA;
    engine::Ref<engine::Node> sparkB;
    engine::Ref<engine::LineRenderer> lineRenderer;
    glm::vec4 tintColor{1};

    glm::vec3 PointA() const { return a.point; }
    glm::vec3 PointB() const { return b.point; }
    float Alpha() const { return alpha; }

protected:
    // The pool sets each copy up when it makes it; waking on the first use must not hide it again.
    void OnCreate() override {}
    void OnUpdate() override;

private:
    void UpdateShape();

    End a;
    End b;
    int frameCount = 0;
    float alpha = 1;
    float sparkMaxScale = 1;
    float startingDuration = 0.5f;
    glm::vec3 startingSparkScale{1};
};

/// The arcs of the level and the spark emitter they throw sparks with.
class ElectricalArcPool : public ObjectPool<ElectricalArc> {
public:
    static void Describe(engine::TypeInfo<ElectricalArcPool>& type);

    engine::Ref<ElectricalArc> Zap(const ElectricalArc::End& start, const ElectricalArc::End& end,
                                   float seconds, bool sparkStart, bool sparkEnd);
    engine::Ref<ElectricalArc> Zap(const engine::Ref<engine::Node>& start,
                                   const engine::Ref<engine::Node>& end, float seconds, bool sparkStart,
                                   bool sparkEnd);
    engine::Ref<ElectricalArc> Zap(glm::vec3 start, const engine::Ref<engine::Node>& end, float seconds,
                                   bool sparkStart, bool sparkEnd);
    engine::Ref<ElectricalArc> Zap(const engine::Ref<engine::Node>& start, glm::vec3 end, float seconds,
                                   bool sparkStart, bool sparkEnd);
    engine::Ref<ElectricalArc> Zap(glm::vec3 start, glm::vec3 end, float seconds, bool sparkStart,
                                   bool sparkEnd);

    engine::Ref<SparkEffect> sparkEffect;
};

}  // namespace game

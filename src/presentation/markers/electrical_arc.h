#pragma once
#include "core/object_pool.h"
#include "engine/base/random.h"
#include "flow/feedback/feedback.h"

#include <glm/glm.hpp>

#include <type_traits>

namespace engine {
class LineRenderer;
class Node;
}  // namespace engine

namespace game {

class Actor;
class SparkEffect;

/// A short-lived bolt of lightning between two ends that may follow moving objects or actors: it
/// flickers every frame, throws sparks where it starts and ends, and fades out over the second
/// half of its life.
class ElectricalArc : public PoolableComponent {
public:
    static void Describe(engine::TypeInfo<ElectricalArc>& type);

    /// One end of a bolt: an object, an actor or a point.
    using End = ArcEnd;

    void Bind(const End& start, const End& end, float seconds, bool sparkStart, bool sparkEnd,
              const engine::Ref<SparkEffect>& sparks);
    /// Starts the fade again, for a caller that lengthened `duration`.
    void Restart();

    void PoolInitialize() override;
    void PoolStart() override;

    // End A and end B: followed objects, followed actors, and where the ends are now.
    engine::Ref<engine::Node> transformA;
    engine::Ref<engine::Node> transformB;
    engine::Ref<Actor> actorA;
    engine::Ref<Actor> actorB;
    glm::vec3 pointA{0};
    glm::vec3 pointB{0};

    float duration = 0.5f;
    engine::Ref<engine::Node> sparkA;
    engine::Ref<engine::Node> sparkB;
    engine::Ref<engine::LineRenderer> lineRenderer;
    /// The bolt's colour; its alpha is the fade.
    glm::vec4 tintColor{1};

    /// The line's own colours from its template, kept on first use: every frame the line is drawn
    /// in them times the tint, so a bolt can run from white at the source to blue at the target.
    struct LightningMaterial {
        glm::vec4 start{1};
        glm::vec4 end{1};
    };
    const LightningMaterial& Material() const { return lightningMaterial; }
    float Alpha() const { return alpha; }
    glm::vec3 SparkScale() const { return sparkScale; }

protected:
    // The pool sets each copy up when it makes it; waking on the first use must not hide it again.
    void OnCreate() override {}
    void OnUpdate() override;

private:
    void UpdateShape();
    void Tint();

    LightningMaterial lightningMaterial;
    /// The flicker's own numbers: a bolt on screen never moves the game's shared sequence.
    engine::Random flicker{0x6a09e667u};
    bool materialMade = false;
    int frameCount = 0;
    float alpha = 1;
    float sparkMaxScale = 1;
    glm::vec3 sparkScale{1};
    float startingDuration = 0.5f;
    glm::vec3 startingSparkScale{1};
};

/// The arcs of the level and the spark emitter they throw sparks with.
class ElectricalArcPool : public ObjectPool<ElectricalArc>, public IArcs {
public:
    static void Describe(engine::TypeInfo<ElectricalArcPool>& type);

    /// A bolt from `start` to `end`, each an object, an actor or a point, for `seconds`; with
    /// sparks thrown and a spark shown at the ends asked for.
    engine::Ref<ElectricalArc> Zap(const ElectricalArc::End& start, const ElectricalArc::End& end,
                                   float seconds, bool sparkStart, bool sparkEnd);
    void Bolt(const ArcEnd& from, const ArcEnd& to, float seconds, bool sparkStart, bool sparkEnd) override {
        Zap(from, to, seconds, sparkStart, sparkEnd);
    }

    engine::Ref<SparkEffect> sparkEffect;
};

}  // namespace game

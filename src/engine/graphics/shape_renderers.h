#pragma once
#include "engine/graphics/render_world.h"

#include <boost/describe/enum.hpp>
#include <glm/glm.hpp>

#include <deque>
#include <vector>

namespace engine {

/// A band through points: aim lines, lightning, beams. It faces up, or the camera when
/// `faceCamera` is set.
class LineRenderer : public Renderable {
public:
    static void Describe(TypeInfo<LineRenderer>& type);

    std::vector<glm::vec3> positions;
    /// The points are in world space; otherwise in the node's space.
    bool worldSpace = true;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    glm::vec4 startColor{1};
    glm::vec4 endColor{1};
    bool additive = false;
    bool faceCamera = false;

    void SetPosition(int index, glm::vec3 position);
    void Collect(FrameBuilder& builder) override;
};

/// A fading band behind a moving node: bullets, dashes, thrown things.
class TrailRenderer : public Renderable {
public:
    static void Describe(TypeInfo<TrailRenderer>& type);

    float time = 0.3f;  ///< seconds a point lasts
    float startWidth = 0.15f;
    float endWidth = 0;
    glm::vec4 startColor{1};
    glm::vec4 endColor{1, 1, 1, 0};
    float minVertexDistance = 0.1f;
    bool emitting = true;
    bool additive = false;

    /// Forgets every point: a pooled bullet that is fired again starts without a trail.
    void Clear() { points.clear(); }
    int PointCount() const { return static_cast<int>(points.size()); }
    void Collect(FrameBuilder& builder) override;

protected:
    void OnLateUpdate() override;

private:
    struct Point {
        glm::vec3 position;
        double born;
    };
    std::deque<Point> points;
    mutable std::vector<glm::vec3> scratch;
};

enum class GroundShapeKind { Disc, Arc, Rect };
BOOST_DESCRIBE_ENUM(GroundShapeKind, Disc, Arc, Rect)

/// A flat mark on the ground at its node: the area of an attack, a pickup's glow, an aim cone.
/// Arcs turn with the node's yaw; 0 degrees is its forward direction.
class GroundShape : public Renderable {
public:
    static void Describe(TypeInfo<GroundShape>& type);

    GroundShapeKind kind = GroundShapeKind::Disc;
    float radius = 1;
    float innerRadius = 0;
    float fromDegrees = -45;
    float toDegrees = 45;
    glm::vec4 innerColor{1, 0.2f, 0.2f, 0.5f};
    glm::vec4 outerColor{1, 0.2f, 0.2f, 0.5f};
    glm::vec2 size{1, 1};  ///< a rectangle's width and length
    /// A rectangle reaches forward from its node instead of being centred on it.
    bool fromEdge = false;
    float lift = 0.02f;  ///< above the node, against flicker with the ground

    void Collect(FrameBuilder& builder) override;
};

}  // namespace engine

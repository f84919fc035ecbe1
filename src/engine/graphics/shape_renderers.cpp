/*
 * Turns lines, trails and ground marks into strips, arcs and rectangles in the frame's draw list.
 * Each `Collect` first works out points or a box in world space, asks the builder whether the
 * camera sees them, and only then adds geometry. Trails gather their points in the late update, so
 * `Collect` draws what the last update left.
 */
#include "engine/graphics/shape_renderers.h"

#include "engine/base/errors.h"
#include "engine/content/type_info.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"

#include <glm/gtc/quaternion.hpp>

#include <fmt/format.h>
#include <cmath>

namespace engine {
namespace {

Bounds BoundsOf(std::span<const glm::vec3> points, float grow) {
    Bounds bounds;
    // Two opposite corners per point give even a perfectly straight or level line a box with some
    // thickness, as long as `grow` is above zero.
    for (const glm::vec3& point : points) {
        bounds.Add(point - glm::vec3(grow));
        bounds.Add(point + glm::vec3(grow));
    }
    return bounds;
}

/// The way a band faces: toward the camera from its middle, or up.
glm::vec3 BandNormal(bool faceCamera, std::span<const glm::vec3> points, const View& view) {
    if (!faceCamera || points.empty()) return {0, 1, 0};
    // The middle is taken by index, not by length: both 4 and 5 points give `points[2]`. One
    // normal serves the whole band.
    const glm::vec3 middle = points[points.size() / 2];
    const glm::vec3 toCamera = view.position - middle;
    return glm::length(toCamera) > 1e-6f ? glm::normalize(toCamera) : glm::vec3(0, 1, 0);
}

float Yaw(const Node& node) {
    const glm::vec3 forward = node.Forward();
    // With x before z, 0 degrees is +z and 90 degrees is +x: a forward of (1, 0, 0) gives atan2(1,
    // 0), which is 90.
    return glm::degrees(std::atan2(forward.x, forward.z));
}

}  // namespace

void LineRenderer::Describe(TypeInfo<LineRenderer>& type) {
    type.Field("positions", &LineRenderer::positions);
    type.Field("worldSpace", &LineRenderer::worldSpace);
    type.Field("startWidth", &LineRenderer::startWidth);
    type.Field("endWidth", &LineRenderer::endWidth);
    type.Field("startColor", &LineRenderer::startColor);
    type.Field("endColor", &LineRenderer::endColor);
    type.Field("additive", &LineRenderer::additive);
    type.Field("faceCamera", &LineRenderer::faceCamera);
}

void LineRenderer::SetPosition(int index, glm::vec3 position) {
    // Only an existing point can be replaced. An index equal to the size throws too, so
    // `positions` has to be long enough beforehand.
    if (index < 0 || index >= static_cast<int>(positions.size()))
        throw IndexError(fmt::format("line point {} of {}", index, positions.size()));
    positions[static_cast<size_t>(index)] = position;
}

void LineRenderer::Collect(FrameBuilder& builder) {
    if (positions.size() < 2) return;
    // A copy, because the loop below overwrites the points with world positions and `positions`
    // must stay in the node's space for the next frame.
    std::vector<glm::vec3> world = positions;
    if (!worldSpace) {
        const glm::mat4& matrix = Owner().WorldMatrix();
        for (glm::vec3& point : world)
            point = glm::vec3(matrix * glm::vec4(point, 1));
    }
    if (!builder.Sees(BoundsOf(world, std::max(startWidth, endWidth)))) return;
    builder.frame.list.Strip(world, {startWidth, endWidth}, startColor, endColor,
                             BandNormal(faceCamera, world, builder.frame.view), additive);
}

void TrailRenderer::Describe(TypeInfo<TrailRenderer>& type) {
    type.Field("time", &TrailRenderer::time);
    type.Field("startWidth", &TrailRenderer::startWidth);
    type.Field("endWidth", &TrailRenderer::endWidth);
    type.Field("startColor", &TrailRenderer::startColor);
    type.Field("endColor", &TrailRenderer::endColor);
    type.Field("minVertexDistance", &TrailRenderer::minVertexDistance);
    type.Field("emitting", &TrailRenderer::emitting);
    type.Field("additive", &TrailRenderer::additive);
}

void TrailRenderer::OnLateUpdate() {
    const double now = Time::Now();
    // New points go in at the front, so the oldest are at the back and the loop can stop at the
    // first one still alive. This runs before the `emitting` test, so a trail that has stopped
    // emitting still fades away.
    while (!points.empty() && now - points.back().born > time)
        points.pop_back();
    if (!emitting) return;
    const glm::vec3 here = Owner().WorldPosition();
    // A second point is added only once the node has moved. A node at rest keeps one point, which
    // `Collect` does not draw, and that point is replaced when its time is up.
    if (points.size() < 2) {
        if (points.empty() || points.front().position != here) points.push_front({here, now});
        return;
    }
    // The newest point follows the node until it stands far enough from the one before it; then it
    // stays, and a new one follows. A slow node draws a trail as long as a fast one's.
    if (glm::distance(points[1].position, points.front().position) >= minVertexDistance)
        points.push_front({here, now});
    else
        points.front() = {here, now};
}

void TrailRenderer::Collect(FrameBuilder& builder) {
    if (points.size() < 2) return;
    // Clearing keeps the buffer's capacity, so a trail of steady length allocates nothing here
    // from frame to frame.
    scratch.clear();
    for (const Point& point : points)
        scratch.push_back(point.position);
    if (!builder.Sees(BoundsOf(scratch, std::max(startWidth, endWidth)))) return;
    builder.frame.list.Strip(scratch, {startWidth, endWidth}, startColor, endColor,
                             BandNormal(true, scratch, builder.frame.view), additive);
}

void GroundShape::Describe(TypeInfo<GroundShape>& type) {
    type.Field("kind", &GroundShape::kind);
    type.Field("radius", &GroundShape::radius);
    type.Field("innerRadius", &GroundShape::innerRadius);
    type.Field("fromDegrees", &GroundShape::fromDegrees);
    type.Field("toDegrees", &GroundShape::toDegrees);
    type.Field("innerColor", &GroundShape::innerColor);
    type.Field("outerColor", &GroundShape::outerColor);
    type.Field("size", &GroundShape::size);
    type.Field("fromEdge", &GroundShape::fromEdge);
    type.Field("lift", &GroundShape::lift);
}

void GroundShape::Collect(FrameBuilder& builder) {
    const Node& node = Owner();
    const glm::vec3 center = node.WorldPosition() + glm::vec3(0, lift, 0);
    const float yaw = Yaw(node);
    // The diagonal covers a rectangle at whatever yaw, centred or reaching forward. A size of 3 by
    // 4 gives 5, while its far corners are 2.5 away when centred and about 4.3 when it starts at
    // the node.
    const float reach = kind == GroundShapeKind::Rect ? glm::length(size) : radius;
    Bounds bounds;
    bounds.Add(center - glm::vec3(reach, 0.01f, reach));
    bounds.Add(center + glm::vec3(reach, 0.01f, reach));
    if (!builder.Sees(bounds)) return;
    DrawList& list = builder.frame.list;
    // A disc looks the same at every yaw and ignores it. An arc adds it to both ends: with the
    // default -45 to 45 and a yaw of 90, it runs from 45 to 135.
    switch (kind) {
        case GroundShapeKind::Disc:
            list.Arc(center, innerRadius, radius, 0, 360, innerColor, outerColor);
            break;
        case GroundShapeKind::Arc:
            list.Arc(center, innerRadius, radius, yaw + fromDegrees, yaw + toDegrees, innerColor, outerColor);
            break;
        case GroundShapeKind::Rect:
            list.Rect(center, size, yaw, innerColor, fromEdge);
            break;
    }
}

ENGINE_REGISTER(LineRenderer, Renderable);
ENGINE_REGISTER(TrailRenderer, Renderable);
ENGINE_REGISTER(GroundShape, Renderable);

}  // namespace engine

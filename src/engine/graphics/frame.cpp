/*
 * Collects what is to be drawn: mesh items, and coloured triangles worked out here for lines,
 * strips, arcs, rectangles and squares. The shape methods reduce their form to corners, mostly
 * through Quad, and append them to the blended or the additive list, three vertices to a triangle.
 * Each list keeps the order of the calls. Clear empties the lists for the next round of calls.
 */
#include "engine/graphics/frame.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
// Angles turn from +z towards +x on the level plane: 0 gives (0, 0, 1) and 90 gives (1, 0, 0).
glm::vec3 GroundDirection(float degrees) {
    const float radians = glm::radians(degrees);
    return {std::sin(radians), 0, std::cos(radians)};
}
}  // namespace

DrawItem& DrawList::Add(const Mesh& mesh, const Material& material, const glm::mat4& matrix,
                        std::uint8_t flags) {
    DrawItem& item = items.emplace_back();
    // Only the addresses are kept, so mesh and material must outlive the item; TriangleCount reads
    // the mesh through this pointer as well.
    item.mesh = &mesh;
    item.material = &material;
    item.matrix = matrix;
    item.flags = flags;
    return item;
}

// The corners must go round the edge in order, because the quad is split along a to c into the
// triangles a, b, c and a, c, d.
void DrawList::Quad(std::vector<ShapeVertex>& out, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d,
                    std::uint32_t ca, std::uint32_t cb, std::uint32_t cc, std::uint32_t cd) {
    out.insert(out.end(), {{a, ca}, {b, cb}, {c, cc}, {a, ca}, {c, cc}, {d, cd}});
}

void DrawList::Line(glm::vec3 a, glm::vec3 b, float width, glm::vec4 color, glm::vec3 normal) {
    const glm::vec3 ends[] = {a, b};
    Strip(ends, glm::vec2(width), color, color, normal);
}

void DrawList::Strip(std::span<const glm::vec3> points, glm::vec2 widths, glm::vec4 first, glm::vec4 last,
                     glm::vec3 normal, bool add) {
    if (points.size() < 2) return;
    auto& out = add ? additive : blended;
    const float end = static_cast<float>(points.size() - 1);
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        glm::vec3 side = glm::cross(normal, points[i + 1] - points[i]);
        // The cross product vanishes for repeated points and for a segment along the normal. Such
        // a segment has no sideways direction to normalize, so it is skipped.
        if (glm::length(side) < 1e-6f) continue;
        side = glm::normalize(side) * 0.5f;
        // Width and colour change by point number, not by distance: with five points, end is 4 and
        // the second segment runs from 0.25 to 0.5.
        const float t0 = static_cast<float>(i) / end, t1 = static_cast<float>(i + 1) / end;
        const glm::vec3 s0 = side * glm::mix(widths.x, widths.y, t0),
                        s1 = side * glm::mix(widths.x, widths.y, t1);
        const std::uint32_t c0 = PackColor(glm::mix(first, last, t0)),
                            c1 = PackColor(glm::mix(first, last, t1));
        Quad(out, points[i] - s0, points[i + 1] - s1, points[i + 1] + s1, points[i] + s0, c0, c1, c1, c0);
    }
}

void DrawList::Arc(glm::vec3 center, float inner, float outer, float fromDegrees, float toDegrees,
                   glm::vec4 innerColor, glm::vec4 outerColor) {
    const std::uint32_t near = PackColor(innerColor), far = PackColor(outerColor);
    constexpr float kDegreesPerStep = 7.5f;
    // No step spans more than 7.5 degrees: an arc of 90 takes 12 steps and one of 20 takes 3. The
    // absolute value allows arcs that run backwards.
    const int steps =
        std::max(2, static_cast<int>(std::ceil(std::abs(toDegrees - fromDegrees) / kDegreesPerStep)));
    for (int i = 0; i < steps; ++i) {
        const float a0 = glm::mix(fromDegrees, toDegrees, static_cast<float>(i) / static_cast<float>(steps));
        const float a1 =
            glm::mix(fromDegrees, toDegrees, static_cast<float>(i + 1) / static_cast<float>(steps));
        const glm::vec3 d0 = GroundDirection(a0), d1 = GroundDirection(a1);
        // Without an inner radius the inner edge shrinks to the centre, so one triangle a step is
        // enough.
        if (inner <= 0) {
            blended.insert(blended.end(),
                           {{center, near}, {center + d0 * outer, far}, {center + d1 * outer, far}});
            continue;
        }
        Quad(blended, center + d0 * inner, center + d0 * outer, center + d1 * outer, center + d1 * inner,
             near, far, far, near);
    }
}

void DrawList::Rect(glm::vec3 center, glm::vec2 size, float yawDegrees, glm::vec4 color, bool fromEdge) {
    const glm::vec3 forward = GroundDirection(yawDegrees), right = GroundDirection(yawDegrees + 90);
    // size.x is the width and size.y the length along the yaw. At yaw 0 with length 4, the
    // rectangle covers z from -2 to 2 around the centre, or from 0 to 4 with fromEdge.
    const glm::vec3 near = fromEdge ? center : center - forward * (size.y * 0.5f);
    const glm::vec3 far = near + forward * size.y, half = right * (size.x * 0.5f);
    const std::uint32_t packed = PackColor(color);
    Quad(blended, near - half, far - half, far + half, near + half, packed, packed, packed, packed);
}

void DrawList::Billboard(glm::vec3 center, float size, glm::vec4 color, const View& view, bool add) {
    // The view's own right and up axes make the square face that view, so another view needs its
    // own billboard.
    Square(center, size, color, view.rotation * glm::vec3(1, 0, 0), view.rotation * glm::vec3(0, 1, 0), add);
}

void DrawList::Square(glm::vec3 center, float size, glm::vec4 color, glm::vec3 right, glm::vec3 up,
                      bool add) {
    const glm::vec3 across = right * (size * 0.5f), along = up * (size * 0.5f);
    const std::uint32_t packed = PackColor(color);
    Quad(add ? additive : blended, center - across - along, center - across + along, center + across + along,
         center + across - along, packed, packed, packed, packed);
}

void DrawList::Splat(glm::vec3 center, float size, glm::vec4 color, glm::vec3 right, glm::vec3 up, bool add) {
    // A solid core out to this share of the radius, then a rim that fades to clear.
    constexpr float kCore = 0.6f;
    constexpr int kSteps = 12;
    // The corners of a twelve-sided ring: cos and sin of every 30 degrees.
    static constexpr float kRing[kSteps + 1][2] = {
        {1, 0},  {0.866025f, 0.5f},   {0.5f, 0.866025f},   {0, 1},  {-0.5f, 0.866025f}, {-0.866025f, 0.5f},
        {-1, 0}, {-0.866025f, -0.5f}, {-0.5f, -0.866025f}, {0, -1}, {0.5f, -0.866025f}, {0.866025f, -0.5f},
        {1, 0}};
    auto& out = add ? additive : blended;
    const float radius = size * 0.5f;
    // The clear corners keep the colour and drop only alpha, so the rim does not fade towards
    // black.
    const std::uint32_t solid = PackColor(color), clear = PackColor(glm::vec4(glm::vec3(color), 0));
    // Each step adds a core triangle and a rim quad, nine vertices, so a splat takes 108. The ring
    // repeats its first corner at the end, which lets i + 1 close the circle.
    for (int i = 0; i < kSteps; ++i) {
        const glm::vec3 d0 = right * kRing[i][0] + up * kRing[i][1];
        const glm::vec3 d1 = right * kRing[i + 1][0] + up * kRing[i + 1][1];
        const glm::vec3 core0 = center + d0 * (radius * kCore), core1 = center + d1 * (radius * kCore);
        out.insert(out.end(), {{center, solid}, {core0, solid}, {core1, solid}});
        Quad(out, core0, center + d0 * radius, center + d1 * radius, core1, solid, clear, clear, solid);
    }
}

void DrawList::Clear() {
    items.clear();
    blended.clear();
    additive.clear();
    bones.clear();
}

int DrawList::TriangleCount() const {
    // Shapes store three vertices for each triangle, while meshes are counted by their indices,
    // once for every item that draws them.
    size_t triangles = (blended.size() + additive.size()) / 3;
    for (const DrawItem& item : items)
        triangles += item.mesh->indices.size() / 3;
    return static_cast<int>(triangles);
}

}  // namespace engine

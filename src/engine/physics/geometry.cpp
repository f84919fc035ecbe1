/*
 * Measures distances, sweeps and overlaps between boxes, spheres and capsules. Cast turns a moving
 * shape into a ray by growing the target by the mover's radius and, where axes line up, by its
 * segment; the pairs left over go to Advance, which steps forward by Gap. Gap rests on
 * ClosestToSegment, and Overlaps uses it too, except for two boxes, which get a separating-axis
 * test. Box work happens in the box's own space, reached through the conjugate of its rotation, so
 * rotations must be unit quaternions. Ray and cast directions must be unit length as well, and a
 * negative ray distance means a miss.
 */
#include "engine/physics/geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

// Against a squared length this stands for a length of 1e-6. RayRoundedBox also compares a bare
// direction component with it.
constexpr float tiny = 1e-12f;
/// Axes closer to parallel than this are treated as parallel, which turns a capsule's sweep into a
/// sphere's sweep against a longer shape.
constexpr float parallel = 1 - 1e-5f;
/// Steps of the golden-section search along a segment: the error shrinks to 0.618^n of its length.
constexpr int segmentSearchSteps = 28;
/// Steps of conservative advancement, the sweep for the few pairs without a closed form.
constexpr int advancementSteps = 64;
// Advance counts a gap up to this size as touching, so its contacts may lie this far short of the
// real touch.
constexpr float advancementTolerance = 1e-4f;
constexpr float infinity = std::numeric_limits<float>::infinity();

// Dividing by a length near zero would give NaN or a wild direction, so such vectors yield the
// fallback.
glm::vec3 SafeNormal(glm::vec3 v, glm::vec3 fallback) {
    float length2 = glm::dot(v, v);
    return length2 > tiny ? v / std::sqrt(length2) : fallback;
}

// Per axis, q is how far the point lies past the face, negative within. Outside, the length of the
// positive parts is the distance; inside, the largest q is, as it belongs to the nearest face.
// With half (1,1,1), the point (4,5,0) gives q (3,4,-1) and distance 5, while (0.5,0,0) gives
// -0.5.
float BoxDistance(glm::vec3 local, glm::vec3 half, glm::vec3* localNormal) {
    glm::vec3 q = glm::abs(local) - half;
    glm::vec3 outside = glm::max(q, glm::vec3(0));
    float inside = std::min(std::max(q.x, std::max(q.y, q.z)), 0.0f);
    if (localNormal) {
        // A point exactly on a face has q = 0 there and takes the other branch, since its offset
        // from the clamped point is zero and has no direction.
        if (q.x > 0 || q.y > 0 || q.z > 0) {
            *localNormal = SafeNormal(local - glm::clamp(local, -half, half), {0, 1, 0});
        } else {
            // The nearest face gives the normal. Ties go to the lower axis, so the centre of a
            // cube answers +x.
            int axis = q.x >= q.y && q.x >= q.z ? 0 : (q.y >= q.z ? 1 : 2);
            glm::vec3 n(0);
            n[axis] = local[axis] < 0 ? -1.0f : 1.0f;
            *localNormal = n;
        }
    }
    return glm::length(outside) + inside;
}

glm::vec3 ClosestOnSegment(glm::vec3 a, glm::vec3 b, glm::vec3 point) {
    glm::vec3 ab = b - a;
    float length2 = glm::dot(ab, ab);
    // Both ends coincide, and the division below would be by almost zero.
    if (length2 <= tiny) return a;
    return a + ab * std::clamp(glm::dot(point - a, ab) / length2, 0.0f, 1.0f);
}

/// The axis of `direction` that it runs along, or -1.
int ParallelAxis(glm::vec3 direction) {
    // Expects a unit vector. The sign is dropped, so both ways along an axis count, and no second
    // axis can pass a threshold this close to 1.
    for (int axis = 0; axis < 3; ++axis)
        if (std::abs(direction[axis]) > parallel) return axis;
    return -1;
}

// Solves t² + 2bt + c = 0 for the nearer root. From 5 away, heading straight at a sphere of radius
// 1: b = -5, c = 24, h = 1 and t = 4.
float RaySphere(glm::vec3 origin, glm::vec3 direction, glm::vec3 center, float radius) {
    glm::vec3 offset = origin - center;
    float b = glm::dot(offset, direction);
    float c = glm::dot(offset, offset) - radius * radius;
    // Outside and moving away, both roots are behind the origin. Without this test the clamp to 0
    // at the end would report them as a hit.
    if (c > 0 && b > 0) return -1;
    float h = b * b - c;
    if (h < 0) return -1;
    // From inside the sphere the nearer root is negative, which becomes a hit at 0.
    return std::max(-b - std::sqrt(h), 0.0f);
}

/// A ray against a box with rounded edges (the box swept by a sphere), in the box's own space.
float RayRoundedBox(glm::vec3 origin, glm::vec3 direction, glm::vec3 half, float radius, glm::vec3& normal) {
    // The sharp box grown by the radius encloses the rounded one, so a ray that misses it misses
    // both.
    glm::vec3 outer = half + glm::vec3(radius);
    float enter = -infinity, leave = infinity;
    int enterAxis = 0;
    for (int axis = 0; axis < 3; ++axis) {
        // Parallel to this pair of faces the ray is either between them for its whole length or
        // never, and dividing by the component would blow up.
        if (std::abs(direction[axis]) < tiny) {
            if (std::abs(origin[axis]) > outer[axis]) return -1;
            continue;
        }
        float inverse = 1 / direction[axis];
        float t1 = (-outer[axis] - origin[axis]) * inverse, t2 = (outer[axis] - origin[axis]) * inverse;
        if (t1 > t2) std::swap(t1, t2);
        // The ray is inside only once it has passed into every slab, so the latest entry counts,
        // and its axis names the face that was hit.
        if (t1 > enter) {
            enter = t1;
            enterAxis = axis;
        }
        leave = std::min(leave, t2);
        if (enter > leave) return -1;
    }
    if (leave < 0) return -1;
    glm::vec3 point = origin + direction * std::max(enter, 0.0f);
    // Without rounding the outer box is the shape itself. A start inside reports 0.
    if (radius <= 0) {
        normal = glm::vec3(0);
        normal[enterAxis] = point[enterAxis] < 0 ? -1.0f : 1.0f;
        return std::max(enter, 0.0f);
    }
    // Counts the axes on which the entry point lies past the unrounded box: one means a flat face,
    // two the strip beside an edge, three a corner. With half (1,1,1) and radius 0.5,
    // (1.5,0.2,0.3) is on a flat face and (1.5,1.2,0) is beside an edge along z.
    int outsideCount = 0;
    for (int axis = 0; axis < 3; ++axis)
        if (std::abs(point[axis]) > half[axis]) ++outsideCount;
    if (enter >= 0 && outsideCount <= 1) {
        normal = glm::vec3(0);
        normal[enterAxis] = point[enterAxis] < 0 ? -1.0f : 1.0f;
        return enter;
    }
    // The ray meets the rounded part: test the capsules around the edges that can be first.
    float best = infinity;
    // The signs choose one of the four parallel edges; the coordinate along the edge is replaced
    // by its two ends, so its sign has no effect.
    auto edge = [&](int along, glm::vec3 signs) {
        glm::vec3 a = half * signs, b = a;
        a[along] = -half[along];
        b[along] = half[along];
        float t = RayCapsule(origin, direction, a, b, radius);
        if (t >= 0 && t < best) best = t;
    };
    glm::vec3 signs(point.x < 0 ? -1.0f : 1.0f, point.y < 0 ? -1.0f : 1.0f, point.z < 0 ? -1.0f : 1.0f);
    // Beside an edge, only the axis on which the point is still within the box is tried. At a
    // corner, the three edges that meet there are.
    if (enter >= 0 && outsideCount == 2) {
        for (int axis = 0; axis < 3; ++axis)
            if (std::abs(point[axis]) <= half[axis]) edge(axis, signs);
    } else if (enter >= 0) {
        for (int axis = 0; axis < 3; ++axis)
            edge(axis, signs);
    } else {
        // The start is already within the outer box. The flat faces lie on that box's surface, so
        // from a gap at its edges or corners only rounded parts can be met, and all twelve edges
        // are tried.
        for (int along = 0; along < 3; ++along)
            for (float u : {-1.0f, 1.0f})
                for (float v : {-1.0f, 1.0f}) {
                    glm::vec3 all(1);
                    all[(along + 1) % 3] = u;
                    all[(along + 2) % 3] = v;
                    edge(along, all);
                }
    }
    // The ray passed through the gap between the outer box and the rounding.
    if (best == infinity) return -1;
    glm::vec3 hit = origin + direction * best;
    // The hit is the centre of the moving sphere, so the normal runs to it from the nearest point
    // of the unrounded box.
    normal = SafeNormal(hit - glm::clamp(hit, -half, half), -direction);
    return best;
}

/// The sweep of last resort. The gap between two convex shapes is convex in how far one has moved,
/// so a step of the gap over the speed at which it closes never passes the contact, and a grazing
/// approach still arrives in a few steps; a gap that does not close never will.
std::optional<CastContact> Advance(const WorldShape& target, const SweptShape& mover, glm::vec3 direction,
                                   float maxDistance) {
    // Each turn measures the gap afresh at the new place, so rounding errors in earlier steps do
    // not build up in the contact.
    float travelled = 0;
    for (int step = 0; step < advancementSteps; ++step) {
        SweptShape moved = mover;
        moved.center += direction * travelled;
        SegmentContact gap = Gap(target, moved);
        if (gap.distance <= advancementTolerance) {
            // Gap has taken the radius off the distance, so both together lead from the segment
            // back to the target's surface.
            glm::vec3 point = gap.pointOnSegment - gap.normal * (mover.radius + gap.distance);
            return CastContact{travelled, gap.normal, point};
        }
        // The share of the motion that goes towards the target. A gap of 2 closing at 0.5 per unit
        // allows a step of 4.
        float closing = -glm::dot(direction, gap.normal);
        if (closing <= 0) return std::nullopt;
        travelled += gap.distance / closing;
        if (travelled > maxDistance) return std::nullopt;
    }
    return std::nullopt;
}

// Turns a ray's answer into a contact or a miss. The normal and point are placeholders that Cast
// overwrites.
std::optional<CastContact> Finish(float t, float maxDistance) {
    if (t < 0 || t > maxDistance) return std::nullopt;
    return CastContact{t, {0, 1, 0}, {0, 0, 0}};
}

/// Normal and point of a contact between a moved segment and a capsule or sphere target.
void RoundContact(const WorldShape& target, const SweptShape& moved, glm::vec3 direction,
                  CastContact& contact) {
    // A sphere target has halfSegment 0, so both ends fall on its centre and the same code serves.
    glm::vec3 q0 = target.center - target.axis * target.halfSegment;
    glm::vec3 q1 = target.center + target.axis * target.halfSegment;
    float s = 0, t = 0;
    ClosestBetweenSegments(moved.Point0(), moved.Point1(), q0, q1, s, t);
    glm::vec3 onMover = moved.Point0() + (moved.Point1() - moved.Point0()) * s;
    glm::vec3 onTarget = q0 + (q1 - q0) * t;
    // When the two core segments touch there is no direction between them, and the way back along
    // the motion stands in.
    contact.normal = SafeNormal(onMover - onTarget, -direction);
    contact.point = onTarget + contact.normal * target.radius;
}

// Two boxes are apart exactly when one of 15 axes separates them: three of each box and the nine
// cross products of their edges. The tests are strict, so touching boxes overlap.
bool BoxesOverlap(const WorldShape& a, const WorldShape& b) {
    glm::mat3 ra = glm::mat3_cast(a.rotation), rb = glm::mat3_cast(b.rotation);
    glm::mat3 r, absR;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // glm indexes by column, so r[j] is b's axis j expressed in a's space.
            r[j][i] = glm::dot(ra[i], rb[j]);
            // For parallel edges the cross product is nearly zero, and rounding could then pass
            // for a separation. The small addition tips such cases towards overlap.
            absR[j][i] = std::abs(r[j][i]) + 1e-6f;
        }
    glm::vec3 offset = b.center - a.center;
    glm::vec3 t(glm::dot(offset, ra[0]), glm::dot(offset, ra[1]), glm::dot(offset, ra[2]));
    const glm::vec3& ea = a.halfExtents;
    const glm::vec3& eb = b.halfExtents;
    for (int i = 0; i < 3; ++i) {
        // Half the width of b along a's axis i, not a square; ra2 below is the same for a.
        float rb2 = eb[0] * absR[0][i] + eb[1] * absR[1][i] + eb[2] * absR[2][i];
        if (std::abs(t[i]) > ea[i] + rb2) return false;
    }
    for (int j = 0; j < 3; ++j) {
        float ra2 = ea[0] * absR[j][0] + ea[1] * absR[j][1] + ea[2] * absR[j][2];
        if (std::abs(t[0] * r[j][0] + t[1] * r[j][1] + t[2] * r[j][2]) > ra2 + eb[j]) return false;
    }
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            // The axis is a's edge i crossed with b's edge j, written out in a's space. It is not
            // normalised, which scales both sides of the comparison alike.
            float ra2 = ea[i1] * absR[j][i2] + ea[i2] * absR[j][i1];
            float rb2 = eb[j1] * absR[j2][i] + eb[j2] * absR[j1][i];
            if (std::abs(t[i2] * r[j][i1] - t[i1] * r[j][i2]) > ra2 + rb2) return false;
        }
    }
    return true;
}

}  // namespace

// The radius keeps its default of 0.5, so code that takes any shape must not read it for a box.
WorldShape WorldShape::Box(glm::vec3 center, glm::vec3 halfExtents, glm::quat rotation) {
    WorldShape shape;
    shape.kind = ShapeKind::Box;
    shape.center = center;
    shape.halfExtents = halfExtents;
    shape.rotation = rotation;
    return shape;
}

// Leaves halfSegment at 0, which lets capsule code treat a sphere as a capsule without length.
WorldShape WorldShape::Sphere(glm::vec3 center, float radius) {
    WorldShape shape;
    shape.kind = ShapeKind::Sphere;
    shape.center = center;
    shape.radius = radius;
    return shape;
}

WorldShape WorldShape::Capsule(glm::vec3 point0, glm::vec3 point1, float radius) {
    WorldShape shape;
    shape.kind = ShapeKind::Capsule;
    shape.center = (point0 + point1) * 0.5f;
    shape.radius = radius;
    glm::vec3 segment = point1 - point0;
    float length = glm::length(segment);
    shape.halfSegment = length * 0.5f;
    // Points that coincide give no direction, so the axis falls back to up and the capsule acts as
    // a sphere.
    shape.axis = length > 1e-6f ? segment / length : glm::vec3(0, 1, 0);
    return shape;
}

SweptShape SweptShape::Of(const WorldShape& shape) {
    SweptShape swept;
    swept.center = shape.center;
    // A box's radius is only the unused default. A box comes out as its bare centre point, which
    // is why Overlaps never passes one here.
    swept.radius = shape.kind == ShapeKind::Box ? 0.0f : shape.radius;
    if (shape.kind == ShapeKind::Capsule) {
        swept.axis = shape.axis;
        swept.halfSegment = shape.halfSegment;
    }
    return swept;
}

// Finds the nearest points of the endless lines, clamps s, derives t from it, and corrects s if t
// had to be clamped. For (0,0,0)-(2,0,0) and (3,1,0)-(3,5,0), s = 1.5 becomes 1, t = -0.25 becomes
// 0, and s is worked out again as 1.
void ClosestBetweenSegments(glm::vec3 p0, glm::vec3 p1, glm::vec3 q0, glm::vec3 q1, float& s, float& t) {
    glm::vec3 d1 = p1 - p0, d2 = q1 - q0, r = p0 - q0;
    float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    // Segments without length are taken out first, since a and e are divisors further down.
    if (a <= tiny && e <= tiny) {
        s = t = 0;
        return;
    }
    if (a <= tiny) {
        s = 0;
        t = std::clamp(f / e, 0.0f, 1.0f);
        return;
    }
    float c = glm::dot(d1, r);
    if (e <= tiny) {
        t = 0;
        s = std::clamp(-c / a, 0.0f, 1.0f);
        return;
    }
    float b = glm::dot(d1, d2);
    float denominator = a * e - b * b;
    // Parallel lines have no single nearest pair, so s starts at 0 and the steps below settle both
    // values.
    s = denominator > tiny ? std::clamp((b * f - c * e) / denominator, 0.0f, 1.0f) : 0.0f;
    t = (b * s + f) / e;
    // With t pinned to an end, the old s no longer fits; that end is projected onto the first
    // segment instead.
    if (t < 0) {
        t = 0;
        s = std::clamp(-c / a, 0.0f, 1.0f);
    } else if (t > 1) {
        t = 1;
        s = std::clamp((b - c) / a, 0.0f, 1.0f);
    }
}

// Meets the endless cylinder first and turns to an end sphere if that point lies past the segment.
// The terms are scaled by baba, which saves normalising the axis.
float RayCapsule(glm::vec3 origin, glm::vec3 direction, glm::vec3 point0, glm::vec3 point1, float radius) {
    glm::vec3 ba = point1 - point0;
    float baba = glm::dot(ba, ba);
    if (baba <= tiny) return RaySphere(origin, direction, point0, radius);
    glm::vec3 oa = origin - point0;
    float bard = glm::dot(ba, direction), baoa = glm::dot(ba, oa);
    float a = baba - bard * bard;
    // a shrinks to zero as the ray turns parallel to the axis, and it is the divisor below.
    if (a > 1e-6f * baba) {
        float b = baba * glm::dot(direction, oa) - baoa * bard;
        float c = baba * glm::dot(oa, oa) - baoa * baoa - radius * radius * baba;
        float h = b * b - a * c;
        // The endless cylinder contains the whole capsule, end spheres included.
        if (h < 0) return -1;
        float t = (-b - std::sqrt(h)) / a;
        // Position along the segment, scaled: 0 at point0 and baba at point1.
        float y = baoa + t * bard;
        if (y > 0 && y < baba) return t >= 0 ? t : -1;
        return RaySphere(origin, direction, y <= 0 ? point0 : point1, radius);
    }
    // A ray along the axis can enter only through an end sphere. If both miss, the first return
    // hands on the negative t1.
    float t0 = RaySphere(origin, direction, point0, radius);
    float t1 = RaySphere(origin, direction, point1, radius);
    if (t0 < 0) return t1;
    if (t1 < 0) return t0;
    return std::min(t0, t1);
}

float SignedDistance(const WorldShape& shape, glm::vec3 point, glm::vec3* normal) {
    switch (shape.kind) {
        case ShapeKind::Sphere: {
            glm::vec3 offset = point - shape.center;
            if (normal) *normal = SafeNormal(offset, {0, 1, 0});
            return glm::length(offset) - shape.radius;
        }
        case ShapeKind::Capsule: {
            glm::vec3 a = shape.center - shape.axis * shape.halfSegment;
            glm::vec3 b = shape.center + shape.axis * shape.halfSegment;
            glm::vec3 offset = point - ClosestOnSegment(a, b, point);
            if (normal) *normal = SafeNormal(offset, {0, 1, 0});
            return glm::length(offset) - shape.radius;
        }
        case ShapeKind::Box: {
            // The conjugate undoes a unit rotation, and as rotations keep lengths, the distance
            // found in box space holds in the world.
            glm::quat inverse = glm::conjugate(shape.rotation);
            glm::vec3 localNormal;
            float distance = BoxDistance(inverse * (point - shape.center), shape.halfExtents,
                                         normal ? &localNormal : nullptr);
            if (normal) *normal = shape.rotation * localNormal;
            return distance;
        }
    }
    return 0;
}

// Most branches only find the nearest point of the segment, and SignedDistance fills in the rest
// at the end. The branch for a segment along a box axis returns its own result.
SegmentContact ClosestToSegment(const WorldShape& shape, glm::vec3 a, glm::vec3 b) {
    SegmentContact contact;
    switch (shape.kind) {
        case ShapeKind::Sphere:
            contact.pointOnSegment = ClosestOnSegment(a, b, shape.center);
            break;
        case ShapeKind::Capsule: {
            float s = 0, t = 0;
            glm::vec3 q0 = shape.center - shape.axis * shape.halfSegment;
            glm::vec3 q1 = shape.center + shape.axis * shape.halfSegment;
            ClosestBetweenSegments(a, b, q0, q1, s, t);
            contact.pointOnSegment = a + (b - a) * s;
            break;
        }
        case ShapeKind::Box: {
            glm::quat inverse = glm::conjugate(shape.rotation);
            glm::vec3 la = inverse * (a - shape.center), lb = inverse * (b - shape.center);
            glm::vec3 segment = lb - la;
            float length2 = glm::dot(segment, segment);
            if (length2 <= tiny) {
                contact.pointOnSegment = a;
                break;
            }
            float length = std::sqrt(length2);
            if (int axis = ParallelAxis(segment / length); axis >= 0) {
                // Along a box axis the segment is a point against a box stretched by half its length.
                glm::vec3 middle = (la + lb) * 0.5f, half = shape.halfExtents;
                // Inside the box the distance then tells how far the whole segment must move to
                // get out, not how deep one point lies. A segment from 0.5 to 4.5 against a box
                // from -1 to 1 has its middle at 2.5 and a stretched half of 3, hence -0.5.
                half[axis] += length * 0.5f;
                glm::vec3 localNormal;
                contact.distance = BoxDistance(middle, half, &localNormal);
                contact.normal = shape.rotation * localNormal;
                // The span that segment and box share along the axis, whose middle is the point
                // reported. Without a shared span low exceeds high, and clamping 0 picks the end
                // nearer the box: a segment from 3 to 5 beside a box from -1 to 1 gives 3.
                float low = std::max(middle[axis] - length * 0.5f, -shape.halfExtents[axis]);
                float high = std::min(middle[axis] + length * 0.5f, shape.halfExtents[axis]);
                glm::vec3 closest = middle;
                closest[axis] = low <= high ? (low + high) * 0.5f
                                            : std::clamp(0.0f, middle[axis] - length * 0.5f,
                                                         middle[axis] + length * 0.5f);
                contact.pointOnSegment = shape.center + shape.rotation * closest;
                return contact;
            }
            // The signed distance to a convex shape is convex along a line, so a golden-section
            // search finds the segment's deepest or nearest point, inside the box as well.
            float low = 0, high = 1;
            constexpr float ratio = 0.6180339887f;
            // With this ratio one of the two probes is again a probe of the shrunken interval, so
            // each step costs a single new distance. After 28 steps the interval is about 1.4e-6
            // of the segment.
            float x1 = high - ratio * (high - low), x2 = low + ratio * (high - low);
            float f1 = BoxDistance(la + segment * x1, shape.halfExtents, nullptr);
            float f2 = BoxDistance(la + segment * x2, shape.halfExtents, nullptr);
            for (int step = 0; step < segmentSearchSteps; ++step) {
                // By convexity the minimum cannot lie beyond the worse probe, so that side is cut
                // off.
                if (f1 <= f2) {
                    high = x2;
                    x2 = x1;
                    f2 = f1;
                    x1 = high - ratio * (high - low);
                    f1 = BoxDistance(la + segment * x1, shape.halfExtents, nullptr);
                } else {
                    low = x1;
                    x1 = x2;
                    f1 = f2;
                    x2 = low + ratio * (high - low);
                    f2 = BoxDistance(la + segment * x2, shape.halfExtents, nullptr);
                }
            }
            float best = (low + high) * 0.5f;
            // The search cannot land exactly on an end; the ends themselves may be nearer.
            float atBest = BoxDistance(la + segment * best, shape.halfExtents, nullptr);
            float atStart = BoxDistance(la, shape.halfExtents, nullptr);
            float atEnd = BoxDistance(lb, shape.halfExtents, nullptr);
            if (atStart < atBest && atStart <= atEnd)
                best = 0;
            else if (atEnd < atBest)
                best = 1;
            // The fraction found in box space holds for the world segment, as the transform is
            // rigid.
            contact.pointOnSegment = a + (b - a) * best;
            break;
        }
    }
    contact.distance = SignedDistance(shape, contact.pointOnSegment, &contact.normal);
    return contact;
}

SegmentContact Gap(const WorldShape& target, const SweptShape& mover) {
    SegmentContact contact = ClosestToSegment(target, mover.Point0(), mover.Point1());
    // Only the distance changes: pointOnSegment stays on the core segment, not on the mover's
    // surface.
    contact.distance -= mover.radius;
    return contact;
}

std::optional<CastContact> Cast(const WorldShape& target, const SweptShape& mover, glm::vec3 direction,
                                float maxDistance) {
    if (maxDistance < 0) return std::nullopt;
    switch (target.kind) {
        case ShapeKind::Sphere: {
            // Seen from the mover, the sphere travels the opposite way. Its centre becomes a ray
            // against the mover's capsule, grown by the sphere's radius.
            float t = RayCapsule(target.center, -direction, mover.Point0(), mover.Point1(),
                                 mover.radius + target.radius);
            auto contact = Finish(t, maxDistance);
            if (contact) {
                SweptShape moved = mover;
                // The contact is measured with the mover where it touches, not where it started.
                moved.center += direction * t;
                RoundContact(target, moved, direction, *contact);
            }
            return contact;
        }
        case ShapeKind::Capsule: {
            float radius = mover.radius + target.radius;
            float t;
            if (mover.halfSegment <= 0) {
                t = RayCapsule(mover.center, direction, target.center - target.axis * target.halfSegment,
                               target.center + target.axis * target.halfSegment, radius);
            } else if (target.halfSegment <= 0) {
                t = RayCapsule(target.center, -direction, mover.Point0(), mover.Point1(), radius);
            } else if (std::abs(glm::dot(mover.axis, target.axis)) > parallel) {
                // Sliding one segment along a parallel one covers a single longer segment, so the
                // half lengths add up and the mover shrinks to its centre.
                float half = mover.halfSegment + target.halfSegment;
                t = RayCapsule(mover.center, direction, target.center - target.axis * half,
                               target.center + target.axis * half, radius);
            } else {
                return Advance(target, mover, direction, maxDistance);
            }
            auto contact = Finish(t, maxDistance);
            if (contact) {
                SweptShape moved = mover;
                moved.center += direction * t;
                RoundContact(target, moved, direction, *contact);
            }
            return contact;
        }
        case ShapeKind::Box: {
            glm::quat inverse = glm::conjugate(target.rotation);
            glm::vec3 origin = inverse * (mover.center - target.center);
            glm::vec3 localDirection = inverse * direction;
            glm::vec3 half = target.halfExtents;
            if (mover.halfSegment > 0) {
                int axis = ParallelAxis(inverse * mover.axis);
                if (axis < 0) return Advance(target, mover, direction, maxDistance);
                // A capsule along a box axis acts as a sphere against a box lengthened by the
                // capsule's half segment.
                half[axis] += mover.halfSegment;
            }
            glm::vec3 localNormal(0, 1, 0);
            float t = RayRoundedBox(origin, localDirection, half, mover.radius, localNormal);
            auto contact = Finish(t, maxDistance);
            if (contact) {
                glm::vec3 hit = origin + localDirection * t;
                contact->normal = target.rotation * localNormal;
                // Steps back from the mover's centre to the surface, then clamps to the real box,
                // since half may be stretched. With a real half height of 1, stretched to 1.5, a
                // hit at 1.3 comes back to 1.
                glm::vec3 onBox =
                    glm::clamp(hit - localNormal * mover.radius, -target.halfExtents, target.halfExtents);
                contact->point = target.center + target.rotation * onBox;
            }
            return contact;
        }
    }
    return std::nullopt;
}

bool Overlaps(const WorldShape& a, const WorldShape& b) {
    // Gap needs a mover made of a segment and a radius, so whichever shape is not a box takes that
    // part.
    if (a.kind != ShapeKind::Box) return Gap(b, SweptShape::Of(a)).distance <= 0;
    if (b.kind != ShapeKind::Box) return Gap(a, SweptShape::Of(b)).distance <= 0;
    return BoxesOverlap(a, b);
}

void ShapeBounds(const WorldShape& shape, glm::vec3& min, glm::vec3& max) {
    glm::vec3 extent(shape.radius);
    if (shape.kind == ShapeKind::Capsule) {
        extent = glm::abs(shape.axis) * shape.halfSegment + glm::vec3(shape.radius);
    } else if (shape.kind == ShapeKind::Box) {
        // Each column is a box axis in the world, and the absolute shares add up to the farthest
        // corner. A cube of half size 1 turned 45 degrees about y reaches 0.707 + 0.707 = 1.414
        // along x.
        glm::mat3 rotation = glm::mat3_cast(shape.rotation);
        for (int axis = 0; axis < 3; ++axis)
            extent[axis] = std::abs(rotation[0][axis]) * shape.halfExtents.x +
                           std::abs(rotation[1][axis]) * shape.halfExtents.y +
                           std::abs(rotation[2][axis]) * shape.halfExtents.z;
    }
    min = shape.center - extent;
    max = shape.center + extent;
}

}  // namespace engine

#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <optional>

namespace engine {

enum class ShapeKind { Box, Sphere, Capsule };

/// A collider's shape placed in the world, with its node's scale already applied. Queries, the
/// character sweep and the trigger pass measure against it without asking Bullet.
struct WorldShape {
    ShapeKind kind = ShapeKind::Box;
    glm::vec3 center{0};
    glm::quat rotation{1, 0, 0, 0};
    /// A box's half size along its own axes.
    glm::vec3 halfExtents{0.5f};
    /// A sphere's or capsule's radius.
    float radius = 0.5f;
    /// A capsule's end spheres sit this far from its centre along `axis`.
    float halfSegment = 0;
    glm::vec3 axis{0, 1, 0};

    static WorldShape Box(glm::vec3 center, glm::vec3 halfExtents, glm::quat rotation = {1, 0, 0, 0});
    static WorldShape Sphere(glm::vec3 center, float radius);
    /// A capsule between the centres of its end spheres.
    static WorldShape Capsule(glm::vec3 point0, glm::vec3 point1, float radius);
};

/// What moves in a cast: a capsule around a segment. A sphere has no segment, a ray no radius.
struct SweptShape {
    glm::vec3 center{0};
    glm::vec3 axis{0, 1, 0};
    float halfSegment = 0;
    float radius = 0;

    static SweptShape Of(const WorldShape& shape);
    glm::vec3 Point0() const { return center - axis * halfSegment; }
    glm::vec3 Point1() const { return center + axis * halfSegment; }
};

/// The closest approach between a shape and a segment.
struct SegmentContact {
    /// Signed: negative when the segment reaches inside the shape.
    float distance = 0;
    /// Points from the shape towards the segment.
    glm::vec3 normal{0, 1, 0};
    /// The point of the segment that comes closest.
    glm::vec3 pointOnSegment{0};
};

/// Where a cast first touches a shape.
struct CastContact {
    float distance = 0;
    /// Points from the shape towards the mover.
    glm::vec3 normal{0, 1, 0};
    /// On the shape's surface.
    glm::vec3 point{0};
};

/// Signed distance from a point to the shape, with the direction in which it grows.
float SignedDistance(const WorldShape& shape, glm::vec3 point, glm::vec3* normal = nullptr);

/// The closest approach between the shape and the segment from `a` to `b`.
SegmentContact ClosestToSegment(const WorldShape& shape, glm::vec3 a, glm::vec3 b);

/// The gap between a swept shape where it stands and the target: negative when they overlap.
SegmentContact Gap(const WorldShape& target, const SweptShape& mover);

/// The first contact of `mover` moving along the unit `direction` for up to `maxDistance` with a
/// target that it does not already overlap.
std::optional<CastContact> Cast(const WorldShape& target, const SweptShape& mover, glm::vec3 direction,
                                float maxDistance);

/// Whether two shapes overlap (touching counts).
bool Overlaps(const WorldShape& a, const WorldShape& b);

/// The world-space box that holds the shape.
void ShapeBounds(const WorldShape& shape, glm::vec3& min, glm::vec3& max);

/// The points of two segments that come closest to each other, as fractions along each.
void ClosestBetweenSegments(glm::vec3 p0, glm::vec3 p1, glm::vec3 q0, glm::vec3 q1, float& s, float& t);

/// Where a ray from `origin` along the unit `direction` enters a capsule, or a negative number.
float RayCapsule(glm::vec3 origin, glm::vec3 direction, glm::vec3 point0, glm::vec3 point1, float radius);

}  // namespace engine

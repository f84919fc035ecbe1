#pragma once
#include <boost/describe/enum.hpp>
#include <glm/glm.hpp>

#include <array>
#include <cstdint>

namespace engine {

/// An axis-aligned rectangle of the interface: its lower left corner and its size.
struct UiRect {
    glm::vec2 min{0};
    glm::vec2 size{0};

    /// The smallest rectangle that holds the four points.
    static UiRect Around(const std::array<glm::vec2, 4>& points) {
        glm::vec2 low = points[0], high = points[0];
        for (const auto& point : points) {
            low = glm::min(low, point);
            high = glm::max(high, point);
        }
        return {low, high - low};
    }

    glm::vec2 Max() const { return min + size; }
    glm::vec2 Center() const { return min + size * 0.5f; }
    bool Contains(glm::vec2 point) const {
        return point.x >= min.x && point.y >= min.y && point.x <= min.x + size.x && point.y <= min.y + size.y;
    }
    bool Overlaps(const UiRect& other) const {
        return min.x < other.min.x + other.size.x && other.min.x < min.x + size.x &&
               min.y < other.min.y + other.size.y && other.min.y < min.y + size.y;
    }
    /// The point nearest `center` at which a box of `boxSize` around it lies wholly inside; on an
    /// axis where the box is the larger, the middle.
    glm::vec2 KeepInside(glm::vec2 center, glm::vec2 boxSize) const {
        const glm::vec2 low = min + boxSize * 0.5f, high = Max() - boxSize * 0.5f;
        return glm::mix(glm::clamp(center, low, high), Center(), glm::vec2(glm::greaterThan(low, high)));
    }
    UiRect Intersect(const UiRect& other) const {
        const glm::vec2 low = glm::max(min, other.min);
        const glm::vec2 high = glm::min(Max(), other.Max());
        return {low, glm::max(high - low, glm::vec2(0))};
    }
    bool operator==(const UiRect&) const = default;
};

/// Where content sits inside its box.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
BOOST_DESCRIBE_ENUM(TextAnchor, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
                    LowerLeft, LowerCenter, LowerRight)

/// 0, 0.5 or 1 along x (left to right) and y (bottom to top) for an anchor.
inline glm::vec2 AnchorFraction(TextAnchor anchor) {
    const int index = static_cast<int>(anchor);
    return {static_cast<float>(index % 3) * 0.5f, 1.0f - static_cast<float>(index / 3) * 0.5f};
}

/// A colour packed as r, g, b, a bytes in memory order.
inline std::uint32_t PackUiColor(glm::vec4 color) {
    const glm::vec4 clamped = glm::clamp(color, glm::vec4(0), glm::vec4(1)) * 255.0f + 0.5f;
    return static_cast<std::uint32_t>(clamped.x) | (static_cast<std::uint32_t>(clamped.y) << 8) |
           (static_cast<std::uint32_t>(clamped.z) << 16) | (static_cast<std::uint32_t>(clamped.w) << 24);
}

}  // namespace engine

/*
 * Turns anchors, pivot, position and size delta into boxes and converts between a box's own space
 * and the world. RectIn derives a box from the settings and a parent box alone, while the world
 * queries read the stored `rect` and the owner's world matrix. Here only SetSizeWithCurrentAnchors
 * writes `rect`; after the other setters it keeps its old value until layout.
 */
#include "engine/gui/rect_transform.h"

#include "engine/content/type_info.h"
#include "engine/scene/node.h"

namespace engine {

ENGINE_REGISTER(RectTransform, Component);

void RectTransform::Describe(TypeInfo<RectTransform>& type) {
    type.Field("anchorMin", &RectTransform::anchorMin);
    type.Field("anchorMax", &RectTransform::anchorMax);
    type.Field("pivot", &RectTransform::pivot);
    type.Field("anchoredPosition", &RectTransform::anchoredPosition);
    type.Field("sizeDelta", &RectTransform::sizeDelta);
}

// Moves the lower left corner and leaves the upper right one in place. With pivot 0.5, size delta
// 100 and position 0, an offset of -30 in place of -50 gives size delta 80 and position 10, so
// OffsetMax stays 50.
void RectTransform::SetOffsetMin(glm::vec2 offset) {
    const glm::vec2 change = offset - OffsetMin();
    sizeDelta -= change;
    anchoredPosition += change * (glm::vec2(1) - pivot);
}

void RectTransform::SetOffsetMax(glm::vec2 offset) {
    const glm::vec2 change = offset - OffsetMax();
    sizeDelta += change;
    anchoredPosition += change * pivot;
}

void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {0, 0};
    sizeDelta = {0, 0};
}

void RectTransform::Place(glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                          std::optional<glm::vec2> pivotAt) {
    anchorMin = anchorMax = anchor;
    pivot = pivotAt.value_or(anchor);
    anchoredPosition = position;
    sizeDelta = size;
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    // The anchors' span is the size less the size delta, as the last layout found it.
    const float anchorSpan = anchorMin[axis] == anchorMax[axis] ? 0.0f : rect.size[axis] - sizeDelta[axis];
    sizeDelta[axis] = size - anchorSpan;
    // Storing the box at once keeps its size less the size delta equal to the span, so a second
    // call before the next layout still finds the right span.
    rect.min[axis] = -pivot[axis] * size;
    rect.size[axis] = size;
}

UiRect RectTransform::RectIn(const UiRect& parentRect) const {
    const glm::vec2 lowAnchor = parentRect.min + anchorMin * parentRect.size;
    const glm::vec2 highAnchor = parentRect.min + anchorMax * parentRect.size;
    const glm::vec2 size = highAnchor - lowAnchor + sizeDelta;
    // The pivot serves twice: it picks the reference point between the anchors, and the point of
    // the box that lands there.
    const glm::vec2 pivotAt = lowAnchor + (highAnchor - lowAnchor) * pivot + anchoredPosition;
    return {pivotAt - pivot * size, size};
}

std::array<glm::vec3, 4> RectTransform::WorldCorners() const {
    const glm::mat4& matrix = Owner().WorldMatrix();
    const glm::vec2 low = rect.min, high = rect.Max();
    const auto at = [&](float x, float y) { return glm::vec3(matrix * glm::vec4(x, y, 0, 1)); };
    return {at(low.x, low.y), at(low.x, high.y), at(high.x, high.y), at(high.x, low.y)};
}

UiRect RectTransform::WorldBounds() const {
    const auto corners = WorldCorners();
    return UiRect::Around(
        {glm::vec2(corners[0]), glm::vec2(corners[1]), glm::vec2(corners[2]), glm::vec2(corners[3])});
}

glm::vec2 RectTransform::WorldCenter() const {
    const glm::vec2 center = rect.Center();
    return glm::vec2(Owner().WorldMatrix() * glm::vec4(center, 0, 1));
}

std::optional<glm::vec2> RectTransform::WorldToLocal(glm::vec2 world) const {
    const glm::mat4& matrix = Owner().WorldMatrix();
    const glm::vec2 xAxis(matrix[0]), yAxis(matrix[1]), origin(matrix[3]);
    const float determinant = xAxis.x * yAxis.y - yAxis.x * xAxis.y;
    // The 2x2 inverse below divides by the determinant, which nears 0 when the axes are parallel
    // or one has no length.
    if (std::abs(determinant) < 1e-12f) return std::nullopt;
    const glm::vec2 offset = world - origin;
    return glm::vec2((offset.x * yAxis.y - yAxis.x * offset.y) / determinant,
                     (xAxis.x * offset.y - offset.x * xAxis.y) / determinant);
}

bool RectTransform::ContainsWorldPoint(glm::vec2 world) const {
    const auto local = WorldToLocal(world);
    return local && rect.Contains(*local);
}

}  // namespace engine

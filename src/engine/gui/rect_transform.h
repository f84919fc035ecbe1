#pragma once
#include "engine/base/event.h"
#include "engine/gui/ui_types.h"
#include "engine/scene/component.h"

#include <glm/glm.hpp>

#include <array>
#include <optional>

namespace engine {

/// The box of an interface element inside its parent's box. Its anchors are fractions of the
/// parent's box; the offsets from them follow from the anchored position (of the pivot, from the
/// anchors' reference point) and the size delta (the size beyond the anchors' span). Layout runs
/// each frame and places the node: its local position is the pivot's place in the parent's box.
class RectTransform : public Component {
public:
    static void Describe(TypeInfo<RectTransform>& type);

    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0};
    glm::vec2 sizeDelta{100};

    /// The lower left corner's offset from the lower left anchor, and the upper right one's.
    glm::vec2 OffsetMin() const { return anchoredPosition - sizeDelta * pivot; }
    glm::vec2 OffsetMax() const { return anchoredPosition + sizeDelta * (glm::vec2(1) - pivot); }
    void SetOffsetMin(glm::vec2 offset);
    void SetOffsetMax(glm::vec2 offset);
    /// Anchors at the parent's corners and no offsets: the element covers its parent.
    void Stretch();
    /// Anchors and pivot at one point of the parent, with a fixed size.
    void Place(glm::vec2 anchor, glm::vec2 position, glm::vec2 size, std::optional<glm::vec2> pivotAt = {});
    /// Sets the size along one axis (0: x, 1: y) with the current anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);

    /// The box in the node's own space, relative to the pivot, as the last layout made it.
    const UiRect& Rect() const { return rect; }
    glm::vec2 Size() const { return rect.size; }
    /// The box in the parent's space that these settings give for this parent box.
    UiRect RectIn(const UiRect& parentRect) const;
    /// The four corners in world space (the canvas's pixels for a screen canvas): lower left,
    /// upper left, upper right, lower right.
    std::array<glm::vec3, 4> WorldCorners() const;
    /// The smallest upright box in world space (x and y) that holds the four corners: where a
    /// turned or scaled element lies on a screen canvas.
    UiRect WorldBounds() const;
    /// The middle of the box in world space.
    glm::vec2 WorldCenter() const;
    /// The point of the box's own space under a world point (x and y only), or none when the box
    /// is flattened to a line. A z scale of 0 is fine: only the x and y axes are used.
    std::optional<glm::vec2> WorldToLocal(glm::vec2 world) const;
    bool ContainsWorldPoint(glm::vec2 world) const;

    /// Raised by layout when the size changed.
    Event<> onResized;

private:
    friend class UiLayout;
    friend class UiSystem;
    UiRect rect;
    bool sized = false;
};

}  // namespace engine

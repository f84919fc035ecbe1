/*
 * Places the children of interface boxes in rows, columns or grids, and fits a box to the screen's
 * safe area. The two Arrange methods share a path: LaidOutChildren gathers the children that take
 * part with their wanted sizes, the method works out positions measured from the parent's top left
 * corner, and PlaceFromTopLeft turns these into anchors, size and position. A box that fits its
 * content is resized before its children are placed, and Arrange returns true to report it.
 * SafeArea instead sets its own anchors in BeforeRect, ahead of the box being worked out.
 */
#include "engine/gui/layout.h"

#include "engine/content/type_info.h"
#include "engine/gui/canvas.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/ui_system.h"
#include "engine/scene/node.h"

#include <cmath>

namespace engine {

ENGINE_REGISTER(LayoutElement, Component);
ENGINE_REGISTER(LayoutDriver, Component);
ENGINE_REGISTER(LinearLayout, LayoutDriver);
ENGINE_REGISTER(RowLayout, LinearLayout);
ENGINE_REGISTER(ColumnLayout, LinearLayout);
ENGINE_REGISTER(GridLayout, LayoutDriver);
ENGINE_REGISTER(SafeArea, LayoutDriver);

void Padding::Describe(TypeInfo<Padding>& type) {
    type.Field("left", &Padding::left);
    type.Field("right", &Padding::right);
    type.Field("top", &Padding::top);
    type.Field("bottom", &Padding::bottom);
}

void LayoutElement::Describe(TypeInfo<LayoutElement>& type) {
    type.Field("ignoreLayout", &LayoutElement::ignoreLayout);
    type.Field("preferredWidth", &LayoutElement::preferredWidth);
    type.Field("preferredHeight", &LayoutElement::preferredHeight);
    type.Field("flexibleWidth", &LayoutElement::flexibleWidth);
    type.Field("flexibleHeight", &LayoutElement::flexibleHeight);
}

void LinearLayout::Describe(TypeInfo<LinearLayout>& type) {
    type.Field("padding", &LinearLayout::padding);
    type.Field("spacing", &LinearLayout::spacing);
    type.Field("childAlignment", &LinearLayout::childAlignment);
    type.Field("controlChildWidth", &LinearLayout::controlChildWidth);
    type.Field("controlChildHeight", &LinearLayout::controlChildHeight);
    type.Field("fitContent", &LinearLayout::fitContent);
}
// Rows and columns add no fields of their own; their direction is set by the constructor and is
// not described as a field.
void RowLayout::Describe(TypeInfo<RowLayout>&) {}
void ColumnLayout::Describe(TypeInfo<ColumnLayout>&) {}

void GridLayout::Describe(TypeInfo<GridLayout>& type) {
    type.Field("padding", &GridLayout::padding);
    type.Field("cellSize", &GridLayout::cellSize);
    type.Field("spacing", &GridLayout::spacing);
    type.Field("columns", &GridLayout::columns);
    type.Field("childAlignment", &GridLayout::childAlignment);
    type.Field("fitContent", &GridLayout::fitContent);
}

void SafeArea::Describe(TypeInfo<SafeArea>&) {}

namespace {

struct Child {
    RectTransform* rect;
    glm::vec2 size;
    glm::vec2 flexible;
};

// Keeps child order, which becomes the order of placement. A disabled LayoutElement counts as
// absent, so its ignoreLayout has no effect either.
std::vector<Child> LaidOutChildren(Node& node) {
    std::vector<Child> children;
    for (std::size_t i = 0; i < node.ChildCount(); ++i) {
        Node* child = node.Child(i).Get();
        if (!child || !child->ActiveSelf()) continue;
        RectTransform* rect = child->GetComponent<RectTransform>().Get();
        if (!rect) continue;
        glm::vec2 size = rect->sizeDelta, flexible(0);
        if (LayoutElement* element = child->GetComponent<LayoutElement>().Get();
            element && element->Enabled()) {
            if (element->ignoreLayout) continue;
            // Zero is a valid preferred size; only a negative one falls back to sizeDelta.
            if (element->preferredWidth >= 0) size.x = element->preferredWidth;
            if (element->preferredHeight >= 0) size.y = element->preferredHeight;
            flexible = {element->flexibleWidth, element->flexibleHeight};
        }
        children.push_back({rect, size, flexible});
    }
    return children;
}

/// Puts a child's box with its top left corner at `topLeft` below and right of the parent's top
/// left corner (y grows downward here).
void PlaceFromTopLeft(RectTransform& rect, glm::vec2 topLeft, glm::vec2 size) {
    // With both anchors on one point, sizeDelta is the box's full size. The position is that of
    // the pivot: topLeft (10, 20), size (100, 40) and pivot (0.5, 0.5) give (60, -40).
    rect.anchorMin = rect.anchorMax = {0, 1};
    rect.sizeDelta = size;
    rect.anchoredPosition = {topLeft.x + rect.pivot.x * size.x, -topLeft.y - (1 - rect.pivot.y) * size.y};
}

}  // namespace

bool LinearLayout::Arrange(RectTransform& self) {
    auto children = LaidOutChildren(Owner());
    // Indexes into the vectors, 0 for x and 1 for y, so that one body serves rows and columns.
    const int main = vertical ? 1 : 0, cross = 1 - main;
    const glm::vec2 lead(padding.left, padding.top);
    const glm::vec2 trail(padding.right, padding.bottom);
    const glm::vec2 alignment = AnchorFraction(childAlignment);
    // Along y, 0 is the top here.
    const glm::vec2 share(alignment.x, 1 - alignment.y);
    const bool controlCross = vertical ? controlChildWidth : controlChildHeight;

    float total = lead[main] + trail[main];
    float flexibleSum = 0;
    for (std::size_t i = 0; i < children.size(); ++i) {
        total += children[i].size[main] + (i ? spacing : 0.0f);
        flexibleSum += children[i].flexible[main];
    }
    bool resized = false;
    // The tolerance keeps rounding errors from being reported as a resize.
    if (fitContent && std::abs(self.Size()[main] - total) > 1e-4f) {
        self.SetSizeWithCurrentAnchors(main, total);
        resized = true;
    }
    // Read after the possible resize, since the room left over depends on it.
    const glm::vec2 size = self.Size();
    const float room = size[cross] - lead[cross] - trail[cross];
    float leftover = size[main] - total;
    float cursor = lead[main];
    // Room left over goes out by weight: 60 units over weights 1 and 2 add 20 and 40. That uses it
    // up, so alignment along the main axis matters only when no child is flexible. When the
    // children are too long, they keep their sizes and run past the end.
    if (leftover > 0 && flexibleSum > 0) {
        for (auto& child : children)
            child.size[main] += leftover * child.flexible[main] / flexibleSum;
        leftover = 0;
    }
    if (leftover > 0) cursor += leftover * share[main];
    for (auto& child : children) {
        glm::vec2 childSize = child.size;
        if (controlCross) childSize[cross] = room;
        glm::vec2 topLeft;
        topLeft[main] = cursor;
        // A child stretched across the box leaves no difference here, so alignment then has no
        // effect on this axis.
        topLeft[cross] = lead[cross] + (room - childSize[cross]) * share[cross];
        PlaceFromTopLeft(*child.rect, topLeft, childSize);
        cursor += childSize[main] + spacing;
    }
    return resized;
}

bool GridLayout::Arrange(RectTransform& self) {
    auto children = LaidOutChildren(Owner());
    const float width = self.Size().x - padding.left - padding.right;
    int perRow = columns;
    // The last column needs no spacing after it, hence the one added to the width: 320 wide with
    // cells of 100 and spacing 10 gives 330 / 110 = 3. At least one column is kept, as the count
    // divides below.
    if (perRow <= 0)
        perRow = std::max(
            1, static_cast<int>(std::floor((width + spacing.x) / std::max(1e-3f, cellSize.x + spacing.x))));
    const int count = static_cast<int>(children.size());
    // Rounds up: 7 children at 3 per row take 3 rows.
    const int rows = count == 0 ? 0 : (count + perRow - 1) / perRow;
    bool resized = false;
    if (fitContent) {
        const float height = padding.top + padding.bottom + static_cast<float>(rows) * cellSize.y +
                             static_cast<float>(std::max(0, rows - 1)) * spacing.y;
        if (std::abs(self.Size().y - height) > 1e-4f) {
            self.SetSizeWithCurrentAnchors(1, height);
            resized = true;
        }
    }
    // Fewer children than columns are aligned as a block of their own width. A short last row
    // still starts at the block's left edge.
    const int used = std::min(perRow, std::max(count, 1));
    const float rowWidth = static_cast<float>(used) * cellSize.x + static_cast<float>(used - 1) * spacing.x;
    const float shift = std::max(0.0f, width - rowWidth) * AnchorFraction(childAlignment).x;
    for (int i = 0; i < count; ++i) {
        const int column = i % perRow, row = i / perRow;
        const glm::vec2 topLeft(padding.left + shift + static_cast<float>(column) * (cellSize.x + spacing.x),
                                padding.top + static_cast<float>(row) * (cellSize.y + spacing.y));
        // Cells set the size, so the children's preferred and flexible sizes are not used.
        PlaceFromTopLeft(*children[static_cast<std::size_t>(i)].rect, topLeft, cellSize);
    }
    return resized;
}

void SafeArea::BeforeRect(RectTransform& self) {
    const glm::vec2 screen(Screen::Size());
    const UiRect area = Screen::SafeArea();
    // Anchors are fractions of the parent: an area from y 100 to 1900 on a screen 2000 high gives
    // 0.05 and 0.95. Size and position offsets are left as they are.
    self.anchorMin = area.min / screen;
    self.anchorMax = area.Max() / screen;
}

void RebuildLayout() {
    UiSystem::Get().LayOut();
}

}  // namespace engine

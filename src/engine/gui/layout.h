#pragma once
#include "engine/gui/ui_types.h"
#include "engine/scene/component.h"

#include <glm/glm.hpp>

namespace engine {

class RectTransform;

/// A component that takes part in layout: it may change its own box's settings before the box is
/// worked out, and place its children's boxes after.
class LayoutDriver : public Component {
public:
    virtual void BeforeRect(RectTransform& self) {}
    /// Returns whether it changed its own size, so that the box is worked out again.
    virtual bool Arrange(RectTransform& self) { return false; }
};

/// Space kept free inside a box, in interface units.
struct Padding {
    static void Describe(TypeInfo<Padding>& type);
    float left = 0, right = 0, top = 0, bottom = 0;
};

/// How a child of a layout group wants to be sized; without one the child's own size is used.
class LayoutElement : public Component {
public:
    static void Describe(TypeInfo<LayoutElement>& type);
    bool ignoreLayout = false;
    float preferredWidth = -1;  ///< -1: the child's own width
    float preferredHeight = -1;
    float flexibleWidth = 0;  ///< share of the room left over
    float flexibleHeight = 0;
};

/// Places its active children one after another, across (a row) or down (a column). With
/// `controlChildWidth`/`Height` it sets their size across the other axis to fill the box; with
/// `fitContent` its own length follows its children.
class LinearLayout : public LayoutDriver {
public:
    static void Describe(TypeInfo<LinearLayout>& type);

    Padding padding;
    float spacing = 0;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool controlChildWidth = false;
    bool controlChildHeight = false;
    bool fitContent = false;

    bool Arrange(RectTransform& self) override;

protected:
    bool vertical = false;
};

class RowLayout : public LinearLayout {
public:
    static void Describe(TypeInfo<RowLayout>& type);
    RowLayout() { vertical = false; }
};

class ColumnLayout : public LinearLayout {
public:
    static void Describe(TypeInfo<ColumnLayout>& type);
    ColumnLayout() { vertical = true; }
};

/// Places its children in cells of one size, row by row from the top left; `columns` 0 fits as
/// many as the width allows. With `fitContent` its height follows the rows.
class GridLayout : public LayoutDriver {
public:
    static void Describe(TypeInfo<GridLayout>& type);

    Padding padding;
    glm::vec2 cellSize{100};
    glm::vec2 spacing{0};
    int columns = 0;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool fitContent = false;

    bool Arrange(RectTransform& self) override;
};

/// Keeps its box inside the screen's safe area: it takes the area's share of the screen as its
/// anchors. Put it on a full-screen child of a screen canvas.
class SafeArea : public LayoutDriver {
public:
    static void Describe(TypeInfo<SafeArea>& type);
    void BeforeRect(RectTransform& self) override;
};

/// Lays out the interface at once, so that sizes can be read right after a change.
void RebuildLayout();

}  // namespace engine

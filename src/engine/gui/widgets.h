#pragma once
#include "engine/base/event.h"
#include "engine/gui/ui_types.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

#include <boost/describe/enum.hpp>
#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace engine {

class Button;
class Node;
class Scene;
class ScrollRect;
class Toggle;
class UiImage;
class UiText;
class RectTransform;

/// The four colours of buttons: go on, buy, everything else, give up.
enum class ButtonKind { Go, Buy, Other, GiveUp };
BOOST_DESCRIBE_ENUM(ButtonKind, Go, Buy, Other, GiveUp)

/// A row of tabs of which one is chosen.
class TabStrip : public Component {
public:
    static void Describe(TypeInfo<TabStrip>& type);
    std::vector<Ref<Toggle>> tabs;
    Event<int> onTabChanged;
    int Active() const { return active; }
    void Select(int index);

private:
    int active = -1;
};

// The standard widgets, in the theme's colours and sizes. Each returns the widget's root node,
// with a RectTransform that the caller places.

/// A node with a box under `parent`.
Ref<Node> MakeBox(const Ref<Node>& parent, std::string name);
/// A canvas over the whole screen, scaled from the 720 x 1280 reference, with a full-screen
/// child "safe" that keeps inside the safe area. Returns the canvas node.
Ref<Node> MakeScreenCanvas(Scene& scene, std::string name, int sortingOrder = 0);
/// White text with the theme's outline.
Ref<UiText> MakeLabel(const Ref<Node>& parent, std::string name, std::string text, float size,
                      TextAnchor alignment = TextAnchor::MiddleCenter);
/// A rounded panel with a lighter rim and a shadow; content goes after its "shadow" and "fill".
Ref<Node> MakePanel(const Ref<Node>& parent, std::string name);
/// A panel with a title band at its top; content goes into its child "body".
Ref<Node> MakeDialogFrame(const Ref<Node>& parent, std::string name, std::string title);
/// A fat button with a darker lip that sinks when pressed.
Ref<Button> MakeButton(const Ref<Node>& parent, std::string name, ButtonKind kind, std::string caption);
/// A bar on a dark track; its child "fill" is a filled image with the value as its amount.
Ref<Node> MakeBar(const Ref<Node>& parent, std::string name, glm::vec4 color, float value);
/// A row of tabs with these captions.
Ref<TabStrip> MakeTabStrip(const Ref<Node>& parent, std::string name,
                           const std::vector<std::string>& captions);
/// A row of a list: a rounded strip with a title and a muted detail line.
Ref<Node> MakeListRow(const Ref<Node>& parent, std::string name, std::string title, std::string detail);
/// An icon, tinted, on a plate of its rarity's colour.
Ref<Node> MakeIconPlate(const Ref<Node>& parent, std::string name, std::string icon, std::string_view rarity);
/// A masked view that scrolls a column of rows: add rows to its child "viewport/content".
Ref<ScrollRect> MakeScrollList(const Ref<Node>& parent, std::string name, float spacing);

}  // namespace engine

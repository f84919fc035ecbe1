#pragma once
#include "engine/base/event.h"
#include "engine/gui/events.h"
#include "engine/gui/ui_draw_list.h"
#include "engine/gui/ui_types.h"
#include "engine/scene/object.h"

#include <map>
#include <optional>
#include <vector>

namespace engine {

class Canvas;
class Graphic;
class Node;
class RectTransform;

/// The interface of the running application: its canvases, their layout, what a pointer hits,
/// how pointer events reach behaviours, and the triangles that the picture draws. Layout and hit
/// testing need no picture. It lays out in the layout phase of a frame that draws no picture, for
/// each picture, before a frame's pointer events unless the last picture's layout still holds,
/// after each event's handlers, and whenever asked to at once.
class UiSystem {
public:
    UiSystem();
    ~UiSystem();
    static UiSystem& Get();

    void AddCanvas(const Ref<Canvas>& canvas);
    void RemoveCanvas(const Ref<Canvas>& canvas);

    /// Lays out every canvas now, so that sizes and places can be read at once.
    void LayOut();
    /// Lays out and makes the triangles of every canvas.
    const UiDrawList& BuildDrawList();
    const UiDrawList& DrawList() const { return drawList; }

    /// The topmost node that takes pointers at a screen point, or none.
    Ref<Node> Raycast(glm::vec2 screen) const;
    /// Every graphic that takes pointers at a screen point, topmost first.
    std::vector<Ref<Graphic>> RaycastAll(glm::vec2 screen) const;

    /// Handles this frame's pointer events and wheel.
    void ProcessInput();
    /// Pixels that a pointer moves before a press becomes a drag.
    float DragThreshold() const;

    Ref<Node> Selected() const { return selected; }
    void SetSelected(const Ref<Node>& node);

    /// A drawn graphic of the last layout, in drawing order.
    struct Entry {
        Ref<Graphic> graphic;
        Ref<RectTransform> rect;
        std::optional<UiRect> clip;  ///< screen pixels
        float alpha = 1;
        bool raycast = true;
        bool world = false;
        float pixelScale = 1;
        UiRect screenBounds;  ///< the box's screen pixels, axis-aligned
    };
    /// The entries of the last layout, their boxes on the screen measured.
    const std::vector<Entry>& Entries();
    /// Whether this entry can be seen: inside the screen and its clip, and not transparent.
    bool IsVisible(const Entry& entry) const;

private:
    void LayOutCanvas(Canvas& canvas);
    void MeasureBounds();
    void Dispatch(const struct PointerEvent& event);
    void UpdateHover(PointerEventData& data, const Ref<Node>& hit);

    std::vector<Ref<Canvas>> canvases;
    std::vector<Entry> entries;
    std::vector<std::pair<Ref<RectTransform>, glm::vec2>> resized;
    UiDrawList drawList;
    std::map<int, PointerEventData> pointers;
    Ref<Node> selected;
    bool stale = true;
    bool laidOutForPicture = false;  ///< for the last picture, and no frame's input has come since
    bool layoutOwed = false;         ///< a frame left its layout to a picture that has not come yet
    glm::ivec2 pictureSize{0};
    bool boundsMeasured = false;
    Subscription inputPhase, layoutPhase;
    friend class UiLayout;
};

/// Finds the node, from `start` up through its parents, that takes this kind of event.
Ref<Node> FindUiHandler(const Ref<Node>& start, UiEventKind kind);
/// Calls every behaviour of the node that takes this kind; what they throw is logged.
void SendUiEvent(const Ref<Node>& node, UiEventKind kind, PointerEventData& data);

}  // namespace engine

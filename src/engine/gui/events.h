#pragma once
#include "engine/base/event.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <optional>

namespace engine {

class Node;
class RectTransform;

/// What the interface knows of one pointer while it is down or over something. Positions are in
/// screen pixels, origin at the bottom left.
struct PointerEventData {
    int pointerId = 0;
    glm::vec2 position{0};
    glm::vec2 delta{0};
    glm::vec2 pressPosition{0};
    glm::vec2 scrollDelta{0};
    Ref<Node> entered;      ///< the node under the pointer that takes enter and exit
    Ref<Node> rawPressed;   ///< the node hit when it went down
    Ref<Node> pressed;      ///< the node that took the press, if any
    Ref<Node> dragged;      ///< the node that takes the drag, if any
    bool pressing = false;  ///< down now
    bool dragging = false;
    bool eligibleForClick = false;

    /// The position in a box's own space, or none when the box is flattened.
    std::optional<glm::vec2> LocalPosition(const RectTransform& rect) const;
};

/// The events that interface behaviours take, as bits.
enum UiEventKind : std::uint32_t {
    kUiPointerEnter = 1u << 0,
    kUiPointerExit = 1u << 1,
    kUiPointerDown = 1u << 2,
    kUiPointerUp = 1u << 3,
    kUiPointerClick = 1u << 4,
    kUiInitializeDrag = 1u << 5,
    kUiBeginDrag = 1u << 6,
    kUiDrag = 1u << 7,
    kUiEndDrag = 1u << 8,
    kUiScroll = 1u << 9,
    kUiSelect = 1u << 10,
    kUiDeselect = 1u << 11,
};

/// A component that takes pointer events. An event goes to the first node, from the one hit up
/// through its parents, with a behaviour that takes that kind; every such behaviour on that node
/// gets it.
class UiBehaviour : public Component {
public:
    virtual std::uint32_t HandledEvents() const { return 0; }
    virtual void OnPointerEnter(PointerEventData&) {}
    virtual void OnPointerExit(PointerEventData&) {}
    virtual void OnPointerDown(PointerEventData&) {}
    virtual void OnPointerUp(PointerEventData&) {}
    virtual void OnPointerClick(PointerEventData&) {}
    virtual void OnInitializeDrag(PointerEventData&) {}
    virtual void OnBeginDrag(PointerEventData&) {}
    virtual void OnDrag(PointerEventData&) {}
    virtual void OnEndDrag(PointerEventData&) {}
    virtual void OnScroll(PointerEventData&) {}
    virtual void OnSelect() {}
    virtual void OnDeselect() {}
};

/// Passes the pointer events of its node to whoever subscribes, for code that reacts to them
/// without a behaviour of its own.
class EventTrigger : public UiBehaviour {
public:
    static void Describe(TypeInfo<EventTrigger>& type);

    Event<PointerEventData&> onPointerDown, onPointerUp, onClick, onBeginDrag, onDrag, onEndDrag, onScroll;

    std::uint32_t HandledEvents() const override;
    void OnPointerDown(PointerEventData& data) override { onPointerDown(data); }
    void OnPointerUp(PointerEventData& data) override { onPointerUp(data); }
    void OnPointerClick(PointerEventData& data) override { onClick(data); }
    void OnBeginDrag(PointerEventData& data) override { onBeginDrag(data); }
    void OnDrag(PointerEventData& data) override { onDrag(data); }
    void OnEndDrag(PointerEventData& data) override { onEndDrag(data); }
    void OnScroll(PointerEventData& data) override { onScroll(data); }
};

}  // namespace engine

#pragma once
#include "engine/content/handler_list.h"
#include "engine/gui/events.h"

namespace engine {
template <class T>
class TypeInfo;
}

namespace game {

/// An invisible place on the screen that counts taps without taking the pointer: a press, its
/// drag and its lift go on to whatever lies under it (in the home base, the floor that the
/// walking stick reads), so the player can still walk from there. A press that is lifted
/// without dragging also calls `onTap`.
class SeeThroughTap : public engine::UiBehaviour {
public:
    static void Describe(engine::TypeInfo<SeeThroughTap>& type);

    engine::HandlerList onTap;

    std::uint32_t HandledEvents() const override;
    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;
    void OnPointerClick(engine::PointerEventData& data) override;
    void OnInitializeDrag(engine::PointerEventData& data) override;
    void OnBeginDrag(engine::PointerEventData& data) override;
    void OnDrag(engine::PointerEventData& data) override;
    void OnEndDrag(engine::PointerEventData& data) override;

private:
    /// The topmost node under the pointer that is not this one nor inside it.
    engine::Ref<engine::Node> NodeBelow(glm::vec2 screen) const;
    void Pass(engine::UiEventKind kind, engine::PointerEventData& data);

    engine::Ref<engine::Node> below;
    bool dragged = false;
};

}  // namespace game

/*
 * Forwards a pointer's press, drag and lift to what lies beneath this node and invokes its own
 * handlers for a click without a drag. The node beneath is chosen once, at the press, and kept
 * until the next one, so the whole gesture starts from the same place even when the pointer moves
 * away.
 */
#include "frontend/home_base/see_through_tap.h"

#include "engine/content/type_info.h"
#include "engine/gui/graphic.h"
#include "engine/gui/ui_system.h"
#include "engine/scene/node.h"

namespace game {

void SeeThroughTap::Describe(engine::TypeInfo<SeeThroughTap>& type) {
    type.Field("onTap", &SeeThroughTap::onTap);
}

std::uint32_t SeeThroughTap::HandledEvents() const {
    using namespace engine;
    return kUiPointerDown | kUiPointerUp | kUiPointerClick | kUiInitializeDrag | kUiBeginDrag | kUiDrag |
           kUiEndDrag;
}

engine::Ref<engine::Node> SeeThroughTap::NodeBelow(glm::vec2 screen) const {
    const engine::Node& self = Owner();
    for (const auto& graphic : engine::UiSystem::Get().RaycastAll(screen)) {
        engine::Ref<engine::Node> node = graphic->GetNode();
        bool inside = false;
        // Walks up the parents of each hit. A hit on this node or on a child of it is skipped,
        // since an event sent there could come straight back.
        for (const engine::Node* up = node.Get(); up && !inside; up = up->Parent().Get())
            inside = up == &self;
        if (!inside) return node;
    }
    return {};
}

// The handler is searched anew for each kind of event, so a press and a drag may be taken by
// different nodes.
void SeeThroughTap::Pass(engine::UiEventKind kind, engine::PointerEventData& data) {
    if (!below) return;
    if (auto target = engine::FindUiHandler(below, kind)) engine::SendUiEvent(target, kind, data);
}

void SeeThroughTap::OnPointerDown(engine::PointerEventData& data) {
    below = NodeBelow(data.position);
    dragged = false;
    Pass(engine::kUiPointerDown, data);
}

void SeeThroughTap::OnPointerUp(engine::PointerEventData& data) {
    Pass(engine::kUiPointerUp, data);
}

void SeeThroughTap::OnPointerClick(engine::PointerEventData& data) {
    Pass(engine::kUiPointerClick, data);
    if (!dragged) onTap.Invoke();
}

void SeeThroughTap::OnInitializeDrag(engine::PointerEventData& data) {
    Pass(engine::kUiInitializeDrag, data);
}

void SeeThroughTap::OnBeginDrag(engine::PointerEventData& data) {
    dragged = true;
    Pass(engine::kUiBeginDrag, data);
}

void SeeThroughTap::OnDrag(engine::PointerEventData& data) {
    Pass(engine::kUiDrag, data);
}

void SeeThroughTap::OnEndDrag(engine::PointerEventData& data) {
    Pass(engine::kUiEndDrag, data);
}

ENGINE_REGISTER(SeeThroughTap, engine::Component);

}  // namespace game

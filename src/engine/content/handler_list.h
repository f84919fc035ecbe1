#pragma once
#include "engine/base/event.h"
#include "engine/content/field_codec.h"
#include "engine/scene/object.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Node;

/// One call that content configures: a handler by name on a component of a node. Written as
/// "path:Handler" ("play_button:Press", ".:Close"), or "path:Class.Handler" when two components
/// of the node have a handler of that name.
struct HandlerCall {
    Ref<Node> target;
    std::string className;  ///< empty: the first component with the handler
    std::string handler;
    /// Calls it; false (and logged) when the node or the handler is gone.
    bool Invoke() const;
};

/// What a button's click or a trigger's entry calls: the calls from content, in order, then the
/// listeners that code added. A handler may destroy the list's owner while it runs.
class HandlerList {
public:
    std::vector<HandlerCall> calls;
    Event<> listeners;

    [[nodiscard]] Subscription AddListener(std::function<void()> listener) {
        return listeners.Subscribe(std::move(listener));
    }
    void Invoke();
    bool Empty() const { return calls.empty() && listeners.Empty(); }
};

/// Whether some component of the node has this handler ("Press" or "Class.Press").
bool HasHandler(const Node& node, std::string_view className, std::string_view handler);

template <>
struct FieldCodec<HandlerList> {
    static void Read(const nlohmann::ordered_json& value, HandlerList& target, ReadContext& context);
    static nlohmann::ordered_json Write(const HandlerList& value);
    static void Copy(HandlerList& target, const HandlerList& source, CopyContext& context);
    static bool IsSet(const HandlerList& value) { return !value.calls.empty(); }
    static bool IsZero(const HandlerList&) { return false; }
    static void CollectTexts(const HandlerList&, std::vector<std::string>&) {}
};

}  // namespace engine

/*
 * Turns content strings such as "play_button:Press" into calls on a node's components, and runs,
 * writes and copies those calls. Reading happens in two steps: the text is split at once, while
 * the node is looked up by a link that runs after the file's objects exist. Reading and invoking
 * share one component search, so a call accepted at link time is found by the same rules when it
 * fires.
 */
#include "engine/content/handler_list.h"

#include "engine/base/log.h"
#include "engine/content/type_info.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"

namespace engine {

namespace {

/// The component and handler that a call reaches, or none.
std::pair<Component*, const std::function<void(Object&)>*> FindCall(const Node& node,
                                                                    std::string_view className,
                                                                    std::string_view handler) {
    for (std::size_t i = 0; i < node.ComponentCount(); ++i) {
        Component* component = node.ComponentAt(i).Get();
        if (!component || component->IsDestroying()) continue;
        const TypeRecord* record = Types::Of(*component);
        if (!record) continue;
        // A class name also matches components of a derived class. An unregistered name matches
        // nothing, so the search ends empty.
        if (!className.empty()) {
            const TypeRecord* wanted = Types::Find(className);
            if (!wanted || !record->IsA(*wanted)) continue;
        }
        if (const auto* call = record->FindHandler(handler)) return {component, call};
    }
    return {nullptr, nullptr};
}

}  // namespace

bool HasHandler(const Node& node, std::string_view className, std::string_view handler) {
    return FindCall(node, className, handler).first != nullptr;
}

bool HandlerCall::Invoke() const {
    Node* node = target.Get();
    if (!node) {
        LogError("a configured call to '{}' has lost its node", handler);
        return false;
    }
    // The component is searched for anew on each call, so components added or removed since
    // linking are taken into account.
    auto [component, call] = FindCall(*node, className, handler);
    if (!component) {
        LogError("'{}' has no handler '{}'", node->Path(), handler);
        return false;
    }
    // The handler may destroy the component; it stays readable until the frame ends.
    try {
        (*call)(*component);
    } catch (const std::exception& error) {
        LogException(error, fmt::format("handler '{}' of '{}'", handler, node->Path()));
    }
    // True means that the handler was reached, even if it threw a standard exception, which is
    // logged above.
    return true;
}

void HandlerList::Invoke() {
    auto snapshot = calls;  // a handler may destroy the list's owner
    auto& raised = listeners;
    // Results are ignored, so a call whose node is gone does not stop the later ones.
    for (const auto& call : snapshot)
        call.Invoke();
    raised.Raise();
}

void FieldCodec<HandlerList>::Read(const nlohmann::ordered_json& value, HandlerList& target,
                                   ReadContext& context) {
    if (!value.is_array()) return context.Fail("expected a list of calls such as \"button:Press\"");
    target.calls.clear();
    target.calls.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        ReadContext::Scope scope(context, std::to_string(i));
        const auto& item = value[i];
        std::string text = item.is_string() ? item.get<std::string>() : std::string();
        // The last colon splits the text: "play_button:Press" gives "play_button" and "Press",
        // while ":Close" has an empty path and means the root, ".".
        auto colon = text.rfind(':');
        if (colon == std::string::npos || colon + 1 == text.size()) {
            context.Fail("expected a call such as \"button:Press\"");
            continue;
        }
        std::string path = colon == 0 ? "." : text.substr(0, colon);
        std::string handler = text.substr(colon + 1);
        std::string className;
        if (auto dot = handler.find('.'); dot != std::string::npos) {
            className = handler.substr(0, dot);
            handler = handler.substr(dot + 1);
        }
        if (!context.resolve) {
            context.Fail("calls to objects are not allowed here");
            continue;
        }
        target.calls.push_back({{}, className, handler});
        // The index is not always `i`, because faulty entries are skipped: if entry 0 is
        // malformed, entry 1 is stored at index 0 but still reports its faults under "1". The list
        // is captured by reference, so it must stay in place until the links have run.
        context.links.push_back([&target, &context, index = target.calls.size() - 1, path, at = context.path,
                                 base = context.referenceBase] {
            Object* found = context.resolve(
                base, path, [](Object* object) { return dynamic_cast<Node*>(object) != nullptr; });
            auto& call = target.calls[index];
            auto* node = dynamic_cast<Node*>(found);
            if (!node) return context.Fail(at, "nothing at '" + path + "'");
            // Checking here makes a misspelt handler a content fault instead of a log line at the
            // first click.
            if (!HasHandler(*node, call.className, call.handler))
                return context.Fail(at, "'" + path + "' has no handler '" + call.handler + "'");
            call.target = Ref<Node>(node);
        });
    }
}

nlohmann::ordered_json FieldCodec<HandlerList>::Write(const HandlerList& value) {
    auto list = nlohmann::ordered_json::array();
    for (const auto& call : value.calls) {
        std::string name = call.className.empty() ? call.handler : call.className + "." + call.handler;
        list.push_back((call.target ? call.target->Path() : std::string("?")) + ":" + name);
    }
    return list;
}

void FieldCodec<HandlerList>::Copy(HandlerList& target, const HandlerList& source, CopyContext& context) {
    // Only the configured calls are copied; the target keeps its own listeners. Nodes inside the
    // copy are then remapped, and others stay shared with the source.
    target.calls = source.calls;
    for (auto& call : target.calls)
        call.target = context.Map(call.target);
}

}  // namespace engine

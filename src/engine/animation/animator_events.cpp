// The animator's reports: clip events and state changes, delivered after the frame's pose to
// handlers that may change or end the animator.
#include "engine/animation/animator_detail.h"
#include "engine/base/log.h"
#include "engine/content/type_info.h"

namespace engine {
namespace {

template <typename Call>
void Guarded(std::string_view what, const Node& node, Call&& call) {
    try {
        call();
    } catch (const std::exception& error) {
        LogException(error, fmt::format("{} on {}", what, node.Path()));
    }
}

/// The node's components as they are now, into `list` (a handler may add or remove some).
void TakeComponents(const Node& node, std::vector<Ref<Component>>& list) {
    list.clear();
    for (std::size_t i = 0; i < node.ComponentCount(); ++i)
        list.push_back(node.ComponentAt(i));
}

}  // namespace

void Animator::TakeReceivers(std::vector<Ref<Component>>& list) {
    list = std::move(receivers);
    TakeComponents(Owner(), list);
}

void Animator::ReturnReceivers(std::vector<Ref<Component>>& list) {
    list.clear();
    receivers = std::move(list);
}

bool Animator::StillListening(const Ref<Animator>& self) const {
    return self && IsActiveAndEnabled();
}

void Animator::Dispatch() {
    if (pending.empty()) return;
    const Ref<Animator> self(this);
    const auto playing = shared;  // the clips' names stay readable if a handler swaps the controller
    // The two lists trade places, so that both keep their room from frame to frame.
    std::vector<Notice> notices = std::move(pending);
    pending = std::move(delivering);
    pending.clear();
    const std::uint64_t resetsAtStart = resets;
    for (const Notice& notice : notices) {
        // Disabled, destroyed or rebound: the rest belongs to a play that is over.
        if (!StillListening(self) || resets != resetsAtStart) return;
        if (notice.kind == Notice::Kind::Event && !Plays(notice.layer, notice.instance)) continue;
        Deliver(notice, *playing);
    }
    if (self) {
        notices.clear();
        delivering = std::move(notices);
    }
}

void Animator::Deliver(const Notice& notice, const AnimatorController& playing) {
    const Ref<Animator> self(this);
    const std::uint64_t resetsAtStart = resets;
    auto listening = [&] { return StillListening(self) && resets == resetsAtStart; };
    const AnimatorState& state =
        playing.layers[static_cast<std::size_t>(notice.layer)].states[static_cast<std::size_t>(notice.state)];
    Node& node = Owner();
    if (notice.kind != Notice::Kind::Event) {
        const AnimatorStateChange change{.layer = notice.layer, .stateId = state.id, .state = state.name};
        const bool enter = notice.kind == Notice::Kind::Enter;
        for (const auto& behaviour : state.behaviours) {
            Guarded(enter ? "a state's enter hook" : "a state's exit hook", node, [&] {
                if (enter)
                    behaviour->OnStateEnter(*this, notice.layer);
                else
                    behaviour->OnStateExit(*this, notice.layer);
            });
            if (!listening()) return;
        }
        Guarded(enter ? "a state's enter hook" : "a state's exit hook", node,
                [&] { (enter ? onStateEnter : onStateExit).Raise(change); });
        return;
    }
    const AnimationEvent event{
        .name = notice.event->name, .layer = notice.layer, .state = state.name, .time = notice.event->time};
    // The context is written only when a handler fails.
    const auto guarded = [&](auto&& call) {
        try {
            call();
        } catch (const std::exception& error) {
            LogException(error, fmt::format("animation event '{}' on {}", event.name, node.Path()));
        }
    };
    std::vector<Ref<Component>> components;
    TakeReceivers(components);
    for (const auto& receiver : components) {
        Component* component = receiver.Get();
        if (!component || !component->IsActiveAndEnabled()) continue;
        if (const TypeRecord* type = Types::Of(*component))
            if (const auto* handler = type->FindHandler(event.name)) {
                guarded([&] { (*handler)(*component); });
                if (!listening()) return;
            }
        if (receiver.Get() && component->IsActiveAndEnabled())
            if (auto* listener = dynamic_cast<AnimationEventReceiver*>(component)) {
                guarded([&] { listener->OnAnimationEvent(*this, event); });
                if (!listening()) return;
            }
    }
    ReturnReceivers(components);
    guarded([&] { onEvent.Raise(event); });
}

}  // namespace engine

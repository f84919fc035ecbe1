#pragma once
#include <boost/describe/enum.hpp>

#include <cstdint>
#include <functional>

namespace game {

enum class TransitionState { TransitionStarted, TransitionEnd };
BOOST_DESCRIBE_ENUM(TransitionState, TransitionStarted, TransitionEnd)

/// One change from an old thing (a panel, a tab button) to a new one, by their places in a list.
template <typename T>
struct TransitionContext {
    T OldObj{};
    std::int32_t OldId = -1;
    T NewObj{};
    std::int32_t NewId = -1;
    float TransitionDuration = 0;
};

template <typename T>
struct TransitionEvent {
    TransitionContext<T> Transition;
    TransitionState State = TransitionState::TransitionStarted;
};

/// Plays a change and calls `onComplete` once the new thing is in place.
template <typename T>
class ITransition {
public:
    virtual ~ITransition() = default;
    virtual void Transition(const TransitionContext<T>& context, std::function<void()> onComplete) = 0;
};

}  // namespace game

#pragma once
#include <functional>
#include <memory>
#include <utility>

namespace game {

/// A completion callback that fires exactly once: later calls do nothing, and a callback that is
/// dropped without being called fires with its fallback. Screens wait on service answers without
/// a time-out, so an answer may never be lost.
template <typename Result>
class OnceCallback {
public:
    OnceCallback() = default;
    OnceCallback(std::function<void(Result)> callback, Result fallback)
        : state(std::make_shared<State>(std::move(callback), std::move(fallback))) {}

    void operator()(Result result) const {
        if (!state || state->fired) return;
        state->fired = true;
        auto callback = std::move(state->callback);
        if (callback) callback(std::move(result));
    }
    bool Fired() const { return !state || state->fired; }

private:
    struct State {
        State(std::function<void(Result)> callback, Result fallback)
            : callback(std::move(callback)), fallback(std::move(fallback)) {}
        ~State() {
            if (!fired && callback) callback(std::move(fallback));
        }
        State(const State&) = delete;
        State& operator=(const State&) = delete;
        std::function<void(Result)> callback;
        Result fallback;
        bool fired = false;
    };
    std::shared_ptr<State> state;
};

}  // namespace game
